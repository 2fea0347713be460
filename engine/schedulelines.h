#pragma once
// The one read model of a schedule line: the raw values of row i of the loan
// as every reader shows them (the grid, the CSV export, velmora-calc, the
// charts). Readers format these values; none of them reaches into tKredit.

#include "core/currency.h"
#include "core/datetime.h"

#include <QString>
#include <cstdint>

class tKredit;

struct tScheduleLine {
    uint16_t Num = 0;          // lNum: the payment number of a scheduled row
    uint8_t Kind = 0;          // lDosroch: 0, 1, 2, 5 or 6
    int Metod = 0;             // class: 0 scheduled, 1 separate early row, 2 merged
    bool Test = false;         // a test payment, never stored
    TDateTime DataWS;          // working-day date
    Currency Telo;             // principal part
    Currency ProcentOkr;       // interest, rounded to kopecks
    Currency Platez;           // the row's payment, unrounded
    Currency OstatokOkr;       // balance after the payment, rounded to kopecks
};

tScheduleLine ScheduleLine(const tKredit& k, int i);

// The number column of the grid: "7", "*" for a separate early row, "7 *"
// for a scheduled row carrying early repayments.
QString ScheduleNumText(const tScheduleLine& line);

// The rows a reader shows: 1 .. LastPlatez (row 0 is the issue).
int ScheduleLastLine(const tKredit& k);
