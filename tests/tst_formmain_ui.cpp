// The main window's start-up in a program folder of its own.

#include "app/session.h"
#include "ui/main/formmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestFormMain : public QObject {
    Q_OBJECT

private slots:
    void a_first_start_creates_the_folders_settings_and_database()
    {
        QTemporaryDir dir;
        TFormMain w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Кредитный калькулятор  Вельмора"));
        QCOMPARE(w.Start(dir.path()), QString());
        for (const char* path : {"config.ini", "Data", "Data/Calend", "Data/DB/dw.FDB"})
            QVERIFY2(QFile::exists(dir.filePath(QString::fromLatin1(path))), path);
        QVERIFY(w.Session()->FirstStart);
    }

    void a_broken_database_is_reported_and_the_window_still_opens()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("Data/DB"))));
        QFile f(dir.filePath(QStringLiteral("Data/DB/dw.FDB")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a database");
        f.close();
        TFormMain w;
        const QString error = w.Start(dir.path());
        QVERIFY(!error.isEmpty());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
};

QTEST_MAIN(TestFormMain)
#include "tst_formmain_ui.moc"
