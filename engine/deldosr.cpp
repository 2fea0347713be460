// Removing and converting early repayments, and the early-repayment
// dialog's "Внести". Each public command runs in one transaction.

#include "engine/engine.h"

#include "core/errors.h"
#include "core/textforms.h"
#include "engine/kreditport.h"

#include <algorithm>

void tEngine::DelDosr(int i, bool recalc)
{
    tKredit& k = fK;
    if (i < 0 || i >= k.PlatezCount()) return;
    const int metod = k.PlatezMetod(i);
    if (metod == RowClass::Separate) {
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
            fStore.RenumberPlatezAbove(SelNumKredit, removed.lNum, 1);
        }
    } else if (metod == RowClass::Merged) {
        k.SetDosroch(i, 0);
        k.SetDopoln(i, QString());
    } else {
        return;
    }
    if (recalc) RaschetFull();
}

bool tEngine::IsDosrRow(int i) const
{
    const int metod = fK.PlatezMetod(i);
    return metod == RowClass::Separate || metod == RowClass::Merged;
}

void tEngine::DeletePlatez(int i)
{
    if (!IsDosrRow(i)) return;
    tCommand command(*this);
    DelDosr(i, true);
    TellSchedule();
    command.Commit();
}

DosrEntry tEngine::TakeBackTest(int i)
{
    tKredit& k = fK;
    // The repayment as the replay reads it: a merged row's amount is what
    // its "{DOP/" text lists, not the row's whole payment.
    const DosrEntry e = ReplayEntry(k.GetPlatez(i));
    const bool merged = k.PlatezMetod(i) == RowClass::Merged;
    DelDosr(i, false);
    // A merged row goes back to its scheduled payment, to which the amount
    // is then added again as a stored one.
    if (merged) k.SetEzemesPlatez(i, k.GetEzemesPlatez(i) - e.Summa);
    // A test payment that paid the loan off took the rest of the schedule
    // with it; without the rest its own date would lie past the end and
    // the payment would be lost instead of stored.
    if (k.GetPogashen()) RebuildWithDosr();
    return e;
}

void tEngine::ConvertToPost(int i, const tAsk& ask)
{
    if (!IsDosrRow(i) || !fK.GetTest(i)) return;
    const QString question = ConvertQuestion(i);
    const bool reduce = question.isEmpty() || Ask(question, ask);
    tCommand command(*this);
    const DosrEntry e = TakeBackTest(i);
    ApplyDosr(e.Metod, NextDosrNum(), e.Summa, e.Data, true, false, reduce ? tAboveDebt::Reduce : tAboveDebt::Decline);
    RaschetFull();
    TellSchedule();
    command.Commit();
}

TDateTime tEngine::DosrMinDate() const
{
    return IncDay(fK.GetData(), 1);
}

TDateTime tEngine::DosrMaxDate() const
{
    return IncDay(IncMonth(fK.GetData(), fK.GetSrok()), -1);
}

void tEngine::CheckDosrSumma(Currency summa)
{
    if (summa.Raw() <= 0)
        throw tInputError(QStringLiteral("Сумма досрочного платежа должна быть больше нуля"));
}

Currency tEngine::ParseDosrSumma(const QString& text)
{
    const Currency summa = ParseField(QStringLiteral("Сумма досрочного платежа"), text, ParseSumma2);
    CheckDosrSumma(summa);
    return summa;
}

bool tEngine::Ask(const QString& question, const tAsk& ask)
{
    return ask ? ask(question) : fView.Target().AskOkCancel(question);
}

tDosrOutcome tEngine::AddRepayment(TDateTime data, Currency summa, int metod, bool test, tAboveDebt aboveDebt)
{
    tKredit& k = fK;
    // From the day after the issue (the issue day itself would land on the
    // issue row) to the day before the schedule's last payment: later the
    // repayment would have no payment after it and change nothing.
    CheckDosrRange(data);
    CheckDosrSumma(summa);
    if (LocateDosr(data) < 0) return tDosrOutcome::Refused(RepaidMessage());

    tCommand command(*this);
    k.fLogNovPlatez = false;
    tDosrOutcome outcome = ApplyDosr(metod, NextDosrNum(), summa, data, true, test, aboveDebt);
    RaschetFull();
    // The recalculation replays every repayment in date order: one dated
    // after a payoff this one brings forward is no longer reached.
    const bool reached = std::find(fUnreached.begin(), fUnreached.end(), data) == fUnreached.end();
    if (!reached && outcome.Kind != tDosrOutcome::tKind::Refused) outcome = tDosrOutcome::Refused(RepaidMessage());
    for (const TDateTime d : fUnreached)
        if (d != data) outcome.Unreached.push_back(d);
    TellSchedule();
    command.Commit();
    return outcome;
}

Currency tEngine::ReadRepayment(TDateTime data, const QString& summaText) const
{
    CheckDosrDate(data);
    return ParseDosrSumma(summaText);
}

tDosrOutcome tEngine::VnestiDosr(TDateTime data, const QString& summaText, int metod, bool test,
                                 const tAsk& ask)
{
    const Currency summa = ReadRepayment(data, summaText);
    const QString question = AboveDebtQuestion(data, summa, test);
    const bool reduce = question.isEmpty() || Ask(question, ask);
    return AddRepayment(data, summa, metod, test, reduce ? tAboveDebt::Reduce : tAboveDebt::Decline);
}
