// Years the production calendar does not list: the Labor Code's holidays
// with the moves of holidays that fall on a weekend; the payment dates of
// the shipped calendar's 2026 and the projected years after it; the notice
// a schedule with such dates carries.
//
// Weekdays and expected days were taken from a perpetual calendar, not
// from the code under test.

#include "app/calendaruse.h"
#include "calendar/calendar.h"
#include "calendar/projectedyear.h"
#include "tests/memoryloan.h"
#include "tests/testsupport.h"

#include <QDate>
#include <QtTest>

namespace {

const QString kNotice2026 = QStringLiteral(
    "Даты платежей после 2026: праздники по Трудовому кодексу, без переносов, которые правительство утвердит "
    "позже. Загрузите новый производственный календарь, когда он выйдет.");

// A calendar that lists 2029 alone, with 1 January as its only day off.
tCalendar Only2029()
{
    tCalendarItem y;
    y.lGod = 2029;
    y.lMesyac[1] = QStringLiteral("1");
    return {y};
}

QStringList Days(const QList<QDate>& dates)
{
    QStringList out;
    for (const QDate& d : dates) out << d.toString(QStringLiteral("dd.MM"));
    return out;
}

} // namespace

class tst_CalendarProjection : public QObject {
    Q_OBJECT

private slots:
    void a_year_the_calendar_lacks_has_the_labor_codes_holidays_data();
    void a_year_the_calendar_lacks_has_the_labor_codes_holidays();
    void projected_years_are_plausible_calendars();
    void the_projection_differs_from_the_file_only_by_decrees_data();
    void the_projection_differs_from_the_file_only_by_decrees();
    void payment_dates_follow_the_decree_and_then_the_code_data();
    void payment_dates_follow_the_decree_and_then_the_code();
    void the_log_tells_once_of_dates_after_the_calendar_data();
    void the_log_tells_once_of_dates_after_the_calendar();
    void a_repayment_does_not_repeat_the_notice();
};

void tst_CalendarProjection::a_year_the_calendar_lacks_has_the_labor_codes_holidays_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("dayOff");

    // 2027: 1 January is a Friday.
    QTest::newRow("2027: 8 January, a Friday") << QDate(2027, 1, 8) << true;
    QTest::newRow("2027: 11 January works: 2 and 3 January are not moved") << QDate(2027, 1, 11) << false;
    QTest::newRow("2027: 23 February, a Tuesday") << QDate(2027, 2, 23) << true;
    QTest::newRow("2027: 24 February works") << QDate(2027, 2, 24) << false;
    QTest::newRow("2027: 8 March, a Monday, stays") << QDate(2027, 3, 8) << true;
    QTest::newRow("2027: 9 March works") << QDate(2027, 3, 9) << false;
    QTest::newRow("2027: 1 May, a Saturday") << QDate(2027, 5, 1) << true;
    QTest::newRow("2027: Monday 3 May takes 1 May's day off") << QDate(2027, 5, 3) << true;
    QTest::newRow("2027: 4 May works") << QDate(2027, 5, 4) << false;
    QTest::newRow("2027: 9 May, a Sunday") << QDate(2027, 5, 9) << true;
    QTest::newRow("2027: Monday 10 May takes 9 May's day off") << QDate(2027, 5, 10) << true;
    QTest::newRow("2027: 11 May works") << QDate(2027, 5, 11) << false;
    QTest::newRow("2027: 12 June, a Saturday") << QDate(2027, 6, 12) << true;
    QTest::newRow("2027: Monday 14 June takes 12 June's day off") << QDate(2027, 6, 14) << true;
    QTest::newRow("2027: 15 June works") << QDate(2027, 6, 15) << false;
    QTest::newRow("2027: 4 November, a Thursday, stays") << QDate(2027, 11, 4) << true;
    QTest::newRow("2027: 5 November works") << QDate(2027, 11, 5) << false;
    QTest::newRow("2027: a plain Sunday") << QDate(2027, 3, 21) << true;
    QTest::newRow("2027: a plain Wednesday") << QDate(2027, 3, 17) << false;
    // 2028, a leap year: 4 November is a Saturday.
    QTest::newRow("2028: Monday 6 November takes 4 November's day off") << QDate(2028, 11, 6) << true;
    QTest::newRow("2028: 7 November works") << QDate(2028, 11, 7) << false;
    QTest::newRow("2028: 29 February, a Tuesday") << QDate(2028, 2, 29) << false;
    // 2030: 23 February is a Saturday.
    QTest::newRow("2030: Monday 25 February takes 23 February's day off") << QDate(2030, 2, 25) << true;
    QTest::newRow("2030: 26 February works") << QDate(2030, 2, 26) << false;
    // A year the calendar lists is taken exactly as listed.
    QTest::newRow("listed 2029: 1 January") << QDate(2029, 1, 1) << true;
    QTest::newRow("listed 2029: 2 January, a holiday it does not list") << QDate(2029, 1, 2) << false;
    QTest::newRow("listed 2029: Saturday 6 January, not listed") << QDate(2029, 1, 6) << false;
}

