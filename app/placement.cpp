#include "app/placement.h"

#include <algorithm>
#include <cstdint>

namespace {

// In 64 bits: a saved value near INT_MAX plus a size would overflow int.
int64_t Edge(int64_t saved, int64_t size, int64_t screen)
{
    if (saved <= 0) return (screen - size) / 2;
    if (saved + size > screen) return screen - size;
    return saved;
}

} // namespace

QRect FitInArea(const QRect& placed, const QMargins& frame, const QRect& area)
{
    const int fw = frame.left() + frame.right();
    const int fh = frame.top() + frame.bottom();
    const int w = std::max(0, std::min(placed.width(), area.width() - fw));
    const int h = std::max(0, std::min(placed.height(), area.height() - fh));
    int x = std::min(placed.x(), area.x() + area.width() - (w + fw));
    int y = std::min(placed.y(), area.y() + area.height() - (h + fh));
    x = std::max(x, area.x());
    y = std::max(y, area.y());
    return QRect(x, y, w, h);
}

QRect PlaceWindow(const tWinPos& saved, QSize designed, QSize screen, bool withSize)
{
    const int64_t sw = std::max(screen.width(), 1);
    const int64_t sh = std::max(screen.height(), 1);
    int64_t w = designed.width();
    int64_t h = designed.height();
    if (withSize && saved.mww > 0) w = saved.mww;
    if (withSize && saved.mwh > 0) h = saved.mwh;
    int64_t left = Edge(saved.mwhp, w, sw);
    int64_t top = Edge(saved.mwvp, h, sh);
    // Every value ends on the screen, whatever the file held.
    w = std::clamp<int64_t>(w, 1, sw);
    h = std::clamp<int64_t>(h, 1, sh);
    left = std::clamp<int64_t>(left, 0, sw - w);
    top = std::clamp<int64_t>(top, 0, sh - h);
    return QRect(int(left), int(top), int(w), int(h));
}
