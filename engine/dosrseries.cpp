// Regular early repayments: a series of dates, each repayment entered by
// the one-repayment rules (AddDosr: merged into a payment of that date or a
// row of its own, reduced to the debt when it exceeds it), then the full
// recalculation, as "Внести" enters one; the series stops at the payoff.

#include "engine/engine.h"

#include "core/errors.h"
#include "core/textforms.h"
#include "engine/kreditport.h"

#include <algorithm>
#include <utility>

std::vector<TDateTime> SeriesDates(const tDosrSeries& s)
{
    const int step = static_cast<int>(s.Povtor);
    if (step == 0) return {s.Start};
    std::vector<TDateTime> dates;
    for (int i = 0;; ++i) {
        const TDateTime d = IncMonth(s.Start, i * step);
        if (d > s.Until) break;
        dates.push_back(d);
    }
    return dates;
}

Currency SettledPlatez(const tKredit& k, TDateTime after)
{
    // The latest full scheduled payment after the date: the first one after
    // a repayment may be lowered by it, the last one pays what is left.
    const int last = k.LastPlatez();
    for (int i = last - 1; i >= 1; --i)
        if (k.PlatezMetod(i) == RowClass::Scheduled && k.GetDataWS(i) > after) return k.GetEzemesPlatez(i);
    return k.GetEzemesPlatez(last);
}

std::vector<TDateTime> tEngine::SeriesPlan(const tDosrSeries& s) const
{
    std::vector<TDateTime> dates = SeriesDates(s);
    const tKredit& k = fK;
    const int last = k.LastPlatez();
    int month = -1;
    for (int i = 1; i <= last && month < 0; ++i) {
        if (k.PlatezMetod(i) == RowClass::Separate) continue;
        if (k.GetDataWS(i) != s.Start && k.GetDataNS(i) != s.Start) continue;
        month = MonthsApart(DecodeDate(k.GetData()), DecodeDate(k.GetDataNS(i)));
    }
    if (month < 0 || dates.size() < 2) return dates;
    const int step = static_cast<int>(s.Povtor);
    dates.resize(1);
    // "до" names the month: a payment it covers counts though moved past it.
    for (int j = 1; IncMonth(k.GetData(), month + j * step) <= s.Until; ++j)
        dates.push_back(k.PlatezDay(month + j * step));
    return dates;
}

TDateTime tEngine::DosrLastDate() const
{
    const tKredit& k = fK;
    if (k.PlatezCount() < 2) return DosrMaxDate();
    return std::min(DosrMaxDate(), IncDay(k.GetDataNS(k.LastPlatez()), -1));
}

void tEngine::CheckSeries(const tDosrSeries& s) const
{
    CheckDosrDate(s.Start);
    if (s.Summa.Raw() <= 0)
        throw tInputError(QStringLiteral("Сумма досрочного платежа должна быть больше нуля"));
    if (s.Povtor == tPovtor::Net) return;
    if (s.Until < s.Start)
        throw tInputError(QStringLiteral("Дата «до» раньше даты первого досрочного платежа"));
    if (s.Until > DosrMaxDate())
        throw tInputError(QStringLiteral("Дата «до» позже даты закрытия кредита"));
}

bool tEngine::SeriesMayRunFast(const tDosrSeries& s) const
{
    // The recalculation replays every repayment in date order: when all the
    // others come before the series, it adds them as the series did.
    const tKredit& k = fK;
    const int last = std::min(k.LastPlatez(), k.PlatezCount() - 1);
    for (int i = 1; i <= last; ++i)
        if (IsDosrRow(i) && k.GetDataWS(i) >= s.Start) return false;
    // Stored repayments that a test payoff cut off come back in it.
    for (const tStoredPlatez& p : fStore.ReadDosrPlatez(SelNumKredit))
        if (p.Item.lNum != 0 && k.IndexByNum(p.Item.lNum) < 0) return false;
    return true;
}

