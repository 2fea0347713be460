#pragma once
// One schedule row: the fields mirror the gPlatez columns. The engine
// computes it, storage stores it, every reader shows it.

#include "core/currency.h"
#include "core/datetime.h"
#include "core/procentexplain.h"

#include <QString>
#include <cstdint>

// Row kinds (lDosroch): 0 scheduled; 1, 5 separate early row; 2, 6 scheduled
// row carrying early repayments; 5 and 6 reduce the payment, 1 and 2 the term.
struct tPlatezItem {
    uint16_t lNum = 0;
    uint8_t lDosroch = 0;
    TDateTime lDataWS;
    TDateTime lDataNS;
    Currency lOstatok;
    Currency lOstatokKonec;
    Currency lProcent;
    Currency lEzemesPlatez;
    Currency lEzemesPlatezDo;
    Currency lNachislProc;
    Currency lNeoplProc;
    QString lDopoln;
    bool lTest = false;
    // Not a column: how lProcent came about, recorded as it was computed.
    tProcentExplain Explain;
};
