#pragma once
// Text forms of money, rates and dates. The program speaks Russian whatever
// the system locale is: log lines use the decimal comma, digit grouping by a
// no-break space and the ruble sign after the amount. Statements and files
// that a machine reads use '.' and no grouping.

#include "core/currency.h"
#include "core/datetime.h"
#include "core/errors.h"

#include <QString>
#include <QStringList>

// Shortest decimal form, at most four decimals, no grouping, decimal comma.
QString FormatGeneral(Currency v);
// The Russian currency form with exactly two decimals: "1 080,27 ₽".
QString FormatCurrency2(Currency v);
// The same without the currency sign: "1 080,27", grouped by U+00A0 (the
// form every 8-bit code page can hold).
QString FormatGrouped2(Currency v);
// The same grouped with plain blanks, "1 274 030,28": an amount put into a
// field, as a person types it and the amount fields read it.
QString FormatTyped2(Currency v);
// Exactly n decimals (0..4), '.' separator, no grouping; a dropped half
// rounds away from zero.
QString FormatFixed(Currency v, int n);
// n decimals with the Russian decimal comma, no grouping (the rate input).
QString FormatFixedLocale(Currency v, int n);
// General floating form, up to 15 significant digits, '.' separator.
QString FormatFloat(double v);
// A whole number grouped by U+00A0: "2 147 483 647".
QString FormatGroupedInteger(int64_t v);
// dd.mm.yyyy
QString FormatDate(TDateTime d);
// The short date form of the catalogue list: dd.mm.yyyy as well.
inline QString FormatShortDate(TDateTime d) { return FormatDate(d); }

// Text the user typed, in the quotes of a message: «abc», cut after 60
// characters.
QString Quoted(const QString& text);

// The parsers throw tConversionError with the text quoted: "«abc» — не
// число", "«1,5» — не целое число"; the caller names the field.

// parse(text) for an input field: an empty field, or text that is no
// number, is refused in the field's name ("Сумма кредита: «abc» — не
// число", "Не заполнено поле «Сумма кредита»").
template <class F>
auto ParseField(const QString& field, const QString& text, F parse)
{
    if (text.trimmed().isEmpty())
        throw tInputError(QStringLiteral("Не заполнено поле «%1»").arg(field));
    try {
        return parse(text);
    } catch (const tConversionError& e) {
        throw tInputError(field + QStringLiteral(": ") + e.Message());
    }
}

// The text without one trailing unit a borrower may type after the number
// ("14,5%", "36 мес", "50 000 ₽"), compared without case; the text as it
// is when it ends in none of them or holds nothing before it.
QString WithoutUnit(const QString& text, const QStringList& units);
// The units of an amount of money, of a yearly rate, of a term in months.
const QStringList& RubleUnits();
const QStringList& PercentUnits();
const QStringList& MonthUnits();
// An amount as a borrower may write it, "1,5 млн", "300 тыс. руб.",
// "50 000 ₽": without the ruble unit and with thousands and millions
// written out by moving the decimal point ("1500000"), so no digit is lost;
// any other text comes back without its ruble unit only.
QString AmountText(const QString& text);

// A decimal integer.
int64_t ParseInteger(const QString& text);
// The same with blanks and no-break spaces as digit grouping ("100 000"):
// the loan amount as typed.
int64_t ParseGroupedInteger(const QString& text);
// A decimal number with the given separator, exact to 1/10000 (ties to
// even beyond that), at most 14 whole digits.
Currency ParseDecimal(const QString& text, QChar separator);
// An amount of money as the user types it: blanks and no-break spaces as
// grouping, ',' or '.' before at most two decimals (zeros after them change
// nothing and are allowed); a third decimal is refused.
Currency ParseSumma2(const QString& text);
// The rate input: every '.' becomes ',' and the text is read with ','.
Currency ParseStavka(const QString& text);
// A dd.mm.yyyy date that exists.
TDateTime ParseDate(const QString& text);
