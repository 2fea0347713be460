#pragma once
// tKredit: the loan on screen, its parameters, coefficients, totals and its
// schedule of tPlatezItem rows.
//
// The annuity: p = rate / 1200 (monthly fraction), a = (1 + p)^n,
// A = p * a / (a - 1); the monthly payment Sa = amount * A rounded to
// kopecks. Each month's interest follows the calendar (engine/procent.h), the
// payment stays Sa, so the principal part absorbs the day-count differences;
// the last row pays the whole remaining balance plus its interest.
//
// A rate of 0 is an instalment plan: no interest, the payment is amount / n
// raised to a whole kopeck and the last payment takes the remainder
// (100 000 over 12 months: 11 × 8 333,34 and 8 333,26). The annuity's
// formula divides by zero there; its limit as p -> 0 is the same A = 1 / n.
//
// The opening balance of a row is the amount less the principal parts of all
// earlier rows. It is computed by one forward pass over the rows, never by
// recursion, so even the longest term cannot exhaust the stack.

#include "core/currency.h"
#include "core/datetime.h"
#include "core/platezitem.h"
#include "core/settings.h"
#include "calendar/calendar.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

struct tSettings;
class IKreditPort;

using tPlatez = std::vector<tPlatezItem>;

// The opening balance of a row, rounded to kopecks and exact.
struct tOstatokNach {
    Currency Okr;
    Currency Exact;
};

// The loan as computed without early repayments, month by month: the
// schedule the last calculation built before it replayed the repayments.
// Its rows are not shown; the charts compare it with the schedule that is.
// The figures as the rows hold them, unrounded: a copy kept cheap.
struct tBareLine {
    Currency OstatokNach;      // the opening balance
    Currency Procent;          // the month's interest
    Currency Platez;           // the month's payment (the last pays the rest)
};
struct tBareSchedule {
    uint32_t Summa = 0;
    uint16_t Srok = 0;
    Currency Sa;               // the regular monthly payment
    Currency Sp;               // the overpayment by the annuity formula
    std::vector<tBareLine> Lines;  // month k + 1 at k; fewer than Srok when it ends early
};

class tKredit {
public:
    tKredit() = default;

    // References the loan borrows for its whole life.
    void SetStore(IKreditPort* store) { fStore = store; }
    void SetSettings(const tSettings* settings) { fSettings = settings; }
    void SetCalendar(const tCalendar* calendar) { fCalendar = calendar; }
    const tSettings* Settings() const { return fSettings; }
    const tCalendar& Calendar() const
    {
        static const tCalendar empty;
        return fCalendar ? *fCalendar : empty;
    }

    // Parameters and totals.
    uint32_t GetSumma() const { return fSumma; }
    void SetSumma(uint32_t v) { fSumma = v; TouchAll(); }
    uint16_t GetSrok() const { return fSrok; }
    void SetSrok(uint16_t v) { fSrok = v; TouchAll(); }
    TDateTime GetData() const { return fData; }
    void SetData(TDateTime v) { fData = v; }
    Currency GetGodStavka() const { return fGodStavka; }
    void SetGodStavka(Currency v) { fGodStavka = v; }
    uint16_t GetTekSrok() const { return fTekSrok; }
    void SetTekSrok(uint16_t v) { fTekSrok = v; TouchAll(); }
    Currency GetNovS() const { return fNovS; }
    void SetNovS(Currency v) { fNovS = v; }
    Currency GetNovSp() const { return fNovSp; }
    void SetNovSp(Currency v) { fNovSp = v; }
    bool GetPogashen() const { return fPogashen; }
    void SetPogashen(bool b);
    // The status bar's word on the loan: repaid or being repaid.
    static QString StatusText(bool pogashen);

    // Coefficients: each computes its field, stores and returns it.
    Currency CalcEfProcent();
    double CalcP();
    double CalcA();
    Currency CalcSa();
    Currency CalcS();
    Currency CalcSp();
    Currency GetEfProcent() const { return fEfProcent; }
    double GetP() const { return fP; }
    double GetA() const { return fA; }
    Currency GetSa() const { return fSa; }
    Currency GetS() const { return fS; }
    Currency GetSp() const { return fSp; }

