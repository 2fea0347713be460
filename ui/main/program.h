#pragma once
// The window program from start to end, as its entry (main.cpp) runs it: start-up
// on the program folder, the window, the event loop, the shutdown.

#include <QString>

class QApplication;
class TFormMain;

// Starts formMain on progDir and runs the event loop. A start-up that found
// another copy of the program on the folder shows its message and ends
// with status 1 without a window; SIGTERM, SIGINT and SIGHUP end the
// program through its shutdown with status 0. note, when not empty, says
// in the status bar why the data live where they do; warning, when not
// empty, is shown in a box once the window is up (loans left unseen).
int RunProgram(QApplication& app, TFormMain& formMain, const QString& progDir, const QString& note = QString(),
               const QString& warning = QString());
