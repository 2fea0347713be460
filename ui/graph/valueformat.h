#pragma once
// The charts' value masks ("#.###%", "#,###%", "#.00", "#,00"), read as
// picture masks, not printf formats:
//   '#'  an optional digit, '0' a required one;
//   '.'  the decimal point, printed as the locale's separator; the digits
//        after it give the decimals, '0' required and '#' optional;
//   ','  anywhere before the point: the whole part is grouped by thousands
//        with the locale's separator (never a decimal comma);
//   anything before the first or after the last placeholder is printed as
//   it stands: leading blanks pad a label, "%" is a plain sign that does
//   not scale the value.
// So "#,###%" prints 12.6 as "13%" and 0 as "%", "#,00" prints 5 as "05",
// "#.00" prints 100010 as "100010,00". A minus sign goes right before the
// digits, after any leading blanks, and only when a non-zero digit shows.

#include "core/currency.h"

#include <QLocale>
#include <QString>

class tValueMask {
public:
    explicit tValueMask(const QString& mask);

    // A dropped half rounds away from zero, decided on the shortest decimal
    // form of the double.
    QString Format(double value, const QLocale& locale) const;
    // Money from its exact decimal digits, a dropped half away from zero.
    QString Format(Currency value, const QLocale& locale) const;

    int MinInt() const { return fMinInt; }
    int MinDec() const { return fMinDec; }
    int MaxDec() const { return fMaxDec; }
    bool Grouping() const { return fGrouping; }

private:
    // plain: the absolute value rounded to MaxDec decimals, '.' ("1234.50").
    QString Apply(const QString& plain, bool negative, const QLocale& locale) const;

    QString fPrefix;
    QString fSuffix;
    int fMinInt = 0;
    int fMinDec = 0;
    int fMaxDec = 0;
    bool fGrouping = false;
    // A mask without placeholders prints only itself.
    bool fDigits = true;
};

// value formatted by mask (a convenience for one-off labels).
QString FormatByMask(const QString& mask, double value, const QLocale& locale);

// The mask with n blanks in front (none for n <= 0).
QString PadMask(const QString& mask, int n);
// The number of blanks in front of a mask.
int MaskPadding(const QString& mask);

// The length of v written in fixed notation with 2 decimals ("100010.00"
// is 9): the width measure of the charts' padding rules.
int FixedWidth2(double v);
