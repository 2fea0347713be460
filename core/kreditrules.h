#pragma once
// The limits of a loan's parameters, each with its one message: the inputs
// and the store check the same rule in the same words.

#include "core/currency.h"

#include <QString>
#include <cstdint>

// Throw tInputError when the value is out of range.
void CheckKreditSumma(int64_t summa);   // 1 .. 2147483647 whole roubles
void CheckKreditSrok(int64_t srok);     // 1 .. 32767 months
// 0 .. 999,99 % with at most two decimals; 0 is an instalment plan.
void CheckKreditStavka(Currency stavka);
// A loan name as the user typed it fits lNameKredit once escaped, where
// some characters take several.
void CheckTypedKreditName(const QString& name);
