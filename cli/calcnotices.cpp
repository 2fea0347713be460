#include "cli/calcnotices.h"

#include "engine/engine.h"
#include "engine/kredit.h"
#include "core/textforms.h"

#include <algorithm>

namespace {

// The early amount on date d in the schedule: a separate row by its
// nominal date, a merged row by its working-day date. Nothing when no row
// of that date carries one.
std::optional<Currency> AmountOn(tKredit& k, TDateTime d)
{
    const int last = std::min(k.LastPlatez(), k.PlatezCount() - 1);
    for (int i = 1; i <= last; ++i) {
        const int metod = k.PlatezMetod(i);
        if (metod == 1 && k.GetDataNS(i) == d) return k.GetEzemesPlatez(i);
        if (metod == 2 && k.GetDataWS(i) == d) {
            const QString dop = k.GetDopoln(i).trimmed();
            return dop.isEmpty() ? k.GetEzemesPlatez(i) - k.GetEzemesPlatezDo(i) : tEngine::ReadDopoln(dop);
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<tDosrNotice> DosrNotices(tKredit& k, const std::vector<tDosrArg>& dosr)
{
    // Amounts of one date share a row: they are compared as their sum.
    std::vector<tDosrNotice> dates;
    for (const tDosrArg& d : dosr) {
        auto it = std::find_if(dates.begin(), dates.end(), [&](const tDosrNotice& n) { return n.Data == d.Data; });
        if (it == dates.end()) dates.push_back({d.Data, d.Summa, Currency(), false, QString()});
        else it->Zadano += d.Summa;
    }
    std::vector<tDosrNotice> out;
    for (tDosrNotice n : dates) {
        const std::optional<Currency> held = AmountOn(k, n.Data);
        if (held && *held >= n.Zadano) continue;
        n.Dropped = !held;
        n.Vneseno = held.value_or(Currency());
        n.Text = n.Dropped
            ? QStringLiteral("Досрочный платеж на %1 (%2) не внесен: к этой дате кредит уже погашен")
                  .arg(FormatDate(n.Data), FormatCurrency2(n.Zadano))
            : QStringLiteral("Досрочный платеж на %1 уменьшен до оставшегося долга: %2 вместо %3")
                  .arg(FormatDate(n.Data), FormatCurrency2(n.Vneseno), FormatCurrency2(n.Zadano));
        out.push_back(n);
    }
    return out;
}
