// Interest by days: a period's interest is balance * rate * days / (100 *
// days of the year). A period that runs into the next month is split at the
// month's end, each part on its own year's length, so a period across New
// Year counts the December days on the old year and the January days on
// the new one. Every product and quotient is rounded to 1/10000 as it is
// stored, ties to even; the operands are exact counts, so the results are
// computed exactly (MulDivEven, the money type's door).
//
// A caller may ask for the figures as they are computed (tProcentTerm):
// the schedule keeps them beside each row to tell why its interest is what
// it is, so that explanation never repeats the arithmetic.

#include "engine/engine.h"

#include "engine/kredit.h"
#include "engine/procent.h"

namespace {

// [ [B x R x days] / (100 x daysInYear) ] on raw counts: B x R carries
// 10^-8, so the first store divides by 10^4.
Currency Part(Currency b, Currency r, int days, int daysInYear)
{
    // Every period of a schedule: no sign to carry, a product that fits in
    // 64 bits and a year of either length, each step a division by a
    // constant. The same stores as MulDivEven's, which takes the rest.
    uint64_t rd = 0;
    uint64_t n = 0;
    if (b.Raw() >= 0 && r.Raw() >= 0 && days >= 0 && (daysInYear == 365 || daysInYear == 366)
        && !__builtin_mul_overflow(uint64_t(r.Raw()), uint64_t(days), &rd)
        && !__builtin_mul_overflow(uint64_t(b.Raw()), rd, &n)) {
        const uint64_t brd = money_detail::DivNearestEven(n, 10000);
        return Currency::FromRaw(int64_t(daysInYear == 365 ? money_detail::DivNearestEven(brd, 36500)
                                                                        : money_detail::DivNearestEven(brd, 36600)));
    }
    const Currency brd = MulDivEven(b, r.Raw(), days, 10000);
    return MulDivEven(brd, 1, 1, 100LL * daysInYear);
}

} // namespace

bool ProcentByDays(tProcentTerm& t, Currency b, const tYMD& s, const tYMD& e, Currency neopl)
{
    t.Ostatok = b;
    const auto part = [&](int days, int year) {
        tProcentPart& p = t.Part[t.PartCount++];
        p.Days = static_cast<int16_t>(days);
        p.DaysInYear = static_cast<int16_t>(DaysInAYear(year));
        p.Year = static_cast<int16_t>(year);
        p.Value = Part(b, t.Stavka, days, p.DaysInYear);
        return p.Value;
    };
    Currency interest;
    if (e.month == s.month + 1 || (s.month == 12 && e.month == 1)) {
        const Currency p1 = part(DaysInAMonth(s.year, s.month) - s.day, s.year);
        Currency p2 = part(e.day, e.year);
        if (t.AddNeopl) p2 += neopl;
        interest = p1 + p2;
    } else if (e.month == s.month) {
        interest = part(e.day - s.day, s.year);
        if (t.AddNeopl) interest += neopl;
    } else {
        t.Kind = tProcentTerm::tKind::NotAMonth;
        return false;
    }
    if (t.AddNeopl) t.Neopl = neopl;
    t.Procent = interest;
    return true;
}

Currency tEngine::ProcentB(tOstatokNach ostNach, bool addNeopl, TDateTime dataStart, TDateTime dataEnd,
                           Currency stavka, Currency neopl, tProcentTerm* why)
{
    // The figures are written as they are computed, into a local record
    // handed over at the end.
    tProcentTerm t;
    t.DataStart = dataStart;
    t.DataEnd = dataEnd;
    t.Stavka = stavka;
    t.AddNeopl = addNeopl;
    const auto done = [&](Currency result) {
        t.Result = result;
        if (why) *why = t;
        return result;
    };
    // An instalment plan accrues nothing, and leaves the shadow account
    // nothing to round.
    if (stavka.IsZero()) {
        t.Kind = tProcentTerm::tKind::NoRate;
        return done(Currency());
    }
    if (!ProcentByDays(t, ostNach.Okr, DecodeDate(dataStart), DecodeDate(dataEnd), neopl)) return done(Currency());
    return done(t.Procent + fK.TenevoyProc(t.Procent, dataEnd, &t.Tenevoy));
}
