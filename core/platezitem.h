#pragma once
// One schedule row: the fields mirror the gPlatez columns. The engine
// computes it, storage stores it, every reader shows it.

#include "core/currency.h"
#include "core/datetime.h"
#include "core/procentexplain.h"

#include <QString>
#include <cstdint>
#include <memory>

// Row kinds (lDosroch): 5 and 6 reduce the payment, 1 and 2 the term.
namespace RowKind {
inline constexpr uint8_t Scheduled = 0;
inline constexpr uint8_t SeparateSrok = 1;     // an early repayment on a row of its own
inline constexpr uint8_t MergedSrok = 2;       // a scheduled row carrying early repayments
inline constexpr uint8_t SeparatePlatez = 5;
inline constexpr uint8_t MergedPlatez = 6;
} // namespace RowKind

// The classes the kinds fold into (PlatezMetod), whatever the method.
namespace RowClass {
inline constexpr int Scheduled = 0;
inline constexpr int Separate = 1;   // kinds 1 and 5
inline constexpr int Merged = 2;     // kinds 2 and 6
inline constexpr int None = 128;     // no such row
} // namespace RowClass

// How an early repayment is applied: the dialog's two choices, the tool's
// "platez" and "srok".
namespace DosrMetod {
inline constexpr int Platez = 0;     // the monthly payment falls
inline constexpr int Srok = 1;       // the term shortens
} // namespace DosrMetod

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
    // Shared and never changed once made: rows are copied by the stores and
    // the memory guard on every command, and the record is several times
    // the size of the row's columns.
    std::shared_ptr<const tProcentExplain> Explain;
};

// The row's columns, what a table keeps, copied into a new row c without
// the explanation: a copy of that costs an atomic count per row, and no
// table holds it.
inline void CopyPlatezColumns(tPlatezItem& c, const tPlatezItem& r)
{
    static_assert(sizeof(tPlatezItem) == 120, "a field added to tPlatezItem is copied here too");
    c.lNum = r.lNum;
    c.lDosroch = r.lDosroch;
    c.lDataWS = r.lDataWS;
    c.lDataNS = r.lDataNS;
    c.lOstatok = r.lOstatok;
    c.lOstatokKonec = r.lOstatokKonec;
    c.lProcent = r.lProcent;
    c.lEzemesPlatez = r.lEzemesPlatez;
    c.lEzemesPlatezDo = r.lEzemesPlatezDo;
    c.lNachislProc = r.lNachislProc;
    c.lNeoplProc = r.lNeoplProc;
    if (!r.lDopoln.isNull()) c.lDopoln = r.lDopoln;
    c.lTest = r.lTest;
}
