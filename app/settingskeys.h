#pragma once
// Every key of config.ini the program reads or writes, each spelled here
// once with the value it reads as when missing or unreadable: the switches
// and texts of section "Settings", and the sections of the six windows'
// placements. tSettingsFile reads and writes them by these names only.

#include "app/windowsettings.h"

#include <QString>

inline const QString kSettingsSection = QStringLiteral("Settings");

enum class tSwitch { BankOkrugl, UseCalendar, CheckUpdateOnStart, ShowGraphics, Count };

struct tSwitchKey {
    tSwitch Id;
    const char* Name;
    bool Default;
    // Written on the first start, with its default.
    bool FirstStart;
    bool tSettings::*Field;
};

const tSwitchKey& SwitchKey(tSwitch s);

enum class tTextKey { Calendar, SiteUrl, EMail, Count };

const char* TextKeyName(tTextKey k);
// Calendar: none; SiteUrl: the build's site (may be empty); EMail: the
// author's address.
QString TextKeyDefault(tTextKey k);

// The windows' placements: each has its section; the main window and the
// charts window keep their size too.
enum class tWindowKey { MainW, MainDP, MainA, MainS, MainG, MainKS, Count };

struct tWindowKeyInfo {
    tWindowKey Id;
    const char* Section;
    bool WithSize;
    tWinPos tProgramSettings::*Record;
};

const tWindowKeyInfo& WindowKey(tWindowKey w);

// For loops over a whole table.
template <typename E>
constexpr int KeyCount()
{
    return static_cast<int>(E::Count);
}
