/*
 * Defines the DDL for the five loan tables and hands it out as a read-only list built on first
 * use. Each entry carries a table name, the name of its ID sequence, and the statements that
 * create it: the table, its index, the sequence, a restart of that sequence, and a before-insert
 * trigger that fills lID from the sequence when an insert leaves it null or zero. SchemaTable
 * finds an entry by name, and the two drop helpers turn an entry into DROP statements.
 * IndexMigrations pairs each row table's composite index with the older index names it stands in
 * for.
 */
#include "storage/schema.h"

#include <stdexcept>

namespace {

// The row tables have one index each, the loan first: every statement on
// them names the loan, and most the row (gPlatez) or the date
// (gTenevoySchet) as well. Each index a row joins costs page writes at
// every insert.
const QString kPlatezIndex = QStringLiteral("CREATE INDEX idxNumKreditNumPlatez ON gPlatez(lNumKredit, lNum);");
// Used both in the gTenevoySchet schema entry and in its migration entry, so new files and
// migrated files get the same index text.
const QString kTenevoyIndex =
    QStringLiteral("CREATE INDEX idxNumKreditDataTenevoySchet ON gTenevoySchet(lNumKredit, lData);");

// Because of the triggers, inserts may omit lID. Each trigger names the sequence created earlier
// in the same statement list.
std::vector<tTableSchema> MakeTables()
{
    std::vector<tTableSchema> t;
    // lNumKredit is the loan's own number: positive and unique, and separate from the generated
    // lID.
    t.push_back({QStringLiteral("gKredit"), QStringLiteral("GenKreditID"), {
        QStringLiteral("CREATE TABLE gKredit( lID INTEGER NOT NULL UNIQUE, lVER VARCHAR(64),lNumKredit INTEGER CHECK (lNumKredit>0) UNIQUE, lNameKredit VARCHAR(255), lSumma INTEGER CHECK (lSumma>0), lSrok SMALLINT CHECK (lSrok>0), lData DATE, lProcent DECIMAL(5,2), PRIMARY KEY (lID,lNumKredit));"),
        QStringLiteral("CREATE UNIQUE INDEX idxNumKredit ON gKredit(lNumKredit);"),
        QStringLiteral("CREATE SEQUENCE GenKreditID;"),
        QStringLiteral("ALTER SEQUENCE GenKreditID RESTART WITH 1;"),
        QStringLiteral("CREATE TRIGGER CodeKredit FOR gKredit ACTIVE BEFORE INSERT AS BEGIN IF ((NEW.lID IS NULL) OR (NEW.lID = 0)) THEN BEGIN NEW.lID= NEXT VALUE FOR GenKreditID; END END"),
    }});
    // Holds one row per loan, since lNumKredit is UNIQUE here. Money columns keep two decimals,
    // while lP and lA are DOUBLE PRECISION.
    t.push_back({QStringLiteral("gKreditRaschet"), QStringLiteral("GenKreditRaschetID"), {
        QStringLiteral("CREATE TABLE gKreditRaschet( lID INTEGER NOT NULL UNIQUE, lNumKredit INTEGER CHECK (lNumKredit>0) UNIQUE, lEfProcent DECIMAL(5,2), lP DOUBLE PRECISION, lA DOUBLE PRECISION, lSa DECIMAL(16,2), lS DECIMAL(16,2), lSp DECIMAL(16,2), lDopoln VARCHAR(255), PRIMARY KEY (lID,lNumKredit));"),
        QStringLiteral("CREATE UNIQUE INDEX idxNumKreditRaschet ON gKreditRaschet(lNumKredit);"),
        QStringLiteral("CREATE SEQUENCE GenKreditRaschetID;"),
        QStringLiteral("ALTER SEQUENCE GenKreditRaschetID RESTART WITH 1;"),
        QStringLiteral("CREATE TRIGGER CodeKreditRaschet FOR gKreditRaschet ACTIVE BEFORE INSERT AS BEGIN IF ((NEW.lID IS NULL) OR (NEW.lID = 0)) THEN BEGIN NEW.lID= NEXT VALUE FOR GenKreditRaschetID; END END"),
    }});
    // Unlike gKreditRaschet, lNumKredit is not unique here, so a loan can hold many dated summary
    // rows.
    t.push_back({QStringLiteral("gKreditPereRaschet"), QStringLiteral("GenKreditPereRaschetID"), {
        QStringLiteral("CREATE TABLE gKreditPereRaschet( lID INTEGER NOT NULL UNIQUE, lNumKredit INTEGER CHECK (lNumKredit>0), lData DATE,lA DOUBLE PRECISION, lSa DECIMAL(16,2), lS DECIMAL(16,2), lSp DECIMAL(16,2), lDopoln VARCHAR(255), PRIMARY KEY (lID,lNumKredit));"),
        QStringLiteral("CREATE INDEX idxNumKreditPereRaschet ON gKreditPereRaschet(lNumKredit);"),
        QStringLiteral("CREATE SEQUENCE GenKreditPereRaschetID;"),
        QStringLiteral("ALTER SEQUENCE GenKreditPereRaschetID RESTART WITH 1;"),
        QStringLiteral("CREATE TRIGGER CodeKreditPereRaschet FOR gKreditPereRaschet ACTIVE BEFORE INSERT AS BEGIN IF ((NEW.lID IS NULL) OR (NEW.lID = 0)) THEN BEGIN NEW.lID= NEXT VALUE FOR GenKreditPereRaschetID; END END"),
    }});
    // Amounts keep four decimals. lDosroch defaults to 0, which is the value a schedule row gets
    // when an insert does not set it.
    t.push_back({QStringLiteral("gPlatez"), QStringLiteral("GenPlatezID"), {
        QStringLiteral("CREATE TABLE gPlatez( lID INTEGER NOT NULL UNIQUE, lNumKredit INTEGER CHECK (lNumKredit>0),lNum INTEGER CHECK (lNum>=0),lDosroch DECIMAL(1,0) DEFAULT 0,lDataNS DATE, lDataWS DATE, lOstatok DECIMAL(16,4), lOstatokKonec DECIMAL(16,4), lProcent DECIMAL(16,4), lTeloKr DECIMAL(16,4), lEzemesPlatez DECIMAL(16,4), lEzemesPlatezDo DECIMAL(16,4), lNachislProc DECIMAL(16,4), lNeoplProc DECIMAL(16,4), lDopoln VARCHAR(255), PRIMARY KEY (lID,lNumKredit,lNum));"),
        kPlatezIndex,
        QStringLiteral("CREATE SEQUENCE GenPlatezID;"),
        QStringLiteral("ALTER SEQUENCE GenPlatezID RESTART WITH 1;"),
        QStringLiteral("CREATE TRIGGER CodePlatez FOR gPlatez ACTIVE BEFORE INSERT AS BEGIN IF ((NEW.lID IS NULL) OR (NEW.lID = 0)) THEN BEGIN NEW.lID= NEXT VALUE FOR GenPlatezID; END END"),
    }});
    // lOstatok defaults to 0.
    t.push_back({QStringLiteral("gTenevoySchet"), QStringLiteral("GenTenevoySchetID"), {
        QStringLiteral("CREATE TABLE gTenevoySchet( lID INTEGER NOT NULL UNIQUE, lNumKredit INTEGER CHECK (lNumKredit>0), lData DATE, lOstatok DECIMAL(16,4) DEFAULT 0, PRIMARY KEY (lID,lNumKredit,lData));"),
        kTenevoyIndex,
        QStringLiteral("CREATE SEQUENCE GenTenevoySchetID;"),
        QStringLiteral("ALTER SEQUENCE GenTenevoySchetID RESTART WITH 1;"),
        QStringLiteral("CREATE TRIGGER CodeTenevoySchet FOR gTenevoySchet ACTIVE BEFORE INSERT AS BEGIN IF ((NEW.lID IS NULL) OR (NEW.lID = 0)) THEN BEGIN NEW.lID= NEXT VALUE FOR GenTenevoySchetID; END END"),
    }});
    return t;
}

} // namespace

