// A calendar that replaces the one in use proves itself whole first; a
// name from outside never leaves Data/Calend; a program folder without a
// calendar gets the one the program ships.

#include "app/calendaruse.h"
#include "app/session.h"
#include "calendar/calendarcheck.h"
#include "calendar/calendarname.h"
#include "core/errors.h"
#include "core/smallfile.h"
#include "exchange/calendarinstall.h"
#include "tests/testsupport.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// 2019 as the public data list it, with a moved day off (28+) in December.
const QByteArray kYear2019 = "2019,\"1,2,3,4,5,6,7,8,12,13,19,20,26,27\",\"2,3,9,10,16,17,22*,23,24\","
                             "\"2,3,7*,8,9,10,16,17,23,24,30,31\",\"6,7,13,14,20,21,27,28,30*\","
                             "\"1,2,3,4,5,8*,9,10,11,12,18,19,25,26\",\"1,2,8,9,11*,12,15,16,22,23,29,30\","
                             "\"6,7,13,14,20,21,27,28\",\"3,4,10,11,17,18,24,25,31\",\"1,7,8,14,15,21,22,28,29\","
                             "\"5,6,12,13,19,20,26,27\",\"2,3,4,9,10,16,17,23,24,30\",\"1,7,8,14,15,21,22,28+,29,31*\",247\r\n";

} // namespace

// The Qt test class whose private slots QtTest runs as cases; each slot ending in _data fills the
// rows for the slot of the same name without the suffix. Every case that touches files builds its
// own program folder in a QTemporaryDir, so no case sees another's files.
class tCalendarInstall : public QObject {
    Q_OBJECT

private slots:
    void the_shipped_calendar_reads_strictly_as_1999_to_2026()
    {
        const QByteArray data = ShippedCalendar();
        QVERIFY(!data.isEmpty());
        // One CRLF at each line end and never a doubled CR, so the line ends were converted once
        // and not twice.
        QVERIFY(data.endsWith("\r\n"));
        QVERIFY(!data.contains("\r\r"));
        const tCalendar cal = CheckedCalendar(data);
        // One item per year: 2026 − 1999 + 1 = 28.
        QCOMPARE(int(cal.size()), 28);
        QCOMPARE(int(cal.front().lGod), 1999);
        QCOMPARE(int(cal.back().lGod), 2026);
        // 2019 as the public data list it, the shortened 22 February dropped.
        QCOMPARE(cal[20].lMesyac[1], QStringLiteral("1,2,3,4,5,6,7,8,12,13,19,20,26,27"));
        QCOMPARE(cal[20].lMesyac[2], QStringLiteral("2,3,9,10,16,17,23,24"));
        // The shipped file is the public one with its line ends and header
        // in the program's own form, and 2026 after it.
        const QString pub = SharedDataFile(QStringLiteral("calendar-20191112T1252.csv"));
        // Without the public file only the checks above run; the rest compares the shipped bytes
        // with it.
        if (pub.isEmpty()) QSKIP("the shared calendar file is not beside this checkout");
        QByteArray source = FileBytes(pub);
        // One past the first LF skips the header line; with no LF at all, indexOf gives −1 and
        // body becomes 0.
        const qsizetype body = source.indexOf('\n') + 1;
        // The LF to CRLF replace works on the copy that mid returns, and the appended CRLF makes
        // the expected text end with a line end, as the shipped data must.
        QByteArray expected = source.mid(body).replace("\n", "\r\n") + "\r\n";
        // The headers differ in form, so both sides drop their first line and only the year lines
        // are compared.
        const QByteArray shipped = data.mid(data.indexOf('\n') + 1);
        QCOMPARE(shipped.left(expected.size()), expected);
        // The only thing after the public years is the 2026 line.
        QVERIFY(shipped.mid(expected.size()).startsWith("2026,"));
    }

