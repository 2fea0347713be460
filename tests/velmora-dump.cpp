// Prints everything the engine computes for seeded random loans with
// repayments (tests/enginedump.h), and its SHA-256 on stderr:
//
//   velmora-dump [--db] [--first SEED] [--count N] > dump.txt
//
// Two builds that compute the same print the same bytes.

#include "core/errors.h"
#include "tests/enginedump.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    tDumpOptions options;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        bool ok = true;
        if (a == QLatin1String("--db")) options.Database = true;
        else if (a == QLatin1String("--first") && i + 1 < args.size()) options.FirstSeed = args[++i].toInt(&ok);
        else if (a == QLatin1String("--count") && i + 1 < args.size()) options.Count = args[++i].toInt(&ok);
        else ok = false;
        if (!ok) {
            std::fprintf(stderr, "usage: velmora-dump [--db] [--first SEED] [--count N]\n");
            return 2;
        }
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    try {
        WriteEngineDump(options, [&](const QByteArray& line) {
            hash.addData(line);
            hash.addData("\n");
            std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
            std::fputc('\n', stdout);
        });
    } catch (const tError& e) {
        std::fprintf(stderr, "%s\n", e.Message().toUtf8().constData());
        return 1;
    }
    std::fflush(stdout);
    std::fprintf(stderr, "sha256 %s\n", hash.result().toHex().constData());
    return 0;
}
