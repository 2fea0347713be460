/*
 * Tests the calendar module. It loads day-off CSV files into a tCalendar, asks whether a date is a
 * day off with IsVyhodnoyDay, and moves a nominal payment date to a working day with
 * WorkingDayFrom, with the calendar setting on and off. Each calendar item holds a year in lGod
 * and month texts in lMesyac[1..12], which are comma-separated day numbers. Years the calendar
 * lacks are projected from weekends and fixed holidays. Fixtures come from FixtureFile. The real
 * shared file comes from SharedDataFile, and the tests that need it skip when its path is empty.
 * Session tests run a whole loan calculation and check the schedule's dates.
 */
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "app/session.h"
#include "calendar/calendar.h"
#include "core/errors.h"
#include "core/settings.h"
#include "core/textforms.h"
#include "tests/testsupport.h"

namespace {

// Name of the shared real calendar, looked up with SharedDataFile. The tests that need it skip
// when it is absent; the weekends-only test merely loads it if found.
const QString kRealCalendar = QStringLiteral("calendar-20191112T1252.csv");

// Linear scan in calendar order. When a year is listed twice it returns the earlier item, and it
// returns nullptr when the year is missing.
const tCalendarItem* FindYear(const tCalendar& cal, int year)
{
    for (const tCalendarItem& item : cal)
        if (item.lGod == year) return &item;
    return nullptr;
}

// Keeps the calendar's order and its duplicates, so comparing the list checks both what the loader
// appended and in what sequence.
QList<int> Years(const tCalendar& cal)
{
    QList<int> years;
    for (const tCalendarItem& item : cal) years << item.lGod;
    return years;
}

// Writes the bytes unchanged, so a test controls line ends, BOM and encoding exactly. A failed
// check here returns only from this helper, but the test is still marked failed.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

// Each slot is a Qt Test function. A slot named X_data adds rows for X, and X runs once per row,
// reading the columns with QFETCH.
class tst_Calendar : public QObject {
    Q_OBJECT

private slots:
    void the_real_file_loads_every_year_with_its_marks_resolved();
    void payment_dates_follow_the_real_calendar_data();
    void payment_dates_follow_the_real_calendar();
    void a_cr_lf_file_loads_with_marks_and_whole_elements_data();
    void a_cr_lf_file_loads_with_marks_and_whole_elements();
    void a_year_listed_twice_uses_its_first_line();
    void a_years_table_says_what_its_texts_say_data();
    void a_years_table_says_what_its_texts_say();
    void a_day_off_on_31_december_moves_into_next_years_entry();
    void a_year_the_calendar_lacks_keeps_its_weekends_and_holidays();
    void the_working_day_search_looks_at_most_a_month_ahead();
    void the_search_crosses_month_and_year_ends_data();
    void the_search_crosses_month_and_year_ends();
    void a_loan_running_past_the_files_last_year_pays_on_working_days_data();
    void a_loan_running_past_the_files_last_year_pays_on_working_days();
    void an_empty_calendar_gives_the_dates_of_the_projected_years();
    void with_the_calendar_off_only_weekends_are_days_off_data();
    void with_the_calendar_off_only_weekends_are_days_off();
    void a_header_only_file_gives_an_empty_calendar();
    void line_layouts_data();
    void line_layouts();
    void a_bad_year_stops_the_load_and_keeps_the_years_before();
    void bad_year_fields_are_refused_data();
    void bad_year_fields_are_refused();
    void a_load_replaces_the_calendar();
    void the_program_load_reads_the_named_file_under_data_calend();
    void an_empty_name_or_a_missing_file_leaves_the_calendar_as_it_was();
    void an_unreadable_path_is_an_error();
};

// The real file must yield every year from 1999 to 2025 once and in order. Starred (shortened)
// days are removed from a month's text, while plus-marked days keep their number without the mark.
void tst_Calendar::the_real_file_loads_every_year_with_its_marks_resolved()
{
    const QString path = SharedDataFile(kRealCalendar);
    if (path.isEmpty()) QSKIP("the shared calendar file is not beside this clone");
    tCalendar cal;
    LoadCalendarFile(path, cal);

    QList<int> expected;
    // Builds the contiguous list 1999..2025 the loaded years are compared against.
    for (int y = 1999; y <= 2025; ++y) expected << y;
    QCOMPARE(Years(cal), expected);

    const tCalendarItem* y2019 = FindYear(cal, 2019);
    QVERIFY(y2019);
    // January 2019 as stored after the load: holidays and weekends only, with no marks left in the
    // text.
    QCOMPARE(y2019->lMesyac[1], QStringLiteral("1,2,3,4,5,6,7,8,12,13,19,20,26,27"));
    // "22*" dropped.
    QCOMPARE(y2019->lMesyac[2], QStringLiteral("2,3,9,10,16,17,23,24"));
    // December of the last line: "31*" dropped, the yearly totals after it ignored.
    const tCalendarItem* y2025 = FindYear(cal, 2025);
    QVERIFY(y2025);
    QCOMPARE(y2025->lMesyac[12], QStringLiteral("6,7,13,14,20,21,27,28"));
    // "24+" kept as a day off.
    QCOMPARE(FindYear(cal, 2020)->lMesyac[2], QStringLiteral("1,2,8,9,15,16,22,23,24,29"));
}

// Each row pairs a nominal payment date with the working date expected from the real file and the
// calendar on.
void tst_Calendar::payment_dates_follow_the_real_calendar_data()
{
    QTest::addColumn<QDate>("nominal");
    QTest::addColumn<QDate>("working");

    QTest::newRow("1 January 2019: the holidays up to the 8th")
        << QDate(2019, 1, 1) << QDate(2019, 1, 9);
    QTest::newRow("listed Saturday 28.12.2019 moves to Monday")
        << QDate(2019, 12, 28) << QDate(2019, 12, 30);
    QTest::newRow("Saturday 22.02.2020 over Sunday and the moved day off 24+")
        << QDate(2020, 2, 22) << QDate(2020, 2, 25);
    QTest::newRow("moved day off 4+ in May 2020")
        << QDate(2020, 5, 4) << QDate(2020, 5, 6);
    QTest::newRow("shortened day 22* of February 2019 is a working day")
        << QDate(2019, 2, 22) << QDate(2019, 2, 22);
    QTest::newRow("shortened day 6* of January 1999 is a working day")
        << QDate(1999, 1, 6) << QDate(1999, 1, 6);
    // Saturday 30.12.2023 passes Sunday the 31st and then needs 2024's January holidays, so the
    // search must leave 2023's item for the next year's.
    QTest::newRow("30.12.2023 runs through the next year's holidays")
        << QDate(2023, 12, 30) << QDate(2024, 1, 9);
    QTest::newRow("plain working day stays")
        << QDate(2019, 3, 12) << QDate(2019, 3, 12);
    // 2026 is not in this file: the Labor Code's holidays, 1-8 January
    // (no decree's moves), then Friday 9 January works.
    QTest::newRow("Sunday 04.01.2026, a year the file lacks, over the holidays")
        << QDate(2026, 1, 4) << QDate(2026, 1, 9);
    QTest::newRow("Wednesday 07.01.2026, Christmas")
        << QDate(2026, 1, 7) << QDate(2026, 1, 9);
    QTest::newRow("Wednesday 14.01.2026 stays")
        << QDate(2026, 1, 14) << QDate(2026, 1, 14);
}

void tst_Calendar::payment_dates_follow_the_real_calendar()
{
    QFETCH(QDate, nominal);
    QFETCH(QDate, working);
    const QString path = SharedDataFile(kRealCalendar);
    if (path.isEmpty()) QSKIP("the shared calendar file is not beside this clone");
    tCalendar cal;
    LoadCalendarFile(path, cal);
    // Converts to TDateTime, searches with the calendar on, and converts back so QCOMPARE can
    // print the dates.
    QCOMPARE(ToQDate(WorkingDayFrom(cal, true, FromQDate(nominal))), working);
}

// Rows for the CR LF fixture: one date each and whether it is a day off. Together they cover
// marks, element matching and a last line with no line end.
void tst_Calendar::a_cr_lf_file_loads_with_marks_and_whole_elements_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("dayOff");

