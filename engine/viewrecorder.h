#pragma once
// The engine's one road to the view. While a command runs, everything it
// would show (log lines, the status, the repayment actions, the schedule's
// change) waits here in order; the command's success replays it
// to the view, a failure drops it, so the view only ever shows what a
// finished command computed. Outside a command the view is told at once.
//
// Commands nest (opening a stored loan runs "Расчет"): only the outermost
// one replays or drops.

#include "engine/kreditview.h"

#include <QString>
#include <variant>
#include <vector>

class tViewRecorder {
public:
    explicit tViewRecorder(IKreditView& target) : fTarget(target) {}
    IKreditView& Target() { return fTarget; }

    void LogClear();
    void LogOut(const QString& line);
    // A line put among those queued since the log was last cleared, before
    // the one at `index` (appended when fewer are queued); written at once
    // outside a command.
    void InsertLog(int index, const QString& line);
    void SetStatusText(const QString& text);
    void SetDosrEnabled(bool enabled);
    void ScheduleChanged();

    // A command starts (returning its mark); Finish(mark, true) at its
    // successful end replays what the outermost command queued,
    // Finish(mark, false) drops what this one queued.
    size_t Start() { ++fDepth; return fQueue.size(); }
    void Finish(size_t mark, bool ok);
    bool Recording() const { return fDepth > 0; }

private:
    enum class tKind { LogClear, LogOut, Status, Dosr, Schedule };
    struct tEvent {
        tKind Kind;
        std::variant<std::monostate, QString, bool> Value;
    };
    void Add(tKind kind, decltype(tEvent::Value) value);
    void Play(const tEvent& e);

    IKreditView& fTarget;
    int fDepth = 0;
    std::vector<tEvent> fQueue;
};

// One command's turn on the recorder: replayed by Done(), dropped when the
// scope is left without it.
class tRecording {
public:
    explicit tRecording(tViewRecorder& r) : fR(r), fMark(r.Start()) {}
    ~tRecording() { if (!fDone) fR.Finish(fMark, false); }
    void Done()
    {
        if (fDone) return;
        fDone = true;
        fR.Finish(fMark, true);
    }
    tRecording(const tRecording&) = delete;
    tRecording& operator=(const tRecording&) = delete;

private:
    tViewRecorder& fR;
    size_t fMark;
    bool fDone = false;
};
