// The database file through its life: first start, second start, the old
// layouts it migrates, the errors it names at open, the command
// transaction and the rebuild. Every database is a real file in a
// temporary folder; the old layouts are built here with their statements.

#include <QDirIterator>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/file.h>
#include <sys/stat.h>
#include <csignal>

#include "core/errors.h"
#include "core/textforms.h"
#include "storage/database.h"
#include "storage/dberror.h"
#include "storage/firebird.h"
#include "storage/kreditstore.h"
#include "tests/testsupport.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <pwd.h>
#include <unistd.h>

namespace {

const char* const kOpenAsChild = "VELMORA_TST_STORAGE_OPEN";
const QStringList kTables = {QStringLiteral("GKREDIT"), QStringLiteral("GKREDITRASCHET"),
                             QStringLiteral("GKREDITPERERASCHET"), QStringLiteral("GPLATEZ"),
                             QStringLiteral("GTENEVOYSCHET")};

QString DbFile(const QString& progDir)
{
    return progDir + QStringLiteral("/Data/DB/dw.FDB");
}

TDateTime D(int y, int m, int d)
{
    return EncodeDate(y, m, d);
}

// A connection of its own, to build old layouts and to look at what the
// program left; each statement is committed at once.
class tRawDb {
public:
    explicit tRawDb(const QString& file, const tDbCredentials& credentials = {})
    {
        static int count = 0;
        fName = QStringLiteral("raw-%1").arg(++count);
        PrepareFirebirdEnvironment();
        fDb = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), fName);
        fDb.setDatabaseName(file);
        fDb.setUserName(credentials.User);
        fDb.setPassword(credentials.Password);
        if (!fDb.open()) throw std::runtime_error(fDb.lastError().text().toStdString());
    }
    ~tRawDb()
    {
        fDb.close();
        fDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(fName);
    }

    void Exec(const QString& sql, const QVariantList& values = {})
    {
        fDb.transaction();
        QString error;
        {
            QSqlQuery q(fDb);
            bool ok = q.prepare(sql);
            for (int i = 0; ok && i < values.size(); ++i) q.bindValue(i, values[i]);
            if (ok) ok = q.exec();
            if (!ok) error = q.lastError().text();
        }
        if (!error.isEmpty()) {
            fDb.rollback();
            throw std::runtime_error((sql + QStringLiteral(": ") + error).toStdString());
        }
        fDb.commit();
    }

    // Every row as its values joined by '|'.
    QStringList Rows(const QString& sql)
    {
        QStringList rows;
        fDb.transaction();
        {
            QSqlQuery q(fDb);
            if (!q.exec(sql)) throw std::runtime_error((sql + q.lastError().text()).toStdString());
            while (q.next()) {
                QStringList values;
                for (int i = 0; i < q.record().count(); ++i) values << q.value(i).toString().trimmed();
                rows << values.join(QLatin1Char('|'));
            }
        }
        fDb.commit();
        return rows;
    }

    QString Value(const QString& sql)
    {
        const QStringList rows = Rows(sql);
        return rows.isEmpty() ? QString() : rows.first();
    }

    // "NAME TYPE" of each column, in column order.
    QStringList Columns(const QString& table)
    {
        return Rows(QStringLiteral(
            "SELECT TRIM(rf.RDB$FIELD_NAME) || ' ' || "
            "CASE WHEN f.RDB$FIELD_TYPE IN (7, 8, 16) AND f.RDB$FIELD_SUB_TYPE IN (1, 2) "
            "  THEN 'DECIMAL(' || f.RDB$FIELD_PRECISION || ',' || (-f.RDB$FIELD_SCALE) || ')' "
            "WHEN f.RDB$FIELD_TYPE = 7 THEN 'SMALLINT' WHEN f.RDB$FIELD_TYPE = 8 THEN 'INTEGER' "
            "WHEN f.RDB$FIELD_TYPE = 27 THEN 'DOUBLE PRECISION' WHEN f.RDB$FIELD_TYPE = 12 THEN 'DATE' "
            "WHEN f.RDB$FIELD_TYPE = 37 THEN 'VARCHAR(' || f.RDB$CHARACTER_LENGTH || ')' "
            "ELSE 'TYPE ' || f.RDB$FIELD_TYPE END "
            "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
            "WHERE rf.RDB$RELATION_NAME = '%1' ORDER BY rf.RDB$FIELD_POSITION").arg(table.toUpper()));
    }

    // "NAME:COLUMN,COLUMN" of each of the table's own indexes (not those
    // of its constraints), by name.
    QStringList Indexes(const QString& table)
    {
        QStringList out;
        for (const QString& name : Rows(QStringLiteral(
                 "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$RELATION_NAME = '%1' AND "
                 "RDB$INDEX_NAME NOT STARTING WITH 'RDB$' ORDER BY 1").arg(table.toUpper())))
            out << name + QLatin1Char(':')
                    + Rows(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS WHERE "
                                          "RDB$INDEX_NAME = '%1' ORDER BY RDB$FIELD_POSITION").arg(name))
                          .join(QLatin1Char(','));
        return out;
    }

    QStringList UserTables()
    {
        return Rows(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 "
                                   "ORDER BY 1"));
    }

    // Everything a start could change: the schema, the sequences' values
    // and every row.
    QStringList Snapshot()
    {
        QStringList s;
        for (const QString& t : UserTables()) s << t << Columns(t);
        s << Rows(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME), TRIM(RDB$RELATION_NAME) FROM RDB$INDICES "
                                 "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"));
        s << Rows(QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME), RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS "
                                 "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"));
        for (const QString& g : Rows(QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
                                                    "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1")))
            s << g + QLatin1Char('=') + Value(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(g));
        for (const QString& t : kTables) s << Rows(QStringLiteral("SELECT * FROM %1 ORDER BY lID").arg(t));
        return s;
    }

private:
    QString fName;
    QSqlDatabase fDb;
};

