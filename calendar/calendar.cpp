#include "calendar/calendar.h"

#include "calendar/projectedyear.h"

#include "core/cp1251.h"
#include "core/errors.h"
#include "core/progfiles.h"
#include "core/settings.h"
#include "core/smallfile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>

namespace {

// The lines of the file without their line ends (CR LF or LF). A line end
// after the last line does not start another line.
QList<QByteArray> SplitLines(const QByteArray& data)
{
    QList<QByteArray> lines = data.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QByteArray& l : lines)
        if (l.endsWith('\r')) l.chop(1);
    return lines;
}

// A decimal integer, blanks around it allowed; false for anything else.
bool ParseDecimal(const QByteArray& text, long long& value)
{
    const QByteArray t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    if (i >= t.size()) return false;
    long long v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        v = v * 10 + (t[i] - '0');
        if (v > 1000000000LL) return false;
    }
    value = negative ? -v : v;
    return true;
}

// One month field: every '+' (a day off moved here) removed, every element
// ending in '*' (a shortened working day) dropped.
QString CleanMonth(QByteArray field)
{
    field.replace('+', QByteArray());
    QList<QByteArray> kept;
    for (const QByteArray& element : field.split(','))
        if (!element.endsWith('*')) kept << element;
    return QString::fromLatin1(kept.join(','));
}

QString CalendarError(const QString& path, qsizetype lineNo, const QString& what)
{
    return QStringLiteral("Файл календаря \"%1\", строка %2: %3")
        .arg(QDir::toNativeSeparators(path)).arg(lineNo).arg(what);
}

} // namespace

void LoadCalendarFile(const QString& path, tCalendar& cal)
{
    cal.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw tError(QStringLiteral("Не удалось открыть файл календаря \"%1\": %2")
                         .arg(QDir::toNativeSeparators(path), FileErrorText(f.errorString())));
    QByteArray data;
    if (!ReadSmallFile(f, data)) {
        if (data.size() > kSmallFileCap)
            throw tError(QStringLiteral("Файл календаря \"%1\" больше %2 МиБ: это не производственный календарь")
                             .arg(QDir::toNativeSeparators(path)).arg(kSmallFileCap / (1024 * 1024)));
        throw tError(QStringLiteral("Не удалось прочитать файл календаря \"%1\": %2")
                         .arg(QDir::toNativeSeparators(path), FileErrorText(f.errorString())));
    }
    f.close();

    const QList<QByteArray> lines = SplitLines(data);
    // Line 1 is a header, whatever it holds.
    for (qsizetype n = 1; n < lines.size(); ++n) {
        QByteArray l = lines[n];
        const qsizetype comma = l.indexOf(',');
        const QByteArray godText = comma < 0 ? QByteArray() : l.left(comma);
        long long god = 0;
        if (!ParseDecimal(godText, god)) {
            QString shown = FromCp1251(godText);
            if (shown.size() > 40) shown = shown.left(40) + QStringLiteral("…");
            throw tError(CalendarError(path, n + 1,
                QStringLiteral("'%1' не является допустимым целым числом (год)").arg(shown)));
        }
        // Dates exist for years 1..9999 only; a wider value would wrap
        // silently into some other year.
        if (god < 1 || god > 9999)
            throw tError(CalendarError(path, n + 1,
                QStringLiteral("год %1 вне допустимого диапазона 1..9999").arg(god)));

        tCalendarItem item;
        item.lGod = static_cast<uint16_t>(god);
        // l now starts with the comma, then January's opening quote.
        l.remove(0, comma);
        for (int m = 1; m <= 12; ++m) {
            // Each field ends at the first quote directly followed by a comma;
            // its text starts after the leading comma and opening quote.
            const qsizetype q = l.indexOf("\",");
            if (q < 0) break; // no closing pair: this month and the rest stay empty
            item.lMesyac[m] = CleanMonth(q > 2 ? l.mid(2, q - 2) : QByteArray());
            l.remove(0, q + 1);
        }
        AppendCalendarYear(cal, std::move(item));
    }
}

void LoadCalendar(const tSettings& settings, const QString& progDir, tCalendar& cal)
{
    if (settings.Calendar.isEmpty()) return;
    const QString path = CalendarPath(progDir, settings.Calendar);
    if (!QFileInfo(path).isFile()) return;
    LoadCalendarFile(path, cal);
}

namespace {

// Whether a month's text lists day as a whole element: day 1 never matches
// 11, 21 or 01. Read in place, without building text: for a year added by
// hand, which has no table.
bool ListsDay(const QString& days, int day)
{
    const char16_t tens = day >= 10 ? char16_t(u'0' + day / 10) : 0;
    const char16_t ones = char16_t(u'0' + day % 10);
    const qsizetype width = tens ? 2 : 1;
    const qsizetype size = days.size();
    for (qsizetype start = 0; start <= size;) {
        qsizetype end = days.indexOf(QLatin1Char(','), start);
        if (end < 0) end = size;
        if (end - start == width
            && (tens ? days[start] == tens && days[start + 1] == ones : days[start] == ones))
            return true;
        start = end + 1;
    }
    return false;
}

// The days of a month's text as bits: an element counts when it is a day
// number 1..31 written as ListsDay matches it (no leading zero, nothing
// else), so that the table and the text always agree.
uint32_t DaysBits(const QString& days)
{
    uint32_t bits = 0;
    const qsizetype size = days.size();
    for (qsizetype start = 0; start <= size;) {
        qsizetype end = days.indexOf(QLatin1Char(','), start);
        if (end < 0) end = size;
        const qsizetype width = end - start;
        int day = 0;
        bool digits = width >= 1 && width <= 2 && days[start] != u'0';
        for (qsizetype i = start; digits && i < end; ++i) {
            digits = days[i] >= u'0' && days[i] <= u'9';
            day = day * 10 + (days[i].unicode() - u'0');
        }
        if (digits && day >= 1 && day <= 31) bits |= 1u << day;
        start = end + 1;
    }
    return bits;
}

// The first year of the calendar that has the number year, or nullptr. A
// calendar read from a file lists its years in ascending order, each once:
// the year is found by its number (at its place when the years run without
// a gap), and a year after the last one, which every payment date of a
// long loan asks about, costs one comparison. Any other calendar is
// searched from its first year.
const tCalendarItem* FindYear(const tCalendar& cal, int year)
{
    if (cal.empty()) return nullptr;
    if (cal.back().Indexed && cal.back().Ascending) {
        if (year < cal.front().lGod || year > cal.back().lGod) return nullptr;
        const size_t at = size_t(year - cal.front().lGod);
        if (at < cal.size() && cal[at].lGod == year) return &cal[at];
        const auto it = std::lower_bound(cal.begin(), cal.end(), year,
                                         [](const tCalendarItem& c, int y) { return c.lGod < y; });
        return it != cal.end() && it->lGod == year ? &*it : nullptr;
    }
    for (const tCalendarItem& item : cal)
        if (item.lGod == year) return &item;
    return nullptr;
}

} // namespace

