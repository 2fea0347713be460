// The full cost of credit by the federal law of 21.12.2013 No. 353-FZ
// "О потребительском кредите (займе)", article 6:
//
//   ч. 2:     ПСК = i × ЧБП × 100, "с точностью до третьего знака после
//             запятой"; ЧБП is the number of base periods in a calendar
//             year, the year "признается равной тремстам шестидесяти пяти
//             дням".
//   ч. 2.1:   i, the base period's rate as a decimal fraction, is the least
//             positive root of
//                 Σ_{k=1..m} ДП_k / ((1 + e_k·i)(1 + i)^q_k) = 0,
//             where ДП_k is the k-th flow (the loan paid out counts with
//             "минус", repayments and interest with "плюс"), q_k the number
//             of whole base periods from the issue of the loan to the date
//             of flow k, e_k the time from the end of the q_k-th base period
//             to that date in fractions of a base period, m the number of
//             flows.
//   ч. 3:     the base period is the standard interval that occurs most
//             often in the schedule. Ours pays monthly, so it is a month and
//             ЧБП = 12.
//
// The law counts whole months from the issue date, so the end of the q-th
// base period is the issue date q months on (IncMonth, the schedule's own
// month step: 31 January + 1 month is 28 February). The days left after it
// are a fraction of a month whose length ч. 2 fixes through the year:
// 365 days / 12 base periods, so e_k = days × 12 / 365. A payment on the
// day a month ends has e_k = 0; one moved to a later working day adds the
// days it moved.
//
// The left side falls strictly as i grows (every term but the issue's is a
// positive amount over a growing divisor), so it has one root above -1.
// Its sign is the sign of Σ ДП_k: a loan that pays back more than it lent
// has a positive rate, a 0 % instalment plan exactly 0. A loan's root is
// found quickly in double precision; one within a hair of a rounding
// boundary, and every other case, by Newton's steps in long double kept
// inside a bracket.

#include "engine/psk.h"

#include "engine/kredit.h"
#include "engine/schedulelines.h"
#include "core/textforms.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// A flow as the law counts it: its amount (a raw count), q_k and the days
// past the end of the q_k-th month (e_k = days × 12 / 365).
struct tFlowTerm {
    int64_t Raw = 0;
    int Q = 0;
    int32_t Days = 0;
};

// The same for the careful solve, in long double (the raw count exact).
struct tTerm {
    long double Summa = 0;
    int Q = 0;
    long double E = 0;
};

// For the quick solve, in double.
struct tQuickTerm {
    double Summa = 0;
    double E = 0;
    int Q = 0;
};

// Whole months from `start` (decoded as s) to `date`, not before it,
// counted as the schedule counts them: the q-th month ends on IncMonth(s,
// q), the day of the start or the month's last day when it is shorter. That
// day lies in the month q calendar months on, so q is that count, less one
// when the date comes before that day.
int WholeMonths(const tYMD& s, TDateTime date)
{
    const tYMD d = DecodeDate(date);
    const int q = (d.year - s.year) * 12 + (d.month - s.month);
    return q > 0 && std::min(s.day, DaysInAMonth(d.year, d.month)) > d.day ? q - 1 : q;
}

// The same for dates in order, without decoding each: the ends of the
// months walked forward one at a time, as the schedule steps its months.
class tMonthEnds {
public:
    tMonthEnds(TDateTime start, const tYMD& s) : fDay(s.day), fYear(s.year), fMonth(s.month), fEnd(start.Days())
    {
        fNext = NextEnd();
    }
    // q and the days past the q-th month's end, for a date not before the
    // one asked last.
    std::pair<int, int32_t> At(int32_t days)
    {
        while (days >= fNext) {
            fEnd = fNext;
            if (++fMonth > 12) {
                fMonth = 1;
                ++fYear;
            }
            ++fQ;
            fNext = NextEnd();
        }
        return {fQ, days - fEnd};
    }

private:
    int32_t NextEnd() const
    {
        const int y = fMonth == 12 ? fYear + 1 : fYear;
        const int m = fMonth == 12 ? 1 : fMonth + 1;
        const int days = DaysInAMonth(fYear, fMonth);
        return fEnd + (days - std::min(fDay, days)) + std::min(fDay, DaysInAMonth(y, m));
    }

    int fDay;
    int fYear;
    int fMonth;
    int fQ = 0;
    int32_t fEnd;    // the q-th month's end
    int32_t fNext;   // the next one's
};

// Σ ДП_k / ((1 + e_k·i)(1 + i)^q_k) and its derivative in i, the terms
// sorted by q.
struct tNpv {
    long double Value = 0;
    long double Slope = 0;
};

