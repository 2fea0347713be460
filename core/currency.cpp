#include "core/currency.h"

#include "core/errors.h"

#include <bit>

void money_detail::Overflow()
{
    throw tMoneyOverflowError(QStringLiteral("Денежная сумма вышла за допустимые пределы (±922 337 203 685 477,5807): "
                                "расчет остановлен, ничего не изменено."));
}

Currency CeilKopeck(Currency v)
{
    const int64_t r = v.Raw();
    int64_t q = r / 100;
    if (r % 100 > 0) ++q;
    if (q > INT64_MAX / 100) money_detail::Overflow();
    return Currency::FromRaw(q * 100);
}

Currency money_detail::MulDivEvenAny(Currency v, int64_t a, int64_t b, int64_t d)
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
