#pragma once
// Files the program reads whole (config.ini, calendar files) hold a few
// kilobytes. Reading stops past a cap, so a runaway file or a device that
// never ends is refused instead of filling memory.

#include <QByteArray>
#include <QFile>

constexpr qint64 kSmallFileCap = 4 * 1024 * 1024;

// Reads the open file f to its end into data. False when a read fails
// (f.error() says why) or the file holds more than kSmallFileCap bytes
// (data is then longer than the cap).
inline bool ReadSmallFile(QFile& f, QByteArray& data)
{
    data = f.read(kSmallFileCap + 1);
    return f.error() == QFileDevice::NoError && data.size() <= kSmallFileCap;
}
