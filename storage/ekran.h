#pragma once
// Escaping of the loan name as it is stored in gKredit.lNameKredit. The pair
// is exact: DeEkranText(EkranText(t)) == t for every text.

#include <QString>

QString EkranText(const QString& text);
QString DeEkranText(const QString& text);

// A loan name as the user typed it fits lNameKredit once escaped, where
// some characters take several. Throws tInputError.
void CheckTypedKreditName(const QString& name);
