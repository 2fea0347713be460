// One schedule row from the row before it: the balance after the previous
// row, the payoff test and the period's interest by days. The
// payment of a scheduled row stays fixed, so the principal part absorbs the
// day-count differences; the last row pays the rounded remaining balance
// plus its rounded interest.
//
// A bare build (rebuild) runs the rows forward once on a reset shadow
// account: the balance, the month, the payment and the account's balance
// are carried from row to row (tBareCarry) instead of read back; a payoff
// before the term goes to Payoff as in any other computation.

#include "engine/engine.h"

#include "core/settings.h"
#include "core/textforms.h"
#include "engine/kreditport.h"
#include "engine/procent.h"

#include <algorithm>

tEngine::tEngine(tKredit& kredit, IKreditPort& store, const tSettings& settings, IKreditView& view)
    : SelNumKredit(kredit.fNumKredit), fK(kredit), fStore(store), fSettings(settings), fView(view)
{
}

void tEngine::Raschet(int i, bool rebuild)
{
    if (rebuild) {
        RaschetBare(i);
        return;
    }
    tKredit& k = fK;
    if (i == 0) {
        k.SetOstatok(0, Currency::FromUnits(k.GetSumma()));
        k.SetProcent(0, Currency());
        return;
    }
    const int o = i - 1;
    const Currency ost = k.OstatokNachExact(o) - k.TeloKr(o);
    k.SetOstatok(o, ost);
    if (ost.Raw() <= 100) {            // 0.01 or less: paid off by row o
        Payoff(i, false);
        return;
    }

    const int metodO = k.PlatezMetod(o);
    const int metodI = k.PlatezMetod(i);

    if ((metodO == RowClass::Separate || metodO == RowClass::Merged) && metodI == RowClass::Scheduled) {
        // Computed together with the early row before it.
    } else if (metodI == RowClass::Separate || metodI == RowClass::Merged) {
        RaschetDosr(i);
    } else {
        tProcentTerm why;
        const Currency procent = ProcentB(k.OstatokNach(i), false, k.GetDataNS(o), k.GetDataNS(i),
                                          k.GetGodStavka(), Currency(), &why);
        k.SetProcent(i, procent, why);
    }

    if (i == k.LastPlatez()) k.SetEzemesPlatez(i, k.TeloKr(i) + k.GetProcentOkr(i));
}

void tEngine::RaschetBare(int i)
{
    tKredit& k = fK;
    if (i == 0) {
        k.SetOstatok(0, Currency::FromUnits(k.GetSumma()));
        k.SetProcent(0, Currency());
        return;
    }
    // Every row of a bare build is a scheduled one, added after the row
    // before it.
    const TDateTime ns = NextBareNS(i);
    const tSettings* settings = k.Settings();
    k.AppendPlatez({WorkingDayFrom(k.Calendar(), settings && settings->UseCalendar, ns, fBare.End), ns},
                   fBare.Platez);
    const int o = i - 1;
    const Currency ost = fBare.Ostatok;
    k.SetOstatok(o, ost);
    if (ost.Raw() <= 100) {            // 0.01 or less: paid off by row o
        Payoff(i, true);
        return;
    }
    const Currency procent =
        k.SetProcentFrom(i, [&](tProcentTerm& why) { return ProcentBare(k.Okrugl(2, ost), why); });
    if (i == k.LastPlatez()) k.SetEzemesPlatez(i, k.TeloKr(i) + k.GetProcentOkr(i));
    // (After the last row nothing reads it.)
    fBare.Ostatok = ost - k.Okrugl(2, k.GetEzemesPlatez(i) - procent);
}

// Row o = i - 1 paid the loan off: cut the schedule after it and report.
void tEngine::Payoff(int i, bool rebuild)
{
    tKredit& k = fK;
    const int o = i - 1;
    k.SetOstatok(o, Currency());
    const int metodO = k.PlatezMetod(o);
    if (metodO == RowClass::Separate || metodO == RowClass::Merged)
        k.SetPogashen(true);

    // While a schedule is being built the rows after o are still blank, so
    // the last scheduled number is the one the build would have reached.
    int maxAll = 0;
    if (rebuild) {
        maxAll = k.GetTekSrok();
    } else {
        for (int r = 0; r < k.PlatezCount(); ++r)
            if (k.PlatezMetod(r) == RowClass::Scheduled) maxAll = std::max<int>(maxAll, k.GetNum(r));
    }
    k.SetPlatezCount(i);
    int maxKept = 0;
    for (int r = 0; r < k.PlatezCount(); ++r)
        if (k.PlatezMetod(r) == RowClass::Scheduled) maxKept = std::max<int>(maxKept, k.GetNum(r));
    // Separate early rows keep their numbers: a row's number is its identity
    // in the store, and the full recalculation replays repayments under them.
    k.SetTekSrok(static_cast<uint16_t>(k.GetTekSrok() - maxAll + maxKept));

    // A loan that ends with a scheduled row pays its rounded balance plus
    // interest there; the new full cost counts that payment, not the
    // monthly one it replaces.
    const bool scheduledEnd = !k.GetPogashen();
    if (scheduledEnd)
        k.SetEzemesPlatez(o, k.TeloKr(o) + k.GetProcentOkr(o));
    // The command reports the payoff in its one summary, when the schedule
    // is complete: a replay may pay the loan off several times on its way.
    // The early row that led here names the date; a schedule that ends
    // early by itself names its last row.
    if (!k.fPereraschet) {
        k.fPereraschet = true;
        k.fSavePereraschet = false;
        k.fDataPereraschet = k.GetDataNS(o);
    }
}

TDateTime tEngine::NextBareNS(int i)
{
    // No early row comes before row i of a bare build: it is month i, on
    // the day of the month or the month's last day, as IncMonth
    // gives it; a year past 9999 is refused there.
    const tYMD s = fBare.End;
    tYMD e{s.year, s.month + 1, 0};
    if (e.month > 12) e = {s.year + 1, 1, 0};
    if (e.year > 9999) return IncMonth(fBare.Data, i);
    e.day = std::min(fBare.Data.day, DaysInAMonth(e.year, e.month));
    fBare.Start = s;
    fBare.End = e;
    fBare.StartNS = fBare.EndNS;
    fBare.EndNS = TDateTime::FromDays(fBare.EndNS.Days() + (DaysInAMonth(s.year, s.month) - s.day) + e.day);
    return fBare.EndNS;
}

Currency tEngine::ProcentBare(Currency b, tProcentTerm& why)
{
    tProcentTerm& t = why;
    t.DataStart = fBare.StartNS;
    t.DataEnd = fBare.EndNS;
    t.Stavka = fK.GetGodStavka();
    if (t.Stavka.IsZero()) {
        t.Kind = tProcentTerm::tKind::NoRate;
        return t.Result;
    }
    if (!ProcentByDays(t, b, fBare.Start, fBare.End, Currency())) return t.Result;
    // The account's latest row is the row before's (or the issue's).
    t.Tenevoy = fK.TenevoyStep(fBare.Tenevoy, t.Procent);
    fBare.TenevoyRows.push_back({fBare.EndNS, t.Tenevoy.Posle});
    fBare.Tenevoy = t.Tenevoy.Posle;
    t.Result = t.Procent + t.Tenevoy.Add;
    return t.Result;
}
