#pragma once
// What the charts window draws, computed from the loan's schedule: two pies
// (the amount against the overpayment, as computed and after the early
// repayments) and the series by month of the three line charts.
//
// Two schedules feed it. The loan as computed without early repayments (the
// bare schedule the last calculation built, kept beside the rows: see
// tBareSchedule) gives the interest share, the red balance curve and the
// first pie. The schedule with its repayments (the rows the grid shows)
// gives the green balance curve, the payments and the second pie; while it
// has no early row and runs its full term it is the bare schedule itself,
// and then there is no green curve and the payments and the second pie are
// the bare schedule's.
//
// Point k of a series belongs to month k + 1: the balance points are the
// balance after k payments (point 0 the amount), the share is the rounded
// interest in percent of the month's regular payment, the payments are in
// currency units. Money reaches double only here, for drawing.

#include "core/currency.h"

#include <vector>

class tKredit;

// The amount and the overpayment of one pie.
struct tChartPie {
    Currency Summa;
    Currency Pereplata;
};

struct tChartSeries {
    int Srok = 0;                     // the months on the axes
    std::vector<double> Procent;      // Srok + 1 points, the last 0
    std::vector<double> Ostatok;      // Srok + 1 points, the last 0
    std::vector<double> OstatokDosr;  // up to the payoff; empty without repayments
    std::vector<double> Platez;       // one point a month
    std::vector<double> PlatezBare;   // the bare schedule's payments
    tChartPie Obsch;
    tChartPie ObschPogash;
};

// Empty series and zero pies when nothing has been computed yet.
tChartSeries ChartSeries(const tKredit& k);
