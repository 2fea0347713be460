#pragma once
// Whether a loan's figures fit the money range at all: the annuity of the
// largest rates and terms does not (a 2 147 483 647 loan at 999,99 % for
// 32 767 months). Checked before anything is stored, so such input is
// refused as input rather than failing half-way through its schedule.

#include "core/currency.h"

#include <cstdint>

// False when the annuity coefficient, the monthly payment, the full cost or
// the overpayment leaves the range. summa in whole units, srok in months.
bool KreditFitsMoneyRange(uint32_t summa, Currency stavka, uint16_t srok);
