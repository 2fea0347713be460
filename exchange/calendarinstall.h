#pragma once
// Installing a production calendar file into "Data/Calend/": a download, a
// file the user picked or the calendar the program ships all pass the same
// checks (a plain name of the calendar pattern, at most 1 MiB, the strict
// reading of calendar/calendarcheck.h) before a byte reaches the folder.
// The file is written beside its final name and renamed over it only when
// whole, so a failure leaves every file as it was.

#include "calendar/calendar.h"
#include "core/progfiles.h"

#include <QByteArray>
#include <QString>

constexpr qint64 kCalendarCap = 1024 * 1024;

// Checks name and data and writes progDir/Data/Calend/name; returns the
// calendar the data hold. Throws tInputError for a bad name or content,
// tError when the file cannot be written (the path and the reason).
tCalendar InstallCalendarBytes(const QString& progDir, const QString& name, const QByteArray& data);

// A calendar file the user has (a download of their own), read and checked
// as InstallCalendarBytes checks it, not yet installed.
struct tCalendarFile {
    QString Name;        // the file's own name, which it is installed under
    QByteArray Bytes;
    tCalendar Calendar;
};
// Reads at most kCalendarCap bytes of sourcePath. Throws tInputError for
// whatever the installation would refuse (also a FIFO or a device, which
// are never opened), tError when a read fails.
tCalendarFile ReadCalendarFile(const QString& sourcePath);

// ReadCalendarFile, then installed under its own name. Returns that name;
// the calendar goes to cal.
QString InstallCalendarFile(const QString& progDir, const QString& sourcePath, tCalendar& cal);
