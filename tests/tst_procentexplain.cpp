// Why each row's interest is what it is: the figures the interest
// computation records beside every row multiply out to the row's interest,
// and their text reads as worked by hand.

#include "engine/procenttext.h"
#include "engine/schedulelines.h"
#include "tests/memoryloan.h"
#include "tests/testsupport.h"

#include <QTest>

namespace {

// n / d to the nearest whole number, ties to the even one (n, d >= 0).
int64_t NearestEven(__int128 n, __int128 d)
{
    __int128 q = n / d;
    const __int128 r = n % d;
    if (2 * r > d || (2 * r == d && q % 2 != 0)) ++q;
    return static_cast<int64_t>(q);
}

// One part worked out on the raw counts: B × R is in units of 10^-8, the
// product by the days is stored to 10^-4, then divided by 100 × the year's
// days and stored again.
int64_t PartRaw(Currency b, Currency r, int days, int daysInYear)
{
    const int64_t stored = NearestEven(static_cast<__int128>(b.Raw()) * r.Raw() * days, 10000);
    return NearestEven(stored, 100 * daysInYear);
}

// To kopecks: nearest with ties to even; with bank rounding a 5 in the
// third decimal goes to the even kopeck whatever follows it.
int64_t KopecksRaw(Currency v, bool bank)
{
    const int64_t raw = v.Raw();   // interest is never negative
    if (bank && (raw / 10) % 10 == 5) {
        int64_t k = raw / 100;
        if (k % 2 != 0) ++k;
        return k * 100;
    }
    return NearestEven(raw, 100) * 100;
}

bool Leap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

struct tDosr {
    const char* Data;
    const char* Summa;
    int Metod;   // 0 reduce the payment, 1 the term
    bool Test;
};

// What the table's loan must show somewhere, so that each case exercises
// the rule it names.
enum tFeature { kNone, kNewYear, kMoved, kCapped, kCarried, kRelease };

bool Has(const tProcentExplain& why, tFeature f)
{
    const tProcentTerm& t = why.Term[0];
    switch (f) {
    case kNone: return true;
    case kNewYear:
        return t.PartCount == 2 && t.Part[0].Days > 0 && t.Part[0].DaysInYear == 365 && t.Part[1].DaysInYear == 366;
    case kMoved: return why.TermCount == 2;
    case kCapped: return why.Capped;
    case kCarried: return t.AddNeopl && !t.Neopl.IsZero();
    case kRelease: return !t.Tenevoy.Add.IsZero();
    }
    return false;
}

struct tPartArg {
    int Days;
    int DaysInYear;
    int Year;
    const char* Value;
};

tProcentTerm Term(const char* from, const char* to, std::initializer_list<tPartArg> parts, const char* shadowIn,
                  const char* gain, const char* add)
{
    tProcentTerm t;
    t.DataStart = D(from);
    t.DataEnd = D(to);
    t.Ostatok = C("922.30");
    t.Stavka = C("14.5");
    for (const tPartArg& p : parts) {
        t.Part[t.PartCount++] = {int16_t(p.Days), int16_t(p.DaysInYear), int16_t(p.Year), C(p.Value)};
        t.Procent += C(p.Value);
    }
    t.Tenevoy = {C(shadowIn), C(gain), C(shadowIn) + C(gain) - C(add), C(add)};
    t.Result = t.Procent + C(add);
    return t;
}

// The worked loan's row 2 (see explanation_text_reads_as_worked_by_hand).
tProcentTerm Row2()
{
    return Term("15.02.2019", "15.03.2019", {{13, 365, 2019, "4.7631"}, {15, 365, 2019, "5.4959"}}, "0.0049", "0.001",
                "0.005");
}
const QString kRow2Head = QStringLiteral(
    "Период с 16.02.2019 по 15.03.2019: 28 дн.\n"
    "Остаток 922,30\u00A0₽ × 14,5\u00A0% × (13 / 365 + 15 / 365) = 4,7631… + 5,4959… = 10,2590\n"
    "из теневого счета +0,0050 (было 0,0049, округление до копеек +0,0010, стало 0,0009)\n");

tScheduleLine Line(const tProcentTerm& t, const char* shown, const char* rowOkr)
{
    tScheduleLine l;
    l.Explain = tProcentExplain(t);
    l.ProcentOkr = C(shown);
    l.ProcentRowOkr = C(rowOkr);
    return l;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<tDosr>)
Q_DECLARE_METATYPE(tScheduleLine)

class TestProcentExplain : public QObject {
    Q_OBJECT

private slots:
    void explanation_multiplies_out_to_every_rows_interest_data()
    {
        QTest::addColumn<QString>("summa");
        QTest::addColumn<QString>("stavka");
        QTest::addColumn<QString>("srok");
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("bank");
        QTest::addColumn<std::vector<tDosr>>("dosr");
        QTest::addColumn<int>("feature");
        QTest::newRow("worked loan") << "1000" << "14,5" << "12" << "15.01.2019" << false << std::vector<tDosr>{}
                                     << int(kRelease);
        QTest::newRow("across 31.12.2019/01.01.2020") << "1000" << "14,5" << "12" << "15.12.2019" << false
                                                      << std::vector<tDosr>{} << int(kNewYear);
        QTest::newRow("long loan across two New Years, bank rounding")
            << "1500000" << "11,9" << "30" << "20.11.2019" << true << std::vector<tDosr>{} << int(kNewYear);
        QTest::newRow("a repayment larger than the payment, reducing the term")
            << "1000" << "14,5" << "12" << "15.01.2019" << false << std::vector<tDosr>{{"01.03.2019", "500", 1, false}}
            << int(kNone);
        QTest::newRow("a repayment smaller than the payment, reducing the payment")
            << "1000" << "14,5" << "12" << "15.01.2019" << false << std::vector<tDosr>{{"01.03.2019", "50", 0, false}}
            << int(kNone);
        QTest::newRow("two repayments smaller than their interest in one period")
            << "1000" << "14,5" << "12" << "15.01.2019" << false
            << std::vector<tDosr>{{"01.03.2019", "2", 1, false}, {"05.03.2019", "2", 1, false}} << int(kCarried);
        QTest::newRow("a test repayment smaller than its interest")
            << "1000" << "14,5" << "12" << "15.01.2019" << false << std::vector<tDosr>{{"01.03.2019", "2", 1, true}}
            << int(kCapped);
        // 15.06.2019 is a Saturday: the payment is made on Monday 17.06, and
        // the repayment merged into it accrues those two days as well.
        QTest::newRow("a repayment merged into a payment moved to Monday")
            << "1000" << "14,5" << "12" << "15.01.2019" << false << std::vector<tDosr>{{"17.06.2019", "100", 1, false}}
            << int(kMoved);
        QTest::newRow("repayments across New Year on both methods")
            << "200000" << "9,9" << "24" << "10.10.2019" << false
            << std::vector<tDosr>{{"20.12.2019", "30000", 0, false}, {"05.01.2020", "15000", 1, false},
                                  {"10.02.2020", "10000", 0, false}}
            << int(kNewYear);
        QTest::newRow("instalment plan at 0 %") << "100000" << "0" << "12" << "15.01.2019" << false
                                               << std::vector<tDosr>{{"01.03.2019", "5000", 0, false}} << int(kNone);
    }
    void explanation_multiplies_out_to_every_rows_interest()
    {
        QFETCH(QString, summa);
        QFETCH(QString, stavka);
        QFETCH(QString, srok);
        QFETCH(QString, data);
        QFETCH(bool, bank);
        QFETCH(std::vector<tDosr>, dosr);
        QFETCH(int, feature);
        tMemorySession s;
        s.Settings.BankOkrugl = bank;
        s.Raschet(qPrintable(summa), qPrintable(stavka), qPrintable(srok), qPrintable(data));
        for (const tDosr& d : dosr) s.Commands().VnestiDosr(D(d.Data), QString::fromLatin1(d.Summa), d.Metod, d.Test);
        const tKredit& k = s.Kredit;
        QCOMPARE(k.GetProcentExplain(0).IsEmpty(), true);   // row 0, the payout, accrues nothing
        bool seen = false;
        for (int i = 1; i <= ScheduleLastLine(k); ++i) {
            const QByteArray where = "row " + QByteArray::number(i);
            const tProcentExplain& why = k.GetProcentExplain(i);
            QVERIFY2(!why.IsEmpty(), where);
            QVERIFY2(why.Procent == k.GetProcent(i), where);
            seen = seen || Has(why, tFeature(feature));
            Currency total;
            for (int n = 0; n < why.TermCount; ++n) {
                const tProcentTerm& t = why.Term[n];
                total += t.Result;
                if (t.Kind == tProcentTerm::tKind::NoRate) {
                    QVERIFY2(k.GetGodStavka().IsZero() && t.Result.IsZero(), where);
                    continue;
                }
                QVERIFY2(t.Kind == tProcentTerm::tKind::Accrued, where);
                QVERIFY2(t.Stavka == k.GetGodStavka(), where);
                // Each part is B × R × days / (100 × the year's days) of its
                // own year, and the parts count every day of the period once.
                int days = 0;
                Currency parts;
                for (int p = 0; p < t.PartCount; ++p) {
                    const tProcentPart& part = t.Part[p];
                    QVERIFY2(part.Value.Raw() == PartRaw(t.Ostatok, t.Stavka, part.Days, part.DaysInYear), where);
                    QVERIFY2(part.DaysInYear == (Leap(part.Year) ? 366 : 365), where);
                    days += part.Days;
                    parts += part.Value;
                }
                QVERIFY2(days == t.DataEnd.Days() - t.DataStart.Days(), where);
                QVERIFY2(t.Part[0].Year == DecodeDate(t.DataStart).year, where);
                QVERIFY2(t.Part[t.PartCount - 1].Year == DecodeDate(t.DataEnd).year, where);
                QVERIFY2(parts + (t.AddNeopl ? t.Neopl : Currency()) == t.Procent, where);
                // The shadow account books what rounding to kopecks would
                // add and gives half a kopeck once it holds that much.
                const tTenevoyStep& sh = t.Tenevoy;
                const int64_t gain = std::max<int64_t>(0, KopecksRaw(t.Procent, bank) - t.Procent.Raw());
                QVERIFY2(sh.Gain.Raw() == gain, where);
                const bool release = sh.Do.Raw() + gain >= 50;
                QVERIFY2(sh.Add.Raw() == (release ? 50 : 0), where);
                QVERIFY2(sh.Posle.Raw() == sh.Do.Raw() + gain - sh.Add.Raw(), where);
                QVERIFY2(t.Result == t.Procent + sh.Add, where);
            }
            // The first accrual ends on the row's nominal date, on its
            // opening balance; a second one runs on to the day paid.
            QVERIFY2(why.Term[0].DataEnd == k.GetDataNS(i), where);
            if (why.Term[0].Kind == tProcentTerm::tKind::Accrued)
                QVERIFY2(why.Term[0].Ostatok == k.OstatokNachOkr(i), where);
            if (why.TermCount == 2)
                QVERIFY2(why.Term[1].DataStart == k.GetDataNS(i) && why.Term[1].DataEnd == k.GetDataWS(i), where);
            if (why.Capped) {
                // All of a payment smaller than its interest goes to it; the
                // rest is carried to the next row.
                QVERIFY2(why.Procent == k.GetEzemesPlatez(i) && why.Procent + why.Neopl == total, where);
                QVERIFY2(why.Neopl == k.GetNeoplProc(i), where);
            } else {
                QVERIFY2(total - why.Deducted == why.Procent, where);
            }
            QVERIFY2(ScheduleLine(k, i).ProcentRowOkr.Raw() == KopecksRaw(k.GetProcent(i), bank), where);
        }
        QVERIFY2(seen, "the case's rule is met on some row");
    }

