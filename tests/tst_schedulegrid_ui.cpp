// The schedule grid: colours, the selection a refill makes, the pop-up and
// its commands, the snapshot the model takes.

#include "uitestsupport.h"

#include "engine/engine.h"
#include "engine/kredit.h"
#include "ui/graph/formgraph.h"
#include "ui/common/gridstyle.h"

#include <QAbstractItemModelTester>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>

namespace {

// Opens the grid's pop-up as the mouse or the menu key does.
void ContextMenu(TStringGridGrafic* grid, QWidget* target, const QPoint& pos, QContextMenuEvent::Reason reason)
{
    QContextMenuEvent ev(reason, pos, target->mapToGlobal(pos));
    QApplication::sendEvent(target, &ev);
    Q_UNUSED(grid);
}

QPoint CellCentre(TStringGridGrafic* grid, int line, int column)
{
    return grid->visualRect(grid->model()->index(line - 1, column)).center();
}

TDateTime Day(int y, int m, int d)
{
    return FromQDate(QDate(y, m, d));
}

} // namespace

class TestScheduleGrid : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetupLookAndFeel(*qApp); }

    void web_colours_become_platform_values_data()
    {
        QTest::addColumn<uint>("in");
        QTest::addColumn<uint>("out");
        QTest::newRow("header #90CB6F") << 0x90CB6Fu << 0x6FCB90u;
        QTest::newRow("bits above 23 dropped") << 0xFF90CB6Fu << 0x6FCB90u;
        QTest::newRow("filler #E0E1B5") << 0xE0E1B5u << 0xB5E1E0u;
    }
    void web_colours_become_platform_values()
    {
        QFETCH(uint, in);
        QFETCH(uint, out);
        QCOMPARE(WebToRGB(in), out);
    }

    void the_selected_lines_text_is_the_complement_of_its_background_data()
    {
        QTest::addColumn<uint>("web");
        QTest::addColumn<QColor>("text");
        QTest::newRow("#9ACB79") << 0x9ACB79u << QColor(82, 0, 49);
        QTest::newRow("#D0A6A7") << 0xD0A6A7u << QColor(41, 42, 0);
        QTest::newRow("#BE8586") << 0xBE8586u << QColor(56, 57, 0);
        QTest::newRow("#A6D0CF") << 0xA6D0CFu << QColor(1, 0, 42);
        QTest::newRow("#85BEBD") << 0x85BEBDu << QColor(1, 0, 57);
    }
    void the_selected_lines_text_is_the_complement_of_its_background()
    {
        QFETCH(uint, web);
        QFETCH(QColor, text);
        QCOMPARE(PlatformColor(KomplimentarniyCvet(WebToRGB(web))), text);
    }

    void cells_are_styled_in_the_order_of_the_style_table()
    {
        // Column 0 on the selected line keeps the header's look.
        tCellStyle s = CellStyle(true, true, true, 1, true);
        QCOMPARE(s.Background, QColor(0x90, 0xCB, 0x6F));
        QVERIFY(s.Bold && !s.Italic);
        QCOMPARE(s.Align, Qt::Alignment(Qt::AlignHCenter));
        s = CellStyle(false, false, true, 0, false);
        QCOMPARE(s.Background, QColor(0xE0, 0xE1, 0xB5));
        QCOMPARE(s.Text, QColor(Qt::blue));
        QCOMPARE(s.Align, Qt::Alignment(Qt::AlignLeft));
        s = CellStyle(false, true, true, 0, false);
        QCOMPARE(s.Background, QColor(0x9A, 0xCB, 0x79));
        QCOMPARE(s.Text, QColor(82, 0, 49));
        s = CellStyle(false, true, false, 6, true);
        QCOMPARE(s.Background, QColor(0xA9, 0xC8, 0xCF));
        QCOMPARE(s.Text, QColor(Qt::black));
        QVERIFY(s.Italic);
        QCOMPARE(s.Align, Qt::Alignment(Qt::AlignRight));
    }

    void the_grid_paints_the_style_table()
    {
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();
        fx.Engine().VnestiDosr(Day(2019, 3, 1), QStringLiteral("100"), 0, false);
        TStringGridGrafic* grid = fx.Main->Grid();
        // Today is 20.01.2019: line 1 is the selected one.
        QCOMPARE(grid->currentIndex().row(), 0);
        const QImage image = grid->viewport()->grab().toImage();
        // A point in the empty left part of a cell, below any text.
        auto colour = [&](int line, int column) {
            const QRect r = grid->visualRect(grid->model()->index(line - 1, column));
            return QColor(image.pixel(r.left() + 2, r.bottom() - 1));
        };
        QCOMPARE(colour(1, 0), QColor(0x90, 0xCB, 0x6F));   // column 0, even when selected
        QCOMPARE(colour(1, 3), QColor(0x9A, 0xCB, 0x79));   // selected, kind 0
        QCOMPARE(colour(3, 3), QColor(0xB8, 0xD3, 0xAA));   // kind 0
        QCOMPARE(colour(2, 3), QColor(0xCA, 0xDD, 0xE1));   // separate, reduces the payment: kind 5
        // The lines below the schedule, which the grid paints itself.
        auto empty = [&](int k, int column) {
            const QRect r = grid->EmptyLineRect(k, column);
            return QColor(image.pixel(r.left() + 2, r.bottom() - 1));
        };
        QCOMPARE(empty(5, 3), QColor(0xE0, 0xE1, 0xB5));   // filler
        QCOMPARE(empty(5, 0), QColor(0x90, 0xCB, 0x6F));   // column 0 on every line
        VERIFY_NO_SURPRISES(fx);
    }

    // A schedule that a payoff left with rows after its last paying one
    // (they pay nothing): rows 3 to 5 are there but not shown. They carry no
    // text, and each keeps its own kind's colour from the style table.
    void rows_after_the_last_shown_keep_their_kinds_colour()
    {
        tKredit k;
        k.SetSrok(5);
        k.SetTekSrok(5);
        k.SetPlatezCount(6);
        k.SetEzemesPlatez(1, Currency::FromUnits(90));
        k.SetEzemesPlatez(2, Currency::FromUnits(90));
        k.SetDosroch(3, 5);
        k.SetDosroch(4, 2);
        k.SetPogashen(true);
        QCOMPARE(k.LastPlatez(), 2);

        TStringGridGrafic grid;
        grid.resize(600, 200);
        grid.Model()->Refill(k);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCOMPARE(grid.Model()->rowCount(), 5);
        QCOMPARE(grid.Model()->ShownCount(), 2);
        const QImage image = grid.viewport()->grab().toImage();
        auto colour = [&](int line, int column) {
            const QRect r = grid.visualRect(grid.model()->index(line - 1, column));
            return QColor(image.pixel(r.left() + 2, r.bottom() - 1));
        };
        QCOMPARE(colour(3, 3), QColor(0xCA, 0xDD, 0xE1));   // kind 5
        QCOMPARE(colour(4, 3), QColor(0xCF, 0xB0, 0xA9));   // kind 2
        QCOMPARE(colour(5, 3), QColor(0xB8, 0xD3, 0xAA));   // kind 0
        for (int line = 3; line <= 5; ++line)
            for (int c = 0; c < kScheduleColumns; ++c)
                QCOMPARE(grid.model()->index(line - 1, c).data().toString(), QString());
    }

    // The worked loan pays 90,02 eleven times and 89,68 last: 1 079,90 in
    // all, of which 1 000,00 is the amount and 79,90 interest. The totals
    // line sits below the last row, apart from it, in the header's colour.
    void the_totals_line_sums_the_shown_rows_below_the_last()
    {
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();
        TStringGridGrafic* grid = fx.Main->Grid();
        const QStringList totals = {QStringLiteral("Итого"), QString(), QStringLiteral("1\u00A0000,00\u00A0₽"),
                                    QStringLiteral("79,90\u00A0₽"), QStringLiteral("1\u00A0079,90\u00A0₽"), QString()};
        for (int c = 0; c < 6; ++c) QCOMPARE(grid->TotalsText(c), totals[c]);
        // Not a row of the model: the grid paints it.
        QCOMPARE(fx.Model()->rowCount(), 12);
        const QRect last = grid->visualRect(fx.Model()->index(11, 3));
        const QRect line = grid->TotalsRect(3);
        QCOMPARE(line.top(), last.bottom() + 1 + 1 + kTotalsGap);
        const QImage image = grid->viewport()->grab().toImage();
        QCOMPARE(QColor(image.pixel(line.left() + 2, line.bottom() - 1)), QColor(0x90, 0xCB, 0x6F));
        // The totals are bold black text: dark pixels inside the cell.
        bool text = false;
        for (int x = line.left(); x <= line.right(); ++x)
            for (int y = line.top(); y <= line.bottom(); ++y)
                if (QColor(image.pixel(x, y)).lightness() < 60) text = true;
        QVERIFY(text);

        // A test payment counts as paid, as it does for the rows after it
        // (and on paper): the line says so. The shown balance still falls
        // from 1 000 to 0, so the principal comes to 1 000 all the same,
        // and every payment adds up to the payment total.
        fx.Engine().VnestiDosr(Day(2019, 3, 1), QStringLiteral("100"), 0, true);
        QCOMPARE(grid->TotalsText(1), QStringLiteral("с пробными"));
        QCOMPARE(fx.Model()->index(1, 3).data(RoleId(tScheduleRole::Test)).toBool(), true);
        QCOMPARE(grid->TotalsText(2), QStringLiteral("1\u00A0000,00\u00A0₽"));
        qint64 paid = 0;
        for (int r = 0; r < fx.Model()->ShownCount(); ++r)
            paid += fx.Model()->index(r, 4).data(RoleId(tScheduleRole::Raw)).toLongLong();
        QCOMPARE(fx.Model()->Totals().Platez.Raw(), paid);
        QCOMPARE(fx.Model()->TestRows(), 1);
        VERIFY_NO_SURPRISES(fx);
    }

    // A schedule longer than the grid scrolls on past its last row until
    // the totals line shows whole at the bottom.
    void a_long_schedule_scrolls_to_its_totals()
    {
        tUiFixture fx;
        fx.Start();
        fx.Raschet(QStringLiteral("100000"), QStringLiteral("12"), QStringLiteral("120"), QDate(2019, 1, 15));
        TStringGridGrafic* grid = fx.Main->Grid();
        QTRY_VERIFY(grid->verticalScrollBar()->isVisible());
        QVERIFY(grid->TotalsRect(2).top() > grid->viewport()->height());
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        const QRect totals = grid->TotalsRect(2);
        QVERIFY(totals.top() >= 0);
        QVERIFY(totals.bottom() < grid->viewport()->height());
        QCOMPARE(grid->indexAt(QPoint(totals.center().x(), totals.top() - kTotalsGap - 2)).row(), 119);
        // 100 000 is what the principal comes to.
        QCOMPARE(grid->TotalsText(2), QStringLiteral("100\u00A0000,00\u00A0₽"));

        // From the top, Ctrl+End shows the last row and the totals under it.
        grid->verticalScrollBar()->setValue(0);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(grid->currentIndex().row(), 119);
        QVERIFY(grid->TotalsRect(2).bottom() < grid->viewport()->height());
        QVERIFY(grid->TotalsRect(2).top() >= 0);
        VERIFY_NO_SURPRISES(fx);
    }

    void a_refill_selects_the_last_payment_due_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("line");
        QTest::newRow("first payment ahead") << QDate(2019, 1, 20) << 1;
        QTest::newRow("payment due today counts as past") << QDate(2019, 3, 15) << 2;
        QTest::newRow("day before a payment") << QDate(2019, 3, 14) << 1;
        QTest::newRow("all past") << QDate(2030, 1, 1) << 12;
    }
    void a_refill_selects_the_last_payment_due()
    {
        QFETCH(QDate, today);
        QFETCH(int, line);
        tUiFixture fx;
        fx.Today = today;
        fx.Start();
        fx.WorkedLoan();
        QCOMPARE(fx.Main->Grid()->currentIndex().row(), line - 1);
        QVERIFY(fx.Main->Grid()->selectionModel()->isRowSelected(line - 1, QModelIndex()));
        QCOMPARE(fx.Main->FormGraph()->LastMarker(), line);
        // Refilled onto the same line, the charts are told again.
        const int sent = fx.Main->FormGraph()->MarkerCount();
        QTest::mouseClick(fx.Get<QPushButton>("ButtonRaschet"), Qt::LeftButton);
        QCOMPARE(fx.Main->FormGraph()->MarkerCount(), sent + 1);
        VERIFY_NO_SURPRISES(fx);
    }

    void separate_lines_are_marked_and_do_not_move_the_charts()
    {
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();
        fx.Engine().VnestiDosr(Day(2019, 3, 1), QStringLiteral("100"), 1, false);
        fx.Engine().VnestiDosr(Day(2019, 4, 15), QStringLiteral("50"), 0, true);
        QCOMPARE(fx.Text(2, 0), QStringLiteral("*"));
        QCOMPARE(fx.Text(2, 1), QStringLiteral("01.03.2019"));
        QCOMPARE(fx.Text(4, 0), QStringLiteral("3 *"));
        QVERIFY(fx.Model()->index(3, 2).data(RoleId(tScheduleRole::Test)).toBool());
        // The test line is drawn in italics.
        QVERIFY(CellStyle(false, true, false, fx.Model()->index(3, 2).data(RoleId(tScheduleRole::Kind)).toInt(), true).Italic);
        TStringGridGrafic* grid = fx.Main->Grid();
        const int sent = fx.Main->FormGraph()->MarkerCount();
        grid->setCurrentIndex(grid->model()->index(1, 1));
        QCOMPARE(fx.Main->FormGraph()->MarkerCount(), sent);
        grid->setCurrentIndex(grid->model()->index(3, 1));
        QCOMPARE(fx.Main->FormGraph()->LastMarker(), 3);
        QCOMPARE(fx.Main->FormGraph()->MarkerCount(), sent + 1);
        VERIFY_NO_SURPRISES(fx);
    }

    void the_model_passes_the_item_model_checks()
    {
        tUiFixture fx;
        fx.Start();
        QAbstractItemModelTester tester(fx.Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        fx.WorkedLoan();
        fx.Main->resize(fx.Main->width(), fx.Main->height() - 200);
        fx.Main->resize(fx.Main->width(), fx.Main->height() + 400);
        fx.Raschet(QStringLiteral("100000"), QStringLiteral("12"), QStringLiteral("120"), QDate(2019, 1, 15));
        QCOMPARE(fx.Model()->rowCount(), 120);
        VERIFY_NO_SURPRISES(fx);
    }

    void the_pop_up_is_offered_only_on_early_lines()
    {
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();
        // Line 2 a stored separate repayment, line 5 a test one, line 7 a
        // stored repayment on a payment date (merged).
        fx.Engine().VnestiDosr(Day(2019, 3, 1), QStringLiteral("100"), 1, false);
        fx.Engine().VnestiDosr(Day(2019, 4, 20), QStringLiteral("50"), 0, true);
        fx.Engine().VnestiDosr(Day(2019, 6, 17), QStringLiteral("30"), 0, false);
        QCOMPARE(fx.Text(2, 0), QStringLiteral("*"));
        QCOMPARE(fx.Text(5, 0), QStringLiteral("*"));
        QCOMPARE(fx.Text(7, 0), QStringLiteral("5 *"));
        QCOMPARE(fx.StoredDosr(1), 2);
        TStringGridGrafic* grid = fx.Main->Grid();
        QMenu* menu = fx.Main->PopupMenu();
        QAction* convert = fx.Action("NConvertToPost");
        auto none = [&](QWidget* target, const QPoint& pos, QContextMenuEvent::Reason reason, const char* what) {
            ContextMenu(grid, target, pos, reason);
            QVERIFY2(!menu->isVisible(), what);
        };
        none(grid->horizontalHeader(), QPoint(100, 5), QContextMenuEvent::Mouse, "header");
        none(grid->viewport(), CellCentre(grid, 2, 0), QContextMenuEvent::Mouse, "column 0");
        none(grid->viewport(), CellCentre(grid, 1, 2), QContextMenuEvent::Mouse, "scheduled line");
        none(grid->viewport(), CellCentre(grid, 20, 2), QContextMenuEvent::Mouse, "filler line");

        ContextMenu(grid, grid->viewport(), CellCentre(grid, 2, 3), QContextMenuEvent::Mouse);
        QVERIFY(menu->isVisible());
        QVERIFY(!convert->isEnabled());
        QVERIFY(fx.Action("NDeletePlatez")->isEnabled());
        menu->hide();
        ContextMenu(grid, grid->viewport(), CellCentre(grid, 5, 3), QContextMenuEvent::Mouse);
        QVERIFY(menu->isVisible());
        QVERIFY(convert->isEnabled());
        menu->hide();
        ContextMenu(grid, grid->viewport(), CellCentre(grid, 7, 3), QContextMenuEvent::Mouse);
        QVERIFY(menu->isVisible());
        QVERIFY(!convert->isEnabled());
        menu->hide();

        // Shift+F10, the menu key of keyboards without one, on the current
        // line: the pop-up for the test repayment, none for a scheduled line.
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(4, 2));
        QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY(menu->isVisible());
        QVERIFY(convert->isEnabled());
        menu->hide();
        grid->setCurrentIndex(grid->model()->index(0, 2));
        QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY(!menu->isVisible());

        // The menu key on a scheduled line: no pop-up, and a stale command
        // does nothing either.
        grid->setCurrentIndex(grid->model()->index(0, 2));
        none(grid->viewport(), QPoint(1, 1), QContextMenuEvent::Keyboard, "menu key on a scheduled line");
        convert->setEnabled(true);
        convert->trigger();
        fx.Action("NDeletePlatez")->trigger();
        QCOMPARE(fx.StoredDosr(1), 2);
        QCOMPARE(fx.Text(2, 0), QStringLiteral("*"));
        VERIFY_NO_SURPRISES(fx);
    }

    void the_pop_up_commands_remove_and_convert_repayments()
    {
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();
        fx.Engine().VnestiDosr(Day(2019, 3, 1), QStringLiteral("100"), 1, false);
        fx.Engine().VnestiDosr(Day(2019, 4, 20), QStringLiteral("50"), 0, true);
        fx.Engine().VnestiDosr(Day(2019, 6, 17), QStringLiteral("30"), 0, false);
        TStringGridGrafic* grid = fx.Main->Grid();
        // The test payment becomes a stored one.
        ContextMenu(grid, grid->viewport(), CellCentre(grid, 5, 3), QContextMenuEvent::Mouse);
        fx.Action("NConvertToPost")->trigger();
        QCOMPARE(fx.StoredDosr(1), 3);
        QVERIFY(!fx.Model()->index(4, 2).data(RoleId(tScheduleRole::Test)).toBool());
        // The repayment entered on a payment date can be taken back, after
        // a question that names its amount and date: Cancel keeps it.
        ContextMenu(grid, grid->viewport(), CellCentre(grid, 7, 3), QContextMenuEvent::Mouse);
        fx.Answers = {false};
        fx.Action("NDeletePlatez")->trigger();
        QCOMPARE(fx.BoxTexts(), QStringList{QStringLiteral("Удалить досрочный платеж 30,00\u00A0₽ от 17.06.2019?")});
        QCOMPARE(fx.BoxList[0].Kind, Boxes::tKind::Destructive);
        QCOMPARE(fx.StoredDosr(1), 3);
        ContextMenu(grid, grid->viewport(), CellCentre(grid, 7, 3), QContextMenuEvent::Mouse);
        fx.Answers = {true};
        fx.Action("NDeletePlatez")->trigger();
        QCOMPARE(fx.StoredDosr(1), 2);
        QCOMPARE(fx.Text(7, 0), QStringLiteral("5"));
        // The menu key on the current separate line.
        grid->setCurrentIndex(grid->model()->index(1, 2));
        ContextMenu(grid, grid->viewport(), QPoint(1, 1), QContextMenuEvent::Keyboard);
        QVERIFY(fx.Main->PopupMenu()->isVisible());
        fx.Answers = {true};
        fx.Action("NDeletePlatez")->trigger();
        QCOMPARE(fx.BoxList.back().Text, QStringLiteral("Удалить досрочный платеж 100,00\u00A0₽ от 01.03.2019?"));
        QCOMPARE(fx.StoredDosr(1), 1);
        QCOMPARE(fx.Text(2, 0), QStringLiteral("2"));
        VERIFY_NO_SURPRISES(fx);
    }

    // The keyboard's way to the same commands: Delete on a repayment's line
    // asks as the pop-up does (Cancel first), on a scheduled line does
    // nothing; Insert opens the repayment dialog as the button does.
    void delete_and_insert_in_the_schedule()
    {
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();
        fx.Engine().VnestiDosr(Day(2019, 3, 1), QStringLiteral("100"), 1, false);
        TStringGridGrafic* grid = fx.Main->Grid();
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 2));
        QTest::keyClick(grid, Qt::Key_Delete);
        QVERIFY(fx.BoxList.empty());
        grid->setCurrentIndex(grid->model()->index(1, 2));
        fx.Answers = {false, true};
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(fx.BoxTexts(), QStringList{QStringLiteral("Удалить досрочный платеж 100,00\u00A0₽ от 01.03.2019?")});
        QCOMPARE(fx.BoxList[0].Kind, Boxes::tKind::Destructive);
        QCOMPARE(fx.StoredDosr(1), 1);
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(fx.StoredDosr(1), 0);
        QCOMPARE(fx.Text(2, 0), QStringLiteral("2"));

        bool opened = false;
        fx.OnModal([&](QWidget* w) {
            opened = w->objectName() == QLatin1String("FormDosr");
            QTest::keyClick(w, Qt::Key_Escape);
        });
        QTest::keyClick(grid, Qt::Key_Insert);
        QVERIFY(opened);
        QCOMPARE(fx.StoredDosr(1), 0);
        VERIFY_NO_SURPRISES(fx);
    }

    // 1 500 000 at 11,9 % over 240 months, in a window as narrow as the
    // issue's 480 pixels: the window keeps its least size, in which every
    // caption and every cell of the loan is whole.
    void a_narrow_window_keeps_every_caption_and_sum_whole()
    {
        tUiFixture fx;
        fx.Start();
        fx.Raschet(QStringLiteral("1500000"), QStringLiteral("11,9"), QStringLiteral("240"), QDate(2019, 1, 15));
        fx.Main->resize(480, 500);
        QTRY_VERIFY(fx.Main->width() >= fx.Main->minimumWidth());
        QVERIFY(fx.Main->width() > 480);
        TStringGridGrafic* grid = fx.Main->Grid();
        QFont italic = grid->font();
        italic.setItalic(true);
        const QFontMetrics fm(grid->font());
        const QFontMetrics fi(italic);
        for (int line = 1; line <= fx.Model()->ShownCount(); ++line)
            for (int c = 2; c < 6; ++c) {
                const QString t = fx.Text(line, c);
                QVERIFY2(std::max(fm.horizontalAdvance(t), fi.horizontalAdvance(t)) + 3 <= grid->columnWidth(c), qPrintable(t));
            }
        QFont bold = grid->horizontalHeader()->font();
        bold.setBold(true);
        for (int c = 0; c < 6; ++c) {
            const QString caption = fx.Model()->headerData(c, Qt::Horizontal).toString();
            QVERIFY2(QFontMetrics(bold).horizontalAdvance(caption) <= grid->columnWidth(c), qPrintable(caption));
        }
        // The labels and fields side by side, none over another.
        for (const char* n : {"LabelSelKredit", "LabelKreditName", "LabelSumm", "LabelGodStavka", "LabelDataOform", "LabelSrok",
                              "CheckBoxCopyKredit", "ButtonRaschet", "ButtonAddDosr"}) {
            QWidget* w = fx.Get<QWidget>(n);
            QVERIFY2(w->width() >= w->sizeHint().width(), n);
            QVERIFY2(w->geometry().right() < fx.Main->centralWidget()->width(), n);
        }
        QVERIFY(fx.Get<QWidget>("EditSumm")->geometry().right() < fx.Get<QWidget>("LabelDataOform")->x());
        QVERIFY(fx.Get<QWidget>("ButtonRaschet")->geometry().right() < fx.Get<QWidget>("ButtonAddDosr")->x());
        VERIFY_NO_SURPRISES(fx);
    }

    void a_cell_too_narrow_loses_its_end_never_its_beginning()
    {
        const QFontMetrics fm(QApplication::font());
        const QString sum = QStringLiteral("1\u00A0411\u00A0941,52\u00A0₽");
        QCOMPARE(CellText(sum, fm, fm.horizontalAdvance(sum)), sum);
        const QString cut = CellText(sum, fm, fm.horizontalAdvance(sum) / 2);
        QVERIFY2(cut.startsWith(QStringLiteral("1\u00A04")) && cut.endsWith(QChar(0x2026)), qPrintable(cut));
    }

    // A test payment was never stored: it goes without a question.
    void a_test_repayment_is_removed_without_a_question()
    {
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();
        fx.Engine().VnestiDosr(Day(2019, 4, 20), QStringLiteral("50"), 0, true);
        TStringGridGrafic* grid = fx.Main->Grid();
        QCOMPARE(fx.Text(4, 0), QStringLiteral("*"));
        ContextMenu(grid, grid->viewport(), CellCentre(grid, 4, 3), QContextMenuEvent::Mouse);
        fx.Action("NDeletePlatez")->trigger();
        QVERIFY(fx.BoxList.empty());
        QCOMPARE(fx.Text(4, 0), QStringLiteral("4"));
        VERIFY_NO_SURPRISES(fx);
    }

    void no_pop_up_once_another_loan_is_selected()
    {
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();
        fx.Engine().VnestiDosr(Day(2019, 3, 1), QStringLiteral("100"), 1, false);
        fx.Select(0);
        TStringGridGrafic* grid = fx.Main->Grid();
        ContextMenu(grid, grid->viewport(), CellCentre(grid, 2, 3), QContextMenuEvent::Mouse);
        QVERIFY(!fx.Main->PopupMenu()->isVisible());
        QCOMPARE(fx.Text(2, 0), QStringLiteral("*"));
        VERIFY_NO_SURPRISES(fx);
    }
};

QTEST_MAIN(TestScheduleGrid)
#include "tst_schedulegrid_ui.moc"
