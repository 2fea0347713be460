#include "tests/memoryport.h"

#include "core/errors.h"
#include "core/ekran.h"
#include "core/kreditrules.h"
#include "core/textforms.h"

#include <algorithm>

namespace {

// The columns of two decimals keep what the database keeps: the value
// written with two decimals, a half away from zero, and read back.
Currency Money2(Currency v)
{
    return RoundHalfAway2(v);
}

} // namespace

std::vector<tStoredPlatez>& tMemoryPort::Rows(int num)
{
    return fT.Platez[num];
}

const std::vector<tStoredPlatez>& tMemoryPort::RowsOf(int num) const
{
    static const std::vector<tStoredPlatez> kNone;
    const auto it = fT.Platez.find(num);
    return it == fT.Platez.end() ? kNone : it->second;
}

void tMemoryPort::Statement()
{
    ++Statements;
    if (FailAtStatement > 0 && Statements == FailAtStatement)
        throw tDbError(QStringLiteral("Сбой базы данных на запросе %1").arg(Statements));
}

void tMemoryPort::Begin()
{
    if (fInTransaction) return;
    fSaved = fT;
    fInTransaction = true;
}

void tMemoryPort::Commit()
{
    if (!fInTransaction) return;
    if (!FailNextCommit.isEmpty()) {
        const QString message = FailNextCommit;
        FailNextCommit.clear();
        Rollback();
        throw tDbError(message);
    }
    fInTransaction = false;
    fSaved = {};
    ++Commits;
}

void tMemoryPort::Rollback()
{
    if (!fInTransaction) return;
    fT = std::move(fSaved);
    fSaved = {};
    fInTransaction = false;
    ++Rollbacks;
}

// The same rule as the database's: the escaped name in code page 1251.
void tMemoryPort::CheckKreditName(const QString& name)
{
    CheckTypedKreditName(name);
}

void tMemoryPort::InsertKredit(const tKreditRow& row, const QString& name)
{
    Statement();
    Begin();
    CheckKreditName(name);
    tKreditRow r = row;
    r.lNameKredit = name;
    r.lProcent = Money2(r.lProcent);
    fT.Kredit.emplace_back(r, name);
}

std::optional<tKreditRow> tMemoryPort::ReadKredit(int num)
{
    Statement();
    for (const auto& [r, name] : fT.Kredit)
        if (r.lNumKredit == num) return r;
    return std::nullopt;
}

std::optional<QString> tMemoryPort::ReadKreditName(int num)
{
    Statement();
    for (const auto& [r, name] : fT.Kredit)
        if (r.lNumKredit == num) return name;
    return std::nullopt;
}

void tMemoryPort::RenameKredit(int num, const QString& name)
{
    Statement();
    Begin();
    CheckKreditName(name);
    for (auto& [r, n] : fT.Kredit)
        if (r.lNumKredit == num) r.lNameKredit = n = name;
}

void tMemoryPort::InsertKreditRaschet(const tKreditRaschetRow& row)
{
    Statement();
    Begin();
    tKreditRaschetRow r = row;
    r.lEfProcent = Money2(r.lEfProcent);
    r.lSa = Money2(r.lSa);
    r.lS = Money2(r.lS);
    r.lSp = Money2(r.lSp);
    fT.Raschet.push_back(r);
}

void tMemoryPort::DeleteKredit(int num)
{
    Statement();
    Begin();
    auto gone = [num](int n) { return n == num; };
    auto down = [num](int32_t& n) { if (n > num) --n; };
    std::erase_if(fT.Kredit, [&](const auto& k) { return gone(k.first.lNumKredit); });
    std::erase_if(fT.Raschet, [&](const auto& r) { return gone(r.lNumKredit); });
    std::erase_if(fT.PereRaschet, [&](const auto& r) { return gone(r.lNumKredit); });
    for (auto& k : fT.Kredit) down(k.first.lNumKredit);
    for (auto& r : fT.Raschet) down(r.lNumKredit);
    for (auto& r : fT.PereRaschet) down(r.lNumKredit);
    std::map<int, std::vector<tStoredPlatez>> platez;
    for (auto& [loan, rows] : fT.Platez) {
        if (gone(loan)) continue;
        int32_t n = loan;
        down(n);
        platez[n] = std::move(rows);
    }
    fT.Platez = std::move(platez);
    std::map<int, tTenevoyRows> tenevoy;
    for (auto& [loan, rows] : fT.Tenevoy) {
        if (gone(loan)) continue;
        int32_t n = loan;
        down(n);
        tenevoy[n] = std::move(rows);
    }
    fT.Tenevoy = std::move(tenevoy);
}

