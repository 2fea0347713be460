#include "app/progdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString NormalizeProgDir(const QString& dir)
{
    if (dir.isEmpty()) return dir;
    QString d = QDir::fromNativeSeparators(dir);
    if (!d.endsWith(QLatin1Char('/'))) d += QLatin1Char('/');
    return d;
}

QString DefaultProgDir()
{
    // A portable copy or the build folder keeps its data beside the program;
    // an installed one (/usr/bin) cannot, and uses the user's data folder.
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QFileInfo exe(exeDir);
    if (!exeDir.isEmpty() && exe.isDir() && exe.isWritable()) return NormalizeProgDir(exeDir);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return NormalizeProgDir(data);
}
