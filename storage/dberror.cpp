#include "storage/dberror.h"

#include "core/smallfile.h"

#include <QDir>
#include <QFileInfo>

#include <map>

QString DriverText(const QSqlError& e)
{
    const QString db = e.databaseText().trimmed();
    const QString drv = e.driverText().trimmed();
    if (db.isEmpty()) return drv;
    if (drv.isEmpty()) return db;
    return db + QStringLiteral(" (") + drv + QLatin1Char(')');
}

QString DescribeOperation(const QString& where)
{
    // What the user was doing, in words; the statement's own name means
    // nothing to them.
    static const std::map<QString, const char*> kWords = {
        {"CountKredit", "подсчёт кредитов"},
        {"InsertKredit", "запись кредита"},
        {"ReadKredit", "чтение кредита"},
        {"ReadAllKredit", "чтение списка кредитов"},
        {"RenameKredit", "переименование кредита"},
        {"InsertKreditRaschet", "запись расчёта кредита"},
        {"ReadKreditRaschet", "чтение расчёта кредита"},
        {"DeleteKredit", "удаление кредита"},
        {"InsertSchedule", "запись графика платежей"},
        {"InsertPlatez", "запись строки графика"},
        {"UpdatePlatez", "изменение строки графика"},
        {"ReadPlatezOstatok", "чтение остатка по строке графика"},
        {"UpdatePlatezOstatok", "изменение остатка по строке графика"},
        {"CountDosrPlatez", "подсчёт досрочных платежей"},
        {"ReadDosrPlatez", "чтение досрочных платежей"},
        {"CopyDosrPlatez", "копирование досрочных платежей"},
        {"CountSeparatePlatez", "поиск досрочного платежа"},
        {"MaxPlatezNum", "чтение номеров строк графика"},
        {"DeletePlatezAfter", "удаление строк графика"},
        {"DeletePlatez", "удаление строки графика"},
        {"RenumberPlatezAbove", "перенумерация строк графика"},
        {"ReadAllPlatez", "чтение графика платежей"},
        {"ResetTenevoy", "обнуление теневого счёта"},
        {"TenevoyInsert", "запись теневого счёта"},
        {"TenevoyUpdate", "изменение теневого счёта"},
        {"DeleteTenevoyDate", "удаление записи теневого счёта"},
        {"ReadTenevoy", "чтение теневого счёта"},
        {"PereRaschetExists", "поиск итогов перерасчёта"},
        {"UpdatePereRaschet", "изменение итогов перерасчёта"},
        {"InsertPereRaschet", "запись итогов перерасчёта"},
        {"ReadPereRaschet", "чтение итогов перерасчёта"},
        {"TestTableExists", "проверка таблиц базы данных"},
        {"TestTableFieldExists", "проверка полей таблицы"},
        {"SequenceExists", "проверка генераторов базы данных"},
        {"CreateTables", "создание таблицы"},
        {"Rebuild", "перестроение таблицы"},
        {"migration", "обновление структуры базы данных"},
    };
    const QString first = where.section(QLatin1Char(' '), 0, 0);
    const QString rest = where.section(QLatin1Char(' '), 1);
    const auto it = kWords.find(first);
    if (it == kWords.end()) return where;
    const QString words = QString::fromUtf8(it->second);
    return rest.isEmpty() ? words : words + QLatin1Char(' ') + rest;
}

QString DbFailureReason(const QString& fb)
{
    const auto has = [&fb](const char* text) { return fb.contains(QLatin1String(text), Qt::CaseInsensitive); };
    // A disk that is full, read-only or failing speaks through the system's
    // words quoted in Firebird's "I/O error" text.
    const QString disk = FileErrorReason(fb);
    if (!disk.isEmpty()) return disk;
    if (has("I/O error") || has("Error while trying to")) return QStringLiteral("ошибка чтения или записи файла базы данных");
    if (has("connection shutdown") || has("invalid database handle") || has("connection lost")
        || has("Error writing data to the connection") || has("connection rejected"))
        return QStringLiteral("соединение с базой данных закрыто (программа завершается или база данных была отключена)");
    if (has("lock conflict") || has("deadlock") || has("update conflicts"))
        return QStringLiteral("данные заняты другой операцией, повторите команду");
    if (has("corrupt") || has("wrong page type") || has("checksum error"))
        return QStringLiteral("файл базы данных повреждён");
    if (has("Table unknown") || has("Column unknown") || has("is not defined"))
        return QStringLiteral("в базе данных нет нужной таблицы или поля: её структура повреждена или устарела "
                              "(поможет «Перестроить БД»)");
    if (has("violation of PRIMARY or UNIQUE KEY") || has("CHECK constraint") || has("validation error"))
        return QStringLiteral("запись нарушает ограничение базы данных");
    if (has("numeric overflow") || has("arithmetic exception") || has("string truncation"))
        return QStringLiteral("значение не помещается в поле базы данных");
    return QStringLiteral("база данных отказала в операции");
}