    void the_shipped_2026_is_the_decrees_year()
    {
        // Decree No. 1466 of 24.09.2025: 247 working days and 118 days off;
        // 1-11 January off (3 and 4 January moved to 9 January and
        // 31 December), 23 February, 9 March, 1 May, 11 May, 12 June,
        // 4 November and 31 December; shortened working days 30 April,
        // 8 May, 11 June and 3 November.
        const tCalendar cal = CheckedCalendar(ShippedCalendar());
        int off = 0;
        // Steps through every date of 2026 until the year changes; the bool result adds 0 or 1.
        for (QDate d(2026, 1, 1); d.year() == 2026; d = d.addDays(1))
            off += IsVyhodnoyDay(cal, true, FromQDate(d));
        QCOMPARE(off, 118);
        // 2026 is not a leap year, so 365 days less the days off give the working days.
        QCOMPARE(365 - off, 247);
        for (const char* day : {"01.01.2026", "03.01.2026", "09.01.2026", "11.01.2026", "23.02.2026", "09.03.2026",
                                "01.05.2026", "11.05.2026", "12.06.2026", "04.11.2026", "31.12.2026"})
            QVERIFY2(IsVyhodnoyDay(cal, true, D(day)), day);
        // The shortened days 30 April, 8 May, 11 June and 3 November are in this list, so a
        // shortened day counts as a working day.
        for (const char* day : {"12.01.2026", "10.03.2026", "30.04.2026", "08.05.2026", "12.05.2026", "11.06.2026",
                                "03.11.2026", "30.12.2026"})
            QVERIFY2(!IsVyhodnoyDay(cal, true, D(day)), day);
        // The yearly totals after December, as the public file gives them:
        // the hours are 8, 7,2 and 4,8 a day, less one per shortened day.
        QVERIFY(ShippedCalendar().endsWith("\",247,118,1972,1774.4,1181.6\r\n"));
    }

