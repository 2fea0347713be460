#pragma once
// ProgDir: the folder every relative file of the program lives under
// (config.ini, Data/, Data/Calend/, Data/DB/dw.FDB), with a trailing '/'.
// It is the executable's folder when that folder is writable (a portable
// copy, the build folder); otherwise the per-user data folder.

#include <QString>

QString DefaultProgDir();
// dir with a trailing separator.
QString NormalizeProgDir(const QString& dir);
