#include "core/datetime.h"

#include "core/errors.h"

#include <QDate>
#include <algorithm>

namespace {

// Days from 1970-01-01 for a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// 1899-12-30 counted from 1970-01-01.
constexpr int64_t kEpochShift = -25569;

} // namespace

bool TryEncodeDate(int year, int month, int day, TDateTime& out)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month))
        return false;
    out = TDateTime::FromDays(static_cast<int32_t>(DaysFromCivil(year, month, day) - kEpochShift));
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime d;
    if (TryEncodeDate(year, month, day, d)) return d;
    // Dates are computed from what the user typed (a term that runs past
    // the year 9999, a repayment date): it is the input that is refused.
    if (year < 1 || year > 9999)
        throw tInputError(QStringLiteral("Дата выходит за пределы календаря (01.01.0001–31.12.9999): "
                                         "год %1. Уменьшите срок или выберите более раннюю дату.").arg(year));
    throw tInputError(QStringLiteral("Такой даты нет: %1.%2.%3")
                          .arg(day, 2, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'))
                          .arg(year, 4, 10, QLatin1Char('0')));
}

tYMD DecodeDate(TDateTime dt)
{
    int64_t z = static_cast<int64_t>(dt.Days()) + kEpochShift + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

TDateTime IncMonth(TDateTime d, int months)
{
    return IncMonth(DecodeDate(d), months);
}

TDateTime IncMonth(const tYMD& ymd, int months)
{
    int total = ymd.year * 12 + (ymd.month - 1) + months;
    int year = total / 12;
    int month = total % 12 + 1;
    if (total < 0) { year = (total - 11) / 12; month = total - year * 12 + 1; }
    const int day = std::min(ymd.day, DaysInAMonth(year, month));
    // The day exists by construction: only the year can be out of range,
    // which EncodeDate refuses with its message.
    if (year < 1 || year > 9999) return EncodeDate(year, month, day);
    return TDateTime::FromDays(static_cast<int32_t>(DaysFromCivil(year, unsigned(month), unsigned(day)) - kEpochShift));
}

QDate ToQDate(TDateTime d)
{
    return QDate(1899, 12, 30).addDays(d.Days());
}

TDateTime FromQDate(const QDate& q)
{
    return TDateTime::FromDays(static_cast<int32_t>(QDate(1899, 12, 30).daysTo(q)));
}
