#include "exchange/csvexport.h"

#include "engine/kredit.h"
#include "engine/textforms.h"

#include <algorithm>

QString CsvHeader()
{
    return QStringLiteral("Номер,Дата,Тело кредита,Проценты,К оплате,Остаток");
}

QString CsvRowLabel(const tKredit& k, int i)
{
    const QString num = QString::number(k.GetNum(i));
    switch (k.GetDosroch(i)) {
    case 1: return QStringLiteral("*(УС)");
    case 2: return num + QStringLiteral("*(УС)");
    case 5: return QStringLiteral("*(УП)");
    case 6: return num + QStringLiteral("*(УП)");
    default: return num;
    }
}

QString CsvRowLine(const tKredit& k, int i)
{
    const auto quoted = [](Currency v) { return QLatin1Char('"') + FormatCurrency2(v) + QLatin1Char('"'); };
    return CsvRowLabel(k, i) + QLatin1Char(',') + FormatDate(k.GetDataWS(i)) + QLatin1Char(',')
        + quoted(k.TeloKr(i)) + QLatin1Char(',') + quoted(k.GetProcentOkr(i)) + QLatin1Char(',')
        + quoted(k.GetEzemesPlatez(i)) + QLatin1Char(',') + quoted(k.GetOstatokOkr(i));
}

QStringList CsvExportLines(const tKredit& k)
{
    QStringList lines{CsvHeader()};
    const int last = std::min(k.LastPlatez(), k.PlatezCount() - 1);
    for (int i = 0; i <= last; ++i)
        lines << CsvRowLine(k, i);
    return lines;
}
