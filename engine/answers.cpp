// The borrower's three questions. Each answer is computed on the loan on
// screen exactly as the command it foretells would compute it (the payoff
// by the early-repayment rule, the comparison by entering the repayment and
// recalculating), inside a what-if: nothing told to the view, the store's
// transaction rolled back, the loan in memory put back.

#include "engine/engine.h"

#include "core/errors.h"
#include "core/textforms.h"
#include "engine/kreditport.h"
#include "engine/schedulelines.h"

#include <map>

template <class F>
auto tEngine::WhatIf(F f)
{
    // A what-if inside a command would leave its writes to that command's
    // commit: it must run on its own.
    if (fStore.InTransaction())
        throw tError(QStringLiteral("Расчет «что если» нельзя выполнить внутри другой команды"));
    // Nothing of it is shown (the recording is never done), stored (the
    // scope is never committed) or kept in memory.
    tRecording recording(fView);
    const tKredit savedK = fK;
    const std::vector<TDateTime> savedUnreached = fUnreached;
    const auto restore = [&] {
        fK = savedK;
        fUnreached = savedUnreached;
    };
    try {
        tPortScope scope(fStore);
        auto result = f();
        restore();
        return result;
    } catch (...) {
        restore();
        throw;
    }
}

void tEngine::WhatIfRun(const std::function<void()>& f)
{
    WhatIf([&] {
        f();
        return 0;
    });
}

void tEngine::CheckDosrRange(TDateTime data) const
{
    const tKredit& k = fK;
    // Each refusal names the day that is allowed: the issue day itself was
    // told it is "earlier" than the issue, and neither said which day to take.
    if (data < DosrMinDate())
        throw tInputError((data < k.GetData() ? QStringLiteral("Дата погашения раньше даты открытия кредита")
                                              : QStringLiteral("Дата погашения совпадает с датой открытия кредита"))
                          + QStringLiteral(": досрочный платеж можно внести начиная с ") + FormatDate(DosrMinDate()));
    if (data >= IncMonth(k.GetData(), k.GetSrok())) {
        // A schedule shortened by repayments ends before the term: its own
        // end is the one that matters.
        if (k.PlatezCount() >= 2 && k.GetDataNS(k.LastPlatez()) < IncMonth(k.GetData(), k.GetSrok()))
            throw tInputError(RepaidMessage());
        throw tInputError(QStringLiteral("Дата погашения позже даты закрытия кредита: досрочный платеж можно внести не позже ")
                          + FormatDate(DosrLastDate()));
    }
    if (k.PlatezCount() < 2)
        throw tInputError(QStringLiteral("Сначала рассчитайте кредит"));
}

QString tEngine::RepaidMessage() const
{
    // The schedule ends before the term: repaid, or shortened by earlier
    // repayments. A repayment needs a payment after it.
    const tKredit& k = fK;
    const int last = k.LastPlatez();
    const QString end = k.GetPogashen()
        ? QStringLiteral("Кредит погашен ") + FormatDate(k.GetDataWS(last))
        : QStringLiteral("Последний платеж по графику — ") + FormatDate(k.GetDataWS(last));
    return end + QStringLiteral(": досрочный платеж можно внести не позже ") + FormatDate(IncDay(k.GetDataNS(last), -1));
}

void tEngine::CheckDosrDate(TDateTime data) const
{
    CheckDosrRange(data);
    if (LocateDosr(data) < 0) throw tInputError(RepaidMessage());
}

tPayoffAnswer tEngine::PayoffOn(TDateTime data)
{
    CheckDosrDate(data);
    const int prev = LocateDosr(data) - 1;
    tPayoffAnswer a = WhatIf([&] { return DosrDebt(prev, data); });
    // On a scheduled payment's working-day date the repayment joins that
    // payment, which is due the same day on top of it (as the schedule
    // shows it, with any early amount already entered for that day).
    if (fK.GetDataWS(prev) == data && fK.PlatezMetod(prev) != RowClass::Separate) {
        a.Platez = fK.GetEzemesPlatez(prev);
        a.PlatezData = data;
    } else {
        // A payment moved off a day off, not yet paid (a repayment of its
        // own may already stand after it, then up to its working day): the
        // debt is what is left after it, and it is still due on that day.
        const int p = DebtRow(prev, data);
        for (int i = 1; i <= p; ++i) {
            if (fK.PlatezMetod(i) == RowClass::Separate || fK.GetDataNS(i) > data || fK.GetDataWS(i) < data) continue;
            a.Platez += fK.GetEzemesPlatez(i);
            a.PlatezData = fK.GetDataWS(i);
        }
    }
    return a;
}