// A database file made by the statements of an older version.
void MakeFixture(const QString& progDir, const QStringList& statements)
{
    QVERIFY(QDir().mkpath(progDir + QStringLiteral("/Data/DB")));
    CreateFirebirdDatabase(DbFile(progDir), {});
    tRawDb raw(DbFile(progDir));
    for (const QString& s : statements) raw.Exec(s);
}

QStringList Backups(const QString& progDir)
{
    return QDir(progDir + QStringLiteral("/Data/DB")).entryList({QStringLiteral("dw-backup-*")}, QDir::Files);
}

QStringList Files(const QString& dir)
{
    QStringList files;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next().mid(dir.size());
    files.sort();
    return files;
}

// The tables as created fresh, column by column.
const QMap<QString, QStringList>& FreshColumns()
{
    static const QMap<QString, QStringList> columns = {
        {QStringLiteral("GKREDIT"),
         {"LID INTEGER", "LVER VARCHAR(64)", "LNUMKREDIT INTEGER", "LNAMEKREDIT VARCHAR(255)", "LSUMMA INTEGER",
          "LSROK SMALLINT", "LDATA DATE", "LPROCENT DECIMAL(5,2)"}},
        {QStringLiteral("GKREDITRASCHET"),
         {"LID INTEGER", "LNUMKREDIT INTEGER", "LEFPROCENT DECIMAL(5,2)", "LP DOUBLE PRECISION",
          "LA DOUBLE PRECISION", "LSA DECIMAL(16,2)", "LS DECIMAL(16,2)", "LSP DECIMAL(16,2)",
          "LDOPOLN VARCHAR(255)"}},
        {QStringLiteral("GKREDITPERERASCHET"),
         {"LID INTEGER", "LNUMKREDIT INTEGER", "LDATA DATE", "LA DOUBLE PRECISION", "LSA DECIMAL(16,2)",
          "LS DECIMAL(16,2)", "LSP DECIMAL(16,2)", "LDOPOLN VARCHAR(255)"}},
        {QStringLiteral("GPLATEZ"),
         {"LID INTEGER", "LNUMKREDIT INTEGER", "LNUM INTEGER", "LDOSROCH DECIMAL(1,0)", "LDATANS DATE",
          "LDATAWS DATE", "LOSTATOK DECIMAL(16,4)", "LOSTATOKKONEC DECIMAL(16,4)", "LPROCENT DECIMAL(16,4)",
          "LTELOKR DECIMAL(16,4)", "LEZEMESPLATEZ DECIMAL(16,4)", "LEZEMESPLATEZDO DECIMAL(16,4)",
          "LNACHISLPROC DECIMAL(16,4)", "LNEOPLPROC DECIMAL(16,4)", "LDOPOLN VARCHAR(255)"}},
        {QStringLiteral("GTENEVOYSCHET"),
         {"LID INTEGER", "LNUMKREDIT INTEGER", "LDATA DATE", "LOSTATOK DECIMAL(16,4)"}},
    };
    return columns;
}

QStringList Sorted(QStringList l)
{
    l.sort();
    return l;
}

// The gTenevoySchet of every version so far.
const QStringList kTenevoyCreate = {
    "CREATE TABLE gTenevoySchet( lID INTEGER NOT NULL UNIQUE, lNumKredit INTEGER CHECK (lNumKredit>0), lData DATE, "
    "lOstatok DECIMAL(16,4) DEFAULT 0, PRIMARY KEY (lID,lNumKredit,lData));",
    "CREATE SEQUENCE GenTenevoySchetID;",
    "CREATE TRIGGER CodeTenevoySchet FOR gTenevoySchet ACTIVE BEFORE INSERT AS BEGIN IF ((NEW.lID IS NULL) OR "
    "(NEW.lID = 0)) THEN BEGIN NEW.lID= NEXT VALUE FOR GenTenevoySchetID; END END",
};

const QString kKreditWithVersion =
    "CREATE TABLE gKredit( lID INTEGER NOT NULL UNIQUE, lVER VARCHAR(64),lNumKredit INTEGER CHECK (lNumKredit>0) "
    "UNIQUE, lNameKredit VARCHAR(255), lSumma INTEGER CHECK (lSumma>0), lSrok SMALLINT CHECK (lSrok>0), lData DATE, "
    "lProcent DECIMAL(5,2), PRIMARY KEY (lID,lNumKredit));";

tKreditRow Kredit(int num)
{
    tKreditRow r;
    r.lNumKredit = num;
    r.lVER = QStringLiteral("1.1.5");
    r.lSumma = 1000;
    r.lSrok = 12;
    r.lData = D(2019, 1, 15);
    r.lProcent = Currency::FromRaw(145000);
    return r;
}

// Fills every table of loan num through the store.
void StoreLoan(tKreditStore& store, int num)
{
    store.InsertKredit(Kredit(num));
    store.InsertKreditRaschet({num, Currency::FromRaw(155000), 0.0121, 0.09, Currency::FromRaw(900200),
                               Currency::FromRaw(10802700), Currency::FromRaw(802700)});
    tPlatezItem row;
    row.lDataNS = row.lDataWS = D(2019, 1, 15);
    row.lOstatok = Currency::FromUnits(1000);
    store.InsertPlatez(num, row, {});
    store.ResetTenevoy(num, D(2019, 1, 15));
    store.TenevoyInsert(num, D(2019, 2, 15), Currency::FromRaw(49));
    store.InsertPereRaschet({num, D(2019, 5, 20), 0.09, Currency::FromRaw(900200), Currency::FromRaw(10700000),
                             Currency::FromRaw(700000)});
}

int CountAll(tRawDb& raw)
{
    int n = 0;
    for (const QString& t : kTables) n += raw.Value(QStringLiteral("SELECT Count(*) FROM %1").arg(t)).toInt();
    return n;
}

} // namespace

