#pragma once
// The embedded Firebird database "Data/DB/dw.FDB" under the program folder:
// creating, opening and migrating it, the schema, the rebuild, and the
// command transaction. The database is a file the program opens itself
// through the Firebird embedded engine; no server runs.
//
// Every user command runs in one transaction (tCommandScope): committed when
// the command ends, rolled back when it throws, so no command leaves the five
// tables half-written.

#include "core/errors.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class QLockFile;

struct tDbCredentials {
    QString User = QStringLiteral("SYSDBA");
    QString Password = QStringLiteral("quillbend");
};

class tDatabase {
public:
    explicit tDatabase(tDbCredentials credentials = {});
    ~tDatabase();
    tDatabase(const tDatabase&) = delete;
    tDatabase& operator=(const tDatabase&) = delete;

    // The start-up storage sequence: create the folders "Data",
    // "Data/Calend", "Data/DB" under progDir, create the file when missing
    // (under a temporary name of its own, so that two copies creating it at
    // once never remove each other's file; renamed into place when
    // complete), open it,
    // migrate an old layout (backing the file up first when tables are
    // dropped) and create missing tables, then reconnect so that what
    // follows sees the final schema. Each schema step (a table with its
    // indexes, sequence and trigger; a column change) is one committed
    // transaction, so an interruption never leaves a table without its
    // trigger. Throws tDbError with a Russian message naming the cause.
    // No transaction is active afterwards. From Open to Close the process
    // holds "Data/DB/.dw.FDB.lock": another copy of the program waits for it
    // (SetBusyWait) or is told the program is running.
    void Open(const QString& progDir);
    // Rolls back a transaction still active (an unfinished command, or
    // store calls made outside any tCommandScope).
    void Close();
    bool IsOpen() const;
    QString FilePath() const { return fPath; }
    // The backup of an old-layout file that the last Open discarded and
    // rebuilt; empty when it rebuilt nothing.
    QString BackupPath() const { return fBackupPath; }

    // While another copy of the program has the database open, Open waits
    // for up to milliseconds (0, the default: it fails at once), calling
    // onWait when it starts waiting and keepWaiting about ten times a
    // second while it waits (false ends the wait with tDbError "прервано").
    // A copy that gives up throws tBusyError.
    void SetBusyWait(int milliseconds, std::function<void()> onWait = {}, std::function<bool()> keepWaiting = {});

    // The catalogue and column tests (names are the program's own constants;
    // letter case and surrounding blanks do not matter).
    bool TestTableExists(const QString& table);
    bool TestTableFieldExists(const QString& table, const QString& field);
    // The page size of the open file, in bytes (runs in the current
    // transaction, starting one when none is active).
    int PageSize();
    // Pages this connection's cache has written to the file so far, as
    // Firebird counts them (not the zeros it writes as the file grows).
    qint64 PageWrites();
    // Creates the missing tables. Like Rebuild, it commits the current
    // transaction first: schema changes take effect at commit.
    void CreateTables();
    // "Перестроить БД": drop the five tables with their sequences and create
    // them empty again.
    void Rebuild();

    // The command transaction. Begin is a no-op when one is active; Commit
    // and Rollback are no-ops when none is.
    void Begin();
    void Commit();
    void Rollback();
    bool InTransaction() const;

    // A statement prepared in the current transaction (started when none is
    // active). A prepared statement is tied to the transaction it was
    // prepared in, so the cache is emptied whenever a transaction ends; that
    // also releases the tables for the schema changes of the rebuild.
    // `where` names the operation for the error message.
    QSqlQuery& Statement(const QString& sql, const char* where);

    // Work held back until the transaction ends, by the one store of this
    // database (tKreditStore): beforeCommit runs just before a commit (when
    // it throws, the transaction is rolled back and the error passes on),
    // ended after every commit or rollback. A second attachment while one
    // is held throws tError: two stores would each hold back their own copy
    // of the shadow account, and one would overwrite the other's.
    void AttachTransactionHooks(std::function<void()> beforeCommit, std::function<void()> ended);
    void DetachTransactionHooks();

    QSqlDatabase& Db() { return fDb; }
    const QString& ConnectionName() const { return fConnection; }

private:
    void Lock();
    void Attach(const QString& path);
    void Detach();
    void CreateFile();
    void Migrate();
    void Backup();
    void SchemaStep(const QStringList& statements, const QString& where);
    void AddColumnIfMissing(const QString& table, const QString& column, const QString& statement);
    // The program's indexes on table (upper case), and the row tables'
    // indexes brought to the present ones.
    QStringList IndexNames(const QString& table);
    void MigrateIndexes();
    bool SequenceExists(const QString& sequence);
    QSqlQuery NewQuery();
    void ExecDirect(QSqlQuery& q, const QString& sql, const QString& where);
    void EndTransaction(bool commit);

    tDbCredentials fCredentials;
    QString fConnection;
    QString fPath;
    QString fBackupPath;
    int fBusyWait = 0;
    std::function<void()> fOnBusyWait;
    std::function<bool()> fKeepWaiting;
    std::shared_ptr<QLockFile> fLock;   // from Open to Close
    QSqlDatabase fDb;
    bool fInTransaction = false;
    int fScopeDepth = 0;
    std::map<QString, std::unique_ptr<QSqlQuery>> fStatements;
    std::function<void()> fBeforeCommit;
    std::function<void()> fEnded;

    friend class tCommandScope;
};

// Commits on leaving the scope normally (or earlier on Commit()), rolls back
// when an exception leaves it. Only the outermost scope owns the
// transaction, including one that store calls made before it began; inner
// scopes leave it to the outer one. A failed commit on normal exit throws
// tDbError from the destructor (there is no exception in flight then), so a
// command never ends looking stored when it is not; call Commit() to meet
// that error earlier.
class tCommandScope {
public:
    explicit tCommandScope(tDatabase& db);
    ~tCommandScope() noexcept(false);
    tCommandScope(const tCommandScope&) = delete;
    tCommandScope& operator=(const tCommandScope&) = delete;
    void Commit();

private:
    tDatabase& fDb;
    int fUncaught;
    bool fOwner = false;
};
