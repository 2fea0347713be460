#include "engine/calendarnotice.h"

#include "calendar/projectedyear.h"
#include "core/settings.h"
#include "engine/kredit.h"

#include <algorithm>

tCalendarNotice CalendarNotice(const tKredit& k)
{
    tCalendarNotice notice;
    if (!k.Settings() || !k.Settings()->UseCalendar) return notice;
    const int lastYear = CalendarYears(k.Calendar()).Last;
    if (lastYear == 0) return notice;
    const int last = std::min(k.LastPlatez(), k.PlatezCount() - 1);
    // A date after the last listed year is one after its 31 December (no
    // date comes after a year past 9999).
    TDateTime lastListed;
    if (!TryEncodeDate(lastYear, 12, 31, lastListed)) return notice;
    for (int i = 1; i <= last; ++i) {
        if (k.GetDataWS(i) <= lastListed) continue;
        notice.LastYear = lastYear;
        notice.Text = ProjectedDatesText(lastYear);
        break;
    }
    return notice;
}
