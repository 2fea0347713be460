#pragma once
// The interest of each calendar year as a CSV file, in the conventions of
// the schedule export: code page 1251, CR LF, money as "1 000,00" quoted.

#include "engine/answers.h"

#include <QByteArray>
#include <QStringList>
#include <vector>

// The header, a line per year and "Итого" last (the years from WithTotal).
QStringList YearsCsvLines(const std::vector<tYearLine>& years);
QByteArray YearsCsvBytes(const std::vector<tYearLine>& years);
