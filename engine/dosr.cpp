// Early repayments: applying one to the schedule (AddDosr) and computing an
// early row with the scheduled row after it.
//
// A repayment on the working-day date of a scheduled row is merged into that
// row; any other date gets a row of its own, placed by nominal date. An
// amount of at least the next payment (case A) leaves the next scheduled
// payment as interest only, or, with the reduce-payment method, scales every
// later payment by (balance after the repayment) / (reference balance); a
// smaller amount (case B) lowers the next payment by the amount. A merged
// row always takes case A and leaves the next payment as it is.

#include "engine/engine.h"

#include "core/errors.h"
#include "core/textforms.h"
#include "engine/kreditport.h"

#include <algorithm>

int tEngine::BlijNeDosr(int i) const
{
    int j = i + 1;
    while (j < fK.PlatezCount() && fK.PlatezMetod(j) != RowClass::Scheduled)
        ++j;
    return j;
}

uint16_t tEngine::NextDosrNum() const
{
    int maxNum = fK.GetSrok();
    for (int i = 0; i < fK.PlatezCount(); ++i)
        maxNum = std::max<int>(maxNum, fK.GetNum(i));
    return static_cast<uint16_t>(maxNum + 1);
}

int tEngine::LocateDosr(TDateTime data) const
{
    const tKredit& k = fK;
    const int n = k.PlatezCount();
    if (n < 2 || data >= k.GetDataNS(k.LastPlatez())) return -1;
    for (int j = n - 1; j >= 1; --j)
        if (k.GetDataWS(j - 1) <= data) return j;
    return -1;
}

int tEngine::DebtRow(int prev, TDateTime data) const
{
    const tKredit& k = fK;
    int p = prev;
    while (p + 1 <= std::min(k.LastPlatez(), k.PlatezCount() - 1) && k.GetDataNS(p + 1) <= data
           && k.GetDataWS(p + 1) > data)
        ++p;
    return p;
}

tPayoffAnswer tEngine::DosrDebt(int prev, TDateTime data)
{
    tKredit& k = fK;
    tPayoffAnswer a;
    a.Data = data;
    // On a payment moved to a later working day the amount merges into that
    // payment's row (scheduled or already carrying early amounts), which
    // accrues from the nominal date to the day paid on its balance before
    // the payment (case A): the debt must count the same interest, or the
    // amount it names leaves those days' interest owing.
    const bool intoPayment = k.PlatezMetod(prev) != RowClass::Separate && k.GetDataWS(prev) == data;
    // From that payment's nominal day until it is paid a row of its own
    // lands after it: the debt is what is left after it. Counted before it
    // (the last payment made) the amount named paid that payment twice, and
    // across a month end the interest was lost (two months apart).
    if (!intoPayment) prev = DebtRow(prev, data);
    a.Ostatok = k.GetOstatokOkr(prev);
    // After a payment that carried early amounts on a later working day its
    // interest ran to that day, as the next early row's does (RaschetDosr);
    // into such a payment, its balance already holds those days.
    const TDateTime from = k.PlatezMetod(prev) == RowClass::Merged ? std::min(k.GetDataWS(prev), data)
                                                                     : k.GetDataNS(prev);
    // Interest a small repayment of its own before the date left unpaid is
    // owed too, as the early row entered that day counts it: left out, the
    // sum named did not close the loan.
    const bool carry = !intoPayment && k.PlatezMetod(prev) != RowClass::Scheduled;
    a.Procent = ProcentB(k.OstatokNach(intoPayment ? prev : prev + 1), carry, from, data, k.GetGodStavka(),
                         carry ? k.GetNeoplProc(prev) : Currency());
    a.Summa = CeilKopeck(a.Ostatok + a.Procent);
    return a;
}

tDosrOutcome tEngine::AddDosr(int metod, uint16_t num, Currency summa, TDateTime data, bool zapis, bool test)
{
    return ApplyDosr(metod, num, summa, data, zapis, test, tAboveDebt::Reduce);
}

void tEngine::CheckSharedRow(int prev, TDateTime data, bool test) const
{
    const tKredit& k = fK;
    // A row has one test flag: a test amount and a stored one never share a
    // row, or the stored one would become a test (or the test one stored).
    if (k.GetDataWS(prev) == data && k.PlatezMetod(prev) != RowClass::Scheduled && k.GetTest(prev) != test)
        throw tInputError(test ? QStringLiteral("На эту дату уже внесен досрочный платеж. "
                                                "Пробный платеж внесите на другую дату.")
                               : QStringLiteral("На эту дату уже внесен пробный платеж. "
                                                "Удалите его или сделайте постоянным, затем внесите платеж."));
}

