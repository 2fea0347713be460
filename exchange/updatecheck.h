#pragma once
// The update check: the descriptor from the maker's site, the comparison of
// versions, and the download of a newer production calendar into
// "Data/Calend/". Asynchronous on the caller's thread; the caller waits for
// Finished. The check never changes config.ini or the calendar in use: a
// calendar it installed is handed over in the result (app/updaterun.h puts
// it into use), and every failure leaves every file as it was.

#include "calendar/calendar.h"
#include "core/datetime.h"
#include "exchange/calendarinstall.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class tHttpGet;
struct tSettings;

struct tVerResult {
    bool Ok = false;               // a descriptor was fetched
    bool IsNewer = false;          // its version is above the current one
    bool CalendDownloaded = false; // a calendar was downloaded and installed
    QString LastVer;
    TDateTime LastVerData;
    QString Url;
    // Beyond the record: why the check failed (Ok false); why a fetched
    // descriptor gives no announcement (a version or a date that does not
    // read); whether to announce; why the calendar step failed.
    QString Error;
    QString Problem;
    bool Announce = false;
    QString CalendarError;
    // The installed calendar, when CalendDownloaded.
    QString CalendarName;
    tCalendar Calendar;
};

struct tUpdateLimits {
    int InactivityMs = 10000;
    int DescriptorDeadlineMs = 15000;
    int CalendarDeadlineMs = 60000;
    qint64 DescriptorCap = 4096;
    qint64 CalendarCap = kCalendarCap;
};

class tUpdateCheck : public QObject {
    Q_OBJECT

public:
    // settings: Calendar is read, CalendarNew is set from the descriptor.
    tUpdateCheck(const QUrl& site, const QString& progDir, const QString& currentVersion, tSettings& settings,
                 const tUpdateLimits& limits = {}, QObject* parent = nullptr);
    ~tUpdateCheck() override;

    void Start();
    // "Отмена": the check ends as failed; nothing is installed.
    void Cancel();
    bool Done() const { return fDone; }
    tVerResult& Result() { return fResult; }

signals:
    void Finished();

private:
    void DescriptorDone();
    void CalendarStep();
    void CalendarDone();
    void Finish();

    QUrl fSite;
    QString fProgDir;
    QString fCurrent;
    tSettings& fSettings;
    tUpdateLimits fLimits;
    QNetworkAccessManager fNam;
    QPointer<tHttpGet> fGet;
    QString fCalendarName;
    tVerResult fResult;
    bool fStarted = false;
    bool fDone = false;
};

// Runs a check to its end in a local event loop that takes no user input
// (start-up, the command-line tool).
tVerResult RunUpdateCheck(const QUrl& site, const QString& progDir, const QString& currentVersion,
                          tSettings& settings, const tUpdateLimits& limits = {});