tNpv Npv(const std::vector<tTerm>& terms, long double i)
{
    tNpv out;
    const long double base = 1.0L + i;
    long double power = 1;   // (1 + i)^q, carried from term to term
    int q = 0;
    for (const tTerm& t : terms) {
        if (t.Q != q) {
            power *= t.Q - q == 1 ? base : powl(base, t.Q - q);
            q = t.Q;
        }
        const long double simple = 1.0L + t.E * i;
        const long double v = t.Summa / (simple * power);
        out.Value += v;
        out.Slope -= v * (t.E / simple + t.Q / base);
    }
    return out;
}

// The rate to three decimals, a half away from zero, held as money.
Currency PskFromThousandths(int64_t thousandths)
{
    return Currency::FromRaw(thousandths * 10);
}

// Newton's steps inside a bracket in long double, for every sign of the
// rate: the careful solve. The value is positive at lo and negative at hi
// throughout; a step that would leave the bracket halves it instead.
std::optional<Currency> CarefulPsk(const std::vector<tFlowTerm>& flowTerms, long double at0)
{
    std::vector<tTerm> terms;
    terms.reserve(flowTerms.size());
    for (const tFlowTerm& f : flowTerms)
        terms.push_back({static_cast<long double>(f.Raw), f.Q, static_cast<long double>(f.Days) * 12.0L / 365.0L});
    long double lo = 0, hi = 0;
    if (at0 > 0) {
        // A positive rate: widen until the value turns negative.
        hi = 1;
        while (Npv(terms, hi).Value > 0) {
            lo = hi;
            hi *= 2;
            if (hi > 1e6L) return std::nullopt;
        }
    } else {
        // Less paid back than lent: a negative rate above -1.
        lo = -1.0L + 1e-12L;
        hi = 0;
        if (Npv(terms, lo).Value < 0) return std::nullopt;
    }
    // From 0 a loan's steps rise straight to the root (the value is convex).
    long double x = at0 > 0 ? 0.0L : lo + (hi - lo) / 2;
    for (int step = 0; step < 400; ++step) {
        const tNpv f = Npv(terms, x);
        if (f.Value == 0) break;
        if (f.Value > 0) lo = x;
        else hi = x;
        long double next = f.Slope < 0 ? x - f.Value / f.Slope : lo + (hi - lo) / 2;
        if (!(next > lo && next < hi)) next = lo + (hi - lo) / 2;
        const bool done = fabsl(next - x) <= 1e-18L * (1 + fabsl(x)) || hi - lo <= 1e-18L * (1 + fabsl(x));
        x = next;
        if (done) break;
    }
    const long double psk = x * 12.0L * 100.0L;
    return PskFromThousandths(static_cast<int64_t>(llroundl(psk * 1000.0L)));
}

