// What the engine tells the charts, in order, through a recording view: a
// stored loan recalculated with its repayments, a payoff, a removal.

#include "app/session.h"
#include "tests/testsupport.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

struct tLoan {
    QTemporaryDir dir;
    tFakeView view;
    tSession s{view};
    tLoan() { s.Start(dir.path()); }
    tEngine& e() { return *s.Engine; }
    // "Расчет" of the worked loan: new (0) or stored loan `index`.
    void Raschet(int index, const char* summa = "1000")
    {
        tKreditInput in;
        in.Summa = QString::fromLatin1(summa);
        in.GodStavka = QStringLiteral("14,5");
        in.Srok = QStringLiteral("12");
        in.Data = D("15.01.2019");
        e().ButtonRaschet(in, index);
    }
};

} // namespace

class TestGraphCodes : public QObject {
    Q_OBJECT

private slots:
    void a_stored_loan_with_two_repayments_is_drawn_bare_then_repaid()
    {
        tLoan l;
        l.Raschet(0, "100000");
        // One merged into a payment, one on a day of its own; both lower
        // the payment, so the loan keeps its term (a shorter term would
        // end in a payoff, which tells the charts more).
        l.e().VnestiDosr(D("15.03.2019"), QStringLiteral("10000"), 0, false);
        l.e().VnestiDosr(D("01.05.2019"), QStringLiteral("5000"), 0, false);
        l.view.GraphCodes.clear();
        l.Raschet(1, "100000");
        QCOMPARE(l.view.GraphCodes, std::vector<int>({200, 10, 30, 22, 20, 23, 23, 30}));
        // The bare balance went with 20, the repaid one with the 23s.
        QCOMPARE(l.view.LastFull.Ostatok.size(), size_t(13));
        QCOMPARE(l.view.LastFull.Ostatok[0], 100000.0);
        QVERIFY(l.view.LastDosr.OstatokDosr[3] < l.view.LastFull.Ostatok[3] - 10000);
        QCOMPARE(l.view.LastSrok, 12);
        // The pie after repayments: less overpayment than the bare loan.
        QVERIFY(l.view.LastObschPogash.Pereplata < l.view.LastObsch.Pereplata);
        QCOMPARE(l.view.LastObsch.Summa, C("100000"));
    }

    void a_payoff_shortens_the_balance_after_repayments()
    {
        tLoan l;
        l.Raschet(0);
        l.view.GraphCodes.clear();
        // More than the whole balance, on a day between months 1 and 2:
        // the early line after month 1 ends the loan.
        l.e().VnestiDosr(D("01.03.2019"), QStringLiteral("2000"), 1, false);
        QVERIFY(!l.view.GraphCodes.empty());
        QCOMPARE(l.view.GraphCodes.front(), 23);
        // The issue row and month 1 are the scheduled rows before the
        // paying line: two points, the last at zero.
        QCOMPARE(l.view.LastDosr.OstatokDosr.size(), size_t(2));
        QCOMPARE(l.view.LastDosr.OstatokDosr[0], 1000.0);
        QCOMPARE(l.view.LastDosr.OstatokDosr[1], 0.0);
    }

    void removing_the_last_repayment_leaves_the_repaid_charts_alone()
    {
        tLoan l;
        l.Raschet(0);
        l.e().VnestiDosr(D("01.03.2019"), QStringLiteral("100"), 1, false);
        l.view.GraphCodes.clear();
        // The separate line is row 2.
        l.e().DeletePlatez(2);
        for (int code : l.view.GraphCodes) QVERIFY2(code != 23 && code != 30, qPrintable(QString::number(code)));
    }
};

QTEST_GUILESS_MAIN(TestGraphCodes)
#include "tst_graphcodes.moc"
