// The update check against a local HTTP server: what is announced, when a
// calendar is downloaded, and that no failure touches the calendar in use.

#include "core/settings.h"
#include "core/textforms.h"
#include "exchange/updatecheck.h"
#include "exchange/updatedescriptor.h"
#include "tests/httptestserver.h"
#include "tests/testsupport.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using M = tHttpAnswer::tMode;

// The calendar in use before each check: 2019 with one holiday only.
const QByteArray kInUse = "h\r\n2019,\"1\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",0\r\n";
// The calendar that the settings name as in use before each check.
const QString kInUseName = QStringLiteral("calendar-20190115.csv");
// The calendar name that Descriptor() announces by default.
const QString kNewName = QStringLiteral("calendar-20191112T1252.csv");
// The check asks for this path first, and every row's expected log starts with it.
const QString kDescPath = QStringLiteral("/files/myprogs/xxxxx/dwrt.update");
const QString kCalPath = QStringLiteral("/files/myprogs/xxxxx/calendar-20191112T1252.csv");

// Builds a descriptor with one bracketed key per CRLF line. Passing nullptr for calend leaves the
// Calend line out, as the padded row below needs.
QByteArray Descriptor(const char* ver, const char* calend = "calendar-20191112T1252.csv")
{
    QByteArray d = QByteArray("[LastVer=") + ver + "]\r\n[LastVerData=05.12.2018]\r\n[Url=kalkulyator]\r\n";
    if (calend) d += QByteArray("[Calend=") + calend + "]\r\n";
    return d;
}

// The folder's files: names and contents.
QMap<QString, QByteArray> Snapshot(const QString& folder)
{
    QMap<QString, QByteArray> m;
    // Hidden files are listed too, so a hidden leftover from a failed download would show as a
    // difference.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        m[name] = FileBytes(folder + QLatin1Char('/') + name);
    return m;
}

} // namespace

class tUpdateCheckTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the server's two answers and their modes, the running version, whether the
    // in-use calendar file exists, the expected outcome, and the paths the server must have been
    // asked for.
    void the_check_against_a_local_server_data()
    {
        QTest::addColumn<QByteArray>("desc");
        QTest::addColumn<int>("descMode");
        QTest::addColumn<QByteArray>("cal");
        QTest::addColumn<int>("calMode");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("inUseExists");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("announce");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QStringList>("log");

        const QByteArray cal = tHttpTestServer::Ok(ShippedCalendar());
        const QStringList both{kDescPath, kCalPath};
        const QStringList descOnly{kDescPath};
        const int W = int(M::Whole);
        // descMode and inUseExists default to a whole answer and an existing calendar; only one
        // row overrides them.
        auto row = [&](const char* name, const QByteArray& desc, const QByteArray& calAnswer, int calMode, const char* current,
                       bool ok, bool announce, bool installed, const QStringList& log, int descMode = int(M::Whole),
                       bool inUseExists = true) {
            QTest::newRow(name) << desc << descMode << calAnswer << calMode << QString::fromLatin1(current) << inUseExists
                                << ok << announce << installed << log;
        };
        const QByteArray newer = tHttpTestServer::Ok(Descriptor("1.1.6"));
        row("newer version and calendar", newer, cal, W, "1.1.5", true, true, true, both);
        row("same version, the calendar still updated", tHttpTestServer::Ok(Descriptor("1.1.5")), cal, W, "1.1.5", true,
            false, true, both);
        // Parts are compared as numbers, so 1.10.0 is newer than 1.9.9.
        row("1.10.0 against 1.9.9", tHttpTestServer::Ok(Descriptor("1.10.0")), cal, W, "1.9.9", true, true, true, both);
        // The two versions compare as equal, so nothing is announced, but the calendar is still
        // fetched.
        row("1.1.6 against 1.1.6.0", tHttpTestServer::Ok(Descriptor("1.1.6")), cal, W, "1.1.6.0", true, false, true, both);
        row("LF-only descriptor", tHttpTestServer::Ok(Descriptor("1.1.6").replace("\r\n", "\n")), cal, W, "1.1.5", true,
            true, true, both);
        QByteArray padded = Descriptor("1.1.6", nullptr);
        // Spaces fill the descriptor up to byte 255, so the Calend line starts at byte 255 and the
        // total is padded to 300. The version is announced, but the calendar is neither named nor
        // asked for.
        padded += QByteArray(255 - padded.size(), ' ') + "\r\n[Calend=calendar-20191112T1252.csv]\r\n";
        padded += QByteArray(300 - padded.size(), ' ');
        row("300 bytes, Calend after byte 255", tHttpTestServer::Ok(padded), cal, W, "1.1.5", true, true, false, descOnly);
        row("an older calendar", tHttpTestServer::Ok(Descriptor("1.1.6", "calendar-20181224.csv")), cal, W, "1.1.5", true,
            true, false, descOnly);
        // The in-use file is missing and the descriptor names that same calendar, so it is fetched
        // again under its own name.
        row("the calendar in use deleted", tHttpTestServer::Ok(Descriptor("1.1.5", "calendar-20190115.csv")),
            tHttpTestServer::Ok(ShippedCalendar()), W, "1.1.5", true, false, true,
            {kDescPath, QStringLiteral("/files/myprogs/xxxxx/calendar-20190115.csv")}, W, false);
        // A name carrying a path is never requested: only the descriptor is asked for, though the
        // version is still announced.
        row("a ../ calendar name", tHttpTestServer::Ok(Descriptor("1.1.6", "../calendar-20191112T1252.csv")), cal, W, "1.1.5",
            true, true, false, descOnly);
        row("the database as calendar name", tHttpTestServer::Ok(Descriptor("1.1.6", "..\\DB\\dw.FDB")), cal, W, "1.1.5",
            true, true, false, descOnly);
        // A version that fails to parse is not announced, but the calendar it names is still
        // downloaded.
        row("version 1.2.3abc", tHttpTestServer::Ok(Descriptor("1.2.3abc")), cal, W, "1.1.5", true, false, true, both);
        row("version -1.0.0", tHttpTestServer::Ok(Descriptor("-1.0.0")), cal, W, "1.1.5", true, false, true, both);
        row("version 4295.0.0", tHttpTestServer::Ok(Descriptor("70000.0.0")), cal, W, "1.1.5", true, false, true, both);
        row("no release date", tHttpTestServer::Ok(Descriptor("1.1.6").replace("[LastVerData=05.12.2018]", "")), cal, W,
            "1.1.5", true, false, true, both);
        // Each descriptor failure here ends the check: Ok is false and the calendar is never asked
        // for.
        row("descriptor 404", tHttpTestServer::Status(404, "<html>Not Found</html>"), cal, W, "1.1.5", false, false, false,
            descOnly);
        row("a portal's page", tHttpTestServer::Ok("<html><body>Войдите в сеть</body></html>"), cal, W, "1.1.5", false,
            false, false, descOnly);
        row("an empty answer", tHttpTestServer::Ok(""), cal, W, "1.1.5", false, false, false, descOnly);
        row("a descriptor past 4 KiB", tHttpTestServer::Ok(Descriptor("1.1.6") + QByteArray(5000, ' ')), cal, W, "1.1.5",
            false, false, false, descOnly);
        row("redirect to another host",
            tHttpTestServer::Status(302, "", "Location: http://127.0.0.2:1/files/myprogs/xxxxx/dwrt.update\r\n"), cal, W,
            "1.1.5", false, false, false, descOnly);
        // From here on, the descriptor is fine and the calendar fails: the version is announced
        // and the folder must not change.
        row("calendar 404", newer, tHttpTestServer::Status(404, "<html>Not Found</html>"), W, "1.1.5", true, true, false, both);
        row("calendar as an HTML page", newer, tHttpTestServer::Ok("<html>\r\n<body>portal</body>\r\n</html>\r\n"), W,
            "1.1.5", true, true, false, both);
        QByteArray cut = tHttpTestServer::Ok(ShippedCalendar());
        // The answer is cut short by half the calendar's size, so the body ends early.
        cut.chop(ShippedCalendar().size() / 2);
        row("calendar shorter than its length", newer, cut, W, "1.1.5", true, true, false, both);
        // The second argument false gives an answer that, as the row name says, carries no length.
        row("calendar cut, no length given", newer, tHttpTestServer::Ok(ShippedCalendar().left(ShippedCalendar().size() / 2), false), W,
            "1.1.5", true, true, false, both);
        // Only headers are sent; the mode decides how the body arrives: stopping, dripping, or
        // never ending.
        const QByteArray headers = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n";
        row("calendar that stalls", newer, headers + "x", int(M::Stall), "1.1.5", true, true, false, both);
        row("calendar that drips past the deadline", newer, headers, int(M::Drip), "1.1.5", true, true, false, both);
        row("calendar that never ends", newer, headers, int(M::Endless), "1.1.5", true, true, false, both);
    }
    void the_check_against_a_local_server()
    {
        QFETCH(QByteArray, desc);
        QFETCH(int, descMode);
        QFETCH(QByteArray, cal);
        QFETCH(int, calMode);
        QFETCH(QString, current);
        QFETCH(bool, inUseExists);
        QFETCH(bool, ok);
        QFETCH(bool, announce);
        QFETCH(bool, installed);
        QFETCH(QStringList, log);

        tHttpTestServer server;
        server.Set(kDescPath, desc, M(descMode));
        server.Set(kCalPath, cal, M(calMode));
        // The in-use calendar's path gets the same answer, for the row where that calendar is
        // fetched again.
        server.Set(QStringLiteral("/files/myprogs/xxxxx/calendar-20190115.csv"), cal, M(calMode));
        QTemporaryDir dir;
        const QString prog = dir.path() + QLatin1Char('/');
        const QString folder = prog + QStringLiteral("Data/Calend");
        QDir().mkpath(folder);
        // Only the "in use deleted" row starts with an empty folder.
        if (inUseExists) PutFile(folder + QLatin1Char('/') + kInUseName, kInUse);
        // The folder before the check. Every row compares it with the folder after, minus any file
        // that was installed.
        const auto before = Snapshot(folder);
        tSettings settings;
        settings.Calendar = kInUseName;
        // Short enough for the stalling rows, long enough that a busy
        // machine (CI runs two tests at once) does not time out a healthy
        // answer.
        tUpdateLimits limits;
        limits.InactivityMs = 2500;
        limits.DescriptorDeadlineMs = 8000;
        limits.CalendarDeadlineMs = 5000;
        QString why;
        const QUrl site = SiteUrl(server.Site(), &why);
        // SiteUrl accepts the local test server's address; why carries the reason if it refuses.
        QVERIFY2(!site.isEmpty(), qPrintable(why));

        const tVerResult r = RunUpdateCheck(site, prog, current, settings, limits);
        // Qt may send a GET again when a connection closes under it: the
        // paths asked for matter, not how often.
        QStringList asked = server.Log;
        asked.removeDuplicates();
        QCOMPARE(asked, log);
        // On a mismatch, the failure message shows the check's own error text.
        QVERIFY2(r.Ok == ok, qPrintable(r.Error));
        QCOMPARE(r.Announce, announce);
        QVERIFY2(r.CalendDownloaded == installed, qPrintable(r.CalendarError));
        // The check itself never switches the calendar in use.
        QCOMPARE(settings.Calendar, kInUseName);
        if (!ok) QVERIFY(!r.Error.isEmpty());
        // Rows with no announcement and nothing wrong are excluded. Every other missed
        // announcement must come with a Problem text.
        if (ok && !announce && QTest::currentDataTag() != QLatin1String("same version, the calendar still updated")
            && QTest::currentDataTag() != QLatin1String("1.1.6 against 1.1.6.0")
            && QTest::currentDataTag() != QLatin1String("the calendar in use deleted"))
            QVERIFY2(!r.Problem.isEmpty(), "no reason given for the missing announcement");
        auto after = Snapshot(folder);
        if (installed) {
            // The installed file is named after the last path asked, which is the calendar
            // request.
            QCOMPARE(r.CalendarName, server.Log.last().section(QLatin1Char('/'), -1));
            // take removes the new file from the snapshot, so the rest of the folder must match
            // the state before.
            QCOMPARE(after.take(r.CalendarName), ShippedCalendar());
            QCOMPARE(int(r.Calendar.size()), 28);   // 1999-2026
        }
        // Every failure leaves the folder as it was: no stray file either.
        QCOMPARE(after, before);
    }

    void a_redirect_loop_ends_after_five_hops()
    {
        tHttpTestServer server;
        // The redirect points back at the same path, so the client meets it again on every hop.
        server.Set(kDescPath, tHttpTestServer::Status(302, "", "Location: " + kDescPath.toLatin1() + "\r\n"));
        QTemporaryDir dir;
        tSettings settings;
        const tVerResult r = RunUpdateCheck(SiteUrl(server.Site()), dir.path() + QLatin1Char('/'), QStringLiteral("1.1.5"),
                                            settings);
        // The outcome, not the number of requests: Qt may send a GET again
        // when a connection closes under it on a busy machine.
        QVERIFY(!r.Ok);
        // The check needs only the opening words of the error, not the number of requests made.
        QVERIFY2(r.Error.startsWith(QStringLiteral("слишком много перенаправлений")), qPrintable(r.Error));
    }

    void a_stalled_site_is_told_in_russian()
    {
        tHttpTestServer server;
        // Part of a body, then silence, so the 1.5-second inactivity limit fires long before the
        // 60-second deadline.
        server.Set(kDescPath, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n[Last",
                   tHttpAnswer::tMode::Stall);
        QTemporaryDir dir;
        tSettings settings;
        tUpdateLimits limits;
        limits.InactivityMs = 1500;
        limits.DescriptorDeadlineMs = 60000;
        const tVerResult r = RunUpdateCheck(SiteUrl(server.Site()), dir.path() + QLatin1Char('/'), QStringLiteral("1.1.5"),
                                            settings, limits);
        QVERIFY(!r.Ok);
        // Qt says "Operation canceled": only the detail in parentheses.
        QVERIFY2(r.Error.startsWith(QStringLiteral("сервер не отвечал 1,5 с, запрос прерван (")), qPrintable(r.Error));
    }

    void a_fresh_installation_downloads_the_named_calendar()
    {
        tHttpTestServer server;
        server.Set(kDescPath, tHttpTestServer::Ok(Descriptor("1.1.5")));
        server.Set(kCalPath, tHttpTestServer::Ok(ShippedCalendar()));
        QTemporaryDir dir;
        // With no calendar set, the downloaded file goes to CalendarNew and not to Calendar.
        tSettings settings;   // no calendar set
        const tVerResult r = RunUpdateCheck(SiteUrl(server.Site()), dir.path() + QLatin1Char('/'), QStringLiteral("1.1.5"),
                                            settings);
        QVERIFY(r.CalendDownloaded);
        QCOMPARE(settings.CalendarNew, kNewName);
    }

    void the_announcement_text()
    {
        const QUrl site = SiteUrl(QStringLiteral("https://example.org"));
        // The expected date is formatted with the same locale, and only its ends are checked. The
        // month's short form depends on the locale data.
        const QString date = QLocale(QLocale::Russian, QLocale::Russia).toString(QDate(2018, 12, 5), QStringLiteral("d MMM yyyy"));
        QVERIFY(date.startsWith(QStringLiteral("5 ")) && date.endsWith(QStringLiteral(" 2018")));
        // The D used here takes a dd.MM.yyyy text.
        QCOMPARE(AnnouncementText(QStringLiteral("1.1.6"), D("05.12.2018"), site),
                 QStringLiteral("Есть новая версия 1.1.6 (от ") + date + QStringLiteral(" г.). Скачать на сайте: https://example.org"));
    }

    void versions_data()
    {
        QTest::addColumn<QString>("text");
        // The second column is the parsed version; empty means the parse is refused.
        QTest::addColumn<QString>("version");   // empty: refused
        QTest::newRow("three") << "1.1.6" << "1.1.6";
        // Blanks are trimmed and the trailing zero part is dropped, so it prints as 1.2.
        QTest::newRow("blanks") << " 1.2.0 " << "1.2";
        QTest::newRow("one") << "2" << "2";
        QTest::newRow("suffix") << "1.2.3abc" << "";
        QTest::newRow("negative") << "-1.0.0" << "";
        QTest::newRow("empty part") << "1..5" << "";
        QTest::newRow("four parts") << "1.2.3.4" << "";
        // Each part must fit in 0..65535.
        QTest::newRow("past 65535") << "70000.0.0" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("markup") << "<b>9</b>" << "";
    }
    void versions()
    {
        QFETCH(QString, text);
        QFETCH(QString, version);
        QVersionNumber v;
        QCOMPARE(ParseVersion(text, v), !version.isEmpty());
        if (!version.isEmpty()) QCOMPARE(v.toString(), version);
    }

    void site_and_page_addresses_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("page");
        // The third column is the full download page address; empty means one of the two parts is
        // refused.
        QTest::addColumn<QString>("url");   // empty: refused
        QTest::newRow("https") << "https://example.org/" << "kalkulyator"
                               << "https://example.org/rabota-i-khobbi/moi-programmy/kalkulyator";
        // Plain http is accepted only for the local address, with its port kept.
        QTest::newRow("local http") << "http://127.0.0.1:8080" << "a/b.html"
                                    << "http://127.0.0.1:8080/rabota-i-khobbi/moi-programmy/a/b.html";
        QTest::newRow("http elsewhere") << "http://example.org" << "x" << "";
        // The site must be given without a path.
        QTest::newRow("a path on the site") << "https://example.org/x" << "x" << "";
        QTest::newRow("ftp") << "ftp://example.org" << "x" << "";
        QTest::newRow("a placeholder name") << "https://tarvisk.example" << "x" << "";
        // Pages with "..", a second host, a query or a quote are refused.
        QTest::newRow("page with ..") << "https://example.org" << "../../evil" << "";
        QTest::newRow("page with a host") << "https://example.org" << "//evil.org/x" << "";
        QTest::newRow("page with a query") << "https://example.org" << "x?a=b" << "";
        QTest::newRow("page with a quote") << "https://example.org" << "x\" & calc" << "";
    }
    void site_and_page_addresses()
    {
        QFETCH(QString, site);
        QFETCH(QString, page);
        QFETCH(QString, url);
        const QUrl s = SiteUrl(site);
        // A page address is built only from a site that SiteUrl accepted; otherwise the expected
        // text is empty.
        const QUrl u = s.isEmpty() ? QUrl() : DownloadPageUrl(s, page);
        QCOMPARE(u.toString(), url);
    }
};

// A test runner with no GUI application; the moc include serves the Q_OBJECT class declared in
// this file.
QTEST_GUILESS_MAIN(tUpdateCheckTest)
#include "tst_update_check.moc"
