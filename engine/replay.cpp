// The one computation behind every schedule: the bare schedule built on a
// reset shadow account, then the early repayments replayed in date order.
// The new-loan calculation, the loading of a stored loan and the full
// recalculation all run it, each early row turned into a repayment by one
// rule, so a loan loaded again shows the schedule that was computed and
// stored.

#include "engine/engine.h"

#include "core/textforms.h"
#include "engine/kreditport.h"

#include <algorithm>

DosrEntry tEngine::ReplayEntry(const tPlatezItem& row)
{
    DosrEntry e;
    e.Dopoln = row.lDopoln.trimmed();
    if (tKredit::KindToMetod(row.lDosroch) == RowClass::Separate) {
        // Separate row: its whole payment, on its own date.
        e.Summa = row.lEzemesPlatez;
        e.Data = row.lDataNS;
    } else {
        // Merged row: the amounts its "{DOP/" text lists, on the working-day
        // date, where the repayment merges again. A row without the text
        // (kept before rows had it) pays its scheduled payment and the rest.
        e.Data = row.lDataWS;
        if (e.Dopoln.isEmpty()) {
            e.Summa = row.lEzemesPlatez;
            e.LessScheduled = true;
        } else {
            e.Summa = ReadDopoln(e.Dopoln);
        }
    }
    e.Metod = tKredit::IsUmenshPlatez(row.lDosroch) ? DosrMetod::Platez : DosrMetod::Srok;
    e.Num = row.lNum;
    e.Test = row.lTest;
    return e;
}

void tEngine::BuildBare()
{
    tKredit& k = fK;
    // Each period books its rounding gain on the shadow account once per
    // computation; a build on the balances a previous one left would book it
    // again and drift by half a kopeck a period.
    fStore.ResetTenevoy(SelNumKredit, k.GetData());
    k.fPereraschet = false;
    const int srok = k.GetSrok();
    k.StartPlatez(srok + 1);
    k.SetTekSrok(k.GetSrok());
    k.SetPogashen(false);
    fBare.Ostatok = Currency::FromUnits(k.GetSumma());
    fBare.Platez = k.CalcSa();
    fBare.Tenevoy = Currency();     // the reset left the issue row at 0
    fBare.Data = DecodeDate(k.GetData());
    fBare.End = fBare.Data;
    fBare.EndNS = k.GetData();
    fBare.TenevoyRows.clear();
    fBare.TenevoyRows.reserve(static_cast<size_t>(srok));
    const tKredit::tExplainBlock explanations(k, srok + 1);
    // Each row adds itself after the one before; a payoff cuts the rows
    // after the row that paid the loan off, which ends the build.
    for (int j = 0; j <= srok && j <= k.PlatezCount() && !k.GetPogashen(); ++j)
        Raschet(j, true);
    // Nothing reads the account while the rows are built: its rows go to
    // the store in one call, in the order they were made.
    fStore.TenevoyAppend(SelNumKredit, fBare.TenevoyRows);
    k.KeepBare();
}

void tEngine::Replay(std::vector<DosrEntry> entries, bool keepDopoln)
{
    tKredit& k = fK;
    // By date (a merged amount by its payment's working-day date, a separate
    // one by its own: the dates on which each merges or stands again); equal
    // dates by number, so the order the entries come in, from memory or
    // from the table, never matters.
    std::stable_sort(entries.begin(), entries.end(), [](const DosrEntry& a, const DosrEntry& b) {
        return a.Data < b.Data || (a.Data == b.Data && a.Num < b.Num);
    });
    struct tReplaying {
        bool& Flag;
        const bool Was;
        explicit tReplaying(bool& flag) : Flag(flag), Was(flag) { Flag = true; }
        ~tReplaying() { Flag = Was; }
    } replaying(fReplaying);
    // Only the last repayment that lands reports a recalculated payment: one
    // that falls after the loan is paid off changes nothing, so memory and
    // a reload, which no longer holds it, tell the same.
    fNovPlatez.reset();
    fUnreached.clear();
    k.fLogNovPlatez = true;
    for (const DosrEntry& e : entries) {
        Currency summa = e.Summa;
        if (e.LessScheduled) {
            const int idx = k.IndexByNum(e.Num);
            if (idx > 0) summa -= k.GetEzemesPlatez(idx);
        }
        if (AddDosr(e.Metod, e.Num, summa, e.Data, false, e.Test).Kind == tDosrOutcome::tKind::Refused)
            fUnreached.push_back(e.Data);
        if (keepDopoln) {
            const int idx = k.IndexByNum(e.Num);
            if (idx >= 0) k.SetDopoln(idx, e.Dopoln);
        }
    }
    k.fLogNovPlatez = false;
    if (fNovPlatez) fView.LogOut(QStringLiteral(">> Ежемесячный платеж пересчитан: ") + FormatCurrency2(*fNovPlatez));
}
