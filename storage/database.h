#pragma once
// The embedded Firebird database "Data/DB/dw.FDB" under the program folder:
// creating, opening and migrating it, the schema, the rebuild, and the
// command transaction. The database is a file the program opens itself
// through the Firebird embedded engine; no server runs.
//
// Every user command runs in one transaction (tCommandScope): committed when
// the command ends, rolled back when it throws, so no command leaves the five
// tables half-written.

#include "engine/errors.h"

#include <QSqlDatabase>
#include <QString>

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
    // (under a temporary name, renamed into place when complete), open it,
    // migrate an old layout (backing the file up first when tables are
    // dropped) and create missing tables. Throws tDbError with a Russian
    // message naming the cause.
    void Open(const QString& progDir);
    void Close();
    bool IsOpen() const;
    QString FilePath() const { return fPath; }

    // The catalogue and column tests (names are the program's own constants).
    bool TestTableExists(const QString& table);
    bool TestTableFieldExists(const QString& table, const QString& field);
    void CreateTables();
    // "Перестроить БД": drop the five tables with their sequences and create
    // them empty again.
    void Rebuild();

    // The command transaction. Begin is a no-op when one is active.
    void Begin();
    void Commit();
    void Rollback();
    bool InTransaction() const;

    QSqlDatabase& Db() { return fDb; }
    const QString& ConnectionName() const { return fConnection; }
    // Counts successful commits and rollbacks, so prepared statements tied
    // to a finished transaction can be recognised and prepared anew.
    quint64 Generation() const { return fGeneration; }

private:
    tDbCredentials fCredentials;
    QString fConnection;
    QString fPath;
    QSqlDatabase fDb;
    quint64 fGeneration = 0;
};

// Commits on leaving the scope normally (or on Commit()), rolls back when an
// exception leaves it.
class tCommandScope {
public:
    explicit tCommandScope(tDatabase& db);
    ~tCommandScope();
    void Commit();

private:
    tDatabase& fDb;
    int fUncaught;
    bool fDone = false;
    bool fOwner = false;
};
