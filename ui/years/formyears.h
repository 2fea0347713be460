#pragma once
// TFormYears, "Проценты по годам": the interest, the principal and the total
// paid in each calendar year of the loan on screen, the figure a borrower
// needs for the tax office each spring. Test payments are not paid: a year
// that holds one is marked. "Сохранить в CSV" hands the saving to the main
// window, which owns the file dialog.

#include "engine/answers.h"

#include <QDialog>
#include <functional>
#include <vector>

class QTableWidget;

class TFormYears : public QDialog {
    Q_OBJECT

public:
    TFormYears(QWidget* parent, std::vector<tYearLine> years, std::function<void()> save);

    QTableWidget* Table() const { return fTable; }

private:
    QTableWidget* fTable;
};
