#pragma once
// A window's part of config.ini: its placement record, the placement rule
// on show (inside the screen's available area, frame included) and the
// saving rule on close. Without a settings file (a start-up
// that failed before opening it) the window is centred and nothing is
// written.

#include "app/settingskeys.h"

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class tPlacementWatch;
class tSession;

// How long a window rests after a move or a resize before its placement is
// written: a drag writes once, and a display that goes away (a logout, a
// broken X connection ends the program without any shutdown) loses nothing.
constexpr int kPlacementSaveDelayMs = 500;

class tPlacedWindow {
public:
    // key: the window's entry of the settings record and its section (the
    // charts window keeps its size too); watch: a move or a resize of the
    // shown window is saved kPlacementSaveDelayMs later.
    tPlacedWindow(QWidget* window, tSession* session, tWindowKey key, bool watch = true);
    ~tPlacedWindow();
    tPlacedWindow(const tPlacedWindow&) = delete;
    tPlacedWindow& operator=(const tPlacedWindow&) = delete;

    // The placement rule with the window's designed size.
    void Place(QSize designed);
    // The saving rule: position (and size) into the record and the file.
    // Throws tError when the file cannot be written.
    void Save();
    // Save, only when the window stands elsewhere than the record says.
    void SaveIfMoved();

    tWinPos& Record();

    // Where a save after a move that failed is told (the main window's
    // status bar); no box interrupts a drag.
    static void SetQuietErrorSink(std::function<void(const QString&)> sink);

private:
    QWidget* fWindow;
    tSession* fSession;
    tWindowKey fKey;
    bool fWithSize;
    tWinPos fNone;
    std::unique_ptr<tPlacementWatch> fWatch;
};

// The primary screen's available area (without panels and task bars), and
// its size: what every window is placed and kept in.
QRect ScreenArea();
QSize ScreenSize();
// Tests put in a screen of their own; an empty function puts the real one
// back.
void SetScreenArea(std::function<QRect()> area);
// The frame a window manager puts around window (estimated until it is
// framed).
QMargins FrameMargins(const QWidget* window);
