#include "storage/kreditstore.h"

#include "core/errors.h"
#include "core/kreditrules.h"
#include "core/textforms.h"
#include "storage/database.h"
#include "storage/dberror.h"
#include "core/cp1251.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <initializer_list>

// Money never passes through a double on its way: it is bound as its raw
// count or as decimal text, which Firebird converts to the scaled integer
// exactly, and read back as text (QIBASE would hand DECIMAL over as a
// double). Dates are bound as QDate, whole days.

namespace {

// A money parameter of two decimals: text converted by the database, exactly.
#define MONEY "CAST(CAST(? AS VARCHAR(24)) AS DECIMAL(18,4))"
// A money parameter of four decimals: its raw count, which the database
// scales exactly (an exact numeric times 0.0001 keeps every digit). The
// rows of a schedule bind eight each; text would cost a fifth of an insert.
#define MONEY4 "(CAST(? AS BIGINT)*0.0001)"
// A money column read as text.
#define TEXT_OF(col) "CAST(" col " AS VARCHAR(24))"

const char* const kKreditColumns =
    "lNumKredit, lVER, lNameKredit, lSumma, lSrok, lData, " TEXT_OF("lProcent");
const char* const kRaschetColumns =
    "lNumKredit, " TEXT_OF("lEfProcent") ", lP, lA, " TEXT_OF("lSa") ", " TEXT_OF("lS") ", " TEXT_OF("lSp");
const char* const kPlatezColumns =
    "lNum, lDosroch, lDataNS, lDataWS, " TEXT_OF("lOstatok") ", " TEXT_OF("lOstatokKonec") ", "
    TEXT_OF("lProcent") ", " TEXT_OF("lTeloKr") ", " TEXT_OF("lEzemesPlatez") ", "
    TEXT_OF("lEzemesPlatezDo") ", " TEXT_OF("lNachislProc") ", " TEXT_OF("lNeoplProc") ", lDopoln";
const char* const kPereRaschetColumns =
    "lNumKredit, lData, lA, " TEXT_OF("lSa") ", " TEXT_OF("lS") ", " TEXT_OF("lSp");

// The five tables in the order a deletion visits them.
const char* const kAllTables[] = {"gKredit", "gPlatez", "gKreditRaschet", "gKreditPereRaschet", "gTenevoySchet"};

// Loans are renumbered through this range: above every real number and
// still inside INTEGER.
constexpr int kRenumberShift = 1000000000;

QVariant Money4(Currency v) { return qlonglong(v.Raw()); }
// The two-decimal columns: a dropped half away from zero.
QString Money2(Currency v) { return FormatFixed(RoundHalfAway2(v), 2); }
QVariant Date(TDateTime d) { return ToQDate(d); }
// A coefficient as the statements of the text form carried it: 15
// significant digits.
double Coefficient(double v) { return FormatFloat(v).toDouble(); }

// Binds the values in order and executes the prepared statement q.
QSqlQuery& Exec(QSqlQuery& q, const char* where, std::initializer_list<QVariant> values)
{
    int i = 0;
    for (const QVariant& v : values) q.bindValue(i++, v);
    if (!q.exec()) ThrowDbError(q.lastError(), QString::fromLatin1(where));
    return q;
}

QSqlQuery& Run(tDatabase& db, const QString& sql, const char* where, std::initializer_list<QVariant> values)
{
    return Exec(db.Statement(sql, where), where, values);
}

// Calls f for each row; a failed fetch is an error, not the end.
template <typename F>
void ForEachRow(QSqlQuery& q, const char* where, F f)
{
    while (q.next()) f(q);
    if (q.lastError().isValid() && q.lastError().type() != QSqlError::NoError)
        ThrowDbError(q.lastError(), QString::fromLatin1(where));
}

int64_t ReadCount(QSqlQuery& q, const char* where)
{
    int64_t n = 0;
    ForEachRow(q, where, [&](QSqlQuery& r) { n = r.value(0).toLongLong(); });
    return n;
}

// NULL reads as 0, as an empty column always did.
Currency ReadMoney(const QVariant& v, const char* where)
{
    if (v.isNull()) return Currency();
    try {
        return ParseDecimal(v.toString(), QLatin1Char('.'));
    } catch (const tInputError&) {
        ThrowDbError(QStringLiteral("неверное денежное значение '%1'").arg(v.toString()), QString::fromLatin1(where));
    }
}

TDateTime ReadDate(const QVariant& v)
{
    return v.isNull() ? TDateTime() : FromQDate(v.toDate());
}

tKreditRow ReadKreditRow(QSqlQuery& q, const char* where)
{
    tKreditRow r;
    r.lNumKredit = q.value(0).toInt();
    r.lVER = q.value(1).toString();
    r.lNameKredit = q.value(2).toString();
    r.lSumma = static_cast<uint32_t>(q.value(3).toLongLong());
    r.lSrok = static_cast<uint16_t>(q.value(4).toInt());
    r.lData = ReadDate(q.value(5));
    r.lProcent = ReadMoney(q.value(6), where);
    return r;
}

tStoredPlatez ReadPlatezRow(QSqlQuery& q, const char* where)
{
    tStoredPlatez s;
    tPlatezItem& p = s.Item;
    p.lNum = static_cast<uint16_t>(q.value(0).toInt());
    p.lDosroch = static_cast<uint8_t>(q.value(1).toInt());
    p.lDataNS = ReadDate(q.value(2));
    p.lDataWS = ReadDate(q.value(3));
    p.lOstatok = ReadMoney(q.value(4), where);
    p.lOstatokKonec = ReadMoney(q.value(5), where);
    p.lProcent = ReadMoney(q.value(6), where);
    s.lTeloKr = ReadMoney(q.value(7), where);
    p.lEzemesPlatez = ReadMoney(q.value(8), where);
    p.lEzemesPlatezDo = ReadMoney(q.value(9), where);
    p.lNachislProc = ReadMoney(q.value(10), where);
    p.lNeoplProc = ReadMoney(q.value(11), where);
    p.lDopoln = q.value(12).toString();
    p.lTest = false;
    return s;
}

tPereRaschetRow ReadPereRaschetRow(QSqlQuery& q, const char* where)
{
    tPereRaschetRow r;
    r.lNumKredit = q.value(0).toInt();
    r.lData = ReadDate(q.value(1));
    r.lA = q.value(2).toDouble();
    r.lSa = ReadMoney(q.value(3), where);
    r.lS = ReadMoney(q.value(4), where);
    r.lSp = ReadMoney(q.value(5), where);
    return r;
}

void CheckDopoln(const QString& dopoln)
{
    CheckCp1251Text(dopoln, 255, QStringLiteral("Досрочные платежи строки графика"));
}

QString Sql(const char* format, const char* columns)
{
    return QString::fromLatin1(format).arg(QLatin1String(columns));
}

} // namespace

