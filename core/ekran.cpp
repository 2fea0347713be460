#include "core/ekran.h"

#include <array>
#include <utility>

namespace {

// Ampersand first when escaping and last when unescaping: that makes the
// pair exact inverses.
const std::array<std::pair<QString, QString>, 8>& Table()
{
    static const std::array<std::pair<QString, QString>, 8> table = {{
        {QStringLiteral("&"), QStringLiteral("&amp;")},
        {QStringLiteral("\n"), QStringLiteral("&\\n;")},
        {QStringLiteral("\r"), QStringLiteral("&\\r;")},
        {QStringLiteral("<"), QStringLiteral("&lt;")},
        {QStringLiteral(">"), QStringLiteral("&gt;")},
        {QStringLiteral("\""), QStringLiteral("&quot;")},
        {QStringLiteral("'"), QStringLiteral("&#39;")},
        {QStringLiteral(","), QStringLiteral("&zapyataya;")},
    }};
    return table;
}

} // namespace

QString EkranText(const QString& text)
{
    QString s = text;
    for (const auto& [plain, escaped] : Table())
        s.replace(plain, escaped, Qt::CaseInsensitive);
    return s;
}

QString DeEkranText(const QString& text)
{
    QString s = text;
    const auto& table = Table();
    for (auto it = table.rbegin(); it != table.rend(); ++it)
        s.replace(it->second, it->first, Qt::CaseInsensitive);
    return s;
}