    QTest::newRow("listed 1 January") << QDate(2030, 1, 1) << true;
    QTest::newRow("unlisted 9 January") << QDate(2030, 1, 9) << false;
    QTest::newRow("starred Saturday 2* is a working day") << QDate(2030, 2, 2) << false;
    QTest::newRow("element after a starred first one") << QDate(2030, 2, 9) << true;
    // Matching is by whole element: day 1 is not found inside "11" or "21".
    QTest::newRow("day 1 does not match 11 or 21") << QDate(2030, 3, 1) << false;
    QTest::newRow("day 2 does not match 21") << QDate(2030, 3, 2) << false;
    // A zero-padded element is not taken as the same day in this fixture.
    QTest::newRow("05 never matches day 5") << QDate(2030, 3, 5) << false;
    QTest::newRow("11 itself") << QDate(2030, 3, 11) << true;
    QTest::newRow("21 itself") << QDate(2030, 3, 21) << true;
    QTest::newRow("trailing plus 1+") << QDate(2030, 4, 1) << true;
    QTest::newRow("leading plus +3") << QDate(2030, 4, 3) << true;
    QTest::newRow("two starred first elements") << QDate(2030, 5, 2) << false;
    QTest::newRow("element after two starred ones") << QDate(2030, 5, 3) << true;
    // A listed month with an empty text has no day off at all; the weekend rule does not fill it
    // in.
    QTest::newRow("empty month: even a Sunday works") << QDate(2030, 6, 2) << false;
    QTest::newRow("last line without a line end") << QDate(2032, 12, 25) << true;
}

