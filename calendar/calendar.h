#pragma once
// The production calendar: per year and month, the days off, read from a
// text file in "Data/Calend/". Payment dates that fall on a day off move to
// the next working day.

#include "core/datetime.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

struct tSettings;

struct tCalendarItem {
    uint16_t lGod = 0;
    // Index 1..12 = January..December: day numbers joined by single commas.
    QString lMesyac[13];
    // The same days as a table for the day-off test, which runs for every
    // day a payment date is tried on: bit d of element m is set when day d
    // of month m is off. Filled once, when the loaders add the year
    // (AppendCalendarYear); a year whose texts are set by hand has no table
    // (Indexed false) and is read from its texts.
    std::array<uint32_t, 13> DaysOff {};
    bool Indexed = false;
    // This year and every one before it were added so, each later than the
    // one before: the lookup may search the years by number.
    bool Ascending = false;
};

using tCalendar = std::vector<tCalendarItem>;

// Adds a year read from a file: its day-off table built from its texts.
// Whoever changes lGod or lMesyac of a year added so must add it afresh.
void AppendCalendarYear(tCalendar& cal, tCalendarItem item);

// Reads a calendar file into cal, replacing what it held. A year field that
// is not an integer stops the load with tError; the years read before stay.
// Throws tError when the file cannot be opened.
void LoadCalendarFile(const QString& path, tCalendar& cal);

// The program's load: the file named by settings.Calendar under
// progDir + "Data/Calend/". An empty name or a missing file leaves cal as it is.
void LoadCalendar(const tSettings& settings, const QString& progDir, tCalendar& cal);

// The day-off test: with useCalendar off, Saturday and Sunday; with it on,
// the days the calendar lists for that year, and for a year it does not
// list the days off the Labor Code fixes (calendar/projectedyear.h).
bool IsVyhodnoyDay(const tCalendar& cal, bool useCalendar, TDateTime date);

// The first and last year the calendar lists; both 0 when it lists none.
struct tCalendarYears {
    int First = 0;
    int Last = 0;
};
tCalendarYears CalendarYears(const tCalendar& cal);
// "1999–2026" (one year alone: "2026"); empty for no year.
QString CalendarYearsText(const tCalendar& cal);

// date itself when it is a working day, otherwise the first working day
// after it (the working-day payment date of a nominal date). The search
// looks at most kMaxDaysOffInARow days ahead; a calendar without a working
// day in them is overruled by the weekend rule.
constexpr int kMaxDaysOffInARow = 31;
TDateTime WorkingDayFrom(const tCalendar& cal, bool useCalendar, TDateTime date);
// The same for a date already decoded (ymd is date's).
TDateTime WorkingDayFrom(const tCalendar& cal, bool useCalendar, TDateTime date, tYMD ymd);
