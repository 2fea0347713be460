#include "exchange/calendarinstall.h"

#include "calendar/calendarcheck.h"
#include "calendar/calendarname.h"
#include "core/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

void CheckName(const QString& name)
{
    if (!IsCalendarFileName(name))
        throw tInputError(QStringLiteral("Имя файла календаря «%1» недопустимо: нужно имя вида "
                                         "calendar-ГГГГММДД.csv или calendar-ГГГГММДДTччмм.csv (латиница, цифры, _ и -)")
                              .arg(name.left(80)));
}

} // namespace

QString CalendarPath(const QString& progDir, const QString& name)
{
    return progDir + QStringLiteral("Data/Calend/") + name;
}

tCalendar InstallCalendarBytes(const QString& progDir, const QString& name, const QByteArray& data)
{
    CheckName(name);
    if (data.size() > kCalendarCap)
        throw tInputError(QStringLiteral("Файл календаря «%1» больше 1 МиБ: это не производственный календарь").arg(name));
    tCalendar cal;
    try {
        cal = CheckedCalendar(data);
    } catch (const tError& e) {
        throw tInputError(QStringLiteral("Файл «%1»: %2").arg(name, e.Message()));
    }
    const QString folder = progDir + QStringLiteral("Data/Calend");
    QDir().mkpath(folder);
    const QString target = CalendarPath(progDir, name);
    // The name pattern already keeps the file inside the folder; the folder
    // itself must not lead elsewhere either.
    if (QFileInfo(target).absoluteDir().canonicalPath() != QDir(folder).canonicalPath())
        throw tError(QStringLiteral("Папка календарей %1 недоступна").arg(Native(folder)));
    QSaveFile f(target);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit())
        throw tError(QStringLiteral("Не удалось записать файл календаря %1: %2").arg(Native(target), f.errorString()));
    return cal;
}

QString InstallCalendarFile(const QString& progDir, const QString& sourcePath, tCalendar& cal)
{
    const QFileInfo info(sourcePath);
    const QString name = info.fileName();
    CheckName(name);
    if (!info.exists()) throw tInputError(QStringLiteral("Файл календаря не найден: %1").arg(Native(sourcePath)));
    if (info.isDir()) throw tInputError(QStringLiteral("%1 — папка, а не файл календаря").arg(Native(sourcePath)));
    QFile f(sourcePath);
    if (!f.open(QIODevice::ReadOnly))
        throw tInputError(QStringLiteral("Не удалось открыть %1: %2").arg(Native(sourcePath), f.errorString()));
    const QByteArray data = f.read(kCalendarCap + 1);
    if (f.error() != QFileDevice::NoError)
        throw tError(QStringLiteral("Не удалось прочитать %1: %2").arg(Native(sourcePath), f.errorString()));
    f.close();
    cal = InstallCalendarBytes(progDir, name, data);
    return name;
}
