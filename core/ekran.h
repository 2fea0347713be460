#pragma once
// Escaping of the loan name as it is stored in gKredit.lNameKredit. The pair
// is exact: DeEkranText(EkranText(t)) == t for every text. The store applies
// it; the name rule (core/kreditrules.h) measures the escaped length.

#include <QString>

QString EkranText(const QString& text);
QString DeEkranText(const QString& text);
