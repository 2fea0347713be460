#pragma once
// tEngine: the loan logic of the main window. It computes and stores the
// loan in tKredit: interest by days (ProcentB), one schedule row at a time
// (Raschet), the new-loan command ("Расчет"), early repayments (AddDosr),
// the full recalculation (RaschetFull) and the removal and conversion of
// early repayments (DelDosr). The windows call it; it reaches them only
// through IKreditView, and the database only through tKreditStore.
//
// Every command method runs in one database transaction: when it throws,
// nothing it wrote stays.

#include "engine/currency.h"
#include "engine/datetime.h"
#include "engine/kredit.h"
#include "engine/kreditview.h"

#include <QString>

struct tSettings;
class tKreditStore;
struct tKreditRow;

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

// What "Расчет" did to the catalogue, for the window to show.
struct tRaschetResult {
    bool Stored = false;        // a new loan or a copy was stored
    QString NewItemText;        // its catalogue list item
    int Number = 0;             // the loan's number
};

// One early repayment collected for the replay of the full recalculation.
struct DosrEntry {
    Currency Summa;
    uint8_t Metod = 0;
    TDateTime Data;
    // The row's nominal date, the order of the replay: rows stand in the
    // schedule by nominal date, and a merged row's working-day date may lie
    // after a separate row that follows it.
    TDateTime DataNS;
    uint16_t Num = 0;
    bool Test = false;
};

class tEngine {
public:
    tEngine(tKredit& kredit, tKreditStore& store, const tSettings& settings, IKreditView& view);

    tKredit& Kredit() { return fK; }

    // State the main window holds for the engine.
    int32_t SelNumKredit = 0;
    QString VersionText;             // e.g. "1.1.5", stored with each new loan
    tMessGraphProcent GraphProcent;
    tGraphObsch GraphObsch;
    tGraphObsch GraphObschPogash;

    // Interest for the period (DataStart, DataEnd] on the rounded opening
    // balance, by calendar days at each year's length, passed through the
    // shadow account.
    Currency ProcentB(tOstatokNach ostNach, bool addNeopl, TDateTime dataStart, TDateTime dataEnd,
                      Currency stavka, Currency neopl);

    // Computes schedule row i from row i - 1.
    void Raschet(int i, bool rebuild);

    // "Расчет": validates the inputs (tInputError when bad, nothing changed),
    // computes the loan, stores it as new, a copy or the stored loan, and
    // replays its stored early repayments. Fills empty inputs with defaults.
    tRaschetResult ButtonRaschet(tKreditInput& input);
    // The catalogue selection: loads loan `index` into the inputs and writes
    // the six coefficient lines (index 0: the defaults of a new loan).
    void SelectKredit(int index, tKreditInput& input);
    bool IsNewKredit(const tKreditInput& input) const;

    // Early repayments.
    int BlijNeDosr(int i) const;
    void AddDosr(int metod, uint16_t num, Currency summa, TDateTime data, bool zapis, bool test);
    void RaschetFull();
    void DelDosr(int i, bool recalc);
    // The grid's pop-up commands and the dialog's "Внести", each one command.
    void DeletePlatez(int i);
    void ConvertToPost(int i);
    // The dialog: date checks, then AddDosr with Zapis and RaschetFull.
    // Throws tInputError with the dialog's warning for a date out of range
    // and for an amount that is not a positive number.
    void VnestiDosr(TDateTime data, const QString& summaText, int metod, bool test);
    // The first and last date the dialog accepts.
    TDateTime DosrMinDate() const;
    TDateTime DosrMaxDate() const;
    // The number a new separate row gets: above every scheduled month.
    uint16_t NextDosrNum() const;

    // "{DOP/" text: the sum of the early amounts of a merged row.
    static Currency ReadDopoln(const QString& text);

private:
    // Collect every early repayment, rebuild the bare schedule and replay
    // them in date order (the full recalculation without storing).
    void RebuildWithDosr();
    void Payoff(int i, bool rebuild);
    void RaschetDosr(int m);
    void WriteSummary(TDateTime dataPereraschet, bool store);
    void StoreRow(int i, bool insert);
    void LogKoeff();
    void SizeGraph(int srok);
    void SetSeries(std::vector<double>& series, int index, double value);
    void ReplayStored(int n);
    void ValidateInput(const tKreditInput& input);

    tKredit& fK;
    tKreditStore& fStore;
    const tSettings& fSettings;
    IKreditView& fView;
};

// The catalogue list item of a gKredit row; decimalSep is the separator of
// the rate of an unnamed loan.
QString LoanListItemText(const tKreditRow& row, QChar decimalSep);
