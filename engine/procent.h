#pragma once
// Interest by days, before the shadow account (tEngine::ProcentB adds it).

#include "core/currency.h"
#include "core/datetime.h"
#include "core/procentexplain.h"

// The interest of the period (s, e] on the opening balance b (rounded to
// kopecks) at the yearly rate t.Stavka (percent): balance * rate * days /
// (100 * days of the year), a period that runs into the next month split at
// the month's end, each part on its own year's length; neopl added when
// t.AddNeopl. Writes the figures into t (Ostatok, the parts, Neopl,
// Procent). False, t.Kind NotAMonth, for a period of more than one month's
// end (the schedule has none).
bool ProcentByDays(tProcentTerm& t, Currency b, const tYMD& s, const tYMD& e, Currency neopl);
