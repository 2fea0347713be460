#pragma once
// Why a row's interest is what it is: the figures of the interest
// computation, written by that computation as it runs and kept beside the
// row (never stored in the database). Readers show them; nothing computes
// from them again.
//
// One accrual (tProcentTerm) is the interest of a period (DataStart,
// DataEnd] on the rounded opening balance B at the annual rate R:
//   each part   P = [ [B × R × Days] / (100 × DaysInYear) ]
//   interest    I = P1 + P2 (+ Neopl, interest an early repayment left unpaid)
//   result        = I + TenevoyAdd (0 or half a kopeck from the shadow account)
// [x] is a store to 1/10000, ties to even. A period into the next month has
// two parts (the days left in the start month, the days of the end month),
// each on its own year's length: across New Year 365 and 366 apart.
//
// A row's interest (tProcentExplain) is usually one accrual. A repayment
// merged into a payment moved to a later working day adds a second one for
// the days moved; a small early repayment may pay only part of its
// interest (Capped), and what it paid comes off the interest of the next
// payment (Deducted).

#include "core/currency.h"
#include "core/datetime.h"

#include <cstdint>

// One of the two parts of a period.
struct tProcentPart {
    int16_t Days = 0;         // days counted
    int16_t DaysInYear = 0;   // 365 or 366
    int16_t Year = 0;         // the year they lie in
    Currency Value;           // [ [B × R × Days] / (100 × DaysInYear) ]
};

// The shadow account's step for one accrual.
struct tTenevoyStep {
    Currency Do;      // balance carried in
    Currency Gain;    // what rounding the interest to kopecks would add (never negative)
    Currency Posle;   // balance carried out
    Currency Add;     // taken out and added to the interest: 0 or 0.005
};

struct tProcentTerm {
    enum class tKind : uint8_t {
        Accrued,     // parts computed, shadow account passed
        NoRate,      // a rate of 0: nothing accrues, the account is left alone
        NotAMonth,   // start and end neither in the same nor in the next month: 0
    };
    tKind Kind = tKind::Accrued;
    TDateTime DataStart;      // excluded
    TDateTime DataEnd;        // included
    Currency Ostatok;         // B, rounded to kopecks
    Currency Stavka;          // R, percent a year
    tProcentPart Part[2];
    uint8_t PartCount = 0;
    bool AddNeopl = false;
    Currency Neopl;           // unpaid interest carried in, when AddNeopl
    Currency Procent;         // I, before the shadow account
    tTenevoyStep Tenevoy;
    Currency Result;          // I + Tenevoy.Add
};

struct tProcentExplain {
    tProcentTerm Term[2];
    uint8_t TermCount = 0;
    // The payment was smaller than the interest: it pays Procent of it and
    // leaves Neopl unpaid, carried to the next row.
    bool Capped = false;
    Currency Neopl;
    // Interest paid earlier in this period by early repayments, taken off.
    Currency Deducted;
    // The row's interest as the engine set it (lProcent).
    Currency Procent;

    tProcentExplain() = default;
    explicit tProcentExplain(const tProcentTerm& t) { Add(t); }
    bool IsEmpty() const { return TermCount == 0; }
    // Another accrual of the same row.
    void Add(const tProcentTerm& t)
    {
        if (TermCount < 2) Term[TermCount++] = t;
        Procent += t.Result;
    }
    // The payment `paid` is all the row pays of its interest.
    void CapAt(Currency paid)
    {
        Capped = true;
        Neopl = Procent - paid;
        Procent = paid;
    }
    // `paid` of this period's interest was paid by an earlier row.
    void Deduct(Currency paid)
    {
        Deducted += paid;
        Procent -= paid;
    }
};
