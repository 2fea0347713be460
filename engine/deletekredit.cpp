// Deleting a stored loan (the loan management window's command).

#include "engine/engine.h"

#include "engine/kreditport.h"

bool tEngine::DeleteKredit(int num, const QString& itemText)
{
    if (!MayDeleteKredit(num)) return false;
    tPortScope scope(fStore);
    if (num > fStore.CountKredit()) return false;
    const auto row = fStore.ReadKredit(num);
    if (!row || LoanListItemText(*row, QLatin1Char(',')) != itemText) return false;
    fStore.DeleteKredit(num);
    scope.Commit();
    // Stored: the numbers held in memory follow the renumbering. A selected
    // loan that is gone leaves a new loan selected, so nothing is ever
    // written under the number of the loan that moved into its place.
    auto follow = [num](int32_t& n) {
        if (n == num) n = 0;
        else if (n > num) --n;
    };
    follow(fK.fNumKredit);
    follow(fK.fNumIsxKredit);
    follow(fK.fNumTekKredit);
    return true;
}