const std::vector<tTableSchema>& SchemaTables()
{
    // A function-local static is initialised once, on the first call, and C++11 makes that
    // initialisation thread-safe. Every later call returns the same vector, so references into it
    // stay valid.
    static const std::vector<tTableSchema> tables = MakeTables();
    return tables;
}

const tTableSchema& SchemaTable(const QString& name)
{
    // A linear scan over the five entries: SchemaTable("gPlatez") returns the fourth. A misspelled
    // name throws logic_error instead of returning anything.
    for (const tTableSchema& t : SchemaTables())
        if (t.Name == name) return t;
    throw std::logic_error("unknown table");
}

QString DropTableStatement(const tTableSchema& t)
{
    // For the gKredit entry this yields "DROP TABLE gKredit;".
    return QStringLiteral("DROP TABLE %1;").arg(t.Name);
}

QString DropSequenceStatement(const tTableSchema& t)
{
    // Uses the Sequence field, not the table name: for the gKredit entry this yields "DROP
    // SEQUENCE GenKreditID;".
    return QStringLiteral("DROP SEQUENCE %1;").arg(t.Sequence);
}

// Each entry lists the table, the new index name, its CREATE statement and the old index names.
// For example, gTenevoySchet's two single-purpose indexes correspond to
// idxNumKreditDataTenevoySchet.
const std::vector<tIndexMigration>& IndexMigrations()
{
    // Files made before the row tables had one composite index each.
    static const std::vector<tIndexMigration> migrations = {
        {QStringLiteral("gPlatez"), QStringLiteral("idxNumKreditNumPlatez"), kPlatezIndex,
         {QStringLiteral("idxNumKreditPlatez"), QStringLiteral("idxNumPlatez"), QStringLiteral("idxDosrochPlatez"),
          QStringLiteral("idxDataNSPlatez"), QStringLiteral("idxDataWSPlatez")}},
        {QStringLiteral("gTenevoySchet"), QStringLiteral("idxNumKreditDataTenevoySchet"), kTenevoyIndex,
         {QStringLiteral("idxDataTenevoySchet"), QStringLiteral("idxNumKreditTenevoySchet")}},
    };
    return migrations;
}
