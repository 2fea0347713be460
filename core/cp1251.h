#pragma once
// Text stored in the database must fit its VARCHAR column in code page 1251,
// the database's character set: one byte per character, and only characters
// that code page has. Anything else is refused, never cut or replaced.

#include <QByteArray>
#include <QString>

// Throws tInputError naming `what` (the field as the user knows it) when
// text holds a character outside code page 1251 or is longer than
// maxBytes; `note` is added to the length message.
void CheckCp1251Text(const QString& text, int maxBytes, const QString& what, const QString& note = {});

// The stored (escaped) loan name: 255 bytes of code page 1251.
void CheckKreditName(const QString& escapedName);

// Text as bytes of code page 1251, strictly: a character that code page
// lacks throws tError naming it and `what`, never a substitute byte.
QByteArray ToCp1251(const QString& text, const QString& what);

// Bytes of code page 1251 as text; the one byte without a character (0x98)
// reads as U+FFFD.
QString FromCp1251(const QByteArray& bytes);