std::vector<tYearLine> tEngine::InterestByYear() const
{
    std::map<int, tYearLine> years;
    const int last = ScheduleLastLine(fK);
    for (int i = 1; i <= last; ++i) {
        const tScheduleLine l = ScheduleLine(fK, i);
        tYearLine& y = years[DecodeDate(l.DataWS).year];
        y.Year = DecodeDate(l.DataWS).year;
        if (l.Test) {
            // A test payment is not paid: marked, not counted.
            ++y.TestRows;
            continue;
        }
        y.Procent += l.ProcentOkr;
        y.Telo += l.Telo;
        y.Platez += l.Platez;
    }
    std::vector<tYearLine> out;
    for (const auto& [year, line] : years) out.push_back(line);
    return out;
}

std::vector<tYearLine> WithTotal(std::vector<tYearLine> years)
{
    tYearLine total;
    for (const tYearLine& y : years) {
        total.Procent += y.Procent;
        total.Telo += y.Telo;
        total.Platez += y.Platez;
        total.TestRows += y.TestRows;
    }
    years.push_back(total);
    return years;
}

tMethodAnswer tEngine::TryMethod(int metod, TDateTime data, Currency summa)
{
    return WhatIf([&] {
        fK.fLogNovPlatez = false;
        // The full recalculation without its writes: the what-if rolls them
        // back anyway, and a 30-year schedule writes hundreds of rows.
        AddDosr(metod, NextDosrNum(), summa, data, false, false);
        RebuildWithDosr();
        if (fK.fPereraschet) {
            WriteSummary(fK.fDataPereraschet, false);
            fK.fPereraschet = false;
        }
        const tKredit& k = fK;
        tMethodAnswer a;
        const int last = k.LastPlatez();
        a.LastData = k.GetDataWS(last);
        a.NovS = k.GetNovS();
        a.Ekonomiya = k.BarePereplata() - k.GetNovSp();
        a.NovPlatez = SettledPlatez(k, data);
        for (int i = 1; i <= last; ++i)
            if (k.PlatezMetod(i) != RowClass::Separate) ++a.Payments;
        return a;
    });
}

tCompareAnswer tEngine::CompareMethods(TDateTime data, const QString& summaText)
{
    CheckDosrDate(data);
    const Currency summa = ParseDosrSumma(summaText);
    const tPayoffAnswer debt = PayoffOn(data);
    if (summa > debt.Summa)
        throw tInputError(QStringLiteral("На эту дату весь долг составляет ") + FormatCurrency2(debt.Summa)
                          + QStringLiteral(": сравнивать нечего, платеж погасит кредит полностью"));
    tCompareAnswer c;
    c.Data = data;
    c.Summa = summa;
    c.EkonomiyaDo = fK.BarePereplata() - fK.NovPereplata();
    c.Platez = TryMethod(0, data, summa);
    c.Srok = TryMethod(1, data, summa);
    return c;
}

QString tEngine::ConvertQuestion(int i)
{
    if (!IsDosrRow(i) || !fK.GetTest(i)) return QString();
    // The debt on the payment's date once the test payment is taken back,
    // as the conversion finds it.
    return WhatIf([&] {
        const DosrEntry e = TakeBackTest(i);
        const int next = LocateDosr(e.Data);
        if (next < 1) return QString();
        const Currency debt = DosrDebt(next - 1, e.Data).Summa;
        return debt.Raw() > 0 && e.Summa > debt ? AboveDebtText(debt) : QString();
    });
}
