#include "app/session.h"

#include "app/calendarname.h"
#include "app/progdir.h"

#include <QDir>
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
    ProgDir = NormalizeProgDir(progDir);
    // A folder named on the command line may not exist yet.
    QDir().mkpath(ProgDir);
    Kredit.SetView(&fView);
    Kredit.SetSettings(&Settings);
    Kredit.SetCalendar(&Calendar);

    IniFile = std::make_unique<tSettingsFile>(ProgDir + QStringLiteral("config.ini"));
    FirstStart = !IniFile->Open(Settings);
    fSettingsReady = true;

    Db = std::make_unique<tDatabase>(IniFile->ReadCredentials());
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

    if (!loadCalendar) return;
    CalendarRefused = !Settings.Calendar.isEmpty() && !IsPlainFileName(Settings.Calendar);
    if (!CalendarRefused)
        LoadCalendar(Settings, ProgDir, Calendar);
}

void tSession::Stop()
{
    Engine.reset();
    Kredit.SetStore(nullptr);
    Store.reset();
    if (Db) Db->Close();
}

void tSession::RebuildDB()
{
    if (!Engine) return;
    Db->Rebuild();
    Engine->SelNumKredit = 0;
    Kredit.fNumKredit = 0;
    Kredit.fNumTekKredit = 0;
}

QStringList tSession::KreditListItems()
{
    QStringList items;
    if (!Store) return items;
    tCommandScope scope(*Db);
    for (const tKreditRow& row : Store->ReadAllKredit())
        items << LoanListItemText(row, QLatin1Char(','));
    scope.Commit();
    return items;
}
