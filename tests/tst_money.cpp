// Money, rounding, dates and the text forms of both.

#include "core/currency.h"
#include "core/datetime.h"
#include "core/errors.h"
#include "core/textforms.h"
#include "tests/testsupport.h"

#include <QTest>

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
        QCOMPARE(OkruglVniz(C("12.3499")), C("12.34"));
        QCOMPARE(OkruglVniz(C("-12.3499")), C("-12.34"));
        QCOMPARE(CeilKopeck(C("12.3401")), C("12.35"));
        QCOMPARE(CeilKopeck(C("12.34")), C("12.34"));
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

    void conversion_errors_carry_the_platform_text()
    {
        try {
            ParseInteger(QStringLiteral("abc"));
            QFAIL("no error");
        } catch (const tInputError& e) {
            QCOMPARE(e.Message(), QStringLiteral("'abc' is not a valid integer value"));
        }
        try {
            ParseStavka(QStringLiteral("1.2.3"));
            QFAIL("no error");
        } catch (const tInputError& e) {
            QCOMPARE(e.Message(), QStringLiteral("'1,2,3' is not a valid floating point value"));
        }
        QCOMPARE(ParseInteger(QStringLiteral("2147483647")), 2147483647LL);
        QCOMPARE(ParseDate(QStringLiteral("22.02.2001")), EncodeDate(2001, 2, 22));
        QVERIFY_THROWS_EXCEPTION(tInputError, ParseDate(QStringLiteral("30.02.2001")));
    }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
