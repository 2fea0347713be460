#pragma once
// The placement rule of every window: a saved size (main and charts window
// only) replaces the designed one; a saved position of 0 or less centres
// the window; a window that would pass the right or bottom edge of the
// primary screen is moved back to it. Then the size is capped at the screen
// and the left and top edges kept at 0 or more, so that no title bar ends
// up off the screen; a window that fits lands exactly where the rule says.
// The arithmetic is 64-bit, so any value config.ini holds (INT_MAX, a
// negative size) still gives a window inside the screen.

#include "app/windowsettings.h"

#include <QMargins>
#include <QRect>
#include <QSize>

QRect PlaceWindow(const tWinPos& saved, QSize designed, QSize screen, bool withSize);

// A placed window (client size, frame position) kept whole inside the
// screen's available area (without panels and task bars), its frame
// included: the client shrinks to what the area holds, and the frame is
// moved back inside. A window that fits is left as it is.
QRect FitInArea(const QRect& placed, const QMargins& frame, const QRect& area);
