// The full cost of credit (ПСК) of dated cash flows, by the consumer-credit
// law's formula with a month as the base period. Expected figures are worked
// by hand or solved independently of this code, in exact fractions by
// bisection (a short Python script: q_k whole months by the issue date's
// month step, e_k = days × 12 / 365), and quoted where they are used.

#include "core/textforms.h"
#include "engine/psk.h"
#include "tests/memoryloan.h"
#include "tests/testsupport.h"

#include <QTest>
#include <cmath>

namespace {

using tFlows = std::vector<tCashFlow>;

// The loan paid out, then `payments` on the issue date's day of each month.
tFlows Monthly(const char* issue, const char* summa, const std::vector<Currency>& payments)
{
    tFlows f{{D(issue), -C(summa)}};
    for (size_t k = 0; k < payments.size(); ++k) f.push_back({IncMonth(D(issue), int(k) + 1), payments[k]});
    return f;
}

QString Psk(const tFlows& flows)
{
    const std::optional<Currency> p = CalcPsk(flows);
    return p ? FormatFixed(*p, 3) : QStringLiteral("none");
}

} // namespace

Q_DECLARE_METATYPE(tFlows)

class TestPsk : public QObject {
    Q_OBJECT

private slots:
    // Payments exactly a month apart give q_k = k and e_k = 0, so the law's
    // equation becomes Σ P / (1 + i)^k = S. The annuity payment is defined
    // as the P that solves it at i = p = rate / 1200; P stored to 1/10000
    // moves i by less than 10^-9, so ПСК = 1200 p to three decimals: the
    // nominal rate.
    void an_annuity_paid_exactly_monthly_costs_its_nominal_rate_data()
    {
        QTest::addColumn<QString>("issue");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("months");
        QTest::newRow("12 % for a year") << "15.01.2019" << "12" << 12;
        QTest::newRow("14,5 % for two years from a month's end") << "31.01.2019" << "14.5" << 24;
        QTest::newRow("9,9 % for 30 years from 29 February") << "29.02.2020" << "9.9" << 360;
        QTest::newRow("0,01 % for 5 years") << "10.03.2021" << "0.01" << 60;
        QTest::newRow("5 % for 500 years") << "15.01.2020" << "5" << 6000;
    }
    void an_annuity_paid_exactly_monthly_costs_its_nominal_rate()
    {
        QFETCH(QString, issue);
        QFETCH(QString, rate);
        QFETCH(int, months);
        const long double p = ParseDecimal(rate, QLatin1Char('.')).ToLD() / 1200.0L;
        const long double annuity = 100000.0L * p / (1.0L - powl(1.0L + p, -months));
        const tFlows flows = Monthly(qPrintable(issue), "100000",
                                     std::vector<Currency>(size_t(months), Currency::FromValueLD(annuity)));
        QCOMPARE(Psk(flows), FormatFixed(ParseDecimal(rate, QLatin1Char('.')), 3));
    }

    // The bank's kopeck payments: 11 × 8 884,88 and a last one of 8 884,87
    // (the balance at 1 % a month) from 31.01.2019, so the months end on
    // 28.02, 31.03, 30.04 …: still exactly a month apart. Independent
    // solution 12,0000073… → 12,000.
    void kopeck_payments_a_month_apart_keep_the_nominal_rate()
    {
        std::vector<Currency> payments(11, C("8884.88"));
        payments.push_back(C("8884.87"));
        QCOMPARE(Psk(Monthly("31.01.2019", "100000", payments)), QStringLiteral("12.000"));
    }

    void periods_that_are_not_whole_months_data()
    {
        QTest::addColumn<tFlows>("flows");
        QTest::addColumn<QString>("psk");
        // One payment 1 month and 10 days after the issue: q = 1,
        // e = 10 × 12 / 365 = 120/365. 1 010 / ((1 + e i)(1 + i)) = 1 000 is
        // the quadratic e i² + (1 + e) i − 0,01 = 0, whose positive root is
        // i = (−(1 + e) + √((1 + e)² + 0,04 e)) / (2e) = 0,0075118118 (by
        // hand with a calculator); 1200 i = 9,01417…
        QTest::newRow("one payment 1 month 10 days on")
            << tFlows{{D("15.01.2019"), C("-1000")}, {D("25.02.2019"), C("1010")}} << "9.014";
        // Issued on the 15th, paid on the 25th: a first period of a month
        // and ten days, then whole months (q_k = k, e_k = 120/365). 11 ×
        // 8 900,00 on 25.02 … 25.12.2019 and 8 950,00 on 25.01.2020 against
        // 100 000: independent solution 11,79447… → 11,794.
        tFlows irregular{{D("15.01.2019"), C("-100000")}};
        for (int k = 1; k <= 11; ++k) irregular.push_back({IncMonth(D("25.01.2019"), k), C("8900")});
        irregular.push_back({D("25.01.2020"), C("8950")});
        QTest::newRow("a first period of a month and ten days") << irregular << "11.794";
        // From 31 January the months end on 28.02, 31.03 and 30.04, so
        // payments on 01.03, 01.04 and 02.05 are 1, 1 and 2 days past them
        // (q = 1, 2, 3). 3 × 340 against 1 000: independent solution
        // 11,70131… → 11,701.
        QTest::newRow("days past a month that ends early")
            << tFlows{{D("31.01.2019"), C("-1000")}, {D("01.03.2019"), C("340")}, {D("01.04.2019"), C("340")},
                      {D("02.05.2019"), C("340")}}
            << "11.701";
        // The order of the payments after the issue does not matter.
        QTest::newRow("payments out of order")
            << tFlows{{D("31.01.2019"), C("-1000")}, {D("02.05.2019"), C("340")}, {D("01.03.2019"), C("340")},
                      {D("01.04.2019"), C("340")}}
            << "11.701";
    }
    void periods_that_are_not_whole_months()
    {
        QFETCH(tFlows, flows);
        QTEST(Psk(flows), "psk");
    }