void AppendCalendarYear(tCalendar& cal, tCalendarItem item)
{
    for (int m = 1; m <= 12; ++m) item.DaysOff[m] = DaysBits(item.lMesyac[m]);
    item.DaysOff[0] = 0;
    item.Indexed = true;
    item.Ascending = cal.empty() || (cal.back().Indexed && cal.back().Ascending && cal.back().lGod < item.lGod);
    cal.push_back(std::move(item));
}

namespace {

// The calendar's day-off test of a date already decoded.
bool IsCalendarDayOff(const tCalendar& cal, const tYMD& ymd, TDateTime date)
{
    if (const tCalendarItem* item = FindYear(cal, ymd.year))
        return item->Indexed ? (item->DaysOff[ymd.month] >> ymd.day) & 1u : ListsDay(item->lMesyac[ymd.month], ymd.day);
    // A year the file does not list yet (the file ends, or there is none
    // at all) still has its weekends and the Labor Code's holidays. Past
    // 9999 no date exists to project; a search that runs there only needs
    // to end.
    if (ymd.year < 1 || ymd.year > 9999) return DayOfTheWeek(date) >= 6;
    return IsProjectedDayOff(ymd);
}

// The days off of the month of ymd as bits (bit d: day d), when the month
// has such a table: a year of a loaded file, or a projected one.
const uint32_t* MonthDaysOff(const tCalendar& cal, const tYMD& ymd)
{
    if (const tCalendarItem* item = FindYear(cal, ymd.year))
        return item->Indexed ? &item->DaysOff[ymd.month] : nullptr;
    if (ymd.year < 1 || ymd.year > 9999) return nullptr;
    return &ProjectedYearAtHand(ymd.year)[ymd.month];
}

} // namespace

bool IsVyhodnoyDay(const tCalendar& cal, bool useCalendar, TDateTime date)
{
    if (!useCalendar) return DayOfTheWeek(date) >= 6;
    return IsCalendarDayOff(cal, DecodeDate(date), date);
}

TDateTime WorkingDayFrom(const tCalendar& cal, bool useCalendar, TDateTime date)
{
    if (!useCalendar) {
        // Saturday moves on two days, Sunday one.
        const int w = DayOfTheWeek(date);
        return w >= 6 ? IncDay(date, 8 - w) : date;
    }
    return WorkingDayFrom(cal, useCalendar, date, DecodeDate(date));
}

TDateTime WorkingDayFrom(const tCalendar& cal, bool useCalendar, TDateTime date, tYMD ymd)
{
    if (!useCalendar) return WorkingDayFrom(cal, false, date);
    // Most dates find their working day in their own month: the first
    // working day from ymd.day to the month's end is the lowest bit of the
    // month's working days at or above it, found without trying each day.
    if (const uint32_t* off = MonthDaysOff(cal, ymd)) {
        const int last = DaysInAMonth(ymd.year, ymd.month);
        const uint32_t toEnd = last >= 31 ? ~0u : (2u << last) - 1;
        const uint32_t from = ~((1u << ymd.day) - 1);
        if (const uint32_t working = ~*off & toEnd & from)
            return IncDay(date, __builtin_ctz(working) - ymd.day);
    }
    // No real calendar has a month without working days. One that shows
    // none in the 31 days from the date (a file edited by hand) is not
    // believed there: Saturday and Sunday decide instead. The day is
    // decoded once and stepped forward as year, month and day.
    for (int step = 0; step <= kMaxDaysOffInARow; ++step) {
        const TDateTime day = IncDay(date, step);
        if (!IsCalendarDayOff(cal, ymd, day)) return day;
        if (++ymd.day > DaysInAMonth(ymd.year, ymd.month)) {
            ymd.day = 1;
            if (++ymd.month > 12) {
                ymd.month = 1;
                ++ymd.year;
            }
        }
    }
    return WorkingDayFrom(cal, false, date);
}

tCalendarYears CalendarYears(const tCalendar& cal)
{
    tCalendarYears y;
    for (const tCalendarItem& item : cal) {
        if (y.First == 0 || item.lGod < y.First) y.First = item.lGod;
        if (item.lGod > y.Last) y.Last = item.lGod;
    }
    return y;
}

QString CalendarYearsText(const tCalendar& cal)
{
    const tCalendarYears y = CalendarYears(cal);
    if (y.Last == 0) return QString();
    if (y.First == y.Last) return QString::number(y.Last);
    return QStringLiteral("%1–%2").arg(y.First).arg(y.Last);
}
