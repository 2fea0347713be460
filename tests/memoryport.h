#pragma once
// The engine's store kept in memory, for engine tests that are not about the
// database and for the engine benchmark. It keeps the five tables as plain
// rows with the Firebird store's rules: money columns of two decimals are
// rounded as the store rounds them, rows come back in the store's order, and
// a rollback puts back what the transaction found.

#include "core/tenevoyrows.h"
#include "engine/kreditport.h"

#include <map>
#include <vector>

class tMemoryPort final : public IKreditPort {
public:
    struct tTables {
        std::vector<std::pair<tKreditRow, QString>> Kredit;   // row, name as typed
        std::vector<tKreditRaschetRow> Raschet;
        std::vector<tPereRaschetRow> PereRaschet;
        std::map<int, std::vector<tStoredPlatez>> Platez;     // loan -> its rows
        std::map<int, tTenevoyRows> Tenevoy;                  // loan -> its account
    };

    void Begin() override;
    void Commit() override;
    void Rollback() override;
    bool InTransaction() const override { return fInTransaction; }

    int CountKredit() override { return int(fT.Kredit.size()); }
    void CheckKreditName(const QString& name) override;
    void InsertKredit(const tKreditRow& row, const QString& name) override;
    std::optional<tKreditRow> ReadKredit(int num) override;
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
    void TenevoyAppend(int num, const std::vector<tTenevoyRow>& rows) override;
    void DeleteTenevoyDate(int num, TDateTime date) override;

    bool PereRaschetExists(int num, TDateTime date) override;
    void UpdatePereRaschet(const tPereRaschetRow& row) override;
    void InsertPereRaschet(const tPereRaschetRow& row) override;

    // Readers for the tests, as the Firebird store's of the same names.
    std::vector<tKreditRow> ReadAllKredit() const;
    std::optional<tKreditRaschetRow> ReadKreditRaschet(int num) const;
    std::vector<tStoredPlatez> ReadAllPlatez(int num) const;   // by lNum
    std::vector<tTenevoyRow> ReadTenevoy(int num) const;       // by date
    std::vector<tPereRaschetRow> ReadPereRaschet(int num) const; // by date

    // Counts of commits and rollbacks, for tests of the command transaction.
    int Commits = 0;
    int Rollbacks = 0;
    // When set, the next Commit throws this message instead (a full disk).
    QString FailNextCommit;
    // The statements sent so far (every call but the transaction's and the
    // test readers'); the one numbered FailAtStatement (from 1) throws
    // tDbError instead of running, as a database that fails mid-command.
    int Statements = 0;
    int FailAtStatement = 0;

private:
    void Statement();
    // Loan num's rows (none yet: an empty table of its own).
    std::vector<tStoredPlatez>& Rows(int num);
    const std::vector<tStoredPlatez>& RowsOf(int num) const;
    tTables fT;
    tTables fSaved;
    bool fInTransaction = false;
};
