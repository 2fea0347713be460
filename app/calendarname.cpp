#include "app/calendarname.h"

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
