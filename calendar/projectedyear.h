#pragma once
// Days off of a year the production calendar does not list (a year after
// the file's last one, or any year when there is no file): the rules that
// hold every year by the Labor Code, art. 112, without the moves that each
// year's decree adds.
//
//   - Saturdays and Sundays;
//   - the non-working holidays 1-8 January, 23 February, 8 March, 1 May,
//     9 May, 12 June and 4 November;
//   - a holiday other than January's that falls on a Saturday or Sunday
//     gives its day off to the next working day after it (9 May 2027, a
//     Sunday, makes Monday 10 May a day off). January's holidays on a
//     weekend are moved by each year's decree, which cannot be foreseen:
//     they stay plain weekends.
//
// A year is built once, on its first use, and then read as a table.

#include "core/datetime.h"

#include <QString>

#include <array>
#include <cstdint>

// Bit d of element m (1..12) is set when day d of month m is a day off.
using tYearDaysOff = std::array<uint32_t, 13>;

// The projection of one year, computed afresh.
tYearDaysOff ProjectYear(int year);
// The same, built once per year and kept for the rest of the run (years
// 1..9999: the day-off test asks for no other).
const tYearDaysOff& ProjectedYear(int year);
// The same for the day-off test, which asks year after year: the year last
// asked for by this thread is kept at hand, without the lock.
const tYearDaysOff& ProjectedYearAtHand(int year);
bool IsProjectedDayOff(const tYMD& date);

// What the user is told when payment dates lie after lastYear, the last
// year the calendar lists.
QString ProjectedDatesText(int lastYear);