    // Each row is a body that CheckedCalendar must throw tError on; header is a header line with
    // only two column names.
    void a_strict_reading_refuses_what_is_not_a_whole_calendar_data()
    {
        QTest::addColumn<QByteArray>("data");
        const QByteArray header = "Год,Январь\r\n";
        QTest::newRow("empty body") << QByteArray();
        QTest::newRow("header only") << header;
        QTest::newRow("an error page") << QByteArray("<html>\r\n<head><title>404 Not Found</title></head>\r\n</html>\r\n");
        // Two whole years, 2019 and 2020, with no header line before them.
        QTest::newRow("no header") << kYear2019 + QByteArray(kYear2019).replace("2019,", "2020,");
        // Half of the shipped bytes, which stops inside a year line.
        QTest::newRow("cut in the middle of a line") << ShippedCalendar().left(ShippedCalendar().size() / 2);
        QTest::newRow("a year twice") << header + kYear2019 + kYear2019;
        QTest::newRow("eleven months")
            << header + QByteArray("2019,\"1\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",247\r\n");
        // Turns the 24 in February 2019 into 30.
        QTest::newRow("30 February") << header + QByteArray(kYear2019).replace("22*,23,24", "22*,23,30");
        QTest::newRow("day 0") << header + QByteArray(kYear2019).replace("\"1,2,3,", "\"0,2,3,");
        // The pattern occurs only in January's list, turning its 5 into 05.
        QTest::newRow("a leading zero") << header + QByteArray(kYear2019).replace(",5,6,", ",05,6,");
        QTest::newRow("a blank line") << header + kYear2019 + "\r\n" + QByteArray(kYear2019).replace("2019,", "2020,");
        // The explicit size 3 keeps the NUL byte that a C string literal would end at.
        QTest::newRow("binary") << header + QByteArray(kYear2019).replace("247", QByteArray("2\0" "7", 3));
    }
    void a_strict_reading_refuses_what_is_not_a_whole_calendar()
    {
        QFETCH(QByteArray, data);
        // Any tError, or a type derived from it, satisfies the check.
        QVERIFY_THROWS_EXCEPTION(tError, CheckedCalendar(data));
    }

    // A one-character header ended by a bare LF is accepted. The expected lists show the marks:
    // March's "7*" and April's "30*" are dropped as working days, while December's "28+" stays as
    // 28 and its "31*" is dropped.
    void marks_are_read_as_the_loader_reads_them()
    {
        const tCalendar cal = CheckedCalendar("h\n" + kYear2019);
        QCOMPARE(int(cal.size()), 1);
        QCOMPARE(cal[0].lMesyac[3], QStringLiteral("2,3,8,9,10,16,17,23,24,30,31"));
        QCOMPARE(cal[0].lMesyac[4], QStringLiteral("6,7,13,14,20,21,27,28"));
        QCOMPARE(cal[0].lMesyac[12], QStringLiteral("1,7,8,14,15,21,22,28,29"));
    }

    void real_years_are_plausible()
    {
        // 2026 by the government's decree: 1-11 January, 23 February,
        // 9 March, 1-3 and 9-11 May, 12-14 June, 4 November, 31 December
        // and the weekends; 118 days off, 247 working days.
        const QByteArray year2026 =
            "2026,\"1,2,3,4,5,6,7,8,9,10,11,17,18,24,25,31\",\"1,7,8,14,15,21,22,23,28\",\"1,7,8,9,14,15,21,22,28,29\","
            "\"4,5,11,12,18,19,25,26,30*\",\"1,2,3,8*,9,10,11,16,17,23,24,30,31\",\"6,7,11*,12,13,14,20,21,27,28\","
            "\"4,5,11,12,18,19,25,26\",\"1,2,8,9,15,16,22,23,29,30\",\"5,6,12,13,19,20,26,27\","
            "\"3,4,10,11,17,18,24,25,31\",\"1,3*,4,7,8,14,15,21,22,28,29\",\"5,6,12,13,19,20,26,27,31\",247,118\r\n";
        // Counts the comma-separated entries of each month, which after the marks are read are the
        // year's days off.
        const auto daysOff = [](const tCalendarItem& year) {
            int days = 0;
            for (int m = 1; m <= 12; ++m) days += int(year.lMesyac[m].split(QLatin1Char(',')).size());
            return days;
        };
        // The decree's year read alone after a header; its "*" days (30 April, 8 May, 11 June, 3
        // November) are dropped, which leaves 118.
        const tCalendar decree = CheckedCalendar("h\r\n" + year2026);
        QCOMPARE(daysOff(decree.front()), 118);
        // Every year the program ships passes, 2026 with the same days.
        const tCalendar shipped = CheckedCalendar(ShippedCalendar());
        QVERIFY(shipped.size() >= 27);
        for (const tCalendarItem& year : shipped) {
            // The year is the failure message, so a failing run names the year outside 114 to 119.
            QVERIFY2(daysOff(year) >= 114 && daysOff(year) <= 119, qPrintable(QString::number(year.lGod)));
            if (year.lGod == 2026) QCOMPARE(daysOff(year), 118);
        }
    }

    // Each row is a year line after a header, plus a piece of text the error message must contain.
    void implausible_years_are_refused_with_the_reason_data()
    {
        QTest::addColumn<QByteArray>("year");
        QTest::addColumn<QString>("reason");
        // Builds a 2019 line where every date of every month is off; 2019 is not a leap year, so
        // February runs to 28.
        QByteArray everyDay = "2019";
        for (int m = 1; m <= 12; ++m) {
            QStringList days;
            for (int d = 1; d <= QDate(2019, m, 1).daysInMonth(); ++d) days << QString::number(d);
            everyDay += ",\"" + days.join(QLatin1Char(',')).toLatin1() + "\"";
        }
        // The reason names January, so January is the month this data is refused for.
        QTest::newRow("every day off") << everyDay + ",0\r\n" << "в январе нет ни одного рабочего дня";
        // 2019 has 118 days off. May 1 to 15 in a row:
        QTest::newRow("a run of 15 days off")
            << QByteArray(kYear2019).replace("\"1,2,3,4,5,8*,9,10,11,12,18,19,25,26\"", "\"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,18,19,25,26\"")
            << "больше 14 выходных дней подряд (по 15.05)";
        QTest::newRow("too few days off")
            << QByteArray(kYear2019).replace("\"1,2,3,4,5,6,7,8,12,13,19,20,26,27\"", "\"\"")
                   .replace("\"1,2,3,4,5,8*,9,10,11,12,18,19,25,26\"", "\"\"")
            << "год 2019: 91 выходных дней";   // 118 less January's 14 and May's 13
        // July and August become nearly all days off: 118 + 14 + 14 = 146, the count the reason
        // must name.
        QByteArray many = kYear2019;
        many.replace("\"6,7,13,14,20,21,27,28\"", "\"1,2,3,6,7,8,9,10,13,14,15,16,17,20,21,22,23,24,27,28,29,30\"")
            .replace("\"3,4,10,11,17,18,24,25,31\"", "\"1,2,3,4,7,8,9,10,11,14,15,16,17,18,21,22,23,24,25,28,29,30,31\"");
        // 14 more in July and 14 more in August, never more than 5 in a row.
        QTest::newRow("too many days off") << many << "год 2019: 146 выходных дней";
    }
    void implausible_years_are_refused_with_the_reason()
    {
        QFETCH(QByteArray, year);
        QFETCH(QString, reason);
        // A try block rather than QVERIFY_THROWS_EXCEPTION, so that the message can be checked;
        // QFAIL ends the slot if nothing is thrown.
        try {
            CheckedCalendar("h\n" + year);
            QFAIL("an implausible year was taken");
        } catch (const tError& e) {
            // Contains rather than equals, so the message may carry more text; the whole message
            // is printed on failure.
            QVERIFY2(e.Message().contains(reason), qPrintable(e.Message()));
        }
    }

    // A stamp is the eight date digits, yyyymmdd, taken from the name; a time after T does not
    // enter it, as "with a time" shows.
    void calendar_names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qlonglong>("stamp");   // 0: refused
        QTest::newRow("with a time") << "calendar-20191112T1252.csv" << 20191112LL;
        QTest::newRow("without a time") << "calendar-20190115.csv" << 20190115LL;
        QTest::newRow("dashes in the name") << "proizv_kal-2-20181224.csv" << 20181224LL;
        QTest::newRow("parent folder") << "../config.ini" << 0LL;
        QTest::newRow("database") << "..\\DB\\dw.FDB" << 0LL;
        QTest::newRow("parent with a stamp") << "../calendar-20191112.csv" << 0LL;
        QTest::newRow("absolute") << "/tmp/calendar-20191112.csv" << 0LL;
        QTest::newRow("drive") << "C:calendar-20191112.csv" << 0LL;
        QTest::newRow("stream") << "calendar-20191112.csv:s" << 0LL;
        QTest::newRow("device") << "CON.csv" << 0LL;
        QTest::newRow("no stamp") << "calendar.csv" << 0LL;
        QTest::newRow("short stamp") << "calendar-2019.csv" << 0LL;
        QTest::newRow("lower-case t") << "calendar-20191112t1252.csv" << 0LL;
        QTest::newRow("Cyrillic") << "календарь-20191112.csv" << 0LL;
        QTest::newRow("line end") << "calendar-20191112.csv\n" << 0LL;
    }
    void calendar_names()
    {
        QFETCH(QString, name);
        QFETCH(qlonglong, stamp);
        // A name is accepted exactly when it yields a nonzero stamp, so the two functions must
        // agree on every row.
        QCOMPARE(IsCalendarFileName(name), stamp != 0);
        QCOMPARE(CalendarStamp(name), stamp);
    }

