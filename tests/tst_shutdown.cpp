// The window program ended from outside: a logout's SIGTERM, Ctrl+C's
// SIGINT and a closed terminal's SIGHUP run its own shutdown, so it exits 0
// with its settings saved and its loans intact. velmora-calc says
// "Прервано". Each runs as the separate program it is, offscreen, on a
// folder of the test's own.

#include "app/calendaruse.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <unistd.h>

namespace {

// The program, the runs' temporary folder and Firebird's lock folder all
// inside one folder of the test.
struct tPortableCopy {
    QTemporaryDir Root;
    QString Dir;   // the program's folder: a portable copy keeps its data there
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();

    tPortableCopy()
    {
        Dir = Root.filePath(QStringLiteral("velmora"));
        QDir().mkpath(Dir);
        QFile::copy(QStringLiteral(BUILD_DIR "/velmora"), Dir + QStringLiteral("/velmora"));
        Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        Env.insert(QStringLiteral("TMPDIR"), Root.path());
        Env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        Env.remove(QStringLiteral("FIREBIRD_LOCK"));
    }
    QString File(const QString& name) const { return Dir + QLatin1Char('/') + name; }
    // The engine attached the database: the program's handlers follow at once.
    bool Attached() const
    {
        const QDir locks(Root.filePath(QStringLiteral("velmora-firebird-%1").arg(::geteuid())));
        return !locks.entryList({QStringLiteral("fb_lock_*")}, QDir::Files).isEmpty();
    }
};

} // namespace

class tShutdownTest : public QObject {
    Q_OBJECT

private slots:
    void a_signal_ends_the_window_program_through_its_shutdown_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void a_signal_ends_the_window_program_through_its_shutdown()
    {
        QFETCH(int, signal);
        if (!QFileInfo::exists(QStringLiteral(BUILD_DIR "/velmora"))) QSKIP("build velmora first");
        tPortableCopy copy;
        QVERIFY(QFileInfo::exists(copy.File(QStringLiteral("velmora"))));
        // A folder the program used before: a loan and its settings.
        const tCalcRun calc = RunVelmoraCalc({QStringLiteral("calc"), QStringLiteral("--summa"), QStringLiteral("1000"),
                                              QStringLiteral("--stavka"), QStringLiteral("14,5"), QStringLiteral("--srok"),
                                              QStringLiteral("12"), QStringLiteral("--data"), QStringLiteral("15.01.2019"),
                                              QStringLiteral("--dir"), copy.Dir});
        QVERIFY2(calc.Status == 0, qPrintable(calc.Err));
        const QString ini = copy.File(QStringLiteral("config.ini"));
        PutFile(ini, FileBytes(ini).replace("CheckUpdateOnStart=1", "CheckUpdateOnStart=0"));
        QVERIFY(FileBytes(ini).contains("CheckUpdateOnStart=0"));

        QProcess p;
        p.setProcessEnvironment(copy.Env);
        p.start(copy.File(QStringLiteral("velmora")), {});
        QVERIFY(p.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        while (!copy.Attached() && p.state() == QProcess::Running && waited.elapsed() < 60000) p.waitForFinished(20);
        QVERIFY2(copy.Attached(), qPrintable(QString::fromLocal8Bit(p.readAllStandardError())));
        // Let the start-up finish; a signal before the event loop runs waits for it.
        p.waitForFinished(300);
        ::kill(pid_t(p.processId()), signal);
        // The target is 2 s; this only waits generously for the outcome.
        QVERIFY2(p.waitForFinished(30000), "the program did not end");
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == 0, qPrintable(err));

        // The shutdown saved the main window and kept every setting.
        const QByteArray saved = FileBytes(ini);
        QVERIFY2(saved.contains("[MainW]") && saved.contains("State=1") && saved.contains("mww="), saved.constData());
        QVERIFY(saved.contains("CheckUpdateOnStart=0") && saved.contains("Calendar=" + ShippedCalendarName().toLatin1()));
        // The database was closed properly: the loan is there.
        const tCalcRun list = RunVelmoraCalc({QStringLiteral("list"), QStringLiteral("--dir"), copy.Dir});
        QVERIFY2(list.Status == 0, qPrintable(list.Err));
        QCOMPARE(list.Out.count(QLatin1Char('\n')), 1);
    }

    void the_tool_says_it_was_interrupted()
    {
        QTemporaryDir dir;
        QProcess p;
        p.start(QStringLiteral(VELMORA_CALC_PATH),
                {QStringLiteral("calc"), QStringLiteral("--summa"), QStringLiteral("1500000"), QStringLiteral("--stavka"),
                 QStringLiteral("11.9"), QStringLiteral("--srok"), QStringLiteral("360"), QStringLiteral("--data"),
                 QStringLiteral("14.01.2019"), QStringLiteral("--dosr"), QStringLiteral("14.06.2020:100000:srok"),
                 QStringLiteral("--dir"), dir.path()});
        QVERIFY(p.waitForStarted());
        // Interrupted while it works on the database, if it is still at it.
        while (!QFileInfo::exists(dir.filePath(QStringLiteral("Data/DB/.dw.FDB.lock"))) && !p.waitForFinished(5)) {}
        if (p.state() != QProcess::Running) QSKIP("the calculation ended before it could be interrupted");
        ::kill(pid_t(p.processId()), SIGINT);
        QVERIFY(p.waitForFinished(30000));
        if (p.exitCode() == 0) QSKIP("the calculation ended before the signal came");
        QCOMPARE(p.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()).trimmed(), QStringLiteral("Прервано"));
        // Nothing half-stored: the folder reads as before the command.
        const tCalcRun list = RunVelmoraCalc({QStringLiteral("list"), QStringLiteral("--dir"), dir.path()});
        QVERIFY2(list.Status == 0, qPrintable(list.Err));
        QVERIFY(list.Out.count(QLatin1Char('\n')) <= 1);
    }
};

QTEST_GUILESS_MAIN(tShutdownTest)
#include "tst_shutdown.moc"
