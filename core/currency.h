#pragma once
// Money: an exact signed 64-bit count of ten-thousandths (12.3456 is 123456).
//
// Every rounding of money goes through one of the named doors below; nothing
// else rounds. Products and quotients are formed from the raw counts in
// 80-bit long double and stored back with FromRawLD (nearest, ties to even),
// or exactly in integers with MulDivEven. Decimal ties (a 5 in the dropped
// digit) are decided on the integer count, never on a binary approximation.
//
// Failure: the range is ±922 337 203 685 477.5807. A sum, difference,
// product or rounded value outside it throws tMoneyOverflowError, a tError
// (never a wrapped value); text that does not fit is refused by the parsers
// with tInputError before it becomes money.

#include <cmath>
#include <cstdint>

namespace money_detail {
// Throws tMoneyOverflowError (a tError): the result does not fit the money range.
[[noreturn]] void Overflow();
constexpr int64_t kMax = INT64_MAX;
constexpr int64_t kMin = INT64_MIN;

constexpr int64_t Add(int64_t a, int64_t b)
{
    if ((b > 0 && a > kMax - b) || (b < 0 && a < kMin - b)) Overflow();
    return a + b;
}
constexpr int64_t Sub(int64_t a, int64_t b)
{
    if ((b < 0 && a > kMax + b) || (b > 0 && a < kMin + b)) Overflow();
    return a - b;
}
} // namespace money_detail

class Currency {
public:
    constexpr Currency() = default;

    static constexpr Currency FromRaw(int64_t raw) { Currency c; c.fRaw = raw; return c; }
    // Whole currency units (the loan amount): units * 10000.
    static constexpr Currency FromUnits(int64_t units)
    {
        if (units > money_detail::kMax / 10000 || units < money_detail::kMin / 10000) money_detail::Overflow();
        return FromRaw(units * 10000);
    }
    // A raw count computed in extended precision, stored: nearest, ties to
    // even. rintl rounds by the current rounding mode, which the program
    // never changes from the default, nearest with ties to even: the store
    // rule of money. (nearbyintl gives the same result but saves and
    // restores the floating-point environment on each call, to leave the
    // inexact flag that nothing reads unraised: most of the cost of a
    // store.) 2^63 is exact in long double.
    static Currency FromRawLD(long double raw)
    {
        const long double r = std::rintl(raw);
        if (!(r >= -9223372036854775808.0L && r < 9223372036854775808.0L)) money_detail::Overflow();
        return FromRaw(static_cast<int64_t>(r));
    }
    // A value in currency units computed in extended precision, stored.
    static Currency FromValueLD(long double units) { return FromRawLD(units * 10000.0L); }

    constexpr int64_t Raw() const { return fRaw; }
    // The value in currency units as long double (for extended arithmetic).
    long double ToLD() const { return static_cast<long double>(fRaw) / 10000.0L; }
    // For the charts only: money handed over as double in currency units.
    double ToDouble() const { return static_cast<double>(fRaw) / 10000.0; }

    constexpr bool IsZero() const { return fRaw == 0; }

    friend constexpr Currency operator+(Currency a, Currency b) { return FromRaw(money_detail::Add(a.fRaw, b.fRaw)); }
    friend constexpr Currency operator-(Currency a, Currency b) { return FromRaw(money_detail::Sub(a.fRaw, b.fRaw)); }
    constexpr Currency operator-() const { return FromRaw(money_detail::Sub(0, fRaw)); }
    Currency& operator+=(Currency b) { return *this = *this + b; }
    Currency& operator-=(Currency b) { return *this = *this - b; }
    friend constexpr bool operator==(Currency a, Currency b) { return a.fRaw == b.fRaw; }
    friend constexpr bool operator!=(Currency a, Currency b) { return a.fRaw != b.fRaw; }
    friend constexpr bool operator<(Currency a, Currency b) { return a.fRaw < b.fRaw; }
    friend constexpr bool operator<=(Currency a, Currency b) { return a.fRaw <= b.fRaw; }
    friend constexpr bool operator>(Currency a, Currency b) { return a.fRaw > b.fRaw; }
    friend constexpr bool operator>=(Currency a, Currency b) { return a.fRaw >= b.fRaw; }

private:
    int64_t fRaw = 0;
};

// The rounding doors are inline: every caller passes its number of decimals
// as a constant, so each division below is by a constant, which the
// compiler turns into a multiplication.
namespace money_detail {

// |raw| without the undefined negation of the lowest count.
constexpr uint64_t Magnitude(int64_t raw)
{
    return raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
}

// n / d to the nearest, ties to the even quotient. Without a branch: which
// way a figure rounds cannot be predicted, and a wrong guess costs more
// than the division by a constant.
constexpr uint64_t DivNearestEven(uint64_t n, uint64_t d)
{
    const uint64_t q = n / d;
    const uint64_t r = n % d;
    return q + (uint64_t(2 * r > d) | (uint64_t(2 * r == d) & (q & 1)));
}

// a rounded to a multiple of unit, ties to the even multiple.
constexpr uint64_t NearestEven(uint64_t a, uint64_t unit)
{
    return DivNearestEven(a, unit) * unit;
}

constexpr Currency WithSign(bool negative, uint64_t magnitude)
{
    constexpr uint64_t kMaxMagnitude = static_cast<uint64_t>(INT64_MAX);
    if (magnitude > kMaxMagnitude + (negative ? 1 : 0)) Overflow();
    return Currency::FromRaw(negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude));
}