    // The worked loan's first two rows, by hand: row 1 accrues on 1 000,00
    // for 16 January days and 15 February days of 2019 (6,3562 and 5,9589);
    // rounding 12,3151 up to 12,32 books 0,0049 in the shadow account. Row 1
    // pays 90,02, of which 90,02 - 12,3151 = 77,7049, to kopecks 77,70, is
    // principal, so row 2 accrues on 922,30:
    // 922,30 × 14,5 × 13 / 36 500 = 4,76311… and × 15 / 36 500 = 5,49589…,
    // 10,2590 in all; rounding it up to 10,26 adds 0,0010 to the 0,0049,
    // which passes half a kopeck: 10,2640, paid as 10,26. The loan issued
    // 15.12.2019 splits its first period at New Year: 16 days on 365
    // (6,3562) and 15 on 366 (1 000 × 14,5 × 15 / 36 600 = 5,94262… ->
    // 5,9426), 12,2988, rounded up to 12,30 by 0,0012.
    void explanation_text_reads_as_worked_by_hand_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("expected");
        QTest::newRow("worked loan, row 1")
            << "15.01.2019" << 1
            << "Период с 16.01.2019 по 15.02.2019: 31 дн.\n"
               "Остаток 1\u00A0000,00\u00A0₽ × 14,5\u00A0% × (16 / 365 + 15 / 365) = 6,3562… + 5,9589… = 12,3151\n"
               "из теневого счета +0,0000 (было 0,0000, округление до копеек +0,0049, стало 0,0049)\n"
               "к оплате процентов 12,32\u00A0₽ (12,3151 до копеек)";
        QTest::newRow("worked loan, row 2")
            << "15.01.2019" << 2
            << "Период с 16.02.2019 по 15.03.2019: 28 дн.\n"
               "Остаток 922,30\u00A0₽ × 14,5\u00A0% × (13 / 365 + 15 / 365) = 4,7631… + 5,4959… = 10,2590\n"
               "из теневого счета +0,0050 (было 0,0049, округление до копеек +0,0010, стало 0,0009)\n"
               "к оплате процентов 10,26\u00A0₽ (10,2640 до копеек)";
        QTest::newRow("across New Year")
            << "15.12.2019" << 1
            << "Период с 16.12.2019 по 15.01.2020: 31 дн.\n"
               "Остаток 1\u00A0000,00\u00A0₽ × 14,5\u00A0% × (16 / 365 + 15 / 366) = 6,3562… + 5,9426… = 12,2988\n"
               "Период разделен по Новому году: 16 дн. 2019 года из 365, 15 дн. 2020 года из 366\n"
               "из теневого счета +0,0000 (было 0,0000, округление до копеек +0,0012, стало 0,0012)\n"
               "к оплате процентов 12,30\u00A0₽ (12,2988 до копеек)";
    }
    void explanation_text_reads_as_worked_by_hand()
    {
        QFETCH(QString, data);
        QFETCH(int, row);
        QFETCH(QString, expected);
        tMemorySession s;
        s.Raschet("1000", "14,5", "12", qPrintable(data));
        QCOMPARE(ProcentExplainText(ScheduleLine(s.Kredit, row)), expected);
    }

