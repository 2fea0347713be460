#pragma once
// TFormDosr, the early repayment dialog "Досрочный платеж": date, amount,
// method and the test flag. "Внести" hands them to the engine's VnestiDosr,
// which checks the date and the amount, applies the repayment, recalculates
// and stores it in one transaction; the dialog then closes. A refused input
// leaves the dialog open with a warning and changes nothing.
//
// Two answers help before "Внести": under the amount, the sum that closes
// the loan on the picked date ("Погасить полностью", a click puts it in the
// amount field), and "Сравнить", both methods side by side for the amount.
// Neither changes anything.

#include "ui/common/placeddialog.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFormDosr : public TPlacedDialog {
    Q_OBJECT

public:
    TFormDosr(QWidget* parent, tSession* session);

    // After "Расчет": the picker is set to the day after the issue.
    void PrepareForLoan(const QDate& firstDay);

    // "Внести" (also Enter in the amount field).
    void ButtonVnestiClick();

    // How an engine command runs (the main window puts back what a failed
    // one told it); by default it just runs.
    std::function<void(const std::function<void()>&)> RunCommand;

    // "Сравнить": both methods for the date and amount, in a box.
    void ButtonCompareClick();
    // The payoff line follows the picked date.
    void UpdatePayoff();

    QDateEdit* EditData() const { return fEditData; }
    QLineEdit* EditSumma() const { return fEditSumma; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetDateRange();

    tSession* fSession;
    QDateEdit* fEditData;
    QLineEdit* fEditSumma;
    QGroupBox* fRadioGroupMetod;
    QButtonGroup* fMetod;
    QCheckBox* fCheckBoxTestPlatez;
    QPushButton* fButtonVnesti;
    QLabel* fLabelPayoff;
    QPushButton* fButtonCompare;
    QString fPayoffText;   // the amount the payoff line offers, as typed
    bool fBusy = false;
};
