/*
 * Tables of each switch's and each window's config.ini name, default and member of the settings
 * record it fills. The lookups index them directly by enum value, and the static_asserts keep each
 * table's length equal to its enum's Count. Adding a key means a new enum value before Count and a
 * row at the same position.
 */
#include "app/settingskeys.h"

namespace {

// Rows must follow the enum's order, since SwitchKey indexes by value and nothing checks Id.
// Columns are the name, the default and whether the first start writes it; ShowGraphics reads as
// false when absent and is never written at the first start.
const tSwitchKey kSwitches[] = {
    {tSwitch::BankOkrugl, "BankOkrugl", false, true, &tSettings::BankOkrugl},
    {tSwitch::UseCalendar, "UseCalendar", true, true, &tSettings::UseCalendar},
    {tSwitch::CheckUpdateOnStart, "CheckUpdateOnStart", true, true, &tSettings::CheckUpdateOnStart},
    {tSwitch::ShowGraphics, "ShowGraphics", false, false, &tSettings::ShowGraphics},
};
static_assert(std::size(kSwitches) == static_cast<size_t>(tSwitch::Count));

// The third column is WithSize: only MainW and MainG also read and write mww and mwh.
const tWindowKeyInfo kWindows[] = {
    {tWindowKey::MainW, "MainW", true, &tProgramSettings::MainW},
    {tWindowKey::MainDP, "MainDP", false, &tProgramSettings::MainDP},
    {tWindowKey::MainA, "MainA", false, &tProgramSettings::MainA},
    {tWindowKey::MainS, "MainS", false, &tProgramSettings::MainS},
    {tWindowKey::MainG, "MainG", true, &tProgramSettings::MainG},
    {tWindowKey::MainKS, "MainKS", false, &tProgramSettings::MainKS},
};
static_assert(std::size(kWindows) == static_cast<size_t>(tWindowKey::Count));

} // namespace

// s must be below tSwitch::Count.
const tSwitchKey& SwitchKey(tSwitch s)
{
    return kSwitches[static_cast<size_t>(s)];
}

// Count gives the empty name.
const char* TextKeyName(tTextKey k)
{
    switch (k) {
    case tTextKey::Calendar: return "Calendar";
    case tTextKey::SiteUrl: return "SiteUrl";
    case tTextKey::EMail: return "EMail";
    case tTextKey::Count: break;
    }
    return "";
}

// Calendar falls through to an empty QString, so a missing Calendar key reads as empty.
QString TextKeyDefault(tTextKey k)
{
    switch (k) {
    case tTextKey::SiteUrl: return QStringLiteral(VELMORA_SITE_URL);
    case tTextKey::EMail: return QStringLiteral("tarvisk@tarvisk.example");
    case tTextKey::Calendar:
    case tTextKey::Count: break;
    }
    return QString();
}

const tWindowKeyInfo& WindowKey(tWindowKey w)
{
    return kWindows[static_cast<size_t>(w)];
}
