#pragma once
// The update descriptor "dwrt.update" on the maker's site and the values
// taken from it. Everything in it comes from the network: the version and
// the date must read whole, the calendar name must be a calendar file name,
// and the download page a plain path on the same site.

#include "core/datetime.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVersionNumber>

struct tDescriptor {
    bool HasLastVer = false;   // the "LastVer=" key: without it the body is no descriptor
    QString LastVer;
    QString LastVerData;
    QString Url;
    bool HasCalend = false;
    QString Calend;
};

// The first 255 bytes of body (a NUL ends them earlier); CR, LF and CR LF
// end a line; each key is found anywhere in a line and its value runs to
// the next ']' of that line (empty without one); a key on several lines
// takes its last value.
tDescriptor ParseDescriptor(const QByteArray& body);

// A version of 1 to 3 numbers, each 0..65535, the whole trimmed text;
// false for anything else ("1.2.3abc", "-1.0.0", "1..5", "1.2.3.4").
bool ParseVersion(const QString& text, QVersionNumber& version);

// "d.m.yyyy"; false for anything else.
bool ParseVersionDate(const QString& text, TDateTime& date);

// The site's address from its text: https with a host and nothing after
// it; http only for 127.0.0.1 (a local test server); never a name reserved
// for examples (tarvisk.example: a placeholder). An empty QUrl, with
// the reason in why, for anything else.
QUrl SiteUrl(const QString& text, QString* why = nullptr);

// The site's text as the announcement shows it (no trailing slash).
QString SiteText(const QUrl& site);

// site + "/files/myprogs/xxxxx/" + file (the descriptor, calendar files).
QUrl SiteFileUrl(const QUrl& site, const QString& file);

// The download page site + "/rabota-i-khobbi/moi-programmy/" + page, when
// page is a plain path (letters, digits, '.', '_', '~', '-' in parts
// joined by '/', no ".."); an empty QUrl otherwise.
QUrl DownloadPageUrl(const QUrl& site, const QString& page);

// "Есть новая версия 1.1.6 (от 5 дек. 2018 г.). Скачать на сайте: <site>"
QString AnnouncementText(const QString& lastVer, TDateTime date, const QUrl& site);
