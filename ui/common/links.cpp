#include "ui/common/links.h"

#include <QDesktopServices>
#include <QRegularExpression>

namespace Links {

namespace {

tOpener& Opener()
{
    static tOpener opener;
    return opener;
}

} // namespace

void SetOpener(tOpener opener)
{
    Opener() = std::move(opener);
}

bool Open(const QUrl& url)
{
    if (!url.isValid()) return false;
    if (Opener()) return Opener()(url);
    return QDesktopServices::openUrl(url);
}

QUrl WebUrl(const QString& text, const QString& path)
{
    QString base = text.trimmed();
    if (base.endsWith(QLatin1Char('/'))) base.chop(1);
    if (base.isEmpty()) return QUrl();
    const QUrl url(base + path, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()
        || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return QUrl();
    return url;
}

QUrl MailUrl(const QString& address)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*$"));
    const QString a = address.trimmed();
    if (!plain.match(a).hasMatch()) return QUrl();
    return QUrl(QStringLiteral("mailto:") + a, QUrl::StrictMode);
}

} // namespace Links