void tst_CalendarProjection::a_year_the_calendar_lacks_has_the_labor_codes_holidays()
{
    QFETCH(QDate, date);
    QFETCH(bool, dayOff);
    QCOMPARE(IsVyhodnoyDay(Only2029(), true, FromQDate(date)), dayOff);
    // The same without any calendar, except for the listed year.
    if (date.year() != 2029) QCOMPARE(IsVyhodnoyDay(tCalendar{}, true, FromQDate(date)), dayOff);
    // The setting off still means weekends only.
    QCOMPARE(IsVyhodnoyDay(Only2029(), false, FromQDate(date)), date.dayOfWeek() >= 6);
}

void tst_CalendarProjection::projected_years_are_plausible_calendars()
{
    // What a calendar must look like to be believed: 100 to 140 days off a
    // year, no run of more than 14 days off, working days in every month.
    // The Labor Code's year has 104 to 106 weekend days plus at most 14
    // holidays and moves; its longest run is the New Year's (at most
    // 1-10 January).
    for (int year = 1900; year <= 2200; ++year) {
        int off = 0;
        int run = 0;
        int longest = 0;
        for (QDate d(year, 1, 1); d.year() == year; d = d.addDays(1)) {
            const bool dayOff = IsProjectedDayOff({year, d.month(), d.day()});
            off += dayOff;
            run = dayOff ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        QVERIFY2(off >= 100 && off <= 140, qPrintable(QStringLiteral("%1: %2 days off").arg(year).arg(off)));
        QVERIFY2(longest <= 10, qPrintable(QStringLiteral("%1: %2 days off in a row").arg(year).arg(longest)));
        for (int m = 1; m <= 12; ++m) {
            const uint32_t all = ((1u << QDate(year, m, 1).daysInMonth()) - 1) << 1;
            QVERIFY2((ProjectedYear(year)[m] & all) != all, qPrintable(QStringLiteral("%1-%2").arg(year).arg(m)));
        }
    }
}

void tst_CalendarProjection::the_projection_differs_from_the_file_only_by_decrees_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QStringList>("fileOnly");       // days off the file lists and the code does not
    QTest::addColumn<QStringList>("projectedOnly");  // days off the code gives and the file does not

    // The years of the present holiday law. The file's own days off are the
    // decrees' moves (January's weekend holidays and bridges); the code's
    // own are weekend holidays whose day off a decree put elsewhere, or a
    // Saturday a decree made a working day. 2021 lists 8 March as "8*", a
    // shortened working day, which it was not: a fault of the public data.
    // 2022-2025 list no decree's moves at all.
    QTest::newRow("2013") << 2013 << QStringList{"02.05", "03.05", "10.05"} << QStringList{"25.02"};
    QTest::newRow("2014") << 2014 << QStringList{"02.05", "13.06", "03.11"} << QStringList{"24.02"};
    QTest::newRow("2015") << 2015 << QStringList{"09.01", "04.05"} << QStringList{};
    QTest::newRow("2016") << 2016 << QStringList{"22.02", "07.03", "03.05"} << QStringList{"20.02"};
    QTest::newRow("2017") << 2017 << QStringList{"24.02", "08.05"} << QStringList{};
    QTest::newRow("2018") << 2018 << QStringList{"09.03", "30.04", "02.05", "11.06", "31.12"}
                          << QStringList{"28.04", "09.06", "29.12"};
    QTest::newRow("2019") << 2019 << QStringList{"02.05", "03.05", "10.05"} << QStringList{"25.02"};
    QTest::newRow("2020") << 2020 << QStringList{"04.05", "05.05"} << QStringList{};
    QTest::newRow("2021") << 2021 << QStringList{} << QStringList{"08.03"};
    for (int year = 2022; year <= 2025; ++year)
        QTest::newRow(qPrintable(QString::number(year))) << year << QStringList{} << QStringList{};
}

void tst_CalendarProjection::the_projection_differs_from_the_file_only_by_decrees()
{
    QFETCH(int, year);
    QFETCH(QStringList, fileOnly);
    QFETCH(QStringList, projectedOnly);
    const QString path = SharedDataFile(QStringLiteral("calendar-20191112T1252.csv"));
    if (path.isEmpty()) QSKIP("the shared calendar file is not beside this clone");
    tCalendar cal;
    LoadCalendarFile(path, cal);
    QList<QDate> inFile;
    QList<QDate> inCode;
    for (QDate d(year, 1, 1); d.year() == year; d = d.addDays(1)) {
        const bool file = IsVyhodnoyDay(cal, true, FromQDate(d));
        const bool code = IsProjectedDayOff({year, d.month(), d.day()});
        if (file && !code) inFile << d;
        if (code && !file) inCode << d;
    }
    QCOMPARE(Days(inFile), fileOnly);
    QCOMPARE(Days(inCode), projectedOnly);
}

