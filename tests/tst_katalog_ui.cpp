// The loan list of the main window: selecting a stored loan shows that loan
// (its schedule, log and charts) and stores nothing; the repayment commands
// then act on it; a selection that fails leaves the screen on the loan
// before. Names read as typed in both lists, and a rename shows at once.

#include "uitestsupport.h"

#include "core/textforms.h"
#include "core/ekran.h"
#include "storage/kreditstore.h"
#include "testsupport.h"
#include "ui/graph/formgraph.h"
#include "ui/kreditsettings/formks.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>

namespace {

// What the five tables hold for one loan.
QStringList Tables(const tUiFixture& fx, int num)
{
    tKreditStore& s = *fx.Main->Session()->Store;
    tCommandScope scope(*fx.Main->Session()->Db);
    QStringList out;
    const auto k = s.ReadKredit(num);
    out << QStringLiteral("gKredit ") + (k ? k->lNameKredit + QLatin1Char(' ') + QString::number(k->lSumma) : QStringLiteral("-"));
    const auto r = s.ReadKreditRaschet(num);
    out << QStringLiteral("gKreditRaschet ") + (r ? FormatFixed(r->lSa, 4) : QStringLiteral("-"));
    for (const tStoredPlatez& p : s.ReadAllPlatez(num))
        out << QStringLiteral("gPlatez %1 %2 %3 %4 %5")
                   .arg(p.Item.lNum)
                   .arg(p.Item.lDosroch)
                   .arg(FormatDate(p.Item.lDataWS), FormatFixed(p.Item.lEzemesPlatez, 4), FormatFixed(p.Item.lOstatok, 4));
    for (const tTenevoyRow& t : s.ReadTenevoy(num))
        out << QStringLiteral("gTenevoySchet ") + FormatDate(t.lData) + QLatin1Char(' ') + FormatFixed(t.lOstatok, 4);
    for (const tPereRaschetRow& p : s.ReadPereRaschet(num))
        out << QStringLiteral("gKreditPereRaschet ") + FormatDate(p.lData) + QLatin1Char(' ') + FormatFixed(p.lS, 4);
    return out;
}

// The grid's text, line by line.
QStringList Grid(const tUiFixture& fx)
{
    QStringList out;
    for (int line = 1; line <= fx.Model()->ShownCount(); ++line) {
        QStringList cells;
        for (int c = 0; c < kScheduleColumns; ++c) cells << fx.Text(line, c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

struct tShown {
    QStringList Grid;
    QStringList Log;
    std::vector<double> Ostatok;
    std::vector<double> OstatokDosr;
    std::vector<double> Platez;
};

tShown Shown(const tUiFixture& fx)
{
    const tChartSeries& g = fx.Main->FormGraph()->Series();
    return {Grid(fx), fx.LogLines(), g.Ostatok, g.OstatokDosr, g.Platez};
}

QStringList MainItems(const tUiFixture& fx)
{
    QStringList out;
    const QComboBox* c = fx.Get<QComboBox>("ComboBoxSelKredit");
    for (int i = 1; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

QStringList KsItems(const tUiFixture& fx)
{
    const QListWidget* l = fx.Main->FormKS()->findChild<QListWidget*>(QStringLiteral("ListBoxKredits"));
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
}

bool RepaymentsEnabled(const tUiFixture& fx)
{
    return fx.Get<QPushButton>("ButtonAddDosr")->isEnabled() && fx.Action("NAddDosr")->isEnabled()
        && fx.Action("NToCSV")->isEnabled();
}

} // namespace

class TestKatalog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetupLookAndFeel(*qApp); }

    void selecting_a_stored_loan_shows_it_and_stores_nothing()
    {
        tUiFixture fx;
        fx.Start();
        // Loan 1, the worked loan, with a stored repayment that shortens the
        // term; then loan 2 on screen.
        fx.WorkedLoan();
        fx.Engine().VnestiDosr(D("20.03.2019"), QStringLiteral("100"), 1, false);
        const tShown loan1 = Shown(fx);
        QCOMPARE(loan1.Grid.size(), 13);   // twelve months and the repayment's own line
        fx.Select(0);
        fx.Raschet(QStringLiteral("5000"), QStringLiteral("10"), QStringLiteral("6"), QDate(2019, 1, 15));
        QCOMPARE(fx.Model()->ShownCount(), 6);
        const QStringList stored1 = Tables(fx, 1);
        const QStringList stored2 = Tables(fx, 2);

        fx.Select(1);
        // The schedule, the log's summary and the charts of loan 1, as they
        // were when it was last on screen.
        const tShown shown = Shown(fx);
        QCOMPARE(shown.Grid, loan1.Grid);
        QCOMPARE(shown.Log, loan1.Log);
        QVERIFY(shown.Log.contains(QStringLiteral("Переплата: ") + FormatCurrency2(C("80.27"))));
        QCOMPARE(shown.Ostatok, loan1.Ostatok);
        QCOMPARE(shown.OstatokDosr, loan1.OstatokDosr);
        QCOMPARE(shown.Platez, loan1.Platez);
        // The worked loan's first line, as the manual's example has it.
        QCOMPARE(shown.Grid.first(), QStringLiteral("1|15.02.2019|") + FormatCurrency2(C("77.70")) + QLatin1Char('|')
                                         + FormatCurrency2(C("12.32")) + QLatin1Char('|') + FormatCurrency2(C("90.02"))
                                         + QLatin1Char('|') + FormatCurrency2(C("922.30")));
        QCOMPARE(fx.Get<QLineEdit>("EditSumm")->text(), QStringLiteral("1 000"));
        QCOMPARE(fx.Get<QLabel>("StatusPanel0")->text(), QStringLiteral("Кредит в процессе погашения"));
        QVERIFY(RepaymentsEnabled(fx));
        QCOMPARE(fx.Engine().SelNumKredit, 1);
        QCOMPARE(fx.Engine().Kredit().fNumTekKredit, 1);
        // Nothing stored changed, not even the shadow account.
        QCOMPARE(Tables(fx, 1), stored1);
        QCOMPARE(Tables(fx, 2), stored2);

        // A repayment now goes to loan 1 and nowhere else.
        fx.Engine().VnestiDosr(D("20.04.2019"), QStringLiteral("50"), 1, false);
        QCOMPARE(fx.StoredDosr(1), 2);
        QCOMPARE(fx.StoredDosr(2), 0);
        QCOMPARE(Tables(fx, 2), stored2);
        VERIFY_NO_SURPRISES(fx);
    }

    void a_selection_that_fails_leaves_the_loan_before_on_screen()
    {
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();
        fx.Select(0);
        fx.Raschet(QStringLiteral("5000"), QStringLiteral("10"), QStringLiteral("6"), QDate(2019, 1, 15));
        const tShown loan2 = Shown(fx);
        QVERIFY(fx.DropTable(QStringLiteral("gTenevoySchet")));
        fx.Select(1);
        QCOMPARE(fx.BoxList.size(), size_t(1));
        QCOMPARE(fx.BoxList[0].Kind, Boxes::tKind::Error);
        const tShown shown = Shown(fx);
        QCOMPARE(shown.Grid, loan2.Grid);
        QCOMPARE(shown.Log, loan2.Log);
        QCOMPARE(fx.Get<QComboBox>("ComboBoxSelKredit")->currentIndex(), 2);
        QCOMPARE(fx.Engine().SelNumKredit, 2);
        QCOMPARE(fx.Get<QLineEdit>("EditSumm")->text(), QStringLiteral("5 000"));
        QVERIFY(RepaymentsEnabled(fx));
        VERIFY_NO_SURPRISES(fx);
    }

    void names_read_as_typed_and_a_rename_shows_at_once()
    {
        tUiFixture fx;
        fx.Start();
        const QString kitchen = QStringLiteral("Ремонт, кухня");
        const QString quotes = QStringLiteral("Кредит 'Альфа' \"Бета\"");
        for (const QString& name : {kitchen, quotes}) {
            fx.Select(0);
            fx.Get<QLineEdit>("EditKreditName")->setText(name);
            fx.WorkedLoan();
        }
        const QStringList typed = {QStringLiteral("1: ") + kitchen, QStringLiteral("2: ") + quotes};
        QCOMPARE(MainItems(fx), typed);
        fx.Action("NCreditSettings")->trigger();
        QCOMPARE(KsItems(fx), typed);
        // The database keeps its escaped form.
        QCOMPARE(Tables(fx, 1).first(), QStringLiteral("gKredit ") + EkranText(kitchen) + QStringLiteral(" 1000"));
        QVERIFY(EkranText(kitchen) != kitchen);
        fx.Select(1);
        QCOMPARE(fx.Get<QLineEdit>("EditKreditName")->text(), kitchen);

        // A new name with "Расчет": both lists at once, the selection kept.
        const QString bathroom = QStringLiteral("Ремонт, ванная");
        fx.Get<QLineEdit>("EditKreditName")->setText(bathroom);
        QTest::mouseClick(fx.Get<QPushButton>("ButtonRaschet"), Qt::LeftButton);
        const QStringList renamed = {QStringLiteral("1: ") + bathroom, QStringLiteral("2: ") + quotes};
        QCOMPARE(MainItems(fx), renamed);
        QCOMPARE(KsItems(fx), renamed);
        QCOMPARE(fx.Get<QComboBox>("ComboBoxSelKredit")->currentIndex(), 1);
        QCOMPARE(fx.Get<QComboBox>("ComboBoxSelKredit")->currentText(), renamed[0]);
        QCOMPARE(fx.Main->Session()->Store->CountKredit(), 2);

        // The same after a restart.
        fx.Restart();
        QCOMPARE(MainItems(fx), renamed);
        VERIFY_NO_SURPRISES(fx);
    }
};

QTEST_MAIN(TestKatalog)
#include "tst_katalog_ui.moc"
