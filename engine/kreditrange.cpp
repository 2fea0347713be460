#include "engine/kreditrange.h"

#include "core/errors.h"
#include "core/settings.h"
#include "engine/kredit.h"

#include <cmath>

bool KreditFitsMoneyRange(uint32_t summa, Currency stavka, uint16_t srok)
{
    tSettings settings;
    tKredit k;
    k.SetSettings(&settings);
    k.SetSumma(summa);
    k.SetGodStavka(stavka);
    k.SetSrok(srok);
    k.CalcP();
    if (!std::isfinite(k.CalcA())) return false;
    try {
        k.CalcEfProcent();
        k.CalcSa();
        k.CalcS();
        k.CalcSp();
    } catch (const tInputError&) {
        throw;
    } catch (const tError&) {
        return false;
    }
    return true;
}
