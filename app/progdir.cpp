#include "app/progdir.h"

#include "core/progfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef VELMORA_SHARE_FROM_BIN
#define VELMORA_SHARE_FROM_BIN "../share/velmora"
#endif

namespace {

QString InstalledShareDir(const QString& exeDir)
{
    return QDir::cleanPath(exeDir + QLatin1Char('/') + QStringLiteral(VELMORA_SHARE_FROM_BIN));
}

} // namespace

QString NormalizeProgDir(const QString& dir)
{
    if (dir.isEmpty()) return dir;
    QString d = QDir::fromNativeSeparators(dir);
    if (!d.endsWith(QLatin1Char('/'))) d += QLatin1Char('/');
    return d;
}

bool IsInstalledAt(const QString& exeDir)
{
    return !exeDir.isEmpty() && QFileInfo(InstalledShareDir(exeDir)).isDir();
}

QString SharedDataDirFor(const QString& exeDir)
{
    return NormalizeProgDir(IsInstalledAt(exeDir) ? InstalledShareDir(exeDir) : exeDir);
}

QString ProgDirFor(const QString& exeDir)
{
    // A portable copy or the build folder keeps its data beside the program.
    // An installed one never does, even where root could write to /usr/bin:
    // its data belong to the user who runs it.
    const QFileInfo exe(exeDir);
    if (!exeDir.isEmpty() && !IsInstalledAt(exeDir) && exe.isDir() && exe.isWritable())
        return NormalizeProgDir(exeDir);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return NormalizeProgDir(data);
}

QString ProgDirNote(const QString& exeDir)
{
    if (exeDir.isEmpty() || IsInstalledAt(exeDir) || !QFileInfo(exeDir).isDir()) return QString();
    const QString prog = ProgDirFor(exeDir);
    if (prog == NormalizeProgDir(exeDir)) return QString();
    return QStringLiteral("Папка программы %1 недоступна для записи, поэтому кредиты и настройки хранятся в %2")
        .arg(QDir::toNativeSeparators(exeDir), QDir::toNativeSeparators(prog));
}

QString ReadOnlyLoansNote(const QString& exeDir)
{
    if (ProgDirNote(exeDir).isEmpty()) return QString();
    const QString base = DatabasePath(NormalizeProgDir(exeDir));
    if (!QFileInfo(base).isFile()) return QString();
    return QStringLiteral("Папка программы %1 недоступна для записи, а в ней лежит база данных %2 с сохранёнными "
                          "кредитами. Программа не меняет её и работает с базой в папке %3, поэтому кредиты из %2 "
                          "здесь не видны; сам файл цел. Чтобы работать с ними, закройте программу и разрешите "
                          "запись в папку программы или скопируйте всю папку туда, где запись разрешена.")
        .arg(QDir::toNativeSeparators(exeDir), QDir::toNativeSeparators(base),
             QDir::toNativeSeparators(ProgDirFor(exeDir)));
}

QString DefaultProgDir()
{
    return ProgDirFor(QCoreApplication::applicationDirPath());
}

QString SharedDataDir()
{
    return SharedDataDirFor(QCoreApplication::applicationDirPath());
}