QString tEngine::AboveDebtQuestion(TDateTime data, Currency summa, bool test)
{
    const int next = LocateDosr(data);
    if (next < 1) return QString();
    // Refused before anything is asked.
    CheckSharedRow(next - 1, data, test);
    // The debt is at least the balance after the payment before the date:
    // an amount up to it asks nothing, and needs no what-if.
    if (summa <= fK.GetOstatokOkr(DebtRow(next - 1, data))) return QString();
    const Currency debt = PayoffOn(data).Summa;
    if (summa <= debt || debt.Raw() <= 0) return QString();
    return AboveDebtText(debt);
}

QString tEngine::AboveDebtText(Currency debt)
{
    return QStringLiteral("Вы пытаетесь погасить сумму более оставшейся. Уменьшить до ") + FormatGrouped2(debt)
        + QStringLiteral("?");
}

tDosrOutcome tEngine::ApplyDosr(int metod, uint16_t num, Currency summa, TDateTime data, bool zapis, bool test,
                                tAboveDebt aboveDebt)
{
    tKredit& k = fK;
    // Where the repayment goes.
    const int next = LocateDosr(data);
    if (next < 0) return tDosrOutcome::Refused(RepaidMessage());
    const int prev = next - 1;
    const bool merged = k.GetDataWS(prev) == data;
    CheckSharedRow(prev, data, test);

    // The debt on the date, raised to a whole kopeck.
    const Currency debt = DosrDebt(prev, data).Summa;
    if (debt.Raw() <= 0) return tDosrOutcome::Refused(RepaidMessage());
    tDosrOutcome outcome{tDosrOutcome::tKind::Applied, summa, QString(), {}};
    if (summa > debt) {
        // A replayed amount was asked about when it was entered: what paid
        // the loan off then pays it off now.
        if (!fReplaying && aboveDebt == tAboveDebt::Decline)
            return tDosrOutcome::Refused(QStringLiteral("Досрочный платеж не внесен: сумма больше оставшегося долга ")
                                         + FormatCurrency2(debt));
        summa = debt;
        outcome = {tDosrOutcome::tKind::Reduced, debt, QString(), {}};
    }

    int first = 0;
    if (merged) {
        // Into the payment's row f = prev.
        const int f = prev;
        if (k.PlatezMetod(f) == RowClass::Separate) {
            k.SetDosroch(f, 1);
            k.SetTest(f, test);
            k.SetOstatokKonec(f, k.GetOstatok(next));
        } else {
            QString dop = k.GetDopoln(f);
            if (k.PlatezMetod(f) == RowClass::Scheduled) {
                dop = QStringLiteral("{DOP/") + FormatFixed(k.GetEzemesPlatez(f), 4) + QLatin1Char(':')
                    + FormatFixed(summa, 2) + QLatin1Char('}');
            } else {
                const int brace = int(dop.indexOf(QLatin1Char('}')));
                if (brace >= 0) dop.remove(brace, 1);
                dop += QLatin1Char(';') + FormatFixed(summa, 2) + QLatin1Char('}');
            }
            k.SetDopoln(f, dop);
            k.SetDosroch(f, 2);
            k.SetTest(f, test);
            // The scheduled payment plus extra principal: the reference for
            // the reduce-payment method is the row's balance without the extra.
            k.SetOstatokKonec(f, k.GetOstatok(f));
        }
        k.SetEzemesPlatez(f, k.GetEzemesPlatez(f) + summa);
        k.SetUmenshPlatez(f, metod == DosrMetod::Platez);
        first = f;
    } else {
        // A row of its own, after every row not later than the date. A
        // replayed merged repayment lands here when a separate one dated
        // between its payment's nominal and working-day dates came first:
        // it must not keep that month's number, which names the month's row.
        if (!test && num <= k.GetSrok())
            num = static_cast<uint16_t>(std::max<int>(NextDosrNum(), fStore.MaxPlatezNum(SelNumKredit) + 1));
        const int n = k.PlatezCount();
        k.SetPlatezCount(n + 1);
        int r = n;
        for (; r >= 1; --r) {
            if (k.GetDataNS(r - 1) > data) k.CopyPlatez(r, r - 1);
            else break;
        }
        k.SetDosroch(r, 1);
        k.SetTest(r, test);
        k.SetNum(r, test ? 0 : num);
        k.SetDataNS(r, data);
        k.SetDataWS(r, data);
        k.SetOstatok(r, Currency());
        k.SetProcent(r, Currency());
        k.SetEzemesPlatez(r, summa);
        k.SetDopoln(r, QString());
        k.SetUmenshPlatez(r, metod == DosrMetod::Platez);
        const bool nextGraf = k.PlatezMetod(r + 1) == RowClass::Scheduled;
        const bool prevGraf = k.PlatezMetod(r - 1) == RowClass::Scheduled;
        // The reduce-payment reference: the balance after the next payment
        // as the schedule stands now. An early row before this one has
        // already recalculated the payment this row starts from; its own
        // reference is the balance before it, and taking that would count
        // its reduction twice, leaving the difference to the last payment.
        // (A reduce-term row never reads its reference: it keeps the old one.)
        if (nextGraf && (prevGraf || metod == DosrMetod::Platez))
            k.SetOstatokKonec(r, k.GetOstatok(r + 1));
        else if (!prevGraf)
            k.SetOstatokKonec(r, k.GetOstatokKonec(r - 1));
        first = r;
    }

    // The rows from the first changed one computed again.
    for (int i = first; i <= k.LastPlatez() && i < k.PlatezCount() && !k.GetPogashen(); ++i)
        Raschet(i, false);

    // Stored.
    if (zapis && !test) {
        const int last = std::min(k.LastPlatez(), k.PlatezCount() - 1);
        for (int i = first; i <= last; ++i) {
            if (k.GetTest(i)) continue;
            if (k.PlatezMetod(i) == RowClass::Separate && !merged) {
                // A separate row is stored once, under the next free number.
                if (fStore.CountSeparatePlatez(SelNumKredit, k.GetDosroch(i), k.GetDataNS(i), k.GetEzemesPlatez(i)) != 0)
                    continue;
                const int newNum = std::max<int>(fStore.MaxPlatezNum(SelNumKredit), k.GetSrok()) + 1;
                k.SetNum(i, static_cast<uint16_t>(newNum));
                StoreRow(i, true);
            } else {
                StoreRow(i, false);
            }
        }
    }

    return outcome;
}

