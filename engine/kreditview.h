#pragma once
// What the loan engine needs of the outside world: the log, the charts, the
// status bar and the user's OK/Cancel answers. The main window implements it;
// tests and the command-line tool use their own. Every call but the question
// has a harmless default so a listener overrides only what it shows; the
// question has none, so no listener can accept it without deciding.

#include "core/currency.h"

#include <QString>
#include <vector>

// Amount and overpayment for the two pies (codes 10 and 30).
struct tGraphObsch {
    Currency Summa;
    Currency Pereplata;
};

// The line-chart series, element k belonging to scheduled month k + 1
// (codes 20 and 23). Values are doubles in currency units.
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

    // The charts, one call per code of the charts message.
    virtual void GraphClear() {}                                       // 200
    virtual void GraphObsch(const tGraphObsch& /*v*/) {}               // 10
    virtual void GraphObschPogash(const tGraphObsch& /*v*/) {}         // 30
    virtual void GraphSrok(int /*srok*/) {}                            // 22
    virtual void GraphProcentFull(const tMessGraphProcent& /*g*/) {}   // 20
    virtual void GraphProcentDosr(const tMessGraphProcent& /*g*/) {}   // 23
    virtual void GraphMarker(int /*num*/) {}                           // 21
};
