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

#include <memory>

// The program version without its last number ("1.1.5" of 1.1.5.29).
QString VersionText();

class tSession {
public:
    explicit tSession(IKreditView& view);
    ~tSession();

    // Start-up: folders, settings file (created on the first start, when the
    // record stays at its zero values), database, loan count and, unless
    // loadCalendar is false, the production calendar. Throws tError, and
    // keeps its message in StartError.
    void Start(const QString& progDir, bool loadCalendar = true);

    // The engine for a user command. After a start-up that failed it throws
    // the start-up error again, so the command changes nothing.
    tEngine& Commands();
    bool Started() const { return Engine != nullptr; }
    QString StartError;

    QString ProgDir;
    tProgramSettings Settings;
    tCalendar Calendar;
    bool FirstStart = false;
    std::unique_ptr<tSettingsFile> IniFile;
    std::unique_ptr<tDatabase> Db;
    std::unique_ptr<tKreditStore> Store;
    std::unique_ptr<tFirebirdPort> Port;
    tKredit Kredit;
    std::unique_ptr<tEngine> Engine;

private:
    void StartSteps(const QString& progDir, bool loadCalendar);
    IKreditView& fView;
};