class tst_Storage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void first_start_creates_the_folders_the_file_and_five_tables();
    void the_new_tables_are_as_specified_data();
    void the_new_tables_are_as_specified();
    void a_second_start_changes_nothing();
    void the_database_file_is_its_owners_alone_whatever_the_umask();
    void the_lock_folder_keeps_only_what_living_processes_use();
    void killed_runs_do_not_grow_the_lock_folder();
    void a_creation_cut_short_earlier_is_started_again();
    void an_old_layout_is_backed_up_and_recreated_keeping_the_shadow_account();
    void a_current_layout_gets_its_missing_columns();
    void the_row_tables_old_indexes_become_one_each();
    void version_1_1_1_becomes_1_1_2_only_when_loan_1_bears_it_data();
    void version_1_1_1_becomes_1_1_2_only_when_loan_1_bears_it();
    void table_and_column_tests_ignore_case_and_blanks_data();
    void table_and_column_tests_ignore_case_and_blanks();
    void open_failures_name_their_cause_data();
    void open_failures_name_their_cause();
    void a_write_protected_file_is_told_in_words();
    void a_second_running_copy_is_told_the_program_is_running();
    void another_user_can_open_a_database();
    void a_command_that_fails_midway_leaves_nothing_data();
    void a_command_that_fails_midway_leaves_nothing();
    void nested_scopes_leave_the_transaction_to_the_outermost();
    void rebuild_empties_the_tables_and_restarts_their_numbering();

private:
    // A fresh database for the tests that only look at it.
    QTemporaryDir fShared;
    std::unique_ptr<tDatabase> fSharedDb;
};

void tst_Storage::initTestCase()
{
    QVERIFY(fShared.isValid());
    fSharedDb = std::make_unique<tDatabase>();
    fSharedDb->Open(fShared.path());
}

void tst_Storage::cleanupTestCase()
{
    fSharedDb.reset();
}

void tst_Storage::first_start_creates_the_folders_the_file_and_five_tables()
{
    QTemporaryDir tmp;
    // A Russian user's folder: non-Latin letters and a blank in the path.
    const QString prog = tmp.path() + QStringLiteral("/Кредиты 2019");
    QVERIFY(QDir().mkpath(prog));
    {
        tDatabase db;
        db.Open(prog);
        QVERIFY(db.IsOpen());
        QVERIFY(!db.InTransaction());
        QCOMPARE(db.FilePath(), DbFile(prog));
        for (const QString& t : kTables) QVERIFY2(db.TestTableExists(t), qPrintable(t));
        tKreditStore store(db);
        QCOMPARE(store.CountKredit(), 0);
    }
    QCOMPARE(Files(prog), (QStringList {"/Data", "/Data/Calend", "/Data/DB", "/Data/DB/dw.FDB"}));

    tRawDb raw(DbFile(prog));
    QCOMPARE(raw.UserTables(), Sorted(kTables));
    QCOMPARE(raw.Value(QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE")), QStringLiteral("WIN1251"));
    QCOMPARE(raw.Value(QStringLiteral("SELECT MON$SQL_DIALECT FROM MON$DATABASE")), QStringLiteral("3"));
    // 16 KiB pages: a schedule's rows and index entries on few pages, each
    // a synchronous write.
    QCOMPARE(raw.Value(QStringLiteral("SELECT MON$PAGE_SIZE FROM MON$DATABASE")), QStringLiteral("16384"));
}

void tst_Storage::the_new_tables_are_as_specified_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("indexes");
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<QString>("trigger");
    QTest::newRow("gKredit") << "GKREDIT" << QStringList {"IDXNUMKREDIT"} << "GENKREDITID" << "CODEKREDIT";
    QTest::newRow("gKreditRaschet") << "GKREDITRASCHET" << QStringList {"IDXNUMKREDITRASCHET"}
                                    << "GENKREDITRASCHETID" << "CODEKREDITRASCHET";
    QTest::newRow("gKreditPereRaschet") << "GKREDITPERERASCHET" << QStringList {"IDXNUMKREDITPERERASCHET"}
                                        << "GENKREDITPERERASCHETID" << "CODEKREDITPERERASCHET";
    // The row tables: one index each, the loan first, then the row or date.
    QTest::newRow("gPlatez") << "GPLATEZ" << QStringList {"IDXNUMKREDITNUMPLATEZ:LNUMKREDIT,LNUM"}
                             << "GENPLATEZID" << "CODEPLATEZ";
    QTest::newRow("gTenevoySchet") << "GTENEVOYSCHET"
                                   << QStringList {"IDXNUMKREDITDATATENEVOYSCHET:LNUMKREDIT,LDATA"}
                                   << "GENTENEVOYSCHETID" << "CODETENEVOYSCHET";
}

void tst_Storage::the_new_tables_are_as_specified()
{
    QFETCH(QString, table);
    QFETCH(QStringList, indexes);
    QFETCH(QString, sequence);
    QFETCH(QString, trigger);
    tRawDb raw(fSharedDb->FilePath());
    QCOMPARE(raw.Columns(table), FreshColumns().value(table));
    QStringList allIndexes = raw.Indexes(table);
    // The row tables' entries name their columns too.
    if (!indexes.first().contains(QLatin1Char(':')))
        for (QString& i : allIndexes) i = i.section(QLatin1Char(':'), 0, 0);
    QCOMPARE(allIndexes, indexes);
    QCOMPARE(raw.Value(QStringLiteral("SELECT Count(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = '%1'").arg(sequence)),
             QStringLiteral("1"));
    QCOMPARE(raw.Value(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = '%1'")
                           .arg(trigger)),
             table);
}

void tst_Storage::a_second_start_changes_nothing()
{
    QTemporaryDir tmp;
    {
        tDatabase db;
        db.Open(tmp.path());
        tKreditStore store(db);
        tCommandScope scope(db);
        StoreLoan(store, 1);
    }
    QStringList before;
    {
        tRawDb raw(DbFile(tmp.path()));
        before = raw.Snapshot();
    }
    const QStringList filesBefore = Files(tmp.path());
    {
        tDatabase db;
        db.Open(tmp.path());
    }
    tRawDb raw(DbFile(tmp.path()));
    QCOMPARE(raw.Snapshot(), before);
    QCOMPARE(Files(tmp.path()), filesBefore);
}

void tst_Storage::the_database_file_is_its_owners_alone_whatever_the_umask()
{
    QTemporaryDir tmp;
    const mode_t old = ::umask(0);
    {
        tDatabase db;
        db.Open(tmp.path());
    }
    ::umask(old);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(DbFile(tmp.path())).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0600));
}

