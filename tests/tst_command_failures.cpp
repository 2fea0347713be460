// A command the database fails halfway leaves everything as it was: the
// database fails at each statement of the command in turn (the in-memory
// store counts them), and after each failure the loan in memory, what the
// view was told (log, status, repayment actions, charts) and every stored
// table are what they were before the command. The view is told only after
// a command's commit, so it has nothing to take back.

#include "core/errors.h"
#include "core/textforms.h"
#include "engine/chartseries.h"
#include "exchange/csvexport.h"
#include "tests/memoryloan.h"

#include <QTest>
#include <functional>

namespace {

QString Series(const std::vector<double>& v)
{
    QStringList out;
    for (double x : v) out << QString::number(x, 'g', 17);
    return out.join(QLatin1Char(' '));
}

QString Graph(const tChartSeries& g)
{
    return QString::number(g.Srok) + QLatin1Char('|') + Series(g.Procent) + QLatin1Char('|') + Series(g.Ostatok)
        + QLatin1Char('|') + Series(g.OstatokDosr) + QLatin1Char('|') + Series(g.Platez) + QLatin1Char('|')
        + FormatFixed(g.Obsch.Pereplata, 4) + QLatin1Char('|') + FormatFixed(g.ObschPogash.Pereplata, 4);
}

// Everything the program holds and shows, as lines.
QStringList State(tMemorySession& m)
{
    QStringList out;
    const tFakeView& v = m.View;
    out << QStringLiteral("log:") + v.Log.join(QLatin1Char('/'));
    out << QStringLiteral("status:") + v.Status + QString::number(v.DosrEnabled);
    out << QStringLiteral("charts:") + Graph(ChartSeries(m.Kredit));
    const tEngine& e = *m.Engine;
    out << QStringLiteral("engine:%1 %2 %3")
               .arg(e.SelNumKredit)
               .arg(m.Kredit.fNumIsxKredit)
               .arg(m.Kredit.fNumTekKredit);
    out << CsvExportLines(m.Kredit);
    for (const tKreditRow& r : m.Port.ReadAllKredit()) {
        out << QStringLiteral("kredit %1 %2 %3").arg(r.lNumKredit).arg(r.lSumma).arg(r.lNameKredit);
        for (const tStoredPlatez& p : m.Port.ReadAllPlatez(r.lNumKredit))
            out << QStringLiteral("platez %1 %2 %3 %4 %5")
                       .arg(p.Item.lNum)
                       .arg(p.Item.lDosroch)
                       .arg(FormatDate(p.Item.lDataNS), FormatFixed(p.Item.lEzemesPlatez, 4),
                            FormatFixed(p.Item.lOstatok, 4));
        for (const tTenevoyRow& t : m.Port.ReadTenevoy(r.lNumKredit))
            out << QStringLiteral("tenevoy ") + FormatDate(t.lData) + QLatin1Char(' ') + FormatFixed(t.lOstatok, 4);
        out << QStringLiteral("summaries %1").arg(m.Port.ReadPereRaschet(r.lNumKredit).size());
    }
    return out;
}

// Loan 1 (100 000 at 14,5 % for 12 months from 15.01.2019) with a stored
// repayment and a test one, on screen; loan 2 stored beside it.
void Prepare(tMemorySession& m)
{
    m.Raschet("50000", "10", "24", "01.02.2019");
    tKreditInput in;
    in.Summa = QStringLiteral("100000");
    in.GodStavka = QStringLiteral("14,5");
    in.Srok = QStringLiteral("12");
    in.Data = D("15.01.2019");
    in.Name = QStringLiteral("Ипотека");
    m.Engine->ButtonRaschet(in);
    m.Engine->VnestiDosr(D("10.03.2019"), QStringLiteral("1000"), 1, false);
    m.Engine->VnestiDosr(D("20.06.2019"), QStringLiteral("500"), 0, true);
}

using tCommand = std::function<void(tMemorySession&)>;

tCommand CommandNamed(const QString& name)
{
    if (name == QLatin1String("new loan"))
        return [](tMemorySession& m) { m.Raschet("30000", "9,9", "18", "05.03.2019"); };
    // Loan 2's inputs as its selection shows them.
    const auto loan2 = [] {
        tKreditInput in;
        in.Summa = QStringLiteral("50000");
        in.GodStavka = QStringLiteral("10,00");
        in.Srok = QStringLiteral("24");
        in.Data = D("01.02.2019");
        return in;
    };
    if (name == QLatin1String("stored loan again"))
        return [loan2](tMemorySession& m) {
            tKreditInput in = loan2();
            in.Name = QStringLiteral("Машина");
            m.Engine->ButtonRaschet(in, 2);
        };
    if (name == QLatin1String("copy with its repayments"))
        return [](tMemorySession& m) {
            tKreditInput in;
            in.Summa = QStringLiteral("100000");
            in.GodStavka = QStringLiteral("14,5");
            in.Srok = QStringLiteral("12");
            in.Data = D("15.01.2019");
            m.View.Answers = {true};
            m.Engine->ButtonRaschet(in, 1, true);
        };
    if (name == QLatin1String("separate repayment"))
        return [](tMemorySession& m) { m.Engine->AddRepayment(D("25.04.2019"), C("5000"), 0, false); };
    if (name == QLatin1String("repayment on a payment day"))
        return [](tMemorySession& m) { m.Engine->AddRepayment(D("15.05.2019"), C("2000"), 1, false); };
    if (name == QLatin1String("repayment that pays the loan off"))
        return [](tMemorySession& m) { m.Engine->AddRepayment(D("10.07.2019"), C("1000000"), 1, false); };
    if (name == QLatin1String("removal"))
        return [](tMemorySession& m) {
            for (int i = 1; i < m.Kredit.PlatezCount(); ++i)
                if (m.Kredit.PlatezMetod(i) == 1 && !m.Kredit.GetTest(i)) {
                    m.Engine->DeletePlatez(i);
                    return;
                }
            QFAIL("no stored repayment");
        };
    if (name == QLatin1String("conversion"))
        return [](tMemorySession& m) {
            for (int i = 1; i < m.Kredit.PlatezCount(); ++i)
                if (m.Kredit.GetTest(i)) {
                    m.Engine->ConvertToPost(i);
                    return;
                }
            QFAIL("no test payment");
        };
    return {};
}

} // namespace

