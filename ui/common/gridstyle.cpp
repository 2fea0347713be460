#include "ui/common/gridstyle.h"

#include "core/platezitem.h"

#include <algorithm>

namespace {

struct tKindColours {
    int Kind;
    uint32_t Selected;
    uint32_t Other;
};

constexpr tKindColours kKinds[] = {
    {RowKind::Scheduled, 0x9ACB79, 0xB8D3AA},
    {RowKind::SeparateSrok, 0xD0A6A7, 0xE1CECA},
    {RowKind::MergedSrok, 0xBE8586, 0xCFB0A9},
    {RowKind::SeparatePlatez, 0xA6D0CF, 0xCADDE1},
    {RowKind::MergedPlatez, 0x85BEBD, 0xA9C8CF},
};

constexpr uint32_t kFillerColour = 0xE0E1B5;

} // namespace

uint32_t WebToRGB(uint32_t web)
{
    return ((web & 0xFF) << 16) | (web & 0xFF00) | ((web >> 16) & 0xFF);
}

uint32_t KomplimentarniyCvet(uint32_t c)
{
    const uint32_t r = c & 0xFF;
    const uint32_t g = (c >> 8) & 0xFF;
    const uint32_t b = (c >> 16) & 0xFF;
    const uint32_t m = std::max({r, g, b});
    return ((m - r) << 16) | ((m - g) << 8) | (m - b);
}

QColor PlatformColor(uint32_t v)
{
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

tCellStyle CellStyle(bool fixed, bool hasRow, bool selected, int kind, bool test)
{
    tCellStyle s;
    if (fixed) {
        s.Background = PlatformColor(WebToRGB(kFixedColour));
        s.Text = Qt::black;
        s.Bold = true;
        s.Align = Qt::AlignHCenter;
        return s;
    }
    if (!hasRow) {
        s.Background = PlatformColor(WebToRGB(kFillerColour));
        s.Text = Qt::blue;
        s.Align = Qt::AlignLeft;
        return s;
    }
    const auto it = std::find_if(std::begin(kKinds), std::end(kKinds), [kind](const tKindColours& k) { return k.Kind == kind; });
    if (it == std::end(kKinds)) {
        s.OwnBackground = true;
        s.Text = Qt::black;
        s.Align = selected ? Qt::AlignHCenter : Qt::AlignRight;
        return s;
    }
    const uint32_t back = WebToRGB(selected ? it->Selected : it->Other);
    s.Background = PlatformColor(back);
    s.Text = selected ? PlatformColor(KomplimentarniyCvet(back)) : QColor(Qt::black);
    s.Italic = test;
    s.Align = Qt::AlignRight;
    return s;
}