tSeriesAnswer tEngine::RunSeries(const tDosrSeries& s, tSeriesRun run)
{
    tKredit& k = fK;
    tSeriesAnswer a;
    const std::vector<TDateTime> dates = SeriesPlan(s);
    a.Planned = static_cast<int>(dates.size());
    const Currency before = fK.NovPereplata();
    for (int i = 1; i < k.PlatezCount() && !a.Prejnie; ++i) a.Prejnie = IsDosrRow(i);
    const bool store = run == tSeriesRun::Store;
    // Each repayment's schedule is its recalculation's: it is told as one.
    const bool each = store && SeriesMayRunFast(s);
    for (const TDateTime d : dates) {
        // Paid off, or no payment left after the date.
        if (LocateDosr(d) < 0) break;
        // The amount above the debt is reduced without a question.
        const bool replaying = std::exchange(fReplaying, true);
        // The recalculation's replay tells the payment the repayment
        // recalculates: here the repayment itself does.
        k.fLogNovPlatez = each;
        fNovPlatez.reset();
        // A row of its own is numbered above every stored one too: stored
        // repayments that a test payoff cut out of the schedule keep their
        // numbers (the recalculation brings them back by them).
        const uint16_t num = static_cast<uint16_t>(std::max<int>(NextDosrNum(), fStore.MaxPlatezNum(SelNumKredit) + 1));
        try {
            AddDosr(s.Metod, num, s.Summa, d, false, s.Test);
        } catch (const tInputError& refused) {
            fReplaying = replaying;
            throw tInputError(FormatDate(d) + QStringLiteral(": ") + refused.Message());
        } catch (...) {
            fReplaying = replaying;
            throw;
        }
        fReplaying = replaying;
        k.fLogNovPlatez = false;
        ++a.Count;
        a.LastData = d;
        if (each) {
            if (fNovPlatez) fView.LogOut(QStringLiteral(">> Ежемесячный платеж пересчитан: ") + FormatCurrency2(*fNovPlatez));
            Summarize(true);
        }
    }
    if (each) StoreSchedule();
    else if (store) RaschetFull();
    else RebuildWithDosr();

    a.Stopped = a.Count < a.Planned;
    a.Pogashen = k.GetPogashen();
    a.Konec = k.GetDataWS(k.LastPlatez());
    a.NovPlatez = SettledPlatez(k, a.LastData);
    // No full payment after the last repayment (the next one is the last,
    // which pays what is left): the one in force before it, a payment that
    // carries repayments counted without them (a series that goes with
    // every payment leaves no other).
    for (int i = k.LastPlatez() - 1; i >= 1 && k.GetDataWS(i) <= a.LastData; --i) {
        if (k.PlatezMetod(i) == RowClass::Scheduled) {
            a.NovPlatez = k.GetEzemesPlatez(i);
            break;
        }
        if (k.PlatezMetod(i) == RowClass::Merged) {
            a.NovPlatez = k.GetEzemesPlatez(i) - DosrAmount(k.GetPlatez(i));
            break;
        }
    }
    const Currency after = fK.NovPereplata();
    a.Ekonomiya = k.BarePereplata() - after;
    a.EkonomiyaSerii = before - after;
    if (a.Stopped) {
        a.Notice = (a.Pogashen ? QStringLiteral("Кредит погашается ") : QStringLiteral("Последний платеж по графику — "))
            + FormatDate(a.Konec)
            + QStringLiteral(": из %1 досрочных платежей серии вносится %2, на даты после этого платежи не вносятся")
                  .arg(a.Planned)
                  .arg(a.Count);
    }
    return a;
}

tSeriesAnswer tEngine::VnestiSeries(const tDosrSeries& s)
{
    CheckSeries(s);
    tCommand command(*this);
    const tSeriesAnswer a = RunSeries(s, tSeriesRun::Store);
    TellSchedule();
    command.Commit();
    return a;
}

tSeriesAnswer tEngine::SeriesWhatIf(const tDosrSeries& s)
{
    CheckSeries(s);
    tSeriesAnswer a;
    // Reading the stored repayments is part of the what-if's transaction.
    WhatIfRun([&] { a = RunSeries(s, tSeriesRun::WhatIf); });
    return a;
}