// Prepared statements are cached by tDatabase per transaction. The store
// holds the shadow account of one loan for the current transaction: every
// interest computation reads and writes it, and a schedule computes
// hundreds of periods, so the rows live here and go to the table once,
// just before the commit. A rollback drops them with everything else.
struct tKreditStore::Impl {
    bool Loaded = false;
    int Num = 0;
    tTenevoyRows Rows;                  // the balances now, by date
    std::vector<tTenevoyRow> Stored;    // the table's rows, by date
};

tKreditStore::tKreditStore(tDatabase& db) : fDb(db), fImpl(std::make_unique<Impl>())
{
    fDb.AttachTransactionHooks([this] { FlushTenevoy(); }, [this] { DropTenevoy(); });
}

tKreditStore::~tKreditStore()
{
    fDb.DetachTransactionHooks();
}

void tKreditStore::FlushTenevoy()
{
    if (!fImpl->Loaded) return;
    // One walk over both lists in date order: a date the table lacks is
    // inserted, a changed balance updated. (Rows leave both lists at once,
    // so the table holds no date the account does not.)
    const std::vector<tTenevoyRow>& now = fImpl->Rows.Rows();
    const std::vector<tTenevoyRow>& stored = fImpl->Stored;
    const int num = fImpl->Num;
    QSqlQuery* insert = nullptr;
    QSqlQuery* update = nullptr;
    auto s = stored.begin();
    for (const tTenevoyRow& r : now) {
        while (s != stored.end() && s->lData < r.lData) ++s;
        if (s != stored.end() && s->lData == r.lData) {
            if (s->lOstatok == r.lOstatok) continue;
            if (!update)
                update = &fDb.Statement(
                    QStringLiteral("UPDATE gTenevoySchet SET lOstatok=" MONEY4 " WHERE lNumKredit=? AND lData=?"),
                    "TenevoyUpdate");
            Exec(*update, "TenevoyUpdate", {Money4(r.lOstatok), num, Date(r.lData)});
        } else {
            if (!insert)
                insert = &fDb.Statement(QStringLiteral("INSERT INTO gTenevoySchet (lID,lNumKredit,lData,lOstatok) "
                                                       "VALUES (0,?,?," MONEY4 ")"),
                                        "TenevoyInsert");
            Exec(*insert, "TenevoyInsert", {num, Date(r.lData), Money4(r.lOstatok)});
        }
    }
    fImpl->Stored = now;
}

