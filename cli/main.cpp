#include "app/signalexit.h"
#include "cli/calccommand.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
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
