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
// The left side falls strictly as i grows (every term but the is a
// positive amount over a growing divisor), so it has one root above -1,
// found in long double by Newton's steps kept inside a bracket. Its sign is
// the sign of Σ ДП_k: a loan that pays back more than it lent has a
// positive rate, a 0 % instalment plan exactly 0.

#include "engine/psk.h"

#include "engine/kredit.h"
#include "engine/schedulelines.h"
#include "core/textforms.h"

#include <algorithm>
#include <cmath>

namespace {

struct tTerm {
    long double Summa = 0;   // raw count: exact in long double
    int Q = 0;
    long double E = 0;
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

} // namespace

std::optional<Currency> CalcPsk(const std::vector<tCashFlow>& flows)
{
    if (flows.size() < 2) return std::nullopt;
    const TDateTime start = flows.front().Data;
    const tYMD s = DecodeDate(start);
    std::vector<tTerm> terms;
    terms.reserve(flows.size());
    for (const tCashFlow& f : flows) {
        if (f.Data < start) return std::nullopt;   // nothing is paid before the loan
        tTerm t;
        t.Summa = static_cast<long double>(f.Summa.Raw());
        t.Q = WholeMonths(s, f.Data);
        t.E = static_cast<long double>(f.Data.Days() - IncMonth(s, t.Q).Days()) * 12.0L / 365.0L;
        terms.push_back(t);
    }
    // A schedule's flows come in date order already.
    const auto byQ = [](const tTerm& a, const tTerm& b) { return a.Q < b.Q; };
    if (!std::is_sorted(terms.begin(), terms.end(), byQ)) std::stable_sort(terms.begin(), terms.end(), byQ);

    const long double at0 = Npv(terms, 0).Value;
    long double lo = 0, hi = 0;
    if (at0 == 0) {
        return Currency();
    } else if (at0 > 0) {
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
    // Newton's steps inside the bracket, halving it wherever a step would
    // leave it; the value is positive at lo and negative at hi throughout.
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
    // Three decimals, a half away from zero; a rate is held as money.
    return Currency::FromRaw(static_cast<int64_t>(llroundl(psk * 1000.0L)) * 10);
}

std::vector<tCashFlow> KreditFlows(const tKredit& k)
{
    std::vector<tCashFlow> flows;
    flows.push_back({k.GetData(), -Currency::FromUnits(k.GetSumma())});
    const int last = ScheduleLastLine(k);
    for (int i = 1; i <= last; ++i) {
        const tScheduleLine line = ScheduleLine(k, i);
        if (!line.Platez.IsZero()) flows.push_back({line.DataWS, line.Platez});
    }
    return flows;
}

QString PskText(const tKredit& k)
{
    const std::optional<Currency> psk = CalcPsk(KreditFlows(k));
    if (!psk) return QString();
    return FormatFixedLocale(*psk, 3) + QStringLiteral(" % годовых");
}

QString PskLine(const tKredit& k)
{
    const QString text = PskText(k);
    return text.isEmpty() ? QString() : QStringLiteral("Полная стоимость кредита (ПСК): ") + text;
}