void tst_Storage::the_lock_folder_keeps_only_what_living_processes_use()
{
    QTemporaryDir tmp;
    const QString dir = tmp.path() + QLatin1Char('/');
    for (const char* name : {"fb_init", "fb_lock_dead", "fb12_monitor_dead", "fb_trace_dead", "fb_lock_mapped",
                             "fb_trace_open", "notes.txt"})
        PutFile(dir + QLatin1String(name), "x");
    // A living engine: its shared file mapped and locked, its trace file open.
    QFile mapped(dir + QStringLiteral("fb_lock_mapped"));
    QVERIFY(mapped.open(QIODevice::ReadWrite));
    QCOMPARE(::flock(mapped.handle(), LOCK_SH), 0);
    QFile trace(dir + QStringLiteral("fb_trace_open"));
    QVERIFY(trace.open(QIODevice::ReadWrite));

    CleanFirebirdLockFolder(tmp.path());
    QStringList left = QDir(tmp.path()).entryList(QDir::Files);
    left.sort();
    QCOMPARE(left, (QStringList{"fb_init", "fb_lock_mapped", "fb_trace_open", "notes.txt"}));
}

void tst_Storage::killed_runs_do_not_grow_the_lock_folder()
{
    QTemporaryDir tmp;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tmp.path());
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.remove(QStringLiteral("FIREBIRD_LOCK"));
    const QString lockDir = tmp.filePath(QStringLiteral("velmora-firebird-%1").arg(::geteuid()));
    const auto leftovers = [&] {
        return QDir(lockDir).entryList({QStringLiteral("fb_lock_*"), QStringLiteral("fb12_monitor_*")}, QDir::Files);
    };
    const auto calc = [&](int folder) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(VELMORA_CALC_PATH),
                 {QStringLiteral("calc"), QStringLiteral("--summa"), QStringLiteral("1500000"), QStringLiteral("--stavka"),
                  QStringLiteral("11.9"), QStringLiteral("--srok"), QStringLiteral("360"), QStringLiteral("--data"),
                  QStringLiteral("14.01.2019"), QStringLiteral("--dosr"), QStringLiteral("14.06.2020:100000:srok"),
                  QStringLiteral("--dir"), tmp.filePath(QStringLiteral("p%1").arg(folder))});
        return p;
    };
    // Runs killed while their database is attached, each on a database of
    // its own: each leaves its lock and monitor files.
    int killed = 0;
    for (int i = 0; i < 12 && killed < 3; ++i) {
        auto p = calc(i);
        QVERIFY(p->waitForStarted());
        const int before = int(leftovers().size());
        bool ended = false;
        while (!ended && int(leftovers().size()) <= before) ended = p->waitForFinished(5);
        if (ended) continue;   // ended before it could be killed
        ::kill(pid_t(p->processId()), SIGKILL);
        QVERIFY(p->waitForFinished());
        if (int(leftovers().size()) > before) ++killed;
    }
    if (killed == 0) QSKIP("no run could be killed with its database attached on this machine");
    QVERIFY(!leftovers().isEmpty());
    // The next run clears what the dead ones left.
    auto p = calc(99);
    QVERIFY(p->waitForFinished(120000));
    QCOMPARE(p->exitCode(), 0);
    QCOMPARE(leftovers(), QStringList());
    QVERIFY2(QDir(lockDir).entryList({QStringLiteral("fb_trace_*")}, QDir::Files).isEmpty(),
             qPrintable(QDir(lockDir).entryList(QDir::Files).join(' ')));
}