void tKreditStore::DropTenevoy()
{
    fImpl->Loaded = false;
    fImpl->Rows.Clear();
    fImpl->Stored.clear();
}

// The account of loan num, read once per transaction.
tTenevoyRows& tKreditStore::Tenevoy(int num)
{
    if (fImpl->Loaded && fImpl->Num == num) return fImpl->Rows;
    FlushTenevoy();
    DropTenevoy();
    for (const tTenevoyRow& r : ReadTenevoy(num))
        fImpl->Rows.Put(r.lData, r.lOstatok);
    fImpl->Stored = fImpl->Rows.Rows();
    fImpl->Num = num;
    fImpl->Loaded = true;
    return fImpl->Rows;
}

// ---- Catalogue ----------------------------------------------------------

int tKreditStore::CountKredit()
{
    const char* where = "CountKredit";
    QSqlQuery& q = Run(fDb, QStringLiteral("SELECT Count(lID) cnt FROM gKredit"), where, {});
    return static_cast<int>(ReadCount(q, where));
}

void tKreditStore::InsertKredit(const tKreditRow& row)
{
    CheckCp1251Text(row.lVER, 64, QStringLiteral("Версия программы"));
    CheckKreditName(row.lNameKredit);
    CheckKreditSumma(row.lSumma);
    CheckKreditSrok(row.lSrok);
    Run(fDb,
        QStringLiteral("INSERT INTO gKredit (lID,lVER,lNumKredit,lNameKredit,lSumma,lSrok,lData,lProcent) "
                       "VALUES (0,?,?,?,?,?,?," MONEY ")"),
        "InsertKredit",
        {row.lVER, row.lNumKredit, row.lNameKredit, qint64(row.lSumma), int(row.lSrok), Date(row.lData),
         Money2(row.lProcent)});
}

std::optional<tKreditRow> tKreditStore::ReadKredit(int num)
{
    const char* where = "ReadKredit";
    QSqlQuery& q = Run(fDb, Sql("SELECT %1 FROM gKredit WHERE lNumKredit=?", kKreditColumns), where, {num});
    std::optional<tKreditRow> row;
    ForEachRow(q, where, [&](QSqlQuery& r) { if (!row) row = ReadKreditRow(r, where); });
    return row;
}

std::vector<tKreditRow> tKreditStore::ReadAllKredit()
{
    const char* where = "ReadAllKredit";
    QSqlQuery& q = Run(fDb, Sql("SELECT %1 FROM gKredit ORDER BY lNumKredit ASC", kKreditColumns), where, {});
    std::vector<tKreditRow> rows;
    ForEachRow(q, where, [&](QSqlQuery& r) { rows.push_back(ReadKreditRow(r, where)); });
    return rows;
}

void tKreditStore::RenameKredit(int num, const QString& escapedName)
{
    CheckKreditName(escapedName);
    Run(fDb, QStringLiteral("UPDATE gKredit SET lNameKredit=? WHERE lNumKredit=?"), "RenameKredit",
        {escapedName, num});
}

