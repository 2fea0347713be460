#pragma once
// The one read model of a schedule line: row i of the loan as every reader
// shows it to a person (the grid, the CSV export, the years table). Readers
// format these values; none of them reaches into tKredit.
//
// The money is in whole kopecks and adds up on every line: the payment is
// the row's payment rounded as shown, the principal is the fall of the shown
// balance from the line before, and the interest is the payment less that
// principal. So principal + interest = payment on each line, the principal
// column sums to the amount, and the interest column to the payments less
// the amount, which is the overpayment the log reports. The stored
// four-decimal values behind them (tKredit's row) are not changed; they
// differ from these by a kopeck at most where their own roundings do.

#include "core/currency.h"
#include "core/datetime.h"
#include "core/procentexplain.h"

#include <QString>
#include <cstdint>

class tKredit;

struct tScheduleLine {
    uint16_t Num = 0;          // lNum: the payment number of a scheduled row
    uint8_t Kind = 0;          // lDosroch: 0, 1, 2, 5 or 6
    int Metod = 0;             // class: 0 scheduled, 1 separate early row, 2 merged
    bool Test = false;         // a test payment, never stored
    TDateTime DataWS;          // working-day date
    Currency Telo;             // principal: the fall of the shown balance
    Currency ProcentOkr;       // interest: the payment less the principal
    Currency Platez;           // the row's payment, rounded to kopecks
    Currency OstatokOkr;       // balance after the payment, rounded to kopecks
    // The row's own interest (lProcent) rounded to kopecks by the loan's
    // rule, and how the interest computation arrived at it.
    Currency ProcentRowOkr;
    tProcentExplain Explain;
};

tScheduleLine ScheduleLine(const tKredit& k, int i);

// The number column of the grid: "7", "*" for a separate early row, "7 *"
// for a scheduled row carrying early repayments.
QString ScheduleNumText(const tScheduleLine& line);

// The rows a reader shows: 1 .. LastPlatez (row 0 is the issue).
int ScheduleLastLine(const tKredit& k);

// The sums of the principal, interest and payment columns over the rows a
// reader shows (test payments included: they are lines of the schedule
// shown). The principal sums to the amount less the last shown balance.
struct tScheduleTotals {
    Currency Telo;
    Currency ProcentOkr;
    Currency Platez;
};

tScheduleTotals ScheduleTotals(const tKredit& k);
// One shown line added to the sums (for a reader that holds the lines).
void AddToTotals(tScheduleTotals& t, const tScheduleLine& line);

// When the schedule shown ends, and how many months sooner than the same
// loan without early repayments (its bare schedule) would: what a borrower
// asks first after a repayment that shortens the loan.
struct tScheduleEnd {
    bool Known = false;        // a schedule with at least one line
    TDateTime Konec;           // the last line's working-day date
    int MonthsEarlier = 0;     // by the nominal months; 0 when not sooner
};
tScheduleEnd ScheduleEnd(const tKredit& k);
