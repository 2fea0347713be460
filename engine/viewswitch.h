#pragma once
// The engine's view, which a what-if computation silences: the log, the
// charts and the status stay as the last real command left them, and a
// question is declined (the caller has checked the amount beforehand).

#include "engine/kreditview.h"

class tViewSwitch final : public IKreditView {
public:
    explicit tViewSwitch(IKreditView& target) : fTarget(target) {}
    void SetQuiet(bool quiet) { fQuiet = quiet; }
    bool Quiet() const { return fQuiet; }
    IKreditView& Target() { return fTarget; }

    void LogClear() override { if (!fQuiet) fTarget.LogClear(); }
    void LogOut(const QString& line) override { if (!fQuiet) fTarget.LogOut(line); }
    void SetStatusText(const QString& text) override { if (!fQuiet) fTarget.SetStatusText(text); }
    void SetDosrEnabled(bool enabled) override { if (!fQuiet) fTarget.SetDosrEnabled(enabled); }
    bool AskOkCancel(const QString& text) override { return !fQuiet && fTarget.AskOkCancel(text); }
    void ScheduleChanged() override { if (!fQuiet) fTarget.ScheduleChanged(); }
    void GraphClear() override { if (!fQuiet) fTarget.GraphClear(); }
    void GraphObsch(const tGraphObsch& v) override { if (!fQuiet) fTarget.GraphObsch(v); }
    void GraphObschPogash(const tGraphObsch& v) override { if (!fQuiet) fTarget.GraphObschPogash(v); }
    void GraphSrok(int srok) override { if (!fQuiet) fTarget.GraphSrok(srok); }
    void GraphProcentFull(const tMessGraphProcent& g) override { if (!fQuiet) fTarget.GraphProcentFull(g); }
    void GraphProcentDosr(const tMessGraphProcent& g) override { if (!fQuiet) fTarget.GraphProcentDosr(g); }
    void GraphMarker(int num) override { if (!fQuiet) fTarget.GraphMarker(num); }

private:
    IKreditView& fTarget;
    bool fQuiet = false;
};
