#pragma once
// "Как это работает": the help file beside the program. help.chm comes
// first, as the program has always shipped it; most Linux desktops cannot
// open it, so the short HTML manual help/index.html is looked for next: in
// the program folder, beside the executable (a build or portable copy) and
// in the installed share folder.

#include <QString>
#include <QStringList>

// The files looked for, in order.
QStringList HelpFiles(const QString& progDir, const QString& exeDir);

// Opens the first existing help file a desktop program takes (through
// Links::Open). Returns an empty text on success, otherwise the message
// that says why nothing opened.
QString OpenHelp(const QString& progDir, const QString& exeDir);
