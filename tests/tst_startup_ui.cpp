// The window program's start and end around other copies and lost
// displays: a second copy on the same folder says so and ends; a start
// while velmora-calc holds the database for a moment waits for it; a moved
// window is saved before any shutdown; a signal's shutdown closes an open
// dialog first.

#include "uitestsupport.h"

#include "ui/common/placedwindow.h"
#include "ui/graph/formgraph.h"
#include "ui/main/program.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace {

QString ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// What another running copy holds: the lock beside the database.
std::unique_ptr<QLockFile> HoldDatabase(const QString& folder)
{
    QDir().mkpath(folder + QStringLiteral("/Data/DB"));
    auto lock = std::make_unique<QLockFile>(folder + QStringLiteral("/Data/DB/.dw.FDB.lock"));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return nullptr;
    return lock;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetupLookAndFeel(*qApp); }

    void a_second_copy_on_the_same_folder_says_so_and_ends()
    {
        QTemporaryDir dir;
        const auto other = HoldDatabase(dir.path());
        QVERIFY(other);
        std::vector<tBox> boxes;
        Boxes::SetHook([&boxes](Boxes::tKind kind, const QString& text) {
            boxes.push_back({kind, text});
            return true;
        });
        TFormMain form;
        form.SetBusyWaitMs(300);
        const int status = RunProgram(*qobject_cast<QApplication*>(qApp), form, dir.path());
        Boxes::SetHook({});
        QCOMPARE(status, 1);
        // One message, and no window left behind to repeat it.
        QCOMPARE(boxes.size(), size_t(1));
        QCOMPARE(boxes[0].Kind, Boxes::tKind::Error);
        QVERIFY2(boxes[0].Text.contains(QStringLiteral("занята другой копией программы")), qPrintable(boxes[0].Text));
        QVERIFY(!form.isVisible());
        QVERIFY(form.AnotherCopyRuns());
    }

    void a_start_while_the_tool_holds_the_database_waits_for_it()
    {
        tUiFixture fx;
        auto tool = HoldDatabase(fx.Dir.path());
        QVERIFY(tool);
        // The tool lets go after a moment; the window then starts as usual.
        bool noticeShown = false;
        QPoint noticeCentre;
        QTimer::singleShot(400, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("BusyNotice") && w->isVisible()) {
                    noticeShown = true;
                    noticeCentre = w->geometry().center();
                }
            tool.reset();
        });
        QCOMPARE(fx.Start(), QString());
        QVERIFY(noticeShown);
        // Where the window comes, not in a corner of the screen.
        QVERIFY2((noticeCentre - ScreenArea().center()).manhattanLength() <= 8,
                 qPrintable(QStringLiteral("%1,%2").arg(noticeCentre.x()).arg(noticeCentre.y())));
        QVERIFY(!fx.Main->AnotherCopyRuns());
        fx.WorkedLoan();
        QCOMPARE(fx.Text(1, 0), QStringLiteral("1"));
        VERIFY_NO_SURPRISES(fx);
    }

    void a_start_removes_what_a_killed_settings_write_left()
    {
        tUiFixture fx;
        QFile stray(fx.Dir.filePath(QStringLiteral("config.ini.Xk3q9Z")));
        QVERIFY(stray.open(QIODevice::WriteOnly));
        stray.write("[MainW]\n");
        stray.close();
        fx.Start();
        QVERIFY(!stray.exists());
        QVERIFY(QFileInfo::exists(fx.Dir.filePath(QStringLiteral("config.ini"))));
        VERIFY_NO_SURPRISES(fx);
    }

    void a_moved_window_is_saved_before_any_shutdown()
    {
        tUiFixture fx;
        fx.Start();
        const QString ini = fx.Dir.filePath(QStringLiteral("config.ini"));
        // A drag: the last place counts, written once the window rests.
        fx.Main->move(fx.Main->pos() + QPoint(5, 5));
        fx.Main->move(fx.Main->pos() + QPoint(8, 12));
        const QPoint main = fx.Main->pos();
        QTRY_VERIFY_WITH_TIMEOUT(ReadFile(ini).contains(QStringLiteral("mwhp=%1\nmwvp=%2").arg(main.x()).arg(main.y())), 10000);

        fx.Action("NShowGraphics")->trigger();
        QWidget* g = fx.Main->FormGraph();
        QVERIFY(QTest::qWaitForWindowExposed(g));
        g->move(g->pos() + QPoint(9, 4));
        const QPoint charts = g->pos();
        QTRY_VERIFY_WITH_TIMEOUT(ReadFile(ini).contains(QStringLiteral("[MainG]")) &&
                                     ReadFile(ini).section(QStringLiteral("[MainG]"), 1).contains(
                                         QStringLiteral("mwhp=%1\nmwvp=%2").arg(charts.x()).arg(charts.y())),
                                 10000);
        VERIFY_NO_SURPRISES(fx);
    }

    void a_signal_closes_an_open_dialog_and_runs_the_shutdown()
    {
        tUiFixture fx;
        fx.Start();
        // The settings window is open (modal) when the signal comes.
        QWidget* dialog = nullptr;
        bool mainOpenMeanwhile = false;
        fx.OnModal([&](QWidget* w) {
            dialog = w;
            fx.Main->SignalClose();
            QTRY_VERIFY(!w->isVisible());
            // The command that opened the dialog ends before the shutdown.
            mainOpenMeanwhile = fx.Main->isVisible();
        });
        // As in the program: the command runs from the main event loop.
        QEventLoop mainLoop;
        QTimer::singleShot(0, &mainLoop, [&] {
            fx.Main->SetMainLoopRunning();
            fx.Action("NProgSettings")->trigger();
        });
        QTimer done;
        connect(&done, &QTimer::timeout, &mainLoop, [&] { if (!fx.Main->isVisible()) mainLoop.quit(); });
        done.start(10);
        QTimer::singleShot(30000, &mainLoop, &QEventLoop::quit);
        mainLoop.exec();
        Boxes::SetSilent(false);
        QVERIFY(dialog && !dialog->isVisible());
        QVERIFY(mainOpenMeanwhile);
        QVERIFY(!fx.Main->isVisible());
        QVERIFY(!fx.Main->Session()->EngineReady());
        QVERIFY(ReadFile(fx.Dir.filePath(QStringLiteral("config.ini"))).contains(QStringLiteral("[MainW]")));
        VERIFY_NO_SURPRISES(fx);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup_ui.moc"