// The quick solve for a loan's flows (the issue, then repayments only, more
// paid back than lent): the value is then convex and falling, so Newton's
// steps from below the root rise straight to it. Double precision finds the
// root to about 10^-14 of a month's rate, far inside the 10^-9 that three
// decimals of a yearly percent need; only a rate within 10^-6 % of a
// rounding boundary is left to the careful solve, which decides it as it
// always has. The discount carries from month to month by multiplication,
// and the start comes from the level annuity of the mean payment, so a
// schedule takes two or three passes instead of ten.
std::optional<int64_t> QuickPskThousandths(const std::vector<tFlowTerm>& flowTerms)
{
    const tFlowTerm& issue = flowTerms.front();
    if (issue.Raw >= 0 || issue.Q != 0 || issue.Days != 0) return std::nullopt;
    std::vector<tQuickTerm> terms;
    terms.reserve(flowTerms.size());
    const double lent = -static_cast<double>(issue.Raw);
    double paid = 0;
    for (size_t k = 1; k < flowTerms.size(); ++k) {
        const tFlowTerm& f = flowTerms[k];
        if (f.Raw <= 0) return std::nullopt;
        terms.push_back({static_cast<double>(f.Raw), f.Days * 12.0 / 365.0, f.Q});
        paid += terms.back().Summa;
    }
    const tQuickTerm& last = terms.back();
    const double months = last.Q + last.E;
    const double n = static_cast<double>(terms.size());
    if (months <= 0) return std::nullopt;

    // The start: the rate j per payment interval (months / n) at which n
    // equal payments of the mean repay the loan, lent = mean × (1 − (1 +
    // j)^−n) / j, solved from the rule of thumb 2 × interest / (lent ×
    // (n + 1)) by Newton's steps; then as a monthly rate.
    const double mean = paid / n;
    double j = 2 * (paid - lent) / (lent * (n + 1));
    for (int step = 0; step < 30 && j > 0; ++step) {
        const double a = std::pow(1 + j, -n);
        const double g = mean * (1 - a) / j - lent;
        const double slope = mean * (n * a / ((1 + j) * j) - (1 - a) / (j * j));
        const double next = j - g / slope;
        const bool done = std::fabs(next - j) <= 1e-10 * j;
        j = next;
        if (done) break;
    }
    double x = std::isfinite(j) && j > 0 ? std::pow(1 + j, n / months) - 1 : 0;
    if (!std::isfinite(x) || x < 0) x = 0;

    for (int step = 0; step < 60; ++step) {
        // Σ S_k d^q_k / (1 + e_k x) with d = 1 / (1 + x), and its slope;
        // the issue, at q = 0 and e = 0, adds −lent to the value alone.
        const double inverse = 1 / (1 + x);
        double discount = 1;
        int q = 0;
        double value = -lent, byQ = 0, byE = 0;
        for (const tQuickTerm& t : terms) {
            if (t.Q != q) {
                discount *= t.Q - q == 1 ? inverse : std::pow(inverse, t.Q - q);
                q = t.Q;
            }
            double v = t.Summa * discount;
            if (t.E != 0) {
                const double simple = 1 + t.E * x;
                v /= simple;
                byE += v * t.E / simple;
            }
            value += v;
            byQ += v * t.Q;
        }
        const double slope = -(byE + byQ * inverse);
        if (!(slope < 0)) return std::nullopt;
        const double stepSize = value / slope;
        // Below the root the value is positive and the step rises; a start
        // above it steps below, never below 0 where the value is positive.
        x = std::max(x - stepSize, 0.0);
        if (!std::isfinite(x) || x > 1e4) return std::nullopt;
        // From below the root Newton's error squares with each step: after
        // a step of e the root is within about q·e² (q the longest count of
        // months), under 10^-13 of 1 + x here, so no pass is spent only to
        // see a step vanish.
        if (std::fabs(stepSize) <= 1e-10 * (1 + x)) {
            const double thousandths = x * 1.2e6;   // × 12 months × 100 % × 1000
            const double fraction = thousandths - std::floor(thousandths);
            if (std::fabs(fraction - 0.5) < 1e-3) return std::nullopt;
            return static_cast<int64_t>(std::llround(thousandths));
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<Currency> CalcPsk(const std::vector<tCashFlow>& flows)
{
    if (flows.size() < 2) return std::nullopt;
    const TDateTime start = flows.front().Data;
    const tYMD s = DecodeDate(start);
    std::vector<tFlowTerm> terms;
    terms.reserve(flows.size());
    tMonthEnds ends(start, s);
    TDateTime previous = start;
    for (const tCashFlow& f : flows) {
        if (f.Data < start) return std::nullopt;   // nothing is paid before the loan
        tFlowTerm t;
        t.Raw = f.Summa.Raw();
        if (f.Data < previous) {
            t.Q = WholeMonths(s, f.Data);
            t.Days = f.Data.Days() - IncMonth(s, t.Q).Days();
        } else {
            std::tie(t.Q, t.Days) = ends.At(f.Data.Days());
            previous = f.Data;
        }
        terms.push_back(t);
    }
    // A schedule's flows come in date order already.
    const auto byQ = [](const tFlowTerm& a, const tFlowTerm& b) { return a.Q < b.Q; };
    if (!std::is_sorted(terms.begin(), terms.end(), byQ)) std::stable_sort(terms.begin(), terms.end(), byQ);

    // The value at 0, where every divisor is 1: the flows' plain sum.
    long double at0 = 0;
    for (const tFlowTerm& t : terms) at0 += static_cast<long double>(t.Raw);
    if (at0 == 0) return Currency();
    if (at0 > 0)
        if (const std::optional<int64_t> quick = QuickPskThousandths(terms)) return PskFromThousandths(*quick);
    return CarefulPsk(terms, at0);
}

std::vector<tCashFlow> KreditFlows(const tKredit& k)
{
    const int last = ScheduleLastLine(k);
    std::vector<tCashFlow> flows;
    flows.reserve(static_cast<size_t>(std::max(last, 0)) + 1);
    flows.push_back({k.GetData(), -Currency::FromUnits(k.GetSumma())});
    // Each row's payment as its schedule line shows it (ScheduleLine), read
    // here without the rest of the line.
    for (int i = 1; i <= last; ++i) {
        const Currency platez = RoundHalfAway2(k.GetEzemesPlatez(i));
        if (!platez.IsZero()) flows.push_back({k.GetDataWS(i), platez});
    }
    return flows;
}

std::optional<Currency> tPskMemo::Psk(std::vector<tCashFlow> flows)
{
    if (!fHas || flows != fFlows) {
        fPsk = CalcPsk(flows);
        fFlows = std::move(flows);
        fHas = true;
    }
    return fPsk;
}

namespace {

QString PskValueText(const std::optional<Currency>& psk)
{
    if (!psk) return QString();
    return FormatFixedLocale(*psk, 3) + QStringLiteral(" % годовых");
}

} // namespace

QString PskText(const tKredit& k)
{
    return PskValueText(CalcPsk(KreditFlows(k)));
}

QString PskLine(const tKredit& k, tPskMemo& memo)
{
    const QString text = PskValueText(memo.Psk(KreditFlows(k)));
    return text.isEmpty() ? QString() : QStringLiteral("Полная стоимость кредита (ПСК): ") + text;
}
