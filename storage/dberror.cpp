#include "storage/dberror.h"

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

void ThrowDbError(const QString& driverText, const QString& where)
{
    throw tDbError(QStringLiteral("Ошибка базы данных (%1): %2").arg(DescribeOperation(where), driverText));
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
    } else if (fb.contains(QLatin1String("Permission denied"), Qt::CaseInsensitive)) {
        why = QStringLiteral("Нет прав на чтение и запись файла базы данных %1.").arg(file);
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
