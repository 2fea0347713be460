#pragma once
// TFormGoal, "Подобрать досрочный платеж": the two goal questions asked from
// the early repayment dialog, from its date on. "Погасить кредит к" a date:
// the monthly amount that pays the loan off by then (the term reduced);
// "Платеж не больше" an amount: the single repayment after which the
// monthly payment is at most that (the payment reduced). The answer is
// shown, and on OK handed back for the dialog to enter; nothing changes
// here.

#include "engine/dosrseries.h"

#include <QDate>
#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDateField;
class tEngine;

class TFormGoal : public QDialog {
    Q_OBJECT

public:
    TFormGoal(QWidget* parent, tEngine& engine);

    // The first repayment's date (the dialog's date field).
    void SetStart(const QDate& start);
    // "Подобрать".
    void ButtonPodobratClick();
    // The answer the user took, after exec() returns Accepted.
    const std::optional<tGoalAnswer>& Answer() const { return fAnswer; }

private:
    tEngine& fEngine;
    QDate fStart;
    QLabel* fLabelStart;
    QRadioButton* fRadioData;
    TDateField* fEditGoalData;
    QRadioButton* fRadioPlatez;
    QLineEdit* fEditGoalPlatez;
    QPushButton* fButtonPodobrat;
    std::optional<tGoalAnswer> fAnswer;
    bool fBusy = false;
};
