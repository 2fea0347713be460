// The schedule grid's tooltip on a "Проценты" cell: the row's interest
// explained, from the record the model publishes.

#include "uitestsupport.h"
#include "tests/testsupport.h"

#include <QHelpEvent>
#include <QToolTip>

namespace {

// The worked loan's row 2 by hand (the arithmetic is in
// tst_procentexplain): 922,30 over 13 February and 15 March days of 2019.
const QString kRow2 = QStringLiteral(
    "Период с 16.02.2019 по 15.03.2019: 28 дн.\n"
    "Остаток 922,30\u00A0₽ × 14,5\u00A0% × (13 / 365 + 15 / 365) = 4,7631… + 5,4959… = 10,2590\n"
    "из теневого счета +0,0050 (было 0,0049, округление до копеек +0,0010, стало 0,0009)\n"
    "к оплате процентов 10,26\u00A0₽ (10,2640 до копеек)");

// What the grid shows when the pointer rests on line `line`, column `column`.
QString ToolTipAt(TStringGridGrafic* grid, int line, int column)
{
    // A tooltip fades out after a moment: wait until the last one is gone.
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) return QStringLiteral("tooltip stays");
    const QPoint pos = grid->visualRect(grid->model()->index(line - 1, column)).center();
    QHelpEvent ev(QEvent::ToolTip, pos, grid->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(grid->viewport(), &ev);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace

class TestProcentExplainUi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetupLookAndFeel(*qApp); }

    void the_interest_cell_explains_itself_in_a_tooltip()
    {
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();
        TStringGridGrafic* grid = fx.Main->Grid();
        const int procent = static_cast<int>(tScheduleColumn::Procent);
        QCOMPARE(fx.Text(2, procent), QStringLiteral("10,26\u00A0₽"));
        QCOMPARE(ToolTipAt(grid, 2, procent), kRow2);
        // The raw record behind it, for readers that compute.
        const QVariant raw = fx.Model()->index(1, procent).data(ExplainRole);
        QVERIFY(raw.canConvert<tProcentExplain>());
        QCOMPARE(raw.value<tProcentExplain>().Procent, C("10.264"));
        // Only the interest has an explanation; filler lines have none.
        QCOMPARE(ToolTipAt(grid, 2, static_cast<int>(tScheduleColumn::Platez)), QString());
        QVERIFY(fx.Model()->index(1, static_cast<int>(tScheduleColumn::Telo)).data(Qt::ToolTipRole).isNull());
        QVERIFY(fx.Model()->rowCount() > 12);
        QVERIFY(fx.Model()->index(12, procent).data(Qt::ToolTipRole).isNull());
        VERIFY_NO_SURPRISES(fx);
    }

    // A repayment merged into the payment of Saturday 15.06.2019, made on
    // Monday 17.06: its line explains both accruals, the second the two days
    // the payment moved, and the row's interest is their sum.
    void a_merged_line_explains_the_days_the_payment_moved()
    {
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();
        fx.Engine().VnestiDosr(D("17.06.2019"), QStringLiteral("100"), 1, false);
        const int procent = static_cast<int>(tScheduleColumn::Procent);
        QCOMPARE(fx.Text(5, 0), QStringLiteral("5 *"));
        const QString tip = fx.Model()->index(4, procent).data(Qt::ToolTipRole).toString();
        const QStringList lines = tip.split(QLatin1Char('\n'));
        QVERIFY2(lines.value(0).startsWith(QStringLiteral("Период с 16.05.2019 по 15.06.2019: 31 дн.")), qPrintable(tip));
        QVERIFY2(tip.contains(QStringLiteral("\nПлатеж перенесен на рабочий день, еще 2 дн. с 16.06.2019 по 17.06.2019:\n")),
                 qPrintable(tip));
        QVERIFY2(tip.contains(QStringLiteral("\nПроценты строки: ")), qPrintable(tip));
        VERIFY_NO_SURPRISES(fx);
    }
};

QTEST_MAIN(TestProcentExplainUi)
#include "tst_procentexplain_ui.moc"
