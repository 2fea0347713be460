#pragma once
// What the program holds for a whole run: the program folder, the settings
// file and record, the database, the production calendar, the one loan
// object and the engine. The main window and velmora-calc start it the same
// way.

#include "app/firebirdport.h"
#include "app/settingsfile.h"
#include "calendar/calendar.h"
#include "engine/engine.h"
#include "engine/kredit.h"
#include "app/windowsettings.h"
#include "storage/database.h"
#include "storage/kreditstore.h"

#include <functional>
#include <QStringList>

#include <memory>

// The program version without its last number ("1.1.5" of 1.1.5.29).
QString VersionText();

// How a start behaves where the program and the command-line tool differ.
struct tStartOptions {
    // Load the production calendar named by the settings.
    bool LoadCalendar = true;
    // A folder without a calendar setting gets the calendar the program
    // ships (app/calendaruse.h).
    bool InstallShippedCalendar = true;
    // Create config.ini on the first start (the program); without it a
    // missing file is read as its defaults and nothing is written.
    bool CreateSettings = true;
    // Take the settings as the file holds them on the first start too,
    // instead of the zeroed record of the program's first run; and refuse
    // a config.ini that cannot be read or parsed (tSettingsFile::Check).
    bool SettingsAsFiled = false;
    // How long to wait for a database another copy holds, and what to do
    // when the wait starts (tDatabase::SetBusyWait).
    int BusyWaitMs = 0;
    std::function<void()> OnBusyWait;
    std::function<bool()> KeepWaiting;
};

class tSession {
public:
    explicit tSession(IKreditView& view);
    ~tSession();

    // Start-up: folders, settings file (created on the first start, when the
    // record stays at its zero values but for the calendar switch), database,
    // loan count and, unless loadCalendar is false, the production calendar.
    // Throws tError, and keeps its message in StartError.
    void Start(const QString& progDir, bool loadCalendar = true);
    void Start(const QString& progDir, const tStartOptions& options);

    // The one way to the engine, for a command or a read of the loan it
    // holds. After a start-up that failed it throws the start-up error
    // again, so the command changes nothing.
    tEngine& Commands();
    QString StartError;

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
    bool EngineReady() const { return fEngine != nullptr; }
    // config.ini names a calendar file that is not a calendar file name
    // (calendar/calendarname.h): no calendar was loaded.
    bool CalendarRefused = false;
    // Why the shipped calendar could not be installed (empty when it was,
    // or when none was needed).
    QString CalendarNote;

    QString ProgDir;
    tProgramSettings Settings;
    tCalendar Calendar;
    bool FirstStart = false;
    std::unique_ptr<tSettingsFile> IniFile;
    std::unique_ptr<tDatabase> Db;
    std::unique_ptr<tKreditStore> Store;
    std::unique_ptr<tFirebirdPort> Port;
    tKredit Kredit;

private:
    std::unique_ptr<tEngine> fEngine;
    void StartSteps(const QString& progDir, const tStartOptions& options);
    IKreditView& fView;
    bool fSettingsReady = false;
};
