// Interest by days: a period's interest is balance * rate * days / (100 *
// days of the year). A period that runs into the next month is split at the
// month's end, each part on its own year's length, so a period across New
// Year counts the December days on the old year and the January days on
// the new one. Every product and quotient is rounded to 1/10000 as it is
// stored, ties to even; the operands are exact counts, so the results are
// computed exactly (MulDivEven, the money type's door).

#include "engine/engine.h"

#include "engine/kredit.h"
#include "engine/procent.h"

namespace {

// [ [B x R x days] / (100 x daysInYear) ] on raw counts: B x R carries
// 10^-8, so the first store divides by 10^4.
Currency Part(Currency b, Currency r, int days, int daysInYear)
{
    const Currency brd = MulDivEven(b, r.Raw(), days, 10000);
    return MulDivEven(brd, 1, 1, 100LL * daysInYear);
}

} // namespace

std::optional<Currency> ProcentByDays(Currency b, Currency stavka, const tYMD& s, const tYMD& e)
{
    if (e.month == s.month + 1 || (s.month == 12 && e.month == 1))
        return Part(b, stavka, DaysInAMonth(s.year, s.month) - s.day, DaysInAYear(s.year))
               + Part(b, stavka, e.day, DaysInAYear(e.year));
    if (e.month == s.month) return Part(b, stavka, e.day - s.day, DaysInAYear(s.year));
    return std::nullopt;
}

Currency tEngine::ProcentB(tOstatokNach ostNach, bool addNeopl, TDateTime dataStart, TDateTime dataEnd,
                           Currency stavka, Currency neopl)
{
    // An instalment plan accrues nothing, and leaves the shadow account
    // nothing to round.
    if (stavka.IsZero()) return Currency();
    std::optional<Currency> interest = ProcentByDays(ostNach.Okr, stavka, DecodeDate(dataStart), DecodeDate(dataEnd));
    if (!interest) return Currency();
    if (addNeopl) *interest += neopl;
    return *interest + fK.TenevoyProc(*interest, dataEnd);
}
