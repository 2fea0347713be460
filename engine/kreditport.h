#pragma once
// What the loan engine needs of the place its loans are kept: the catalogue,
// the schedule rows, the shadow account, the recalculation summaries and the
// command transaction. The program keeps them in the Firebird database
// (app/firebirdport.h); the tests keep them in memory.
//
// Names are passed as the user typed them: escaping them for storage is the
// store's business, and its escaped form never reaches a person. ReadKredit
// and ReadKreditName give the name as typed.

#include "core/storedrows.h"

#include <optional>
#include <vector>

class IKreditPort {
public:
    virtual ~IKreditPort() = default;

    // The command transaction. Begin is a no-op when one is active; Commit
    // and Rollback are no-ops when none is. A failed Commit throws and
    // leaves nothing of the transaction stored.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual bool InTransaction() const = 0;

    // Catalogue (gKredit, gKreditRaschet).
    virtual int CountKredit() = 0;
    // Throws tInputError when the name cannot be stored.
    virtual void CheckKreditName(const QString& name) = 0;
    virtual void InsertKredit(const tKreditRow& row, const QString& name) = 0;
    virtual std::optional<tKreditRow> ReadKredit(int num) = 0;
    virtual std::optional<QString> ReadKreditName(int num) = 0;
    virtual void RenameKredit(int num, const QString& name) = 0;
    virtual void InsertKreditRaschet(const tKreditRaschetRow& row) = 0;
    // Loan num leaves all five tables; the loans after it move down by one,
    // so the numbers stay 1 to N.
    virtual void DeleteKredit(int num) = 0;

    // Schedule rows (gPlatez).
    virtual void InsertPlatez(int num, const tPlatezItem& row, Currency teloKr) = 0;
    // The rows are handed over: a store in memory keeps them as they are.
    virtual void InsertSchedule(int num, std::vector<tStoredPlatez> rows) = 0;
    virtual bool UpdatePlatez(int num, const tPlatezItem& row, Currency teloKr) = 0;
    virtual std::optional<Currency> ReadPlatezOstatok(int num, int lNum) = 0;
    virtual void UpdatePlatezOstatok(int num, int lNum, Currency v) = 0;
    virtual int CountDosrPlatez(int num) = 0;
    virtual std::vector<tStoredPlatez> ReadDosrPlatez(int num) = 0;
    virtual void CopyDosrPlatez(int src, int dst) = 0;
    virtual int CountSeparatePlatez(int num, int kind, TDateTime dataNS, Currency ezemes) = 0;
    virtual int MaxPlatezNum(int num) = 0;
    // The scheduled rows after dataNS; stored repayments stay.
    virtual void DeletePlatezAfter(int num, TDateTime dataNS) = 0;
    virtual void DeletePlatez(int num, int lNum) = 0;
    virtual void RenumberPlatezAbove(int num, int lNum, int by) = 0;

    // Shadow account (gTenevoySchet).
    virtual void ResetTenevoy(int num, TDateTime data) = 0;
    virtual std::optional<tTenevoyRow> TenevoyAtOrBefore(int num, TDateTime date) = 0;
    virtual void TenevoyUpdate(int num, TDateTime date, Currency v) = 0;
    virtual void TenevoyInsert(int num, TDateTime date, Currency v) = 0;
    // Rows in date order, each after the account's last (a new schedule
    // written forward): one TenevoyInsert each, unless the store has a
    // quicker way.
    virtual void TenevoyAppend(int num, const std::vector<tTenevoyRow>& rows)
    {
        for (const tTenevoyRow& r : rows) TenevoyInsert(num, r.lData, r.lOstatok);
    }
    virtual void DeleteTenevoyDate(int num, TDateTime date) = 0;

    // Recalculation summaries (gKreditPereRaschet).
    virtual bool PereRaschetExists(int num, TDateTime date) = 0;
    virtual void UpdatePereRaschet(const tPereRaschetRow& row) = 0;
    virtual void InsertPereRaschet(const tPereRaschetRow& row) = 0;
};

// One user command's transaction: committed by Commit(), rolled back when
// the scope is left without it (an exception, an early return). Only the
// outermost scope owns the transaction; an inner one leaves it to the outer.
class tPortScope {
public:
    explicit tPortScope(IKreditPort& port) : fPort(port), fOwner(!port.InTransaction()) { fPort.Begin(); }
    ~tPortScope() { if (fOwner && !fDone) fPort.Rollback(); }
    tPortScope(const tPortScope&) = delete;
    tPortScope& operator=(const tPortScope&) = delete;
    void Commit()
    {
        if (fOwner && !fDone) {
            fDone = true;
            fPort.Commit();
        }
    }

private:
    IKreditPort& fPort;
    bool fOwner;
    bool fDone = false;
};
