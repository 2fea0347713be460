#pragma once
// A window's part of config.ini: its placement record, the placement rule
// on show and the saving rule on close. Without a settings file (a start-up
// that failed before opening it) the window is centred and nothing is
// written.

#include "app/windowsettings.h"

#include <QSize>
#include <QString>

class QWidget;
class tSession;

class tPlacedWindow {
public:
    // record: the window's entry of the settings record; withSize: the
    // window keeps its size too (charts window).
    tPlacedWindow(QWidget* window, tSession* session, tWinPos tProgramSettings::*record, QString section, bool withSize);

    // The placement rule with the window's designed size.
    void Place(QSize designed);
    // The saving rule: position (and size) into the record and the file.
    // Throws tError when the file cannot be written.
    void Save();

    tWinPos& Record();

private:
    QWidget* fWindow;
    tSession* fSession;
    tWinPos tProgramSettings::*fRecord;
    QString fSection;
    bool fWithSize;
    tWinPos fNone;
};

// The size of the primary screen.
QSize ScreenSize();
