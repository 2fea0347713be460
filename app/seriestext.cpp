#include "app/seriestext.h"

#include "core/textforms.h"

namespace {

QString Money(Currency v) { return FormatCurrency2(v); }
QString JMoney(Currency v) { return QLatin1Char('"') + FormatFixed(v, 2) + QLatin1Char('"'); }
QString JDate(TDateTime d) { return QLatin1Char('"') + FormatDate(d) + QLatin1Char('"'); }
QString JText(const QString& s)
{
    QString out = s;
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString MetodText(int metod)
{
    return metod == 0 ? QStringLiteral("уменьшение платежа") : QStringLiteral("уменьшение срока");
}

QString PovtorWord(tPovtor p)
{
    switch (p) {
    case tPovtor::Mesyac: return QStringLiteral("month");
    case tPovtor::Kvartal: return QStringLiteral("quarter");
    case tPovtor::God: return QStringLiteral("year");
    case tPovtor::Net: break;
    }
    return QStringLiteral("none");
}

} // namespace

QString PovtorText(tPovtor p)
{
    switch (p) {
    case tPovtor::Mesyac: return QStringLiteral("каждый месяц");
    case tPovtor::Kvartal: return QStringLiteral("каждый квартал");
    case tPovtor::God: return QStringLiteral("каждый год");
    case tPovtor::Net: break;
    }
    return QString();
}

QString SeriesText(const tDosrSeries& s, const tSeriesAnswer& a)
{
    QString out = a.Count == 1
        ? QStringLiteral("Досрочный платеж %1 на %2 (%3)").arg(Money(s.Summa), FormatDate(a.LastData), MetodText(s.Metod))
        : QStringLiteral("Досрочных платежей: %1 по %2, %3 с %4 по %5 (%6)")
              .arg(a.Count)
              .arg(Money(s.Summa), PovtorText(s.Povtor), FormatDate(s.Start), FormatDate(a.LastData), MetodText(s.Metod));
    if (s.Test) out += QStringLiteral(", тестовые");
    out += QLatin1Char('\n');
    if (a.Pogashen)
        out += QStringLiteral("Кредит погашается досрочно: %1\n").arg(FormatDate(a.Konec));
    else
        out += QStringLiteral("Последний платеж по графику: %1\nЕжемесячный платеж: %2\n")
                   .arg(FormatDate(a.Konec), Money(a.NovPlatez));
    out += QStringLiteral("Экономия: %1").arg(Money(a.Ekonomiya));
    if (a.Prejnie) out += QStringLiteral(", из нее от этих платежей %1").arg(Money(a.EkonomiyaSerii));
    out += QLatin1Char('\n');
    if (!a.Notice.isEmpty()) out += a.Notice + QLatin1Char('\n');
    return out;
}

QString SeriesJson(const tDosrSeries& s, const tSeriesAnswer& a)
{
    return QStringLiteral("{\"povtor\": %1, \"start\": %2, \"summa\": %3, \"metod\": %4, \"test\": %5, "
                          "\"planned\": %6, \"count\": %7, \"lastData\": %8, \"pogashen\": %9, ")
               .arg(JText(PovtorWord(s.Povtor)), JDate(s.Start), JMoney(s.Summa),
                    JText(s.Metod == 0 ? QStringLiteral("platez") : QStringLiteral("srok")),
                    s.Test ? QStringLiteral("true") : QStringLiteral("false"))
               .arg(a.Planned)
               .arg(a.Count)
               .arg(JDate(a.LastData), a.Pogashen ? QStringLiteral("true") : QStringLiteral("false"))
        + QStringLiteral("\"konec\": %1, \"novPlatez\": %2, \"ekonomiya\": %3, \"ekonomiyaSerii\": %4, \"notice\": %5}")
              .arg(JDate(a.Konec), JMoney(a.NovPlatez), JMoney(a.Ekonomiya), JMoney(a.EkonomiyaSerii), JText(a.Notice));
}

QString GoalByDateText(const tGoalAnswer& g, TDateTime by)
{
    if (g.Nothing)
        return QStringLiteral("Кредит и без досрочных платежей погашается не позже %1\n").arg(FormatDate(by));
    return QStringLiteral("Чтобы погасить кредит к %1, вносите %2 каждый месяц с %3 с уменьшением срока.\n")
               .arg(FormatDate(by), Money(g.Series.Summa), FormatDate(g.Series.Start))
        + SeriesText(g.Series, g.Result);
}

QString GoalPaymentText(const tGoalAnswer& g, Currency platez)
{
    if (g.Nothing)
        return QStringLiteral("Ежемесячный платеж и так не больше %1\n").arg(Money(platez));
    const QString what = g.Result.Pogashen
        ? QStringLiteral("Только полное погашение: %1 на %2.\n").arg(Money(g.Series.Summa), FormatDate(g.Series.Start))
        : QStringLiteral("Досрочный платеж %1 на %2 с уменьшением платежа сделает ежемесячный платеж не больше %3.\n")
              .arg(Money(g.Series.Summa), FormatDate(g.Series.Start), Money(platez));
    return what + SeriesText(g.Series, g.Result);
}

QString GoalJson(const tGoalAnswer& g)
{
    if (g.Nothing) return QStringLiteral("{\"nothing\": true}\n");
    return QStringLiteral("{\"nothing\": false, \"series\": ") + SeriesJson(g.Series, g.Result) + QStringLiteral("}\n");
}
