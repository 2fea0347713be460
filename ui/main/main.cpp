#include <QApplication>

#include "app/heapkeep.h"
#include "app/progdir.h"
#include "app/signalexit.h"
#include "ui/common/lookandfeel.h"
#include "ui/main/formmain.h"
#include "ui/main/program.h"

int main(int argc, char** argv)
{
    HeapKeep::Apply();
    // Before any thread starts: see SignalExit::Block.
    SignalExit::Block();
    QApplication app(argc, argv);
    // The per-user data folder (when the program's own folder is read-only)
    // is named after the application. No display name is set: Qt would
    // append it to every window's caption.
    QCoreApplication::setApplicationName(QStringLiteral("velmora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    // Ties the windows to the desktop entry and its icon (Wayland's app id).
    QGuiApplication::setDesktopFileName(QStringLiteral(VELMORA_APP_ID));
    SetupLookAndFeel(app);

    TFormMain formMain;
    const QString exeDir = QCoreApplication::applicationDirPath();
    return RunProgram(app, formMain, ProgDirFor(exeDir), ProgDirNote(exeDir), ReadOnlyLoansNote(exeDir));
}
