#pragma once
// The text and JSON forms of the borrower's three answers, which the
// program's boxes and velmora-calc print alike.

#include "engine/answers.h"

#include <QString>
#include <vector>

// "К оплате в этот день: <all>, из них платеж по графику <payment> и
// досрочно <early>": a payoff on a payment date.
QString PayoffDayText(const tPayoffAnswer& a);
QString PayoffText(const tPayoffAnswer& a);
QString PayoffJson(const tPayoffAnswer& a);
// The years with the total line last (WithTotal).
QString YearsText(const std::vector<tYearLine>& years);
QString YearsJson(const std::vector<tYearLine>& years);
QString CompareText(const tCompareAnswer& c);
QString CompareJson(const tCompareAnswer& c);
// What the planned repayment itself adds to the saving by each method, when
// repayments already in the schedule saved something; empty otherwise.
QString CompareOwnSavingText(const tCompareAnswer& c);