    // The rounding rule selected by the settings' bank rounding (inline:
    // every caller's constant digits make its divisions constant).
    Currency Okrugl(int digits, Currency v) const
    {
        return ::Okrugl(digits, v, fSettings && fSettings->BankOkrugl);
    }
    // A rate of 0: an instalment plan without interest.
    bool IsRassrochka() const { return fGodStavka.IsZero(); }
    // A monthly payment recalculated after a repayment, to kopecks: a half
    // away from zero; at 0 % raised, as the first payment was.
    Currency OkruglNovPlatez(Currency v) const;

    // Schedule as a whole.
    int PlatezCount() const { return static_cast<int>(fPlatez.size()); }
    void SetPlatezCount(int n);
    void CopyPlatez(int dest, int src);
    const tPlatezItem& GetPlatez(int i) const { return fPlatez[i]; }
    void SetPlatez(int i, const tPlatezItem& row) { fPlatez[i] = row; TouchAll(); }
    void InitPlatez(int i);
    // The same with the row's dates (working-day, nominal) and payment
    // known already.
    void InitPlatez(int i, std::pair<TDateTime, TDateTime> dates, Currency sa);
    // A schedule built row by row: the rows dropped and room made for n,
    // row 0 (the issue) blank; then each next row added as InitPlatez makes
    // it, never built blank first.
    void StartPlatez(int n);
    void AppendPlatez(std::pair<TDateTime, TDateTime> dates, Currency sa);
    // (working-day date, nominal date) of row i.
    std::pair<TDateTime, TDateTime> CalcDataPlatez(int i) const;
    // The day the payment of the m-th month after the issue is paid: its
    // nominal date moved off a day off as the schedule moves it.
    TDateTime PlatezDay(int m) const;
    // Asked for every row: the cached answer inline.
    int LastPlatez() const { return fLastCache >= 0 ? fLastCache : FindLastPlatez(); }
    int IndexByNum(int num) const;
    int CountDosrDo(int n) const;
    int CountGrafDo(int n) const;

    // Row fields.
    uint16_t GetNum(int i) const { return fPlatez[i].lNum; }
    void SetNum(int i, uint16_t v) { fPlatez[i].lNum = v; }
    uint8_t GetDosroch(int i) const { return fPlatez[i].lDosroch; }
    void SetDosroch(int i, int k);
    TDateTime GetDataWS(int i) const { return i == 0 ? fData : fPlatez[i].lDataWS; }
    void SetDataWS(int i, TDateTime v) { fPlatez[i].lDataWS = v; }
    TDateTime GetDataNS(int i) const { return i == 0 ? fData : fPlatez[i].lDataNS; }
    void SetDataNS(int i, TDateTime v) { fPlatez[i].lDataNS = v; }
    Currency GetOstatok(int i) const { return fPlatez[i].lOstatok; }
    void SetOstatok(int i, Currency v) { fPlatez[i].lOstatok = v; Touch(i); }
    Currency GetOstatokKonec(int i) const { return fPlatez[i].lOstatokKonec; }
    void SetOstatokKonec(int i, Currency v) { fPlatez[i].lOstatokKonec = v; }
    Currency GetProcent(int i) const { return fPlatez[i].lProcent; }
    // Interest set without a computation behind it has no explanation.
    void SetProcent(int i, Currency v) { SetProcent(i, v, tProcentExplain()); }
    // The interest with the figures it was computed from (why.Procent is v).
    void SetProcent(int i, Currency v, const tProcentExplain& why)
    {
        fPlatez[i].lProcent = v;
        fPlatez[i].Explain = why.IsEmpty() ? nullptr : MakeExplain(why);
        Touch(i);
    }
    // The interest of one accrual (v is t.Result).
    void SetProcent(int i, Currency v, const tProcentTerm& t)
    {
        std::shared_ptr<tProcentExplain> why = NewExplain();
        why->Add(t);
        fPlatez[i].lProcent = v;
        fPlatez[i].Explain = std::move(why);
        Touch(i);
    }
    // The same, the accrual written by compute(term) straight into the
    // row's new explanation (a fresh, empty term), which returns the
    // interest: nothing is copied.
    template <class F>
    Currency SetProcentFrom(int i, F&& compute)
    {
        std::shared_ptr<tProcentExplain> why = NewExplain();
        tProcentTerm& t = why->Term[0];
        const Currency v = compute(t);
        why->TermCount = 1;
        why->Procent += t.Result;
        fPlatez[i].lProcent = v;
        fPlatez[i].Explain = std::move(why);
        Touch(i);
        return v;
    }
    // While one lives, the explanations of up to n rows are made in one
    // allocation instead of one each (a schedule's build sets every row's
    // interest once, and an allocation costs more than the row's
    // arithmetic). Each record is written once, before any row shares it,
    // and the block lives as long as a row does.
    class tExplainBlock {
    public:
        tExplainBlock(tKredit& k, int n);
        ~tExplainBlock();
        tExplainBlock(const tExplainBlock&) = delete;
        tExplainBlock& operator=(const tExplainBlock&) = delete;