void tst_Calendar::a_cr_lf_file_loads_with_marks_and_whole_elements()
{
    QFETCH(QDate, date);
    QFETCH(bool, dayOff);
    tCalendar cal;
    LoadCalendarFile(FixtureFile(QStringLiteral("calendar-crlf.csv")), cal);
    // The fixture lists 2030 twice. Both lines are kept, in file order, so the duplicate is
    // visible here.
    QCOMPARE(Years(cal), (QList<int>{2030, 2031, 2030, 2032}));
    QCOMPARE(IsVyhodnoyDay(cal, true, FromQDate(date)), dayOff);
}

// cal[0] is the first 2030 line. Its April text "1,2,3" shows plus marks stripped, and its May
// text "3" shows two leading starred elements dropped.
void tst_Calendar::a_year_listed_twice_uses_its_first_line()
{
    tCalendar cal;
    LoadCalendarFile(FixtureFile(QStringLiteral("calendar-crlf.csv")), cal);
    // Only the second 2030 line lists the 15th.
    QVERIFY(!IsVyhodnoyDay(cal, true, EncodeDate(2030, 1, 15)));
    QCOMPARE(cal[0].lMesyac[4], QStringLiteral("1,2,3"));
    QCOMPARE(cal[0].lMesyac[5], QStringLiteral("3"));
}

void tst_Calendar::a_years_table_says_what_its_texts_say_data()
{
    // Covers texts a direct assignment can hold that a loaded file normally would not.
    QTest::addColumn<QString>("days");   // one month's text, as a forgiving load may keep it
    QTest::newRow("plain") << "1,2,3,4,5,6,7,8,12,13";
    QTest::newRow("two-digit days only") << "10,11,21,31";
    QTest::newRow("leading zeros and blanks") << "01,05, 7,8 ,09";
    // Out-of-range numbers, letters, signs and a star are all mixed in one text.
    QTest::newRow("out of range and junk") << "0,32,99,100,5a,-3,+4,2*";
    QTest::newRow("empty elements") << ",,3,,30,";
    QTest::newRow("empty") << "";
}

// Two lookup paths must agree. byHand is a calendar item whose texts are read directly; loaded
// goes through AppendCalendarYear, which marks the item Indexed.
void tst_Calendar::a_years_table_says_what_its_texts_say()
{
    QFETCH(QString, days);
    // The same months as a year added by hand (read from its texts) and as
    // one a loader adds (read from its table); every day of the year agrees.
    tCalendarItem year;
    year.lGod = 2031;
    for (int m = 1; m <= 12; ++m) year.lMesyac[m] = days;
    const tCalendar byHand {year};
    tCalendar loaded;
    AppendCalendarYear(loaded, year);
    // Confirms the appended item took the indexed path, so the comparison below really tests two
    // paths.
    QVERIFY(loaded[0].Indexed);
    // Steps through every day of 2031 with IncDay. The date in each failure message names the day
    // that disagreed.
    for (TDateTime d = EncodeDate(2031, 1, 1); d <= EncodeDate(2031, 12, 31); d = IncDay(d, 1))
        QVERIFY2(IsVyhodnoyDay(loaded, true, d) == IsVyhodnoyDay(byHand, true, d), qPrintable(FormatDate(d)));

    // Years with a gap between them: the one in the gap is projected.
    tCalendarItem before = year;
    before.lGod = 2029;
    tCalendar gap;
    AppendCalendarYear(gap, before);
    AppendCalendarYear(gap, year);
    // Chooses the reference calendar by date: an empty tCalendar for 2030 days, byHand from
    // 01.01.2031 on.
    for (TDateTime d = EncodeDate(2030, 1, 1); d <= EncodeDate(2031, 12, 31); d = IncDay(d, 1))
        QVERIFY2(IsVyhodnoyDay(gap, true, d) == IsVyhodnoyDay(d < EncodeDate(2031, 1, 1) ? tCalendar() : byHand, true, d),
                 qPrintable(FormatDate(d)));

    // A year listed twice is its first line's, whichever year was asked
    // about before.
    tCalendarItem other = year;
    other.lGod = 2032;
    tCalendarItem second = year;
    for (int m = 1; m <= 12; ++m) second.lMesyac[m] = QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,"
                                                                      "20,21,22,23,24,25,26,27,28,29,30,31");
    // Both go after the existing 2031 item, so loaded now holds 2031, 2032, 2031.
    AppendCalendarYear(loaded, other);
    AppendCalendarYear(loaded, second);
    for (TDateTime d = EncodeDate(2031, 1, 1); d <= EncodeDate(2031, 12, 31); d = IncDay(d, 1)) {
        // The result is discarded. The call only makes a 2032 lookup come just before each 2031
        // one.
        IsVyhodnoyDay(loaded, true, IncMonth(d, 12));
        QVERIFY2(IsVyhodnoyDay(loaded, true, d) == IsVyhodnoyDay(byHand, true, d), qPrintable(FormatDate(d)));
    }
}

