#include "cli/explainrow.h"

#include "core/errors.h"
#include "core/textforms.h"
#include "engine/kredit.h"
#include "engine/procenttext.h"
#include "engine/schedulelines.h"

#include <QRegularExpression>

int ExplainRowIndex(const tKredit& k, int numKredit, const QString& rowText)
{
    const int last = ScheduleLastLine(k);
    QString t = rowText.trimmed();
    static const QRegularExpression number(QStringLiteral("^([0-9]+)\\s*\\*?$"));
    static const QRegularExpression date(QStringLiteral("^[0-9]{1,2}\\.[0-9]{1,2}\\.[0-9]{4}$"));
    if (const QRegularExpressionMatch m = number.match(t); m.hasMatch()) {
        bool ok = false;
        const int num = m.captured(1).toInt(&ok);
        for (int i = 1; ok && i <= last; ++i)
            if (k.PlatezMetod(i) != 1 && k.GetNum(i) == num) return i;
        throw tInputError(QStringLiteral("explain: в графике кредита %1 нет платежа номер %2").arg(numKredit).arg(t));
    }
    if (date.match(t).hasMatch()) {
        TDateTime d;
        try {
            d = ParseDate(t);
        } catch (const tError&) {
            throw tInputError(QStringLiteral("explain: %1 — не дата вида ДД.ММ.ГГГГ").arg(Quoted(rowText)));
        }
        for (int i = 1; i <= last; ++i)
            if (k.GetDataWS(i) == d) return i;
        throw tInputError(QStringLiteral("explain: в графике кредита %1 нет платежа на %2").arg(numKredit).arg(FormatDate(d)));
    }
    throw tInputError(QStringLiteral("explain: %1 — не номер платежа и не дата вида ДД.ММ.ГГГГ").arg(Quoted(rowText)));
}

QString ExplainRowText(const tKredit& k, int i)
{
    const tScheduleLine line = ScheduleLine(k, i);
    QString head = line.Metod == 1 ? QStringLiteral("Досрочный платеж")
                                   : QStringLiteral("Платеж %1").arg(ScheduleNumText(line));
    head += QStringLiteral(" от %1, проценты %2").arg(FormatDate(line.DataWS), FormatCurrency2(line.ProcentOkr));
    if (line.Test) head += QStringLiteral(" (пробный)");
    const QString why = ProcentExplainText(line);
    return head + QLatin1Char('\n')
         + (why.isEmpty() ? QStringLiteral("Проценты этой строки не начислялись") : why) + QLatin1Char('\n');
}
