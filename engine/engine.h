#pragma once
// tEngine: the loan logic. It computes and stores the loan in tKredit:
// interest by days (ProcentB), one schedule row at a time (Raschet), and the
// commands on it: a new loan or a stored one computed (NewKredit,
// RecalcKredit), a stored loan opened read-only (OpenKredit), an early
// repayment entered (AddRepayment), removed or made a stored one
// (DeletePlatez, ConvertToPost), a loan deleted (DeleteKredit). The windows,
// velmora-calc and the import call these; the engine reaches the windows
// only through IKreditView, and its stored loans only through IKreditPort.
//
// Every command takes data and returns what it did. It runs in one database
// transaction and tells the view only after its commit (tViewRecorder):
// when it throws, nothing it wrote stays, memory holds the loan as before
// and the view has been told nothing. Questions are asked by the caller
// before a command starts, and the answers passed in.
//
// After any command the loan in memory is exactly what loading the stored
// loan gives: the shadow account reset, the bare schedule built, and the
// stored repayments, with the test payments held in memory, replayed in date
// order (BuildBare, then Replay).

#include "core/currency.h"
#include "core/datetime.h"
#include "engine/kredit.h"
#include "engine/kreditport.h"
#include "engine/kreditview.h"
#include "engine/memoryguard.h"
#include "engine/answers.h"
#include "engine/dosrseries.h"
#include "engine/psk.h"
#include "engine/viewrecorder.h"

#include <QString>
#include <functional>
#include <optional>

struct tSettings;
struct tKreditRow;

// The issue dates a loan may have.
inline const TDateTime kKreditMinDate = EncodeDate(1900, 1, 1);
inline const TDateTime kKreditMaxDate = EncodeDate(9999, 12, 31);

// A loan's inputs as the user types them: text where the user types text.
struct tKreditInput {
    QString Summa;
    QString GodStavka;
    QString Srok;
    TDateTime Data;
    QString Name;
};

// The loan's parameters read from the inputs.
struct tKreditParams {
    uint32_t Summa = 0;
    Currency GodStavka;
    uint16_t Srok = 0;
    TDateTime Data;
};

// What "Расчет" did to the catalogue, for the window to show.
struct tRaschetResult {
    bool Stored = false;        // a new loan or a copy was stored
    QString NewItemText;        // its catalogue list item
    QString RenamedItemText;    // a stored loan renamed: its item as it reads now
    int Number = 0;             // the loan's number
};

// What became of an early repayment.
struct tDosrOutcome {
    enum class tKind {
        Applied,    // entered as given
        Reduced,    // entered as the debt on its date (Summa), which it exceeded
        Refused,    // not entered (Message says why); nothing of it is held
    };
    tKind Kind = tKind::Applied;
    Currency Summa;             // the amount entered
    QString Message;
    // Stored repayments dated after this one that the loan, now paid off
    // sooner, no longer reaches: held, not counted (their dates).
    std::vector<TDateTime> Unreached;
    static tDosrOutcome Refused(const QString& message) { return {tKind::Refused, Currency(), message, {}}; }
};

// What the user answered before a repayment above the debt: reduce it to
// the debt, or leave it out.
enum class tAboveDebt { Reduce, Decline };

