#pragma once
// The text and JSON forms of a series of regular repayments and of the goal
// questions' answers, which the repayment dialog and velmora-calc print
// alike.

#include "engine/dosrseries.h"

#include <QString>

// "каждый месяц", "каждый квартал", "каждый год"; "" for a single one.
QString PovtorText(tPovtor p);

// What the series enters (or would): how many repayments, the schedule's
// new end and payment, the saving, and the notice when it stops at the
// payoff.
QString SeriesText(const tDosrSeries& s, const tSeriesAnswer& a);
QString SeriesJson(const tDosrSeries& s, const tSeriesAnswer& a);

// "by": the goal date of GoalByDate; nothing for GoalPayment's `platez`.
QString GoalByDateText(const tGoalAnswer& g, TDateTime by);
QString GoalPaymentText(const tGoalAnswer& g, Currency platez);
QString GoalJson(const tGoalAnswer& g);