// Starting from a listed 31 December, the search must move on into the next year's item and apply
// its listed days.
void tst_Calendar::a_day_off_on_31_december_moves_into_next_years_entry()
{
    tCalendar cal;
    LoadCalendarFile(FixtureFile(QStringLiteral("calendar-crlf.csv")), cal);
    // 30 and 31 December 2030 are listed, 2031 lists 1..3 January; the 4th
    // is a Saturday but the calendar, not the weekend, decides.
    QCOMPARE(WorkingDayFrom(cal, true, EncodeDate(2030, 12, 31)), EncodeDate(2031, 1, 4));
}

// The fixture's last year is 2032, so 2033 has no item. An empty calendar projects every year the
// same way.
void tst_Calendar::a_year_the_calendar_lacks_keeps_its_weekends_and_holidays()
{
    tCalendar cal;
    LoadCalendarFile(FixtureFile(QStringLiteral("calendar-crlf.csv")), cal);
    // The fixture lists 2030..2032; 2033 is projected (calendar/projectedyear.h).
    QVERIFY(IsVyhodnoyDay(cal, true, EncodeDate(2033, 1, 1)));   // a Saturday
    QVERIFY(IsVyhodnoyDay(cal, true, EncodeDate(2033, 1, 3)));   // Monday, a holiday
    QVERIFY(!IsVyhodnoyDay(cal, true, EncodeDate(2033, 1, 12))); // a Wednesday
    // 1-8 January, then Sunday 9 January: Monday 10 January.
    QCOMPARE(WorkingDayFrom(cal, true, EncodeDate(2033, 1, 1)), EncodeDate(2033, 1, 10));
    // A listed year is still taken as listed: its empty June has no day off.
    QVERIFY(!IsVyhodnoyDay(cal, true, EncodeDate(2030, 6, 2)));  // a Sunday
    // No calendar at all: every year is projected.
    QVERIFY(IsVyhodnoyDay(tCalendar{}, true, EncodeDate(2019, 1, 6)));    // a Sunday
    QVERIFY(IsVyhodnoyDay(tCalendar{}, true, EncodeDate(2019, 1, 1)));    // a Tuesday, New Year
    QVERIFY(!IsVyhodnoyDay(tCalendar{}, true, EncodeDate(2019, 1, 15)));  // a Tuesday
}

