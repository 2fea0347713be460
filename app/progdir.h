#pragma once
// ProgDir: the folder every relative file of the program lives under
// (config.ini, Data/, Data/Calend/, Data/DB/dw.FDB), with a trailing '/'.
// It is the executable's folder when that folder is writable (a portable
// copy, the build folder); otherwise, and always for an installed copy, the
// per-user data folder.
//
// SharedDataDir: the folder of the files the program ships and only reads
// (the manual under help/, the production calendar, Qt's Russian
// translation under translations/), with a trailing '/'. An installed copy
// (the executable in <prefix>/bin beside <prefix>/share/velmora) finds them
// in <prefix>/share/velmora/; the build folder and a portable copy beside
// the executable.

#include <QString>

QString DefaultProgDir();
QString SharedDataDir();

// The same rules for an executable in exeDir (tests give their own folders).
QString ProgDirFor(const QString& exeDir);
QString SharedDataDirFor(const QString& exeDir);
// Why ProgDirFor(exeDir) is not exeDir for a copy that is not installed
// (its folder is read-only: a CD, a system folder): a Russian sentence
// naming both folders, for the status bar. Empty when the data live beside
// the program or the copy is installed.
QString ProgDirNote(const QString& exeDir);
// The loans a read-only copy cannot show: its folder holds a database the
// program may not change while it works on the per-user one. A Russian
// warning naming the file and what to do; empty when there is none.
QString ReadOnlyLoansNote(const QString& exeDir);
// exeDir belongs to an installation: its shared data folder exists.
bool IsInstalledAt(const QString& exeDir);

// dir with a trailing separator.
QString NormalizeProgDir(const QString& dir);
