#include "calendar/calendarname.h"

#include <QRegularExpression>

bool IsPlainFileName(const QString& name)
{
    if (name.isEmpty() || name.size() > 255) return false;
    if (name == QStringLiteral(".") || name.contains(QStringLiteral(".."))) return false;
    for (const QChar c : name) {
        // Separators of every platform, a drive letter's colon and control
        // characters have no place in a plain name.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20)
            return false;
    }
    return true;
}

namespace {

const QRegularExpression& CalendarNamePattern()
{
    static const QRegularExpression re(QStringLiteral("\\A[A-Za-z0-9_-]{1,64}-([0-9]{8})(T[0-9]{4})?\\.csv\\z"));
    return re;
}

} // namespace

bool IsCalendarFileName(const QString& name)
{
    return CalendarNamePattern().match(name).hasMatch();
}

int64_t CalendarStamp(const QString& name)
{
    const QRegularExpressionMatch m = CalendarNamePattern().match(name);
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}
