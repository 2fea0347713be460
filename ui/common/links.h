#pragma once
// Addresses the program hands to the desktop (the browser, the mail
// program, a help viewer): always through QDesktopServices, never a shell.
// Only the address forms below are ever opened. Tests put in an opener of
// their own.

#include <QString>
#include <QUrl>

#include <functional>

namespace Links {

// Returns true when a program took the address.
using tOpener = std::function<bool(const QUrl& url)>;
// An empty opener puts the desktop's back.
void SetOpener(tOpener opener);
bool Open(const QUrl& url);

// text + path as an http or https address with a host and nothing after
// the path (one trailing '/' of text is dropped first); an invalid QUrl for
// anything else, an empty text included.
QUrl WebUrl(const QString& text, const QString& path);
// "mailto:" + a plain address (name@host, no blanks, no header fields); an
// invalid QUrl for anything else.
QUrl MailUrl(const QString& address);

} // namespace Links
