#pragma once
// Dates as a whole-day count since 30 December 1899 (day 0), the day count of
// the platform's TDateTime without a time of day. Every date the engine
// handles is a whole day: the issue date is taken without its time, and the
// database and the dialog hand over whole days too.

#include <cstdint>

class QDate;

class TDateTime {
public:
    constexpr TDateTime() = default;
    static constexpr TDateTime FromDays(int32_t days) { TDateTime d; d.fDays = days; return d; }
    constexpr int32_t Days() const { return fDays; }
    friend constexpr bool operator==(TDateTime a, TDateTime b) { return a.fDays == b.fDays; }
    friend constexpr bool operator!=(TDateTime a, TDateTime b) { return a.fDays != b.fDays; }
    friend constexpr bool operator<(TDateTime a, TDateTime b) { return a.fDays < b.fDays; }
    friend constexpr bool operator<=(TDateTime a, TDateTime b) { return a.fDays <= b.fDays; }
    friend constexpr bool operator>(TDateTime a, TDateTime b) { return a.fDays > b.fDays; }
    friend constexpr bool operator>=(TDateTime a, TDateTime b) { return a.fDays >= b.fDays; }

private:
    int32_t fDays = 0;
};

struct tYMD {
    int year = 0;
    int month = 0;
    int day = 0;
};

// Inline, as the day helpers below: a schedule asks them several times a
// row.
constexpr bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}
constexpr int DaysInAMonth(int year, int month)
{
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year)) return 29;
    return days[month - 1];
}
constexpr int DaysInAYear(int year)
{
    return IsLeapYear(year) ? 366 : 365;
}
// A valid Gregorian date of years 1..9999; throws tInputError with a Russian
// message otherwise (an invalid date is rejected, never rolled over).
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeDate(int year, int month, int day, TDateTime& out);
tYMD DecodeDate(TDateTime d);
// Same day n months later; a day the target month lacks becomes its last day.
TDateTime IncMonth(TDateTime d, int months);
// The same from a date already decoded (a valid one).
TDateTime IncMonth(const tYMD& d, int months);
// Calendar months from one date's month to another's, the days left out:
// IncMonth(from, n) lies in the month n of them on.
inline int MonthsApart(const tYMD& from, const tYMD& to) { return (to.year - from.year) * 12 + to.month - from.month; }
constexpr TDateTime IncDay(TDateTime d, int days)
{
    return TDateTime::FromDays(d.Days() + days);
}
// 1 = Monday ... 7 = Sunday.
constexpr int DayOfTheWeek(TDateTime d)
{
    // Day 0 (30.12.1899) was a Saturday.
    int w = (d.Days() + 5) % 7; // 0 = Monday
    if (w < 0) w += 7;
    return w + 1;
}

QDate ToQDate(TDateTime d);
TDateTime FromQDate(const QDate& q);
