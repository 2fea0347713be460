// The main window's update check: at start-up (after the window is shown,
// in the background, silent unless a newer version is announced) and from
// the menu (a progress box with "Отмена", every outcome told). A calendar
// the check downloaded is put into use at once, between commands.

#include "ui/main/formmain.h"

#include "app/session.h"
#include "app/updaterun.h"
#include "exchange/updatedescriptor.h"
#include "ui/common/guard.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QProgressDialog>
#include <QTimer>

namespace {

// How often a finished start-up check looks again for a moment when no
// command and no modal window is running.
constexpr int kRetryMs = 200;

} // namespace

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
        if (fClosed || fStartupCheck || !s.SettingsReady() || !s.EngineReady()) return;
        QString why;
        const QUrl site = ConfiguredSite(*s.IniFile, why);
        // No source: nothing to announce, nothing said.
        if (site.isEmpty()) return;
        fStartupSite = site;
        fStartupCheck = std::make_unique<tUpdateCheck>(site, s.ProgDir, VersionText(), s.Settings, fUpdateLimits);
        // Queued: the check is never deleted inside its own signal.
        connect(fStartupCheck.get(), &tUpdateCheck::Finished, this, &TFormMain::StartupUpdateCheckDone,
                Qt::QueuedConnection);
        fStartupCheck->Start();
    });
}

void TFormMain::StartupUpdateCheckDone()
{
    if (!fStartupCheck || fClosed) return;
    // A command or a box is running in its own event loop: a calendar put
    // into use now would change the loan under it. The result waits.
    if (fBusy || QApplication::activeModalWidget()) {
        QTimer::singleShot(kRetryMs, this, &TFormMain::StartupUpdateCheckDone);
        return;
    }
    const std::unique_ptr<tUpdateCheck> check = std::move(fStartupCheck);
    tBusy busy(fBusy);
    Guarded(this, [this, &check] {
        tSession& s = *fSession;
        tVerResult& r = check->Result();
        ApplyUpdateResult(r, *s.IniFile, s.Settings, s.Calendar);
        if (r.Ok && r.Announce) Announce(r, fStartupSite);
    });
}

void TFormMain::NCheckObnClick()
{
    tBusy busy(fBusy);
    if (!busy.Owner()) return;
    QAction* item = findChild<QAction*>(QStringLiteral("NCheckObn"));
    // The user's own check replaces one still running from the start-up.
    fStartupCheck.reset();
    Guarded(this, [this, item] {
        tSession& s = *fSession;
        if (!s.SettingsReady()) throw tError(fStartError);
        QString why;
        const QUrl site = ConfiguredSite(*s.IniFile, why);
        if (site.isEmpty()) {
            why[0] = why[0].toUpper();
            Boxes::Information(this, why + QStringLiteral(". Адрес сайта задаётся в окне «Настройки программы» "
                                                          "(меню «Настройки»)."));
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
