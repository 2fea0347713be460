#include "engine/viewrecorder.h"

#include <algorithm>
#include <utility>

void tViewRecorder::Add(tKind kind, decltype(tEvent::Value) value)
{
    tEvent e{kind, std::move(value)};
    if (fDepth > 0) fQueue.push_back(std::move(e));
    else Play(e);
}

void tViewRecorder::LogClear() { Add(tKind::LogClear, {}); }
void tViewRecorder::LogOut(const QString& line) { Add(tKind::LogOut, line); }
void tViewRecorder::SetStatusText(const QString& text) { Add(tKind::Status, text); }
void tViewRecorder::SetDosrEnabled(bool enabled) { Add(tKind::Dosr, enabled); }
void tViewRecorder::ScheduleChanged() { Add(tKind::Schedule, {}); }

void tViewRecorder::InsertLog(int index, const QString& line)
{
    if (fDepth == 0) {
        fTarget.LogOut(line);
        return;
    }
    // The lines queued since the last clear, counted from it.
    auto it = fQueue.end();
    for (auto c = fQueue.rbegin(); c != fQueue.rend(); ++c)
        if (c->Kind == tKind::LogClear) {
            it = c.base();
            break;
        }
    if (it == fQueue.end()) it = fQueue.begin();
    int seen = 0;
    for (; it != fQueue.end(); ++it)
        if (it->Kind == tKind::LogOut && seen++ == std::max(index, 0)) break;
    fQueue.insert(it, tEvent{tKind::LogOut, line});
}

void tViewRecorder::Finish(size_t mark, bool ok)
{
    if (fDepth > 0) --fDepth;
    if (!ok) {
        fQueue.resize(std::min(mark, fQueue.size()));
        return;
    }
    if (fDepth > 0) return;
    // The view may start another command while it is told (a refill that
    // asks the engine): the queue is taken first.
    const std::vector<tEvent> events = std::exchange(fQueue, {});
    for (const tEvent& e : events) Play(e);
}

void tViewRecorder::Play(const tEvent& e)
{
    switch (e.Kind) {
    case tKind::LogClear: fTarget.LogClear(); break;
    case tKind::LogOut: fTarget.LogOut(std::get<QString>(e.Value)); break;
    case tKind::Status: fTarget.SetStatusText(std::get<QString>(e.Value)); break;
    case tKind::Dosr: fTarget.SetDosrEnabled(std::get<bool>(e.Value)); break;
    case tKind::Schedule: fTarget.ScheduleChanged(); break;
    }
}
