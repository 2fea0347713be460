#include "core/currency.h"

#include "core/errors.h"

#include <bit>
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
    // Exact in 128 bits (the one place the money type widens): |v * a| <
    // 2^126 always fits, and the third factor fits when the bit lengths of
    // the two magnitudes add up to at most 126. Interest products usually
    // fit in 64 bits, where the division is several times cheaper.
    __extension__ typedef unsigned __int128 u128;   // GCC and Clang; the one wide type
    const bool neg = ((v.Raw() < 0) != (a < 0)) != (b < 0);
    const u128 m1 = u128(Magnitude(v.Raw())) * Magnitude(a);
    const uint64_t mb = Magnitude(b);
    const auto bits = [](u128 x) {
        const uint64_t hi = uint64_t(x >> 64);
        return hi != 0 ? 64 + int(std::bit_width(hi)) : int(std::bit_width(uint64_t(x)));
    };
    if (m1 != 0 && mb != 0 && bits(m1) + int(std::bit_width(mb)) > 126) money_detail::Overflow();
    const u128 n = m1 * mb;
    const uint64_t ud = Magnitude(d);
    u128 q;
    u128 r;
    if ((n >> 64) == 0) {
        const uint64_t n64 = uint64_t(n);
        q = n64 / ud;
        r = n64 % ud;
    } else {
        q = n / ud;
        r = n % ud;
    }
    if (2 * r > ud || (2 * r == ud && (q % 2) != 0)) ++q;
    const bool negative = neg != (d < 0);
    if (q > u128(INT64_MAX) + (negative ? 1 : 0)) money_detail::Overflow();
    return Currency::FromRaw(negative ? static_cast<int64_t>(0 - uint64_t(q)) : static_cast<int64_t>(uint64_t(q)));
}
