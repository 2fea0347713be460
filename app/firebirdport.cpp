#include "app/firebirdport.h"

#include "storage/database.h"
#include "core/ekran.h"
#include "core/kreditrules.h"
#include "storage/kreditstore.h"

void tFirebirdPort::Begin() { fDb.Begin(); }
void tFirebirdPort::Commit() { fDb.Commit(); }
void tFirebirdPort::Rollback() { fDb.Rollback(); }
bool tFirebirdPort::InTransaction() const { return fDb.InTransaction(); }

int tFirebirdPort::CountKredit() { return fStore.CountKredit(); }
void tFirebirdPort::CheckKreditName(const QString& name) { CheckTypedKreditName(name); }

void tFirebirdPort::InsertKredit(const tKreditRow& row, const QString& name)
{
    tKreditRow stored = row;
    stored.lNameKredit = EkranText(name);
    fStore.InsertKredit(stored);
}

std::optional<tKreditRow> tFirebirdPort::ReadKredit(int num)
{
    auto row = fStore.ReadKredit(num);
    if (row) row->lNameKredit = DeEkranText(row->lNameKredit);
    return row;
}

std::vector<tKreditRow> tFirebirdPort::ReadAllKredit()
{
    std::vector<tKreditRow> rows = fStore.ReadAllKredit();
    for (tKreditRow& row : rows) row.lNameKredit = DeEkranText(row.lNameKredit);
    return rows;
}

std::optional<QString> tFirebirdPort::ReadKreditName(int num)
{
    const auto row = fStore.ReadKredit(num);
    if (!row) return std::nullopt;
    return DeEkranText(row->lNameKredit);
}

void tFirebirdPort::RenameKredit(int num, const QString& name) { fStore.RenameKredit(num, EkranText(name)); }
void tFirebirdPort::InsertKreditRaschet(const tKreditRaschetRow& row) { fStore.InsertKreditRaschet(row); }
void tFirebirdPort::DeleteKredit(int num) { fStore.DeleteKredit(num); }

void tFirebirdPort::InsertPlatez(int num, const tPlatezItem& row, Currency teloKr) { fStore.InsertPlatez(num, row, teloKr); }
void tFirebirdPort::InsertSchedule(int num, std::vector<tStoredPlatez> rows) { fStore.InsertSchedule(num, rows); }
bool tFirebirdPort::UpdatePlatez(int num, const tPlatezItem& row, Currency teloKr) { return fStore.UpdatePlatez(num, row, teloKr); }
std::optional<Currency> tFirebirdPort::ReadPlatezOstatok(int num, int lNum) { return fStore.ReadPlatezOstatok(num, lNum); }
void tFirebirdPort::UpdatePlatezOstatok(int num, int lNum, Currency v) { fStore.UpdatePlatezOstatok(num, lNum, v); }
int tFirebirdPort::CountDosrPlatez(int num) { return fStore.CountDosrPlatez(num); }
std::vector<tStoredPlatez> tFirebirdPort::ReadDosrPlatez(int num) { return fStore.ReadDosrPlatez(num); }
void tFirebirdPort::CopyDosrPlatez(int src, int dst) { fStore.CopyDosrPlatez(src, dst); }
int tFirebirdPort::CountSeparatePlatez(int num, int kind, TDateTime dataNS, Currency ezemes)
{
    return fStore.CountSeparatePlatez(num, kind, dataNS, ezemes);
}
int tFirebirdPort::MaxPlatezNum(int num) { return fStore.MaxPlatezNum(num); }
void tFirebirdPort::DeletePlatezAfter(int num, TDateTime dataNS) { fStore.DeletePlatezAfter(num, dataNS); }
void tFirebirdPort::DeletePlatez(int num, int lNum) { fStore.DeletePlatez(num, lNum); }
void tFirebirdPort::RenumberPlatezAbove(int num, int lNum, int by) { fStore.RenumberPlatezAbove(num, lNum, by); }

void tFirebirdPort::ResetTenevoy(int num, TDateTime data) { fStore.ResetTenevoy(num, data); }
std::optional<tTenevoyRow> tFirebirdPort::TenevoyAtOrBefore(int num, TDateTime date) { return fStore.TenevoyAtOrBefore(num, date); }
void tFirebirdPort::TenevoyUpdate(int num, TDateTime date, Currency v) { fStore.TenevoyUpdate(num, date, v); }
void tFirebirdPort::TenevoyInsert(int num, TDateTime date, Currency v) { fStore.TenevoyInsert(num, date, v); }
void tFirebirdPort::DeleteTenevoyDate(int num, TDateTime date) { fStore.DeleteTenevoyDate(num, date); }

bool tFirebirdPort::PereRaschetExists(int num, TDateTime date) { return fStore.PereRaschetExists(num, date); }
void tFirebirdPort::UpdatePereRaschet(const tPereRaschetRow& row) { fStore.UpdatePereRaschet(row); }
void tFirebirdPort::InsertPereRaschet(const tPereRaschetRow& row) { fStore.InsertPereRaschet(row); }
