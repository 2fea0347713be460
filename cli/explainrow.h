#pragma once
// explain N ROW: the explanation of one line's interest. ROW names the line
// as the grid shows it: its payment number ("7", also "7 *" for a payment
// carrying early amounts) or its date (DD.MM.YYYY), which also names a
// separate early payment, shown as "*".

#include <QString>

class tKredit;

// The schedule row the text names; tInputError when none does.
int ExplainRowIndex(const tKredit& k, int numKredit, const QString& rowText);
// A heading line naming the line, then the explanation's lines.
QString ExplainRowText(const tKredit& k, int i);
