#pragma once
// What became of the repayments velmora-calc was given, as the engine's
// outcomes tell it: one that exceeds the debt on its date is reduced to the
// debt, one whose date lies after the loan is paid off is not entered (or,
// entered before an earlier-dated one paid the loan off sooner, no longer
// reached). The tool tells the user of each.

#include "cli/calcargs.h"
#include "engine/engine.h"

#include <vector>

struct tDosrNotice {
    TDateTime Data;
    Currency Zadano;     // the amounts given for that date
    Currency Vneseno;    // what the schedule holds: less, or 0 when dropped
    bool Dropped = false;
    QString Text;        // the Russian sentence
};

// One notice per date whose amounts the schedule does not hold in full;
// outcomes[i] is what AddRepayment answered for dosr[i], unreached the
// dates the schedule's last recalculation no longer reached.
std::vector<tDosrNotice> DosrNotices(const std::vector<tDosrArg>& dosr, const std::vector<tDosrOutcome>& outcomes,
                                     const std::vector<TDateTime>& unreached);
