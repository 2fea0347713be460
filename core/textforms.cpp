#include "core/textforms.h"

#include "core/errors.h"

#include <QLocale>
#include <cstdlib>

namespace {

const QLocale& Russian()
{
    static const QLocale locale(QLocale::Russian, QLocale::Russia);
    return locale;
}

// |v| rounded to n decimals (a dropped half away from zero) as a count of
// 10^-n.
uint64_t ScaledAway(Currency v, int n)
{
    static constexpr uint64_t div[] = {10000, 1000, 100, 10, 1};
    const int64_t r = RoundHalfAway(n, v).Raw();
    return (r < 0 ? 0 - static_cast<uint64_t>(r) : static_cast<uint64_t>(r)) / div[n];
}

// v in decimal digits, at least `width` of them (zeros in front),
// appended to out: the texts of the log and the lists are built in one
// string, without a formatter's passes.
void AppendDigits(QString& out, uint64_t v, int width)
{
    char16_t buf[20];
    int n = 0;
    do {
        buf[n++] = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v != 0);
    for (int i = n; i < width; ++i) out += QLatin1Char('0');
    while (n > 0) out += QChar(buf[--n]);
}

// The locale's separators, read once.
const QString& DecimalPoint()
{
    static const QString point = Russian().decimalPoint();
    return point;
}

const QString& GroupSeparator()
{
    static const QString group = Russian().groupSeparator();
    return group;
}

// A leading "-" when negative, the whole part, and n > 0 decimals after
// separator.
QString Digits(bool negative, uint64_t scaled, int n, const QString& separator)
{
    static constexpr uint64_t pow10[] = {1, 10, 100, 1000, 10000};
    QString s;
    s.reserve(24);
    if (negative) s += QLatin1Char('-');
    AppendDigits(s, scaled / pow10[n], 1);
    if (n > 0) {
        s += separator;
        AppendDigits(s, scaled % pow10[n], n);
    }
    return s;
}

// Whole digits a money value can carry: fourteen, as the database's
// DECIMAL(18,4) columns, well inside the 64-bit count.
constexpr int kMaxWholeDigits = 14;

// "«text» — why".
[[noreturn]] void Refuse(const QString& text, const QString& why)
{
    throw tConversionError(Quoted(text.trimmed()) + QStringLiteral(" — ") + why, why);
}

[[noreturn]] void TooLarge(const QString& text)
{
    Refuse(text, QStringLiteral("число слишком велико: в целой части допускается не более %1 цифр").arg(kMaxWholeDigits));
}

// Blanks, no-break and narrow no-break spaces: the digit grouping of
// Russian numbers ("100 000").
QString WithoutGrouping(const QString& text)
{
    QString t = text;
    t.remove(QChar(0x00A0)).remove(QChar(0x202F)).remove(QLatin1Char(' '));
    return t;
}

// digits in groups of three from the right, appended to out.
void AppendGrouped(QString& out, const QString& digits, const QString& group)
{
    // Sized once and written in place: a separator before every three
    // digits from the right.
    const qsizetype len = digits.size();
    const qsizetype start = out.size();
    out.resize(start + len + (len > 0 ? (len - 1) / 3 : 0) * group.size());
    QChar* p = out.data() + start;
    for (qsizetype i = 0; i < len; ++i) {
        if (i > 0 && (len - i) % 3 == 0)
            for (QChar c : group) *p++ = c;
        *p++ = digits[i];
    }
}

[[noreturn]] void NotNumber(const QString& text)
{
    Refuse(text, QStringLiteral("не число"));
}

// Digits with one decimal point or comma: a number, only not a whole one.
bool LooksFractional(const QString& text)
{
    QString t = WithoutGrouping(text.trimmed());
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) t.remove(0, 1);
    int digits = 0, points = 0;
    for (QChar c : t) {
        if (c.unicode() >= '0' && c.unicode() <= '9') ++digits;
        else if (c == QLatin1Char('.') || c == QLatin1Char(',')) ++points;
        else return false;
    }
    return digits > 0 && points == 1;
}

} // namespace

QString WithoutUnit(const QString& text, const QStringList& units)
{
    const QString t = text.trimmed();
    for (const QString& unit : units) {
        if (!t.endsWith(unit, Qt::CaseInsensitive)) continue;
        const QString number = t.left(t.size() - unit.size()).trimmed();
        if (!number.isEmpty() && number.back().isDigit()) return number;
    }
    return text;
}

const QStringList& RubleUnits()
{
    // Longer forms first: "руб." must not leave "руб" behind.
    static const QStringList units = {QStringLiteral("рублей"), QStringLiteral("рубля"), QStringLiteral("рубль"),
                                      QStringLiteral("руб."),   QStringLiteral("руб"),   QStringLiteral("р."),
                                      QStringLiteral("р"),      QStringLiteral("₽")};
    return units;
}

const QStringList& PercentUnits()
{
    static const QStringList units = {QStringLiteral("%")};
    return units;
}

