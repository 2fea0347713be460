/*
 * Runs the update check as a chain of asynchronous steps on the caller's thread. Start fetches the
 * descriptor, and DescriptorDone fills the result from it. CalendarStep then decides whether a
 * calendar must be downloaded, and CalendarDone installs it. fGet holds the one download in
 * flight, and each step's handler clears it. Every path ends in Finish, which emits Finished once;
 * Cancel can cut the chain short at either download. RunUpdateCheck drives the whole chain in a
 * local event loop.
 */
#include "exchange/updatecheck.h"

#include "calendar/calendarname.h"
#include "core/errors.h"
#include "core/settings.h"
#include "exchange/httpget.h"
#include "exchange/updatedescriptor.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>

tUpdateCheck::tUpdateCheck(const QUrl& site, const QString& progDir, const QString& currentVersion,
                           tSettings& settings, const tUpdateLimits& limits, QObject* parent)
    : QObject(parent), fSite(site), fProgDir(progDir), fCurrent(currentVersion), fSettings(settings), fLimits(limits)
{
    // The system's proxy settings, as the program's other network users.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    // A local test server is reached directly, never through a proxy.
    if (fSite.host() == QLatin1String("127.0.0.1")) fNam.setProxy(QNetworkProxy::NoProxy);
}

tUpdateCheck::~tUpdateCheck()
{
    // fGet is null once a handler has taken its download, so only a download still in flight is
    // deleted here.
    delete fGet.data();
}

void tUpdateCheck::Start()
{
    // A second Start does nothing, so only one descriptor download is ever made.
    if (fStarted) return;
    fStarted = true;
    fGet = new tHttpGet(fNam, SiteFileUrl(fSite, QStringLiteral("dwrt.update")),
                        {fLimits.InactivityMs, fLimits.DescriptorDeadlineMs, fLimits.DescriptorCap}, this);
    // Queued, so the handler runs later from the event loop rather than inside tHttpGet's own
    // emit, and can deleteLater it.
    connect(fGet, &tHttpGet::Finished, this, &tUpdateCheck::DescriptorDone, Qt::QueuedConnection);
}

void tUpdateCheck::Cancel()
{
    if (fDone) return;
    if (fGet) {
        // Disconnected first, so the abort cannot reach DescriptorDone or CalendarDone after the
        // check has ended.
        fGet->disconnect(this);
        fGet->Abort(QStringLiteral("отменено"));
    }
    // Ok shows which step was cut short: false means the descriptor, true means the calendar,
    // whose descriptor values are kept.
    if (!fResult.Ok) fResult.Error = QStringLiteral("проверка отменена");
    else fResult.CalendarError = QStringLiteral("загрузка календаря отменена");
    Finish();
}

void tUpdateCheck::DescriptorDone()
{
    // fGet is cleared before anything else, so Cancel and the destructor no longer touch this
    // download; deleteLater keeps the body readable below.
    tHttpGet* get = fGet;
    fGet = nullptr;
    get->deleteLater();
    if (!get->Ok()) {
        fResult.Error = get->Error();
        Finish();
        return;
    }
    const tDescriptor d = ParseDescriptor(get->Body());
    if (!d.HasLastVer) {
        fResult.Error = QStringLiteral("ответ сервера не похож на файл описания обновлений");
        Finish();
        return;
    }
    // Ok is true from here even when the version or date does not read; those cases go to Problem
    // instead.
    fResult.Ok = true;
    fResult.LastVer = d.LastVer;
    fResult.Url = d.Url;
    QVersionNumber last, current;
    const bool dateOk = ParseVersionDate(d.LastVerData, fResult.LastVerData);
    // The versions are compared normalized: a site version of 1.2 against a current 1.1.9 gives
    // IsNewer. If the current version does not read, IsNewer stays false with no Problem.
    if (!ParseVersion(d.LastVer, last))
        fResult.Problem = QStringLiteral("версия на сайте «%1» не распознана").arg(d.LastVer.left(40));
    else if (ParseVersion(fCurrent, current))
        fResult.IsNewer = QVersionNumber::compare(current, last) < 0;
    // The date only matters for an announcement, so a bad date is a problem only for a newer
    // version.
    if (fResult.Problem.isEmpty() && fResult.IsNewer && !dateOk)
        fResult.Problem = QStringLiteral("дата выпуска на сайте «%1» не распознана").arg(d.LastVerData.left(40));
    fResult.Announce = fResult.IsNewer && fResult.Problem.isEmpty();

    // A name that is not a calendar file name counts as no name at all.
    if (d.HasCalend && IsCalendarFileName(d.Calend.trimmed())) fSettings.CalendarNew = d.Calend.trimmed();
    // The calendar step runs whether or not there is an announcement.
    CalendarStep();
}

void tUpdateCheck::CalendarStep()
{
    const QString& inUse = fSettings.Calendar;
    // An empty name in use gives stamp 0, which never counts as up to date. If the stamps are
    // equal but the file is missing, it is downloaded again.
    const int64_t oldStamp = inUse.isEmpty() ? 0 : CalendarStamp(inUse);
    const int64_t newStamp = CalendarStamp(fSettings.CalendarNew);
    if (oldStamp != 0 && oldStamp >= newStamp && QFileInfo::exists(CalendarPath(fProgDir, inUse))) {
        Finish();
        return;
    }
    // Example: the descriptor gave no usable name and CalendarNew was already empty.
    if (fSettings.CalendarNew.isEmpty() || !IsCalendarFileName(fSettings.CalendarNew)) {
        Finish();
        return;
    }
    fCalendarName = fSettings.CalendarNew;
    fGet = new tHttpGet(fNam, SiteFileUrl(fSite, fCalendarName),
                        {fLimits.InactivityMs, fLimits.CalendarDeadlineMs, fLimits.CalendarCap}, this);
    connect(fGet, &tHttpGet::Finished, this, &tUpdateCheck::CalendarDone, Qt::QueuedConnection);
}

void tUpdateCheck::CalendarDone()
{
    tHttpGet* get = fGet;
    fGet = nullptr;
    get->deleteLater();
    if (!get->Ok()) {
        fResult.CalendarError = QStringLiteral("календарь %1 не загружен: %2").arg(fCalendarName, get->Error());
        Finish();
        return;
    }
    try {
        fResult.Calendar = InstallCalendarBytes(fProgDir, fCalendarName, get->Body());
        fResult.CalendarName = fCalendarName;
        fResult.CalendDownloaded = true;
    } catch (const tError& e) {
        fResult.CalendarError = QStringLiteral("календарь %1 не установлен: %2").arg(fCalendarName, e.Message());
    }
    Finish();
}

void tUpdateCheck::Finish()
{
    // Finish runs once, whether reached from a handler or from Cancel.
    if (fDone) return;
    fDone = true;
    emit Finished();
}

tVerResult RunUpdateCheck(const QUrl& site, const QString& progDir, const QString& currentVersion,
                          tSettings& settings, const tUpdateLimits& limits)
{
    tUpdateCheck check(site, progDir, currentVersion, settings, limits);
    QEventLoop loop;
    QObject::connect(&check, &tUpdateCheck::Finished, &loop, &QEventLoop::quit);
    check.Start();
    // Skips the loop for a check that has already finished, since its quit would come before exec
    // and be lost.
    if (!check.Done()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    return std::move(check.Result());
}