// When every day within reach is off, the search falls back to the weekends-only answer, as the
// first check shows. A 20-day run is short enough to be followed.
void tst_Calendar::the_working_day_search_looks_at_most_a_month_ahead()
{
    // A hand-edited file the everyday loader takes: every day of 2030 off,
    // and the first 20 days of 2031.
    tCalendar cal(2);
    cal[0].lGod = 2030;
    cal[1].lGod = 2031;
    for (int m = 1; m <= 12; ++m) {
        QStringList days;
        // DaysInAMonth lists every day of each month of 2030, February 2030 having 28.
        for (int d = 1; d <= DaysInAMonth(2030, m); ++d) days << QString::number(d);
        cal[0].lMesyac[m] = days.join(QLatin1Char(','));
    }
    QStringList january;
    // Only January 2031 is filled, with days 1..20. The other months of 2031 stay empty.
    for (int d = 1; d <= 20; ++d) january << QString::number(d);
    cal[1].lMesyac[1] = january.join(QLatin1Char(','));
    // 05.01.2030 is a Saturday: the weekend rule gives Monday 07.01.2030,
    // not a day of 2031.
    QCOMPARE(WorkingDayFrom(cal, true, EncodeDate(2030, 1, 5)), EncodeDate(2030, 1, 7));
    // A long run within reach is followed: Wednesday 01.01.2031 moves 20
    // days on, to Tuesday 21.01.2031.
    QCOMPARE(WorkingDayFrom(cal, true, EncodeDate(2031, 1, 1)), EncodeDate(2031, 1, 21));
}

// Rows use an empty calendar. useCalendar true projects holidays, and false applies weekends only.
void tst_Calendar::the_search_crosses_month_and_year_ends_data()
{
    QTest::addColumn<bool>("useCalendar");
    QTest::addColumn<QDate>("nominal");
    QTest::addColumn<QDate>("working");

    // Without a file every year is projected: weekends, 1-8 January and the
    // other holidays. Weekdays from 01.01.2027 (a Friday), 01.01.2032 (a
    // Thursday) and 01.01.2033 (a Saturday).
    QTest::newRow("Saturday 27.02.2027 over Sunday 28th, no 29th")
        << true << QDate(2027, 2, 27) << QDate(2027, 3, 1);
    QTest::newRow("Saturday 28.02.2032 over the leap day")
        << true << QDate(2032, 2, 28) << QDate(2032, 3, 1);
    QTest::newRow("Saturday 31.12.2033 over 1-8 January to Monday the 9th")
        << true << QDate(2033, 12, 31) << QDate(2034, 1, 9);
    QTest::newRow("Sunday 30.04.2028 over 1 May, a Monday")
        << true << QDate(2028, 4, 30) << QDate(2028, 5, 2);
    QTest::newRow("weekends only: Saturday 28.02.2032 over the leap day")
        << false << QDate(2032, 2, 28) << QDate(2032, 3, 1);
    // Sunday 31.12.2028 to Monday 01.01.2029: with weekends only, 1 January is a working day.
    QTest::newRow("weekends only: Sunday 31.12.2028 to Monday")
        << false << QDate(2028, 12, 31) << QDate(2029, 1, 1);
}

// Both call forms of WorkingDayFrom must give the same date, the second receiving the date already
// decoded.
void tst_Calendar::the_search_crosses_month_and_year_ends()
{
    QFETCH(bool, useCalendar);
    QFETCH(QDate, nominal);
    QFETCH(QDate, working);
    const TDateTime date = FromQDate(nominal);
    QCOMPARE(ToQDate(WorkingDayFrom(tCalendar{}, useCalendar, date)), working);
    // The same from the date decoded already, as a schedule asks.
    QCOMPARE(ToQDate(WorkingDayFrom(tCalendar{}, useCalendar, date, DecodeDate(date))), working);
}

// With Srok 14 from 15.01.2025, row r is due on the 15th, r months later. For example, row 5 is
// 15.06.2025 and row 14 is 15.03.2026.
void tst_Calendar::a_loan_running_past_the_files_last_year_pays_on_working_days_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QDate>("nominal");
    QTest::addColumn<QDate>("working");

    // 2025 is the file's last year; its dates follow the file.
    QTest::newRow("Sunday 15.06.2025") << 5 << QDate(2025, 6, 15) << QDate(2025, 6, 16);
    QTest::newRow("Saturday 15.11.2025") << 10 << QDate(2025, 11, 15) << QDate(2025, 11, 17);
    // 2026 is not in this file: projected, and no holiday falls on these.
    QTest::newRow("Thursday 15.01.2026 stays") << 12 << QDate(2026, 1, 15) << QDate(2026, 1, 15);
    QTest::newRow("Sunday 15.02.2026") << 13 << QDate(2026, 2, 15) << QDate(2026, 2, 16);
    QTest::newRow("Sunday 15.03.2026, the last payment") << 14 << QDate(2026, 3, 15) << QDate(2026, 3, 16);
}

