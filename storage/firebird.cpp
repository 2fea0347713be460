#include "storage/firebird.h"

#include "storage/dberror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ibase.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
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

} // namespace

void PrepareFirebirdEnvironment()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) return;
        qputenv("FIREBIRD_LOCK", QFile::encodeName(LockFolder()));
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
}
