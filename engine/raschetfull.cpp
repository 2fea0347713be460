// The full recalculation: collect every early repayment of the schedule,
// rebuild the bare schedule from the loan's parameters, replay the
// repayments in date order and store the result. The schedule therefore
// never depends on the order in which repayments were entered.

#include "engine/engine.h"

#include "core/errors.h"
#include "core/textforms.h"
#include "engine/kreditport.h"
#include "engine/psk.h"

#include <algorithm>

namespace {

Currency DopolnAmount(const QString& piece)
{
    if (piece.trimmed().isEmpty())
        throw tError(QStringLiteral("Запись досрочных платежей строки графика повреждена: пустое число"));
    return ParseDecimal(piece, QLatin1Char('.'));
}

} // namespace

// "{DOP/<payment>:<amount>[;<amount>...]}": the sum of the amounts.
Currency tEngine::ReadDopoln(const QString& text)
{
    QString t = text.toUpper();
    const int tag = int(t.indexOf(QStringLiteral("{DOP/")));
    if (tag >= 0) t.remove(0, tag + 5);
    else t.remove(0, 4);
    const int colon = int(t.indexOf(QLatin1Char(':')));
    DopolnAmount(colon >= 0 ? t.left(colon) : QString());
    t.remove(0, colon + 1);
    Currency sum;
    while (!t.isEmpty()) {
        const int semi = int(t.indexOf(QLatin1Char(';')));
        if (semi < 0) {
            const int brace = int(t.indexOf(QLatin1Char('}')));
            sum += DopolnAmount(brace >= 0 ? t.left(brace) : QString());
            t.remove(0, brace + 1);
        } else {
            sum += DopolnAmount(t.left(semi));
            t.remove(0, semi + 1);
        }
    }
    return sum;
}

void tEngine::WriteSummary(TDateTime dataPereraschet, bool store)
{
    tKredit& k = fK;
    const Currency novS = k.SumPlatez();
    k.SetNovS(novS);
    fView.LogOut(QStringLiteral("---------------------------------"));
    fView.LogOut(QStringLiteral("Дата перерасчета: ") + FormatDate(dataPereraschet));
    fView.LogOut(QStringLiteral("Новая полная стоимость кредита: ") + FormatCurrency2(novS));
    const Currency novSp = k.NovPereplata();
    k.SetNovSp(novSp);
    fView.LogOut(QStringLiteral("Новое значение переплаты: ") + FormatCurrency2(novSp));
    fView.LogOut(QStringLiteral("Экономия: ") + FormatCurrency2(k.BarePereplata() - novSp));
    const QString psk = PskLine(k, fPsk);
    if (!psk.isEmpty()) fView.LogOut(psk);
    if (store && k.fSavePereraschet) {
        tPereRaschetRow row;
        row.lNumKredit = SelNumKredit;
        row.lData = dataPereraschet;
        row.lA = k.CalcA();
        row.lSa = k.CalcSa();
        row.lS = novS;
        row.lSp = novSp;
        if (fStore.PereRaschetExists(SelNumKredit, dataPereraschet))
            fStore.UpdatePereRaschet(row);
        else
            fStore.InsertPereRaschet(row);
    }
}

void tEngine::RebuildWithDosr()
{
    tKredit& k = fK;

    // Every early repayment of the schedule.
    std::vector<DosrEntry> entries;
    const int last = std::min(k.LastPlatez(), k.PlatezCount() - 1);
    for (int i = 0; i <= last; ++i)
        if (IsDosrRow(i)) entries.push_back(ReplayEntry(k.GetPlatez(i)));
    // A payoff by a test payment cuts the schedule in memory only: stored
    // repayments after it are still in the table and must come back once
    // the test payment goes. Rows whose number the schedule still holds
    // are the schedule's to say (a removed merged amount is not revived).
    for (const tStoredPlatez& s : fStore.ReadDosrPlatez(SelNumKredit)) {
        if (s.Item.lNum == 0 || k.IndexByNum(s.Item.lNum) >= 0) continue;
        entries.push_back(ReplayEntry(s.Item));
    }

    // The bare schedule, as loading the loan builds it.
    BuildBare();

    // The repayments again, in date order.
    Replay(std::move(entries), false);
}

void tEngine::RaschetFull()
{
    RebuildWithDosr();
    StoreSchedule();
    Summarize(true);
}

void tEngine::StoreSchedule()
{
    tKredit& k = fK;
    // Every stored row stored; a row numbered 0 is only ever the issue row.
    const int storeLast = std::min(k.LastPlatez(), k.PlatezCount() - 1);
    for (int i = 0; i <= storeLast; ++i) {
        if (k.GetTest(i) || (i > 0 && k.GetNum(i) == 0)) continue;
        StoreRow(i, false);
    }
    DeleteCutRows();
}

void tEngine::DeleteCutRows()
{
    const tKredit& k = fK;
    // A test payment's payoff is not the stored loan's end.
    const int last = std::min(k.LastPlatez(), k.PlatezCount() - 1);
    if (last > 0 && !k.GetTest(last)) fStore.DeletePlatezAfter(SelNumKredit, k.GetDataNS(last));
}

void tEngine::Summarize(bool store)
{
    tKredit& k = fK;
    if (!k.fPereraschet) return;
    WriteSummary(k.fDataPereraschet, store);
    k.fPereraschet = false;
}
