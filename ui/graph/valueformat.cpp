#include "ui/graph/valueformat.h"

#include "core/textforms.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsPlaceholder(QChar c)
{
    return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char('.') || c == QLatin1Char(',');
}

QString GroupThousands(const QString& digits, const QString& separator)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

// plain ("1234.5678", no sign) rounded to n decimals, a dropped half away
// from zero; the result has exactly n decimals.
QString RoundAway(const QString& plain, int n)
{
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? plain : plain.left(point);
    QString frac = point < 0 ? QString() : plain.mid(point + 1);
    const bool up = frac.size() > n && frac[n] >= QLatin1Char('5');
    frac = frac.left(n).leftJustified(n, QLatin1Char('0'));
    QString digits = QLatin1Char('0') + whole + frac;
    for (qsizetype i = digits.size() - 1; up && i >= 0; --i) {
        if (digits[i] == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            break;
        }
    }
    whole = digits.left(digits.size() - n);
    frac = digits.right(n);
    return n > 0 ? whole + QLatin1Char('.') + frac : whole;
}

} // namespace

tValueMask::tValueMask(const QString& mask)
{
    int first = -1;
    int last = -1;
    for (int i = 0; i < mask.size(); ++i) {
        if (!IsPlaceholder(mask[i])) continue;
        if (first < 0) first = i;
        last = i;
    }
    if (first < 0) {
        fPrefix = mask;
        fDigits = false;
        return;
    }
    fPrefix = mask.left(first);
    fSuffix = mask.mid(last + 1);
    bool afterPoint = false;
    for (int i = first; i <= last; ++i) {
        const QChar c = mask[i];
        if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            if (!afterPoint) fGrouping = true;
        } else if (afterPoint) {
            ++fMaxDec;
            if (c == QLatin1Char('0')) ++fMinDec;
        } else if (c == QLatin1Char('0')) {
            ++fMinInt;
        }
    }
    // Currency has four decimals; a double is printed to at most 15.
    fMaxDec = std::min(fMaxDec, 15);
    fMinDec = std::min(fMinDec, fMaxDec);
}

QString tValueMask::Format(double value, const QLocale& locale) const
{
    if (!std::isfinite(value)) return fPrefix + fSuffix;
    // The shortest decimal that reads back as the value: 2.675 is rounded
    // as the 2.675 it was written as, not as its binary neighbour.
    return Apply(RoundAway(QString::number(std::fabs(value), 'f', QLocale::FloatingPointShortest), fMaxDec),
                 value < 0, locale);
}

QString tValueMask::Format(Currency value, const QLocale& locale) const
{
    QString plain = FormatFixed(value, 4);
    const bool negative = plain.startsWith(QLatin1Char('-'));
    if (negative) plain.remove(0, 1);
    return Apply(RoundAway(plain, fMaxDec), negative, locale);
}

QString tValueMask::Apply(const QString& plain, bool negative, const QLocale& locale) const
{
    if (!fDigits) return fPrefix;
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? plain : plain.left(point);
    QString frac = point < 0 ? QString() : plain.mid(point + 1);
    while (frac.size() > fMinDec && frac.endsWith(QLatin1Char('0'))) frac.chop(1);
    while (!whole.isEmpty() && whole[0] == QLatin1Char('0')) whole.remove(0, 1);
    if (whole.size() < fMinInt) whole = QString(fMinInt - whole.size(), QLatin1Char('0')) + whole;

    const bool nonZero = std::any_of(plain.begin(), plain.end(),
                                     [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
    QString body = fGrouping ? GroupThousands(whole, locale.groupSeparator()) : whole;
    if (!frac.isEmpty()) body += locale.decimalPoint() + frac;
    if (negative && nonZero) body.prepend(QLatin1Char('-'));
    return fPrefix + body + fSuffix;
}

QString FormatByMask(const QString& mask, double value, const QLocale& locale)
{
    return tValueMask(mask).Format(value, locale);
}

QString PadMask(const QString& mask, int n)
{
    return n > 0 ? QString(n, QLatin1Char(' ')) + mask : mask;
}

int MaskPadding(const QString& mask)
{
    int n = 0;
    while (n < mask.size() && mask[n] == QLatin1Char(' ')) ++n;
    return n;
}

int FixedWidth2(double v)
{
    return int(QString::number(v, 'f', 2).size());
}
