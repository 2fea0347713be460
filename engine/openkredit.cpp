// Opening a stored loan: its inputs loaded and "Расчет" run on it in a
// transaction that is rolled back, so the schedule, the log and the charts
// show the loan while nothing stored changes.

#include "engine/engine.h"

#include "core/errors.h"
#include "engine/kreditport.h"

tKreditInput tEngine::OpenKredit(int n)
{
    // Told once the loan is computed, whatever the store then rolls back.
    tRecording recording(fView);
    tKreditInput input;
    {
        const tStateGuard guard = GuardState();
        // Never committed: the recalculation's writes (shadow account,
        // balances, replayed repayments) go when the scope is left.
        tPortScope scope(fStore);
        if (n < 1 || !fStore.ReadKredit(n))
            throw tInputError(QStringLiteral("Кредит %1 не найден").arg(n));
        SelectKredit(n, input);
        RecalcKredit(n, ReadParams(input), input.Name);
    }
    recording.Done();
    return input;
}
