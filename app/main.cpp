#include <QApplication>
#include <QMessageBox>

#include "app/progdir.h"
#include "ui/main/formmain.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The per-user data folder (when the program's own folder is read-only)
    // is named after the application.
    QCoreApplication::setApplicationName(QStringLiteral("velmora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    // The title the desktop shows for the program (task bar, window lists).
    QGuiApplication::setApplicationDisplayName(TFormMain::Title());

    TFormMain formMain;
    // A failed start-up is reported once; the window still opens.
    const QString error = formMain.Start(DefaultProgDir());
    formMain.show();
    if (!error.isEmpty())
        QMessageBox::critical(&formMain, TFormMain::Title(), error);
    return app.exec();
}
