#pragma once
// The engine's store on the Firebird database: the typed store of storage/
// and the database's command transaction, with the loan name escaped on its
// way in and unescaped on its way out.

#include "engine/kreditport.h"

class tDatabase;
class tKreditStore;

class tFirebirdPort final : public IKreditPort {
public:
    tFirebirdPort(tDatabase& db, tKreditStore& store) : fDb(db), fStore(store) {}
    tFirebirdPort(const tFirebirdPort&) = delete;
    tFirebirdPort& operator=(const tFirebirdPort&) = delete;

    void Begin() override;
    void Commit() override;
    void Rollback() override;
    bool InTransaction() const override;

    int CountKredit() override;
    void CheckKreditName(const QString& name) override;
    void InsertKredit(const tKreditRow& row, const QString& name) override;
    std::optional<tKreditRow> ReadKredit(int num) override;
    // Every catalogue row by number, names as typed (ReadKredit's form).
    std::vector<tKreditRow> ReadAllKredit();
    std::optional<QString> ReadKreditName(int num) override;
    void RenameKredit(int num, const QString& name) override;
    void InsertKreditRaschet(const tKreditRaschetRow& row) override;
    void DeleteKredit(int num) override;

    void InsertPlatez(int num, const tPlatezItem& row, Currency teloKr) override;
    void InsertSchedule(int num, std::vector<tStoredPlatez> rows) override;
    bool UpdatePlatez(int num, const tPlatezItem& row, Currency teloKr) override;
    std::optional<Currency> ReadPlatezOstatok(int num, int lNum) override;
    void UpdatePlatezOstatok(int num, int lNum, Currency v) override;
    int CountDosrPlatez(int num) override;
    std::vector<tStoredPlatez> ReadDosrPlatez(int num) override;
    void CopyDosrPlatez(int src, int dst) override;
    int CountSeparatePlatez(int num, int kind, TDateTime dataNS, Currency ezemes) override;
    int MaxPlatezNum(int num) override;
    void DeletePlatezAfter(int num, TDateTime dataNS) override;
    void DeletePlatez(int num, int lNum) override;
    void RenumberPlatezAbove(int num, int lNum, int by) override;

    void ResetTenevoy(int num, TDateTime data) override;
    std::optional<tTenevoyRow> TenevoyAtOrBefore(int num, TDateTime date) override;
    void TenevoyUpdate(int num, TDateTime date, Currency v) override;
    void TenevoyInsert(int num, TDateTime date, Currency v) override;
    void DeleteTenevoyDate(int num, TDateTime date) override;

    bool PereRaschetExists(int num, TDateTime date) override;
    void UpdatePereRaschet(const tPereRaschetRow& row) override;
    void InsertPereRaschet(const tPereRaschetRow& row) override;

private:
    tDatabase& fDb;
    tKreditStore& fStore;
};