void tKreditStore::InsertKreditRaschet(const tKreditRaschetRow& row)
{
    Run(fDb,
        QStringLiteral("INSERT INTO gKreditRaschet (lID,lNumKredit,lEfProcent,lP,lA,lSa,lS,lSp) "
                       "VALUES (0,?," MONEY ",?,?," MONEY "," MONEY "," MONEY ")"),
        "InsertKreditRaschet",
        {row.lNumKredit, Money2(row.lEfProcent), Coefficient(row.lP), Coefficient(row.lA), Money2(row.lSa),
         Money2(row.lS), Money2(row.lSp)});
}

std::optional<tKreditRaschetRow> tKreditStore::ReadKreditRaschet(int num)
{
    const char* where = "ReadKreditRaschet";
    QSqlQuery& q = Run(fDb, Sql("SELECT %1 FROM gKreditRaschet WHERE lNumKredit=?", kRaschetColumns), where, {num});
    std::optional<tKreditRaschetRow> row;
    ForEachRow(q, where, [&](QSqlQuery& r) {
        if (row) return;
        tKreditRaschetRow k;
        k.lNumKredit = r.value(0).toInt();
        k.lEfProcent = ReadMoney(r.value(1), where);
        k.lP = r.value(2).toDouble();
        k.lA = r.value(3).toDouble();
        k.lSa = ReadMoney(r.value(4), where);
        k.lS = ReadMoney(r.value(5), where);
        k.lSp = ReadMoney(r.value(6), where);
        row = k;
    });
    return row;
}

void tKreditStore::DeleteKredit(int num)
{
    if (num < 1) throw tInputError(QStringLiteral("Номер удаляемого кредита должен быть больше 0."));
    const char* where = "DeleteKredit";
    // Loan numbers move: the held shadow account goes out first.
    FlushTenevoy();
    DropTenevoy();
    // lNumKredit is unique in gKredit and gKreditRaschet, and the database
    // may update rows in any order: the later loans first move above every
    // real number, then come down to their new numbers, so no two rows
    // share a number at any step.
    for (const char* table : kAllTables) {
        const QString t = QLatin1String(table);
        Run(fDb, QStringLiteral("DELETE FROM %1 WHERE lNumKredit=?").arg(t), where, {num});
        Run(fDb, QStringLiteral("UPDATE %1 SET lNumKredit=lNumKredit+%2 WHERE lNumKredit>?").arg(t).arg(kRenumberShift),
            where, {num});
        Run(fDb, QStringLiteral("UPDATE %1 SET lNumKredit=lNumKredit-%2 WHERE lNumKredit>?").arg(t).arg(kRenumberShift + 1),
            where, {kRenumberShift});
    }
}

// ---- Schedule rows -------------------------------------------------------

void tKreditStore::InsertSchedule(int num, const std::vector<tStoredPlatez>& rows)
{
    for (const tStoredPlatez& r : rows) CheckDopoln(r.Item.lDopoln);
    if (rows.empty()) return;
    // One statement for all rows, bound and executed row by row: building
    // and preparing a statement of many rows costs more than it saves.
    // lDosroch takes its default, 0.
    const char* where = "InsertSchedule";
    QSqlQuery& q = fDb.Statement(
        QStringLiteral("INSERT INTO gPlatez (lID,lNumKredit,lNum,lDataNS,lDataWS,lOstatok,lOstatokKonec,lProcent,"
                       "lTeloKr,lEzemesPlatez,lEzemesPlatezDo,lNachislProc,lNeoplProc,lDopoln) "
                       "VALUES (0,?,?,?,?," MONEY4 "," MONEY4 "," MONEY4 "," MONEY4 "," MONEY4 "," MONEY4 "," MONEY4 ","
                       MONEY4 ",?)"),
        where);
    for (const tStoredPlatez& s : rows) {
        const tPlatezItem& row = s.Item;
        Exec(q, where,
             {num, int(row.lNum), Date(row.lDataNS), Date(row.lDataWS), Money4(row.lOstatok),
              Money4(row.lOstatokKonec), Money4(row.lProcent), Money4(s.lTeloKr), Money4(row.lEzemesPlatez),
              Money4(row.lEzemesPlatezDo), Money4(row.lNachislProc), Money4(row.lNeoplProc), row.lDopoln});
    }
}

