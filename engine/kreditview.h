#pragma once
// What the loan engine shows: the log, the charts and the status bar, told
// after a command has committed (engine/viewrecorder.h), and the OK/Cancel
// answers the command adapters ask for before a command starts. The main
// window implements it; tests and the command-line tool use their own. Every
// call but the question has a harmless default so a listener overrides only
// what it shows; the question has none, so no listener can accept it
// without deciding.

#include "core/currency.h"

#include <QString>
#include <vector>

// Amount and overpayment for the two pies: as computed, and after the
// early repayments.
struct tGraphObsch {
    Currency Summa;
    Currency Pereplata;
};

// The line-chart series, element k belonging to scheduled month k + 1: the
// whole set once the bare schedule is built, the balance with repayments
// and the payments again after each repayment. Values are doubles in
// currency units (the interest share in percent).
struct tMessGraphProcent {
    int32_t Srok = 0;
    std::vector<double> Procent;
    std::vector<double> Ostatok;
    std::vector<double> OstatokDosr;
    std::vector<double> Platez;
};

class IKreditView {
public:
    virtual ~IKreditView() = default;

    virtual void LogClear() {}
    virtual void LogOut(const QString& /*line*/) {}

    // First panel of the status bar and the early-repayment actions.
    virtual void SetStatusText(const QString& /*text*/) {}
    virtual void SetDosrEnabled(bool /*enabled*/) {}

    // A question with OK and Cancel; true for OK.
    virtual bool AskOkCancel(const QString& text) = 0;

    // The schedule in memory changed: a command ended (the windows refill
    // the grid from the read model here).
    virtual void ScheduleChanged() {}

    // The charts: cleared, the pies (as computed, after repayments), the
    // months on the axis, the line charts (whole, after a repayment), and
    // the marker on payment `num`.
    virtual void GraphClear() {}
    virtual void GraphObsch(const tGraphObsch& /*v*/) {}
    virtual void GraphObschPogash(const tGraphObsch& /*v*/) {}
    virtual void GraphSrok(int /*srok*/) {}
    virtual void GraphProcentFull(const tMessGraphProcent& /*g*/) {}
    virtual void GraphProcentDosr(const tMessGraphProcent& /*g*/) {}
    virtual void GraphMarker(int /*num*/) {}
};
