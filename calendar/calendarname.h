#pragma once
// Names of calendar files in "Data/Calend/". A name can come from the
// network (the update check), from config.ini or from a file the user
// picked, and becomes part of a path: only a plain name of one fixed
// pattern is ever used, so no name can reach outside that folder or
// overwrite the database, the settings or the program.

#include <QString>

#include <cstdint>

// A plain file name: no folder part, no drive, no control characters.
bool IsPlainFileName(const QString& name);

// letters, digits, '_' and '-', then '-', an 8-digit date stamp, an
// optional "Thhmm" and ".csv" (ASCII only): calendar-20191112T1252.csv.
bool IsCalendarFileName(const QString& name);

// The date stamp of such a name (20191112); 0 for any other name.
int64_t CalendarStamp(const QString& name);
