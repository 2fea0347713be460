// The main window after a command the database fails: the log, the status
// bar, the buttons, the list, the grid and the charts are exactly what they
// were. The database fails at different points of "Расчет" and of a
// repayment (the table a step writes is gone); the window keeps no copy of
// its own to put back, so this holds only because the engine tells it
// nothing before a command's commit.

#include "tests/testsupport.h"
#include "tests/uitestsupport.h"

#include "ui/dosr/formdosr.h"
#include "ui/graph/formgraph.h"
#include "ui/main/schedulemodel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString Series(const std::vector<double>& v)
{
    QStringList out;
    for (double x : v) out << QString::number(x, 'g', 17);
    return out.join(QLatin1Char(' '));
}

// What a person sees in the main window and the charts window.
QStringList Seen(tUiFixture& fx)
{
    QStringList out;
    out << QStringLiteral("log: ") + fx.LogLines().join(QLatin1Char('/'));
    out << QStringLiteral("status: ") + fx.Get<QLabel>("StatusPanel0")->text();
    out << QStringLiteral("buttons: %1 %2")
               .arg(fx.Get<QPushButton>("ButtonAddDosr")->isEnabled())
               .arg(fx.Get<QPushButton>("ButtonRaschet")->isEnabled());
    QComboBox* list = fx.Get<QComboBox>("ComboBoxSelKredit");
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
    out << QStringLiteral("list: %1 ").arg(list->currentIndex()) + items.join(QLatin1Char('/'));
    for (const char* n : {"EditSumm", "EditGodStavka", "EditSrok", "EditKreditName"})
        out << QString::fromLatin1(n) + QStringLiteral(": ") + fx.Get<QLineEdit>(n)->text();
    const tScheduleModel* m = fx.Model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c) cells << m->index(r, c).data().toString();
        out << QStringLiteral("row: ") + cells.join(QLatin1Char('|'));
    }
    const tChartSeries& g = fx.Main->FormGraph()->Series();
    out << QStringLiteral("charts: %1|%2|%3|%4|%5|%6 %7|%8 %9")
               .arg(g.Srok)
               .arg(Series(g.Procent), Series(g.Ostatok), Series(g.OstatokDosr), Series(g.Platez))
               .arg(g.Obsch.Summa.Raw())
               .arg(g.Obsch.Pereplata.Raw())
               .arg(g.ObschPogash.Summa.Raw())
               .arg(g.ObschPogash.Pereplata.Raw());
    out << QStringLiteral("marker: %1").arg(fx.Main->FormGraph()->LastMarker());
    return out;
}

} // namespace

class TestFailedCommands : public QObject {
    Q_OBJECT

private slots:
    void a_failed_command_leaves_the_window_as_it_was_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("table");
        // "Расчет" of a new loan: the catalogue, the coefficients, the
        // shadow account, the schedule.
        for (const char* t : {"gKredit", "gKreditRaschet", "gTenevoySchet", "gPlatez"})
            QTest::newRow(qPrintable(QStringLiteral("Расчет, ") + QLatin1String(t))) << QStringLiteral("raschet")
                                                                                     << QString::fromLatin1(t);
        // A repayment: the shadow account, the rows, the summary at the end.
        for (const char* t : {"gTenevoySchet", "gPlatez", "gKreditPereRaschet"})
            QTest::newRow(qPrintable(QStringLiteral("repayment, ") + QLatin1String(t))) << QStringLiteral("dosr")
                                                                                       << QString::fromLatin1(t);
    }
    void a_failed_command_leaves_the_window_as_it_was()
    {
        QFETCH(QString, command);
        QFETCH(QString, table);
        tUiFixture fx;
        fx.Start();
        fx.Main->FormGraph()->show();
        fx.WorkedLoan();
        // One repayment already in: the log has a summary, the charts a
        // second curve.
        fx.Engine().VnestiDosr(D("10.03.2019"), QStringLiteral("100"), 1, false);
        const QStringList before = Seen(fx);
        QVERIFY(fx.DropTable(table));
        if (command == QLatin1String("raschet")) {
            fx.Select(0);
            fx.Get<QLineEdit>("EditSumm")->setText(QStringLiteral("5000"));
            fx.Get<QLineEdit>("EditGodStavka")->setText(QStringLiteral("9,9"));
            fx.Get<QLineEdit>("EditSrok")->setText(QStringLiteral("24"));
            const QStringList typed = Seen(fx);
            QTest::mouseClick(fx.Get<QPushButton>("ButtonRaschet"), Qt::LeftButton);
            QCOMPARE(Seen(fx), typed);
        } else {
            fx.OnModal([&](QWidget* w) {
                auto* d = qobject_cast<TFormDosr*>(w);
                QVERIFY(d);
                d->EditData()->SetDate(QDate(2019, 5, 20));
                d->EditSumma()->setText(QStringLiteral("200"));
                QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("ButtonVnesti")), Qt::LeftButton);
                if (d->isVisible()) QTest::keyClick(d, Qt::Key_Escape);
            });
            QTest::mouseClick(fx.Get<QPushButton>("ButtonAddDosr"), Qt::LeftButton);
            const QStringList after = Seen(fx);
            for (int i = 0; i < std::max(before.size(), after.size()); ++i)
                QCOMPARE(i < after.size() ? after[i] : QString(), i < before.size() ? before[i] : QString());
        }
        QCOMPARE(fx.BoxList.size(), size_t(1));
        QCOMPARE(fx.BoxList[0].Kind, Boxes::tKind::Error);
        fx.BoxList.clear();
        VERIFY_NO_SURPRISES(fx);
    }
};

QTEST_MAIN(TestFailedCommands)
#include "tst_failed_commands_ui.moc"
