// The charts' series as the loan's schedules give them: the worked loan
// point by point, a stored loan with repayments opened again, a payoff, the
// removal of the last repayment, and the questions that change nothing.

#include "core/textforms.h"
#include "engine/chartseries.h"
#include "engine/schedulelines.h"
#include "tests/memoryloan.h"

#include <QTest>

namespace {

// The worked loan: 1000 at 14,5 % for 12 months from 15.01.2019.
void WorkedLoan(tMemorySession& m)
{
    m.Raschet("1000", "14,5", "12", "15.01.2019");
}

// Doubles compared to a thousandth of a kopeck.
bool Near(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 1e-7) return false;
    return true;
}

QString Text(const std::vector<double>& v)
{
    QStringList out;
    for (double x : v) out << QString::number(x, 'f', 4);
    return out.join(QLatin1Char(' '));
}

#define COMPARE_SERIES(a, b) QVERIFY2(Near(a, b), qPrintable(Text(a) + QStringLiteral("\n  expected ") + Text(b)))

bool operator==(const tChartPie& a, const tChartPie& b)
{
    return a.Summa == b.Summa && a.Pereplata == b.Pereplata;
}

bool Same(const tChartSeries& a, const tChartSeries& b)
{
    return a.Srok == b.Srok && a.Procent == b.Procent && a.Ostatok == b.Ostatok && a.OstatokDosr == b.OstatokDosr
        && a.Platez == b.Platez && a.PlatezBare == b.PlatezBare && a.Obsch == b.Obsch
        && a.ObschPogash == b.ObschPogash;
}

} // namespace

class TestChartSeries : public QObject {
    Q_OBJECT

private slots:
    void nothing_computed_draws_nothing()
    {
        tMemorySession m;
        const tChartSeries c = ChartSeries(m.Kredit);
        QCOMPARE(c.Srok, 0);
        QVERIFY(c.Procent.empty() && c.Ostatok.empty() && c.OstatokDosr.empty() && c.Platez.empty());
    }

    void the_worked_loan_is_drawn_from_its_rows()
    {
        tMemorySession m;
        WorkedLoan(m);
        const tChartSeries c = ChartSeries(m.Kredit);
        QCOMPARE(c.Srok, 12);
        // The balance after k payments (the schedule's own figures: 1000 ×
        // 0,145 × 31/365 = 12,32 interest in month 1, 90,02 − 12,32 = 77,70
        // principal, and so on), 0 after the last.
        COMPARE_SERIES(c.Ostatok, std::vector<double>({1000, 922.30, 842.54, 762.90, 681.97, 600.35, 517.48, 433.83,
                                                       349.15, 263.29, 176.51, 88.59, 0}));
        // Eleven payments of 90,02; the last pays 88,59 + 1,09.
        std::vector<double> platez(11, 90.02);
        platez.push_back(89.68);
        COMPARE_SERIES(c.Platez, platez);
        COMPARE_SERIES(c.PlatezBare, platez);
        // The interest in percent of the payment of 90,02, the last month's
        // too (1,09 of 90,02, not of its 89,68); the closing point 0.
        std::vector<double> procent;
        for (double p : {12.32, 10.26, 10.38, 9.09, 8.40, 7.15, 6.37, 5.34, 4.16, 3.24, 2.10, 1.09})
            procent.push_back(p * 100 / 90.02);
        procent.push_back(0);
        COMPARE_SERIES(c.Procent, procent);
        // No repayment: no balance after repayments, the second pie is the
        // first: 1000 and the annuity's 12 × 90,0225 − 1000 = 80,27.
        QVERIFY(c.OstatokDosr.empty());
        QCOMPARE(c.Obsch.Summa, C("1000"));
        QCOMPARE(c.Obsch.Pereplata, C("80.27"));
        QCOMPARE(c.ObschPogash.Summa, C("1000"));
        QCOMPARE(c.ObschPogash.Pereplata, C("80.27"));
    }