void tMemoryPort::InsertPlatez(int num, const tPlatezItem& row, Currency teloKr)
{
    Statement();
    Begin();
    tStoredPlatez& s = fT.Platez[num].emplace_back(tStoredPlatez{row, teloKr});
    s.Item.lTest = false;
}

void tMemoryPort::InsertSchedule(int num, std::vector<tStoredPlatez> rows)
{
    Statement();
    Begin();
    for (tStoredPlatez& s : rows) {
        s.Item.lDosroch = 0;
        s.Item.lTest = false;
    }
    // A new loan's rows are taken whole.
    std::vector<tStoredPlatez>& table = fT.Platez[num];
    if (table.empty()) table = std::move(rows);
    else table.insert(table.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
}

bool tMemoryPort::UpdatePlatez(int num, const tPlatezItem& row, Currency teloKr)
{
    Statement();
    Begin();
    bool found = false;
    for (tStoredPlatez& s : Rows(num))
        if (s.Item.lNum == row.lNum) {
            s.Item = row;
            s.Item.lTest = false;
            s.lTeloKr = teloKr;
            found = true;
        }
    return found;
}

std::optional<Currency> tMemoryPort::ReadPlatezOstatok(int num, int lNum)
{
    Statement();
    for (const tStoredPlatez& s : RowsOf(num))
        if (s.Item.lNum == lNum) return s.Item.lOstatok;
    return std::nullopt;
}

void tMemoryPort::UpdatePlatezOstatok(int num, int lNum, Currency v)
{
    Statement();
    Begin();
    for (tStoredPlatez& s : Rows(num))
        if (s.Item.lNum == lNum) s.Item.lOstatok = v;
}

int tMemoryPort::CountDosrPlatez(int num)
{
    Statement();
    const std::vector<tStoredPlatez>& rows = RowsOf(num);
    return int(std::count_if(rows.begin(), rows.end(), [](const tStoredPlatez& s) { return s.Item.lDosroch != 0; }));
}

std::vector<tStoredPlatez> tMemoryPort::ReadDosrPlatez(int num)
{
    Statement();
    std::vector<tStoredPlatez> rows;
    for (const tStoredPlatez& s : RowsOf(num))
        if (s.Item.lDosroch != 0) rows.push_back(s);
    std::stable_sort(rows.begin(), rows.end(), [](const tStoredPlatez& a, const tStoredPlatez& b) {
        if (a.Item.lDataNS != b.Item.lDataNS) return a.Item.lDataNS < b.Item.lDataNS;
        return a.Item.lNum < b.Item.lNum;
    });
    return rows;
}

void tMemoryPort::CopyDosrPlatez(int src, int dst)
{
    Statement();
    Begin();
    std::vector<tStoredPlatez> copies;
    for (const tStoredPlatez& s : RowsOf(src))
        if (s.Item.lDosroch != 0) copies.push_back(s);
    std::vector<tStoredPlatez>& to = fT.Platez[dst];
    to.insert(to.end(), copies.begin(), copies.end());
}

int tMemoryPort::CountSeparatePlatez(int num, int kind, TDateTime dataNS, Currency ezemes)
{
    Statement();
    const std::vector<tStoredPlatez>& rows = RowsOf(num);
    return int(std::count_if(rows.begin(), rows.end(), [&](const tStoredPlatez& s) {
        return s.Item.lDosroch == kind && s.Item.lDataNS == dataNS && s.Item.lEzemesPlatez == ezemes;
    }));
}

int tMemoryPort::MaxPlatezNum(int num)
{
    Statement();
    int m = 0;
    for (const tStoredPlatez& s : RowsOf(num))
        m = std::max(m, int(s.Item.lNum));
    return m;
}

void tMemoryPort::DeletePlatezAfter(int num, TDateTime dataNS)
{
    Statement();
    Begin();
    std::erase_if(Rows(num), [&](const tStoredPlatez& s) { return s.Item.lDataNS > dataNS && s.Item.lDosroch == 0; });
}

void tMemoryPort::DeletePlatez(int num, int lNum)
{
    Statement();
    Begin();
    std::erase_if(Rows(num), [&](const tStoredPlatez& s) { return s.Item.lNum == lNum; });
}

void tMemoryPort::RenumberPlatezAbove(int num, int lNum, int by)
{
    Statement();
    Begin();
    for (tStoredPlatez& s : Rows(num))
        if (s.Item.lNum > lNum) s.Item.lNum = uint16_t(s.Item.lNum - by);
}

void tMemoryPort::ResetTenevoy(int num, TDateTime data)
{
    Statement();
    Begin();
    tTenevoyRows& rows = fT.Tenevoy[num];
    rows.Clear();
    rows.Put(data, Currency());
}

std::optional<tTenevoyRow> tMemoryPort::TenevoyAtOrBefore(int num, TDateTime date)
{
    Statement();
    const auto it = fT.Tenevoy.find(num);
    if (it == fT.Tenevoy.end()) return std::nullopt;
    const tTenevoyRow* row = it->second.AtOrBefore(date);
    if (!row) return std::nullopt;
    return *row;
}

void tMemoryPort::TenevoyUpdate(int num, TDateTime date, Currency v)
{
    Statement();
    Begin();
    const auto it = fT.Tenevoy.find(num);
    if (it != fT.Tenevoy.end()) it->second.Update(date, v);
}

void tMemoryPort::TenevoyInsert(int num, TDateTime date, Currency v)
{
    Statement();
    Begin();
    fT.Tenevoy[num].Put(date, v);
}

void tMemoryPort::TenevoyAppend(int num, const std::vector<tTenevoyRow>& rows)
{
    // One statement a row, as the inserts it stands for: the statement
    // that fails leaves the rows before it added.
    const size_t failAt = FailAtStatement > Statements ? size_t(FailAtStatement - Statements) : 0;
    const size_t added = failAt > 0 ? std::min(rows.size(), failAt - 1) : rows.size();
    if (added > 0) {
        Begin();
        tTenevoyRows& account = fT.Tenevoy[num];
        account.Reserve(rows.size());
        account.PutAll(rows.data(), rows.data() + added);
        Statements += int(added);
    }
    if (added < rows.size()) Statement();
}

void tMemoryPort::DeleteTenevoyDate(int num, TDateTime date)
{
    Statement();
    Begin();
    const auto it = fT.Tenevoy.find(num);
    if (it != fT.Tenevoy.end()) it->second.Erase(date);
}

bool tMemoryPort::PereRaschetExists(int num, TDateTime date)
{
    Statement();
    return std::any_of(fT.PereRaschet.begin(), fT.PereRaschet.end(),
                       [&](const tPereRaschetRow& r) { return r.lNumKredit == num && r.lData == date; });
}

void tMemoryPort::UpdatePereRaschet(const tPereRaschetRow& row)
{
    Statement();
    Begin();
    for (tPereRaschetRow& r : fT.PereRaschet)
        if (r.lNumKredit == row.lNumKredit && r.lData == row.lData) {
            r.lA = row.lA;
            r.lSa = Money2(row.lSa);
            r.lS = Money2(row.lS);
            r.lSp = Money2(row.lSp);
        }
}

void tMemoryPort::InsertPereRaschet(const tPereRaschetRow& row)
{
    Statement();
    Begin();
    tPereRaschetRow r = row;
    r.lSa = Money2(r.lSa);
    r.lS = Money2(r.lS);
    r.lSp = Money2(r.lSp);
    fT.PereRaschet.push_back(r);
}

std::vector<tKreditRow> tMemoryPort::ReadAllKredit() const
{
    std::vector<tKreditRow> rows;
    for (const auto& [r, name] : fT.Kredit) rows.push_back(r);
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.lNumKredit < b.lNumKredit; });
    return rows;
}

std::optional<tKreditRaschetRow> tMemoryPort::ReadKreditRaschet(int num) const
{
    for (const tKreditRaschetRow& r : fT.Raschet)
        if (r.lNumKredit == num) return r;
    return std::nullopt;
}

std::vector<tStoredPlatez> tMemoryPort::ReadAllPlatez(int num) const
{
    std::vector<tStoredPlatez> rows = RowsOf(num);
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.Item.lNum < b.Item.lNum; });
    return rows;
}

std::vector<tTenevoyRow> tMemoryPort::ReadTenevoy(int num) const
{
    const auto it = fT.Tenevoy.find(num);
    return it == fT.Tenevoy.end() ? std::vector<tTenevoyRow>() : it->second.Rows();
}

std::vector<tPereRaschetRow> tMemoryPort::ReadPereRaschet(int num) const
{
    std::vector<tPereRaschetRow> rows;
    for (const tPereRaschetRow& r : fT.PereRaschet)
        if (r.lNumKredit == num) rows.push_back(r);
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.lData < b.lData; });
    return rows;
}
