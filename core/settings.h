#pragma once
// The program's switches, as read from config.ini at start-up
// (app/settingsfile.h reads and writes them). The engine reads BankOkrugl,
// the calendar UseCalendar and Calendar. Window placements belong to the
// windows (app/windowsettings.h).

#include <QString>

struct tSettings {
    bool BankOkrugl = false;
    bool UseCalendar = false;
    QString CalendarNew;
    QString Calendar;
    bool CheckUpdateOnStart = false;
    bool ShowGraphics = false;
};
