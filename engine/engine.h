#pragma once
// tEngine: the loan logic of the main window. It computes and stores the
// loan in tKredit: interest by days (ProcentB), one schedule row at a time
// (Raschet), the new-loan command ("Расчет"), early repayments (AddDosr),
// the full recalculation (RaschetFull) and the removal and conversion of
// early repayments (DelDosr). The windows call it; it reaches them only
// through IKreditView, and its stored loans only through IKreditPort.
//
// Every command method runs in one database transaction: when it throws,
// nothing it wrote stays.
//
// After any command the loan in memory is exactly what loading the stored
// loan gives: the shadow account reset, the bare schedule built, and the
// stored repayments, with the test payments held in memory, replayed in date
// order (BuildBare, then Replay).

#include "core/currency.h"
#include "core/datetime.h"
#include "engine/kredit.h"
#include "engine/kreditview.h"
#include "engine/memoryguard.h"
#include "engine/answers.h"
#include "engine/dosrseries.h"
#include "engine/viewswitch.h"

#include <QString>
#include <functional>
#include <optional>

struct tSettings;
class IKreditPort;
struct tKreditRow;

// The issue dates a loan may have.
inline const TDateTime kKreditMinDate = EncodeDate(1900, 1, 1);
inline const TDateTime kKreditMaxDate = EncodeDate(9999, 12, 31);

// The main window's inputs of a loan, as text where the user types text.
struct tKreditInput {
    QString Summa;
    QString GodStavka;
    QString Srok;
    TDateTime Data;
    QString Name;
    // Index selected in the catalogue list: 0 "Создать новый кредит",
    // k the stored loan k, -1 nothing selected.
    int SelIndex = -1;
    bool Copy = false;
};

// The loan's parameters read from the inputs.
struct tKreditParams {
    uint32_t Summa = 0;
    Currency GodStavka;
    uint16_t Srok = 0;
};

// What "Расчет" did to the catalogue, for the window to show.
struct tRaschetResult {
    bool Stored = false;        // a new loan or a copy was stored
    QString NewItemText;        // its catalogue list item
    QString RenamedItemText;    // a stored loan renamed: its item as it reads now
    int Number = 0;             // the loan's number
};

// One early repayment as the replay applies it (tEngine::ReplayEntry).
struct DosrEntry {
    Currency Summa;
    uint8_t Metod = 0;
    TDateTime Data;
    uint16_t Num = 0;
    bool Test = false;
    // Summa is the row's whole payment, of which the scheduled payment of
    // month Num, as the replay finds it, is not early.
    bool LessScheduled = false;
    QString Dopoln;     // the row's "{DOP/" text, trimmed
};

class tEngine {
public:
    tEngine(tKredit& kredit, IKreditPort& store, const tSettings& settings, IKreditView& view);

    // The loan on screen, for reading: every change goes through a command.
    const tKredit& Kredit() const { return fK; }

    // State the main window holds for the engine. The number of the loan on
    // screen is the loan object's own (fNumKredit): one number, which the
    // shadow account and every statement use, restored with the loan when
    // a command fails.
    int32_t& SelNumKredit;
    QString VersionText;             // e.g. "1.1.5", stored with each new loan
    tMessGraphProcent GraphProcent;
    tGraphObsch GraphObsch;
    tGraphObsch GraphObschPogash;

    // Interest for the period (DataStart, DataEnd] on the rounded opening
    // balance, by calendar days at each year's length, passed through the
    // shadow account. why, when given, receives the figures of the
    // computation (the row's explanation).
    Currency ProcentB(tOstatokNach ostNach, bool addNeopl, TDateTime dataStart, TDateTime dataEnd,
                      Currency stavka, Currency neopl, tProcentTerm* why = nullptr);

    // Computes schedule row i from row i - 1.
    void Raschet(int i, bool rebuild);

    // "Расчет": validates the inputs (tInputError when bad or empty, naming
    // the field; nothing changed), computes the loan, stores it as new, a
    // copy or the stored loan, and replays its stored early repayments.
    tRaschetResult ButtonRaschet(tKreditInput& input);
    // The catalogue selection: loads loan `index` into the inputs and writes
    // the six coefficient lines (index 0: the defaults of a new loan).
    void SelectKredit(int index, tKreditInput& input);
    bool IsNewKredit(const tKreditInput& input) const;
    // Stored loan n on screen, read-only: the selection and "Расчет" in a
    // transaction that is rolled back, so memory, the log, the charts and
    // the grid hold the loan as stored and nothing stored changes. Returns
    // the inputs it loaded. tInputError when there is no loan n.
    tKreditInput OpenKredit(int n);