    private:
        tKredit& fK;
    };
    const tProcentExplain& GetProcentExplain(int i) const
    {
        static const tProcentExplain kNone;
        return fPlatez[i].Explain ? *fPlatez[i].Explain : kNone;
    }
    Currency GetEzemesPlatez(int i) const { return fPlatez[i].lEzemesPlatez; }
    void SetEzemesPlatez(int i, Currency v) { fPlatez[i].lEzemesPlatez = v; if (fPogashen) TouchAll(); else Touch(i); }
    Currency GetEzemesPlatezDo(int i) const { return fPlatez[i].lEzemesPlatezDo; }
    void SetEzemesPlatezDo(int i, Currency v) { fPlatez[i].lEzemesPlatezDo = v; }
    Currency GetNachislProc(int i) const { return fPlatez[i].lNachislProc; }
    void SetNachislProc(int i, Currency v) { fPlatez[i].lNachislProc = v; }
    Currency GetNeoplProc(int i) const { return fPlatez[i].lNeoplProc; }
    void SetNeoplProc(int i, Currency v) { fPlatez[i].lNeoplProc = v; }
    const QString& GetDopoln(int i) const { return fPlatez[i].lDopoln; }
    void SetDopoln(int i, const QString& v) { fPlatez[i].lDopoln = v; }
    bool GetTest(int i) const { return fPlatez[i].lTest; }
    void SetTest(int i, bool v) { fPlatez[i].lTest = v; }

    // Derived row values.
    Currency GetOstatokOkr(int i) const { return Okrugl(2, fPlatez[i].lOstatok); }
    Currency GetProcentOkr(int i) const { return Okrugl(2, fPlatez[i].lProcent); }
    Currency TeloKr(int i) const;
    // The same with LastPlatez() asked once for many rows: the principal
    // part of row i when row `last` is the one paying the loan off.
    Currency TeloKrFrom(int i, int last) const
    {
        if (i == 0) return Currency();
        if (i == last) return Okrugl(2, fPlatez[i - 1].lOstatok);
        return Okrugl(2, fPlatez[i].lEzemesPlatez - fPlatez[i].lProcent);
    }
    tOstatokNach OstatokNach(int i) const;
    Currency OstatokNachOkr(int i) const { return OstatokNach(i).Okr; }
    Currency OstatokNachExact(int i) const { return OstatokNach(i).Exact; }
    int PlatezMetod(int i) const;
    static int KindToMetod(int k);
    static bool IsUmenshPlatez(int k) { return k == 5 || k == 6; }
    bool PlatezUmenshPlatez(int i) const { return IsUmenshPlatez(fPlatez[i].lDosroch); }
    void SetUmenshPlatez(int i, bool flag);

