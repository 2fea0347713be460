#include "cli/calcjson.h"

#include "exchange/jsonwriter.h"

#include "engine/kredit.h"
#include "engine/psk.h"
#include "engine/schedulelines.h"
#include "core/textforms.h"
#include "storage/kreditstore.h"

#include <algorithm>

namespace {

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
    tJsonObject loan;
    loan.Add("numKredit", k.fNumKredit)
        .Add("summa", k.GetSumma())
        .Add("srok", k.GetSrok())
        .Add("tekSrok", k.GetTekSrok())
        .Date("data", k.GetData())
        .Money("godStavka", k.GetGodStavka())
        .Money("efProcent", k.GetEfProcent())
        .Add("psk", Psk(k))
        .Add("p", JsonNumber(k.GetP()))
        .Add("a", JsonNumber(k.GetA()))
        .Money("sa", k.GetSa())
        .Money("s", k.GetS())
        .Money("sp", k.GetSp())
        .Money("novS", k.GetNovS())
        .Money("novSp", k.GetNovSp())
        .Bool("pogashen", k.GetPogashen());
    QStringList rows;
    const int last = ScheduleLastLine(k);
    for (int i = 0; i <= last; ++i) {
        // The row's own four-decimal values, as computed and stored, for
        // those who check the arithmetic (a person reads the schedule
        // lines, which add up in whole kopecks: engine/schedulelines.h).
        const tScheduleLine line = ScheduleLine(k, i);
        tJsonObject r;
        r.Add("num", line.Num)
            .Add("dosroch", line.Kind)
            .Add("metod", line.Metod)
            .Bool("test", line.Test)
            .Date("dataWS", line.DataWS)
            .Date("dataNS", k.GetDataNS(i))
            .Money("ostatok", k.GetOstatok(i))
            .Money("ostatokOkr", k.GetOstatokOkr(i))
            .Money("ostatokKonec", k.GetOstatokKonec(i))
            .Money("procent", k.GetProcent(i))
            .Money("procentOkr", k.GetProcentOkr(i))
            .Money("teloKr", k.TeloKr(i))
            .Money("ezemesPlatez", k.GetEzemesPlatez(i))
            .Money("ezemesPlatezDo", k.GetEzemesPlatezDo(i))
            .Money("nachislProc", k.GetNachislProc(i))
            .Money("neoplProc", k.GetNeoplProc(i))
            .Text("dopoln", k.GetDopoln(i));
        rows << r.Json();
    }
    QStringList shadow;
    for (const tTenevoyRow& t : store.ReadTenevoy(k.fNumKredit))
        shadow << tJsonObject().Date("data", t.lData).Money("ostatok", t.lOstatok).Json();
    QStringList logs;
    for (const QString& l : log) logs << JsonString(l);
    QStringList notes;
    for (const tDosrNotice& n : notices)
        notes << tJsonObject()
                     .Text("kind", n.Dropped ? QStringLiteral("dropped") : QStringLiteral("reduced"))
                     .Date("data", n.Data)
                     .Money("zadano", n.Zadano)
                     .Money("vneseno", n.Vneseno)
                     .Text("text", n.Text)
                     .Json();
    if (!calendar.Text.isEmpty())
        notes << tJsonObject().Text("kind", QStringLiteral("calendar")).Add("god", calendar.LastYear).Text("text", calendar.Text).Json();
    // One line for the loan, one for each row, one for each list.
    const QString line = QStringLiteral(",\n ");
    return tJsonObject()
               .Add("loan", loan)
               .Add("rows", JsonArray(rows, QStringLiteral(",\n  "), QStringLiteral("[\n  ")))
               .Add("shadow", JsonArray(shadow))
               .Add("log", JsonArray(logs))
               .Add("notices", JsonArray(notes))
               .Json(line)
        + QLatin1Char('\n');
}
