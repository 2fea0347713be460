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
    s.Telo = k.TeloKr(i);
    s.ProcentOkr = k.GetProcentOkr(i);
    s.Platez = k.GetEzemesPlatez(i);
    s.OstatokOkr = k.GetOstatokOkr(i);
    return s;
}

QString ScheduleNumText(const tScheduleLine& line)
{
    switch (line.Metod) {
    case 1: return QStringLiteral("*");
    case 2: return QString::number(line.Num) + QStringLiteral(" *");
    default: return QString::number(line.Num);
    }
}

int ScheduleLastLine(const tKredit& k)
{
    return std::min(k.LastPlatez(), k.PlatezCount() - 1);
}
