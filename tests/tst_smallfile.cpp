// Whole small-file writes: a failure at any byte, a really full disk and a
// target that is not a regular file each leave the old file as it was and
// say why in Russian.

#include "core/errors.h"
#include "core/smallfile.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

const QByteArray kOld = "old content\n";

// The message of the tError f throws; empty when it throws none.
template <class F>
QString FailureOf(F&& f)
{
    try {
        f();
    } catch (const tError& e) {
        return e.Message();
    }
    return QString();
}

QByteArray Payload(qint64 size)
{
    QByteArray data(size, '\0');
    for (qint64 i = 0; i < size; ++i) data[i] = char('a' + i % 26);
    return data;
}

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

struct tFailAfter {
    explicit tFailAfter(qint64 n) { FailWholeFileWritesAfter(n); }
    ~tFailAfter() { FailWholeFileWritesAfter(-1); }
};

} // namespace

class tst_SmallFile : public QObject {
    Q_OBJECT

private slots:
    void a_write_replaces_the_whole_file()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.csv"));
        PutFile(path, Payload(100000));
        WriteWholeFile(path, kOld);
        QCOMPARE(FileBytes(path), kOld);
        QCOMPARE(FilesIn(dir.path()), QStringList{QStringLiteral("out.csv")});
    }

    void a_write_failing_at_any_byte_keeps_the_old_file_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("failAt");
        QTest::newRow("nothing written") << qint64(300) << qint64(0);
        QTest::newRow("one byte written") << qint64(300) << qint64(1);
        QTest::newRow("the last byte") << qint64(300) << qint64(299);
        // Where Qt's 16 KiB buffer used to hide the failure.
        QTest::newRow("at the buffer's size") << qint64(20000) << qint64(16384);
        QTest::newRow("in a later chunk") << qint64(200000) << qint64(150001);
    }
    void a_write_failing_at_any_byte_keeps_the_old_file()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, failAt);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("config.ini"));
        PutFile(path, kOld);
        QString message;
        {
            tFailAfter seam(failAt);
            message = FailureOf([&] { WriteWholeFile(path, Payload(size), QStringLiteral("файл настроек")); });
        }
        QVERIFY2(message.startsWith(QStringLiteral("Не удалось записать файл настроек ") + QDir::toNativeSeparators(path)),
                 qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("на диске нет места (")), qPrintable(message));
        QCOMPARE(FileBytes(path), kOld);
        // No temporary file is left beside it.
        QCOMPARE(FilesIn(dir.path()), QStringList{QStringLiteral("config.ini")});
    }

    void a_fifo_or_a_folder_in_the_targets_place_is_refused_and_kept()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("pipe.csv"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString message = FailureOf([&] { WriteWholeFile(fifo, "x"); });
        QVERIFY2(message.contains(QStringLiteral("именованный канал (FIFO), а не обычный файл")), qPrintable(message));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(fifo).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));

        const QString folder = dir.filePath(QStringLiteral("folder.csv"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(FailureOf([&] { WriteWholeFile(folder, "x"); }).contains(QStringLiteral("папка")));
        QVERIFY(QFileInfo(folder).isDir());
    }

    void a_device_node_in_the_targets_place_stays_a_device()
    {
        if (::geteuid() != 0) QSKIP("only root may make a device node");
        QTemporaryDir dir;
        // The full device's numbers, as a node of this test's own folder:
        // never the system's /dev/full.
        const QString node = dir.filePath(QStringLiteral("full.csv"));
        if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0600, makedev(1, 7)) != 0)
            QSKIP("this system refuses device nodes in a temporary folder");
        const QString message = FailureOf([&] { WriteWholeFile(node, "x"); });
        QVERIFY2(message.contains(QStringLiteral("устройство, а не обычный файл")), qPrintable(message));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(node).constData(), &st), 0);
        QVERIFY(S_ISCHR(st.st_mode));
    }

    void a_really_full_disk_keeps_the_old_file_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::newRow("smaller than Qt's buffer") << qint64(300);
        QTest::newRow("just above it") << qint64(16385);
    }
    void a_really_full_disk_keeps_the_old_file()
    {
        QFETCH(qint64, size);
        tSmallTmpfs disk(256 * 1024);
        if (!disk.Mounted()) QSKIP(qPrintable(disk.Why()));
        const QString path = disk.Path() + QStringLiteral("config.ini");
        PutFile(path, kOld);
        disk.Fill();
        const QString message = FailureOf([&] { WriteWholeFile(path, Payload(size)); });
        QVERIFY2(message.contains(QStringLiteral("на диске нет места")), qPrintable(message));
        QCOMPARE(FileBytes(path), kOld);
        QCOMPARE(FilesIn(disk.Path()), (QStringList{QStringLiteral("config.ini"), QStringLiteral("filler")}));
    }

    void system_reasons_read_in_russian_with_the_original_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("expected");
        const QString full = qt_error_string(ENOSPC);
        QTest::newRow("full disk") << full << QStringLiteral("на диске нет места (%1)").arg(full);
        QTest::newRow("English text in another locale")
            << QStringLiteral("No space left on device") << QStringLiteral("на диске нет места (No space left on device)");
        QTest::newRow("quoted inside Firebird's text")
            << QStringLiteral("I/O error during \"write\" operation for file \"/x/dw.FDB\" - Error while trying to write "
                              "to file - Disk quota exceeded")
            << QStringLiteral("превышена дисковая квота (I/O error during \"write\" operation for file \"/x/dw.FDB\" - "
                              "Error while trying to write to file - Disk quota exceeded)");
        QTest::newRow("read-only disk")
            << QStringLiteral("Read-only file system") << QStringLiteral("диск доступен только для чтения (Read-only file system)");
        QTest::newRow("a short write without a reason")
            << QStringLiteral("Unknown error") << QStringLiteral("запись оборвалась (возможно, на диске нет места)");
        QTest::newRow("anything else keeps its words")
            << QStringLiteral("Strange failure") << QStringLiteral("ошибка файловой системы (Strange failure)");
    }
    void system_reasons_read_in_russian_with_the_original()
    {
        QFETCH(QString, system);
        QFETCH(QString, expected);
        QCOMPARE(FileErrorText(system), expected);
    }
};

QTEST_GUILESS_MAIN(tst_SmallFile)
#include "tst_smallfile.moc"
