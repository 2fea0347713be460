// A start-up that failed leaves a program that refuses every command with
// the start-up's own message instead of reaching for a missing engine.

#include "app/session.h"
#include "core/errors.h"
#include "tests/testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tSessionTest : public QObject {
    Q_OBJECT

private slots:
    void a_failed_start_refuses_commands_with_its_error()
    {
        QTemporaryDir dir;
        // The database folder cannot be made: a file sits where it belongs.
        QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/Data")));
        QFile blocker(dir.path() + QStringLiteral("/Data/DB"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        tFakeView view;
        tSession s(view);
        QString startError;
        try {
            s.Start(dir.path());
        } catch (const tError& e) {
            startError = e.Message();
        }
        QVERIFY(!startError.isEmpty());
        QVERIFY(!s.EngineReady());
        QCOMPARE(s.StartError, startError);
        try {
            s.Commands();
            QFAIL("a command ran without a database");
        } catch (const tError& e) {
            QCOMPARE(e.Message(), startError);
        }
    }

    void a_whole_start_hands_out_the_engine()
    {
        QTemporaryDir dir;
        tFakeView view;
        tSession s(view);
        s.Start(dir.path());
        QVERIFY(s.EngineReady());
        QVERIFY(s.StartError.isEmpty());
        // The engine holds the session's one loan object; after Stop there is
        // none, and a command is refused rather than run on a closed database.
        QCOMPARE(&s.Commands().Kredit(), &s.Kredit);
        s.Stop();
        QVERIFY(!s.EngineReady());
        QVERIFY_THROWS_EXCEPTION(tError, s.Commands());
    }
};

QTEST_GUILESS_MAIN(tSessionTest)
#include "tst_session.moc"
