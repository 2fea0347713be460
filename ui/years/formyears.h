#pragma once
// TFormYears, "Проценты по годам": the interest, the principal and the total
// paid in each calendar year of the loan on screen, the figure a borrower
// needs for the tax office each spring. Test payments are not paid: a year
// that holds one is marked. "Сохранить в CSV" hands the saving to the main
// window, which owns the file dialog and answers what it wrote where (empty
// when nothing was written); the window shows that answer.

#include "engine/answers.h"

#include <QDialog>
#include <functional>
#include <vector>

class QLabel;
class QTableWidget;

class TFormYears : public QDialog {
    Q_OBJECT

public:
    TFormYears(QWidget* parent, std::vector<tYearLine> years, std::function<QString()> save);

    QTableWidget* Table() const { return fTable; }

private:
    QTableWidget* fTable;
    QLabel* fSaved;
};
