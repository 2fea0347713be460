// The deletion command of the engine: which loans it refuses, and how the
// numbers the program holds follow the renumbering.

#include "core/errors.h"
#include "tests/memoryloan.h"

#include <QTest>

namespace {

// Three stored loans of 1000, 2000 and 3000; loan `current` calculated last,
// loan `selected` selected afterwards.
struct tThree {
    tMemorySession s;
    tThree(int current, int selected)
    {
        for (const char* summa : {"1000", "2000", "3000"}) Raschet(summa, 0);
        Raschet("", current);
        tKreditInput in;
        s.Commands().SelectKredit(selected, in);
    }
    void Raschet(const char* summa, int index)
    {
        tKreditInput in;
        in.Summa = QString::fromLatin1(summa);
        in.GodStavka = QStringLiteral("14,5");
        in.Srok = QStringLiteral("12");
        in.Data = D("15.01.2019");
        if (index > 0) s.Commands().SelectKredit(index, in);
        s.Commands().ButtonRaschet(in, index);
    }
    QString Text(int num) { return LoanListItemText(*s.Port.ReadKredit(num), QLatin1Char(',')); }
};

} // namespace

class TestDeleteKredit : public QObject {
    Q_OBJECT

private slots:
    void the_numbers_held_follow_the_deletion_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("currentAfter");
        QTest::addColumn<int>("selectedAfter");
        QTest::newRow("both after the deleted loan move down") << 3 << 3 << 2 << 2;
        QTest::newRow("both before it stay") << 1 << 1 << 1 << 1;
        QTest::newRow("the selected loan deleted: a new loan") << 3 << 2 << 2 << 0;
        QTest::newRow("a new loan selected stays new") << 1 << 0 << 1 << 0;
    }

    void the_numbers_held_follow_the_deletion()
    {
        QFETCH(int, current);
        QFETCH(int, selected);
        QFETCH(int, currentAfter);
        QFETCH(int, selectedAfter);
        tThree t(current, selected);
        QCOMPARE(t.s.Kredit.fNumTekKredit, current);
        QCOMPARE(t.s.Commands().SelNumKredit, selected);
        const std::vector<tStoredPlatez> rows3 = t.s.Port.ReadAllPlatez(3);
        QVERIFY(t.s.Commands().DeleteKredit(2, t.Text(2)));
        QCOMPARE(t.s.Kredit.fNumTekKredit, currentAfter);
        QCOMPARE(t.s.Commands().SelNumKredit, selectedAfter);
        QCOMPARE(t.s.Kredit.fNumKredit, selectedAfter);
        // The store: two loans, the former 3 now 2 with its rows.
        const std::vector<tKreditRow> all = t.s.Port.ReadAllKredit();
        QCOMPARE(all.size(), size_t(2));
        QCOMPARE(all[0].lSumma, 1000u);
        QCOMPARE(all[1].lNumKredit, 2);
        QCOMPARE(all[1].lSumma, 3000u);
        QCOMPARE(t.s.Port.ReadAllPlatez(2).size(), rows3.size());
        QVERIFY(t.s.Port.ReadAllPlatez(3).empty());
        QVERIFY(t.s.Port.ReadKreditRaschet(2).has_value());
        QVERIFY(!t.s.Port.ReadKreditRaschet(3).has_value());
        QVERIFY(!t.s.Port.ReadTenevoy(2).empty());
        QVERIFY(t.s.Port.ReadTenevoy(3).empty());
    }

    void refused_deletions_change_nothing()
    {
        tThree t(2, 2);
        const int commits = t.s.Port.Commits;
        // The loan in memory.
        QVERIFY(!t.s.Commands().DeleteKredit(2, t.Text(2)));
        // A list item whose text no longer names the loan.
        QVERIFY(!t.s.Commands().DeleteKredit(3, t.Text(1)));
        // Past the count, and no number at all.
        QVERIFY(!t.s.Commands().DeleteKredit(4, QStringLiteral("4: 15.01.2019 - 1000 - 14,50%")));
        QVERIFY(!t.s.Commands().DeleteKredit(0, QString()));
        QCOMPARE(t.s.Port.CountKredit(), 3);
        QCOMPARE(t.s.Port.Commits, commits);
        QCOMPARE(t.s.Kredit.fNumTekKredit, 2);
        QCOMPARE(t.s.Commands().SelNumKredit, 2);
    }

    void a_failed_commit_keeps_the_numbers()
    {
        tThree t(3, 3);
        t.s.Port.FailNextCommit = QStringLiteral("диск заполнен");
        QVERIFY_THROWS_EXCEPTION(tDbError, t.s.Commands().DeleteKredit(1, t.Text(1)));
        QCOMPARE(t.s.Port.CountKredit(), 3);
        QCOMPARE(t.s.Kredit.fNumTekKredit, 3);
        QCOMPARE(t.s.Commands().SelNumKredit, 3);
    }
};

QTEST_MAIN(TestDeleteKredit)
#include "tst_deletekredit.moc"
