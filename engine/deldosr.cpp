// Removing and converting early repayments, and the early-repayment
// dialog's "Внести". Each public command runs in one transaction.

#include "engine/engine.h"

#include "engine/errors.h"
#include "engine/memoryguard.h"
#include "engine/textforms.h"
#include "storage/database.h"
#include "storage/kreditstore.h"


void tEngine::DelDosr(int i, bool recalc)
{
    tKredit& k = fK;
    if (i < 0 || i >= k.PlatezCount()) return;
    const int metod = k.PlatezMetod(i);
    if (metod == 1) {
        const tPlatezItem removed = k.GetPlatez(i);
        for (int j = i; j + 1 < k.PlatezCount(); ++j)
            k.CopyPlatez(j, j + 1);
        const int last = k.LastPlatez();
        k.SetPlatezCount(k.GetPogashen() ? last : last + 1);
        if (!removed.lTest) {
            for (int j = 0; j < k.PlatezCount(); ++j)
                if (k.GetNum(j) > removed.lNum) k.SetNum(j, static_cast<uint16_t>(k.GetNum(j) - 1));
        }
        fStore.DeleteTenevoyDate(SelNumKredit, removed.lDataWS);
        fStore.DeleteTenevoyDate(SelNumKredit, removed.lDataNS);
        if (!removed.lTest) {
            fStore.DeletePlatez(SelNumKredit, removed.lNum);
            fStore.RenumberPlatezAbove(SelNumKredit, removed.lNum);
        }
    } else if (metod == 2) {
        k.SetDosroch(i, 0);
        k.SetDopoln(i, QString());
    } else {
        return;
    }
    if (recalc) RaschetFull();
}

void tEngine::DeletePlatez(int i)
{
    tCommandScope scope(fStore.Database());
    tMemoryGuard guard(fK);
    DelDosr(i, true);
    scope.Commit();
}

void tEngine::ConvertToPost(int i)
{
    tKredit& k = fK;
    if (i < 0 || i >= k.PlatezCount()) return;
    tCommandScope scope(fStore.Database());
    tMemoryGuard guard(fK);
    const Currency summa = k.GetEzemesPlatez(i);
    const bool umensh = k.PlatezUmenshPlatez(i);
    const TDateTime data = k.PlatezMetod(i) == 1 ? k.GetDataNS(i) : k.GetDataWS(i);
    DelDosr(i, false);
    // A test payment that paid the loan off took the rest of the schedule
    // with it; without the rest its own date would lie past the end and
    // the payment would be lost instead of stored.
    if (k.GetPogashen()) RebuildWithDosr();
    AddDosr(umensh ? 0 : 1, NextDosrNum(), summa, data, true, false);
    RaschetFull();
    scope.Commit();
}

TDateTime tEngine::DosrMinDate() const
{
    return IncDay(fK.GetData(), 1);
}

TDateTime tEngine::DosrMaxDate() const
{
    return IncDay(IncMonth(fK.GetData(), fK.GetSrok()), -1);
}

void tEngine::VnestiDosr(TDateTime data, const QString& summaText, int metod, bool test)
{
    tKredit& k = fK;
    // The picker starts the day after the issue: a repayment on the issue
    // day itself would land on the issue row.
    if (data < DosrMinDate())
        throw tInputError(QStringLiteral("Дата погашения раньше даты открытия кредита"));
    if (data >= IncMonth(k.GetData(), k.GetSrok()))
        throw tInputError(QStringLiteral("Дата погашения позже даты закрытия кредита"));
    const Currency summa = ParseSumma2(summaText);
    if (summa.Raw() <= 0)
        throw tInputError(QStringLiteral("Сумма досрочного платежа должна быть больше нуля"));

    tCommandScope scope(fStore.Database());
    tMemoryGuard guard(fK);
    k.fLogNovPlatez = false;
    AddDosr(metod, NextDosrNum(), summa, data, true, test);
    RaschetFull();
    scope.Commit();
}
