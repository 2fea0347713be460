#pragma once
// TFormDosr, the early repayment dialog "Досрочный платеж": date, amount,
// method and the test flag. "Внести" hands them to the engine's VnestiDosr,
// which checks the date and the amount, applies the repayment, recalculates
// and stores it in one transaction; the dialog then closes. A refused input
// leaves the dialog open with a warning and changes nothing.
//
// The date is typed freely (or picked in the calendar); "Внести" and
// "Сравнить" refuse a date that does not exist or lies outside the loan,
// keeping the dialog and the typed date.
//
// Two answers help before "Внести": under the amount, the sum that closes
// the loan on the typed date ("Погасить полностью"; on a payment date "К
// оплате в этот день", that day's payment and the early part), a click puts
// the early part in the amount field; and "Сравнить", both methods side by
// side for the amount. Neither changes anything.
//
// "Повторять" (нет / каждый месяц / каждый квартал / каждый год) and "до"
// make the amount a series: "Внести" first shows how many repayments it
// enters and what they save, and enters them all as one command.
// "Подобрать…" asks the goal questions (a monthly amount that pays the loan
// off by a date, a repayment that brings the payment down to an amount) and
// puts the answer into the dialog, for "Внести".

#include "core/datetime.h"
#include "engine/dosrseries.h"
#include "ui/common/placeddialog.h"

#include <QDate>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDateField;
class tEngine;

class TFormDosr : public TPlacedDialog {
    Q_OBJECT

public:
    TFormDosr(QWidget* parent, tSession* session);

    // After "Расчет" or opening a stored loan: the date is set to
    // firstDay, "до" to the loan's schedule end.
    void PrepareForLoan(const QDate& firstDay);

    // "Внести" (also Enter in the amount field).
    void ButtonVnestiClick();

    // "Сравнить": both methods for the date and amount, in a box.
    void ButtonCompareClick();
    // The payoff line follows the typed date.
    void UpdatePayoff();
    // "Подобрать…": the goal questions; the answer fills the dialog.
    void ButtonGoalClick();
    // The dialog's fields set to enter s (the goal's answer).
    void ShowSeries(const tDosrSeries& s);

    // The day of what the last "Внести" entered (a series' first), so the
    // schedule can show it; invalid when nothing went in.
    QDate EnteredDate() const { return fEnteredDate; }

    TDateField* EditData() const { return fEditData; }
    TDateField* EditDataDo() const { return fEditDataDo; }
    QComboBox* ComboBoxPovtor() const { return fComboBoxPovtor; }
    QLineEdit* EditSumma() const { return fEditSumma; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetDateRange();
    // The date typed; tInputError when it is incomplete or names no day.
    TDateTime TypedDate() const;
    QString TypedSumma() const;
    // The series the fields describe (a single repayment when "Повторять"
    // is "нет"); tInputError for a date or an amount that is no such thing.
    tDosrSeries TypedSeries() const;
    // A series: shows what it does and, on OK, enters it. True when entered.
    bool VnestiSeries(tEngine& e);

    tSession* fSession;
    TDateField* fEditData;
    QLineEdit* fEditSumma;
    QGroupBox* fRadioGroupMetod;
    QButtonGroup* fMetod;
    QCheckBox* fCheckBoxTestPlatez;
    QComboBox* fComboBoxPovtor;
    TDateField* fEditDataDo;
    QPushButton* fButtonGoal;
    QPushButton* fButtonVnesti;
    QLabel* fLabelPayoff;
    QPushButton* fButtonCompare;
    QString fPayoffText;   // the amount the payoff line offers, as typed
    QDate fEnteredDate;
    bool fBusy = false;
};
