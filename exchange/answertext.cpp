#include "exchange/answertext.h"

#include "core/textforms.h"
#include "exchange/jsonwriter.h"

#include <QStringList>

namespace {

QString Money(Currency v) { return FormatCurrency2(v); }

QString MethodText(const QString& title, const tMethodAnswer& m)
{
    return title + QStringLiteral(":\n  ежемесячный платеж: ") + Money(m.NovPlatez)
        + QStringLiteral("\n  последний платеж: ") + FormatDate(m.LastData)
        + QStringLiteral(" (платежей: %1)").arg(m.Payments) + QStringLiteral("\n  новая полная стоимость: ")
        + Money(m.NovS) + QStringLiteral("\n  экономия: ") + Money(m.Ekonomiya) + QLatin1Char('\n');
}

tJsonObject MethodJson(const tMethodAnswer& m)
{
    return tJsonObject()
        .Money("novPlatez", m.NovPlatez)
        .Date("lastData", m.LastData)
        .Add("payments", m.Payments)
        .Money("novS", m.NovS)
        .Money("ekonomiya", m.Ekonomiya);
}

} // namespace

QString PayoffDayText(const tPayoffAnswer& a)
{
    return QStringLiteral("К оплате в этот день: %1, из них платеж по графику %2 и досрочно %3")
        .arg(Money(a.Itogo()), Money(a.Platez), Money(a.Summa));
}

QString PayoffText(const tPayoffAnswer& a)
{
    // On a payment date the payment is due too: the whole sum comes first.
    const QString first = a.Platez.IsZero()
        ? QStringLiteral("Погасить полностью на %1: %2").arg(FormatDate(a.Data), Money(a.Summa))
        : FormatDate(a.Data) + QStringLiteral(". ") + PayoffDayText(a);
    return first + QStringLiteral("\nОстаток долга: %1\nПроценты: %2\n").arg(Money(a.Ostatok), Money(a.Procent));
}

QString PayoffJson(const tPayoffAnswer& a)
{
    return tJsonObject()
               .Date("data", a.Data)
               .Money("summa", a.Summa)
               .Money("ostatok", a.Ostatok)
               .Money("procent", a.Procent)
               .Money("platez", a.Platez)
               .Money("itogo", a.Itogo())
               .Json()
        + QLatin1Char('\n');
}

QString YearsText(const std::vector<tYearLine>& years)
{
    QString out = QStringLiteral("Год,Проценты,Тело кредита,Всего уплачено\n");
    bool tests = false;
    for (const tYearLine& y : years) {
        out += (y.Year == 0 ? QStringLiteral("Итого") : QString::number(y.Year)) + QLatin1Char(',')
            + QLatin1Char('"') + Money(y.Procent) + QStringLiteral("\",\"") + Money(y.Telo) + QStringLiteral("\",\"")
            + Money(y.Platez) + QLatin1Char('"');
        if (y.Year != 0 && y.TestRows > 0) {
            out += QStringLiteral(" *");
            tests = true;
        }
        out += QLatin1Char('\n');
    }
    if (tests) out += QStringLiteral("* в году есть пробные платежи: они не учтены\n");
    return out;
}

QString YearsJson(const std::vector<tYearLine>& years)
{
    QStringList rows;
    for (const tYearLine& y : years)
        rows << tJsonObject()
                    .Add("year", y.Year == 0 ? JsonString(QStringLiteral("total")) : QString::number(y.Year))
                    .Money("procent", y.Procent)
                    .Money("telo", y.Telo)
                    .Money("platez", y.Platez)
                    .Add("testRows", y.TestRows)
                    .Json();
    return tJsonObject().Add("years", JsonArray(rows, QStringLiteral(",\n  "), QStringLiteral("[\n  "))).Json()
        + QLatin1Char('\n');
}

QString CompareText(const tCompareAnswer& c)
{
    return QStringLiteral("Досрочный платеж %1 на %2\n\n").arg(Money(c.Summa), FormatDate(c.Data))
        + MethodText(QStringLiteral("Уменьшение ежемесячного платежа"), c.Platez) + QLatin1Char('\n')
        + MethodText(QStringLiteral("Уменьшение срока кредита"), c.Srok);
}

QString CompareOwnSavingText(const tCompareAnswer& c)
{
    // Each method's saving is against the loan without any repayment, so
    // with earlier ones it is mostly theirs.
    if (c.EkonomiyaDo.IsZero()) return QString();
    return QStringLiteral("Досрочные платежи, уже внесенные в график, экономят %1. Этот платеж добавит к экономии "
                          "%2 при уменьшении ежемесячного платежа или %3 при уменьшении срока.\n")
        .arg(Money(c.EkonomiyaDo), Money(c.Platez.Ekonomiya - c.EkonomiyaDo), Money(c.Srok.Ekonomiya - c.EkonomiyaDo));
}

QString CompareJson(const tCompareAnswer& c)
{
    return tJsonObject()
               .Date("data", c.Data)
               .Money("summa", c.Summa)
               .Add("platez", MethodJson(c.Platez))
               .Add("srok", MethodJson(c.Srok))
               .Json()
        + QLatin1Char('\n');
}
