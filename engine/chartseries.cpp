#include "engine/chartseries.h"

#include "core/platezitem.h"
#include "engine/kredit.h"

#include <algorithm>

namespace {

double Units(Currency v) { return v.ToDouble(); }

// A point at index k of a series that may be shorter.
void Put(std::vector<double>& series, int k, double value)
{
    if (k >= 0 && k < int(series.size())) series[size_t(k)] = value;
}

// The schedule differs from the bare one: an early row, or an end before
// the term (a payoff).
bool HasRepayments(const tKredit& k, int last)
{
    if (k.GetPogashen()) return true;
    for (int i = 1; i <= last; ++i)
        if (k.PlatezMetod(i) != RowClass::Scheduled) return true;
    return last < k.GetSrok();
}

} // namespace

tChartSeries ChartSeries(const tKredit& k)
{
    tChartSeries c;
    const tBareSchedule* bare = k.Bare();
    if (!bare) return c;

    // The bare schedule: the interest share of the regular payment, the
    // balance and the payments.
    c.Srok = bare->Srok;
    c.Procent.assign(size_t(bare->Srok) + 1, 0.0);
    c.Ostatok.assign(size_t(bare->Srok) + 1, 0.0);
    c.Platez.reserve(bare->Lines.size());
    for (size_t m = 0; m < bare->Lines.size() && m < size_t(bare->Srok); ++m) {
        const tBareLine& l = bare->Lines[m];
        c.Ostatok[m] = Units(k.Okrugl(2, l.OstatokNach));
        c.Procent[m] = bare->Sa.Raw() == 0
            ? 0.0
            : static_cast<double>(static_cast<long double>(k.Okrugl(2, l.Procent).Raw()) * 100.0L / bare->Sa.Raw());
        c.Platez.push_back(Units(l.Platez));
    }
    c.PlatezBare = c.Platez;
    const Currency summa = Currency::FromUnits(bare->Summa);
    c.Obsch = {summa, bare->Sp};
    c.ObschPogash = c.Obsch;

    const int count = k.PlatezCount();
    const int last = std::min(k.LastPlatez(), count - 1);
    if (last < 1 || !HasRepayments(k, last)) return c;

    // The schedule with its repayments, month by month: the opening balance
    // of every month, and every month's payment (a merged month's and the
    // month after an early row's at the regular amount they had before the
    // repayment, the last month's as it pays off). Every month up to the
    // last has its row; an early row on a day of its own is no month.
    c.OstatokDosr.assign(size_t(bare->Srok) + 1, 0.0);
    int lastNum = 0;
    for (int i = 1; i <= last; ++i) {
        const int num = k.GetNum(i);
        const int metod = k.PlatezMetod(i);
        if (num < 1 || metod == RowClass::Separate) continue;
        lastNum = std::max(lastNum, num);
        Put(c.OstatokDosr, num - 1, Units(k.OstatokNachOkr(i)));
        const bool own = (metod == RowClass::Scheduled && k.PlatezMetod(i - 1) == RowClass::Scheduled)
                         || (i == last && !k.GetPogashen());
        Put(c.Platez, num - 1, Units(own ? k.GetEzemesPlatez(i) : k.GetEzemesPlatezDo(i)));
    }
    // Up to the month that pays the loan off, the balance 0 after it.
    c.OstatokDosr.resize(size_t(lastNum) + 1);
    c.OstatokDosr[size_t(lastNum)] = 0.0;
    c.Platez.resize(std::min(c.Platez.size(), size_t(lastNum)));

    c.ObschPogash = {summa, k.NovPereplata()};
    return c;
}