const QStringList& MonthUnits()
{
    static const QStringList units = {QStringLiteral("месяцев"), QStringLiteral("месяца"), QStringLiteral("месяц"),
                                      QStringLiteral("мес."), QStringLiteral("мес")};
    return units;
}

QString AmountText(const QString& text)
{
    // Longer forms first, as with the units.
    static const QList<std::pair<QString, int>> scales = {
        {QStringLiteral("миллионов"), 6}, {QStringLiteral("миллиона"), 6}, {QStringLiteral("миллион"), 6},
        {QStringLiteral("млн."), 6},      {QStringLiteral("млн"), 6},      {QStringLiteral("тысяч"), 3},
        {QStringLiteral("тысячи"), 3},    {QStringLiteral("тысяча"), 3},   {QStringLiteral("тыс."), 3},
        {QStringLiteral("тыс"), 3},       {QStringLiteral("т.р."), 3},     {QStringLiteral("т.р"), 3}};
    QString t = text.trimmed();
    // The ruble unit after the scale word: "300 тыс. руб."
    for (const QString& unit : RubleUnits()) {
        if (!t.endsWith(unit, Qt::CaseInsensitive)) continue;
        const QString rest = t.left(t.size() - unit.size()).trimmed();
        for (const auto& scale : scales)
            if (rest.endsWith(scale.first, Qt::CaseInsensitive)) t = rest;
        break;
    }
    t = WithoutUnit(t, RubleUnits());
    for (const auto& [word, zeros] : scales) {
        const QString number = WithoutUnit(t, {word});
        if (number == t) continue;
        QString n = WithoutGrouping(number);
        n.replace(QLatin1Char('.'), QLatin1Char(','));
        const qsizetype comma = n.indexOf(QLatin1Char(','));
        QString whole = comma < 0 ? n : n.left(comma);
        QString frac = comma < 0 ? QString() : n.mid(comma + 1);
        bool digits = !whole.isEmpty() && !frac.contains(QLatin1Char(','));
        for (QChar c : whole + frac) digits = digits && c.unicode() >= '0' && c.unicode() <= '9';
        if (!digits) return t;   // the amount's own parser tells what is wrong
        frac = frac.leftJustified(zeros, QLatin1Char('0'));
        whole += frac.left(zeros);
        frac = frac.mid(zeros);
        while (whole.size() > 1 && whole.front() == QLatin1Char('0')) whole.remove(0, 1);
        while (frac.endsWith(QLatin1Char('0'))) frac.chop(1);
        return frac.isEmpty() ? whole : whole + QLatin1Char(',') + frac;
    }
    return t;
}

QString FormatGeneral(Currency v)
{
    const uint64_t a = v.Raw() < 0 ? 0 - static_cast<uint64_t>(v.Raw()) : static_cast<uint64_t>(v.Raw());
    // Four decimals without their trailing zeros.
    uint64_t frac = a % 10000;
    int n = 4;
    while (frac != 0 && frac % 10 == 0) {
        frac /= 10;
        --n;
    }
    QString s;
    s.reserve(24);
    if (v.Raw() < 0) s += QLatin1Char('-');
    AppendDigits(s, a / 10000, 1);
    if (frac != 0) {
        s += DecimalPoint();
        AppendDigits(s, frac, n);
    }
    return s;
}

QString FormatCurrency2(Currency v)
{
    static const QString symbol = QChar(0x00A0) + Russian().currencySymbol();
    return FormatGrouped2(v) + symbol;
}

QString FormatGrouped2(Currency v)
{
    // Built in one string: the log and every grid cell of money pass here.
    const QString& group = GroupSeparator();
    const QString& point = DecimalPoint();
    const uint64_t scaled = ScaledAway(v, 2);
    const QString digits = QString::number(scaled / 100);
    QString s;
    s.reserve(digits.size() * (1 + group.size()) + point.size() + 3);
    if (v.Raw() < 0 && scaled != 0) s += QLatin1Char('-');
    AppendGrouped(s, digits, group);
    const int cents = int(scaled % 100);
    s += point;
    s += QChar(u'0' + cents / 10);
    s += QChar(u'0' + cents % 10);
    return s;
}

QString FormatTyped2(Currency v)
{
    return FormatGrouped2(v).replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
}

QString FormatFixed(Currency v, int n)
{
    static const QString point = QStringLiteral(".");
    const uint64_t scaled = ScaledAway(v, n);
    return Digits(v.Raw() < 0 && scaled != 0, scaled, n, point);
}

QString FormatFixedLocale(Currency v, int n)
{
    const uint64_t scaled = ScaledAway(v, n);
    return Digits(v.Raw() < 0 && scaled != 0, scaled, n, DecimalPoint());
}

QString FormatFloat(double v)
{
    return QString::number(v, 'g', 15);
}

