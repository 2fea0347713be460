#pragma once
// The rows of the five tables as the engine and storage exchange them.

#include "core/currency.h"
#include "core/datetime.h"
#include "core/platezitem.h"

#include <QString>
#include <cstdint>

// A gKredit row. lNameKredit is the stored (escaped) text as the storage
// layer reads it; the engine's port gives it as typed.
struct tKreditRow {
    int32_t lNumKredit = 0;
    QString lVER;
    QString lNameKredit;
    uint32_t lSumma = 0;
    uint16_t lSrok = 0;
    TDateTime lData;
    Currency lProcent;
};

// A gKreditRaschet row.
struct tKreditRaschetRow {
    int32_t lNumKredit = 0;
    Currency lEfProcent;
    double lP = 0;
    double lA = 0;
    Currency lSa;
    Currency lS;
    Currency lSp;
};

// A gPlatez row: the schedule row's fields with the principal part beside them.
struct tStoredPlatez {
    tPlatezItem Item;     // lTest is always false for stored rows
    Currency lTeloKr;
};

struct tTenevoyRow {
    TDateTime lData;
    Currency lOstatok;
};

struct tPereRaschetRow {
    int32_t lNumKredit = 0;
    TDateTime lData;
    double lA = 0;
    Currency lSa;
    Currency lS;
    Currency lSp;
};