    // Rows of two kinds: names that point outside Data/Calend, and bodies that must not replace
    // the calendar in use (an error page, a cut body, or more than 1 MiB).
    void a_refused_install_leaves_every_file_as_it_was_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("the database by name") << "../DB/dw.FDB" << ShippedCalendar();
        QTest::newRow("the settings by name") << "../../config.ini" << ShippedCalendar();
        QTest::newRow("an error page over the calendar in use") << "calendar-20190115.csv" << QByteArray("<html>404</html>\n");
        QTest::newRow("a cut body over the calendar in use") << "calendar-20190115.csv" << ShippedCalendar().left(5000);
        // A whole 1 MiB of spaces added to the shipped bytes puts the body past 1 MiB whatever the
        // shipped size is.
        QTest::newRow("past 1 MiB") << "calendar-20190115.csv" << ShippedCalendar() + QByteArray(1024 * 1024, ' ');
    }
    void a_refused_install_leaves_every_file_as_it_was()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, data);
        QTemporaryDir dir;
        const QString prog = dir.path() + QLatin1Char('/');
        // A program folder whose settings name the 2019 calendar, with a database file and that
        // calendar beside it, so any write or removal would show below.
        PutFile(prog + QStringLiteral("config.ini"), "[Settings]\nCalendar=calendar-20190115.csv\n");
        PutFile(prog + QStringLiteral("Data/DB/dw.FDB"), "database");
        PutFile(prog + QStringLiteral("Data/Calend/calendar-20190115.csv"), "h\n" + kYear2019);
        // Every row must be refused as tInputError, the narrower type, and not as any other
        // tError.
        QVERIFY_THROWS_EXCEPTION(tInputError, InstallCalendarBytes(prog, name, data));
        QCOMPARE(FileBytes(prog + QStringLiteral("config.ini")), QByteArray("[Settings]\nCalendar=calendar-20190115.csv\n"));
        QCOMPARE(FileBytes(prog + QStringLiteral("Data/DB/dw.FDB")), QByteArray("database"));
        QCOMPARE(FileBytes(prog + QStringLiteral("Data/Calend/calendar-20190115.csv")), "h\n" + kYear2019);
        // Only the old file is in the folder: a refused install leaves no new, temporary or
        // partial file there.
        QCOMPARE(QDir(prog + QStringLiteral("Data/Calend")).entryList(QDir::Files),
                 QStringList{QStringLiteral("calendar-20190115.csv")});
    }

    void a_failed_write_keeps_the_old_file()
    {
        QTemporaryDir dir;
        const QString prog = dir.path() + QLatin1Char('/');
        PutFile(prog + QStringLiteral("Data/Calend/calendar-20190115.csv"), "old");
        // Read and search only, so for an ordinary user writing into the folder fails.
        QFile::setPermissions(prog + QStringLiteral("Data/Calend"), QFile::ReadOwner | QFile::ExeOwner);
        // A user who writes anywhere (root) meets a disk that fills up instead.
        const bool writable = QFileInfo(prog + QStringLiteral("Data/Calend")).isWritable();
        // A user who can still write there gets the test hook for whole-file writes armed instead,
        // so the write fails either way.
        if (writable) FailWholeFileWritesAfter(1000);
        QVERIFY_THROWS_EXCEPTION(tError, InstallCalendarBytes(prog, QStringLiteral("calendar-20190115.csv"), ShippedCalendar()));
        // Disarmed, and write access restored, before the file is read back, so the checks below
        // and QTemporaryDir's removal of the folder are not hindered.
        FailWholeFileWritesAfter(-1);
        QFile::setPermissions(prog + QStringLiteral("Data/Calend"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(FileBytes(prog + QStringLiteral("Data/Calend/calendar-20190115.csv")), QByteArray("old"));
    }

    // The first run already computes with it, as every later run does: a
    // loan stored then keeps its payment dates at the next start.
    void a_fresh_program_folder_gets_the_shipped_calendar()
    {
        QTemporaryDir dir;
        const QString prog = dir.path() + QLatin1Char('/');
        const QString shipped = ShippedCalendarName();
        // Computes a six-period loan from 01.12.2018, so its first payment date falls on the New
        // Year holidays.
        const auto newYearLoan = [](tSession& s) {
            tKreditInput input;
            s.Commands().SelectKredit(0, input);
            input.Summa = QStringLiteral("50000");
            input.GodStavka = QStringLiteral("12");
            input.Srok = QStringLiteral("6");
            input.Data = D("01.12.2018");
            s.Commands().ButtonRaschet(input);
            // New Year holidays: 1 to 8 January 2019 are days off.
            QCOMPARE(s.Kredit.GetDataNS(1), D("01.01.2019"));
            QCOMPARE(s.Kredit.GetDataWS(1), D("09.01.2019"));
        };
        {
            tFakeView view;
            tSession s(view);
            s.Start(prog);
            // The folder is empty, so this is a first start.
            QVERIFY(s.FirstStart);
            QCOMPARE(s.CalendarNote, QString());
            // The shipped calendar is written byte for byte under its own name, and the settings
            // name it.
            QCOMPARE(FileBytes(prog + QStringLiteral("Data/Calend/") + shipped), ShippedCalendar());
            QVERIFY(FileBytes(prog + QStringLiteral("config.ini")).contains("Calendar=" + shipped.toLatin1()));
            QCOMPARE(int(s.Calendar.size()), 28);
            QVERIFY(s.Settings.UseCalendar);
            newYearLoan(s);
            // A failed QCOMPARE inside the lambda returns only from the lambda, so this check is
            // what ends the slot.
            if (QTest::currentTestFailed()) return;
            // The first session is stopped before the second starts on the same folder.
            s.Stop();
        }
        // From the settings the first start wrote: the calendar is in use,
        // and the loan stored in the first run reads the same.
        tFakeView view;
        tSession s(view);
        s.Start(prog);
        QVERIFY(s.Settings.UseCalendar);
        QCOMPARE(s.Settings.Calendar, shipped);
        // Opens the loan the first run stored, whose stored payment dates must still read
        // 09.01.2019.
        s.Commands().OpenKredit(1);
        QCOMPARE(s.Kredit.GetDataWS(1), D("09.01.2019"));
        newYearLoan(s);
        s.Stop();
    }

    void the_shipped_calendar_replaces_an_older_one_by_its_stamp_data()
    {
        // The settings name this file; present tells whether it exists in Data/Calend, and
        // replaced whether the shipped calendar is expected in its place.
        QTest::addColumn<QString>("named");       // "Calendar" in config.ini
        QTest::addColumn<bool>("present");        // the named file is there
        QTest::addColumn<bool>("replaced");

        QTest::newRow("an older stamp") << "calendar-20190115.csv" << true << true;
        // The public file's own name, whose stamp is older than the shipped one.
        QTest::newRow("the 1999-2025 calendar shipped before") << "calendar-20191112T1252.csv" << true << true;
        QTest::newRow("a newer stamp") << "calendar-20300115.csv" << true << false;
        // A newer stamp does not keep a calendar whose file is missing.
        QTest::newRow("a newer stamp whose file is gone") << "calendar-20300115.csv" << false << true;
        QTest::newRow("the shipped name itself") << ShippedCalendarName() << true << false;
    }
    void the_shipped_calendar_replaces_an_older_one_by_its_stamp()
    {
        QFETCH(QString, named);
        QFETCH(bool, present);
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        const QString prog = dir.path() + QLatin1Char('/');
        PutFile(prog + QStringLiteral("config.ini"), "[Settings]\nUseCalendar=1\nCalendar=" + named.toLatin1() + "\n");
        // The named file holds one year, so a calendar size of 1 shows it was kept and 28 shows
        // the shipped one took its place.
        if (present) PutFile(prog + QStringLiteral("Data/Calend/") + named, "h\n" + kYear2019);
        tFakeView view;
        tSession s(view);
        s.Start(prog);
        QCOMPARE(s.CalendarNote, QString());
        const QString inUse = replaced ? ShippedCalendarName() : named;
        QCOMPARE(s.Settings.Calendar, inUse);
        QCOMPARE(int(s.Calendar.size()), replaced ? 28 : 1);
        // The LF on both sides keeps a longer name that merely begins with inUse from matching.
        QVERIFY(FileBytes(prog + QStringLiteral("config.ini")).contains("\nCalendar=" + inUse.toLatin1() + "\n"));
        // A calendar once installed is never deleted.
        if (present) QCOMPARE(FileBytes(prog + QStringLiteral("Data/Calend/") + named), "h\n" + kYear2019);
        s.Stop();
    }
};

// A main without a GUI that runs every slot; the moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(tCalendarInstall)
#include "tst_calendar_install.moc"
