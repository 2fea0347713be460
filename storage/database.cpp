#include "storage/database.h"

#include "core/progfiles.h"
#include "storage/dberror.h"
#include "storage/firebird.h"
#include "storage/schema.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <exception>
#include <map>

namespace {

const QString kDriver = QStringLiteral("QIBASE");

std::atomic<int> gConnections {0};

QString WithTrailingSlash(const QString& dir)
{
    // Absolute: Firebird would resolve a relative name against its own idea
    // of the current folder.
    QString d = QDir(dir.isEmpty() ? QDir::currentPath() : QDir::fromNativeSeparators(dir)).absolutePath();
    if (!d.endsWith(QLatin1Char('/'))) d += QLatin1Char('/');
    return d;
}

[[noreturn]] void NoDriver()
{
    throw tDbError(QStringLiteral(
        "Не удалось загрузить драйвер базы данных Firebird: нужны драйвер Qt QIBASE "
        "(пакет libqt6sql6-ibase) и клиентская библиотека Firebird (пакет libfbclient2). "
        "База данных не открыта."));
}

} // namespace

tDatabase::tDatabase(tDbCredentials credentials)
    : fCredentials(std::move(credentials)),
      fConnection(QStringLiteral("velmora-%1").arg(++gConnections))
{
}

tDatabase::~tDatabase()
{
    Close();
    fDb = QSqlDatabase();
    if (QSqlDatabase::contains(fConnection)) QSqlDatabase::removeDatabase(fConnection);
}

bool tDatabase::IsOpen() const
{
    return fDb.isValid() && fDb.isOpen();
}

void tDatabase::Close()
{
    Detach();
    fLock.reset();
}

void tDatabase::Detach()
{
    fStatements.clear();
    if (fInTransaction) {
        fInTransaction = false;
        if (IsOpen()) fDb.rollback();
    }
    if (fDb.isValid()) fDb.close();
}

void tDatabase::SetBusyWait(int milliseconds, std::function<void()> onWait, std::function<bool()> keepWaiting)
{
    fBusyWait = milliseconds;
    fOnBusyWait = std::move(onWait);
    fKeepWaiting = std::move(keepWaiting);
}

void tDatabase::Attach(const QString& path)
{
    Detach();
    fDb.setDatabaseName(QDir::toNativeSeparators(path));
    fDb.setUserName(fCredentials.User);
    fDb.setPassword(fCredentials.Password);
    if (!fDb.open()) {
        const QSqlError e = fDb.lastError();
        const QString fb = e.databaseText().isEmpty() ? e.driverText() : e.databaseText();
        if (IsBusyFailure(fb)) throw tBusyError(ExplainOpenFailure(fb, path, false));
        throw tDbError(ExplainOpenFailure(fb, path, false));
    }
}

void tDatabase::Lock()
{
    // Copies of the program take turns on a lock file beside the database,
    // so none ever meets the engine's refusal of a file another process
    // holds. Connections of one process share the engine and the lock.
    static std::map<QString, std::weak_ptr<QLockFile>> held;
    std::weak_ptr<QLockFile>& mine = held[fPath];
    if ((fLock = mine.lock())) return;
    const QFileInfo info(fPath);
    auto lock = std::make_shared<QLockFile>(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                            + QStringLiteral(".lock"));
    // Held for the whole run of the program: only a dead holder makes it stale.
    lock->setStaleLockTime(0);
    bool locked = lock->tryLock(0);
    if (!locked && lock->error() == QLockFile::LockFailedError && fBusyWait > 0) {
        if (fOnBusyWait) fOnBusyWait();
        QElapsedTimer waited;
        waited.start();
        while (!locked && lock->error() == QLockFile::LockFailedError && waited.elapsed() < fBusyWait) {
            if (fKeepWaiting && !fKeepWaiting())
                throw tDbError(QStringLiteral("Ожидание базы данных %1 прервано.").arg(QDir::toNativeSeparators(fPath)));
            locked = lock->tryLock(int(std::min<qint64>(100, fBusyWait - waited.elapsed())));
        }
    }
    if (locked) {
        mine = lock;
        fLock = std::move(lock);
        return;
    }
    // A folder without write access is reported by the creation or the
    // attach that follows.
    if (lock->error() != QLockFile::LockFailedError) return;
    const QString file = QDir::toNativeSeparators(fPath);
    if (fBusyWait <= 0)
        throw tBusyError(QStringLiteral("Программа уже запущена: база данных %1 открыта другой её копией. "
                                        "Закройте другую копию программы и повторите попытку.").arg(file));
    throw tBusyError(QStringLiteral("База данных %1 занята другой копией программы и не освободилась за %2 с. "
                                    "Повторите попытку, когда та закончит работу.")
                         .arg(file).arg((fBusyWait + 999) / 1000));
}

