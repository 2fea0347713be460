#pragma once
// What the program holds for a whole run: the program folder, the settings
// file and record, the database, the production calendar, the one loan
// object and the engine. The main window and velmora-calc start it the same
// way.

#include "app/settingsfile.h"
#include "calendar/calendar.h"
#include "engine/engine.h"
#include "engine/kredit.h"
#include "engine/settings.h"
#include "storage/database.h"
#include "storage/kreditstore.h"

#include <QStringList>

#include <memory>

// The program version without its last number ("1.1.5" of 1.1.5.29).
QString VersionText();

class tSession {
public:
    explicit tSession(IKreditView& view);
    ~tSession();

    // Start-up: folders, settings file (created on the first start, when the
    // record stays at its zero values), database, loan count and, unless
    // loadCalendar is false, the production calendar. Throws tError.
    void Start(const QString& progDir, bool loadCalendar = true);
    // Shutdown: the engine goes, the database is closed. Safe to repeat.
    void Stop();
    // "Перестроить БД": the five tables dropped and created empty; no loan
    // is selected or current afterwards, so nothing can be written under a
    // number that no longer exists.
    void RebuildDB();

    // The catalogue list items of the stored loans, by number (the rate of
    // an unnamed loan with the decimal comma).
    QStringList KreditListItems();

    // What start-up reached: the settings file opened (read or created),
    // the engine ready (the database opened).
    bool SettingsReady() const { return fSettingsReady; }
    bool EngineReady() const { return Engine != nullptr; }
    // config.ini names a calendar file that is not a plain file name: no
    // calendar was loaded.
    bool CalendarRefused = false;

    QString ProgDir;
    tSettings Settings;
    tCalendar Calendar;
    bool FirstStart = false;
    std::unique_ptr<tSettingsFile> IniFile;
    std::unique_ptr<tDatabase> Db;
    std::unique_ptr<tKreditStore> Store;
    tKredit Kredit;
    std::unique_ptr<tEngine> Engine;

private:
    IKreditView& fView;
    bool fSettingsReady = false;
};
