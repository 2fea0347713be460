#include "ui/main/program.h"

#include "app/signalexit.h"
#include "ui/common/boxes.h"
#include "ui/main/formmain.h"

#include <QApplication>
#include <QSessionManager>
#include <QTimer>

int RunProgram(QApplication& app, TFormMain& formMain, const QString& progDir, const QString& note,
               const QString& warning)
{
    // From here on a signal waits in the event loop for the shutdown; the
    // database's first attach replaces Firebird's handlers with these again.
    SignalExit::InstallForEventLoop([&formMain](int) { formMain.SignalClose(); });
    const QString error = formMain.Start(progDir);
    // Firebird's threads are running now, with the signals held back; from
    // here on they reach this thread, and the event loop.
    SignalExit::Unblock();
    // Asked to end while it waited for the database: nothing was opened.
    if (SignalExit::Pending() && !error.isEmpty()) return 0;
    if (formMain.AnotherCopyRuns()) {
        // Nothing to work on: the message, and no window that repeats it.
        Boxes::Error(nullptr, error);
        return 1;
    }
    formMain.FormShow();
    if (!error.isEmpty()) Boxes::Error(&formMain, error);
    else if (!note.isEmpty()) formMain.SetStatusText(note);
    // Loans the borrower expects and will not see: told in a box, not only
    // in the status bar.
    if (error.isEmpty() && !warning.isEmpty()) Boxes::Warning(&formMain, warning);
    // A session manager asking at logout: loans are stored per command and
    // placements as they change; one that is still waiting is saved now.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &formMain,
                     [&formMain](QSessionManager&) { formMain.SavePlacementNow(); });
    QTimer::singleShot(0, &formMain, [&formMain] { formMain.SetMainLoopRunning(); });
    return app.exec();
}
