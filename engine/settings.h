#pragma once
// The settings record: window placements and the program's switches, as read
// from config.ini at start-up (app/settingsfile.h reads and writes them).

#include <QString>
#include <cstdint>

struct tWinPos {
    int32_t mww = 0;
    int32_t mwh = 0;
    int32_t mwhp = 0;
    int32_t mwvp = 0;
    uint8_t State = 0;
};

struct tSettings {
    tWinPos MainW;
    tWinPos MainDP;
    tWinPos MainA;
    tWinPos MainS;
    tWinPos MainG;
    tWinPos MainKS;
    bool BankOkrugl = false;
    bool UseCalendar = false;
    QString CalendarNew;
    QString Calendar;
    bool CheckUpdateOnStart = false;
    bool ShowGraphics = false;
};
