#include "app/session.h"

#include "app/calendaruse.h"
#include "calendar/calendarname.h"
#include "app/progdir.h"
#include "app/signalexit.h"
#include "core/errors.h"
#include "core/progfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

QString VersionText()
{
    const QStringList parts = QStringLiteral(VELMORA_VERSION).split(QLatin1Char('.'));
    return parts.mid(0, 3).join(QLatin1Char('.'));
}

tSession::tSession(IKreditView& view) : fView(view) {}

tSession::~tSession() = default;

tEngine& tSession::Commands()
{
    if (!fEngine)
        throw tError(StartError.isEmpty() ? QStringLiteral("Программа не запущена") : StartError);
    return *fEngine;
}

void tSession::Start(const QString& progDir, bool loadCalendar)
{
    tStartOptions options;
    options.LoadCalendar = loadCalendar;
    Start(progDir, options);
}

void tSession::Start(const QString& progDir, const tStartOptions& options)
{
    try {
        StartSteps(progDir, options);
    } catch (const tError& e) {
        StartError = e.Message();
        fEngine.reset();
        throw;
    }
}

void tSession::StartSteps(const QString& progDir, const tStartOptions& options)
{
    ProgDir = NormalizeProgDir(progDir);
    // A folder named on the command line may not exist yet.
    QDir().mkpath(ProgDir);
    Kredit.SetSettings(&Settings);
    Kredit.SetCalendar(&Calendar);

    IniFile = std::make_unique<tSettingsFile>(SettingsFilePath(ProgDir));
    if (options.CreateSettings) IniFile->RemoveStrayTemporaries();
    if (options.SettingsAsFiled) IniFile->Check();
    if (options.CreateSettings) {
        FirstStart = !IniFile->Open(Settings);
        if (FirstStart && options.SettingsAsFiled) IniFile->Read(Settings);
        // The first run computes as every later one does, with the production
        // calendar the file now switches on: a loan stored today must not
        // move its payment dates (and sums) at the next start. The rest of
        // the record stays zero for this run: the window centred, and no
        // update check before the borrower has seen the settings.
        if (FirstStart) Settings.UseCalendar = true;
    } else {
        // A missing file reads as every default.
        FirstStart = !QFileInfo::exists(IniFile->Path());
        IniFile->Read(Settings);
    }
    fSettingsReady = true;

    Db = std::make_unique<tDatabase>(IniFile->ReadCredentials());
    Db->SetBusyWait(options.BusyWaitMs, options.OnBusyWait, options.KeepWaiting);
    Db->Open(ProgDir);
    // The engine's first attach put its own signal handlers in place.
    SignalExit::Reassert();
    Store = std::make_unique<tKreditStore>(*Db);
    Port = std::make_unique<tFirebirdPort>(*Db, *Store);
    Kredit.SetStore(Port.get());
    auto engine = std::make_unique<tEngine>(Kredit, *Port, Settings, fView);
    engine->VersionText = VersionText();

    tCommandScope scope(*Db);
    const int count = Store->CountKredit();
    scope.Commit();
    engine->SelNumKredit = count == 0 ? 1 : 0;

    if (options.LoadCalendar) {
        CalendarRefused = !Settings.Calendar.isEmpty() && !IsCalendarFileName(Settings.Calendar);
        if (options.InstallShippedCalendar)
            CalendarNote = InstallShippedCalendar(ProgDir, *IniFile, Settings, Calendar);
        // Nothing installed (none needed, or it failed): the named file.
        if (Calendar.empty() && !CalendarRefused)
            LoadCalendar(Settings, ProgDir, Calendar);
    }
    // Only a whole start-up hands out the engine.
    fEngine = std::move(engine);
}

void tSession::Stop()
{
    fEngine.reset();
    Kredit.SetStore(nullptr);
    Port.reset();
    Store.reset();
    if (Db) Db->Close();
}

void tSession::RebuildDB()
{
    if (!fEngine) return;
    Db->Rebuild();
    SignalExit::Reassert();
    fEngine->SelNumKredit = 0;   // the loan object's number too
    Kredit.fNumIsxKredit = 0;
    Kredit.fNumTekKredit = 0;
}

QStringList tSession::KreditListItems()
{
    QStringList items;
    if (!Store) return items;
    tCommandScope scope(*Db);
    for (const tKreditRow& row : Port->ReadAllKredit())
        items << LoanListItemText(row, QLatin1Char(','));
    scope.Commit();
    return items;
}
