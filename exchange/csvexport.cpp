#include "exchange/csvexport.h"

#include "engine/kredit.h"
#include "engine/schedulelines.h"
#include "core/cp1251.h"
#include "core/errors.h"
#include "core/textforms.h"


QString CsvHeader()
{
    return QStringLiteral("Номер,Дата,Тело кредита,Проценты,К оплате,Остаток");
}

QString CsvRowLabel(const tScheduleLine& line)
{
    const QString num = QString::number(line.Num);
    switch (line.Kind) {
    case 1: return QStringLiteral("*(УС)");
    case 2: return num + QStringLiteral("*(УС)");
    case 5: return QStringLiteral("*(УП)");
    case 6: return num + QStringLiteral("*(УП)");
    default: return num;
    }
}

QString CsvRowLine(const tKredit& k, int i)
{
    const auto quoted = [](Currency v) { return QLatin1Char('"') + FormatGrouped2(v) + QLatin1Char('"'); };
    const tScheduleLine line = ScheduleLine(k, i);
    return CsvRowLabel(line) + QLatin1Char(',') + FormatDate(line.DataWS) + QLatin1Char(',')
        + quoted(line.Telo) + QLatin1Char(',') + quoted(line.ProcentOkr) + QLatin1Char(',')
        + quoted(line.Platez) + QLatin1Char(',') + quoted(line.OstatokOkr);
}

QStringList CsvExportLines(const tKredit& k)
{
    QStringList lines{CsvHeader()};
    const int last = ScheduleLastLine(k);
    for (int i = 0; i <= last; ++i)
        lines << CsvRowLine(k, i);
    return lines;
}

QByteArray CsvExportBytes(const tKredit& k)
{
    const QString text = CsvExportLines(k).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    return ToCp1251(text, QStringLiteral("Экспорт в CSV"));
}

QString ProposedCsvName(const QString& kreditName)
{
    QString name;
    for (const QChar c : kreditName) {
        const bool bad = c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("\\/:*?\"<>|").contains(c);
        name += bad ? QLatin1Char('_') : c;
    }
    while (!name.isEmpty() && (name.front() == QLatin1Char('.') || name.front().isSpace())) name.remove(0, 1);
    while (!name.isEmpty() && (name.back() == QLatin1Char('.') || name.back().isSpace())) name.chop(1);
    if (name.isEmpty()) name = QStringLiteral("График");
    return name + QStringLiteral(".csv");
}