void tst_Storage::a_creation_cut_short_earlier_is_started_again()
{
    QTemporaryDir tmp;
    QVERIFY(QDir().mkpath(tmp.path() + QStringLiteral("/Data/DB")));
    QFile junk(DbFile(tmp.path()) + QStringLiteral(".new"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(5000, 'x'));
    junk.close();

    tDatabase db;
    db.Open(tmp.path());
    QVERIFY(db.TestTableExists(QStringLiteral("gPlatez")));
    QCOMPARE(QDir(tmp.path() + QStringLiteral("/Data/DB")).entryList(QDir::Files), QStringList {"dw.FDB"});
}

void tst_Storage::an_old_layout_is_backed_up_and_recreated_keeping_the_shadow_account()
{
    QTemporaryDir tmp;
    QStringList old = {
        "CREATE TABLE gKredit( lID INTEGER NOT NULL UNIQUE, lNumKredit INTEGER CHECK (lNumKredit>0) UNIQUE, "
        "lNameKredit VARCHAR(255), lSumma INTEGER CHECK (lSumma>0), lSrok SMALLINT CHECK (lSrok>0), lData DATE, "
        "lProcent DECIMAL(5,2), PRIMARY KEY (lID,lNumKredit));",
        "CREATE SEQUENCE GenKreditID;",
        "CREATE TABLE gKreditRaschet( lID INTEGER NOT NULL UNIQUE, lNumKredit INTEGER CHECK (lNumKredit>0) UNIQUE, "
        "lEfProcent DECIMAL(5,2), lP DOUBLE PRECISION, lA DOUBLE PRECISION, lSa DECIMAL(16,2), lS DECIMAL(16,2), "
        "lSp DECIMAL(16,2), PRIMARY KEY (lID,lNumKredit));",
        "CREATE SEQUENCE GenKreditRaschetID;",
        // An old file that lost this table's sequence.
        "CREATE TABLE gKreditPereRaschet( lID INTEGER NOT NULL UNIQUE, lNumKredit INTEGER CHECK (lNumKredit>0), "
        "lA DOUBLE PRECISION, lSa DECIMAL(16,2), lS DECIMAL(16,2), lSp DECIMAL(16,2), PRIMARY KEY (lID,lNumKredit));",
        "CREATE TABLE gPlatez( lID INTEGER NOT NULL UNIQUE, lNumKredit INTEGER CHECK (lNumKredit>0),lNum INTEGER "
        "CHECK (lNum>=0),lDosroch DECIMAL(1,0) DEFAULT 0,lDataNS DATE, lDataWS DATE, lOstatok DECIMAL(16,4), "
        "lProcent DECIMAL(16,4), lProcentNakopl DECIMAL(16,4), lEzemesPlatez DECIMAL(16,4), "
        "PRIMARY KEY (lID,lNumKredit,lNum));",
        "CREATE SEQUENCE GenPlatezID;",
        "ALTER SEQUENCE GenKreditID RESTART WITH 40;",
        "INSERT INTO gKredit VALUES (41, 1, 'Старый', 1000, 12, '15.01.2019', 14.5)",
        "INSERT INTO gKreditRaschet VALUES (1, 1, 15.5, 0.0121, 0.09, 90.02, 1080.27, 80.27)",
        "INSERT INTO gKreditPereRaschet VALUES (1, 1, 0.09, 90.02, 1070.00, 70.00)",
        "INSERT INTO gPlatez VALUES (1, 1, 0, 0, '15.01.2019', '15.01.2019', 1000, 0, 0, 0)",
    };
    old << kTenevoyCreate;
    old << "INSERT INTO gTenevoySchet (lID, lNumKredit, lData) VALUES (0, 1, '15.01.2019')"
        << "INSERT INTO gTenevoySchet VALUES (0, 1, '15.02.2019', 0.0049)";
    MakeFixture(tmp.path(), old);
    QStringList tenevoy;
    {
        tRawDb raw(DbFile(tmp.path()));
        tenevoy = raw.Rows(QStringLiteral("SELECT * FROM gTenevoySchet ORDER BY lID"));
    }
    QCOMPARE(tenevoy.size(), 2);

    tDatabase db;
    QVERIFY_THROWS_NO_EXCEPTION(db.Open(tmp.path()));
    tKreditStore store(db);
    {
        tCommandScope scope(db);
        store.InsertKredit(Kredit(1));
    }
    db.Close();

    tRawDb raw(DbFile(tmp.path()));
    for (const QString& t : kTables) QCOMPARE(raw.Columns(t), FreshColumns().value(t));
    // Numbered from the new sequence, as in a new database (see the rebuild).
    QCOMPARE(raw.Rows(QStringLiteral("SELECT lID, lNumKredit FROM gKredit")), QStringList {"2|1"});
    for (const char* t : {"gKreditRaschet", "gKreditPereRaschet", "gPlatez"})
        QCOMPARE(raw.Value(QStringLiteral("SELECT Count(*) FROM %1").arg(QLatin1String(t))), QStringLiteral("0"));
    QCOMPARE(raw.Rows(QStringLiteral("SELECT * FROM gTenevoySchet ORDER BY lID")), tenevoy);

    // The discarded loans are still in the backup beside the file.
    const QStringList backups = Backups(tmp.path());
    QCOMPARE(backups.size(), 1);
    QCOMPARE(QFile::permissions(tmp.path() + QStringLiteral("/Data/DB/") + backups.first())
                 & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
             QFileDevice::Permissions());
    tRawDb backup(tmp.path() + QStringLiteral("/Data/DB/") + backups.first());
    QCOMPARE(backup.Rows(QStringLiteral("SELECT lID, lNameKredit FROM gKredit")), QStringList {"41|Старый"});
}

void tst_Storage::a_current_layout_gets_its_missing_columns()
{
    QTemporaryDir tmp;
    MakeFixture(tmp.path(), {
        kKreditWithVersion,
        "CREATE SEQUENCE GenKreditID;",
        "INSERT INTO gKredit VALUES (1, '1.1.0', 1, 'Ипотека', 1000, 12, '15.01.2019', 14.5)",
        "CREATE TABLE gKreditRaschet( lID INTEGER NOT NULL UNIQUE, lNumKredit INTEGER CHECK (lNumKredit>0) UNIQUE, "
        "lEfProcent DECIMAL(5,2), lP DOUBLE PRECISION, lA DOUBLE PRECISION, lSa DECIMAL(16,2), lS DECIMAL(16,2), "
        "lSp DECIMAL(16,2), PRIMARY KEY (lID,lNumKredit));",
        "CREATE TABLE gKreditPereRaschet( lID INTEGER NOT NULL UNIQUE, lNumKredit INTEGER CHECK (lNumKredit>0), "
        "lA DOUBLE PRECISION, lSa DECIMAL(16,2), lS DECIMAL(16,2), lSp DECIMAL(16,2), PRIMARY KEY (lID,lNumKredit));",
        "INSERT INTO gKreditPereRaschet VALUES (7, 1, 0.09, 90.02, 1070.00, 70.00)",
        "CREATE TABLE gPlatez( lID INTEGER NOT NULL UNIQUE, lNumKredit INTEGER CHECK (lNumKredit>0),lNum INTEGER "
        "CHECK (lNum>=0),lDosroch DECIMAL(1,0) DEFAULT 0,lDataNS DATE, lDataWS DATE, lOstatok DECIMAL(16,4), "
        "lOstatokKonec DECIMAL(16,4), lProcent DECIMAL(16,4), lProcentNakopl DECIMAL(16,4), lTeloKr DECIMAL(16,4), "
        "lEzemesPlatez DECIMAL(16,4), lEzemesPlatezDo DECIMAL(16,4), lNachislProc DECIMAL(16,4), "
        "lNeoplProc DECIMAL(16,4), PRIMARY KEY (lID,lNumKredit,lNum));",
        "INSERT INTO gPlatez VALUES (1, 1, 0, 0, '15.01.2019', '15.01.2019', 1000, 0, 0, 5.5, 0, 0, 0, 0, 0)",
        "INSERT INTO gPlatez VALUES (2, 1, 1, 0, '15.02.2019', '15.02.2019', 922.3456, 0, 12.3151, 7.25, 77.6544, "
        "90.02, 90.02, 0, 0)",
        // gTenevoySchet is missing, but its sequence outlived it.
        "CREATE SEQUENCE GenTenevoySchetID;",
        "ALTER SEQUENCE GenTenevoySchetID RESTART WITH 500;",
    });

    tDatabase db;
    QVERIFY_THROWS_NO_EXCEPTION(db.Open(tmp.path()));
    tKreditStore store(db);
    QCOMPARE(store.ReadKredit(1)->lNameKredit, QStringLiteral("Ипотека"));
    const auto platez = store.ReadAllPlatez(1);
    QCOMPARE(platez.size(), size_t(2));
    QCOMPARE(FormatFixed(platez[1].Item.lOstatok, 4), QStringLiteral("922.3456"));
    QCOMPARE(FormatFixed(platez[1].Item.lProcent, 4), QStringLiteral("12.3151"));
    QCOMPARE(platez[1].Item.lDopoln, QString());
    const auto pere = store.ReadPereRaschet(1);
    QCOMPARE(pere.size(), size_t(1));
    QCOMPARE(pere[0].lData, TDateTime());   // NULL in the old row
    {
        tCommandScope scope(db);
        store.ResetTenevoy(1, D(2019, 1, 15));
    }
    db.Close();

    tRawDb raw(DbFile(tmp.path()));
    for (const QString& t : kTables)
        QCOMPARE(Sorted(raw.Columns(t)), Sorted(FreshColumns().value(t)));
    QCOMPARE(raw.Rows(QStringLiteral("SELECT lID, lData FROM gKreditPereRaschet")), QStringList {"7|"});
    QCOMPARE(raw.Rows(QStringLiteral("SELECT lID FROM gTenevoySchet")), QStringList {"2"});
    QVERIFY(Backups(tmp.path()).isEmpty());
}

void tst_Storage::the_row_tables_old_indexes_become_one_each()
{
    // A file of the previous version: every table current but for the row
    // tables' indexes, one per column; two loans stored.
    QTemporaryDir tmp;
    {
        tDatabase db;
        db.Open(tmp.path());
        tKreditStore store(db);
        tCommandScope scope(db);
        StoreLoan(store, 1);
        StoreLoan(store, 2);
        store.TenevoyInsert(2, D(2019, 3, 15), Currency::FromRaw(12));
    }
    {
        tRawDb raw(DbFile(tmp.path()));
        raw.Exec(QStringLiteral("DROP INDEX idxNumKreditNumPlatez"));
        raw.Exec(QStringLiteral("DROP INDEX idxNumKreditDataTenevoySchet"));
        for (const char* s : {"CREATE INDEX idxNumKreditPlatez ON gPlatez(lNumKredit);",
                              "CREATE INDEX idxNumPlatez ON gPlatez(lNum);",
                              "CREATE INDEX idxDosrochPlatez ON gPlatez(lDosroch);",
                              "CREATE INDEX idxDataNSPlatez ON gPlatez(lDataNS);",
                              "CREATE INDEX idxDataWSPlatez ON gPlatez(lDataWS);",
                              "CREATE INDEX idxDataTenevoySchet ON gTenevoySchet(lData);",
                              "CREATE INDEX idxNumKreditTenevoySchet ON gTenevoySchet(lNumKredit);"})
            raw.Exec(QLatin1String(s));
    }
    QStringList rows;
    {
        tRawDb raw(DbFile(tmp.path()));
        for (const QString& t : kTables) rows << raw.Rows(QStringLiteral("SELECT * FROM %1 ORDER BY lID").arg(t));
    }

    tDatabase db;
    QVERIFY_THROWS_NO_EXCEPTION(db.Open(tmp.path()));
    {
        // The loans read as before, through the new indexes.
        tKreditStore store(db);
        tCommandScope scope(db);
        QCOMPARE(store.ReadAllPlatez(2).size(), size_t(1));
        const auto t = store.TenevoyAtOrBefore(2, D(2019, 4, 1));
        QVERIFY(t.has_value());
        QCOMPARE(t->lOstatok, Currency::FromRaw(12));
        scope.Commit();
    }
    db.Close();
    QStringList snapshot;
    {
        tRawDb raw(DbFile(tmp.path()));
        QCOMPARE(raw.Indexes(QStringLiteral("gPlatez")), QStringList {"IDXNUMKREDITNUMPLATEZ:LNUMKREDIT,LNUM"});
        QCOMPARE(raw.Indexes(QStringLiteral("gTenevoySchet")),
                 QStringList {"IDXNUMKREDITDATATENEVOYSCHET:LNUMKREDIT,LDATA"});
        QStringList after;
        for (const QString& t : kTables) after << raw.Rows(QStringLiteral("SELECT * FROM %1 ORDER BY lID").arg(t));
        QCOMPARE(after, rows);
        snapshot = raw.Snapshot();
    }
    QVERIFY(Backups(tmp.path()).isEmpty());
    // Done once: the next start changes nothing.
    db.Open(tmp.path());
    db.Close();
    tRawDb raw(DbFile(tmp.path()));
    QCOMPARE(raw.Snapshot(), snapshot);
}

void tst_Storage::version_1_1_1_becomes_1_1_2_only_when_loan_1_bears_it_data()
{
    QTest::addColumn<QStringList>("stored");   // "number:version"
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("loan 1 bears it: every 1.1.1 changes")
        << QStringList {"1:1.1.1", "2:1.1.1", "3:1.0.9"} << QStringList {"1|1.1.2", "2|1.1.2", "3|1.0.9"};
    QTest::newRow("only a later loan bears it")
        << QStringList {"1:1.1.0", "2:1.1.1"} << QStringList {"1|1.1.0", "2|1.1.1"};
    QTest::newRow("no loan 1") << QStringList {"2:1.1.1"} << QStringList {"2|1.1.1"};
    QTest::newRow("a longer version is another version")
        << QStringList {"1:1.1.11", "2:1.1.1"} << QStringList {"1|1.1.11", "2|1.1.1"};
}

void tst_Storage::version_1_1_1_becomes_1_1_2_only_when_loan_1_bears_it()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, expected);
    QTemporaryDir tmp;
    QStringList statements = {kKreditWithVersion};
    for (const QString& s : stored) {
        const QStringList p = s.split(QLatin1Char(':'));
        statements << QStringLiteral("INSERT INTO gKredit VALUES (%1, '%2', %1, '', 1000, 12, '15.01.2019', 14.5)")
                          .arg(p[0], p[1]);
    }
    MakeFixture(tmp.path(), statements);
    {
        tDatabase db;
        db.Open(tmp.path());
    }
    tRawDb raw(DbFile(tmp.path()));
    QCOMPARE(raw.Rows(QStringLiteral("SELECT lNumKredit, lVER FROM gKredit ORDER BY lNumKredit")), expected);
}