QString FormatDate(TDateTime d)
{
    // dd.mm.yyyy, each field padded with zeros.
    const tYMD ymd = DecodeDate(d);
    if (ymd.day < 0 || ymd.month < 0 || ymd.year < 0)
        return QStringLiteral("%1.%2.%3")
            .arg(ymd.day, 2, 10, QLatin1Char('0'))
            .arg(ymd.month, 2, 10, QLatin1Char('0'))
            .arg(ymd.year, 4, 10, QLatin1Char('0'));
    QString s;
    s.reserve(10);
    AppendDigits(s, uint64_t(ymd.day), 2);
    s += QLatin1Char('.');
    AppendDigits(s, uint64_t(ymd.month), 2);
    s += QLatin1Char('.');
    AppendDigits(s, uint64_t(ymd.year), 4);
    return s;
}

QString FormatGroupedInteger(int64_t v)
{
    const uint64_t a = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    QString s;
    if (v < 0) s += QLatin1Char('-');
    AppendGrouped(s, QString::number(a), GroupSeparator());
    return s;
}

QString Quoted(const QString& text)
{
    return QStringLiteral("«") + (text.size() > 60 ? text.left(60) + QStringLiteral("…") : text) + QStringLiteral("»");
}

int64_t ParseInteger(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok, 10);
    if (!ok || t.isEmpty()) {
        if (LooksFractional(t)) Refuse(t, QStringLiteral("не целое число"));
        NotNumber(t);
    }
    return v;
}

namespace {

// ParseDecimal; errors quote `shown`, the text as the user typed it.
Currency ParseDecimalShown(const QString& text, QChar separator, const QString& shown)
{
    const QString t = text.trimmed();
    int i = 0;
    bool neg = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        neg = t[i] == QLatin1Char('-');
        ++i;
    }
    int64_t whole = 0;
    int wholeDigits = 0;       // without leading zeros
    bool anyWhole = false;
    bool tooLarge = false;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
        anyWhole = true;
        if (whole != 0 || t[i] != QLatin1Char('0')) {
            if (++wholeDigits > kMaxWholeDigits) tooLarge = true;
            else whole = whole * 10 + (t[i].unicode() - '0');
        }
        ++i;
    }
    int64_t frac = 0;
    int fracDigits = 0;
    bool sticky = false;     // a non-zero digit beyond the fifth decimal
    int fifth = -1;
    if (i < t.size() && t[i] == separator) {
        ++i;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            const int digit = t[i].unicode() - '0';
            if (fracDigits < 4) frac = frac * 10 + digit;
            else if (fracDigits == 4) fifth = digit;
            else if (digit != 0) sticky = true;
            ++fracDigits;
            ++i;
        }
    }
    if (i != t.size() || (!anyWhole && fracDigits == 0))
        NotNumber(shown);
    if (tooLarge) TooLarge(shown);
    for (int k = fracDigits; k < 4; ++k) frac *= 10;
    int64_t raw = whole * 10000 + frac;
    if (fifth > 5 || (fifth == 5 && (sticky || raw % 2 != 0))) ++raw;
    return Currency::FromRaw(neg ? -raw : raw);
}

} // namespace

Currency ParseDecimal(const QString& text, QChar separator)
{
    return ParseDecimalShown(text, separator, text);
}

int64_t ParseGroupedInteger(const QString& text)
{
    try {
        return ParseInteger(WithoutGrouping(text));
    } catch (const tConversionError&) {
        // Told as typed, with its grouping.
        if (LooksFractional(text)) Refuse(text, QStringLiteral("не целое число"));
        NotNumber(text);
    }
}

Currency ParseSumma2(const QString& text)
{
    QString t = WithoutGrouping(text.trimmed());
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    if (comma >= 0 && t.size() - comma - 1 > 2 && t.lastIndexOf(QLatin1Char(',')) == comma) {
        // Only a number is told about its decimals; other text gets the
        // conversion error below.
        bool digits = true;
        bool beyondKopecks = false;   // a non-zero digit after the second decimal
        for (qsizetype k = comma + 1; k < t.size(); ++k) {
            digits = digits && t[k].isDigit() && t[k].unicode() < 128;
            beyondKopecks = beyondKopecks || (k > comma + 2 && t[k] != QLatin1Char('0'));
        }
        if (digits && beyondKopecks)
            Refuse(text, QStringLiteral("допускается не более двух знаков после запятой (копейки)"));
    }
    return ParseDecimalShown(t, QLatin1Char(','), text);
}

Currency ParseStavka(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return ParseDecimalShown(t, QLatin1Char(','), text);
}

TDateTime ParseDate(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    TDateTime d;
    bool ok = parts.size() == 3 && parts[0].size() <= 2 && parts[1].size() <= 2 && parts[2].size() == 4;
    int day = 0, month = 0, year = 0;
    if (ok) {
        bool a = false, b = false, c = false;
        day = parts[0].toInt(&a);
        month = parts[1].toInt(&b);
        year = parts[2].toInt(&c);
        ok = a && b && c && TryEncodeDate(year, month, day, d);
    }
    if (!ok)
        Refuse(text, QStringLiteral("не дата: нужна существующая дата вида ДД.ММ.ГГГГ"));
    return d;
}