    // The loan management window's deletion, one command: loan num leaves
    // all five tables and the loans after it move down by one; the numbers
    // the window and the loan object hold follow. Refused (false, nothing
    // changed) when num is the loan whose schedule is in memory, is no
    // stored loan, or its catalogue item no longer reads itemText (a list
    // built before the catalogue changed). itemText is compared with the
    // item as the lists built from the catalogue show it (decimal comma).
    // A selected loan that is deleted leaves the selection on a new loan
    // (number 0).
    bool DeleteKredit(int num, const QString& itemText);
    // Loan num may be deleted now (the rule of DeleteKredit).
    bool MayDeleteKredit(int num) const { return num > 0 && num != fK.fNumTekKredit; }

    // Early repayments.
    int BlijNeDosr(int i) const;
    // Throws tInputError, before anything changes, when the row the amount
    // would merge into carries an early amount of the other kind (test or
    // stored): the two never share a row.
    void AddDosr(int metod, uint16_t num, Currency summa, TDateTime data, bool zapis, bool test);
    void RaschetFull();
    void DelDosr(int i, bool recalc);
    // The grid's pop-up commands and the dialog's "Внести", each one command.
    // Removal acts on an early row (separate or merged) only, conversion on
    // an early test row only; on any other row they change nothing.
    void DeletePlatez(int i);
    void ConvertToPost(int i);
    // The dialog: date checks, then AddDosr with Zapis and RaschetFull.
    // Throws tInputError with the dialog's warning for a date out of range
    // (before the issue, at or after the term's end, or with no payment of
    // the schedule after it), for an amount that is empty or not a positive
    // number and for a test amount on a stored one's row or the reverse.
    void VnestiDosr(TDateTime data, const QString& summaText, int metod, bool test);
    // No payment of the schedule is left after `data` (the loan is repaid
    // or its term shortened by then): a repayment on it is refused.
    bool AfterLastPlatez(TDateTime data) const { return LocateDosr(data) < 0; }
    // The first and last date the dialog accepts.
    TDateTime DosrMinDate() const;
    TDateTime DosrMaxDate() const;
    // The number a new separate row gets: above every scheduled month.
    uint16_t NextDosrNum() const;

    // "{DOP/" text: the sum of the early amounts of a merged row.
    static Currency ReadDopoln(const QString& text);
    // The one rule by which an early row, in memory or stored, is replayed.
    static DosrEntry ReplayEntry(const tPlatezItem& row);

    // The borrower's questions (engine/answers.h), answered on the loan on
    // screen; nothing stored, shown or held in memory changes. A date the
    // dialog would refuse is refused with its message (tInputError). On a
    // payment's working-day date the payoff also tells that payment.
    tPayoffAnswer PayoffOn(TDateTime data);
    std::vector<tYearLine> InterestByYear() const;
    // Throws tInputError for an amount that is not positive or is more than
    // the debt on that date.
    tCompareAnswer CompareMethods(TDateTime data, const QString& summaText);

    // Regular repayments (engine/dosrseries.cpp). VnestiSeries checks the
    // first date and the amount as VnestiDosr does, and the last date; then
    // enters each repayment in date order exactly as "Внести" enters one
    // (an amount above the debt reduced to it without a question: the
    // dialog showed the series first), all in one transaction: a refusal on
    // any date stores nothing. Dates after the payoff are left, and told.
    tSeriesAnswer VnestiSeries(const tDosrSeries& s);
    // What it would do; nothing changes.
    tSeriesAnswer SeriesWhatIf(const tDosrSeries& s);
    // The last day a repayment may fall on: the day before the schedule's
    // last payment (its end as it stands).
    TDateTime DosrLastDate() const;
    // The amount of an early repayment as typed (tInputError when it is no
    // positive sum of rubles and kopecks).
    static Currency ParseDosrSumma(const QString& text);