void tKreditStore::InsertPlatez(int num, const tPlatezItem& row, Currency teloKr)
{
    CheckDopoln(row.lDopoln);
    Run(fDb,
        QStringLiteral("INSERT INTO gPlatez (lID,lNumKredit,lNum,lDosroch,lDataNS,lDataWS,lOstatok,lOstatokKonec,"
                       "lProcent,lTeloKr,lEzemesPlatez,lEzemesPlatezDo,lNachislProc,lNeoplProc,lDopoln) "
                       "VALUES (0,?,?,?,?,?," MONEY4 "," MONEY4 "," MONEY4 "," MONEY4 "," MONEY4 "," MONEY4 ","
                       MONEY4 "," MONEY4 ",?)"),
        "InsertPlatez",
        {num, int(row.lNum), int(row.lDosroch), Date(row.lDataNS), Date(row.lDataWS), Money4(row.lOstatok),
         Money4(row.lOstatokKonec), Money4(row.lProcent), Money4(teloKr), Money4(row.lEzemesPlatez),
         Money4(row.lEzemesPlatezDo), Money4(row.lNachislProc), Money4(row.lNeoplProc), row.lDopoln});
}

bool tKreditStore::UpdatePlatez(int num, const tPlatezItem& row, Currency teloKr)
{
    CheckDopoln(row.lDopoln);
    QSqlQuery& q = Run(fDb,
        QStringLiteral("UPDATE gPlatez SET lDosroch=?, lDataNS=?, lDataWS=?, lOstatok=" MONEY4 ", lOstatokKonec=" MONEY4
                       ", lProcent=" MONEY4 ", lTeloKr=" MONEY4 ", lEzemesPlatez=" MONEY4 ", lEzemesPlatezDo=" MONEY4
                       ", lNachislProc=" MONEY4 ", lNeoplProc=" MONEY4 ", lDopoln=? WHERE lNumKredit=? AND lNum=?"),
        "UpdatePlatez",
        {int(row.lDosroch), Date(row.lDataNS), Date(row.lDataWS), Money4(row.lOstatok), Money4(row.lOstatokKonec),
         Money4(row.lProcent), Money4(teloKr), Money4(row.lEzemesPlatez), Money4(row.lEzemesPlatezDo),
         Money4(row.lNachislProc), Money4(row.lNeoplProc), row.lDopoln, num, int(row.lNum)});
    return q.numRowsAffected() > 0;
}

std::optional<Currency> tKreditStore::ReadPlatezOstatok(int num, int lNum)
{
    const char* where = "ReadPlatezOstatok";
    QSqlQuery& q = Run(fDb, QStringLiteral("SELECT " TEXT_OF("lOstatok") " FROM gPlatez WHERE lNumKredit=? AND lNum=?"),
                       where, {num, lNum});
    std::optional<Currency> v;
    ForEachRow(q, where, [&](QSqlQuery& r) { if (!v) v = ReadMoney(r.value(0), where); });
    return v;
}

void tKreditStore::UpdatePlatezOstatok(int num, int lNum, Currency v)
{
    Run(fDb, QStringLiteral("UPDATE gPlatez SET lOstatok=" MONEY4 " WHERE lNumKredit=? AND lNum=?"),
        "UpdatePlatezOstatok", {Money4(v), num, lNum});
}

int tKreditStore::CountDosrPlatez(int num)
{
    const char* where = "CountDosrPlatez";
    QSqlQuery& q = Run(fDb, QStringLiteral("SELECT Count(lID) cnt FROM gPlatez WHERE lNumKredit=? AND lDosroch<>0"),
                       where, {num});
    return static_cast<int>(ReadCount(q, where));
}

