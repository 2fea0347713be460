#pragma once
// The colours and fonts of the schedule grid. Every fixed colour is written
// as a web colour #RRGGBB and turned into the platform value (red in the low
// byte) by WebToRGB; the text of the selected line is the complement of its
// background.

#include <QColor>
#include <cstdint>

uint32_t WebToRGB(uint32_t web);
uint32_t KomplimentarniyCvet(uint32_t platform);
// A platform value (0x00BBGGRR) as a QColor.
QColor PlatformColor(uint32_t platform);

// The style of one cell, chosen in the order of the style table: fixed
// cell, line without a schedule row, selected line, other line.
struct tCellStyle {
    QColor Background;
    QColor Text;
    bool Bold = false;
    bool Italic = false;
    // The grid's own colour (kinds the engine never produces).
    bool OwnBackground = false;
    Qt::Alignment Align = Qt::AlignRight;
};

tCellStyle CellStyle(bool fixed, bool hasRow, bool selected, int kind, bool test);

// Background of the header and of column 0.
inline constexpr uint32_t kFixedColour = 0x90CB6F;
