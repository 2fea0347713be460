#include "calendar/calendarcheck.h"

#include "core/datetime.h"
#include "core/errors.h"

#include <QList>
#include <QRegularExpression>
#include <QSet>

namespace {

[[noreturn]] void Bad(qsizetype lineNo, const QString& what)
{
    if (lineNo <= 0) throw tError(QStringLiteral("это не производственный календарь: %1").arg(what));
    throw tError(QStringLiteral("это не производственный календарь: строка %1: %2").arg(lineNo).arg(what));
}

// A year, then twelve quoted month fields, each followed by a comma; what
// follows December's comma (the year's totals) is not read.
const QRegularExpression& YearLine()
{
    static const QRegularExpression re([] {
        QString p = QStringLiteral("^([1-9][0-9]{0,3})");
        for (int m = 0; m < 12; ++m) p += QStringLiteral(",\"([^\"]*)\"");
        return p + QStringLiteral(",");
    }());
    return re;
}

// One element: a day number, optionally marked '*' (a shortened working
// day) or '+' (a day off moved here).
const QRegularExpression& Element()
{
    static const QRegularExpression re(QStringLiteral("\\A([1-9][0-9]?)([*+]?)\\z"));
    return re;
}

QString Shown(const QString& text)
{
    return text.size() > 40 ? text.left(40) + QStringLiteral("…") : text;
}

const char* const kMonthNames[] = {"", "январе", "феврале", "марте", "апреле", "мае", "июне",
                                   "июле", "августе", "сентябре", "октябре", "ноябре", "декабре"};

// A year as a real production calendar has it: between 100 and 140 days
// off (the real ones hold 114 to 119), no more than 14 of them in a row
// (the New Year holidays with their weekends are the longest, 10 or 11),
// and working days in every month. A file that marks every day off would
// otherwise move every payment past the years it covers.
void CheckPlausible(const tCalendarItem& item, qsizetype lineNo)
{
    const int god = item.lGod;
    int count = 0;
    int run = 0;
    for (int month = 1; month <= 12; ++month) {
        const int days = DaysInAMonth(god, month);
        QList<bool> off(days + 1, false);
        if (!item.lMesyac[month].isEmpty())
            for (const QString& e : item.lMesyac[month].split(QLatin1Char(','))) off[e.toInt()] = true;
        if (off.count(true) == days)
            Bad(lineNo, QStringLiteral("год %1: в %2 нет ни одного рабочего дня").arg(god).arg(QString::fromUtf8(kMonthNames[month])));
        for (int day = 1; day <= days; ++day) {
            run = off[day] ? run + 1 : 0;
            count += off[day] ? 1 : 0;
            if (run > 14)
                Bad(lineNo, QStringLiteral("год %1: больше 14 выходных дней подряд (по %2.%3) — так не бывает")
                                .arg(god).arg(day, 2, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0')));
        }
    }
    if (count < 100 || count > 140)
        Bad(lineNo, QStringLiteral("год %1: %2 выходных дней, а в производственном календаре их от 100 до 140").arg(god).arg(count));
}

} // namespace

tCalendar CheckedCalendar(const QByteArray& data)
{
    if (data.isEmpty()) Bad(0, QStringLiteral("файл пуст"));
    if (data.contains('\0')) Bad(0, QStringLiteral("двоичные данные"));
    QList<QByteArray> lines = data.split('\n');
    if (lines.last().isEmpty()) lines.removeLast();
    for (QByteArray& l : lines)
        if (l.endsWith('\r')) l.chop(1);

    if (lines.isEmpty() || lines[0].trimmed().isEmpty()) Bad(1, QStringLiteral("нет строки заголовка"));
    if (YearLine().match(QString::fromLatin1(lines[0])).hasMatch())
        Bad(1, QStringLiteral("нет строки заголовка, сразу идёт год"));
    if (lines.size() < 2) Bad(0, QStringLiteral("нет ни одного года"));

    tCalendar cal;
    QSet<int> years;
    for (qsizetype n = 1; n < lines.size(); ++n) {
        const QString line = QString::fromLatin1(lines[n]);
        const QRegularExpressionMatch m = YearLine().match(line);
        if (!m.hasMatch())
            Bad(n + 1, QStringLiteral("«%1» — не строка года с двенадцатью месяцами в кавычках").arg(Shown(line)));
        tCalendarItem item;
        const int god = m.captured(1).toInt();
        if (years.contains(god)) Bad(n + 1, QStringLiteral("год %1 указан повторно").arg(god));
        years.insert(god);
        item.lGod = static_cast<uint16_t>(god);
        for (int month = 1; month <= 12; ++month) {
            const QString field = m.captured(month + 1);
            if (field.isEmpty()) continue;
            QStringList kept;
            for (const QString& e : field.split(QLatin1Char(','))) {
                const QRegularExpressionMatch em = Element().match(e);
                const int day = em.hasMatch() ? em.captured(1).toInt() : 0;
                if (!em.hasMatch() || day > DaysInAMonth(god, month))
                    Bad(n + 1, QStringLiteral("месяц %1 года %2: «%3» — не день месяца").arg(month).arg(god).arg(Shown(e)));
                // A shortened day is a working day; a moved day off stays one.
                if (em.captured(2) != QLatin1String("*")) kept << em.captured(1);
            }
            item.lMesyac[month] = kept.join(QLatin1Char(','));
        }
        CheckPlausible(item, n + 1);
        AppendCalendarYear(cal, std::move(item));
    }
    return cal;
}