// How a command adapter asks its OK/Cancel question before the command: true
// for OK. Empty: through the engine's view.
using tAsk = std::function<bool(const QString&)>;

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

    // The number of the loan on screen is the loan object's own
    // (fNumKredit): one number, which the shadow account and every
    // statement use, restored with the loan when a command fails.
    int32_t& SelNumKredit;
    QString VersionText;             // e.g. "1.1.5", stored with each new loan

    // Interest for the period (DataStart, DataEnd] on the rounded opening
    // balance, by calendar days at each year's length, passed through the
    // shadow account. why, when given, receives the figures of the
    // computation (the row's explanation).
    Currency ProcentB(tOstatokNach ostNach, bool addNeopl, TDateTime dataStart, TDateTime dataEnd,
                      Currency stavka, Currency neopl, tProcentTerm* why = nullptr);

    // Computes schedule row i from row i - 1.
    void Raschet(int i, bool rebuild);

    // ---- Loans ----
    // The inputs read: tInputError naming the field when one is bad or
    // empty, or when the schedule would run past 31.12.9999.
    tKreditParams ReadParams(const tKreditInput& input);
    // A new loan stored under the next number and computed; with copyOf a
    // stored loan, a copy of it, which takes that loan's stored early
    // repayments when copyDosr (the caller asked, see CopyHasDosr).
    tRaschetResult NewKredit(const tKreditParams& params, const QString& name, int copyOf = 0,
                             bool copyDosr = false);
    // Stored loan n computed again from these parameters (its own as
    // stored), its balances and early repayments stored, renamed when the
    // name differs.
    tRaschetResult RecalcKredit(int n, const tKreditParams& params, const QString& name);
    // Stored loan n on screen, read-only: computed as RecalcKredit computes
    // it in a transaction that is rolled back, so memory, the log, the
    // charts and the grid hold the loan as stored and nothing stored
    // changes. Returns its inputs. tInputError when there is no loan n.
    tKreditInput OpenKredit(int n);
    // Stored loan n has early repayments a copy could take.
    bool CopyHasDosr(int n);
    // The inputs of a new loan before the user types anything.
    static tKreditInput NewKreditInput();

    // "Расчет" as the main window's list and copy box name it: selected 0
    // (or none, -1) a new loan, k the stored loan k (its copy with copy).
    // Whether a copy takes the loan's repayments is asked first, by `ask`
    // (through the view when empty).
    tRaschetResult ButtonRaschet(const tKreditInput& input, int selected = 0, bool copy = false,
                                 const tAsk& ask = {});
    // The catalogue selection: loads loan `index` into the inputs and writes
    // the six coefficient lines (index 0: the defaults of a new loan).
    void SelectKredit(int index, tKreditInput& input);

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

    // ---- Early repayments ----
    // One repayment entered and the schedule recalculated and stored, one
    // command. tInputError before anything changes for a date outside the
    // term, an amount that is not positive, or a test amount on a stored
    // one's row or the reverse. A date the loan no longer reaches (repaid
    // or shortened by then) is refused in the outcome. An amount above the
    // debt on its date is reduced to the debt or left out, as aboveDebt
    // says (the caller asks with AboveDebtQuestion); left out, the schedule
    // is still recalculated.
    tDosrOutcome AddRepayment(TDateTime data, Currency summa, int metod, bool test,
                              tAboveDebt aboveDebt = tAboveDebt::Reduce);
    // The question before a repayment of `summa` on `data`, or empty when
    // the amount does not exceed the debt (nothing to ask). tInputError
    // when the repayment would be refused anyway (a test amount on a stored
    // one's row or the reverse).
    QString AboveDebtQuestion(TDateTime data, Currency summa, bool test = false);
    // The dialog's checks of a date and a typed amount: the amount, or
    // tInputError with the dialog's warning (a date outside the term or
    // one the loan no longer reaches, an amount that is empty or not a
    // positive number).
    Currency ReadRepayment(TDateTime data, const QString& summaText) const;
    // The dialog's "Внести": ReadRepayment, the question asked by `ask`
    // (through the view when empty), then AddRepayment.
    tDosrOutcome VnestiDosr(TDateTime data, const QString& summaText, int metod, bool test,
                            const tAsk& ask = {});
    // The grid's pop-up commands, each one command. Removal acts on an
    // early row (separate or merged) only, conversion on an early test row
    // only; on any other row they change nothing. A test amount above the
    // debt it meets once taken back is reduced to it or left out, as `ask`
    // (the view when empty) answers ConvertQuestion, asked first.
    void DeletePlatez(int i);
    void ConvertToPost(int i, const tAsk& ask = {});
    QString ConvertQuestion(int i);

    // The steps the commands are made of, for the tests of each step: apply
    // one repayment to the schedule in memory (storing the rows with zapis),
    // an amount above the debt reduced to it; remove row i's repayment; the
    // full recalculation.
    tDosrOutcome AddDosr(int metod, uint16_t num, Currency summa, TDateTime data, bool zapis, bool test);
    void DelDosr(int i, bool recalc);
    void RaschetFull();
    int BlijNeDosr(int i) const;

    // The dates of the repayments the schedule's last recalculation no
    // longer reached (the loan paid off before them).
    const std::vector<TDateTime>& UnreachedDosr() const { return fUnreached; }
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
    // The early amount an early row carries (a merged row's "{DOP/" amounts).
    static Currency DosrAmount(const tPlatezItem& row) { return ReplayEntry(row).Summa; }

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
    // The series' dates as it enters them: SeriesDates, except that a
    // series starting on a scheduled payment's date (the day it is paid, or
    // its nominal day) goes on with the payments, each later date the day
    // the payment that many months on is paid, moved off a day off as the
    // schedule moves it, up to the payments whose nominal day is not after
    // Until. A repayment on the nominal day of a moved payment
    // would be a row of its own and, below one payment, only prepay it.
    std::vector<TDateTime> SeriesPlan(const tDosrSeries& s) const;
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

    // Everything a command may change in memory, put back when it fails.
    using tStateGuard = tMemoryGuard<tKredit>;
    tStateGuard GuardState() { return tStateGuard(fK); }
    // One command: its transaction, its turn on the recorder and the guard
    // of memory. Commit() stores, then tells the view.
    class tCommand {
    public:
        explicit tCommand(tEngine& e) : fRec(e.fView), fScope(e.fStore), fGuard(e.GuardState()) {}
        void Commit()
        {
            fScope.Commit();
            fRec.Done();
        }

    private:
        tRecording fRec;
        tPortScope fScope;
        tStateGuard fGuard;
    };

    // "Расчет" in named steps: new (copyOf with copyDosr for a copy) or the
    // stored loan n.
    tRaschetResult Calculate(const tKreditParams& params, const QString& name, int n, int copyOf, bool copyDosr);
    void ResetKredit(const tKreditParams& params);
    tRaschetResult StoreNewKredit(const QString& name);
    tRaschetResult RenameStored(int n, const QString& name);
    void CheckScheduleEnd() const;
    // The bare schedule stored: a new loan's rows, a stored loan's balances.
    void StoreBareSchedule(int n, bool isNew);
    // The status, the repayment actions and the schedule, told when a
    // command that computed the schedule ends.
    void TellSchedule();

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
    // asked when the amount was entered. The dates of entries that land
    // nowhere (after the payoff) are kept in fUnreached.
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
    // The row a separate repayment on `data` follows once placed (rows go
    // by nominal date): prev, the last row paid by then, or, from a
    // payment's nominal day to the later working day it is paid on, that
    // payment.
    int DebtRow(int prev, TDateTime data) const;
    // The debt on `data` after row prev (or the payment DebtRow names),
    // raised to a whole kopeck.
    tPayoffAnswer DosrDebt(int prev, TDateTime data);
    // The repayment date's checks, in one place: tInputError for a date
    // outside the term or a loan not computed (CheckDosrRange), and for a
    // date the loan no longer reaches (CheckDosrDate), which RepaidMessage
    // words.
    void CheckDosrRange(TDateTime data) const;
    void CheckDosrDate(TDateTime data) const;
    QString RepaidMessage() const;
    static QString AboveDebtText(Currency debt);
    // The question put through ask, or through the view when ask is empty.
    bool Ask(const QString& question, const tAsk& ask);
    // A repayment's amount must be positive (tInputError).
    static void CheckDosrSumma(Currency summa);
    // The conversion's first half: test row i taken back (the schedule
    // rebuilt when it had paid the loan off); the repayment it was.
    DosrEntry TakeBackTest(int i);
    // A test amount and a stored one never share row prev (tInputError).
    void CheckSharedRow(int prev, TDateTime data, bool test) const;
    tDosrOutcome ApplyDosr(int metod, uint16_t num, Currency summa, TDateTime data, bool zapis, bool test,
                           tAboveDebt aboveDebt);
    tMethodAnswer TryMethod(int metod, TDateTime data, Currency summa);
    // Runs f on the recorder, then drops what it recorded, rolls the
    // store's transaction back and puts the loan back.
    template <class F>
    auto WhatIf(F f);
    void Payoff(int i, bool rebuild);
    void RaschetDosr(int m);
    void WriteSummary(TDateTime dataPereraschet, bool store);
    void StoreRow(int i, bool insert);
    void LogKoeff();
    void ReplayStored(int n);

    tKredit& fK;
    IKreditPort& fStore;
    const tSettings& fSettings;
    tViewRecorder fView;
    // A replay runs: an amount above the debt is reduced without a word.
    bool fReplaying = false;
    // The monthly payment the replay's latest early row recalculated.
    std::optional<Currency> fNovPlatez;
    std::vector<TDateTime> fUnreached;
    // The ПСК of the schedule last logged.
    tPskMemo fPsk;
    // What a bare build (BuildBare) carries from one row to the next: on
    // the reset shadow account every row of it is the latest, so nothing
    // needs to be read back from the rows or the store.
    struct tBareCarry {
        Currency Ostatok;       // the exact balance after the row before
        Currency Platez;        // the monthly payment
        Currency Tenevoy;       // the shadow account's balance
        tYMD Data;              // the issue date
        tYMD Start;             // the row's period: from the nominal date of
        tYMD End;               // the row before to its own
        TDateTime StartNS;
        TDateTime EndNS;
        // The shadow account's rows the build adds, written when it ends.
        std::vector<tTenevoyRow> TenevoyRows;
    };
    tBareCarry fBare;
    // Row i of a bare build, from the figures carried from row i - 1.
    void RaschetBare(int i);
    // ProcentB in a bare build, on the rounded opening balance b of the row
    // whose period fBare holds; its figures into why, a fresh term.
    Currency ProcentBare(Currency b, tProcentTerm& why);
    // The next row's nominal date in a bare build, its period into fBare.
    TDateTime NextBareNS(int i);
};

// The catalogue list item of a gKredit row; decimalSep is the separator of
// the rate of an unnamed loan.
QString LoanListItemText(const tKreditRow& row, QChar decimalSep);
