// Interest by days: a period's interest is balance * rate * days / (100 *
// days of the year). A period that runs into the next month is split at the
// month's end, each part on its own year's length, so a period across New
// Year counts the December days on the old year and the January days on
// the new one. Every product and quotient is rounded to 1/10000 as it is
// stored, ties to even; the operands are exact counts, so the results are
// computed exactly in 128-bit integers.

#include "engine/engine.h"

#include "engine/kredit.h"

namespace {

// round(a * b * c / d), ties to even; d > 0.
int64_t MulDivEven(__int128 a, __int128 b, __int128 c, __int128 d)
{
    __int128 n = a * b * c;
    const bool neg = n < 0;
    if (neg) n = -n;
    __int128 q = n / d;
    const __int128 r = n % d;
    if (2 * r > d || (2 * r == d && (q % 2) != 0)) ++q;
    return static_cast<int64_t>(neg ? -q : q);
}

// [ [B x R x days] / (100 x daysInYear) ]
Currency Part(Currency b, Currency r, int days, int daysInYear)
{
    const int64_t brd = MulDivEven(b.Raw(), r.Raw(), days, 10000);
    return Currency::FromRaw(MulDivEven(brd, 1, 1, 100LL * daysInYear));
}

} // namespace

Currency tEngine::ProcentB(tOstatokNach ostNach, bool addNeopl, TDateTime dataStart, TDateTime dataEnd,
                           Currency stavka, Currency neopl)
{
    const Currency b = ostNach.Okr;
    const tYMD s = DecodeDate(dataStart);
    const tYMD e = DecodeDate(dataEnd);
    Currency interest;
    if (e.month == s.month + 1 || (s.month == 12 && e.month == 1)) {
        const Currency p1 = Part(b, stavka, DaysInAMonth(s.year, s.month) - s.day, DaysInAYear(s.year));
        Currency p2 = Part(b, stavka, e.day, DaysInAYear(e.year));
        if (addNeopl) p2 += neopl;
        interest = p1 + p2;
    } else if (e.month == s.month) {
        interest = Part(b, stavka, e.day - s.day, DaysInAYear(s.year));
        if (addNeopl) interest += neopl;
    } else {
        return Currency();
    }
    return interest + fK.TenevoyProc(interest, dataEnd);
}
