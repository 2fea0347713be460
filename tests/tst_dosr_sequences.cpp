// Random sequences of what a user does with early repayments (add, test,
// remove, convert) on random loans. After every command the schedule must
// hold together, and loading the loan again must give the schedule back.

#include "app/session.h"
#include "core/errors.h"
#include "core/textforms.h"
#include "exchange/csvexport.h"
#include "tests/testsupport.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Every question is answered OK, as a user who accepts the offered debt.
class tOkView : public IKreditView {
public:
    bool AskOkCancel(const QString&) override { return true; }
};

} // namespace

class TestDosrSequences : public QObject {
    Q_OBJECT

private slots:
    void the_random_sequence_is_the_same_everywhere()
    {
        // The published first outputs of SplitMix64 from seed 0.
        tTestRandom rng(0);
        QCOMPARE(rng.Next(), 0xE220A8397B1DCDAFULL);
        QCOMPARE(rng.Next(), 0x6E789E6AA1B965F4ULL);
        QCOMPARE(rng.Next(), 0x06C45D188009454FULL);
        tTestRandom small(0);
        QCOMPARE(small.Between(1, 10), int(1 + 0xE220A8397B1DCDAFULL % 10));
        QCOMPARE(small.Between(-5, -5), -5);
    }

    void sequences_data()
    {
        QTest::addColumn<int>("seed");
        for (int seed = 1; seed <= 40; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void sequences()
    {
        QFETCH(int, seed);
        tTestRandom rng(static_cast<uint64_t>(seed));
        const auto R = [&](int a, int b) { return rng.Between(a, b); };

        QTemporaryDir dir;
        tOkView view;
        tSession s(view);
        s.Start(dir.path());
        s.Settings.UseCalendar = false;
        tEngine& e = s.Commands();
        tKredit& k = s.Kredit;

        tKreditInput in;
        in.Summa = QString::number(R(1000, 5000000));
        in.GodStavka = FormatFixedLocale(Currency::FromRaw(int64_t(R(1, 4000)) * 100), 2);
        in.Srok = QString::number(R(1, 240));
        in.Data = EncodeDate(R(2000, 2030), R(1, 12), R(1, 28));
        e.ButtonRaschet(in);

        QString story = QStringLiteral("%1 at %2 for %3 from %4;").arg(in.Summa, in.GodStavka, in.Srok, FormatDate(in.Data));
        const int ops = R(1, 7);
        for (int j = 0; j < ops; ++j) {
            const int op = R(0, 11);
            std::vector<int> early, tests;
            for (int i = 0; i < k.PlatezCount(); ++i) {
                if (k.PlatezMetod(i) == 1 || k.PlatezMetod(i) == 2) early.push_back(i);
                if ((k.PlatezMetod(i) == 1 || k.PlatezMetod(i) == 2) && k.GetTest(i)) tests.push_back(i);
            }
            if (op < 8 || early.empty()) {
                const TDateTime lo = e.DosrMinDate();
                const TDateTime hi = e.DosrMaxDate();
                if (hi < lo) continue;
                TDateTime d = TDateTime::FromDays(R(lo.Days(), hi.Days()));
                if (R(0, 2) == 0) d = k.GetDataWS(R(1, k.PlatezCount() - 1));   // a payment date
                if (d < lo || d > hi) continue;
                const int amount = R(1, int(k.GetSumma() / uint32_t(R(1, 6))) + 1);
                const int metod = R(0, 1);
                const bool test = R(0, 4) == 0;
                story += QStringLiteral(" add %1:%2:%3%4;").arg(FormatDate(d)).arg(amount).arg(metod).arg(test ? "t" : "");
                const QStringList before = CsvExportLines(k);
                try {
                    e.VnestiDosr(d, QString::number(amount), metod, test);
                } catch (const tInputError& err) {
                    // A test amount and a stored one on one row are refused,
                    // and so is a date after the schedule's last payment.
                    QVERIFY2(err.Message().startsWith(QStringLiteral("На эту дату уже внесен"))
                                 || err.Message().contains(QStringLiteral("досрочный платеж можно внести не позже")),
                             qPrintable(story + QLatin1Char(' ') + err.Message()));
                    QVERIFY2(CsvExportLines(k) == before, qPrintable(story));
                }
            } else if (op < 11 || tests.empty()) {
                const int i = early[size_t(R(0, int(early.size()) - 1))];
                story += QStringLiteral(" remove %1;").arg(i);
                e.DeletePlatez(i);
            } else {
                story += QStringLiteral(" convert %1;").arg(tests[0]);
                e.ConvertToPost(tests[0]);
            }

            // The schedule holds together.
            const int last = k.LastPlatez();
            QVERIFY2(last < k.PlatezCount(), qPrintable(story));
            Currency principal;
            for (int i = 1; i <= last; ++i) {
                principal += k.TeloKr(i);
                QVERIFY2(k.GetEzemesPlatez(i) >= Currency(), qPrintable(story));
                QVERIFY2(k.GetDataNS(i) >= k.GetDataNS(i - 1), qPrintable(story));
            }
            QVERIFY2(std::llabs((principal - Currency::FromUnits(k.GetSumma())).Raw()) <= 100, qPrintable(story));
            QVERIFY2(std::llabs(k.GetOstatok(last).Raw()) <= 100, qPrintable(story));
        }

        // Loading the loan again gives exactly the same schedule: the
        // commands end on the computation a load runs.
        for (int i = 0; i < k.PlatezCount(); ++i)
            if (k.GetTest(i)) return;   // test payments are not stored
        const QStringList before = CsvExportLines(k);
        tKreditInput again;
        const int n = e.SelNumKredit;
        e.SelectKredit(n, again);
        e.ButtonRaschet(again, n);
        QCOMPARE(CsvExportLines(k), before);
    }
};

QTEST_GUILESS_MAIN(TestDosrSequences)
#include "tst_dosr_sequences.moc"