    // The wording of each rule, on records made by hand (the figures are
    // the second payment of the worked loan and the repayments of 2,00 on
    // 01.03.2019 and 05.03.2019 after it).
    void each_rule_has_its_line_data()
    {
        QTest::addColumn<tScheduleLine>("line");
        QTest::addColumn<QString>("expected");
        // 922,30 × 14,5 × 4 / 36 500 = 1,46557… -> 1,4656; with the 3,1295
        // the repayment of 01.03 left unpaid 4,5951, rounded up by 0,0049.
        tProcentTerm small = Term("01.03.2019", "05.03.2019", {{4, 365, 2019, "1.4656"}}, "0.0009", "0.0049", "0.005");
        small.AddNeopl = true;
        small.Neopl = C("3.1295");
        small.Procent = C("4.5951");
        small.Result = C("4.6001");
        tScheduleLine capped = Line(small, "2", "2");
        capped.Explain.CapAt(C("2"));
        QTest::newRow("a payment smaller than its interest")
            << capped
            << "Период с 02.03.2019 по 05.03.2019: 4 дн.\n"
               "Остаток 922,30\u00A0₽ × 14,5\u00A0% × 4 / 365 = 1,4656…\n"
               "+ неоплаченные проценты прошлого платежа 3,1295 = 4,5951\n"
               "из теневого счета +0,0050 (было 0,0009, округление до копеек +0,0049, стало 0,0008)\n"
               "Платеж меньше процентов: в их счет идет весь платеж 2,00\u00A0₽, неоплаченные проценты 2,6001 "
               "переходят на следующий платеж\n"
               "к оплате процентов 2,00\u00A0₽ (2,0000 до копеек)";
        tScheduleLine deducted = Line(Row2(), "6.26", "6.26");
        deducted.Explain.Deduct(C("2"));
        deducted.Explain.Deduct(C("2"));
        QTest::newRow("the next payment after two of them")
            << deducted << kRow2Head + "− уплачено досрочными платежами этого периода 4,0000 = 6,2640\n"
                                       "к оплате процентов 6,26\u00A0₽ (6,2640 до копеек)";
        QTest::newRow("the grid's kopeck apart")
            << Line(Row2(), "10.25", "10.26")
            << kRow2Head + "к оплате процентов 10,26\u00A0₽ (10,2640 до копеек)\n"
                           "В графике 10,25\u00A0₽: платеж за вычетом уменьшения остатка, округленного до копеек";
        tProcentTerm none;
        none.Kind = tProcentTerm::tKind::NoRate;
        QTest::newRow("instalment plan") << Line(none, "0", "0")
                                         << "Ставка 0\u00A0%: проценты не начисляются\n"
                                            "к оплате процентов 0,00\u00A0₽ (0,0000 до копеек)";
    }
    void each_rule_has_its_line()
    {
        QFETCH(tScheduleLine, line);
        QFETCH(QString, expected);
        QCOMPARE(ProcentExplainText(line), expected);
    }

    // Recording changes nothing: the interest of the worked loan's rows is
    // the same with and without the record asked for.
    void recording_leaves_the_interest_and_the_account_as_they_were()
    {
        tMemorySession a;
        a.Raschet("1000", "14,5", "12", "15.01.2019");
        tMemorySession b;
        b.Raschet("1000", "14,5", "12", "15.01.2019");
        tPortScope sa(*a.Store);
        tPortScope sb(*b.Store);
        tProcentTerm why;
        const tOstatokNach ost{C("922.30"), C("922.30")};
        const Currency with = a.Commands().ProcentB(ost, false, D("15.03.2019"), D("15.04.2019"), C("14.5"), Currency(), &why);
        const Currency without = b.Commands().ProcentB(ost, false, D("15.03.2019"), D("15.04.2019"), C("14.5"), Currency());
        QCOMPARE(with, without);
        QCOMPARE(why.Result, with);
        QCOMPARE(a.Kredit.TenevoyOstatok(D("15.04.2019")), b.Kredit.TenevoyOstatok(D("15.04.2019")));
    }
};

QTEST_GUILESS_MAIN(TestProcentExplain)
#include "tst_procentexplain.moc"
