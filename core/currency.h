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
    // A raw count computed in extended precision, stored: nearest, ties to even.
    static Currency FromRawLD(long double raw);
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

// Rounding to `digits` decimals (0..4) with the settings' bank rounding off:
// nearest, ties to even on the decimal digit.
Currency RoundNearestEven(int digits, Currency v);
// Bank rounding on: a 5 in the next digit rounds to the even neighbour and
// the digits after that 5 are not looked at; otherwise nearest.
Currency RoundBank(int digits, Currency v);
// The loan's rounding rule: RoundBank when bankOkrugl, else RoundNearestEven.
// The loan object is the one place that reads the setting (tKredit::Okrugl).
Currency Okrugl(int digits, Currency v, bool bankOkrugl);
// `digits` decimals (0..4), a half away from zero: the effective rate, a
// recalculated payment, the two-decimal columns of the database and the
// text forms.
Currency RoundHalfAway(int digits, Currency v);
inline Currency RoundHalfAway2(Currency v) { return RoundHalfAway(2, v); }
// Ceiling to a whole kopeck (the debt on a repayment date).
Currency CeilKopeck(Currency v);
// v * a * b / d stored: computed exactly on the raw count, nearest, ties to
// even (the interest of a period: balance by rate by days over the year).
// d > 0.
Currency MulDivEven(Currency v, int64_t a, int64_t b, int64_t d);