void tEngine::StoreRow(int i, bool insert)
{
    tPlatezItem item = fK.GetPlatez(i);
    item.lDataNS = fK.GetDataNS(i);
    item.lDataWS = fK.GetDataWS(i);
    // A payoff deletes the stored rows after it; when the payoff goes again,
    // the rows it took come back as the schedule stores them.
    if (insert || !fStore.UpdatePlatez(SelNumKredit, item, fK.TeloKr(i)))
        fStore.InsertPlatez(SelNumKredit, item, fK.TeloKr(i));
}

void tEngine::RaschetDosr(int m)
{
    tKredit& k = fK;
    const int o = m - 1;
    const int L = BlijNeDosr(m);
    const bool haveL = L < k.PlatezCount();
    const int metodO = k.PlatezMetod(o);
    const bool carry = metodO == RowClass::Separate || metodO == RowClass::Merged;
    const Currency neopl = carry ? k.GetNeoplProc(o) : Currency();
    const Currency stavka = k.GetGodStavka();
    const bool mergedRow = k.PlatezMetod(m) == RowClass::Merged;
    // A merged row paid on a later working day accrued up to that day
    // (below): the next early row's interest starts there, or those days
    // would be charged twice.
    const TDateTime from = metodO == RowClass::Merged ? std::min(k.GetDataWS(o), k.GetDataNS(m)) : k.GetDataNS(o);
    // The recalculated payment to report is the latest early row's, if it
    // recalculates one.
    if (k.fLogNovPlatez) fNovPlatez.reset();
    // L's balance is set again when the row after it is computed; the last
    // row has none after it and pays everything, so nothing remains there.
    const auto setOstatokL = [&](Currency v) { k.SetOstatok(L, L == k.LastPlatez() ? Currency() : v); };

    // A merged row is its scheduled payment plus extra principal, never a
    // small repayment, even when small repayments earlier in its period
    // have left it below the next payment: case B would take its scheduled
    // part off the next payment too, which would then pay no principal.
    if (!haveL || mergedRow || k.GetEzemesPlatez(m) >= k.GetEzemesPlatez(L)) {
        // Case A.
        tProcentTerm term;
        Currency nach = ProcentB(k.OstatokNach(m), carry, from, k.GetDataNS(m), stavka, neopl, &term);
        tProcentExplain why(term);
        k.SetNachislProc(m, nach);
        if (mergedRow && k.GetDataWS(m) > k.GetDataNS(m)) {
            nach += ProcentB(k.OstatokNach(m), false, k.GetDataNS(m), k.GetDataWS(m), stavka, Currency(), &term);
            why.Add(term);
            k.SetNachislProc(m, nach);
        }
        k.SetProcent(m, nach, why);
        if (k.PlatezUmenshPlatez(m)) {
            const Currency ost = k.OstatokNachExact(m) - k.GetEzemesPlatez(m) + k.GetProcent(m);
            k.SetOstatok(m, ost);
            const Currency konec = k.GetOstatokKonec(m);
            if (!konec.IsZero() && haveL) {
                const long double ratio = static_cast<long double>(ost.Raw()) / static_cast<long double>(konec.Raw());
                const Currency novPlatez = k.OkruglNovPlatez(
                    Currency::FromRawLD(static_cast<long double>(k.GetEzemesPlatezDo(m).Raw()) * ratio));
                if (k.fLogNovPlatez) fNovPlatez = novPlatez;
                for (int r = L; r < k.PlatezCount(); ++r) {
                    if (k.PlatezMetod(r) != RowClass::Scheduled) continue;
                    k.SetEzemesPlatez(r, novPlatez);
                }
            }
        }
        if (haveL) {
            Currency lastGraf = k.GetEzemesPlatez(L);
            for (int r = L; r < k.PlatezCount(); ++r) {
                if (k.PlatezMetod(r) == RowClass::Scheduled) {
                    lastGraf = k.GetEzemesPlatez(r);
                    k.SetEzemesPlatezDo(r, lastGraf);
                } else {
                    k.SetEzemesPlatezDo(r, lastGraf);
                }
            }
            setOstatokL(k.OstatokNachExact(L) - k.GetEzemesPlatez(m) + k.GetProcent(m));
            const TDateTime fromL = mergedRow ? k.GetDataWS(m) : k.GetDataNS(m);
            const Currency nachL = ProcentB(k.OstatokNach(L), false, fromL, k.GetDataNS(L), stavka, Currency(), &term);
            k.SetNachislProc(L, nachL);
            k.SetProcent(L, nachL, tProcentExplain(term));
            // After a merged row the next scheduled payment keeps its amount.
            if (!mergedRow)
                k.SetEzemesPlatez(L, k.GetProcentOkr(L));
        }
    } else {
        // Case B.
        tProcentTerm term;
        const Currency nach = ProcentB(k.OstatokNach(m), carry, from, k.GetDataNS(m), stavka, neopl, &term);
        tProcentExplain why(term);
        k.SetNachislProc(m, nach);
        const Currency summa = k.GetEzemesPlatez(m);
        if (summa > nach) {
            k.SetProcent(m, nach, why);
            setOstatokL(k.OstatokNachExact(L) - summa + k.GetProcent(m));
            const Currency nachL =
                ProcentB(k.OstatokNach(L), false, k.GetDataNS(m), k.GetDataNS(L), stavka, Currency(), &term);
            k.SetNachislProc(L, nachL);
            k.SetProcent(L, nachL, tProcentExplain(term));
            k.SetEzemesPlatez(L, k.GetEzemesPlatez(L) - summa);
            if (k.GetEzemesPlatez(L) < k.GetProcent(L))
                k.SetEzemesPlatez(L, k.GetProcentOkr(L));
        } else {
            why.CapAt(summa);
            k.SetProcent(m, summa, why);
            k.SetNeoplProc(m, nach - summa);
            // The next payment's interest for the whole period, less what
            // this one paid of it.
            tProcentExplain whyL = k.GetProcentExplain(L);
            whyL.Deduct(k.GetProcent(m));
            k.SetProcent(L, k.GetProcent(L) - k.GetProcent(m), whyL);
            k.SetEzemesPlatez(L, k.GetEzemesPlatez(L) - summa);
        }
    }
    k.fPereraschet = true;
    k.fSavePereraschet = !k.GetTest(m);
    k.fDataPereraschet = k.GetDataNS(m);
}