std::vector<tStoredPlatez> tKreditStore::ReadDosrPlatez(int num)
{
    const char* where = "ReadDosrPlatez";
    // lNum only settles ties, which the program's own data never has.
    QSqlQuery& q = Run(fDb,
                       Sql("SELECT %1 FROM gPlatez WHERE lNumKredit=? AND lDosroch<>0 ORDER BY lDataNS, lNum",
                           kPlatezColumns),
                       where, {num});
    std::vector<tStoredPlatez> rows;
    ForEachRow(q, where, [&](QSqlQuery& r) { rows.push_back(ReadPlatezRow(r, where)); });
    return rows;
}

void tKreditStore::CopyDosrPlatez(int src, int dst)
{
    Run(fDb,
        QStringLiteral("INSERT INTO gPlatez (lNumKredit,lNum,lDosroch,lDataNS,lDataWS,lOstatok,lOstatokKonec,lProcent,"
                       "lTeloKr,lEzemesPlatez,lEzemesPlatezDo,lNachislProc,lNeoplProc,lDopoln) "
                       "SELECT CAST(? AS INTEGER),lNum,lDosroch,lDataNS,lDataWS,lOstatok,lOstatokKonec,lProcent,"
                       "lTeloKr,lEzemesPlatez,lEzemesPlatezDo,lNachislProc,lNeoplProc,lDopoln "
                       "FROM gPlatez WHERE lNumKredit=? AND lDosroch<>0"),
        "CopyDosrPlatez", {dst, src});
}

int tKreditStore::CountSeparatePlatez(int num, int kind, TDateTime dataNS, Currency ezemes)
{
    const char* where = "CountSeparatePlatez";
    QSqlQuery& q = Run(fDb,
                       QStringLiteral("SELECT Count(lNum) num FROM gPlatez WHERE lNumKredit=? AND lDosroch=? "
                                      "AND lDataNS=? AND lEzemesPlatez=" MONEY4),
                       where, {num, kind, Date(dataNS), Money4(ezemes)});
    return static_cast<int>(ReadCount(q, where));
}

int tKreditStore::MaxPlatezNum(int num)
{
    const char* where = "MaxPlatezNum";
    QSqlQuery& q = Run(fDb, QStringLiteral("SELECT Max(lNum) num FROM gPlatez WHERE lNumKredit=?"), where, {num});
    return static_cast<int>(ReadCount(q, where));   // NULL (no row) reads as 0
}

void tKreditStore::DeletePlatezAfter(int num, TDateTime dataNS)
{
    Run(fDb, QStringLiteral("DELETE FROM gPlatez WHERE lNumKredit=? AND lDataNS>? AND COALESCE(lDosroch,0)=0"),
        "DeletePlatezAfter", {num, Date(dataNS)});
}

void tKreditStore::DeletePlatez(int num, int lNum)
{
    Run(fDb, QStringLiteral("DELETE FROM gPlatez WHERE lNumKredit=? AND lNum=?"), "DeletePlatez", {num, lNum});
}

void tKreditStore::RenumberPlatezAbove(int num, int lNum, int by)
{
    // lNum is not unique, so the order of the row updates does not matter.
    Run(fDb, QStringLiteral("UPDATE gPlatez SET lNum=lNum-? WHERE lNumKredit=? AND lNum>?"), "RenumberPlatezAbove",
        {by, num, lNum});
}

std::vector<tStoredPlatez> tKreditStore::ReadAllPlatez(int num)
{
    const char* where = "ReadAllPlatez";
    QSqlQuery& q = Run(fDb, Sql("SELECT %1 FROM gPlatez WHERE lNumKredit=? ORDER BY lNum", kPlatezColumns), where, {num});
    std::vector<tStoredPlatez> rows;
    ForEachRow(q, where, [&](QSqlQuery& r) { rows.push_back(ReadPlatezRow(r, where)); });
    return rows;
}

// ---- Shadow account --------------------------------------------------------

