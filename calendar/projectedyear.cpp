#include "calendar/projectedyear.h"

#include <map>
#include <mutex>

namespace {

struct tHoliday {
    int month;
    int day;
};

// Art. 112: the non-working holidays other than January's.
constexpr tHoliday kHolidays[] = {{2, 23}, {3, 8}, {5, 1}, {5, 9}, {6, 12}, {11, 4}};

bool IsOff(const tYearDaysOff& y, const tYMD& d)
{
    return (y[d.month] >> d.day) & 1u;
}

void SetOff(tYearDaysOff& y, const tYMD& d)
{
    y[d.month] |= 1u << d.day;
}

} // namespace

tYearDaysOff ProjectYear(int year)
{
    tYearDaysOff y{};
    for (int m = 1; m <= 12; ++m)
        for (int d = 1, n = DaysInAMonth(year, m); d <= n; ++d)
            if (DayOfTheWeek(EncodeDate(year, m, d)) >= 6) SetOff(y, {year, m, d});
    for (int d = 1; d <= 8; ++d) SetOff(y, {year, 1, d});
    for (const tHoliday& h : kHolidays) SetOff(y, {year, h.month, h.day});
    // A holiday on a weekend: its day off goes to the first day after it
    // that is off for no other reason (with these dates, always a Monday).
    for (const tHoliday& h : kHolidays) {
        const TDateTime holiday = EncodeDate(year, h.month, h.day);
        if (DayOfTheWeek(holiday) < 6) continue;
        TDateTime next = IncDay(holiday, 1);
        while (IsOff(y, DecodeDate(next))) next = IncDay(next, 1);
        SetOff(y, DecodeDate(next));
    }
    return y;
}

const tYearDaysOff& ProjectedYear(int year)
{
    // A map's nodes stay where they are while others are added, so a year
    // once built may be held by reference.
    static std::mutex lock;
    static std::map<int, tYearDaysOff> built;
    const std::lock_guard<std::mutex> guard(lock);
    auto it = built.find(year);
    if (it == built.end()) it = built.emplace(year, ProjectYear(year)).first;
    return it->second;
}

const tYearDaysOff& ProjectedYearAtHand(int year)
{
    // The days a payment date is tried on come year after year.
    thread_local int lastYear = 0;
    thread_local const tYearDaysOff* last = nullptr;
    if (year != lastYear) {
        last = &ProjectedYear(year);
        lastYear = year;
    }
    return *last;
}

bool IsProjectedDayOff(const tYMD& date)
{
    return IsOff(ProjectedYearAtHand(date.year), date);
}

QString ProjectedDatesText(int lastYear)
{
    return QStringLiteral("Даты платежей после %1: праздники по Трудовому кодексу, без переносов, которые "
                          "правительство утвердит позже. Загрузите новый производственный календарь, когда он выйдет.")
        .arg(lastYear);
}