void tst_Storage::table_and_column_tests_ignore_case_and_blanks_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");   // empty: the table test
    QTest::addColumn<bool>("exists");
    QTest::newRow("table as written") << "gKredit" << "" << true;
    QTest::newRow("table, blanks and lower case") << "  gtenevoyschet " << "" << true;
    QTest::newRow("missing table") << "gKreditArchive" << "" << false;
    QTest::newRow("a system table is not a user table") << "RDB$RELATIONS" << "" << false;
    QTest::newRow("column, upper case") << "GKREDIT" << "LVER" << true;
    QTest::newRow("column, blanks") << " gPlatez " << " lDopoln  " << true;
    QTest::newRow("missing column") << "gPlatez" << "lProcentNakopl" << false;
    QTest::newRow("column of a missing table") << "gArchive" << "lID" << false;
}

void tst_Storage::table_and_column_tests_ignore_case_and_blanks()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(bool, exists);
    tDatabase& db = *fSharedDb;
    QCOMPARE(column.isEmpty() ? db.TestTableExists(table) : db.TestTableFieldExists(table, column), exists);
}

void tst_Storage::open_failures_name_their_cause_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("cause");
    QTest::newRow("a file of random bytes") << "random" << "не является базой данных Firebird";
    QTest::newRow("a short text file") << "text" << "не является базой данных Firebird";
    QTest::newRow("a file where the folders should be") << "blocked" << "Не удалось создать папку базы данных";
    // A page of the database's own zeroed: Firebird finds it at attach.
    QTest::newRow("a database with a page zeroed") << "zeroed" << "повреждён и не может быть открыт";
}

