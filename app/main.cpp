#include <QApplication>

#include "app/progdir.h"
#include "ui/common/boxes.h"
#include "ui/common/lookandfeel.h"
#include "ui/main/formmain.h"

int main(int argc, char** argv)
{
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
    // A failed start-up is reported once; the window still opens.
    const QString error = formMain.Start(DefaultProgDir());
    formMain.FormShow();
    if (!error.isEmpty()) Boxes::Error(&formMain, error);
    return app.exec();
}
