#include "exchange/jsonwriter.h"

#include "core/textforms.h"

#include <QJsonArray>
#include <QJsonDocument>

QString JsonString(const QString& s)
{
    // Qt writes the string inside a one-item array: ["…"].
    const QByteArray doc = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(doc.mid(1, doc.size() - 2));
}

QString JsonMoney(Currency v)
{
    return JsonString(FormatFixed(v, 4));
}

QString JsonDate(TDateTime d)
{
    return JsonString(FormatDate(d));
}

QString JsonBool(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

QString JsonNumber(double d)
{
    return QString::number(d, 'g', 17);
}

QString JsonArray(const QStringList& items, const QString& separator, const QString& open)
{
    return open + items.join(separator) + QLatin1Char(']');
}

tJsonObject& tJsonObject::Add(const char* key, const QString& value)
{
    fFields << JsonString(QString::fromUtf8(key)) + QStringLiteral(": ") + value;
    return *this;
}

tJsonObject& tJsonObject::Add(const char* key, qint64 value)
{
    return Add(key, QString::number(value));
}

tJsonObject& tJsonObject::Add(const char* key, const tJsonObject& value)
{
    return Add(key, value.Json());
}

QString tJsonObject::Json(const QString& separator) const
{
    return QLatin1Char('{') + fFields.join(separator) + QLatin1Char('}');
}
