#pragma once
// Code page 1251 is what the database stores text in: every character of
// a stored text must have a byte there, and column lengths count those bytes.

#include <QString>

// True when every character of text has a byte in code page 1251.
bool IsCp1251(const QString& text);
// The first character of text that code page 1251 lacks, or a null QChar.
QChar FirstNonCp1251(const QString& text);
