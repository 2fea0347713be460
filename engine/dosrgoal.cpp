// The goal questions: the smallest amount that reaches a goal, found by
// bisection on whole kopecks over the series' what-if. Every probe starts
// from the loan on screen recalculated again (its shadow account as the
// last command left it), so the amount found is the one that, entered,
// reaches the goal, and a kopeck less does not.

#include "engine/engine.h"

#include "core/errors.h"
#include "core/textforms.h"

namespace {

constexpr int64_t kKopeck = 100;   // in Currency's ten-thousandths

// The smallest whole-kopeck amount in (lo, hi] for which reaches() holds,
// when it fails at lo and holds at hi (and holds for every amount above
// one that reaches: more money never pays off later or pays more a month).
template <class F>
Currency Bisect(Currency lo, Currency hi, F reaches)
{
    int64_t l = lo.Raw() / kKopeck;
    int64_t h = hi.Raw() / kKopeck;
    while (h - l > 1) {
        const int64_t mid = l + (h - l) / 2;
        if (reaches(Currency::FromRaw(mid * kKopeck))) h = mid;
        else l = mid;
    }
    return Currency::FromRaw(h * kKopeck);
}

} // namespace

template <class F>
tGoalAnswer tEngine::Goal(tGoalAnswer g, F reaches)
{
    tDosrSeries& s = g.Series;
    // Closing the loan on the first date reaches either goal.
    const Currency debt = PayoffOn(s.Start).Summa;
    WhatIfRun([&] {
        const tKredit onScreen = fK;
        const auto probe = [&](Currency summa) {
            fK = onScreen;
            RebuildWithDosr();
            tDosrSeries t = s;
            t.Summa = summa;
            return RunSeries(t, tSeriesRun::WhatIf);
        };
        s.Summa = Bisect(Currency(), debt, [&](Currency summa) { return reaches(probe(summa)); });
        g.Result = probe(s.Summa);
    });
    return g;
}

tGoalAnswer tEngine::GoalByDate(TDateTime start, TDateTime by)
{
    CheckDosrDate(start);
    if (by < start)
        throw tInputError(QStringLiteral("Дата, к которой погасить кредит, раньше первого досрочного платежа"));
    tGoalAnswer g;
    // Every month from the start to the goal, each shortening the term.
    g.Series.Start = start;
    g.Series.Metod = DosrMetod::Srok;
    g.Series.Povtor = tPovtor::Mesyac;
    g.Series.Until = std::min(by, DosrMaxDate());
    g.Nothing = fK.GetDataWS(fK.LastPlatez()) <= by;
    if (g.Nothing) return g;
    return Goal(g, [by](const tSeriesAnswer& r) { return r.Konec <= by; });
}

tGoalAnswer tEngine::GoalPayment(TDateTime data, Currency platez)
{
    CheckDosrDate(data);
    if (platez.Raw() <= 0)
        throw tInputError(QStringLiteral("Желаемый ежемесячный платеж должен быть больше нуля"));
    tGoalAnswer g;
    // One repayment on the date, lowering the payment.
    g.Series.Start = data;
    g.Series.Metod = DosrMetod::Platez;
    g.Series.Until = data;
    g.Nothing = SettledPlatez(fK, data) <= platez;
    if (g.Nothing) return g;
    // Paid off, the loan asks no payment at all.
    return Goal(g, [platez](const tSeriesAnswer& r) { return r.Pogashen || r.NovPlatez <= platez; });
}
