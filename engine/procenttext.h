#pragma once
// The text of a row's interest explanation, as the grid's tooltip on the
// "Проценты" cell and `velmora-calc explain` show it, one line each:
//
//   Период с 16.02.2019 по 15.03.2019: 28 дн.
//   Остаток 922,30 ₽ × 14,5 % × (13 / 365 + 15 / 365) = 4,7631… + 5,4959… = 10,2590
//   из теневого счета +0,0000 (было 0,0049, округление до копеек +0,0010, стало 0,0059)
//   к оплате процентов 10,26 ₽ (10,2590 до копеек)
//
// Every figure is the one the interest computation recorded; "…" marks a
// product stored to four decimals.

#include "engine/schedulelines.h"

#include <QString>

// The explanation of a shown line; empty when the row has none.
QString ProcentExplainText(const tScheduleLine& line);
