#pragma once
// The program's one JSON writer (velmora-calc's --json answers). Objects
// keep their fields in the order they are added, as scripts and people
// read them; strings are escaped by Qt's JSON; money has one form, text
// with four decimals ("1080.2700"), so no amount passes through a double.

#include "core/currency.h"
#include "core/datetime.h"

#include <QString>
#include <QStringList>

QString JsonString(const QString& s);
QString JsonMoney(Currency v);
// "dd.mm.yyyy"
QString JsonDate(TDateTime d);
QString JsonBool(bool b);
// A double with 17 significant digits: it reads back as the same value.
QString JsonNumber(double d);
// Items already written, between brackets: "[" + items joined by separator + "]".
QString JsonArray(const QStringList& items, const QString& separator = QStringLiteral(", "),
                  const QString& open = QStringLiteral("["));

class tJsonObject {
public:
    // value: a value already written (one of the forms above, a number, an
    // array or an object).
    tJsonObject& Add(const char* key, const QString& value);
    tJsonObject& Add(const char* key, qint64 value);
    tJsonObject& Add(const char* key, const tJsonObject& value);
    tJsonObject& Money(const char* key, Currency v) { return Add(key, JsonMoney(v)); }
    tJsonObject& Date(const char* key, TDateTime d) { return Add(key, JsonDate(d)); }
    tJsonObject& Text(const char* key, const QString& s) { return Add(key, JsonString(s)); }
    tJsonObject& Bool(const char* key, bool b) { return Add(key, JsonBool(b)); }

    // {"key": value, ...} with separator between the fields.
    QString Json(const QString& separator = QStringLiteral(", ")) const;

private:
    QStringList fFields;
};
