#include "tests/testsupport.h"

#include "app/calendaruse.h"
#include "core/textforms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

bool tFakeView::AskOkCancel(const QString& text)
{
    Questions << text;
    if (Answers.empty()) return true;
    const bool a = Answers.front();
    Answers.pop_front();
    return a;
}

QString SharedDataFile(const QString& name)
{
    const QString path = QStringLiteral(SHARED_DATA_DIR) + QLatin1Char('/') + name;
    return QFileInfo::exists(path) ? path : QString();
}

QString FixtureFile(const QString& name)
{
    return QStringLiteral(FIXTURE_DIR) + QLatin1Char('/') + name;
}

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void PutFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(data);
}

QByteArray ShippedCalendar()
{
    return FileBytes(QStringLiteral(SOURCE_DIR "/data/Calend/") + ShippedCalendarName());
}

tCalcRun RunVelmoraCalc(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(VELMORA_CALC_PATH), args);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

Currency C(const char* text)
{
    return ParseDecimal(QString::fromLatin1(text), QLatin1Char('.'));
}

TDateTime D(const char* text)
{
    return ParseDate(QString::fromLatin1(text));
}

tSmallTmpfs::tSmallTmpfs(qint64 bytes)
{
    if (::geteuid() != 0) {
        fWhy = QStringLiteral("only root may mount the small tmpfs a full disk is tried on");
        return;
    }
    QTemporaryDir dir;
    dir.setAutoRemove(false);
    fPath = dir.path();
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    if (::mount("tmpfs", QFile::encodeName(fPath).constData(), "tmpfs", MS_NOSUID, options.constData()) != 0) {
        fWhy = QStringLiteral("mount of a tmpfs failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        QDir(fPath).removeRecursively();
        return;
    }
    fMounted = true;
}

tSmallTmpfs::~tSmallTmpfs()
{
    if (fMounted) ::umount2(QFile::encodeName(fPath).constData(), MNT_DETACH);
    if (!fPath.isEmpty()) QDir(fPath).removeRecursively();
}

void tSmallTmpfs::Fill()
{
    QFile f(Path() + QStringLiteral("filler"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return;
    const QByteArray block(4096, 'x');
    while (f.write(block) == block.size()) {}
    while (f.write("x", 1) == 1) {}
}
