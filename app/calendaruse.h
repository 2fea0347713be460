#pragma once
// Putting a newly installed production calendar into use, and the calendar
// the program ships (1999-2025, built from the public data by
// scripts/make-calendar.py, kept in data/Calend/ and compiled in), which a
// program folder without a calendar gets on its start, so that public
// holidays move payment dates from the first calculation on.

#include "calendar/calendar.h"

#include <QString>

class tSettingsFile;
struct tSettings;

// The shipped calendar's file name.
QString ShippedCalendarName();

// The shipped calendar in memory only (a reading command on a folder that
// has none computes as the program would after installing it).
tCalendar LoadShippedCalendar();

// "Calendar" in config.ini, the record and the calendar in memory switch
// to name / fresh, at once. When config.ini cannot be written the calendar
// is still used for this run; the error text is returned (empty when fine).
QString UseNewCalendar(tSettingsFile& ini, tSettings& settings, tCalendar& cal, const QString& name,
                       tCalendar fresh);

// When settings.Calendar is empty: installs the shipped calendar into
// progDir/Data/Calend/ and puts it into use. Returns the error that
// stopped it (the calendar then stays as it was), or an empty text.
QString InstallShippedCalendar(const QString& progDir, tSettingsFile& ini, tSettings& settings, tCalendar& cal);
