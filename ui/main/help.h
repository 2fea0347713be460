#pragma once
// "Как это работает": the HTML manual help/index.html in the program's own
// help window (TFormHelp), looked for in the program folder, beside the
// executable (a build or portable copy) and in the installed share folder.
// Only where there is no manual is a help.chm beside the program handed to
// the desktop, which on most Linux systems has nothing to open it with.

#include <QString>
#include <QStringList>

#include <functional>

// The files looked for, in order: the manuals, then help.chm.
QStringList HelpFiles(const QString& progDir, const QString& exeDir);

// Shows the first manual found through showManual, or else opens the first
// help.chm a desktop program takes (through Links::Open). Returns an empty
// text on success, otherwise the message that says why nothing opened.
QString OpenHelp(const QString& progDir, const QString& exeDir,
                 const std::function<void(const QString& path)>& showManual);