void tDatabase::Open(const QString& progDir)
{
    Close();
    fBackupPath.clear();
    const QString root = WithTrailingSlash(progDir);
    // A failure here shows up later as a file that cannot be created.
    for (const QString& dir : {DataDir(root), CalendarDir(root), DatabaseDir(root)})
        if (!QFileInfo(dir).isDir()) QDir().mkdir(dir);
    fPath = DatabasePath(root);
    Lock();
    try {
        if (!QSqlDatabase::isDriverAvailable(kDriver)) NoDriver();
        if (!fDb.isValid()) fDb = QSqlDatabase::addDatabase(kDriver, fConnection);
        if (!fDb.isValid()) NoDriver();
        PrepareFirebirdEnvironment();

        if (!QFileInfo::exists(fPath)) CreateFile();
        Attach(fPath);
        Migrate();
        // Reconnect so that everything after sees the schema as it is now.
        Attach(fPath);
    } catch (...) {
        // A copy that could not open the file leaves it to the next one.
        Close();
        throw;
    }
}

void tDatabase::CreateFile()
{
    const QString folder = QFileInfo(fPath).absolutePath();
    if (!QFileInfo(folder).isDir())
        throw tDbError(QStringLiteral("Не удалось создать папку базы данных %1: нет прав на запись "
                                      "или на её месте лежит файл. База данных не создана.")
                           .arg(QDir::toNativeSeparators(folder)));
    // The file gets its final name only when its schema is complete, so an
    // interrupted creation (a full disk) never leaves a broken dw.FDB that
    // every later start would trip over.
    // What an interrupted creation left: no copy that takes turns on the
    // lock is creating now.
    if (fLock) {
        const QFileInfo info(fPath);
        for (const QString& left : QDir(folder).entryList({info.fileName() + QStringLiteral("*.new")}, QDir::Files))
            QFile::remove(folder + QLatin1Char('/') + left);
    }
    // A name of this process alone: a copy creating the file at the same
    // moment without the lock works on its own.
    const QString temp = QStringLiteral("%1.%2-%3.new")
                             .arg(fPath)
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    CreateFirebirdDatabase(temp, fCredentials);
    try {
        Attach(temp);
        CreateTables();
        Detach();
    } catch (...) {
        Detach();
        QFile::remove(temp);
        throw;
    }
    if (!QFile::rename(temp, fPath)) {
        QFile::remove(temp);
        // Another copy of the program may have created it meanwhile.
        if (!QFileInfo::exists(fPath))
            throw tDbError(QStringLiteral("Не удалось переименовать новую базу данных в %1.")
                               .arg(QDir::toNativeSeparators(fPath)));
    }
}

QSqlQuery tDatabase::NewQuery()
{
    // A query made outside a transaction would start and commit its own.
    Begin();
    QSqlQuery q(fDb);
    q.setForwardOnly(true);
    return q;
}

void tDatabase::ExecDirect(QSqlQuery& q, const QString& sql, const QString& where)
{
    if (!q.exec(sql)) ThrowDbError(q.lastError(), where);
}

bool tDatabase::TestTableExists(const QString& table)
{
    QSqlQuery q = NewQuery();
    ExecDirect(q,
               QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE (RDB$SYSTEM_FLAG = 0) "
                              "AND (RDB$RELATION_TYPE = 0) ORDER BY RDB$RELATION_NAME;"),
               QStringLiteral("TestTableExists"));
    QStringList names;
    while (q.next()) names << q.value(0).toString().trimmed();
    return names.contains(table.trimmed().toUpper());
}