    // One payment a month after the issue (q = 1, e = 0): P / (1 + i) =
    // 1 200 000 gives i = P / 1 200 000 − 1 and a ПСК of 1200 i % =
    // (P − 1 200 000) / 1 000 %. P = 1 212 000,5 would be 12,0005 % exactly,
    // a rounding boundary; a ten-thousandth of a rouble either side is
    // 10^-7 % off it, and three decimals round by that.
    void a_rate_a_hair_from_a_rounding_boundary_rounds_by_the_exact_root_data()
    {
        QTest::addColumn<QString>("payment");
        QTest::addColumn<QString>("psk");
        QTest::newRow("12,0005001 %") << "1212000.5001" << "12.001";
        QTest::newRow("12,0004999 %") << "1212000.4999" << "12.000";
        QTest::newRow("12,00051 %") << "1212000.51" << "12.001";
        QTest::newRow("12,00049 %") << "1212000.49" << "12.000";
        QTest::newRow("0,0015001 %") << "1200001.5001" << "0.002";
        QTest::newRow("0,0014999 %") << "1200001.4999" << "0.001";
    }
    void a_rate_a_hair_from_a_rounding_boundary_rounds_by_the_exact_root()
    {
        QFETCH(QString, payment);
        const tFlows flows{{D("15.01.2019"), C("-1200000")}, {D("15.02.2019"), C(qPrintable(payment))}};
        QTEST(Psk(flows), "psk");
    }

    void the_sign_follows_what_is_paid_back_data()
    {
        QTest::addColumn<tFlows>("flows");
        QTest::addColumn<QString>("psk");
        // Paid back exactly what was lent: i = 0 solves Σ ДП_k = 0.
        std::vector<Currency> rassrochka(11, C("8333.34"));
        rassrochka.push_back(C("8333.26"));
        QTest::newRow("an instalment plan without interest") << Monthly("15.01.2019", "100000", rassrochka) << "0.000";
        // 990 / (1 + i) = 1 000 a month later: i = −0,01, −12 % a year.
        QTest::newRow("less paid back than lent")
            << tFlows{{D("15.01.2019"), C("-1000")}, {D("15.02.2019"), C("990")}} << "-12.000";
        QTest::newRow("the issue alone") << tFlows{{D("15.01.2019"), C("-1000")}} << "none";
        QTest::newRow("nothing lent") << tFlows{{D("15.01.2019"), C("1000")}, {D("15.02.2019"), C("1000")}} << "none";
    }
    void the_sign_follows_what_is_paid_back()
    {
        QFETCH(tFlows, flows);
        QTEST(Psk(flows), "psk");
    }

    // The worked loan (1 000 at 14,5 % for 12 months from 15.01.2019):
    // beside the effective rate the ПСК of its plain schedule (90,02 on
    // 15.02, 15.03, 15.04, 15.05, 17.06, 15.07, 15.08, 16.09, 15.10, 15.11,
    // 16.12.2019, 89,68 on 15.01.2020: independently 14,41343…); after 300
    // on 10.04.2019 shortening the term, the summary's ПСК is that of the
    // schedule as it now stands (90,02 on 15.02 and 15.03, 300,00 on 10.04,
    // 1,09 on 15.04, 90,02 on 15.05 … 15.10, 36,22 on 15.11.2019:
    // independently 14,35594…).
    void the_log_shows_the_cost_of_the_schedule_as_it_stands()
    {
        tMemorySession s;
        s.Raschet("1000", "14,5", "12", "15.01.2019");
        QCOMPARE(s.View.Log.size(), 7);
        QCOMPARE(s.View.Log[0], QStringLiteral("Эффективная процентная ставка: 15,5"));
        QCOMPARE(s.View.Log[1], QStringLiteral("Полная стоимость кредита (ПСК): 14,413 % годовых"));
        s.Commands().VnestiDosr(D("10.04.2019"), QStringLiteral("300"), 1, false);
        QVERIFY(s.View.Log[s.View.Log.size() - 2].startsWith(QStringLiteral("Экономия: ")));
        QCOMPARE(s.View.Log.last(), QStringLiteral("Полная стоимость кредита (ПСК): 14,356 % годовых"));
        QCOMPARE(s.View.Log[1], QStringLiteral("Полная стоимость кредита (ПСК): 14,413 % годовых"));
    }
};

QTEST_GUILESS_MAIN(TestPsk)
#include "tst_psk.moc"
