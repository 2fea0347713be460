#include "engine/schedulelines.h"

#include "engine/kredit.h"

#include <algorithm>

tScheduleLine ScheduleLine(const tKredit& k, int i)
{
    tScheduleLine s;
    s.Num = k.GetNum(i);
    s.Kind = k.GetDosroch(i);
    s.Metod = k.PlatezMetod(i);
    s.Test = k.GetTest(i);
    s.DataWS = k.GetDataWS(i);
    s.OstatokOkr = RoundHalfAway2(k.GetOstatokOkr(i));
    // Row 0, the issue, pays nothing.
    if (i == 0) return s;
    s.Platez = RoundHalfAway2(k.GetEzemesPlatez(i));
    s.Telo = RoundHalfAway2(k.GetOstatokOkr(i - 1)) - s.OstatokOkr;
    s.ProcentOkr = s.Platez - s.Telo;
    s.ProcentRowOkr = k.GetProcentOkr(i);
    s.Explain = k.GetProcentExplain(i);
    return s;
}

QString ScheduleNumText(const tScheduleLine& line)
{
    switch (line.Metod) {
    case RowClass::Separate: return QStringLiteral("*");
    case RowClass::Merged: return QString::number(line.Num) + QStringLiteral(" *");
    default: return QString::number(line.Num);
    }
}

int ScheduleLastLine(const tKredit& k)
{
    return std::min(k.LastPlatez(), k.PlatezCount() - 1);
}

tScheduleEnd ScheduleEnd(const tKredit& k)
{
    tScheduleEnd e;
    const int last = ScheduleLastLine(k);
    if (last < 1) return e;
    e.Known = true;
    e.Konec = k.GetDataWS(last);
    const tBareSchedule* bare = k.Bare();
    if (bare && !bare->Lines.empty()) {
        const tYMD shown = DecodeDate(k.GetDataNS(last));
        const tYMD plain = DecodeDate(IncMonth(k.GetData(), static_cast<int>(bare->Lines.size())));
        e.MonthsEarlier = std::max(0, MonthsApart(shown, plain));
    }
    return e;
}

tScheduleTotals ScheduleTotals(const tKredit& k)
{
    tScheduleTotals t;
    const int last = ScheduleLastLine(k);
    for (int i = 1; i <= last; ++i) AddToTotals(t, ScheduleLine(k, i));
    return t;
}

void AddToTotals(tScheduleTotals& t, const tScheduleLine& line)
{
    t.Telo += line.Telo;
    t.ProcentOkr += line.ProcentOkr;
    t.Platez += line.Platez;
}
