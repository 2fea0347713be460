#pragma once
// What the loan engine shows: the log, the status bar and the schedule's
// change (the windows then read the schedule and the charts from the loan),
// told after a command has committed (engine/viewrecorder.h), and the OK/Cancel
// answers the command adapters ask for before a command starts. The main
// window implements it; tests and the command-line tool use their own. Every
// call but the question has a harmless default so a listener overrides only
// what it shows; the question has none, so no listener can accept it
// without deciding.

#include <QString>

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
    // the grid and the charts from the read models here).
    virtual void ScheduleChanged() {}
};