class TestCommandFailures : public QObject {
    Q_OBJECT

private slots:
    void a_database_failure_at_any_statement_changes_nothing_data()
    {
        QTest::addColumn<QString>("command");
        for (const char* c : {"new loan", "stored loan again", "copy with its repayments", "separate repayment",
                              "repayment on a payment day", "repayment that pays the loan off", "removal",
                              "conversion"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void a_database_failure_at_any_statement_changes_nothing()
    {
        QFETCH(QString, command);
        const tCommand run = CommandNamed(command);
        QVERIFY(run);
        // The statements of the command when nothing fails, and what it
        // changes then.
        int statements = 0;
        {
            tMemorySession m;
            Prepare(m);
            const QStringList before = State(m);
            const int from = m.Port.Statements;
            run(m);
            statements = m.Port.Statements - from;
            QVERIFY2(State(m) != before, "the command changes nothing even when it succeeds");
        }
        QVERIFY(statements > 0);
        for (int k = 1; k <= statements; ++k) {
            tMemorySession m;
            Prepare(m);
            const QStringList before = State(m);
            m.Port.FailAtStatement = m.Port.Statements + k;
            bool failed = false;
            try {
                run(m);
            } catch (const tDbError&) {
                failed = true;
            }
            QVERIFY2(failed, qPrintable(QStringLiteral("statement %1 of %2 did not fail the command").arg(k).arg(statements)));
            m.Port.FailAtStatement = 0;
            const QStringList after = State(m);
            for (int i = 0; i < std::max(before.size(), after.size()); ++i) {
                const QString b = i < before.size() ? before[i] : QString();
                const QString a = i < after.size() ? after[i] : QString();
                QVERIFY2(a == b, qPrintable(QStringLiteral("failure at statement %1 of %2 left\n  %3\ninstead of\n  %4")
                                                .arg(k).arg(statements).arg(a, b)));
            }
        }
    }

    void a_failed_commit_changes_nothing()
    {
        // A full disk at the very end: every statement ran, the commit fails.
        for (const QString& command : {QStringLiteral("new loan"), QStringLiteral("separate repayment")}) {
            tMemorySession m;
            Prepare(m);
            const QStringList before = State(m);
            m.Port.FailNextCommit = QStringLiteral("Диск заполнен");
            QVERIFY_THROWS_EXCEPTION(tDbError, CommandNamed(command)(m));
            QCOMPARE(State(m), before);
        }
    }
};

QTEST_GUILESS_MAIN(TestCommandFailures)
#include "tst_command_failures.moc"
