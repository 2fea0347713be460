#pragma once
// Files the program reads or writes whole (config.ini, calendar files, the
// CSV exports) hold a few kilobytes.
//
// Reading stops past a cap, so a runaway file or a device that never ends
// is refused instead of filling memory; a FIFO or a device is not opened at
// all (opening a FIFO waits for a writer that may never come).
//
// Writing goes to a temporary file beside the target that replaces it only
// when every byte reached the disk, so a full disk, a quota or a pulled
// stick leaves the old file as it was and is reported.

#include <QByteArray>
#include <QFile>
#include <QString>

constexpr qint64 kSmallFileCap = 4 * 1024 * 1024;

// Reads the open file f to its end into data. False when a read fails
// (f.error() says why) or the file holds more than kSmallFileCap bytes
// (data is then longer than the cap).
inline bool ReadSmallFile(QFile& f, QByteArray& data)
{
    data = f.read(kSmallFileCap + 1);
    return f.error() == QFileDevice::NoError && data.size() <= kSmallFileCap;
}

// Empty when nothing is at path or a regular file is (a link to one
// counts); otherwise what is there, in words: "папка", "именованный канал
// (FIFO)", "устройство", ...
QString NotRegularFile(const QString& path);

// A reason the system gave for a failed file operation (Qt's errorString,
// or Firebird's text, which quotes it) as a person reads it: a Russian
// phrase with the system's own words after it in parentheses, e.g.
// "на диске нет места (No space left on device)".
QString FileErrorText(const QString& systemText);
// Only the Russian phrase for a reason found in text; empty when none is
// known.
QString FileErrorReason(const QString& systemText);

// Writes data as the whole file at path, or nothing: each write, the flush
// and the final rename are checked, and on any failure the temporary file
// is dropped and the old file stays whole. A target that exists and is not
// a regular file is refused and left alone. Throws tError
// "Не удалось записать <what> <path>: <reason>".
void WriteWholeFile(const QString& path, const QByteArray& data, const QString& what = QStringLiteral("файл"));

// A seam for tests: from now on every WriteWholeFile fails as a full disk
// does once `bytes` bytes of its file are written (the bytes before that
// point really are written to the temporary file); -1 ends it.
void FailWholeFileWritesAfter(qint64 bytes);
