// Money, rounding, dates and the text forms of both.

#include "core/currency.h"
#include "core/datetime.h"
#include "core/errors.h"
#include "core/textforms.h"
#include "tests/testsupport.h"

#include <QTest>
#include <limits>

class TestMoney : public QObject {
    Q_OBJECT

private slots:
    void rounding_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("bank");
        QTest::addColumn<QString>("expected");
        // Bank rounding off: nearest, a decimal 5 with nothing after it goes to even.
        QTest::newRow("off: 0.125 tie down") << "0.125" << false << "0.12";
        QTest::newRow("off: 0.135 tie up") << "0.135" << false << "0.14";
        QTest::newRow("off: 0.1251 above the tie") << "0.1251" << false << "0.13";
        QTest::newRow("off: -0.125") << "-0.125" << false << "-0.12";
        QTest::newRow("off: 12.345") << "12.345" << false << "12.34";
        QTest::newRow("off: 12.355") << "12.355" << false << "12.36";
        QTest::newRow("off: 12.3451") << "12.3451" << false << "12.35";
        // Bank rounding on: the digits after the 5 are not looked at.
        QTest::newRow("on: 0.1251") << "0.1251" << true << "0.12";
        QTest::newRow("on: 0.1351") << "0.1351" << true << "0.14";
        QTest::newRow("on: 0.1249") << "0.1249" << true << "0.12";
        QTest::newRow("on: -0.1261") << "-0.1261" << true << "-0.13";
        QTest::newRow("on: 0") << "0" << true << "0";
        QTest::newRow("on: 12.3451") << "12.3451" << true << "12.34";
        QTest::newRow("on: 12.3551") << "12.3551" << true << "12.36";
        QTest::newRow("on: -12.345") << "-12.345" << true << "-12.34";
        QTest::newRow("on: 12.3449") << "12.3449" << true << "12.34";
        QTest::newRow("on: 12.3461") << "12.3461" << true << "12.35";
        QTest::newRow("on: -0.126") << "-0.126" << true << "-0.13";
    }
    void rounding()
    {
        QFETCH(QString, value);
        QFETCH(bool, bank);
        QFETCH(QString, expected);
        const Currency v = ParseDecimal(value, QLatin1Char('.'));
        QCOMPARE(Okrugl(2, v, bank), ParseDecimal(expected, QLatin1Char('.')));
    }

    void other_roundings()
    {
        QCOMPARE(RoundHalfAway2(C("15.505")), C("15.51"));
        QCOMPARE(RoundHalfAway2(C("-15.505")), C("-15.51"));
        QCOMPARE(RoundHalfAway2(C("15.5049")), C("15.50"));
        QCOMPARE(CeilKopeck(C("12.3401")), C("12.35"));
        QCOMPARE(CeilKopeck(C("12.34")), C("12.34"));
    }

    void interest_product_is_exact_and_ties_to_even()
    {
        // 1000 x 14.5 x 16 days: the raw counts carry 10^-8, stored at 10^-4.
        const Currency brd = MulDivEven(C("1000"), C("14.5").Raw(), 16, 10000);
        QCOMPARE(brd, C("232000"));
        // 232000 / 36500 = 6.35616... (the first part of 15.01 -> 15.02.2019).
        QCOMPARE(MulDivEven(brd, 1, 1, 36500), C("6.3562"));
        // Ties on the last raw digit go to even, on either sign.
        QCOMPARE(MulDivEven(Currency::FromRaw(5), 1, 1, 2), Currency::FromRaw(2));
        QCOMPARE(MulDivEven(Currency::FromRaw(7), 1, 1, 2), Currency::FromRaw(4));
        QCOMPARE(MulDivEven(Currency::FromRaw(-5), 1, 1, 2), Currency::FromRaw(-2));
        // The sign comes from every factor: -3.5 and 3.5 go to the even 4.
        QCOMPARE(MulDivEven(Currency::FromRaw(7), -1, 1, 2), Currency::FromRaw(-4));
        QCOMPARE(MulDivEven(Currency::FromRaw(-7), 1, -1, 2), Currency::FromRaw(4));
        // Just past 64 bits: 2^40 x 2^30 / 2^10 = 2^60 exactly, and
        // (2^40 + 1) x 2^30 / 2^40 = 2^30 + 2^-10 rounds back down to 2^30.
        QCOMPARE(MulDivEven(Currency::FromRaw(1LL << 40), 1LL << 30, 1, 1LL << 10), Currency::FromRaw(1LL << 60));
        QCOMPARE(MulDivEven(Currency::FromRaw((1LL << 40) + 1), 1LL << 30, 1, 1LL << 40),
                 Currency::FromRaw(1LL << 30));
        // A product far beyond 64 bits, brought back into range exactly.
        QCOMPARE(MulDivEven(Currency::FromRaw(INT64_MAX), 1000000, 1000000, 1000000000000LL),
                 Currency::FromRaw(INT64_MAX));
    }

    void money_beyond_the_64_bit_range_is_an_error_data()
    {
        QTest::addColumn<int>("operation");
        QTest::newRow("largest + 0.0001") << 0;
        QTest::newRow("lowest - 0.0001") << 1;
        QTest::newRow("minus the lowest") << 2;
        QTest::newRow("largest += largest") << 3;
        QTest::newRow("whole units past the range") << 4;
        QTest::newRow("extended result past the range") << 5;
        QTest::newRow("extended result not a number") << 6;
        QTest::newRow("largest rounded up to whole units") << 7;
        QTest::newRow("product past the range") << 8;
        QTest::newRow("lowest rounded up to a kopeck") << 9;
    }
    void money_beyond_the_64_bit_range_is_an_error()
    {
        QFETCH(int, operation);
        const Currency max = Currency::FromRaw(INT64_MAX);
        const Currency min = Currency::FromRaw(INT64_MIN);
        const Currency tiny = Currency::FromRaw(1);
        auto run = [&] {
            Currency v;
            switch (operation) {
            case 0: v = max + tiny; break;
            case 1: v = min - tiny; break;
            case 2: v = -min; break;
            case 3: v = max; v += max; break;
            case 4: v = Currency::FromUnits(922337203685478LL); break;
            case 5: v = Currency::FromValueLD(1e15L); break;
            case 6: v = Currency::FromRawLD(std::numeric_limits<long double>::quiet_NaN()); break;
            case 7: v = RoundHalfAway(0, max); break;
            case 8: v = MulDivEven(max, 2, 1, 1); break;
            case 9: v = RoundNearestEven(0, min); break;
            }
            return v;
        };
        try {
            run();
            QFAIL("no error");
        } catch (const tInputError&) {
            QFAIL("an arithmetic failure is not the user's input");
        } catch (const tMoneyOverflowError& e) {
            QVERIFY2(e.Message().contains(QStringLiteral("допустимые пределы")), qPrintable(e.Message()));
        }
    }

    void the_limits_themselves_still_work()
    {
        const Currency max = Currency::FromRaw(INT64_MAX);
        const Currency min = Currency::FromRaw(INT64_MIN);
        QCOMPARE((max - Currency::FromRaw(1)) + Currency::FromRaw(1), max);
        QCOMPARE(min + max, Currency::FromRaw(-1));
        QCOMPARE(-max, Currency::FromRaw(-INT64_MAX));
        QCOMPARE(Currency::FromUnits(922337203685477LL), Currency::FromRaw(9223372036854770000LL));
        QCOMPARE(Currency::FromRawLD(-9223372036854775808.0L), min);
        QCOMPARE(RoundNearestEven(2, min), Currency::FromRaw(-9223372036854775800LL));
        QCOMPARE(RoundBank(2, max), Currency::FromRaw(9223372036854775800LL));
        QCOMPARE(RoundHalfAway(2, min), Currency::FromRaw(-9223372036854775800LL));
        QCOMPARE(FormatGeneral(min), QStringLiteral("-922337203685477,5808"));
        QCOMPARE(FormatFixed(max, 4), QStringLiteral("922337203685477.5807"));
        QCOMPARE(FormatFixed(min, 2), QStringLiteral("-922337203685477.58"));
    }

    void store_rounds_the_raw_count_to_even()
    {
        // 1234.56785 and 1234.56795 as raw counts in extended precision.
        QCOMPARE(Currency::FromRawLD(12345678.5L), C("1234.5678"));
        QCOMPARE(Currency::FromRawLD(12345679.5L), C("1234.5680"));
        QCOMPARE(Currency::FromRawLD(-12345678.5L), C("-1234.5678"));
        QCOMPARE(Currency::FromRawLD(12345678.5001L), C("1234.5679"));
    }

    void inc_month_data()
    {
        QTest::addColumn<int>("months");
        QTest::addColumn<QString>("expected");
        QTest::newRow("31.01.2019 + 1") << 1 << "28.02.2019";
        QTest::newRow("31.01.2019 + 2") << 2 << "31.03.2019";
        QTest::newRow("31.01.2019 + 13: leap February") << 13 << "29.02.2020";
        QTest::newRow("31.01.2019 + 3") << 3 << "30.04.2019";
        QTest::newRow("31.01.2019 - 2") << -2 << "30.11.2018";
        QTest::newRow("31.01.2019 + 12000") << 12000 << "31.01.3019";
    }
    void inc_month()
    {
        QFETCH(int, months);
        QFETCH(QString, expected);
        QCOMPARE(FormatDate(IncMonth(EncodeDate(2019, 1, 31), months)), expected);
    }

    void calendar_arithmetic()
    {
        QCOMPARE(EncodeDate(1899, 12, 30).Days(), 0);
        QCOMPARE(EncodeDate(2019, 1, 15).Days(), 43480);
        QCOMPARE(DaysInAMonth(2019, 2), 28);
        QCOMPARE(DaysInAMonth(2020, 2), 29);
        QCOMPARE(DaysInAMonth(1900, 2), 28);
        QCOMPARE(DaysInAMonth(2000, 2), 29);
        QCOMPARE(DaysInAYear(2020), 366);
        QCOMPARE(DaysInAYear(2100), 365);
        QCOMPARE(DayOfTheWeek(EncodeDate(2019, 1, 14)), 1); // Monday
        QCOMPARE(DayOfTheWeek(EncodeDate(2019, 1, 13)), 7); // Sunday
        QCOMPARE(DayOfTheWeek(EncodeDate(1899, 12, 30)), 6);
        const tYMD ymd = DecodeDate(EncodeDate(9999, 12, 31));
        QCOMPARE(ymd.year, 9999);
        QCOMPARE(ymd.month, 12);
        QCOMPARE(ymd.day, 31);
        QCOMPARE(ToQDate(EncodeDate(2019, 3, 15)), QDate(2019, 3, 15));
        QCOMPARE(FromQDate(QDate(1900, 1, 1)), EncodeDate(1900, 1, 1));
        TDateTime d;
        QVERIFY(!TryEncodeDate(2019, 2, 29, d));    // rejected, never rolled over
    }

    void text_forms()
    {
        const QString nb = QLocale(QLocale::Russian).groupSeparator();
        QCOMPARE(FormatGeneral(C("15.5")), QStringLiteral("15,5"));
        QCOMPARE(FormatGeneral(C("0.0121")), QStringLiteral("0,0121"));
        QCOMPARE(FormatGeneral(C("0.09")), QStringLiteral("0,09"));
        QCOMPARE(FormatGeneral(C("1080")), QStringLiteral("1080"));
        QCOMPARE(FormatGeneral(C("-2.5")), QStringLiteral("-2,5"));
        QCOMPARE(FormatCurrency2(C("1080.27")), QStringLiteral("1") + nb + QStringLiteral("080,27\u00A0₽"));
        QCOMPARE(FormatCurrency2(C("90.02")), QStringLiteral("90,02\u00A0₽"));
        QCOMPARE(FormatCurrency2(C("-1234567.891")), QStringLiteral("-1") + nb + QStringLiteral("234") + nb
                 + QStringLiteral("567,89\u00A0₽"));
        QCOMPARE(FormatCurrency2(C("0")), QStringLiteral("0,00\u00A0₽"));
        // Less than half a kopeck below zero shows no sign.
        QCOMPARE(FormatCurrency2(C("-0.004")), QStringLiteral("0,00\u00A0₽"));
        QCOMPARE(FormatCurrency2(C("999999.995")), QStringLiteral("1") + nb + QStringLiteral("000") + nb
                 + QStringLiteral("000,00\u00A0₽"));
        // Put into a field: plain blanks, read back by the amount's parser.
        QCOMPARE(FormatTyped2(C("1274030.275")), QStringLiteral("1 274 030,28"));
        QCOMPARE(ParseSumma2(FormatTyped2(C("1274030.28"))), C("1274030.28"));
        QCOMPARE(FormatFixed(C("90.02"), 4), QStringLiteral("90.0200"));
        QCOMPARE(FormatFixed(C("15.5034"), 2), QStringLiteral("15.50"));
        QCOMPARE(FormatFixed(C("0.125"), 2), QStringLiteral("0.13"));
        QCOMPARE(FormatFixed(C("-0.004"), 2), QStringLiteral("0.00"));
        QCOMPARE(FormatFixedLocale(C("14.5"), 2), QStringLiteral("14,50"));
        QCOMPARE(FormatFloat(0.0120833333333333), QStringLiteral("0.0120833333333333"));
        QCOMPARE(FormatDate(EncodeDate(2018, 12, 5)), QStringLiteral("05.12.2018"));
    }

    void parsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");   // empty: refused
        QTest::newRow("rate with a comma") << "12,5" << "12.5";
        QTest::newRow("rate with a full stop") << "12.5" << "12.5";
        QTest::newRow("whole rate") << "14" << "14";
        QTest::newRow("fifth decimal rounds to even") << "0,00005" << "0";
        QTest::newRow("fifth decimal rounds up") << "0,00015" << "0.0002";
        QTest::newRow("letters") << "abc" << "";
        QTest::newRow("two separators") << "1,2,3" << "";
        QTest::newRow("empty") << "" << "";
        // Fourteen whole digits fit money and the DECIMAL(18,4) columns.
        QTest::newRow("fourteen whole digits") << "99999999999999,9999" << "99999999999999.9999";
        QTest::newRow("leading zeros do not count") << "0000000000000000014,5" << "14.5";
        QTest::newRow("fifteen whole digits") << "100000000000000" << "";
        QTest::newRow("just past the 64-bit range") << "922337203685478" << "";
        QTest::newRow("far past the 64-bit range") << "99999999999999999999999" << "";
    }
    void parsing()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        if (expected.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(tInputError, ParseStavka(text));
            return;
        }
        QCOMPARE(ParseStavka(text), ParseDecimal(expected, QLatin1Char('.')));
    }

    void too_many_digits_are_refused_in_russian()
    {
        try {
            ParseDecimal(QStringLiteral("922337203685478"), QLatin1Char('.'));
            QFAIL("no error");
        } catch (const tInputError& e) {
            QVERIFY2(e.Message().contains(QStringLiteral("слишком велико")), qPrintable(e.Message()));
            QVERIFY2(e.Message().contains(QStringLiteral("922337203685478")), qPrintable(e.Message()));
        }
    }

    void typed_amounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");   // empty: refused
        QTest::addColumn<QString>("message");    // a part of the refusal
        QTest::newRow("grouped by blanks") << "100 000" << "100000" << "";
        QTest::newRow("grouped by no-break spaces") << "1\u00A0000\u00A0000,5" << "1000000.5" << "";
        QTest::newRow("grouped by narrow no-break spaces") << "25\u202F000.75" << "25000.75" << "";
        QTest::newRow("full stop as separator") << "12.3" << "12.3" << "";
        QTest::newRow("two decimals") << "0,01" << "0.01" << "";
        QTest::newRow("blanks around") << "  500  " << "500" << "";
        QTest::newRow("a third decimal") << "12,345" << "" << "не более двух знаков";
        QTest::newRow("zeros after the kopecks change nothing") << "12,3400" << "12.34" << "";
        QTest::newRow("a fourth decimal after a full stop") << "0.0001" << "" << "не более двух знаков";
        QTest::newRow("not a number") << "12,3x" << "" << "«12,3x» — не число";
        QTest::newRow("letters") << "сто" << "" << "«сто» — не число";
        QTest::newRow("too large") << "922 337 203 685 478" << "" << "слишком велико";
    }
    void typed_amounts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(QString, message);
        if (expected.isEmpty()) {
            try {
                ParseSumma2(text);
                QFAIL("accepted");
            } catch (const tInputError& e) {
                QVERIFY2(e.Message().contains(message), qPrintable(e.Message()));
            }
            return;
        }
        QCOMPARE(ParseSumma2(text), ParseDecimal(expected, QLatin1Char('.')));
    }

    void a_grouped_loan_amount_reads_as_one_number_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("expected");   // -1: refused
        QTest::newRow("blank") << "100 000" << qint64(100000);
        QTest::newRow("no-break spaces") << "2\u00A0000\u00A0000" << qint64(2000000);
        QTest::newRow("plain") << "1000" << qint64(1000);
        QTest::newRow("decimals are not an amount of whole rubles") << "100 000,50" << qint64(-1);
        QTest::newRow("letters") << "100 тыс" << qint64(-1);
    }
    void a_grouped_loan_amount_reads_as_one_number()
    {
        QFETCH(QString, text);
        QFETCH(qint64, expected);
        if (expected < 0) {
            QVERIFY_THROWS_EXCEPTION(tInputError, ParseGroupedInteger(text));
            return;
        }
        QCOMPARE(ParseGroupedInteger(text), expected);
    }

    // A unit typed after the number goes; anything else stays for the
    // parser to refuse.
    void a_unit_after_the_number_is_dropped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("units");   // 0 rubles, 1 percent, 2 months
        QTest::addColumn<QString>("expected");
        QTest::newRow("percent sign") << "14,5%" << 1 << "14,5";
        QTest::newRow("percent after a blank") << " 14,5 % " << 1 << "14,5";
        QTest::newRow("months, short") << "36 мес" << 2 << "36";
        QTest::newRow("months, abbreviated") << "36мес." << 2 << "36";
        QTest::newRow("months, in words") << "24 месяца" << 2 << "24";
        QTest::newRow("months, capitalised") << "60 Месяцев" << 2 << "60";
        QTest::newRow("ruble sign") << "50 000 ₽" << 0 << "50 000";
        QTest::newRow("rubles abbreviated") << "1 200 000 руб." << 0 << "1 200 000";
        QTest::newRow("rubles, one letter") << "5000р" << 0 << "5000";
        QTest::newRow("a unit alone stays") << "мес" << 2 << "мес";
        QTest::newRow("words before the unit stay") << "сто руб" << 0 << "сто руб";
        QTest::newRow("another field's unit stays") << "36 мес" << 1 << "36 мес";
        QTest::newRow("thousands are no unit") << "100 тыс" << 0 << "100 тыс";
    }
    void a_unit_after_the_number_is_dropped()
    {
        QFETCH(QString, text);
        QFETCH(int, units);
        QFETCH(QString, expected);
        const QStringList* lists[] = {&RubleUnits(), &PercentUnits(), &MonthUnits()};
        QCOMPARE(WithoutUnit(text, *lists[units]), expected);
    }

    // Thousands and millions as a borrower writes them; the point moves, so
    // "1,2345678 млн" keeps its last digit for the parser to judge.
    void thousands_and_millions_are_written_out_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("millions with a comma") << "1,5 млн" << "1500000";
        QTest::newRow("millions with a point, no blank") << "2.25млн." << "2250000";
        QTest::newRow("millions in words") << "3 миллиона" << "3000000";
        QTest::newRow("thousands and rubles") << "300 тыс. руб." << "300000";
        QTest::newRow("thousands grouped") << "1 200 тыс" << "1200000";
        QTest::newRow("thousands to kopecks") << "50,5 тысяч" << "50500";
        QTest::newRow("a fraction of kopecks stays") << "1,2345678 млн" << "1234567,8";
        QTest::newRow("thousands written short") << "150 т.р." << "150000";
        QTest::newRow("leading zero") << "0,75 млн" << "750000";
        QTest::newRow("rubles only") << "50 000 ₽" << "50 000";
        QTest::newRow("no unit") << "150000" << "150000";
        QTest::newRow("words stay for the parser") << "полтора млн" << "полтора млн";
        QTest::newRow("two commas stay") << "1,5,5 млн" << "1,5,5 млн";
    }
    void thousands_and_millions_are_written_out()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(AmountText(text), expected);
    }

    void dates_outside_the_calendar_are_the_users_input_error()
    {
        // A term that runs past 31.12.9999, as IncMonth meets it.
        try {
            IncMonth(EncodeDate(9999, 6, 15), 12);
            QFAIL("no error");
        } catch (const tInputError& e) {
            QVERIFY2(e.Message().contains(QStringLiteral("31.12.9999")), qPrintable(e.Message()));
        }
        QVERIFY_THROWS_EXCEPTION(tInputError, EncodeDate(0, 1, 1));
        try {
            EncodeDate(2019, 2, 29);
            QFAIL("no error");
        } catch (const tInputError& e) {
            QCOMPARE(e.Message(), QStringLiteral("Такой даты нет: 29.02.2019"));
        }
        try {
            ParseDate(QStringLiteral("31.02.2019"));
            QFAIL("no error");
        } catch (const tInputError& e) {
            QVERIFY2(e.Message().contains(QStringLiteral("«31.02.2019» — не дата")), qPrintable(e.Message()));
        }
        QCOMPARE(IncMonth(EncodeDate(9999, 11, 30), 1), EncodeDate(9999, 12, 30));
    }

    // A person reads these: Russian, the text quoted as typed, and only
    // what is wrong with it, for the caller to name the field.
    void conversion_errors_quote_the_text_in_russian_data()
    {
        QTest::addColumn<int>("parser");    // 0 integer, 1 grouped integer, 2 rate, 3 money, 4 date
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters for an integer") << 0 << "abc" << "«abc» — не число";
        QTest::newRow("a fraction for an integer") << 0 << "1.5" << "«1.5» — не целое число";
        QTest::newRow("a grouped fraction for an amount") << 1 << "1 000,5" << "«1 000,5» — не целое число";
        QTest::newRow("letters in an amount") << 1 << "12 abc" << "«12 abc» — не число";
        QTest::newRow("two points in a rate") << 2 << "1.2.3" << "«1.2.3» — не число";
        QTest::newRow("a third decimal of money") << 3 << "1,005" << "«1,005» — допускается не более двух знаков "
                                                                     "после запятой (копейки)";
        QTest::newRow("a date that is none") << 4 << "31.02.2019" << "«31.02.2019» — не дата: нужна существующая "
                                                                     "дата вида ДД.ММ.ГГГГ";
    }
    void conversion_errors_quote_the_text_in_russian()
    {
        QFETCH(int, parser);
        QFETCH(QString, text);
        QFETCH(QString, message);
        try {
            switch (parser) {
            case 0: ParseInteger(text); break;
            case 1: ParseGroupedInteger(text); break;
            case 2: ParseStavka(text); break;
            case 3: ParseSumma2(text); break;
            default: ParseDate(text); break;
            }
            QFAIL("no error");
        } catch (const tConversionError& e) {
            QCOMPARE(e.Message(), message);
            QVERIFY(message.endsWith(e.Why()));
        }
        // A field's name goes in front; an empty field is named alone.
        try {
            ParseField(QStringLiteral("Сумма кредита"), text, ParseGroupedInteger);
        } catch (const tInputError& e) {
            QVERIFY2(e.Message().startsWith(QStringLiteral("Сумма кредита: «")), qPrintable(e.Message()));
        }
        try {
            ParseField(QStringLiteral("Срок кредита"), QStringLiteral(" "), ParseInteger);
            QFAIL("no error");
        } catch (const tInputError& e) {
            QCOMPARE(e.Message(), QStringLiteral("Не заполнено поле «Срок кредита»"));
        }
    }

    void numbers_parse_and_group()
    {
        QCOMPARE(ParseInteger(QStringLiteral("2147483647")), 2147483647LL);
        QCOMPARE(ParseDate(QStringLiteral("22.02.2001")), EncodeDate(2001, 2, 22));
        QVERIFY_THROWS_EXCEPTION(tInputError, ParseDate(QStringLiteral("30.02.2001")));
        QCOMPARE(FormatGroupedInteger(2147483647), QStringLiteral("2\u00A0147\u00A0483\u00A0647"));
        QCOMPARE(FormatGroupedInteger(-1234), QStringLiteral("-1\u00A0234"));
        QCOMPARE(FormatGroupedInteger(999), QStringLiteral("999"));
    }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