void tst_CalendarProjection::payment_dates_follow_the_decree_and_then_the_code_data()
{
    QTest::addColumn<QString>("issued");
    QTest::addColumn<int>("row");
    QTest::addColumn<QDate>("working");

    // 01.01.2027 (projected): 1-8 January are holidays, 9 and 10 January
    // a Saturday and a Sunday: Monday 11 January.
    QTest::newRow("01.12.2026: New Year 2027") << "01.12.2026" << 1 << QDate(2027, 1, 11);
    // 14.06.2027 (projected): 12 June is a Saturday, so Monday 14 June is
    // its day off: Tuesday 15 June.
    QTest::newRow("14.12.2026: June 2027") << "14.12.2026" << 6 << QDate(2027, 6, 15);
    // 09.03.2026 (the decree): 8 March is a Sunday, Monday 9 March its
    // day off: Tuesday 10 March.
    QTest::newRow("09.02.2026: March 2026") << "09.02.2026" << 1 << QDate(2026, 3, 10);
    // 09.01.2026 (the decree): 3 January's day off moved to Friday 9
    // January, then a weekend: Monday 12 January.
    QTest::newRow("09.12.2025: January 2026") << "09.12.2025" << 1 << QDate(2026, 1, 12);
    // 31.12.2026 (the decree: 4 January's day off), then 1-8 January 2027
    // (projected) and the weekend of 9 and 10 January: Monday 11 January.
    QTest::newRow("31.12.2025: from the decree's year into a projected one")
        << "31.12.2025" << 12 << QDate(2027, 1, 11);
}

void tst_CalendarProjection::payment_dates_follow_the_decree_and_then_the_code()
{
    QFETCH(QString, issued);
    QFETCH(int, row);
    QFETCH(QDate, working);
    tMemorySession s;
    s.Calendar = LoadShippedCalendar();
    s.Settings.UseCalendar = true;
    s.Raschet("100000", "14,5", "12", qPrintable(issued));
    QCOMPARE(ToQDate(s.Kredit.GetDataWS(row)), working);
}

void tst_CalendarProjection::the_log_tells_once_of_dates_after_the_calendar_data()
{
    QTest::addColumn<QString>("issued");
    QTest::addColumn<QString>("srok");
    QTest::addColumn<bool>("useCalendar");
    QTest::addColumn<bool>("noCalendar");
    QTest::addColumn<QString>("notice");

    QTest::newRow("the last payment 09.12.2026") << "09.02.2026" << "10" << true << false << QString();
    QTest::newRow("a payment in 2027") << "09.02.2026" << "11" << true << false << kNotice2026;
    QTest::newRow("31.12.2026 moved into 2027") << "31.12.2025" << "12" << true << false << kNotice2026;
    QTest::newRow("a 20-year mortgage") << "15.12.2026" << "240" << true << false << kNotice2026;
    QTest::newRow("the calendar off") << "01.12.2026" << "12" << false << false << QString();
    QTest::newRow("no calendar: no last year to name") << "01.12.2026" << "12" << true << true << QString();
}

void tst_CalendarProjection::the_log_tells_once_of_dates_after_the_calendar()
{
    QFETCH(QString, issued);
    QFETCH(QString, srok);
    QFETCH(bool, useCalendar);
    QFETCH(bool, noCalendar);
    QFETCH(QString, notice);
    tMemorySession s;
    if (!noCalendar) s.Calendar = LoadShippedCalendar();
    s.Settings.UseCalendar = useCalendar;
    s.Raschet("100000", "14,5", qPrintable(srok), qPrintable(issued));
    QVERIFY(s.View.Log.size() >= 7);
    // After the six lines of the coefficients and the ПСК.
    if (notice.isEmpty()) {
        QCOMPARE(s.View.Log.size(), 7);
    } else {
        QCOMPARE(s.View.Log.size(), 8);
        QCOMPARE(s.View.Log.last(), notice);
    }
}

void tst_CalendarProjection::a_repayment_does_not_repeat_the_notice()
{
    tMemorySession s;
    s.Calendar = LoadShippedCalendar();
    s.Settings.UseCalendar = true;
    s.Raschet("100000", "14,5", "12", "01.12.2026");
    s.Commands().VnestiDosr(D("15.03.2027"), QStringLiteral("5000"), 1, false);
    QCOMPARE(s.View.Log.count(kNotice2026), 1);
}

QTEST_GUILESS_MAIN(tst_CalendarProjection)
#include "tst_calendar_projection.moc"
