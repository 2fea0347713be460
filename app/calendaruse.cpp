#include "app/calendaruse.h"

#include "app/settingsfile.h"
#include "core/errors.h"
#include "core/settings.h"
#include "calendar/calendarcheck.h"
#include "calendar/calendarname.h"
#include "exchange/calendarinstall.h"

#include <QFile>
#include <QFileInfo>

QString ShippedCalendarName()
{
    return QStringLiteral("calendar-20261214T1340.csv");
}

namespace {

QByteArray ShippedBytes()
{
    QFile shipped(QStringLiteral(":/shipped/Calend/") + ShippedCalendarName());
    return shipped.open(QIODevice::ReadOnly) ? shipped.readAll() : QByteArray();
}

} // namespace

tCalendar LoadShippedCalendar()
{
    return CheckedCalendar(ShippedBytes());
}

QString UseNewCalendar(tSettingsFile& ini, tSettings& settings, tCalendar& cal, const QString& name,
                       tCalendar fresh)
{
    QString error;
    try {
        if (settings.Calendar != name) ini.WriteText(tTextKey::Calendar, name);
    } catch (const tError& e) {
        error = e.Message();
    }
    settings.Calendar = name;
    cal = std::move(fresh);
    return error;
}

bool ShippedCalendarWanted(const tSettings& settings, const QString& progDir)
{
    if (settings.Calendar.isEmpty()) return true;
    if (!IsCalendarFileName(settings.Calendar)) return false;
    return CalendarStamp(ShippedCalendarName()) > CalendarStamp(settings.Calendar)
        || !QFileInfo::exists(CalendarPath(progDir, settings.Calendar));
}

QString InstallShippedCalendar(const QString& progDir, tSettingsFile& ini, tSettings& settings, tCalendar& cal)
{
    if (!ShippedCalendarWanted(settings, progDir)) return QString();
    const QString name = ShippedCalendarName();
    try {
        tCalendar fresh = InstallCalendarBytes(progDir, name, ShippedBytes());
        return UseNewCalendar(ini, settings, cal, name, std::move(fresh));
    } catch (const tError& e) {
        return e.Message();
    }
}