void tKreditStore::ResetTenevoy(int num, TDateTime data)
{
    if (fImpl->Loaded && fImpl->Num == num) DropTenevoy();
    Run(fDb, QStringLiteral("DELETE FROM gTenevoySchet WHERE lNumKredit=?"), "ResetTenevoy", {num});
    // lOstatok takes its default, 0.
    Run(fDb, QStringLiteral("INSERT INTO gTenevoySchet (lID,lNumKredit,lData) VALUES (0,?,?)"), "ResetTenevoy",
        {num, Date(data)});
}

std::optional<tTenevoyRow> tKreditStore::TenevoyAtOrBefore(int num, TDateTime date)
{
    const tTenevoyRow* row = Tenevoy(num).AtOrBefore(date);
    if (!row) return std::nullopt;
    return *row;
}

void tKreditStore::TenevoyUpdate(int num, TDateTime date, Currency v)
{
    Tenevoy(num).Update(date, v);   // as an UPDATE, nothing without a row
}

void tKreditStore::TenevoyInsert(int num, TDateTime date, Currency v)
{
    Tenevoy(num).Put(date, v);
}

void tKreditStore::DeleteTenevoyDate(int num, TDateTime date)
{
    if (fImpl->Loaded && fImpl->Num == num) {
        fImpl->Rows.Erase(date);
        std::erase_if(fImpl->Stored, [date](const tTenevoyRow& r) { return r.lData == date; });
    }
    Run(fDb, QStringLiteral("DELETE FROM gTenevoySchet WHERE lNumKredit=? AND lData=?"), "DeleteTenevoyDate",
        {num, Date(date)});
}

std::vector<tTenevoyRow> tKreditStore::ReadTenevoy(int num)
{
    FlushTenevoy();
    const char* where = "ReadTenevoy";
    QSqlQuery& q = Run(fDb,
                       QStringLiteral("SELECT lData, " TEXT_OF("lOstatok") " FROM gTenevoySchet WHERE lNumKredit=? "
                                      "ORDER BY lData"),
                       where, {num});
    std::vector<tTenevoyRow> rows;
    ForEachRow(q, where, [&](QSqlQuery& r) { rows.push_back({ReadDate(r.value(0)), ReadMoney(r.value(1), where)}); });
    return rows;
}

// ---- Recalculation summaries ------------------------------------------------

bool tKreditStore::PereRaschetExists(int num, TDateTime date)
{
    const char* where = "PereRaschetExists";
    QSqlQuery& q = Run(fDb, QStringLiteral("SELECT Count(lID) cnt FROM gKreditPereRaschet WHERE lData=? AND lNumKredit=?"),
                       where, {Date(date), num});
    return ReadCount(q, where) != 0;
}

void tKreditStore::UpdatePereRaschet(const tPereRaschetRow& row)
{
    Run(fDb,
        QStringLiteral("UPDATE gKreditPereRaschet SET lA=?, lSa=" MONEY ", lS=" MONEY ", lSp=" MONEY
                       " WHERE lData=? AND lNumKredit=?"),
        "UpdatePereRaschet",
        {Coefficient(row.lA), Money2(row.lSa), Money2(row.lS), Money2(row.lSp), Date(row.lData), row.lNumKredit});
}

void tKreditStore::InsertPereRaschet(const tPereRaschetRow& row)
{
    Run(fDb,
        QStringLiteral("INSERT INTO gKreditPereRaschet (lID,lNumKredit,lData,lA,lSa,lS,lSp) "
                       "VALUES (0,?,?,?," MONEY "," MONEY "," MONEY ")"),
        "InsertPereRaschet",
        {row.lNumKredit, Date(row.lData), Coefficient(row.lA), Money2(row.lSa), Money2(row.lS), Money2(row.lSp)});
}

std::vector<tPereRaschetRow> tKreditStore::ReadPereRaschet(int num)
{
    const char* where = "ReadPereRaschet";
    QSqlQuery& q = Run(fDb, Sql("SELECT %1 FROM gKreditPereRaschet WHERE lNumKredit=? ORDER BY lData", kPereRaschetColumns),
                       where, {num});
    std::vector<tPereRaschetRow> rows;
    ForEachRow(q, where, [&](QSqlQuery& r) { rows.push_back(ReadPereRaschetRow(r, where)); });
    return rows;
}
