#pragma once
// Typed access to the five tables. All SQL of the program lives in storage/;
// the engine calls these operations. Every value is a bound parameter; money
// is passed and read as decimal text so that no amount ever passes through a
// double. Each call runs inside the current command transaction
// (tCommandScope), starting one when none is active.

#include "core/storedrows.h"
#include "core/tenevoyrows.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

class tDatabase;

// One store per database: it holds the shadow account back until the
// commit, so a second store on the same database is refused (tError). The
// store is bound to its database for life: neither copied nor moved.
class tKreditStore {
public:
    explicit tKreditStore(tDatabase& db);
    ~tKreditStore();
    tKreditStore(const tKreditStore&) = delete;
    tKreditStore& operator=(const tKreditStore&) = delete;
    tKreditStore(tKreditStore&&) = delete;
    tKreditStore& operator=(tKreditStore&&) = delete;

    tDatabase& Database() { return fDb; }

    // Catalogue (gKredit, gKreditRaschet).
    int CountKredit();
    void InsertKredit(const tKreditRow& row);
    std::optional<tKreditRow> ReadKredit(int num);
    std::vector<tKreditRow> ReadAllKredit();             // by lNumKredit
    void RenameKredit(int num, const QString& escapedName);
    void InsertKreditRaschet(const tKreditRaschetRow& row);
    std::optional<tKreditRaschetRow> ReadKreditRaschet(int num);
    // Deletes loan num from all five tables and renumbers the loans after it
    // so that the numbers stay unique at every step.
    void DeleteKredit(int num);

    // Schedule rows (gPlatez).
    // One row with its kind.
    void InsertPlatez(int num, const tPlatezItem& row, Currency teloKr);
    // The rows of a new schedule, in one go (lDosroch takes its default).
    void InsertSchedule(int num, const std::vector<tStoredPlatez>& rows);
    // Updates lDosroch and the eleven columns lDataNS .. lDopoln of (num,
    // row.lNum); false when the loan has no such row.
    bool UpdatePlatez(int num, const tPlatezItem& row, Currency teloKr);
    // lOstatok of (num, lNum), or nothing when there is no such row.
    std::optional<Currency> ReadPlatezOstatok(int num, int lNum);
    void UpdatePlatezOstatok(int num, int lNum, Currency v);
    int CountDosrPlatez(int num);                         // rows with lDosroch <> 0
    std::vector<tStoredPlatez> ReadDosrPlatez(int num);   // lDosroch <> 0, by lDataNS
    // Copies the early-repayment rows of loan src under loan dst.
    void CopyDosrPlatez(int src, int dst);
    // Rows of loan num with this kind, nominal date and payment.
    int CountSeparatePlatez(int num, int kind, TDateTime dataNS, Currency ezemes);
    int MaxPlatezNum(int num);                            // 0 when the loan has no row
    // The scheduled rows (lDosroch 0) with lDataNS > dataNS: a schedule's
    // cut end. Stored repayments stay, to count again once the end moves.
    void DeletePlatezAfter(int num, TDateTime dataNS);
    void DeletePlatez(int num, int lNum);
    // lNum - by where lNum > given (by 1 after a removed early row, by the
    // number of cut scheduled rows after a payoff).
    void RenumberPlatezAbove(int num, int lNum, int by = 1);
    std::vector<tStoredPlatez> ReadAllPlatez(int num);    // by lNum

    // Shadow account (gTenevoySchet).
    // Deletes every row of the loan and inserts one for data with lOstatok 0.
    void ResetTenevoy(int num, TDateTime data);
    // The row with the latest date not later than date, if any.
    std::optional<tTenevoyRow> TenevoyAtOrBefore(int num, TDateTime date);
    void TenevoyUpdate(int num, TDateTime date, Currency v);
    void TenevoyInsert(int num, TDateTime date, Currency v);
    void DeleteTenevoyDate(int num, TDateTime date);
    std::vector<tTenevoyRow> ReadTenevoy(int num);        // by date

    // Recalculation summaries (gKreditPereRaschet).
    bool PereRaschetExists(int num, TDateTime date);
    void UpdatePereRaschet(const tPereRaschetRow& row);
    void InsertPereRaschet(const tPereRaschetRow& row);
    std::vector<tPereRaschetRow> ReadPereRaschet(int num); // by date

private:
    tTenevoyRows& Tenevoy(int num);
    void FlushTenevoy();
    void DropTenevoy();

    struct Impl;
    tDatabase& fDb;
    std::unique_ptr<Impl> fImpl;
};
