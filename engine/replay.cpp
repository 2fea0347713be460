// Replaying early repayments: the full recalculation and the loading of a
// stored loan both turn each early row into a repayment by one rule and
// apply them in date order, so a loan loaded again shows the schedule that
// was computed and stored.

#include "engine/engine.h"

#include <algorithm>

DosrEntry tEngine::ReplayEntry(const tPlatezItem& row)
{
    DosrEntry e;
    e.Dopoln = row.lDopoln.trimmed();
    if (tKredit::KindToMetod(row.lDosroch) == 1) {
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
    e.Metod = tKredit::IsUmenshPlatez(row.lDosroch) ? 0 : 1;
    e.Num = row.lNum;
    e.Test = row.lTest;
    return e;
}

void tEngine::Replay(std::vector<DosrEntry> entries, bool keepDopoln)
{
    tKredit& k = fK;
    // By nominal date, as the rows stand in the schedule (and in the table):
    // a repayment between a moved payment's nominal and working-day dates
    // stands after that payment, so the payment's merged amount goes first
    // or it would no longer find its row.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const DosrEntry& a, const DosrEntry& b) { return a.Data < b.Data; });
    k.fLogNovPlatez = false;
    for (size_t j = 0; j < entries.size(); ++j) {
        const DosrEntry& e = entries[j];
        Currency summa = e.Summa;
        if (e.LessScheduled) {
            const int idx = k.IndexByNum(e.Num);
            if (idx > 0) summa -= k.GetEzemesPlatez(idx);
        }
        // Only the last repayment may log a recalculated payment.
        k.fLogNovPlatez = j + 1 == entries.size();
        AddDosr(e.Metod, e.Num, summa, e.Data, false, e.Test);
        if (keepDopoln) {
            const int idx = k.IndexByNum(e.Num);
            if (idx >= 0) k.SetDopoln(idx, e.Dopoln);
        }
    }
    k.fLogNovPlatez = false;
}
