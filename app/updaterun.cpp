/*
 * Reads the update site's address from config.ini and puts a calendar downloaded by the update
 * check into use.
 */
#include "app/updaterun.h"

#include "app/calendaruse.h"
#include "app/settingsfile.h"
#include "exchange/updatedescriptor.h"

QString DefaultSiteText()
{
    return TextKeyDefault(tTextKey::SiteUrl);
}

QUrl ConfiguredSite(const tSettingsFile& ini, QString& why)
{
    const QString text = ini.ReadText(tTextKey::SiteUrl);
    // A blank or whitespace-only address counts as unset: the reason goes to why and an empty QUrl
    // comes back.
    if (text.trimmed().isEmpty()) {
        why = QStringLiteral("источник обновлений не настроен: адрес сайта не задан");
        return QUrl();
    }
    return SiteUrl(text, &why);
}

QString ApplyUpdateResult(tVerResult& result, tSettingsFile& ini, tSettings& settings, tCalendar& cal)
{
    // Empty text: no calendar was downloaded, so nothing to apply.
    if (!result.CalendDownloaded) return QString();
    // The calendar is moved out of result.
    return UseNewCalendar(ini, settings, cal, result.CalendarName, std::move(result.Calendar));
}