    void a_payoff_ends_the_repaid_balance_at_zero()
    {
        tMemorySession m;
        WorkedLoan(m);
        const tChartSeries bare = ChartSeries(m.Kredit);
        // More than the debt on 01.03.2019, between months 1 and 2: reduced
        // to the debt, the loan ends there.
        m.Engine->VnestiDosr(D("01.03.2019"), QStringLiteral("2000"), 1, false);
        const tChartSeries c = ChartSeries(m.Kredit);
        // The loan as computed stays on the red curves and the first pie.
        QCOMPARE(c.Ostatok, bare.Ostatok);
        QCOMPARE(c.Procent, bare.Procent);
        QVERIFY(c.Obsch == bare.Obsch);
        // After repayments: the amount, 0 after the payoff in month 2's
        // period; one monthly payment was made.
        COMPARE_SERIES(c.OstatokDosr, std::vector<double>({1000, 0}));
        COMPARE_SERIES(c.Platez, std::vector<double>({90.02}));
        // The payments the schedule shows (90,02 and the payoff line's)
        // less the amount, as the log's summary reports it.
        QCOMPARE(c.ObschPogash.Pereplata, ScheduleTotals(m.Kredit).Platez - C("1000"));
        QVERIFY(m.View.Log.contains(QStringLiteral("Новое значение переплаты: ")
                                    + FormatCurrency2(c.ObschPogash.Pereplata)));
    }

    void a_stored_loan_with_repayments_opens_with_the_charts_it_had()
    {
        tMemorySession m;
        m.Raschet("100000", "14,5", "12", "15.01.2019");
        const tChartSeries bare = ChartSeries(m.Kredit);
        // One merged into a payment, one on a day of its own; both lower
        // the payment, so the loan keeps its term.
        m.Engine->VnestiDosr(D("15.03.2019"), QStringLiteral("10000"), 0, false);
        m.Engine->VnestiDosr(D("01.05.2019"), QStringLiteral("5000"), 0, false);
        const tChartSeries repaid = ChartSeries(m.Kredit);
        QCOMPARE(repaid.Ostatok, bare.Ostatok);
        QCOMPARE(repaid.OstatokDosr.size(), size_t(13));
        QCOMPARE(repaid.OstatokDosr[0], 100000.0);
        // Month 3 opens on 10 000 less principal than the bare loan's.
        QVERIFY(repaid.OstatokDosr[3] < bare.Ostatok[3] - 10000);
        QCOMPARE(repaid.OstatokDosr[12], 0.0);
        // Lower payments from month 3 on; the first two as computed.
        QCOMPARE(repaid.Platez[0], bare.Platez[0]);
        QCOMPARE(repaid.Platez[1], bare.Platez[1]);
        QVERIFY(repaid.Platez[3] < bare.Platez[3]);
        QCOMPARE(repaid.PlatezBare, bare.Platez);
        QVERIFY(repaid.ObschPogash.Pereplata < repaid.Obsch.Pereplata);

        // Another loan on screen, then the stored one opened again.
        m.Raschet("50000", "10", "24", "01.02.2019");
        QCOMPARE(ChartSeries(m.Kredit).Srok, 24);
        m.Engine->OpenKredit(1);
        QVERIFY(Same(ChartSeries(m.Kredit), repaid));
    }

    void removing_the_last_repayment_shows_the_loan_as_computed()
    {
        tMemorySession m;
        WorkedLoan(m);
        const tChartSeries bare = ChartSeries(m.Kredit);
        m.Engine->VnestiDosr(D("01.03.2019"), QStringLiteral("100"), 1, false);
        QVERIFY(!ChartSeries(m.Kredit).OstatokDosr.empty());
        // The separate line is row 2.
        m.Engine->DeletePlatez(2);
        QVERIFY(Same(ChartSeries(m.Kredit), bare));
    }

    void questions_leave_the_charts_as_they_were()
    {
        tMemorySession m;
        WorkedLoan(m);
        m.Engine->VnestiDosr(D("15.04.2019"), QStringLiteral("100"), 0, false);
        const tChartSeries before = ChartSeries(m.Kredit);
        m.Engine->PayoffOn(D("20.06.2019"));
        QVERIFY(Same(ChartSeries(m.Kredit), before));
        m.Engine->CompareMethods(D("20.06.2019"), QStringLiteral("300"));
        QVERIFY(Same(ChartSeries(m.Kredit), before));
    }
};

QTEST_GUILESS_MAIN(TestChartSeries)
#include "tst_chartseries.moc"
