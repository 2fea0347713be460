#include "core/currency.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>

namespace {

int64_t UnitFor(int digits)
{
    static constexpr int64_t units[] = {10000, 1000, 100, 10, 1};
    if (digits < 0) digits = 0;
    if (digits > 4) digits = 4;
    return units[digits];
}

// |raw| rounded to a multiple of unit, ties to the even multiple.
int64_t NearestEven(int64_t a, int64_t unit)
{
    int64_t q = a / unit;
    const int64_t r = a % unit;
    const int64_t twice = 2 * r;
    if (twice > unit || (twice == unit && (q % 2) != 0))
        ++q;
    return q * unit;
}

Currency WithSign(bool negative, int64_t magnitude)
{
    return Currency::FromRaw(negative ? -magnitude : magnitude);
}

} // namespace

Currency Currency::FromRawLD(long double raw)
{
    // The default floating-point mode rounds to nearest with ties to even,
    // which is the store rule of money.
    return FromRaw(static_cast<int64_t>(std::nearbyintl(raw)));
}

Currency RoundNearestEven(int digits, Currency v)
{
    const int64_t unit = UnitFor(digits);
    if (unit == 1) return v;
    const bool neg = v.Raw() < 0;
    return WithSign(neg, NearestEven(std::llabs(v.Raw()), unit));
}

Currency RoundBank(int digits, Currency v)
{
    const int64_t unit = UnitFor(digits);
    if (unit == 1 || v.Raw() == 0) return v;
    const bool neg = v.Raw() < 0;
    const int64_t a = std::llabs(v.Raw());
    // g: the integer formed by the first digits + 1 decimals of |v|.
    const int64_t g = a / (unit / 10);
    if (g % 10 == 5) {
        int64_t h = a / unit;
        if (h % 2 != 0) ++h;
        return WithSign(neg, h * unit);
    }
    // No tie can occur here: the next digit is not 5.
    return WithSign(neg, NearestEven(a, unit));
}

Currency Okrugl(int digits, Currency v, bool bankOkrugl)
{
    return bankOkrugl ? RoundBank(digits, v) : RoundNearestEven(digits, v);
}

Currency OkruglVniz(Currency v)
{
    return Currency::FromRaw(v.Raw() / 100 * 100);
}

Currency RoundHalfAway2(Currency v)
{
    const bool neg = v.Raw() < 0;
    const int64_t a = std::llabs(v.Raw());
    return WithSign(neg, (a + 50) / 100 * 100);
}

Currency CeilKopeck(Currency v)
{
    const int64_t r = v.Raw();
    int64_t q = r / 100;
    if (r % 100 > 0) ++q;
    return Currency::FromRaw(q * 100);
}
