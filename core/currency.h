#pragma once
// Money: an exact signed 64-bit count of ten-thousandths (12.3456 is 123456).
//
// Every rounding of money goes through one of the named doors below; nothing
// else rounds. Products and quotients are formed from the raw counts in
// 80-bit long double and stored back with FromRawLD (nearest, ties to even).
// Decimal ties (a 5 in the dropped digit) are decided on the integer count,
// never on a binary approximation.
//
// Failure: values are assumed to stay within the 64-bit range; the loan
// inputs are bounded (amount below 2^31, term below 2^15), so they do.

#include <cstdint>

class Currency {
public:
    constexpr Currency() = default;

    static constexpr Currency FromRaw(int64_t raw) { Currency c; c.fRaw = raw; return c; }
    // Whole currency units (the loan amount): units * 10000.
    static constexpr Currency FromUnits(int64_t units) { return FromRaw(units * 10000); }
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

    friend constexpr Currency operator+(Currency a, Currency b) { return FromRaw(a.fRaw + b.fRaw); }
    friend constexpr Currency operator-(Currency a, Currency b) { return FromRaw(a.fRaw - b.fRaw); }
    constexpr Currency operator-() const { return FromRaw(-fRaw); }
    Currency& operator+=(Currency b) { fRaw += b.fRaw; return *this; }
    Currency& operator-=(Currency b) { fRaw -= b.fRaw; return *this; }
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
Currency Okrugl(int digits, Currency v, bool bankOkrugl);
// Truncation toward zero to two decimals.
Currency OkruglVniz(Currency v);
// Two decimals, a half away from zero (effective rate, recalculated payment).
Currency RoundHalfAway2(Currency v);
// Ceiling to a whole kopeck (the debt on a repayment date).
Currency CeilKopeck(Currency v);