    // Shadow account of the loan fNumKredit (through the store).
    Currency TenevoyOstatok(TDateTime date);
    void TenevoyZapis(Currency v, TDateTime date);
    // step, when given, receives the balance in, the gain, the balance out
    // and what was added.
    Currency TenevoyProc(Currency interest, TDateTime date, tTenevoyStep* step = nullptr);
    // That step on the account's balance before the period, without the
    // store: the period's rounding gain is added, and once the balance holds
    // half a kopeck that half is taken out and added to the interest.
    // (Inline: every row of a schedule takes it.)
    tTenevoyStep TenevoyStep(Currency ostatok, Currency interest) const
    {
        tTenevoyStep step;
        step.Do = ostatok;
        step.Gain = Okrugl(2, interest) - interest;
        if (step.Gain.Raw() < 0) step.Gain = Currency();
        // Selected, not branched on: whether the account reaches half a
        // kopeck this period cannot be predicted.
        const Currency half = Currency::FromRaw(50);
        Currency v = ostatok + step.Gain;
        step.Add = v >= half ? half : Currency();
        v -= step.Add;
        if (v.Raw() < 0) v = Currency();
        step.Posle = v;
        return step;
    }

    // Every row's payment, and the overpayment they add up to (less the
    // amount, rounded to kopecks), as the log's summary counts them.
    Currency SumPlatez() const;
    Currency NovPereplata() const { return Okrugl(2, SumPlatez() - Currency::FromUnits(fSumma)); }
    // The same for the schedule without early repayments, as its rows add
    // up (the last month pays the rest): what a saving is counted from, so
    // that it compares like with like. The annuity formula's overpayment
    // before the first calculation.
    Currency BarePereplata() const;

    // The schedule as it stands kept as the bare schedule (right after it
    // is built, before any repayment); shared, so copying the loan is cheap.
    void KeepBare();
    // Null before the first calculation.
    const tBareSchedule* Bare() const { return fBareSchedule.get(); }

    // Flags the calculation passes between its steps.
    bool fPereraschet = false;
    bool fSavePereraschet = false;
    TDateTime fDataPereraschet;
    bool fLogNovPlatez = false;
    // The loan on screen in the catalogue (0: a new loan); the engine's
    // SelNumKredit is this same number.
    int32_t fNumKredit = 0;
    int32_t fNumIsxKredit = 0;
    // The loan whose schedule was last calculated (0: none this run): the
    // schedule in memory is its own, so it may not be deleted.
    int32_t fNumTekKredit = 0;

private:
    // The opening balances are cached as a prefix: every change to a row
    // drops the cache from that row on; a change that can move LastPlatez
    // drops it whole.
    void Touch(int i) const
    {
        if (i < fCacheValid) fCacheValid = i;
        if (i + 1 < fDosrValid) fDosrValid = i + 1;
    }
    void TouchAll() const { fCacheValid = 0; fLastCache = -1; fDosrValid = 0; }
    int FindLastPlatez() const;
    mutable std::vector<Currency> fOstCache;
    mutable int fCacheValid = 0;
    mutable int fLastCache = -1;
    // fDosrPrefix[k]: early rows among rows 0 .. k - 1, valid below fDosrValid.
    mutable std::vector<int> fDosrPrefix;
    mutable int fDosrValid = 0;

    // An empty record, from the block of the build under way when there is
    // room in it.
    std::shared_ptr<tProcentExplain> NewExplain();
    std::shared_ptr<const tProcentExplain> MakeExplain(const tProcentExplain& why);
    // The block of the build under way (tExplainBlock) and its next free
    // record. A copy of the loan starts without one, and assigning a loan
    // leaves the block alone: two loans never hand out the same record.
    struct tExplainPool {
        std::shared_ptr<tProcentExplain[]> Block;
        int Next = 0;
        int Size = 0;
        tExplainPool() = default;
        tExplainPool(const tExplainPool&) {}
        tExplainPool& operator=(const tExplainPool&) { return *this; }
    };
    tExplainPool fExplain;

    IKreditPort* fStore = nullptr;
    const tSettings* fSettings = nullptr;
    const tCalendar* fCalendar = nullptr;

    uint32_t fSumma = 0;
    uint16_t fSrok = 0;
    TDateTime fData;
    Currency fGodStavka;
    Currency fEfProcent;
    double fP = 0;
    double fA = 0;
    Currency fSa;
    Currency fS;
    Currency fSp;
    Currency fNovS;
    Currency fNovSp;
    uint16_t fTekSrok = 0;
    bool fPogashen = false;
    tPlatez fPlatez;
    std::shared_ptr<const tBareSchedule> fBareSchedule;
};
