// The placement rule of the windows and the main window's saved state.

#include "uitestsupport.h"

#include "app/placement.h"
#include "ui/common/placedwindow.h"
#include "ui/graph/formgraph.h"

#include <QDir>
#include <QFile>

#include <limits>

namespace {

void WriteIni(const QString& folder, const QByteArray& text)
{
    QFile f(QDir(folder).filePath(QStringLiteral("config.ini")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

QString ReadIni(const QString& folder)
{
    QFile f(QDir(folder).filePath(QStringLiteral("config.ini")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

tWinPos Pos(int mww, int mwh, int mwhp, int mwvp)
{
    tWinPos p;
    p.mww = mww;
    p.mwh = mwh;
    p.mwhp = mwhp;
    p.mwvp = mwvp;
    return p;
}

} // namespace

class TestPlacement : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetupLookAndFeel(*qApp); }

    // A 583 x 1026 window on a 1920 x 1080 screen.
    void the_placement_rule_data()
    {
        QTest::addColumn<int>("mww");
        QTest::addColumn<int>("mwh");
        QTest::addColumn<int>("mwhp");
        QTest::addColumn<int>("mwvp");
        QTest::addColumn<QRect>("placed");
        QTest::newRow("-1 centres") << -1 << -1 << -1 << -1 << QRect(668, 27, 583, 1026);
        QTest::newRow("0 centres") << 0 << 0 << 0 << 0 << QRect(668, 27, 583, 1026);
        QTest::newRow("right edge reached") << 0 << 0 << 1337 << 20 << QRect(1337, 20, 583, 1026);
        QTest::newRow("right edge passed") << 0 << 0 << 1338 << 20 << QRect(1337, 20, 583, 1026);
        QTest::newRow("bottom edge passed") << 0 << 0 << 100 << 100 << QRect(100, 54, 583, 1026);
        QTest::newRow("saved size") << 800 << 600 << 0 << 0 << QRect(560, 240, 800, 600);
        QTest::newRow("taller than the screen") << 0 << 1400 << 100 << 100 << QRect(100, 0, 583, 1080);
        QTest::newRow("wider than the screen") << 2500 << 0 << 0 << 10 << QRect(0, 10, 1920, 1026);
        // Hostile files: the edges are computed without overflow and end on the screen.
        const int max = std::numeric_limits<int>::max();
        const int min = std::numeric_limits<int>::min();
        QTest::newRow("position INT_MAX") << 0 << 0 << max << max << QRect(1337, 54, 583, 1026);
        QTest::newRow("size INT_MAX") << max << max << 0 << 0 << QRect(0, 0, 1920, 1080);
        QTest::newRow("everything INT_MAX") << max << max << max << max << QRect(0, 0, 1920, 1080);
        QTest::newRow("position INT_MIN centres") << min << min << min << min << QRect(668, 27, 583, 1026);
    }
    void the_placement_rule()
    {
        QFETCH(int, mww);
        QFETCH(int, mwh);
        QFETCH(int, mwhp);
        QFETCH(int, mwvp);
        QFETCH(QRect, placed);
        QCOMPARE(PlaceWindow(Pos(mww, mwh, mwhp, mwvp), QSize(583, 1026), QSize(1920, 1080), true), placed);
    }

    void dialogs_keep_their_designed_size()
    {
        QCOMPARE(PlaceWindow(Pos(900, 900, 10, 10), QSize(180, 185), QSize(1920, 1080), false), QRect(10, 10, 180, 185));
    }

    // On the screen's available area, frame included (the window manager's
    // frame, estimated until the window is framed).
    void the_main_window_is_placed_on_the_screen_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("expect");
        QTest::newRow("first start: centred, as tall as the area holds") << QByteArray() << "first";
        QTest::newRow("centred at 0") << QByteArray("[MainW]\nmww=600\nmwh=500\nmwhp=0\nmwvp=0\n") << "centred";
        QTest::newRow("clamped at the right edge, frame inside")
            << QByteArray("[MainW]\nmww=600\nmwh=500\nmwhp=") + QByteArray::number(ScreenArea().width() - 100) + "\nmwvp=10\n"
            << "right";
        QTest::newRow("taller than the screen: title bar visible")
            << QByteArray("[MainW]\nmww=600\nmwh=") + QByteArray::number(ScreenArea().height() + 300) + "\nmwhp=20\nmwvp=30\n"
            << "tall";
    }
    void the_main_window_is_placed_on_the_screen()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, expect);
        tUiFixture fx;
        if (!ini.isEmpty()) WriteIni(fx.Dir.path(), ini);
        fx.Start();
        const QRect a = ScreenArea();
        // Placed before it is framed: the estimate.
        const QWidget unframed;
        const QMargins m = FrameMargins(&unframed);
        const int fw = m.left() + m.right();
        const int fh = m.top() + m.bottom();
        QRect placed;
        if (expect == QLatin1String("first"))
            placed = QRect(a.x() + (a.width() - 583) / 2, a.y(), 583, std::min(1026, a.height() - fh));
        else if (expect == QLatin1String("centred"))
            placed = QRect(a.x() + (a.width() - 600) / 2, a.y() + (a.height() - 500) / 2, 600, 500);
        else if (expect == QLatin1String("right"))
            placed = QRect(a.x() + a.width() - 600 - fw, a.y() + 10, 600, 500);
        else
            placed = QRect(a.x() + 20, a.y(), 600, a.height() - fh);
        QCOMPARE(QRect(fx.Main->pos(), fx.Main->size()), placed);
        VERIFY_NO_SURPRISES(fx);
    }

    void a_hostile_config_keeps_every_window_on_the_screen()
    {
        tUiFixture fx;
        WriteIni(fx.Dir.path(), "[MainW]\nmww=2147483647\nmwh=2147483647\nmwhp=2147483647\nmwvp=2147483647\n"
                                "[MainG]\nmww=2147483647\nmwh=2147483647\nmwhp=2147483647\nmwvp=2147483647\n"
                                "[Settings]\nShowGraphics=1\n");
        fx.Start();
        const QRect screen(QPoint(0, 0), ScreenSize());
        QVERIFY2(screen.contains(QRect(fx.Main->pos(), fx.Main->size())), qPrintable(QStringLiteral("%1,%2 %3x%4")
                 .arg(fx.Main->x()).arg(fx.Main->y()).arg(fx.Main->width()).arg(fx.Main->height())));
        QWidget* g = fx.Main->FormGraph();
        QVERIFY(QTest::qWaitForWindowExposed(g));
        QVERIFY(screen.contains(QRect(g->pos(), g->size())));
        // A click into the charts window (the probe's crash).
        QTest::mouseClick(g, Qt::LeftButton, {}, QPoint(g->width() / 2, g->height() / 2));
        QTest::mouseClick(g, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(g->isVisible());
        VERIFY_NO_SURPRISES(fx);
    }

    void a_window_that_fits_stays_and_one_that_does_not_is_kept_whole_data()
    {
        QTest::addColumn<QRect>("placed");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("fitted");
        const QMargins title(4, 30, 4, 4);
        // A 1366 x 768 screen with a 28-pixel panel at the bottom.
        const QRect wide(0, 0, 1366, 740);
        QTest::newRow("1366x768: the designed 1026 rows shrink to 740 - 34")
            << QRect(391, 0, 583, 1026) << title << wide << QRect(391, 0, 583, 706);
        QTest::newRow("1366x768: a window that fits stays") << QRect(100, 50, 583, 600) << title << wide
                                                           << QRect(100, 50, 583, 600);
        QTest::newRow("1366x768: past the bottom, moved up with its frame")
            << QRect(100, 300, 583, 600) << title << wide << QRect(100, 740 - 634, 583, 600);
        // 1280 x 1024 with a 24-pixel panel at the top.
        const QRect square(0, 24, 1280, 1000);
        QTest::newRow("1280x1024: below the panel, 1000 - 34 high")
            << QRect(348, 0, 583, 1026) << title << square << QRect(348, 24, 583, 966);
        QTest::newRow("1280x1024: too wide, at the left edge")
            << QRect(-20, 100, 1400, 500) << title << square << QRect(0, 100, 1272, 500);
    }
    void a_window_that_fits_stays_and_one_that_does_not_is_kept_whole()
    {
        QFETCH(QRect, placed);
        QFETCH(QMargins, frame);
        QFETCH(QRect, area);
        QFETCH(QRect, fitted);
        QCOMPARE(FitInArea(placed, frame, area), fitted);
    }

    // The first start on the two screens of a borrower's laptop and desk:
    // the status bar and both buttons are on the screen, the frame inside
    // the available area, the grid between the log and the buttons.
    void the_first_start_fits_a_small_screen_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::newRow("1366x768 with a bottom panel") << QRect(0, 0, 1366, 740);
        QTest::newRow("1280x1024 with a top panel") << QRect(0, 24, 1280, 1000);
    }
    void the_first_start_fits_a_small_screen()
    {
        QFETCH(QRect, area);
        SetScreenArea([area] { return area; });
        struct tRestore {
            ~tRestore() { SetScreenArea({}); }
        } restore;
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();
        TFormMain* w = fx.Main.get();
        const QMargins m = FrameMargins(w);
        QVERIFY(area.contains(QRect(w->pos(), w->size() + QSize(m.left() + m.right(), m.top() + m.bottom()))));
        const QRect client = w->rect();
        for (const char* name : {"ButtonRaschet", "ButtonAddDosr", "StatusBarMain", "StringGridGrafic", "LogOut"}) {
            auto* c = fx.Get<QWidget>(name);
            QVERIFY2(c->isVisible(), name);
            QVERIFY2(client.contains(QRect(c->mapTo(w, QPoint(0, 0)), c->size())), name);
        }
        QVERIFY(fx.Get<QWidget>("StringGridGrafic")->height() >= 4 * kGridLineHeight);
        VERIFY_NO_SURPRISES(fx);
    }

    // "OK" alone is narrower than the program's name in the title bar.
    void a_message_box_is_wide_enough_for_its_title()
    {
        int width = 0;
        QTimer::singleShot(0, [&width] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box) return;
            width = box->width();
            box->close();
        });
        Boxes::Information(nullptr, QStringLiteral("OK"));
        QFont bold = QApplication::font();
        bold.setBold(true);
        QVERIFY2(width > QFontMetrics(bold).horizontalAdvance(TFormMain::Title()) + 60, qPrintable(QString::number(width)));
    }

    void the_maximised_state_is_saved_and_restored()
    {
        QTemporaryDir dir;
        WriteIni(dir.path(), "[MainW]\nmww=600\nmwh=500\nmwhp=20\nmwvp=30\n");
        {
            tUiFixture fx;
            fx.Start(dir.path());
            QCOMPARE(fx.Main->Session()->Settings.MainW.State, uint8_t(1));
            fx.Main->showMaximized();
            QTRY_VERIFY(fx.Main->isMaximized());
            QCOMPARE(fx.Main->Session()->Settings.MainW.State, uint8_t(2));
            fx.Main->close();
            VERIFY_NO_SURPRISES(fx);
        }
        QString ini = ReadIni(dir.path());
        // The size and place read at start-up stay.
        QVERIFY(ini.contains(QStringLiteral("[MainW]\nmww=600\nmwh=500\nmwhp=20\nmwvp=30\nState=2")));
        {
            tUiFixture fx;
            fx.Start(dir.path());
            QTRY_VERIFY(fx.Main->isMaximized());
            fx.Main->showNormal();
            QTRY_VERIFY(!fx.Main->isMaximized());
            QCOMPARE(fx.Main->Session()->Settings.MainW.State, uint8_t(1));
            fx.Main->move(40, 50);
            fx.Main->resize(620, 510);
            fx.Main->close();
            VERIFY_NO_SURPRISES(fx);
        }
        ini = ReadIni(dir.path());
        QVERIFY2(ini.contains(QStringLiteral("[MainW]\nmww=620\nmwh=510\nmwhp=40\nmwvp=50\nState=1")), qPrintable(ini));
    }
};

QTEST_MAIN(TestPlacement)
#include "tst_placement_ui.moc"
