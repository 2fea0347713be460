#include "ui/main/help.h"

#include "ui/common/links.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

QStringList HelpFiles(const QString& progDir, const QString& exeDir)
{
    QStringList files;
    auto add = [&files](const QString& dir, const QString& name) {
        if (dir.isEmpty()) return;
        const QString path = QDir::cleanPath(QDir(dir).filePath(name));
        if (!files.contains(path)) files << path;
    };
    add(progDir, QStringLiteral("help/index.html"));
    add(exeDir, QStringLiteral("help/index.html"));
    add(exeDir, QStringLiteral("../share/velmora/help/index.html"));
    add(progDir, QStringLiteral("help.chm"));
    add(exeDir, QStringLiteral("help.chm"));
    return files;
}

QString OpenHelp(const QString& progDir, const QString& exeDir,
                 const std::function<void(const QString& path)>& showManual)
{
    QStringList found;
    for (const QString& path : HelpFiles(progDir, exeDir)) {
        if (!QFileInfo(path).isFile()) continue;
        if (path.endsWith(QLatin1String(".html"))) {
            showManual(path);
            return QString();
        }
        found << QDir::toNativeSeparators(path);
        if (Links::Open(QUrl::fromLocalFile(path))) return QString();
    }
    if (found.isEmpty())
        return QStringLiteral("Справка не найдена: рядом с программой нет файла help/index.html или help.chm.");
    return QStringLiteral("Не удалось открыть справку: нет программы для просмотра файла ") + found.join(QStringLiteral(", "));
}