bool tDatabase::TestTableFieldExists(const QString& table, const QString& field)
{
    const QString where = QStringLiteral("TestTableFieldExists");
    QSqlQuery q = NewQuery();
    if (!q.prepare(QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ?;")))
        ThrowDbError(q.lastError(), where);
    q.bindValue(0, table.trimmed().toUpper());
    if (!q.exec()) ThrowDbError(q.lastError(), where);
    QStringList names;
    while (q.next()) names << q.value(0).toString().trimmed();
    return names.contains(field.trimmed().toUpper());
}

bool tDatabase::SequenceExists(const QString& sequence)
{
    const QString where = QStringLiteral("SequenceExists");
    QSqlQuery q = NewQuery();
    if (!q.prepare(QStringLiteral("SELECT Count(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ?")))
        ThrowDbError(q.lastError(), where);
    q.bindValue(0, sequence.trimmed().toUpper());
    if (!q.exec() || !q.next()) ThrowDbError(q.lastError(), where);
    return q.value(0).toInt() > 0;
}

int tDatabase::PageSize()
{
    const QString where = QStringLiteral("PageSize");
    QSqlQuery q = NewQuery();
    ExecDirect(q, QStringLiteral("SELECT MON$PAGE_SIZE FROM MON$DATABASE"), where);
    if (!q.next()) ThrowDbError(q.lastError(), where);
    return q.value(0).toInt();
}

qint64 tDatabase::PageWrites()
{
    const QString where = QStringLiteral("PageWrites");
    QSqlQuery q = NewQuery();
    ExecDirect(q,
               QStringLiteral("SELECT i.MON$PAGE_WRITES FROM MON$ATTACHMENTS a JOIN MON$IO_STATS i "
                              "ON i.MON$STAT_ID = a.MON$STAT_ID WHERE a.MON$ATTACHMENT_ID = CURRENT_CONNECTION"),
               where);
    if (!q.next()) ThrowDbError(q.lastError(), where);
    return q.value(0).toLongLong();
}

void tDatabase::SchemaStep(const QStringList& statements, const QString& where)
{
    // DDL takes effect at commit: each step is committed before the next
    // one builds on it, and a failed step leaves nothing of itself.
    Commit();
    Begin();
    try {
        QSqlQuery q(fDb);
        for (const QString& s : statements) ExecDirect(q, s, where);
    } catch (...) {
        try { Rollback(); } catch (...) {}
        throw;
    }
    Commit();
}

void tDatabase::CreateTables()
{
    Commit();
    for (const tTableSchema& t : SchemaTables()) {
        if (TestTableExists(t.Name)) continue;
        QStringList statements = t.Create;
        // A sequence that outlived its table (a drop cut short by an older
        // version) would make CREATE SEQUENCE fail at every start; the
        // RESTART that follows resets it all the same.
        if (SequenceExists(t.Sequence))
            statements.removeAll(QStringLiteral("CREATE SEQUENCE %1;").arg(t.Sequence));
        SchemaStep(statements, QStringLiteral("CreateTables %1").arg(t.Name));
    }
    Commit();
}

void tDatabase::AddColumnIfMissing(const QString& table, const QString& column, const QString& statement)
{
    // A missing table gets every column from CreateTables.
    if (!TestTableExists(table) || TestTableFieldExists(table, column)) return;
    SchemaStep({statement}, QStringLiteral("migration %1.%2").arg(table, column));
}

void tDatabase::Migrate()
{
    if (TestTableFieldExists(QStringLiteral("gKredit"), QStringLiteral("lVER"))) {
        // Current layout, brought up to date column by column.
        QString version;
        {
            QSqlQuery q = NewQuery();
            if (!q.prepare(QStringLiteral("SELECT lVER FROM gKredit WHERE lNumKredit=?;")))
                ThrowDbError(q.lastError(), QStringLiteral("migration lVER"));
            q.bindValue(0, 1);
            if (!q.exec()) ThrowDbError(q.lastError(), QStringLiteral("migration lVER"));
            if (q.next()) version = q.value(0).toString();
        }
        // gPlatez.lProcentNakopl: no longer kept; dropped with its values.
        if (TestTableFieldExists(QStringLiteral("gPlatez"), QStringLiteral("lProcentNakopl")))
            SchemaStep({QStringLiteral("ALTER TABLE gPlatez DROP lProcentNakopl;")},
                       QStringLiteral("migration gPlatez.lProcentNakopl"));
        // The additional-payment text of merged rows.
        AddColumnIfMissing(QStringLiteral("gPlatez"), QStringLiteral("lDopoln"),
                           QStringLiteral("ALTER TABLE gPlatez ADD lDopoln VARCHAR(255);"));
        // Reserved columns and the recalculation date.
        AddColumnIfMissing(QStringLiteral("gKreditPereRaschet"), QStringLiteral("lDopoln"),
                           QStringLiteral("ALTER TABLE gKreditPereRaschet ADD lDopoln VARCHAR(255);"));
        AddColumnIfMissing(QStringLiteral("gKreditPereRaschet"), QStringLiteral("lData"),
                           QStringLiteral("ALTER TABLE gKreditPereRaschet ADD lData DATE;"));
        AddColumnIfMissing(QStringLiteral("gKreditRaschet"), QStringLiteral("lDopoln"),
                           QStringLiteral("ALTER TABLE gKreditRaschet ADD lDopoln VARCHAR(255);"));
        // 1.1.1 -> 1.1.2: decided by loan 1 alone, applied to every loan.
        if (version == QLatin1String("1.1.1")) {
            Commit();
            {
                QSqlQuery q = NewQuery();
                if (!q.prepare(QStringLiteral("UPDATE gKredit SET lVER=? WHERE lVER=?;")))
                    ThrowDbError(q.lastError(), QStringLiteral("migration 1.1.1"));
                q.bindValue(0, QStringLiteral("1.1.2"));
                q.bindValue(1, QStringLiteral("1.1.1"));
                if (!q.exec()) ThrowDbError(q.lastError(), QStringLiteral("migration 1.1.1"));
            }
            Commit();
        }
    } else {
        // Old layout (or no gKredit at all): four tables are discarded;
        // gTenevoySchet keeps its rows.
        std::vector<const tTableSchema*> present;
        for (const char* name : {"gKredit", "gKreditRaschet", "gKreditPereRaschet", "gPlatez"}) {
            const tTableSchema& t = SchemaTable(QLatin1String(name));
            if (TestTableExists(t.Name)) present.push_back(&t);
        }
        if (!present.empty()) {
            Backup();
            for (const tTableSchema* t : present) {
                QStringList statements {DropTableStatement(*t)};
                if (SequenceExists(t->Sequence)) statements << DropSequenceStatement(*t);
                SchemaStep(statements, QStringLiteral("migration drop %1").arg(t->Name));
            }
        }
    }
    CreateTables();
    MigrateIndexes();
    Commit();
}

QStringList tDatabase::IndexNames(const QString& table)
{
    const QString where = QStringLiteral("IndexNames");
    QSqlQuery q = NewQuery();
    // The constraints' own indexes (RDB$...) are not the program's.
    if (!q.prepare(QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE RDB$RELATION_NAME = ? "
                                  "AND RDB$INDEX_NAME NOT STARTING WITH 'RDB$'")))
        ThrowDbError(q.lastError(), where);
    q.bindValue(0, table.trimmed().toUpper());
    if (!q.exec()) ThrowDbError(q.lastError(), where);
    QStringList names;
    while (q.next()) names << q.value(0).toString().trimmed();
    return names;
}

void tDatabase::MigrateIndexes()
{
    // In place, each table in one step: its old indexes dropped, the new
    // one built from the rows as they are. Rows and page size stay.
    for (const tIndexMigration& m : IndexMigrations()) {
        if (!TestTableExists(m.Table)) continue;
        const QStringList present = IndexNames(m.Table);
        QStringList statements;
        for (const QString& old : m.Old)
            if (present.contains(old.toUpper())) statements << QStringLiteral("DROP INDEX %1;").arg(old);
        if (!present.contains(m.Index.toUpper())) statements << m.Create;
        if (!statements.isEmpty()) SchemaStep(statements, QStringLiteral("migration indexes %1").arg(m.Table));
    }
}

void tDatabase::Backup()
{
    // Firebird keeps the file consistent only for its own connection: copy
    // it detached.
    Detach();
    const QFileInfo info(fPath);
    const QString base = info.absolutePath() + QStringLiteral("/dw-backup-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base + QStringLiteral(".FDB");
    for (int i = 2; QFileInfo::exists(target); ++i)
        target = base + QStringLiteral("-%1.FDB").arg(i);
    if (!QFile::copy(fPath, target)) {
        QFile::remove(target);
        throw tDbError(QStringLiteral("База данных %1 устарела и должна быть перестроена, но сохранить её "
                                      "резервную копию %2 не удалось (нет места или прав на запись). "
                                      "База данных не изменена.")
                           .arg(QDir::toNativeSeparators(fPath), QDir::toNativeSeparators(target)));
    }
    // A copy of the user's loans is theirs alone, as the database is.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    fBackupPath = target;
    Attach(fPath);
}

void tDatabase::Rebuild()
{
    Commit();
    for (const tTableSchema& t : SchemaTables()) {
        if (!TestTableExists(t.Name)) continue;
        QStringList statements {DropTableStatement(t)};
        if (SequenceExists(t.Sequence)) statements << DropSequenceStatement(t);
        SchemaStep(statements, QStringLiteral("Rebuild %1").arg(t.Name));
    }
    CreateTables();
}

void tDatabase::Begin()
{
    if (fInTransaction) return;
    if (!IsOpen()) throw tDbError(QStringLiteral("База данных не открыта."));
    if (!fDb.transaction()) ThrowDbError(fDb.lastError(), QStringLiteral("начало транзакции"));
    fInTransaction = true;
}

void tDatabase::Commit()
{
    EndTransaction(true);
}

void tDatabase::Rollback()
{
    EndTransaction(false);
}

void tDatabase::AttachTransactionHooks(std::function<void()> beforeCommit, std::function<void()> ended)
{
    if (fBeforeCommit || fEnded)
        throw tError(QStringLiteral("С базой данных %1 уже работает хранилище кредитов; второе на ту же базу "
                                    "не открывается.").arg(QDir::toNativeSeparators(fPath)));
    fBeforeCommit = std::move(beforeCommit);
    fEnded = std::move(ended);
}

void tDatabase::DetachTransactionHooks()
{
    fBeforeCommit = nullptr;
    fEnded = nullptr;
}

void tDatabase::EndTransaction(bool commit)
{
    if (!fInTransaction) return;
    if (commit && fBeforeCommit) {
        try {
            fBeforeCommit();
        } catch (...) {
            try { EndTransaction(false); } catch (...) {}
            throw;
        }
    }
    struct tEnded {
        std::function<void()>& f;
        ~tEnded() { if (f) f(); }
    } ended{fEnded};
    // Prepared statements die with their transaction.
    fStatements.clear();
    fInTransaction = false;
    const bool ok = commit ? fDb.commit() : fDb.rollback();
    if (!ok)
        ThrowDbError(fDb.lastError(), commit ? QStringLiteral("фиксация транзакции")
                                             : QStringLiteral("откат транзакции"));
}

bool tDatabase::InTransaction() const
{
    return fInTransaction;
}

QSqlQuery& tDatabase::Statement(const QString& sql, const char* where)
{
    Begin();
    auto it = fStatements.find(sql);
    if (it != fStatements.end()) return *it->second;
    auto q = std::make_unique<QSqlQuery>(fDb);
    q->setForwardOnly(true);
    if (!q->prepare(sql)) ThrowDbError(q->lastError(), QString::fromLatin1(where));
    return *fStatements.emplace(sql, std::move(q)).first->second;
}

tCommandScope::tCommandScope(tDatabase& db)
    : fDb(db), fUncaught(std::uncaught_exceptions()), fOwner(db.fScopeDepth == 0)
{
    ++fDb.fScopeDepth;
    try {
        fDb.Begin();
    } catch (...) {
        --fDb.fScopeDepth;
        throw;
    }
}

tCommandScope::~tCommandScope() noexcept(false)
{
    --fDb.fScopeDepth;
    if (!fOwner) return;
    if (std::uncaught_exceptions() > fUncaught) {
        try { fDb.Rollback(); } catch (...) {}
        return;
    }
    fDb.Commit();
}

void tCommandScope::Commit()
{
    if (fOwner) fDb.Commit();
}
