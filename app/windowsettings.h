#pragma once
// The whole settings record of config.ini: the program's switches and the
// placement of each of the six windows.

#include "core/settings.h"

#include <cstdint>

struct tWinPos {
    int32_t mww = 0;
    int32_t mwh = 0;
    int32_t mwhp = 0;
    int32_t mwvp = 0;
    uint8_t State = 0;
};

struct tProgramSettings : tSettings {
    tWinPos MainW;
    tWinPos MainDP;
    tWinPos MainA;
    tWinPos MainS;
    tWinPos MainG;
    tWinPos MainKS;
};
