#include "exchange/answertext.h"

#include "core/textforms.h"

#include <QStringList>

namespace {

QString Money(Currency v) { return FormatCurrency2(v); }
QString JMoney(Currency v) { return QLatin1Char('"') + FormatFixed(v, 2) + QLatin1Char('"'); }
QString JDate(TDateTime d) { return QLatin1Char('"') + FormatDate(d) + QLatin1Char('"'); }

QString MethodText(const QString& title, const tMethodAnswer& m)
{
    return title + QStringLiteral(":\n  ежемесячный платеж: ") + Money(m.NovPlatez)
        + QStringLiteral("\n  последний платеж: ") + FormatDate(m.LastData)
        + QStringLiteral(" (платежей: %1)").arg(m.Payments) + QStringLiteral("\n  новая полная стоимость: ")
        + Money(m.NovS) + QStringLiteral("\n  экономия: ") + Money(m.Ekonomiya) + QLatin1Char('\n');
}

QString MethodJson(const tMethodAnswer& m)
{
    return QStringLiteral("{\"novPlatez\": %1, \"lastData\": %2, \"payments\": %3, \"novS\": %4, \"ekonomiya\": %5}")
        .arg(JMoney(m.NovPlatez), JDate(m.LastData)).arg(m.Payments).arg(JMoney(m.NovS), JMoney(m.Ekonomiya));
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
    return QStringLiteral("{\"data\": %1, \"summa\": %2, \"ostatok\": %3, \"procent\": %4, \"platez\": %5, "
                          "\"itogo\": %6}\n")
        .arg(JDate(a.Data), JMoney(a.Summa), JMoney(a.Ostatok), JMoney(a.Procent), JMoney(a.Platez),
             JMoney(a.Itogo()));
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
        rows << QStringLiteral("{\"year\": %1, \"procent\": %2, \"telo\": %3, \"platez\": %4, \"testRows\": %5}")
                    .arg(y.Year == 0 ? QStringLiteral("\"total\"") : QString::number(y.Year), JMoney(y.Procent),
                         JMoney(y.Telo), JMoney(y.Platez))
                    .arg(y.TestRows);
    return QStringLiteral("{\"years\": [\n  ") + rows.join(QStringLiteral(",\n  ")) + QStringLiteral("]}\n");
}

QString CompareText(const tCompareAnswer& c)
{
    return QStringLiteral("Досрочный платеж %1 на %2\n\n").arg(Money(c.Summa), FormatDate(c.Data))
        + MethodText(QStringLiteral("Уменьшение ежемесячного платежа"), c.Platez) + QLatin1Char('\n')
        + MethodText(QStringLiteral("Уменьшение срока кредита"), c.Srok);
}

QString CompareJson(const tCompareAnswer& c)
{
    return QStringLiteral("{\"data\": %1, \"summa\": %2, \"platez\": %3, \"srok\": %4}\n")
        .arg(JDate(c.Data), JMoney(c.Summa), MethodJson(c.Platez), MethodJson(c.Srok));
}