void tst_Calendar::a_loan_running_past_the_files_last_year_pays_on_working_days()
{
    QFETCH(int, row);
    QFETCH(QDate, nominal);
    QFETCH(QDate, working);
    const QString path = SharedDataFile(kRealCalendar);
    if (path.isEmpty()) QSKIP("the shared calendar file is not beside this clone");

    QTemporaryDir dir;
    tFakeView view;
    tSession s(view);
    // The calendar is loaded and UseCalendar is set after Start and before ButtonRaschet, so the
    // calculation sees both.
    s.Start(dir.path(), false);
    LoadCalendarFile(path, s.Calendar);
    s.Settings.UseCalendar = true;
    tKreditInput in;
    in.Summa = QStringLiteral("100000");
    in.GodStavka = QStringLiteral("14,5");
    in.Srok = QStringLiteral("14");
    in.Data = EncodeDate(2025, 1, 15);
    s.Commands().ButtonRaschet(in);

    const tKredit& k = s.Kredit;
    // LastPlatez is the last row index, so 14 means rows 0..14, with row 0 being the start date.
    QCOMPARE(k.LastPlatez(), 14);
    QCOMPARE(ToQDate(k.GetDataNS(row)), nominal);
    // GetDataNS returns the nominal date of a row and GetDataWS its working date; only the latter
    // moves.
    QCOMPARE(ToQDate(k.GetDataWS(row)), working);
}

// Runs the same 12-month loan with the calendar on and off. Every list must be equal.
void tst_Calendar::an_empty_calendar_gives_the_dates_of_the_projected_years()
{
    // The calendar is on and no file was ever loaded: every year is
    // projected, which in 2019 moves no 15th that the weekends do not.
    auto dates = [](bool useCalendar) {
        QTemporaryDir dir;
        tFakeView view;
        tSession s(view);
        s.Start(dir.path(), false);
        s.Settings.UseCalendar = useCalendar;
        tKreditInput in;
        in.Summa = QStringLiteral("100000");
        in.GodStavka = QStringLiteral("14,5");
        in.Srok = QStringLiteral("12");
        in.Data = EncodeDate(2019, 1, 15);
        s.Commands().ButtonRaschet(in);
        QList<QDate> ws;
        // Rows 0..LastPlatez, so a 12-month term gives 13 dates, as the size check confirms.
        for (int i = 0; i <= s.Kredit.LastPlatez(); ++i) ws << ToQDate(s.Kredit.GetDataWS(i));
        return ws;
    };
    const QList<QDate> calendarOn = dates(true);
    QCOMPARE(calendarOn.size(), 13);
    // Index 5 is 15.06.2019, a Saturday, moved to Monday the 17th.
    QCOMPARE(calendarOn[5], QDate(2019, 6, 17));    // Saturday 15.06.2019
    QCOMPARE(calendarOn[9], QDate(2019, 10, 15));   // a Tuesday stays
    QCOMPARE(calendarOn[12], QDate(2020, 1, 15));
    QCOMPARE(calendarOn, dates(false));
}

// With the setting off, holidays such as 1 January stay working days and only Saturday and Sunday
// move.
void tst_Calendar::with_the_calendar_off_only_weekends_are_days_off_data()
{
    QTest::addColumn<QDate>("nominal");
    QTest::addColumn<QDate>("working");

    QTest::newRow("Saturday to Monday") << QDate(2019, 1, 5) << QDate(2019, 1, 7);
    QTest::newRow("Sunday to Monday") << QDate(2019, 1, 6) << QDate(2019, 1, 7);
    QTest::newRow("Friday stays") << QDate(2019, 1, 4) << QDate(2019, 1, 4);
    QTest::newRow("public holiday 1 January is ignored") << QDate(2019, 1, 1) << QDate(2019, 1, 1);
    QTest::newRow("Saturday 31.12.2022 into January") << QDate(2022, 12, 31) << QDate(2023, 1, 2);
}

void tst_Calendar::with_the_calendar_off_only_weekends_are_days_off()
{
    QFETCH(QDate, nominal);
    QFETCH(QDate, working);
    // If the real file is found, its load replaces the fixture's years in cal. Either way the
    // result must be ignored.
    tCalendar cal;
    // A loaded calendar must not matter when the setting is off.
    LoadCalendarFile(FixtureFile(QStringLiteral("calendar-crlf.csv")), cal);
    const QString real = SharedDataFile(kRealCalendar);
    if (!real.isEmpty()) LoadCalendarFile(real, cal);
    QCOMPARE(ToQDate(WorkingDayFrom(cal, false, FromQDate(nominal))), working);
}

