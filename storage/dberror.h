#pragma once
// Turning driver errors into tDbError: the driver's text and where it
// happened; at open, a Russian sentence naming the cause first.
// Internal to storage/.

#include "core/errors.h"

#include <QSqlError>
#include <QString>

// The driver's own text (Firebird's message when there is one).
QString DriverText(const QSqlError& e);

// The operation a statement belongs to ("InsertPlatez", "CreateTables
// gKredit"), in Russian words for the message.
QString DescribeOperation(const QString& where);

// What Firebird's (English) text means, as a Russian phrase: a full disk,
// a closed connection, a lock conflict, a damaged file, ...
QString DbFailureReason(const QString& firebirdText);

// tDbError "Ошибка базы данных (<operation in words>): <reason>." with
// Firebird's text after it in parentheses.
[[noreturn]] void ThrowDbError(const QString& driverText, const QString& where);
[[noreturn]] inline void ThrowDbError(const QSqlError& e, const QString& where)
{
    ThrowDbError(DriverText(e), where);
}

// The message for a database file that could not be created (creating) or
// opened, from Firebird's text.
QString ExplainOpenFailure(const QString& firebirdText, const QString& path, bool creating);
// True when Firebird refused the file because another process holds it.
bool IsBusyFailure(const QString& firebirdText);
