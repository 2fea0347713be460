#pragma once
// The one-line parameter file of "Импорт из CSV": name, amount, rate, date
// of issue and term, the first five fields of the file's first line. All
// five are read and checked before anything changes, so a bad file changes
// nothing and one message names the field and its text.
//
// The encoding is detected: a byte-order mark, or valid UTF-8 with
// non-ASCII text, means UTF-8, anything else code page 1251. The first line
// ends at CR LF, LF or a lone CR. A ';'-separated line (as Russian
// spreadsheets save it) is read when a comma split gives fewer than five
// fields. A first line of headings (no digit in the number fields) is passed
// over for the next one; the amount may carry a money cell's ",00", the
// rate a percent sign. At most 64 KiB of the file are read.

#include "core/datetime.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

constexpr qint64 kCsvImportCap = 64 * 1024;

struct tCsvParams {
    QString Name;
    QString Summa;       // the fields as written, trimmed
    QString GodStavka;
    TDateTime Data;
    QString Srok;
};

// The fields of one line: a field that begins with a double quote runs to
// its closing quote and may hold the separator; two quotes inside stand for
// one. Throws tInputError for an unclosed quote or text after a closing one.
QStringList SplitCsvLine(const QString& line, QChar separator);

// The text of the file's first line, decoded. Throws tInputError when there
// is none.
QString FirstCsvLine(const QByteArray& data, bool whole);

// The checked parameters of the file's bytes (at most kCsvImportCap of
// them; `whole` is false when the file was longer). Throws tInputError.
tCsvParams ParseCsvParams(const QByteArray& data, bool whole = true);

// The same read from a file. Throws tInputError, or tError when the file
// cannot be read.
tCsvParams ReadCsvParamsFile(const QString& path);