void ThrowDbError(const QString& driverText, const QString& where)
{
    // The Russian sentence first; Firebird's own words stay for whoever
    // has to look into it.
    throw tDbError(QStringLiteral("Ошибка базы данных (%1): %2.\n(Firebird: %3)")
                       .arg(DescribeOperation(where), DbFailureReason(driverText), driverText));
}

bool IsBusyFailure(const QString& fb)
{
    return fb.contains(QLatin1String("already opened with engine instance"), Qt::CaseInsensitive);
}

QString ExplainOpenFailure(const QString& fb, const QString& path, bool creating)
{
    const QString file = QDir::toNativeSeparators(path);
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    QString why;
    if (IsBusyFailure(fb)) {
        why = QStringLiteral("Программа уже запущена: база данных %1 открыта другой её копией. "
                             "Закройте другую копию программы и повторите попытку.").arg(file);
    } else if (fb.contains(QLatin1String("is not a valid database"), Qt::CaseInsensitive)
               || fb.contains(QLatin1String("File size is less than expected"), Qt::CaseInsensitive)) {
        why = QStringLiteral("Файл %1 не является базой данных Firebird или повреждён. "
                             "Переместите его в другое место: программа создаст новую базу данных.").arg(file);
    } else if (fb.contains(QLatin1String("unsupported on-disk structure"), Qt::CaseInsensitive)) {
        why = QStringLiteral("Файл %1 создан несовместимой версией Firebird и не может быть открыт.").arg(file);
    } else if (fb.contains(QLatin1String("lock files directory"), Qt::CaseInsensitive)) {
        why = QStringLiteral("Нет доступа к папке блокировок Firebird (переменная окружения FIREBIRD_LOCK); "
                             "база данных %1 не открыта.").arg(file);
    } else if (creating && fb.contains(QLatin1String("O_CREAT"))) {
        why = QStringLiteral("Не удалось создать файл базы данных %1: папка %2 не существует или недоступна для записи.")
                  .arg(file, folder);
    } else if (fb.contains(QLatin1String("Permission denied"), Qt::CaseInsensitive)
               || fb.contains(QLatin1String("no permission for read-write access"), Qt::CaseInsensitive)) {
        // The system's refusal, or Firebird's own for a file it may read
        // but not write (write-protected, or on read-only media).
        why = QStringLiteral("Нет прав на чтение и запись файла базы данных %1. Разрешите запись в этот файл "
                             "(он может быть защищён от записи или лежать на диске только для чтения).").arg(file);
    } else if (fb.contains(QLatin1String("appears corrupt"), Qt::CaseInsensitive)
               || fb.contains(QLatin1String("wrong page type"), Qt::CaseInsensitive)
               || fb.contains(QLatin1String("checksum error"), Qt::CaseInsensitive)) {
        why = QStringLiteral("Файл базы данных %1 повреждён и не может быть открыт. Сохраните его копию; чтобы "
                             "продолжить работу, переместите файл в другое место: программа создаст новую базу данных.")
                  .arg(file);
    } else if (fb.contains(QLatin1String("unavailable database"), Qt::CaseInsensitive)
               || fb.contains(QLatin1String("plugin"), Qt::CaseInsensitive)) {
        why = QStringLiteral("Не найден встроенный сервер Firebird (пакет firebird3.0-server-core); "
                             "база данных %1 не открыта.").arg(file);
    } else if (creating) {
        why = QStringLiteral("Не удалось создать файл базы данных %1.").arg(file);
    } else {
        why = QStringLiteral("Не удалось открыть базу данных %1.").arg(file);
    }
    return why + QStringLiteral("\n(Firebird: ") + fb + QLatin1Char(')');
}
