#pragma once
// Regular early repayments: one amount on a date and again every month,
// quarter or year up to a last date, entered as one command; and the two
// goal questions answered over them: which monthly amount pays the loan
// off by a date, which single repayment brings the monthly payment down to
// an amount.

#include "core/currency.h"
#include "core/datetime.h"

#include <QString>
#include <vector>

class tKredit;

// "Повторять": the step between the series' dates, in months.
enum class tPovtor { Net = 0, Mesyac = 1, Kvartal = 3, God = 12 };

struct tDosrSeries {
    TDateTime Start;        // the first repayment
    Currency Summa;         // each one's amount
    int Metod = 0;          // 0 reduce the payment, 1 the term
    bool Test = false;
    tPovtor Povtor = tPovtor::Net;
    TDateTime Until;        // the last date a repayment may fall on
};

// The series' dates: Start and every step after it up to Until, each
// counted from Start (a 31st stays the month's last day in short months
// and comes back to the 31st after them).
std::vector<TDateTime> SeriesDates(const tDosrSeries& s);

// The monthly payment the schedule settles on after a repayment on `after`:
// the latest full scheduled payment after it.
Currency SettledPlatez(const tKredit& k, TDateTime after);

// What a series does, or would do, to the loan on screen.
struct tSeriesAnswer {
    int Planned = 0;          // dates in the series
    int Count = 0;            // repayments entered before the loan is paid
    TDateTime LastData;       // the last of them
    bool Stopped = false;     // the loan was paid off before the last date
    bool Pogashen = false;    // the schedule ends with an early repayment
    TDateTime Konec;          // the schedule's last payment afterwards
    Currency NovPlatez;       // the monthly payment the schedule settles on
    // The saving the log reports afterwards ("Экономия": against no early
    // repayment at all); and, when the schedule had early repayments
    // before, the part the series adds to it.
    Currency Ekonomiya;
    bool Prejnie = false;
    Currency EkonomiyaSerii;
    // Said when the series stops at the payoff: which repayments were left.
    QString Notice;
};

// The goal questions' answer: the amount found and the series or the
// single repayment that enters it.
struct tGoalAnswer {
    tDosrSeries Series;       // Povtor Net for a single repayment
    tSeriesAnswer Result;     // what entering it does
    bool Nothing = false;     // the goal is met without any repayment
};
