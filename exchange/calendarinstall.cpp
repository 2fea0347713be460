#include "exchange/calendarinstall.h"

#include "calendar/calendarcheck.h"
#include "calendar/calendarname.h"
#include "core/errors.h"
#include "core/smallfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

tCalendar CheckedCalendarBytes(const QString& name, const QByteArray& data)
{
    if (data.size() > kCalendarCap)
        throw tInputError(QStringLiteral("Файл календаря «%1» больше 1 МиБ: это не производственный календарь").arg(name));
    try {
        return CheckedCalendar(data);
    } catch (const tError& e) {
        throw tInputError(QStringLiteral("Файл «%1»: %2").arg(name, e.Message()));
    }
}

} // namespace

tCalendar InstallCalendarBytes(const QString& progDir, const QString& name, const QByteArray& data)
{
    CheckName(name);
    const tCalendar cal = CheckedCalendarBytes(name, data);
    const QString folder = CalendarDir(progDir);
    QDir().mkpath(folder);
    const QString target = CalendarPath(progDir, name);
    // The name pattern already keeps the file inside the folder; the folder
    // itself must not lead elsewhere either.
    if (QFileInfo(target).absoluteDir().canonicalPath() != QDir(folder).canonicalPath())
        throw tError(QStringLiteral("Папка календарей %1 недоступна").arg(Native(folder)));
    WriteWholeFile(target, data, QStringLiteral("файл календаря"));
    return cal;
}

tCalendarFile ReadCalendarFile(const QString& sourcePath)
{
    const QFileInfo info(sourcePath);
    tCalendarFile file;
    file.Name = info.fileName();
    CheckName(file.Name);
    if (!info.exists()) throw tInputError(QStringLiteral("Файл календаря не найден: %1").arg(Native(sourcePath)));
    const QString kind = NotRegularFile(sourcePath);
    if (!kind.isEmpty())
        throw tInputError(QStringLiteral("%1 — %2, а не файл календаря").arg(Native(sourcePath), kind));
    QFile f(sourcePath);
    if (!f.open(QIODevice::ReadOnly))
        throw tInputError(QStringLiteral("Не удалось открыть %1: %2").arg(Native(sourcePath), FileErrorText(f.errorString())));
    file.Bytes = f.read(kCalendarCap + 1);
    if (f.error() != QFileDevice::NoError)
        throw tError(QStringLiteral("Не удалось прочитать %1: %2").arg(Native(sourcePath), FileErrorText(f.errorString())));
    file.Calendar = CheckedCalendarBytes(file.Name, file.Bytes);
    return file;
}

QString InstallCalendarFile(const QString& progDir, const QString& sourcePath, tCalendar& cal)
{
    tCalendarFile file = ReadCalendarFile(sourcePath);
    cal = InstallCalendarBytes(progDir, file.Name, file.Bytes);
    return file.Name;
}
