#include "app/session.h"

#include "app/progdir.h"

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

void tSession::Start(const QString& progDir, bool loadCalendar)
{
    tStartOptions options;
    options.LoadCalendar = loadCalendar;
    Start(progDir, options);
}

void tSession::Start(const QString& progDir, const tStartOptions& options)
{
    ProgDir = NormalizeProgDir(progDir);
    // A folder named on the command line may not exist yet.
    QDir().mkpath(ProgDir);
    Kredit.SetView(&fView);
    Kredit.SetSettings(&Settings);
    Kredit.SetCalendar(&Calendar);

    IniFile = std::make_unique<tSettingsFile>(ProgDir + QStringLiteral("config.ini"));
    if (options.SettingsAsFiled) IniFile->Check();
    if (options.CreateSettings) {
        FirstStart = !IniFile->Open(Settings);
        if (FirstStart && options.SettingsAsFiled) IniFile->Read(Settings);
    } else {
        // A missing file reads as every default.
        FirstStart = !QFileInfo::exists(IniFile->Path());
        IniFile->Read(Settings);
    }

    Db = std::make_unique<tDatabase>(IniFile->ReadCredentials());
    Db->SetBusyWait(options.BusyWaitMs, options.OnBusyWait);
    Db->Open(ProgDir);
    Store = std::make_unique<tKreditStore>(*Db);
    Kredit.SetStore(Store.get());
    Engine = std::make_unique<tEngine>(Kredit, *Store, Settings, fView);
    Engine->VersionText = VersionText();

    tCommandScope scope(*Db);
    const int count = Store->CountKredit();
    scope.Commit();
    Engine->SelNumKredit = count == 0 ? 1 : 0;
    Kredit.fNumKredit = Engine->SelNumKredit;

    if (options.LoadCalendar)
        LoadCalendar(Settings, ProgDir, Calendar);
}
