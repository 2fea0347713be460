#include "core/currency.h"

#include "core/errors.h"

#include <cmath>

namespace {

int64_t UnitFor(int digits)
{
    static constexpr int64_t units[] = {10000, 1000, 100, 10, 1};
    if (digits < 0) digits = 0;
    if (digits > 4) digits = 4;
    return units[digits];
}

// |raw| without the undefined negation of the lowest count.
uint64_t Magnitude(int64_t raw)
{
    return raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
}

// a rounded to a multiple of unit, ties to the even multiple.
uint64_t NearestEven(uint64_t a, uint64_t unit)
{
    uint64_t q = a / unit;
    const uint64_t r = a % unit;
    if (2 * r > unit || (2 * r == unit && (q % 2) != 0))
        ++q;
    return q * unit;
}

Currency WithSign(bool negative, uint64_t magnitude)
{
    constexpr uint64_t kMaxMagnitude = static_cast<uint64_t>(INT64_MAX);
    if (magnitude > kMaxMagnitude + (negative ? 1 : 0)) money_detail::Overflow();
    return Currency::FromRaw(negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude));
}

} // namespace

void money_detail::Overflow()
{
    throw tMoneyOverflowError(QStringLiteral("Денежная сумма вышла за допустимые пределы (±922 337 203 685 477,5807): "
                                "расчет остановлен, ничего не изменено."));
}

Currency Currency::FromRawLD(long double raw)
{
    // The default floating-point mode rounds to nearest with ties to even,
    // which is the store rule of money. 2^63 is exact in long double.
    const long double r = std::nearbyintl(raw);
    if (!(r >= -9223372036854775808.0L && r < 9223372036854775808.0L)) money_detail::Overflow();
    return FromRaw(static_cast<int64_t>(r));
}

Currency RoundNearestEven(int digits, Currency v)
{
    const int64_t unit = UnitFor(digits);
    if (unit == 1) return v;
    return WithSign(v.Raw() < 0, NearestEven(Magnitude(v.Raw()), uint64_t(unit)));
}

Currency RoundBank(int digits, Currency v)
{
    const int64_t unit = UnitFor(digits);
    if (unit == 1 || v.Raw() == 0) return v;
    const bool neg = v.Raw() < 0;
    const uint64_t a = Magnitude(v.Raw());
    // g: the integer formed by the first digits + 1 decimals of |v|.
    const uint64_t g = a / uint64_t(unit / 10);
    if (g % 10 == 5) {
        uint64_t h = a / uint64_t(unit);
        if (h % 2 != 0) ++h;
        return WithSign(neg, h * uint64_t(unit));
    }
    // No tie can occur here: the next digit is not 5.
    return WithSign(neg, NearestEven(a, uint64_t(unit)));
}

Currency Okrugl(int digits, Currency v, bool bankOkrugl)
{
    return bankOkrugl ? RoundBank(digits, v) : RoundNearestEven(digits, v);
}

Currency RoundHalfAway(int digits, Currency v)
{
    const uint64_t unit = uint64_t(UnitFor(digits));
    const uint64_t a = Magnitude(v.Raw());
    return WithSign(v.Raw() < 0, (a / unit + (a % unit >= unit / 2 && unit > 1 ? 1 : 0)) * unit);
}

Currency CeilKopeck(Currency v)
{
    const int64_t r = v.Raw();
    int64_t q = r / 100;
    if (r % 100 > 0) ++q;
    if (q > INT64_MAX / 100) money_detail::Overflow();
    return Currency::FromRaw(q * 100);
}

Currency MulDivEven(Currency v, int64_t a, int64_t b, int64_t d)
{
    // |v * a| < 2^126 always fits; the third factor is checked.
    __int128 n = static_cast<__int128>(v.Raw()) * a;
    constexpr __int128 kMax128 = ~(static_cast<unsigned __int128>(1) << 127);
    if (b != 0) {
        const __int128 absN = n < 0 ? -n : n;
        const __int128 absB = b < 0 ? -static_cast<__int128>(b) : static_cast<__int128>(b);
        if (absN > kMax128 / absB) money_detail::Overflow();
    }
    n *= b;
    const bool neg = n < 0;
    if (neg) n = -n;
    __int128 q = n / d;
    const __int128 r = n % d;
    if (2 * r > d || (2 * r == d && (q % 2) != 0)) ++q;
    if (q > static_cast<__int128>(INT64_MAX) + (neg ? 1 : 0)) money_detail::Overflow();
    return Currency::FromRaw(static_cast<int64_t>(neg ? -q : q));
}
