#include "cli/calcnotices.h"

#include "core/textforms.h"

#include <algorithm>

std::vector<tDosrNotice> DosrNotices(const std::vector<tDosrArg>& dosr, const std::vector<tDosrOutcome>& outcomes,
                                     const std::vector<TDateTime>& unreached)
{
    // Amounts of one date share a row: they are compared as their sum.
    std::vector<tDosrNotice> dates;
    for (size_t i = 0; i < dosr.size() && i < outcomes.size(); ++i) {
        const tDosrArg& d = dosr[i];
        auto it = std::find_if(dates.begin(), dates.end(), [&](const tDosrNotice& n) { return n.Data == d.Data; });
        if (it == dates.end()) it = dates.insert(dates.end(), {d.Data, Currency(), Currency(), true, QString()});
        it->Zadano += d.Summa;
        if (outcomes[i].Kind != tDosrOutcome::tKind::Refused) {
            it->Vneseno += outcomes[i].Summa;
            it->Dropped = false;
        }
    }
    std::vector<tDosrNotice> out;
    for (tDosrNotice n : dates) {
        if (std::find(unreached.begin(), unreached.end(), n.Data) != unreached.end()) {
            n.Dropped = true;
            n.Vneseno = Currency();
        }
        if (!n.Dropped && n.Vneseno >= n.Zadano) continue;
        n.Text = n.Dropped
            ? QStringLiteral("Досрочный платеж на %1 (%2) не внесен: к этой дате кредит уже погашен")
                  .arg(FormatDate(n.Data), FormatCurrency2(n.Zadano))
            : QStringLiteral("Досрочный платеж на %1 уменьшен до оставшегося долга: %2 вместо %3")
                  .arg(FormatDate(n.Data), FormatCurrency2(n.Vneseno), FormatCurrency2(n.Zadano));
        out.push_back(n);
    }
    return out;
}
