/*
 * Turns the yearly totals into CSV lines: a header, one line per year and a total line.
 * YearsCsvBytes joins these with CR LF and encodes them in code page 1251.
 */
#include "exchange/yearsexport.h"

#include "core/cp1251.h"
#include "core/textforms.h"

QStringList YearsCsvLines(const std::vector<tYearLine>& years)
{
    // Quoted because the grouped money text contains a comma, the CSV separator.
    const auto quoted = [](Currency v) { return QLatin1Char('"') + FormatGrouped2(v) + QLatin1Char('"'); };
    QStringList lines{QStringLiteral("Год,Проценты,Тело кредита,Всего уплачено,Пробных платежей (не учтены)")};
    for (const tYearLine& y : years)
        lines << (y.Year == 0 ? QStringLiteral("Итого") : QString::number(y.Year)) + QLatin1Char(',')
                + quoted(y.Procent) + QLatin1Char(',') + quoted(y.Telo) + QLatin1Char(',') + quoted(y.Platez)
                + QLatin1Char(',') + QString::number(y.TestRows);
    return lines;
}

QByteArray YearsCsvBytes(const std::vector<tYearLine>& years)
{
    // A CR LF also ends the last line.
    return ToCp1251(YearsCsvLines(years).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"),
                    QStringLiteral("Проценты по годам"));
}
