#include "exchange/seriestext.h"

#include "core/platezitem.h"
#include "core/textforms.h"
#include "exchange/jsonwriter.h"

namespace {

QString Money(Currency v) { return FormatCurrency2(v); }

QString MetodText(int metod)
{
    return metod == DosrMetod::Platez ? QStringLiteral("уменьшение платежа") : QStringLiteral("уменьшение срока");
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

namespace {

tJsonObject SeriesObject(const tDosrSeries& s, const tSeriesAnswer& a)
{
    return tJsonObject()
        .Text("povtor", PovtorWord(s.Povtor))
        .Date("start", s.Start)
        .Money("summa", s.Summa)
        .Text("metod", s.Metod == DosrMetod::Platez ? QStringLiteral("platez") : QStringLiteral("srok"))
        .Bool("test", s.Test)
        .Add("planned", a.Planned)
        .Add("count", a.Count)
        .Date("lastData", a.LastData)
        .Bool("pogashen", a.Pogashen)
        .Date("konec", a.Konec)
        .Money("novPlatez", a.NovPlatez)
        .Money("ekonomiya", a.Ekonomiya)
        .Money("ekonomiyaSerii", a.EkonomiyaSerii)
        .Text("notice", a.Notice);
}

} // namespace

QString SeriesJson(const tDosrSeries& s, const tSeriesAnswer& a)
{
    return SeriesObject(s, a).Json();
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
    tJsonObject o;
    o.Bool("nothing", g.Nothing);
    if (!g.Nothing) o.Add("series", SeriesObject(g.Series, g.Result));
    return o.Json() + QLatin1Char('\n');
}
