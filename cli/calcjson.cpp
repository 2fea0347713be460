#include "cli/calcjson.h"

#include "engine/kredit.h"
#include "engine/psk.h"
#include "engine/schedulelines.h"
#include "core/textforms.h"
#include "storage/kreditstore.h"

#include <algorithm>

namespace {

QString JsonString(const QString& s)
{
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20) out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else out += c;
        }
    }
    return out + QLatin1Char('"');
}

QString Money(Currency v) { return JsonString(FormatFixed(v, 4)); }
QString Date(TDateTime d) { return JsonString(FormatDate(d)); }
QString Bool(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
QString Num(double d) { return QString::number(d, 'g', 17); }
// The ПСК of the schedule as it stands, a number with three decimals.
QString Psk(const tKredit& k)
{
    const std::optional<Currency> psk = CalcPsk(KreditFlows(k));
    return psk ? FormatFixed(*psk, 3) : QStringLiteral("null");
}

} // namespace

QString CalcJson(const tKredit& k, tKreditStore& store, const QStringList& log, const std::vector<tDosrNotice>& notices,
                 const tCalendarNotice& calendar)
{
    QStringList loan;
    loan << QStringLiteral("\"numKredit\": %1").arg(k.fNumKredit)
         << QStringLiteral("\"summa\": %1").arg(k.GetSumma())
         << QStringLiteral("\"srok\": %1").arg(k.GetSrok())
         << QStringLiteral("\"tekSrok\": %1").arg(k.GetTekSrok())
         << QStringLiteral("\"data\": ") + Date(k.GetData())
         << QStringLiteral("\"godStavka\": ") + Money(k.GetGodStavka())
         << QStringLiteral("\"efProcent\": ") + Money(k.GetEfProcent())
         << QStringLiteral("\"psk\": ") + Psk(k)
         << QStringLiteral("\"p\": ") + Num(k.GetP())
         << QStringLiteral("\"a\": ") + Num(k.GetA())
         << QStringLiteral("\"sa\": ") + Money(k.GetSa())
         << QStringLiteral("\"s\": ") + Money(k.GetS())
         << QStringLiteral("\"sp\": ") + Money(k.GetSp())
         << QStringLiteral("\"novS\": ") + Money(k.GetNovS())
         << QStringLiteral("\"novSp\": ") + Money(k.GetNovSp())
         << QStringLiteral("\"pogashen\": ") + Bool(k.GetPogashen());
    QStringList rows;
    const int last = ScheduleLastLine(k);
    for (int i = 0; i <= last; ++i) {
        // The row's own four-decimal values, as computed and stored, for
        // those who check the arithmetic (a person reads the schedule
        // lines, which add up in whole kopecks: engine/schedulelines.h).
        const tScheduleLine line = ScheduleLine(k, i);
        QStringList r;
        r << QStringLiteral("\"num\": %1").arg(line.Num)
          << QStringLiteral("\"dosroch\": %1").arg(line.Kind)
          << QStringLiteral("\"metod\": %1").arg(line.Metod)
          << QStringLiteral("\"test\": ") + Bool(line.Test)
          << QStringLiteral("\"dataWS\": ") + Date(line.DataWS)
          << QStringLiteral("\"dataNS\": ") + Date(k.GetDataNS(i))
          << QStringLiteral("\"ostatok\": ") + Money(k.GetOstatok(i))
          << QStringLiteral("\"ostatokOkr\": ") + Money(k.GetOstatokOkr(i))
          << QStringLiteral("\"ostatokKonec\": ") + Money(k.GetOstatokKonec(i))
          << QStringLiteral("\"procent\": ") + Money(k.GetProcent(i))
          << QStringLiteral("\"procentOkr\": ") + Money(k.GetProcentOkr(i))
          << QStringLiteral("\"teloKr\": ") + Money(k.TeloKr(i))
          << QStringLiteral("\"ezemesPlatez\": ") + Money(k.GetEzemesPlatez(i))
          << QStringLiteral("\"ezemesPlatezDo\": ") + Money(k.GetEzemesPlatezDo(i))
          << QStringLiteral("\"nachislProc\": ") + Money(k.GetNachislProc(i))
          << QStringLiteral("\"neoplProc\": ") + Money(k.GetNeoplProc(i))
          << QStringLiteral("\"dopoln\": ") + JsonString(k.GetDopoln(i));
        rows << QStringLiteral("{") + r.join(QStringLiteral(", ")) + QStringLiteral("}");
    }
    QStringList shadow;
    for (const tTenevoyRow& t : store.ReadTenevoy(k.fNumKredit))
        shadow << QStringLiteral("{\"data\": ") + Date(t.lData) + QStringLiteral(", \"ostatok\": ") + Money(t.lOstatok)
                      + QStringLiteral("}");
    QStringList logs;
    for (const QString& l : log) logs << JsonString(l);
    QStringList notes;
    for (const tDosrNotice& n : notices)
        notes << QStringLiteral("{\"kind\": ") + JsonString(n.Dropped ? QStringLiteral("dropped") : QStringLiteral("reduced"))
                     + QStringLiteral(", \"data\": ") + Date(n.Data) + QStringLiteral(", \"zadano\": ") + Money(n.Zadano)
                     + QStringLiteral(", \"vneseno\": ") + Money(n.Vneseno) + QStringLiteral(", \"text\": ")
                     + JsonString(n.Text) + QStringLiteral("}");
    if (!calendar.Text.isEmpty())
        notes << QStringLiteral("{\"kind\": \"calendar\", \"god\": %1, \"text\": ").arg(calendar.LastYear)
                     + JsonString(calendar.Text) + QStringLiteral("}");
    return QStringLiteral("{\"loan\": {") + loan.join(QStringLiteral(", ")) + QStringLiteral("},\n \"rows\": [\n  ")
        + rows.join(QStringLiteral(",\n  ")) + QStringLiteral("],\n \"shadow\": [") + shadow.join(QStringLiteral(", "))
        + QStringLiteral("],\n \"log\": [") + logs.join(QStringLiteral(", ")) + QStringLiteral("],\n \"notices\": [")
        + notes.join(QStringLiteral(", ")) + QStringLiteral("]}\n");
}

