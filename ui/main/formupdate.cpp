// The main window's update check: at start-up (silent unless a newer
// version is announced) and from the menu (a progress box with "Отмена",
// every outcome told). A calendar the check downloaded is put into use at
// once.

#include "ui/main/formmain.h"

#include "app/session.h"
#include "app/updaterun.h"
#include "exchange/updatedescriptor.h"
#include "ui/common/guard.h"

#include <QAction>
#include <QDesktopServices>
#include <QProgressDialog>

void TFormMain::Announce(const tVerResult& r, const QUrl& site)
{
    if (!Boxes::AskOkCancel(this, AnnouncementText(r.LastVer, r.LastVerData, site), Boxes::tKind::Information))
        return;
    // Only a plain page name on the configured site; otherwise the site itself.
    QUrl page = DownloadPageUrl(site, r.Url);
    if (page.isEmpty()) page = site;
    if (fOpenUrl) fOpenUrl(page);
    else QDesktopServices::openUrl(page);
}

void TFormMain::StartupUpdateCheck()
{
    Guarded(this, [this] {
        tSession& s = *fSession;
        QString why;
        const QUrl site = ConfiguredSite(*s.IniFile, why);
        if (site.isEmpty()) return;
        tVerResult r = RunUpdateCheck(site, s.ProgDir, VersionText(), s.Settings, fUpdateLimits);
        ApplyUpdateResult(r, *s.IniFile, s.Settings, s.Calendar);
        if (r.Ok && r.Announce) Announce(r, site);
    });
}

void TFormMain::NCheckObnClick()
{
    tBusy busy(fBusy);
    if (!busy.Owner()) return;
    QAction* item = findChild<QAction*>(QStringLiteral("NCheckObn"));
    Guarded(this, [this, item] {
        tSession& s = *fSession;
        if (!s.SettingsReady()) throw tError(fStartError);
        QString why;
        const QUrl site = ConfiguredSite(*s.IniFile, why);
        if (site.isEmpty()) {
            Boxes::Information(this, QStringLiteral("Не удалось проверить обновления: ") + why);
            return;
        }
        struct tEnable {
            QAction* a;
            ~tEnable() { if (a) a->setEnabled(true); }
        } enable{item};
        if (item) item->setEnabled(false);

        tUpdateCheck check(site, s.ProgDir, VersionText(), s.Settings, fUpdateLimits);
        QProgressDialog progress(QStringLiteral("Проверка обновлений…"), QStringLiteral("Отмена"), 0, 0, this);
        progress.setObjectName(QStringLiteral("UpdateProgress"));
        progress.setWindowTitle(Title());
        progress.setWindowModality(Qt::WindowModal);
        progress.setAutoClose(false);
        progress.setAutoReset(false);
        progress.setMinimumDuration(0);
        connect(&check, &tUpdateCheck::Finished, &progress, [&progress] { progress.done(0); });
        connect(&progress, &QProgressDialog::canceled, &check, &tUpdateCheck::Cancel);
        check.Start();
        if (!check.Done()) progress.exec();

        tVerResult& r = check.Result();
        const QString name = r.CalendarName;
        const QString note = ApplyUpdateResult(r, *s.IniFile, s.Settings, s.Calendar);
        if (r.CalendDownloaded)
            SetStatusText(note.isEmpty() ? QStringLiteral("Установлен производственный календарь %1").arg(name)
                                         : QStringLiteral("Календарь %1 действует до выхода из программы: %2").arg(name, note));
        else if (!r.CalendarError.isEmpty())
            SetStatusText(QStringLiteral("Производственный календарь не обновлён: ") + r.CalendarError);

        if (!r.Ok) Boxes::Information(this, QStringLiteral("Не удалось проверить обновления: ") + r.Error);
        else if (r.Announce) Announce(r, site);
        else if (!r.Problem.isEmpty()) Boxes::Information(this, QStringLiteral("Не удалось проверить обновления: ") + r.Problem);
        else Boxes::Information(this, QStringLiteral("Вы используете самую свежую версию"));
    });
}
