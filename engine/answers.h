#pragma once
// The borrower's three questions about the loan on screen, answered without
// changing anything stored or shown: how much closes the loan on a date,
// how much interest is paid in each calendar year, and which early-repayment
// method saves more.

#include "core/currency.h"
#include "core/datetime.h"

#include <vector>

// The debt on a date, as an early repayment on that date would pay it.
struct tPayoffAnswer {
    TDateTime Data;
    Currency Ostatok;    // the balance after the last payment before the date
    Currency Procent;    // the interest by days up to the date
    Currency Summa;      // both, raised to a whole kopeck: the early amount
    // The schedule's payment due that same day (the date is a payment's
    // working-day date), paid besides Summa; zero on other days.
    Currency Platez;
    // All that is paid that day.
    Currency Itogo() const { return Summa + Platez; }
};

// One calendar year of payments, by their working-day dates.
struct tYearLine {
    int Year = 0;              // 0 for the total line
    Currency Procent;          // interest, rounded to kopecks per payment
    Currency Telo;             // principal
    Currency Platez;           // total paid
    int TestRows = 0;          // test payments left out of the sums
};

// The loan after a planned repayment by one method.
struct tMethodAnswer {
    Currency NovPlatez;        // the monthly payment the schedule settles on
    TDateTime LastData;        // the last payment's working-day date
    int Payments = 0;          // scheduled payments, the last one included
    Currency NovS;             // the new full cost
    Currency Ekonomiya;        // the saving against no early repayment
};

struct tCompareAnswer {
    TDateTime Data;
    Currency Summa;
    // The saving of the repayments already in the schedule: each method's
    // Ekonomiya counts them too.
    Currency EkonomiyaDo;
    tMethodAnswer Platez;      // reduce the monthly payment
    tMethodAnswer Srok;        // reduce the term
};

// The years and a total line (Year 0) at the end.
std::vector<tYearLine> WithTotal(std::vector<tYearLine> years);
