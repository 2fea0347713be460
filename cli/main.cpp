#include "app/heapkeep.h"
#include "app/signalexit.h"
#include "cli/calccommand.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    HeapKeep::Apply();
    // "pdf" lays out text, which needs the GUI's font database; the
    // offscreen platform gives it without a display. The other commands
    // start without it.
    const bool fonts = argc > 1 && std::strcmp(argv[1], "pdf") == 0;
    if (fonts) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app;
    if (fonts) {
        // Qt's remarks while the platform starts (no runtime folder outside
        // a desktop session) are not the tool's to print: its stderr holds
        // its own messages only.
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        app = std::make_unique<QGuiApplication>(argc, argv);
        qInstallMessageHandler(previous);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Without --dir the tool works on the folder the program uses, and the
    // per-user data folder is named after the program.
    QCoreApplication::setApplicationName(QStringLiteral("velmora"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    // Ctrl+C, a closed terminal or a shutdown end a command at once; what it
    // had not committed is not stored.
    SignalExit::InstallImmediate("Прервано", 1);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    const int status = RunCalcTool(args, out, err);
    out.flush();
    err.flush();
    return status;
}
