// velmora-calc's exchange commands: export, import, update and calendar,
// run as the separate program they are.

#include "app/updaterun.h"
#include "tests/httptestserver.h"
#include "app/calendaruse.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

QStringList WorkedLoan(const QString& dir)
{
    return {QStringLiteral("calc"), QStringLiteral("--summa"), QStringLiteral("1000"), QStringLiteral("--stavka"),
            QStringLiteral("14,5"), QStringLiteral("--srok"), QStringLiteral("12"), QStringLiteral("--data"),
            QStringLiteral("15.01.2019"), QStringLiteral("--dir"), dir};
}

// velmora-calc while this program's event loop serves the test server.
tCalcRun RunServed(const QStringList& args)
{
    QProcess p;
    QSignalSpy done(&p, &QProcess::finished);
    p.start(QStringLiteral(VELMORA_CALC_PATH), args);
    if (!done.wait(60000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

class tCalcExchange : public QObject {
    Q_OBJECT

private slots:
    void export_writes_the_windows_bytes()
    {
        QTemporaryDir dir;
        QCOMPARE(RunVelmoraCalc(WorkedLoan(dir.path())).Status, 0);
        const QString file = dir.filePath(QStringLiteral("out.csv"));
        const tCalcRun r = RunVelmoraCalc({QStringLiteral("export"), QStringLiteral("1"), file, QStringLiteral("--dir"), dir.path()});
        QVERIFY2(r.Status == 0, qPrintable(r.Err));
        const QByteArray bytes = FileBytes(file);
        QCOMPARE(bytes.size(), 652);
        QVERIFY(bytes.contains("\r\n0,15.01.2019,\"0,00\",\"0,00\",\"0,00\",\"1\xA0" "000,00\"\r\n"));
        QVERIFY(bytes.endsWith("\r\n12,15.01.2020,\"88,59\",\"1,09\",\"89,68\",\"0,00\"\r\n"));
        // Exporting changes nothing stored.
        QCOMPARE(RunVelmoraCalc({QStringLiteral("list"), QStringLiteral("--dir"), dir.path()}).Out.count(QLatin1Char('\n')), 1);
    }

    void export_refusals_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("no such loan") << QStringList{QStringLiteral("7"), QStringLiteral("out.csv")} << 2 << "Кредит 7 не найден";
        QTest::newRow("not a number") << QStringList{QStringLiteral("x"), QStringLiteral("out.csv")} << 2 << "export:";
        QTest::newRow("a folder as the file") << QStringList{QStringLiteral("1"), QStringLiteral("folder")} << 1
                                              << "Не удалось записать файл";
    }
    void export_refusals()
    {
        QFETCH(QStringList, words);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QCOMPARE(RunVelmoraCalc(WorkedLoan(dir.path())).Status, 0);
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("folder"))));
        QStringList args{QStringLiteral("export")};
        for (const QString& w : words) args << (w.endsWith(QLatin1String(".csv")) || w == QLatin1String("folder") ? dir.filePath(w) : w);
        const tCalcRun r = RunVelmoraCalc(args << QStringLiteral("--dir") << dir.path());
        QCOMPARE(r.Status, status);
        QVERIFY2(r.Err.contains(message), qPrintable(r.Err));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("out.csv"))));
    }

    void import_stores_a_new_loan_and_prints_its_number()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("p.csv"));
        PutFile(file, QByteArray::fromHex("D0E5ECEEEDF2") + ";9000;9,9;01.02.2019;12\r\n");
        tCalcRun r = RunVelmoraCalc({QStringLiteral("import"), file, QStringLiteral("--dir"), dir.path()});
        QVERIFY2(r.Status == 0, qPrintable(r.Err));
        QCOMPARE(r.Out, QStringLiteral("1\n"));
        r = RunVelmoraCalc({QStringLiteral("show"), QStringLiteral("1"), QStringLiteral("--dir"), dir.path(), QStringLiteral("--json")});
        QCOMPARE(r.Status, 0);
        QCOMPARE(RunVelmoraCalc({QStringLiteral("list"), QStringLiteral("--dir"), dir.path()}).Out, QStringLiteral("1: Ремонт\n"));
        QCOMPARE(RunVelmoraCalc({QStringLiteral("import"), file, QStringLiteral("--dir"), dir.path()}).Out, QStringLiteral("2\n"));
    }

    void a_bad_import_file_stores_nothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("30 February") << QByteArray("x,9000,9.9,31.02.2019,12\n") << "поле 4 (дата оформления) «31.02.2019»";
        QTest::newRow("sums past the money range") << QByteArray("x,2147483647,999.99,01.01.1900,32767")
                                                   << "не помещается в допустимый диапазон сумм";
        QTest::newRow("a name in KOI8-R") << QByteArray::fromHex("F2C5CDCFCED4") + ",9000,9.9,01.02.2019,12\r\n"
                                          << "похоже на кодировку KOI8-R";
    }
    void a_bad_import_file_stores_nothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("p.csv"));
        PutFile(file, content);
        const tCalcRun r = RunVelmoraCalc({QStringLiteral("import"), file, QStringLiteral("--dir"), dir.path()});
        // Bad input, nothing changed.
        QCOMPARE(r.Status, 2);
        QVERIFY2(r.Err.contains(message), qPrintable(r.Err));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Data/DB/dw.FDB"))));
        QCOMPARE(RunVelmoraCalc({QStringLiteral("import"), dir.filePath(QStringLiteral("none.csv")), QStringLiteral("--dir"),
                                 dir.path()}).Status, 2);
    }

    void a_fresh_folder_computes_with_the_shipped_calendar()
    {
        QTemporaryDir dir;
        const tCalcRun r = RunVelmoraCalc({QStringLiteral("calc"), QStringLiteral("--summa"), QStringLiteral("50000"),
                                           QStringLiteral("--stavka"), QStringLiteral("12"), QStringLiteral("--srok"),
                                           QStringLiteral("6"), QStringLiteral("--data"), QStringLiteral("01.12.2018"),
                                           QStringLiteral("--dir"), dir.path(), QStringLiteral("--json")});
        QVERIFY2(r.Status == 0, qPrintable(r.Err));
        const QJsonArray rows = QJsonDocument::fromJson(r.Out.toUtf8()).object()[QStringLiteral("rows")].toArray();
        QCOMPARE(rows[1].toObject()[QStringLiteral("dataWS")].toString(), QStringLiteral("09.01.2019"));
        QCOMPARE(FileBytes(dir.filePath(QStringLiteral("Data/Calend/") + ShippedCalendarName())), ShippedCalendar());

        // A folder that names no calendar: reading computes as the program
        // would, and writes nothing.
        PutFile(dir.filePath(QStringLiteral("config.ini")), "[Settings]\nUseCalendar=1\n");
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("Data/Calend/") + ShippedCalendarName())));
        const tCalcRun show = RunVelmoraCalc({QStringLiteral("show"), QStringLiteral("1"), QStringLiteral("--dir"), dir.path(),
                                              QStringLiteral("--json")});
        QVERIFY2(show.Status == 0, qPrintable(show.Err));
        const QJsonArray shown = QJsonDocument::fromJson(show.Out.toUtf8()).object()[QStringLiteral("rows")].toArray();
        QCOMPARE(shown[1].toObject()[QStringLiteral("dataWS")].toString(), QStringLiteral("09.01.2019"));
        QVERIFY(QDir(dir.filePath(QStringLiteral("Data/Calend"))).entryList(QDir::Files).isEmpty());
        QCOMPARE(FileBytes(dir.filePath(QStringLiteral("config.ini"))), QByteArray("[Settings]\nUseCalendar=1\n"));
    }

    void calendar_installs_through_the_checks_data()
    {
        QTest::addColumn<QString>("command");   // "calendar FILE" or "calc --calendar FILE"
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");   // "<fifo>": a FIFO of that name
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");

        const QByteArray shipped = ShippedCalendar();
        const QByteArray header = shipped.left(shipped.indexOf('\n') + 1);
        QByteArray random(4000, '\0');
        tTestRandom rnd(20);
        for (char& c : random) c = char(rnd.Next() & 0xFF);
        // 2019 as the shipped file has it, then with one field changed.
        const qsizetype at = shipped.indexOf("\n2019,") + 1;
        const QByteArray year2019 = shipped.mid(at, shipped.indexOf('\n', at) - at + 1);
        QByteArray day32 = year2019;
        day32.replace("\"1,2,3,4,5,6,7,8,12,13,19,20,26,27\"", "\"1,2,3,4,5,6,7,8,12,13,19,20,26,32\"");
        QByteArray feb30 = year2019;
        feb30.replace("22*,23,24\"", "22*,23,24,30\"");
        QByteArray everyDay = "2019";
        for (int m = 1; m <= 12; ++m) {
            QStringList days;
            for (int d = 1; d <= QDate(2019, m, 1).daysInMonth(); ++d) days << QString::number(d);
            everyDay += ",\"" + days.join(QLatin1Char(',')).toLatin1() + "\"";
        }
        everyDay += ",0,365\r\n";
        QVERIFY(day32 != year2019 && feb30 != year2019);

        struct tCase {
            const char* tag;
            const char* name;
            QByteArray content;
            int status;
            const char* message;
        };
        const tCase cases[] = {
            {"a good file", "calendar-20201201.csv", shipped, 0, ""},
            {"an error page", "calendar-20201201.csv", "<html>404</html>\n", 2, "это не производственный календарь"},
            {"random bytes", "calendar-20201201.csv", random, 2, "это не производственный календарь"},
            {"day 32", "calendar-20201201.csv", header + day32, 2, "«32» — не день месяца"},
            {"30 February", "calendar-20201201.csv", header + feb30, 2, "«30» — не день месяца"},
            {"every day off", "calendar-20201201.csv", header + everyDay, 2, "в январе нет ни одного рабочего дня"},
            {"a name without a stamp", "calendar.csv", shipped, 2, "Имя файла календаря «calendar.csv» недопустимо"},
            {"the database's name", "dw.FDB", shipped, 2, "недопустимо"},
            {"a FIFO", "calendar-20201201.csv", "<fifo>", 2, "именованный канал (FIFO), а не файл календаря"},
        };
        for (const char* command : {"calendar", "calc"})
            for (const tCase& c : cases)
                QTest::addRow("%s: %s", command, c.tag) << QString::fromLatin1(command) << QString::fromLatin1(c.name)
                                                        << c.content << c.status << QString::fromUtf8(c.message);
    }
    void calendar_installs_through_the_checks()
    {
        QFETCH(QString, command);
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QTemporaryDir downloads;
        PutFile(dir.filePath(QStringLiteral("config.ini")), "[Settings]\nUseCalendar=1\n");
        const QString source = downloads.filePath(name);
        if (content == "<fifo>") QCOMPARE(::mkfifo(QFile::encodeName(source).constData(), 0600), 0);
        else PutFile(source, content);
        const QStringList args = command == QLatin1String("calendar")
            ? QStringList{QStringLiteral("calendar"), source, QStringLiteral("--dir"), dir.path()}
            : WorkedLoan(dir.path()) << QStringLiteral("--calendar") << source;
        const tCalcRun r = RunVelmoraCalc(args);
        QVERIFY2(r.Status == status, qPrintable(r.Err));
        QVERIFY2(r.Err.contains(message), qPrintable(r.Err));
        const QByteArray ini = FileBytes(dir.filePath(QStringLiteral("config.ini")));
        if (status == 0) {
            QVERIFY(ini.contains("Calendar=" + name.toLatin1()));
            QCOMPARE(FileBytes(dir.filePath(QStringLiteral("Data/Calend/")) + name), content);
        } else {
            QCOMPARE(ini, QByteArray("[Settings]\nUseCalendar=1\n"));
            QVERIFY(QDir(dir.filePath(QStringLiteral("Data/Calend"))).entryList(QDir::Files).isEmpty());
            QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Data/DB/dw.FDB"))));
        }
    }

    void on_a_full_disk_nothing_is_lost_and_the_tool_says_so_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("calendar FILE") << "calendar";
        QTest::newRow("export N FILE") << "export";
    }
    void on_a_full_disk_nothing_is_lost_and_the_tool_says_so()
    {
        QFETCH(QString, command);
        QTemporaryDir dir;
        tSmallTmpfs disk(512 * 1024);
        if (!disk.Mounted()) QSKIP(qPrintable(disk.Why()));
        tCalcRun r;
        if (command == QLatin1String("calendar")) {
            // The program folder on the full disk: config.ini must keep
            // every setting and no empty calendar may appear.
            const QByteArray ini = "[Settings]\nBankOkrugl=1\nUseCalendar=1\nCheckUpdateOnStart=0\nCalendar=calendar-20191112T1252.csv\n";
            PutFile(disk.Path() + QStringLiteral("config.ini"), ini);
            PutFile(dir.filePath(QStringLiteral("calendar-20201201.csv")), ShippedCalendar());
            disk.Fill();
            r = RunVelmoraCalc({QStringLiteral("calendar"), dir.filePath(QStringLiteral("calendar-20201201.csv")),
                                QStringLiteral("--dir"), disk.Path()});
            QCOMPARE(FileBytes(disk.Path() + QStringLiteral("config.ini")), ini);
            QVERIFY(!QFile::exists(disk.Path() + QStringLiteral("Data/Calend/calendar-20201201.csv")));
        } else {
            QCOMPARE(RunVelmoraCalc(WorkedLoan(dir.path())).Status, 0);
            PutFile(disk.Path() + QStringLiteral("out.csv"), "old");
            disk.Fill();
            r = RunVelmoraCalc({QStringLiteral("export"), QStringLiteral("1"), disk.Path() + QStringLiteral("out.csv"),
                                QStringLiteral("--dir"), dir.path()});
            QCOMPARE(FileBytes(disk.Path() + QStringLiteral("out.csv")), QByteArray("old"));
        }
        QCOMPARE(r.Status, 1);
        QVERIFY2(r.Err.contains(QStringLiteral("Не удалось записать")) && r.Err.contains(QStringLiteral("на диске нет места")),
                 qPrintable(r.Err));
        QVERIFY2(!r.Out.contains(QStringLiteral("Установлен")), qPrintable(r.Out));
    }

    void export_to_a_device_node_leaves_the_device()
    {
        if (::geteuid() != 0) QSKIP("only root may make a device node");
        QTemporaryDir dir;
        QCOMPARE(RunVelmoraCalc(WorkedLoan(dir.path())).Status, 0);
        // The full device's numbers, as a node of this test's own folder.
        const QString node = dir.filePath(QStringLiteral("full"));
        if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0600, makedev(1, 7)) != 0)
            QSKIP("this system refuses device nodes in a temporary folder");
        const tCalcRun r = RunVelmoraCalc({QStringLiteral("export"), QStringLiteral("1"), node, QStringLiteral("--dir"), dir.path()});
        QCOMPARE(r.Status, 1);
        QVERIFY2(r.Err.contains(QStringLiteral("устройство, а не обычный файл")), qPrintable(r.Err));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(node).constData(), &st), 0);
        QVERIFY(S_ISCHR(st.st_mode));
    }

    void update_against_a_local_server()
    {
        tHttpTestServer server;
        server.Set(QStringLiteral("/files/myprogs/xxxxx/dwrt.update"),
                   tHttpTestServer::Ok("[LastVer=1.1.5]\r\n[LastVerData=05.12.2018]\r\n[Calend=calendar-20191112T1252.csv]\r\n"));
        server.Set(QStringLiteral("/files/myprogs/xxxxx/calendar-20191112T1252.csv"), tHttpTestServer::Ok(ShippedCalendar()));
        QTemporaryDir dir;
        tCalcRun r = RunServed({QStringLiteral("update"), QStringLiteral("--site"), server.Site(), QStringLiteral("--dir"), dir.path()});
        QVERIFY2(r.Status == 0, qPrintable(r.Err));
        QCOMPARE(r.Out, QStringLiteral("Вы используете самую свежую версию\nУстановлен производственный календарь "
                                       "calendar-20191112T1252.csv\n"));
        QVERIFY(FileBytes(dir.filePath(QStringLiteral("config.ini"))).contains("Calendar=calendar-20191112T1252.csv"));
        // Up to date now: nothing more is downloaded.
        const QString calPath = QStringLiteral("/files/myprogs/xxxxx/calendar-20191112T1252.csv");
        const qsizetype calendarAsked = server.Log.count(calPath);
        r = RunServed({QStringLiteral("update"), QStringLiteral("--site"), server.Site(), QStringLiteral("--dir"), dir.path()});
        QCOMPARE(r.Status, 0);
        QCOMPARE(r.Out, QStringLiteral("Вы используете самую свежую версию\n"));
        QCOMPARE(server.Log.count(calPath), calendarAsked);

        // A failed check: status 1, the reason, nothing changed.
        server.Set(QStringLiteral("/files/myprogs/xxxxx/dwrt.update"), tHttpTestServer::Status(404, "<html></html>"));
        const QByteArray ini = FileBytes(dir.filePath(QStringLiteral("config.ini")));
        r = RunServed({QStringLiteral("update"), QStringLiteral("--site"), server.Site(), QStringLiteral("--dir"), dir.path()});
        QCOMPARE(r.Status, 1);
        QVERIFY2(r.Err.startsWith(QStringLiteral("Не удалось проверить обновления: ")), qPrintable(r.Err));
        QCOMPARE(FileBytes(dir.filePath(QStringLiteral("config.ini"))), ini);
        // No source (unless the build names one), or one that is not https.
        if (DefaultSiteText().isEmpty()) {
            r = RunServed({QStringLiteral("update"), QStringLiteral("--dir"), dir.path()});
            QCOMPARE(r.Status, 1);
            QVERIFY2(r.Err.contains(QStringLiteral("не настроен")), qPrintable(r.Err));
        }
        r = RunServed({QStringLiteral("update"), QStringLiteral("--site"), QStringLiteral("http://example.org"),
                       QStringLiteral("--dir"), dir.path()});
        QCOMPARE(r.Status, 2);
    }
};

QTEST_GUILESS_MAIN(tCalcExchange)
#include "tst_calc_exchange.moc"
