#pragma once
// The five tables: their creation statements, in creation order, and the
// names the drops need. Internal to storage/.

#include <QString>
#include <QStringList>

#include <vector>

struct tTableSchema {
    QString Name;
    QString Sequence;
    // The table with its indexes, sequence and trigger; one schema step.
    QStringList Create;
};

// gKredit, gKreditRaschet, gKreditPereRaschet, gPlatez, gTenevoySchet.
const std::vector<tTableSchema>& SchemaTables();
const tTableSchema& SchemaTable(const QString& name);

// The index a row table has now, and the ones it had before, which the
// migration drops.
struct tIndexMigration {
    QString Table;
    QString Index;
    QString Create;
    QStringList Old;
};
const std::vector<tIndexMigration>& IndexMigrations();

QString DropTableStatement(const tTableSchema& t);
QString DropSequenceStatement(const tTableSchema& t);