void tst_Storage::open_failures_name_their_cause()
{
    QFETCH(QString, setup);
    QFETCH(QString, cause);
    QTemporaryDir tmp;
    QByteArray content;
    if (setup == QLatin1String("blocked")) {
        QFile f(tmp.path() + QStringLiteral("/Data"));
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (setup == QLatin1String("zeroed")) {
        {
            tDatabase made;
            made.Open(tmp.path());
            made.Close();
        }
        // Page 3 of 16 KiB: one Firebird reads when it attaches.
        QFile f(DbFile(tmp.path()));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(3 * 16384));
        QCOMPARE(f.write(QByteArray(16384, '\0')), qint64(16384));
    } else {
        QVERIFY(QDir().mkpath(tmp.path() + QStringLiteral("/Data/DB")));
        content = setup == QLatin1String("text") ? QByteArray("hello\n") : QByteArray(65536, Qt::Uninitialized);
        if (setup == QLatin1String("random")) QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(content.data()), 16384);
        QFile f(DbFile(tmp.path()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const tDbCredentials secret {QStringLiteral("SYSDBA"), QStringLiteral("Pa55-секрет")};
    tDatabase db(secret);
    QString message;
    try {
        db.Open(tmp.path());
    } catch (const tDbError& e) {
        message = e.Message();
    }
    QVERIFY2(message.contains(cause), qPrintable(message));
    QVERIFY(!message.contains(secret.Password));
    QVERIFY(!db.IsOpen());
    if (!content.isEmpty()) {
        QFile f(DbFile(tmp.path()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content);   // nothing written into a file that is not ours
    }
}

// A file Firebird may read but not write (write-protected, read-only
// media; root passes file modes, so the text is Firebird's as seen on a
// write-protected file): the general "could not open" said nothing of why.
void tst_Storage::a_write_protected_file_is_told_in_words()
{
    const QString message = ExplainOpenFailure(
        QStringLiteral("no permission for read-write access to database /home/u/velmora/Data/DB/dw.FDB"),
        QStringLiteral("/home/u/velmora/Data/DB/dw.FDB"), false);
    QVERIFY2(message.startsWith(QStringLiteral("Нет прав на чтение и запись файла базы данных")), qPrintable(message));
}

void tst_Storage::a_second_running_copy_is_told_the_program_is_running()
{
    QTemporaryDir tmp;
    tDatabase db;
    db.Open(tmp.path());

    auto runCopy = [&](QString& output) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kOpenAsChild), tmp.path());
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {});
        if (!p.waitForFinished(60000)) return -1;
        output = QString::fromUtf8(p.readAllStandardOutput());
        return p.exitCode();
    };
    QString output;
    QCOMPARE(runCopy(output), 3);
    QVERIFY2(output.contains(QStringLiteral("Программа уже запущена")), qPrintable(output));
    db.Close();
    QCOMPARE(runCopy(output), 0);
}