    // The goal questions (engine/dosrgoal.cpp), answered by bisection on
    // kopecks over the series' what-if; nothing changes. GoalByDate: the
    // smallest monthly amount from `start` that pays the loan off by `by`
    // (the term reduced). GoalPayment: the smallest single repayment on
    // `data` after which the monthly payment is at most `platez` (the
    // payment reduced). tInputError when no amount reaches the goal.
    tGoalAnswer GoalByDate(TDateTime start, TDateTime by);
    tGoalAnswer GoalPayment(TDateTime data, Currency platez);

private:
    // How a series runs: entered and stored, or in memory only (a
    // what-if). Each repayment is added to the schedule as it stands
    // (AddDosr) and the schedule recalculated once after the last. When no
    // other early repayment lies on or after the series' start
    // (SeriesMayRunFast), the recalculation after a repayment would replay
    // the earlier ones and then this one, just as they were added: the
    // schedule after each repayment is already the recalculated one, so a
    // stored series logs and stores each one's summary as "Внести" would.
    // Otherwise the one recalculation at the end replays them all in date
    // order, the others among them, and logs one summary.
    enum class tSeriesRun { Store, WhatIf };
    // WhatIf for the engine's other files (the template lives in answers.cpp).
    void WhatIfRun(const std::function<void()>& f);
    tSeriesAnswer RunSeries(const tDosrSeries& s, tSeriesRun run);
    void CheckSeries(const tDosrSeries& s) const;
    // g.Series with the smallest amount for which reaches(what it does)
    // holds, and what it does.
    template <class F>
    tGoalAnswer Goal(tGoalAnswer g, F reaches);
    bool SeriesMayRunFast(const tDosrSeries& s) const;
    // The overpayment of the schedule as it stands (the log's formula).
    Currency NovPereplata() const;

    // Everything a command may change in memory, put back when it fails.
    using tStateGuard = tMemoryGuard<tKredit, tMessGraphProcent, tGraphObsch, tGraphObsch>;
    tStateGuard GuardState() { return tStateGuard(fK, GraphProcent, GraphObsch, GraphObschPogash); }

    // Collect every early repayment, rebuild the bare schedule and replay
    // them in date order (the full recalculation without storing).
    void RebuildWithDosr();
    // The bare schedule of the loan's parameters on a reset shadow account:
    // the first half of every build, a new loan's, a load's and a
    // recalculation's alike.
    void BuildBare();
    // AddDosr for each entry in date order; keepDopoln puts each row's own
    // text back afterwards (a stored loan shows the amounts as stored). An
    // amount above the debt is reduced to it without a question: it was
    // asked when the amount was entered.
    void Replay(std::vector<DosrEntry> entries, bool keepDopoln);
    // Every stored row of the schedule in memory written, and the stored
    // months after its end removed (DeleteCutRows): the recalculation's
    // storing half.
    void StoreSchedule();
    // The stored months after the end of the schedule a command leaves go;
    // a payoff met on the way (an entry before the recalculation, a replay
    // that later repayments end sooner) removes nothing. Stored repayments
    // after the end stay, to count again once the end moves.
    void DeleteCutRows();
    // The command's one summary block, when the replay computed an early row
    // or the schedule was paid off; store writes it to the summaries.
    void Summarize(bool store);
    bool IsDosrRow(int i) const;
    // The row an early repayment on `data` comes after is Locate - 1; -1
    // when no row takes it (the loan is repaid by then).
    int LocateDosr(TDateTime data) const;
    // The debt on `data` after row prev, raised to a whole kopeck.
    tPayoffAnswer DosrDebt(int prev, TDateTime data);
    // The dialog's date checks, and a repaid loan's end.
    void CheckDosrDate(TDateTime data) const;
    tMethodAnswer TryMethod(int metod, TDateTime data, Currency summa);
    // Runs f with the view silenced and the store's transaction rolled back
    // afterwards, then puts the loan and the chart records back.
    template <class F>
    auto WhatIf(F f);
    void Payoff(int i, bool rebuild);
    void RaschetDosr(int m);
    void WriteSummary(TDateTime dataPereraschet, bool store);
    void StoreRow(int i, bool insert);
    void LogKoeff();
    void SizeGraph(int srok);
    void SetSeries(std::vector<double>& series, int index, double value);
    void ReplayStored(int n);
    tKreditParams ValidateInput(const tKreditInput& input);

    tKredit& fK;
    IKreditPort& fStore;
    const tSettings& fSettings;
    tViewSwitch fViewSwitch;
    IKreditView& fView;
    // A replay runs: AddDosr asks no question.
    bool fReplaying = false;
    // The monthly payment the replay's latest early row recalculated.
    std::optional<Currency> fNovPlatez;
};

// The catalogue list item of a gKredit row; decimalSep is the separator of
// the rate of an unnamed loan.
QString LoanListItemText(const tKreditRow& row, QChar decimalSep);
