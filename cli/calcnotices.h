#pragma once
// What became of the repayments velmora-calc was given: the engine reduces
// one that exceeds the debt on its date and drops one whose date lies after
// the loan is paid off. The tool tells the user of each.

#include "cli/calcargs.h"

#include <vector>

class tKredit;

struct tDosrNotice {
    TDateTime Data;
    Currency Zadano;     // the amounts given for that date
    Currency Vneseno;    // what the schedule holds: less, or 0 when dropped
    bool Dropped = false;
    QString Text;        // the Russian sentence
};

// One notice per date whose amounts the schedule does not hold in full.
std::vector<tDosrNotice> DosrNotices(tKredit& k, const std::vector<tDosrArg>& dosr);
