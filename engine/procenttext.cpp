#include "engine/procenttext.h"

#include "core/textforms.h"

#include <QStringList>

namespace {

const QChar kNbsp(0x00A0);

QString M4(Currency v)
{
    return FormatFixedLocale(v, 4);
}

// A product stored to four decimals.
QString Stored(Currency v)
{
    return v.IsZero() ? M4(v) : M4(v) + QChar(0x2026);
}

int TermDays(const tProcentTerm& t)
{
    int days = 0;
    for (int p = 0; p < t.PartCount; ++p) days += t.Part[p].Days;
    return days;
}

// "Остаток B × R % × (d1 / y1 + d2 / y2) = p1… + p2… = I": the parts
// without days are left out, their value is 0.
QString Formula(const tProcentTerm& t)
{
    QStringList ratios;
    QStringList values;
    Currency sum;
    for (int p = 0; p < t.PartCount; ++p) {
        const tProcentPart& part = t.Part[p];
        sum += part.Value;
        if (part.Days == 0 && t.PartCount > 1) continue;
        ratios << QStringLiteral("%1 / %2").arg(part.Days).arg(part.DaysInYear);
        values << Stored(part.Value);
    }
    QString text = QStringLiteral("Остаток %1 × %2%3% × ").arg(FormatCurrency2(t.Ostatok), FormatGeneral(t.Stavka), kNbsp);
    if (ratios.size() > 1)
        text += QLatin1Char('(') + ratios.join(QStringLiteral(" + ")) + QStringLiteral(") = ")
              + values.join(QStringLiteral(" + ")) + QStringLiteral(" = ") + M4(sum);
    else
        text += ratios.value(0) + QStringLiteral(" = ") + values.value(0);
    return text;
}

// The New Year inside the period: each year's days on its own length.
QString NewYearLine(const tProcentTerm& t)
{
    if (t.PartCount < 2 || t.Part[0].Days == 0 || t.Part[1].Days == 0 || t.Part[0].Year == t.Part[1].Year)
        return QString();
    return QStringLiteral("Период разделен по Новому году: %1 дн. %2 года из %3, %4 дн. %5 года из %6")
        .arg(t.Part[0].Days).arg(t.Part[0].Year).arg(t.Part[0].DaysInYear)
        .arg(t.Part[1].Days).arg(t.Part[1].Year).arg(t.Part[1].DaysInYear);
}

void TermLines(const tProcentTerm& t, bool moved, QStringList& out)
{
    const QString from = FormatDate(IncDay(t.DataStart, 1));
    const QString to = FormatDate(t.DataEnd);
    switch (t.Kind) {
    case tProcentTerm::tKind::NoRate:
        out << QStringLiteral("Ставка 0%1%: проценты не начисляются").arg(kNbsp);
        return;
    case tProcentTerm::tKind::NotAMonth:
        out << QStringLiteral("Период с %1 по %2 длиннее месяца: проценты за него не начисляются").arg(from, to);
        return;
    case tProcentTerm::tKind::Accrued:
        break;
    }
    const int days = TermDays(t);
    if (days == 0)
        out << QStringLiteral("Период по %1: 0 дн.").arg(to);
    else
        out << (moved ? QStringLiteral("Платеж перенесен на рабочий день, еще %3 дн. с %1 по %2:")
                      : QStringLiteral("Период с %1 по %2: %3 дн."))
                   .arg(from, to).arg(days);
    out << Formula(t);
    const QString newYear = NewYearLine(t);
    if (!newYear.isEmpty()) out << newYear;
    if (t.AddNeopl && !t.Neopl.IsZero())
        out << QStringLiteral("+ неоплаченные проценты прошлого платежа %1 = %2").arg(M4(t.Neopl), M4(t.Procent));
    const tTenevoyStep& s = t.Tenevoy;
    out << QStringLiteral("из теневого счета +%1 (было %2, округление до копеек +%3, стало %4)")
               .arg(M4(s.Add), M4(s.Do), M4(s.Gain), M4(s.Posle));
}

} // namespace

QString ProcentExplainText(const tScheduleLine& line)
{
    const tProcentExplain& why = line.Explain;
    if (why.IsEmpty()) return QString();
    QStringList out;
    for (int i = 0; i < why.TermCount; ++i) TermLines(why.Term[i], i > 0, out);
    if (why.TermCount > 1)
        out << QStringLiteral("Проценты строки: %1 + %2 = %3")
                   .arg(M4(why.Term[0].Result), M4(why.Term[1].Result), M4(why.Term[0].Result + why.Term[1].Result));
    if (why.Capped)
        out << QStringLiteral("Платеж меньше процентов: в их счет идет весь платеж %1, неоплаченные проценты %2 "
                              "переходят на следующий платеж")
                   .arg(FormatCurrency2(why.Procent), M4(why.Neopl));
    if (!why.Deducted.IsZero())
        out << QStringLiteral("− уплачено досрочными платежами этого периода %1 = %2")
                   .arg(M4(why.Deducted), M4(why.Procent));
    out << QStringLiteral("к оплате процентов %1 (%2 до копеек)").arg(FormatCurrency2(line.ProcentRowOkr), M4(why.Procent));
    // The grid's column is the payment less the fall of the balance as
    // shown, both in kopecks: it can differ from the rounded interest by the
    // kopeck the balance's own rounding took.
    if (line.ProcentOkr != line.ProcentRowOkr)
        out << QStringLiteral("В графике %1: платеж за вычетом уменьшения остатка, округленного до копеек")
                   .arg(FormatCurrency2(line.ProcentOkr));
    return out.join(QLatin1Char('\n'));
}
