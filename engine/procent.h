#pragma once
// Interest by days, before the shadow account (tEngine::ProcentB adds it).

#include "core/currency.h"
#include "core/datetime.h"

#include <optional>

// The interest of the period (s, e] on the opening balance b at the yearly
// rate stavka (percent): balance * rate * days / (100 * days of the year),
// a period that runs into the next month split at the month's end, each
// part on its own year's length. Nothing for a period of more than one
// month's end (the schedule has none).
std::optional<Currency> ProcentByDays(Currency b, Currency stavka, const tYMD& s, const tYMD& e);