// The calendar starts with three items, so the empty result shows the load clears it even when no
// year line follows the header.
void tst_Calendar::a_header_only_file_gives_an_empty_calendar()
{
    tCalendar cal(3);
    LoadCalendarFile(FixtureFile(QStringLiteral("calendar-header-only.csv")), cal);
    QVERIFY(cal.empty());
    // Projected: 1-8 January 2019 are holidays, Wednesday the 9th works.
    QCOMPARE(WorkingDayFrom(cal, true, EncodeDate(2019, 1, 1)), EncodeDate(2019, 1, 9));
}

// Each row is a complete file whose only year is 2030, with the months expected in lMesyac[1..12].
void tst_Calendar::line_layouts_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("months"); // lMesyac[1..12] of the only year

    // Year, twelve quoted month fields, then one more numeric field that no row expects to be
    // stored.
    const QByteArray full = "2030,\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\",\"11\",\"12\",247";
    const QStringList all = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};

    QTest::newRow("LF line ends with a final one") << QByteArray("h\n" + full + "\n") << all;
    QTest::newRow("CR LF without a final one") << QByteArray("h\r\n" + full) << all;
    QTest::newRow("UTF-8 header with BOM and commas")
        << QByteArray("\xEF\xBB\xBF\"\xD0\x93\xD0\xBE\xD0\xB4\",\"x\",1\n" + full) << all;
    // The first line is skipped even when it reads like a year line, so 2029 never appears.
    QTest::newRow("header that looks like a year line")
        << QByteArray("2029,\"1\"\n" + full) << all;
    // The file ends just after December's closing quote, and the expected December text for this
    // layout is empty.
    QTest::newRow("ends right after December's quote")
        << QByteArray("h\n2030,\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\",\"11\",\"12\"")
        << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", ""};
    // The quote opened before "2,3" is never closed, so February and every later month come out
    // empty.
    QTest::newRow("field without its closing pair empties the rest")
        << QByteArray("h\n2030,\"1\",\"2,3\n")
        << QStringList{"1", "", "", "", "", "", "", "", "", "", "", ""};
    QTest::newRow("year alone with a comma") << QByteArray("h\n2030,\n") << QStringList(12, QString());
    QTest::newRow("blanks around the year") << QByteArray("h\n 2030 ,\"1\",\n")
        << QStringList{"1", "", "", "", "", "", "", "", "", "", "", ""};
    // Starred elements are dropped wherever they stand: "1,2,3*" gives "1,2", "4*" gives "", and
    // "5*,6*,7" gives "7".
    QTest::newRow("starred last element with its comma")
        << QByteArray("h\n2030,\"1,2,3*\",\"4*\",\"5*,6*,7\",\n")
        << QStringList{"1,2", "", "7", "", "", "", "", "", "", "", "", ""};
}

void tst_Calendar::line_layouts()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, months);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c.csv"));
    WriteFile(path, file);
    tCalendar cal;
    LoadCalendarFile(path, cal);
    // Exactly one item, whatever the layout, before the year and months are compared.
    QCOMPARE(cal.size(), size_t(1));
    QCOMPARE(cal[0].lGod, 2030);
    QStringList got;
    for (int m = 1; m <= 12; ++m) got << cal[0].lMesyac[m];
    QCOMPARE(got, months);
}

// The fixture's fourth line has the field '20x2'. The tError names that field, the line and the
// file. The years read before it stay loaded, and nothing after it is read.
void tst_Calendar::a_bad_year_stops_the_load_and_keeps_the_years_before()
{
    tCalendar cal;
    try {
        LoadCalendarFile(FixtureFile(QStringLiteral("calendar-badyear.csv")), cal);
        QFAIL("the bad year line was accepted");
    } catch (const tError& e) {
        QVERIFY2(e.Message().contains(QStringLiteral("'20x2'")), qPrintable(e.Message()));
        QVERIFY2(e.Message().contains(QStringLiteral("строка 4")), qPrintable(e.Message()));
        QVERIFY2(e.Message().contains(QStringLiteral("calendar-badyear.csv")), qPrintable(e.Message()));
    }
    QCOMPARE(Years(cal), (QList<int>{2030, 2031}));
    QVERIFY(IsVyhodnoyDay(cal, true, EncodeDate(2031, 1, 2)));
}

