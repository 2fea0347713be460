// What the engine computes stays what it was: the dump of everything it
// computes for seeded random loans with repayments (tests/enginedump.h) has
// the hash it had when these figures were checked. A change that moves a
// single ten-thousandth, a log line or a chart point fails here; print the
// dumps of both builds with velmora-dump (scripts/dump-compare.sh) to see
// the first line where they part. A change that is meant to alter results
// renews the hashes, and says why.

#include "tests/enginedump.h"

#include <QCryptographicHash>
#include <QTest>

namespace {

QByteArray DumpHash(const tDumpOptions& options, qint64& lines)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    lines = 0;
    WriteEngineDump(options, [&](const QByteArray& line) {
        hash.addData(line);
        hash.addData("\n");
        ++lines;
    });
    return hash.result().toHex();
}

} // namespace

class TestEngineDump : public QObject {
    Q_OBJECT

private slots:
    void the_dump_is_unchanged_data()
    {
        QTest::addColumn<bool>("database");
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("300 loans in memory") << false << 300 << QByteArray("895deb11f698f3cc179b20c5806705554be627cdb7f8b3409378ffaedb9f42af");
        QTest::newRow("30 loans in one database") << true << 30 << QByteArray("85e55e22c967ab09cbc66edece5e88bc38bde614ebab3aa5d1f72ef2d0734d18");
    }
    void the_dump_is_unchanged()
    {
        QFETCH(bool, database);
        QFETCH(int, count);
        QFETCH(QByteArray, expected);
        tDumpOptions options;
        options.Database = database;
        options.Count = count;
        qint64 lines = 0;
        const QByteArray got = DumpHash(options, lines);
        QVERIFY2(lines > 1000, qPrintable(QStringLiteral("only %1 lines").arg(lines)));
        QVERIFY2(got == expected,
                 qPrintable(QStringLiteral("dump of %1 lines has sha256 %2; run scripts/dump-compare.sh against "
                                           "a build that had %3")
                                .arg(lines)
                                .arg(QString::fromLatin1(got), QString::fromLatin1(expected))));
    }
};

QTEST_GUILESS_MAIN(TestEngineDump)
#include "tst_enginedump.moc"
