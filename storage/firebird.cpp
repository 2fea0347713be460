#include "storage/firebird.h"

#include "storage/dberror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ibase.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <set>
#include <utility>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString StatusText(const ISC_STATUS* status)
{
    QString text;
    char buf[512];
    const ISC_STATUS* p = status;
    while (fb_interpret(buf, sizeof buf, &p)) {
        if (!text.isEmpty()) text += QStringLiteral(" - ");
        text += QString::fromUtf8(buf);
    }
    return text;
}

bool Failed(const ISC_STATUS* status)
{
    return status[0] == 1 && status[1] != 0;
}

// A literal of the CREATE DATABASE statement: quotes doubled.
QByteArray Quoted(const QByteArray& s)
{
    QByteArray q = s;
    q.replace('\'', "''");
    return '\'' + q + '\'';
}

// A folder only this user can use: ours, not a link, created when missing.
bool OwnFolder(const QByteArray& path)
{
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && ::access(path.constData(), W_OK | X_OK) == 0;
}

QString LockFolder()
{
    const QString uid = QString::number(::geteuid());
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QString dir = runtime + QStringLiteral("/velmora-firebird");
        if (OwnFolder(QFile::encodeName(dir))) return dir;
    }
    const QString dir = QDir::tempPath() + QStringLiteral("/velmora-firebird-") + uid;
    if (OwnFolder(QFile::encodeName(dir))) return dir;
    // Someone else holds that name: a private folder of this run then.
    QByteArray templ = QFile::encodeName(QDir::tempPath() + QStringLiteral("/velmora-firebird-") + uid
                                         + QStringLiteral("-XXXXXX"));
    if (::mkdtemp(templ.data())) return QFile::decodeName(templ);
    return dir;
}

// Device and inode of every file some process of ours holds open (as far
// as /proc lets us see).
std::set<std::pair<dev_t, ino_t>> FilesHeldOpen()
{
    std::set<std::pair<dev_t, ino_t>> held;
    DIR* proc = ::opendir("/proc");
    if (!proc) return held;
    while (const dirent* p = ::readdir(proc)) {
        if (p->d_name[0] < '1' || p->d_name[0] > '9') continue;
        const std::string fdDir = std::string("/proc/") + p->d_name + "/fd";
        DIR* fds = ::opendir(fdDir.c_str());
        if (!fds) continue;   // another user's process, or gone
        while (const dirent* f = ::readdir(fds)) {
            if (f->d_name[0] == '.') continue;
            struct stat st {};
            if (::stat((fdDir + '/' + f->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
                held.insert({st.st_dev, st.st_ino});
        }
        ::closedir(fds);
    }
    ::closedir(proc);
    return held;
}

} // namespace

void CleanFirebirdLockFolder(const QString& folder)
{
    const QDir dir(folder);
    QStringList candidates;
    for (const QString& name : dir.entryList({QStringLiteral("fb*")}, QDir::Files | QDir::Hidden))
        if (name != QLatin1String("fb_init")) candidates << name;
    if (candidates.isEmpty()) return;
    // The engine creates and locks its shared files while it holds fb_init:
    // holding it here, no starting process is between the two.
    const int init = ::open(QFile::encodeName(dir.filePath(QStringLiteral("fb_init"))).constData(), O_RDWR | O_CLOEXEC);
    if (init < 0) return;
    if (::flock(init, LOCK_EX | LOCK_NB) != 0) {
        ::close(init);
        return;
    }
    const auto held = FilesHeldOpen();
    for (const QString& name : candidates) {
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || held.count({st.st_dev, st.st_ino})) continue;
        // A file mapped by a living engine is locked shared by it.
        const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.constData());
        ::close(fd);
    }
    ::flock(init, LOCK_UN);
    ::close(init);
}

void PrepareFirebirdEnvironment()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) return;
        const QString folder = LockFolder();
        qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
        // Only a folder of our own choosing: one the user named may be
        // shared with a Firebird server of another account.
        CleanFirebirdLockFolder(folder);
    });
}

void CreateFirebirdDatabase(const QString& path, const tDbCredentials& credentials)
{
    PrepareFirebirdEnvironment();
    const QByteArray sql = "CREATE DATABASE " + Quoted(QFile::encodeName(path))
        + " USER " + Quoted(credentials.User.toUtf8())
        + " PASSWORD " + Quoted(credentials.Password.toUtf8())
        + " PAGE_SIZE 16384 DEFAULT CHARACTER SET WIN1251";
    ISC_STATUS_ARRAY status {};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), SQL_DIALECT_V6, nullptr);
    if (Failed(status)) {
        const QString text = StatusText(status);
        if (db) {
            ISC_STATUS_ARRAY ignored {};
            isc_detach_database(ignored, &db);
        }
        // A creation that failed half-way (a full disk) leaves a broken
        // file; only a file we made could be there, since "File exists"
        // is refused before anything is written.
        if (!text.contains(QLatin1String("File exists"))) QFile::remove(path);
        throw tDbError(ExplainOpenFailure(text, path, true));
    }
    isc_detach_database(status, &db);
    if (Failed(status)) {
        const QString text = StatusText(status);
        QFile::remove(path);
        throw tDbError(ExplainOpenFailure(text, path, true));
    }
    // The user's loans are nobody else's business, whatever the umask:
    // the engine itself creates the file readable by the group. The file
    // still holds no loan at this point.
    ::chmod(QFile::encodeName(path).constData(), S_IRUSR | S_IWUSR);
}