template <uint64_t Unit>
constexpr Currency RoundNearestEvenBy(Currency v)
{
    if constexpr (Unit == 1) return v;
    return WithSign(v.Raw() < 0, NearestEven(Magnitude(v.Raw()), Unit));
}

template <uint64_t Unit>
constexpr Currency RoundBankBy(Currency v)
{
    if constexpr (Unit == 1) return v;
    if (v.Raw() == 0) return v;
    const bool neg = v.Raw() < 0;
    const uint64_t a = Magnitude(v.Raw());
    // g: the integer formed by the first digits + 1 decimals of |v|.
    const uint64_t g = a / (Unit / 10);
    if (g % 10 == 5) {
        uint64_t h = a / Unit;
        if (h % 2 != 0) ++h;
        return WithSign(neg, h * Unit);
    }
    // No tie can occur here: the next digit is not 5.
    return WithSign(neg, NearestEven(a, Unit));
}

template <uint64_t Unit>
constexpr Currency RoundHalfAwayBy(Currency v)
{
    const uint64_t a = Magnitude(v.Raw());
    return WithSign(v.Raw() < 0, (a / Unit + (a % Unit >= Unit / 2 && Unit > 1 ? 1 : 0)) * Unit);
}

// f.template operator()<Unit>() with the raw unit of `digits` decimals
// (0..4; fewer count as 0, more as 4).
template <class F>
constexpr Currency ByDigits(int digits, F f)
{
    switch (digits < 0 ? 0 : digits > 4 ? 4 : digits) {
    case 0: return f.template operator()<10000>();
    case 1: return f.template operator()<1000>();
    case 2: return f.template operator()<100>();
    case 3: return f.template operator()<10>();
    default: return f.template operator()<1>();
    }
}

// MulDivEven with any divisor.
Currency MulDivEvenAny(Currency v, int64_t a, int64_t b, int64_t d);
// The same for a divisor in 64 bits of a product that fits in 64 bits, or
// nothing when it does not: the common case, inline so that a constant
// divisor becomes a multiplication.
[[gnu::always_inline]] inline bool MulDivEven64(Currency v, int64_t a, int64_t b, int64_t d, Currency& out)
{
    const uint64_t mv = Magnitude(v.Raw());
    const uint64_t ma = Magnitude(a);
    const uint64_t mb = Magnitude(b);
    uint64_t m1 = 0;
    uint64_t n = 0;
    if (__builtin_mul_overflow(mv, ma, &m1) || __builtin_mul_overflow(m1, mb, &n) || d <= 0) return false;
    const uint64_t q = DivNearestEven(n, uint64_t(d));
    const bool negative = ((v.Raw() < 0) != (a < 0)) != (b < 0);
    if (q > uint64_t(INT64_MAX) + (negative ? 1 : 0)) return false;
    out = Currency::FromRaw(negative ? static_cast<int64_t>(0 - q) : static_cast<int64_t>(q));
    return true;
}

} // namespace money_detail

// Rounding to `digits` decimals (0..4) with the settings' bank rounding off:
// nearest, ties to even on the decimal digit.
constexpr Currency RoundNearestEven(int digits, Currency v)
{
    return money_detail::ByDigits(digits, [v]<uint64_t U>() { return money_detail::RoundNearestEvenBy<U>(v); });
}
// Bank rounding on: a 5 in the next digit rounds to the even neighbour and
// the digits after that 5 are not looked at; otherwise nearest.
constexpr Currency RoundBank(int digits, Currency v)
{
    return money_detail::ByDigits(digits, [v]<uint64_t U>() { return money_detail::RoundBankBy<U>(v); });
}
// The loan's rounding rule: RoundBank when bankOkrugl, else RoundNearestEven.
// The loan object is the one place that reads the setting (tKredit::Okrugl).
constexpr Currency Okrugl(int digits, Currency v, bool bankOkrugl)
{
    return bankOkrugl ? RoundBank(digits, v) : RoundNearestEven(digits, v);
}
// `digits` decimals (0..4), a half away from zero: the effective rate, a
// recalculated payment, the two-decimal columns of the database and the
// text forms.
constexpr Currency RoundHalfAway(int digits, Currency v)
{
    return money_detail::ByDigits(digits, [v]<uint64_t U>() { return money_detail::RoundHalfAwayBy<U>(v); });
}
constexpr Currency RoundHalfAway2(Currency v) { return RoundHalfAway(2, v); }
// Ceiling to a whole kopeck (the debt on a repayment date).
Currency CeilKopeck(Currency v);
// v * a * b / d stored: computed exactly on the raw count, nearest, ties to
// even (the interest of a period: balance by rate by days over the year).
// d > 0. Always inline, so that a constant divisor picks its case here.
[[gnu::always_inline]] inline Currency MulDivEven(Currency v, int64_t a, int64_t b, int64_t d)
{
    // The divisors of the interest by days as constants: the count's scale
    // and 100 times the days of either year.
    Currency out;
    bool done = false;
    switch (d) {
    case 10000: done = money_detail::MulDivEven64(v, a, b, 10000, out); break;
    case 36500: done = money_detail::MulDivEven64(v, a, b, 36500, out); break;
    case 36600: done = money_detail::MulDivEven64(v, a, b, 36600, out); break;
    default: done = money_detail::MulDivEven64(v, a, b, d, out); break;
    }
    return done ? out : money_detail::MulDivEvenAny(v, a, b, d);
}
