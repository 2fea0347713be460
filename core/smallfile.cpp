#include "core/smallfile.h"

#include "core/errors.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <sys/stat.h>

namespace {

std::atomic<qint64> gFailAfter {-1};

struct tReason {
    int Errno;
    const char* English;   // glibc's text, for a system that speaks another language than Qt found
    const char* Russian;
};

// The reasons a person can act on, most telling first.
const tReason kReasons[] = {
    {ENOSPC, "No space left on device", "на диске нет места"},
    {EDQUOT, "Disk quota exceeded", "превышена дисковая квота"},
    {EROFS, "Read-only file system", "диск доступен только для чтения"},
    {EACCES, "Permission denied", "нет прав доступа"},
    {EPERM, "Operation not permitted", "операция не разрешена"},
    {EIO, "Input/output error", "ошибка ввода-вывода: диск неисправен или отключён"},
    {EFBIG, "File too large", "файл слишком велик для этой файловой системы"},
    {ENAMETOOLONG, "File name too long", "слишком длинное имя файла"},
    {ENOENT, "No such file or directory", "файл или папка не существует"},
    {ENOTDIR, "Not a directory", "часть пути не является папкой"},
    {EISDIR, "Is a directory", "это папка"},
    {EMFILE, "Too many open files", "открыто слишком много файлов"},
    {ENFILE, "Too many open files in system", "открыто слишком много файлов"},
    {EBUSY, "Device or resource busy", "файл или устройство занято"},
    {ETXTBSY, "Text file busy", "файл занят"},
    {ELOOP, "Too many levels of symbolic links", "слишком много символических ссылок"},
    {ENXIO, "No such device or address", "устройство недоступно"},
    {ENODEV, "No such device", "устройство недоступно"},
};

bool Mentions(const QString& text, const QString& what)
{
    return !what.isEmpty() && text.contains(what, Qt::CaseInsensitive);
}

} // namespace

QString NotRegularFile(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return QString();
    if (S_ISREG(st.st_mode)) return QString();
    if (S_ISDIR(st.st_mode)) return QStringLiteral("папка");
    if (S_ISFIFO(st.st_mode)) return QStringLiteral("именованный канал (FIFO)");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return QStringLiteral("устройство");
    if (S_ISSOCK(st.st_mode)) return QStringLiteral("сокет");
    return QStringLiteral("не обычный файл");
}

QString FileErrorReason(const QString& text)
{
    for (const tReason& r : kReasons)
        if (Mentions(text, qt_error_string(r.Errno)) || Mentions(text, QLatin1String(r.English)))
            return QString::fromUtf8(r.Russian);
    // Qt's own words for an existing file it may not replace, or a write
    // that stopped short without a reason (a full disk, as a rule).
    if (Mentions(text, QStringLiteral("is not writable"))) return QStringLiteral("нет прав на запись");
    if (Mentions(text, QStringLiteral("refers to a directory"))) return QStringLiteral("это папка");
    return QString();
}

QString FileErrorText(const QString& systemText)
{
    const QString text = systemText.trimmed();
    if (text.isEmpty() || text == QLatin1String("Unknown error"))
        return QStringLiteral("запись оборвалась (возможно, на диске нет места)");
    QString reason = FileErrorReason(text);
    if (reason.isEmpty()) reason = QStringLiteral("ошибка файловой системы");
    return reason + QStringLiteral(" (") + text + QLatin1Char(')');
}

void WriteWholeFile(const QString& path, const QByteArray& data, const QString& what)
{
    const QString shown = QDir::toNativeSeparators(path);
    const auto fail = [&](const QString& why) {
        throw tError(QStringLiteral("Не удалось записать %1 %2: %3").arg(what, shown, why));
    };
    // QSaveFile would rename its temporary file over a device or a FIFO and
    // so replace it with a regular file.
    const QString kind = NotRegularFile(path);
    if (!kind.isEmpty()) fail(QStringLiteral("на этом месте %1, а не обычный файл; там ничего не изменено").arg(kind));

    QSaveFile f(path);
    // Unbuffered: every write reaches the system at once and a full disk
    // fails that write. (A buffered QSaveFile of Qt 6.4 loses the error of
    // its last flush and renames an empty file over the old one.)
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) fail(FileErrorText(f.errorString()));
    const auto cancel = [&](const QString& why) {
        // errorString() first: cancelWriting() replaces it.
        const QString text = FileErrorText(why);
        f.cancelWriting();
        fail(text);
    };
    constexpr qint64 kChunk = 64 * 1024;
    const qint64 failAfter = gFailAfter.load();
    qint64 done = 0;
    while (done < data.size()) {
        qint64 chunk = std::min(kChunk, data.size() - done);
        const bool failHere = failAfter >= 0 && done + chunk > failAfter;
        if (failHere) chunk = failAfter - done;
        if (chunk > 0 && f.write(data.constData() + done, chunk) != chunk) cancel(f.errorString());
        done += chunk;
        if (failHere) cancel(qt_error_string(ENOSPC));
    }
    if (!f.flush()) cancel(f.errorString());
    if (!f.commit()) fail(FileErrorText(f.errorString()));
}

void FailWholeFileWritesAfter(qint64 bytes)
{
    gFailAfter.store(bytes);
}
