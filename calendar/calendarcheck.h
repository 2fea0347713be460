#pragma once
// The strict reading of a calendar that is about to replace the one in use
// (a download, a file the user picked, the calendar the program ships).
// The everyday loader forgives a lot (a missing field is an empty month);
// a calendar that replaces a good one must prove itself whole: a header
// line, at least one year, each year line with its twelve quoted month
// fields, every day within its month, no year twice, and each year
// plausible: 100 to 140 days off, no more than 14 in a row, working days
// in every month. An error page, a captive portal's login page, a cut
// download or a file that marks every day off fails here.

#include "calendar/calendar.h"

#include <QByteArray>

// The calendar the bytes hold; throws tError saying what is wrong and on
// which line.
tCalendar CheckedCalendar(const QByteArray& data);
