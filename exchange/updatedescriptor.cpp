/*
 * Reads and checks what comes from the update site. ParseDescriptor takes keyed values out of a
 * short text body. ParseVersion and ParseVersionDate accept only whole, well-formed text. SiteUrl
 * vets the configured site address, and SiteFileUrl and DownloadPageUrl build addresses on that
 * site. AnnouncementText formats the message shown for a newer version.
 */
#include "exchange/updatedescriptor.h"

#include "core/errors.h"
#include "core/textforms.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QRegularExpression>

tDescriptor ParseDescriptor(const QByteArray& body)
{
    QByteArray text = body.left(255);
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0) text.truncate(nul);
    // CR LF is replaced first, so it becomes one line end instead of two.
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    tDescriptor d;
    for (const QByteArray& line : text.split('\n')) {
        // Example: "LastVer=1.2.3]" gives "1.2.3", while "LastVer=1.2" with no ']' gives an empty
        // value. The key still counts as found, so HasLastVer becomes true.
        auto value = [&line](const char* key, QString& out) {
            const qsizetype at = line.indexOf(key);
            if (at < 0) return false;
            const qsizetype from = at + qsizetype(qstrlen(key));
            const qsizetype close = line.indexOf(']', from);
            out = close < 0 ? QString() : QString::fromLatin1(line.mid(from, close - from));
            return true;
        };
        // A later line with the key overwrites the value, and a line without it leaves the value
        // unchanged.
        if (value("LastVer=", d.LastVer)) d.HasLastVer = true;
        value("LastVerData=", d.LastVerData);
        value("Url=", d.Url);
        if (value("Calend=", d.Calend)) d.HasCalend = true;
    }
    return d;
}

bool ParseVersion(const QString& text, QVersionNumber& version)
{
    const QString t = text.trimmed();
    // The shape check rejects signs, letters, empty parts and a fourth part before fromString is
    // reached.
    static const QRegularExpression shape(QStringLiteral("\\A[0-9]{1,5}(\\.[0-9]{1,5}){0,2}\\z"));
    if (!shape.match(t).hasMatch()) return false;
    qsizetype suffix = 0;
    const QVersionNumber v = QVersionNumber::fromString(t, &suffix);
    if (v.isNull() || suffix != t.size()) return false;
    // Five digits allow up to 99999, so the 65535 limit is checked here.
    for (int s : v.segments())
        if (s < 0 || s > 65535) return false;
    // Normalizing drops trailing zeros: "1.2.0" becomes 1.2 and compares equal to "1.2".
    version = v.normalized();
    return true;
}

bool ParseVersionDate(const QString& text, TDateTime& date)
{
    try {
        date = ParseDate(text);
        return true;
    } catch (const tError&) {
        return false;
    }
}

QUrl SiteUrl(const QString& text, QString* why)
{
    const auto fail = [why](const QString& reason) {
        if (why) *why = reason;
        return QUrl();
    };
    QString t = text.trimmed();
    while (t.endsWith(QLatin1Char('/'))) t.chop(1);
    if (t.isEmpty()) return fail(QStringLiteral("адрес сайта обновлений не задан"));
    const QUrl u(t, QUrl::StrictMode);
    const bool local = u.scheme() == QLatin1String("http") && u.host() == QLatin1String("127.0.0.1");
    if (!u.isValid() || u.host().isEmpty() || (u.scheme() != QLatin1String("https") && !local))
        return fail(QStringLiteral("адрес сайта обновлений «%1» недопустим: нужен адрес вида https://сайт").arg(t.left(80)));
    // Names reserved for examples never answer (RFC 2606): no request at all.
    for (const char* tld : {".example", ".invalid", ".test", ".localhost"})
        if (u.host().endsWith(QLatin1String(tld)) || u.host() == QLatin1String(tld + 1))
            return fail(QStringLiteral("источник обновлений не настроен: «%1» — имя-заглушка, а не адрес сайта").arg(u.host()));
    if (!u.path().isEmpty() || u.hasQuery() || u.hasFragment() || !u.userInfo().isEmpty())
        return fail(QStringLiteral("адрес сайта обновлений «%1» недопустим: нужен только протокол и имя сайта").arg(t.left(80)));
    return u;
}

QString SiteText(const QUrl& site)
{
    return site.toString(QUrl::StripTrailingSlash);
}

QUrl SiteFileUrl(const QUrl& site, const QString& file)
{
    QUrl u(site);
    // Any path in site is replaced, and file is appended unescaped.
    u.setPath(QStringLiteral("/files/myprogs/xxxxx/") + file);
    return u;
}

QUrl DownloadPageUrl(const QUrl& site, const QString& page)
{
    static const QRegularExpression plain(QStringLiteral("\\A[A-Za-z0-9._~-]+(/[A-Za-z0-9._~-]+)*\\z"));
    const QString p = page.trimmed();
    if (!plain.match(p).hasMatch()) return QUrl();
    for (const QString& part : p.split(QLatin1Char('/')))
        if (part == QLatin1String("..") || part == QLatin1String(".")) return QUrl();
    QUrl u(site);
    u.setPath(QStringLiteral("/rabota-i-khobbi/moi-programmy/") + p);
    // The result must stay on the same scheme, host and port as site.
    if (!u.isValid() || u.scheme() != site.scheme() || u.host() != site.host() || u.port() != site.port()) return QUrl();
    return u;
}

QString AnnouncementText(const QString& lastVer, TDateTime date, const QUrl& site)
{
    // Month names come from the Russian locale, as in "5 дек. 2018".
    const QString when = QLocale(QLocale::Russian, QLocale::Russia).toString(ToQDate(date), QStringLiteral("d MMM yyyy"));
    return QStringLiteral("Есть новая версия ") + lastVer + QStringLiteral(" (от ") + when
        + QStringLiteral(" г.). Скачать на сайте: ") + SiteText(site);
}