void tst_Calendar::bad_year_fields_are_refused_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("shown"); // what the message quotes

    QTest::newRow("empty line") << QByteArray("") << QStringLiteral("''");
    QTest::newRow("no comma at all") << QByteArray("2030") << QStringLiteral("''");
    QTest::newRow("empty year field") << QByteArray(",\"1\",") << QStringLiteral("''");
    QTest::newRow("quoted year") << QByteArray("\"2030\",\"1\",") << QStringLiteral("'\"2030\"'");
    // A field in a single-byte encoding. The message must quote it as the shown column gives it.
    QTest::newRow("Cyrillic text in code page 1251")
        << QByteArray("\xC3\xEE\xE4 \xA8,\"1\",") << QStringLiteral("'Год Ё'");
    // Numeric years out of range are reported by their number instead of the quoted field.
    QTest::newRow("year 0") << QByteArray("0,\"1\",") << QStringLiteral("год 0");
    QTest::newRow("year beyond 9999 would wrap") << QByteArray("67566,\"1\",") << QStringLiteral("год 67566");
    QTest::newRow("negative year") << QByteArray("-2030,\"1\",") << QStringLiteral("год -2030");
}

void tst_Calendar::bad_year_fields_are_refused()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c.csv"));
    WriteFile(path, "h\r\n2029,\"5\",\r\n" + line + "\r\n2031,\"6\",\r\n");
    tCalendar cal;
    try {
        LoadCalendarFile(path, cal);
        QFAIL("the bad year line was accepted");
    } catch (const tError& e) {
        QVERIFY2(e.Message().contains(shown), qPrintable(e.Message()));
        QVERIFY2(e.Message().contains(QStringLiteral("строка 3")), qPrintable(e.Message()));
    }
    // Only the year before the bad line survives, so the load stops at the error without undoing
    // earlier years.
    QCOMPARE(Years(cal), QList<int>{2029});
}

// A second load replaces the items and does not merge them: 1 January 2030 is off only under the
// first file.
void tst_Calendar::a_load_replaces_the_calendar()
{
    tCalendar cal;
    LoadCalendarFile(FixtureFile(QStringLiteral("calendar-crlf.csv")), cal);
    QVERIFY(IsVyhodnoyDay(cal, true, EncodeDate(2030, 1, 1)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c.csv"));
    WriteFile(path, "h\n2030,\"2\",\n");
    LoadCalendarFile(path, cal);
    QCOMPARE(Years(cal), QList<int>{2030});
    QVERIFY(!IsVyhodnoyDay(cal, true, EncodeDate(2030, 1, 1)));
    QVERIFY(IsVyhodnoyDay(cal, true, EncodeDate(2030, 1, 2)));
}

// LoadCalendar finds settings.Calendar under the program directory's Data/Calend folder. The file
// name here is not ASCII, which tests that path handling.
void tst_Calendar::the_program_load_reads_the_named_file_under_data_calend()
{
    QTemporaryDir dir;
    const QString progDir = dir.path() + QLatin1Char('/');
    QVERIFY(QDir().mkpath(progDir + QStringLiteral("Data/Calend")));
    QVERIFY(QFile::copy(FixtureFile(QStringLiteral("calendar-crlf.csv")),
                        progDir + QStringLiteral("Data/Calend/календарь.csv")));
    tSettings settings;
    settings.Calendar = QStringLiteral("календарь.csv");
    tCalendar cal;
    LoadCalendar(settings, progDir, cal);
    QCOMPARE(Years(cal), (QList<int>{2030, 2031, 2030, 2032}));
}

// With settings as constructed, and then with a name that has no file, LoadCalendar throws nothing
// and the four fixture items stay.
void tst_Calendar::an_empty_name_or_a_missing_file_leaves_the_calendar_as_it_was()
{
    QTemporaryDir dir;
    const QString progDir = dir.path() + QLatin1Char('/');
    tCalendar cal;
    LoadCalendarFile(FixtureFile(QStringLiteral("calendar-crlf.csv")), cal);
    tSettings settings;
    LoadCalendar(settings, progDir, cal);
    QCOMPARE(cal.size(), size_t(4));
    settings.Calendar = QStringLiteral("missing.csv");
    LoadCalendar(settings, progDir, cal);
    QCOMPARE(cal.size(), size_t(4));
}

// Unlike LoadCalendar with a missing name, LoadCalendarFile on a path that does not exist throws
// tError.
void tst_Calendar::an_unreadable_path_is_an_error()
{
    QTemporaryDir dir;
    tCalendar cal;
    QVERIFY_THROWS_EXCEPTION(tError, LoadCalendarFile(dir.filePath(QStringLiteral("none.csv")), cal));
}

// Runs the tests without a GUI application object. The moc include is needed because Q_OBJECT is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_Calendar)
#include "tst_calendar.moc"