void tst_Storage::another_user_can_open_a_database()
{
    // The engine's lock files must not live where only the first user of
    // Firebird may write; another account opens its own database.
    const QString runuser = QStandardPaths::findExecutable(QStringLiteral("runuser"), {"/usr/sbin", "/sbin"});
    if (::geteuid() != 0 || runuser.isEmpty()) QSKIP("needs root and runuser to act as another user");
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) QSKIP("there is no user nobody to act as");

    // The clone may lie where nobody cannot enter (root's home, a mktemp -d
    // folder): nobody runs a copy of this program from a folder of its own,
    // and opens a database in a folder it owns. Nothing is made
    // world-writable.
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(tmp.path(), open));
    const QString program = tmp.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
    QVERIFY(QFile::setPermissions(program, open));
    const QString data = tmp.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkdir(data));
    QCOMPARE(::chown(QFile::encodeName(data).constData(), nobody->pw_uid, nobody->pw_gid), 0);

    auto runAsNobody = [&](const QStringList& command, QString& output) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kOpenAsChild), data);
        env.remove(QStringLiteral("FIREBIRD_LOCK"));
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(tmp.path());
        p.start(runuser, QStringList {QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--")} + command);
        if (!p.waitForFinished(60000)) return -1;
        output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    QString output;
    // The temporary folder itself may lie out of nobody's reach (TMPDIR
    // pointing into a private folder).
    const QString test = QStandardPaths::findExecutable(QStringLiteral("test"));
    if (test.isEmpty()) QSKIP("needs the test program to look at the folder as nobody");
    if (runAsNobody({test, QStringLiteral("-x"), program, QStringLiteral("-a"),
                     QStringLiteral("-w"), data}, output) != 0)
        QSKIP(qPrintable(QStringLiteral("nobody cannot reach the temporary folder %1; set TMPDIR to a folder "
                                        "every user can enter").arg(tmp.path())));
    QVERIFY2(runAsNobody({program}, output) == 0, qPrintable(output));
    QVERIFY(QFileInfo::exists(DbFile(data)));
    QCOMPARE(QFileInfo(DbFile(data)).ownerId(), uint(nobody->pw_uid));
}

void tst_Storage::a_command_that_fails_midway_leaves_nothing_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("a constraint of the database") << "duplicate";
    QTest::newRow("text the store refuses") << "text";
    QTest::newRow("an error of the engine") << "engine";
}

void tst_Storage::a_command_that_fails_midway_leaves_nothing()
{
    QFETCH(QString, failure);
    QTemporaryDir tmp;
    tDatabase db;
    db.Open(tmp.path());
    tKreditStore store(db);
    bool failed = false;
    try {
        tCommandScope scope(db);
        StoreLoan(store, 1);
        if (failure == QLatin1String("duplicate")) {
            store.InsertKredit(Kredit(1));
        } else if (failure == QLatin1String("text")) {
            store.RenameKredit(1, QStringLiteral("日本"));
        } else {
            throw tError(QStringLiteral("'x' is not a valid floating point value"));
        }
    } catch (const tError&) {
        failed = true;
    }
    QVERIFY(failed);
    QVERIFY(!db.InTransaction());
    {
        tRawDb raw(DbFile(tmp.path()));
        QCOMPARE(CountAll(raw), 0);
    }
    // The next command starts clean.
    QVERIFY_THROWS_NO_EXCEPTION([&] {
        tCommandScope scope(db);
        StoreLoan(store, 1);
    }());
    tRawDb raw(DbFile(tmp.path()));
    QCOMPARE(CountAll(raw), 6);
}

void tst_Storage::nested_scopes_leave_the_transaction_to_the_outermost()
{
    QTemporaryDir tmp;
    tDatabase db;
    db.Open(tmp.path());
    tKreditStore store(db);
    tRawDb raw(DbFile(tmp.path()));
    auto loans = [&] { return raw.Value(QStringLiteral("SELECT Count(*) FROM gKredit")).toInt(); };

    // A read outside any command opens a transaction; the next command
    // takes it over and commits it.
    QCOMPARE(store.CountKredit(), 0);
    QVERIFY(db.InTransaction());
    {
        tCommandScope outer(db);
        store.InsertKredit(Kredit(1));
        {
            tCommandScope inner(db);
            store.InsertKredit(Kredit(2));
        }
        QCOMPARE(loans(), 0);   // the inner scope committed nothing
        QVERIFY(db.InTransaction());
    }
    QCOMPARE(loans(), 2);

    try {
        tCommandScope outer(db);
        {
            tCommandScope inner(db);
            store.InsertKredit(Kredit(3));
            inner.Commit();
        }
        throw tError(QStringLiteral("later failure"));
    } catch (const tError&) {
    }
    QCOMPARE(loans(), 2);
    QCOMPARE(store.CountKredit(), 2);
}

void tst_Storage::rebuild_empties_the_tables_and_restarts_their_numbering()
{
    QTemporaryDir tmp;
    tDatabase db;
    db.Open(tmp.path());
    tKreditStore store(db);
    {
        tCommandScope scope(db);
        StoreLoan(store, 1);
        StoreLoan(store, 2);
    }
    // Statements prepared in the same command must not keep the tables busy.
    QVERIFY_THROWS_NO_EXCEPTION([&] {
        tCommandScope scope(db);
        QCOMPARE(store.CountKredit(), 2);
        QCOMPARE(store.ReadAllPlatez(1).size(), size_t(1));
        db.Rebuild();
        QCOMPARE(store.CountKredit(), 0);
        StoreLoan(store, 1);
    }());
    tRawDb raw(DbFile(tmp.path()));
    // The sequences start again: on Firebird 3 "RESTART WITH 1" makes the
    // next value 2, as in a new database.
    QCOMPARE(raw.Rows(QStringLiteral("SELECT lID, lNumKredit FROM gKredit")), QStringList {"2|1"});
    QCOMPARE(raw.Rows(QStringLiteral("SELECT lID FROM gTenevoySchet ORDER BY lID")), (QStringList {"2", "3"}));
    QCOMPARE(CountAll(raw), 6);
}

// Run as another copy of the program: open the database of the folder
// given and report.
static int OpenAsChild(const QString& progDir)
{
    tDatabase db;
    try {
        db.Open(progDir);
    } catch (const tError& e) {
        std::fputs(e.Message().toUtf8().constData(), stdout);
        return 3;
    }
    return 0;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kOpenAsChild)) return OpenAsChild(qEnvironmentVariable(kOpenAsChild));
    tst_Storage test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_storage.moc"
