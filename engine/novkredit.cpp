// "Расчет": the new-loan command, and loading a stored loan from the
// catalogue. A new loan (or a copy) is stored under the next number; a
// stored loan is recalculated under its own number and only renamed.

#include "engine/engine.h"

#include "core/cp1251.h"
#include "core/errors.h"
#include "core/kreditrules.h"
#include "engine/memoryguard.h"
#include "core/settings.h"
#include "core/textforms.h"
#include "engine/calendarnotice.h"
#include "engine/kreditport.h"
#include "engine/psk.h"

#include <QDate>
#include <algorithm>
#include <cstdlib>

QString LoanListItemText(const tKreditRow& row, QChar decimalSep)
{
    const QString number = QString::number(row.lNumKredit) + QStringLiteral(": ");
    if (!row.lNameKredit.isEmpty())
        return number + row.lNameKredit;
    QString rate = FormatFixed(row.lProcent, 2);
    rate.replace(QLatin1Char('.'), decimalSep);
    return number + FormatShortDate(row.lData) + QStringLiteral(" - ") + FormatGroupedInteger(row.lSumma)
        + QStringLiteral(" - ") + rate + QStringLiteral("%");
}

bool tEngine::IsNewKredit(const tKreditInput& input) const
{
    return fK.fNumIsxKredit == 0 || input.Copy;
}

tKreditParams tEngine::ValidateInput(const tKreditInput& input)
{
    const int64_t summa = ParseField(QStringLiteral("Сумма кредита"), input.Summa, ParseGroupedInteger);
    const Currency stavka = ParseField(QStringLiteral("Годовая ставка"), input.GodStavka, ParseStavka);
    const int64_t srok = ParseField(QStringLiteral("Срок кредита"), input.Srok, ParseInteger);
    CheckKreditSumma(summa);
    CheckKreditStavka(stavka);
    CheckKreditSrok(srok);
    if (input.Data < kKreditMinDate || input.Data > kKreditMaxDate)
        throw tInputError(QStringLiteral("Дата оформления должна быть от 01.01.1900 до 31.12.9999"));
    const tYMD d = DecodeDate(input.Data);
    const int64_t lastMonth = int64_t(d.year) * 12 + d.month - 1 + srok;
    // The last payment may still move a few days onto a working day.
    if (lastMonth > int64_t(9999) * 12 + 11 || (lastMonth == int64_t(9999) * 12 + 11 && d.day > 20))
        throw tInputError(QStringLiteral("График платежей выходит за 31.12.9999: уменьшите срок или дату оформления"));
    fStore.CheckKreditName(input.Name);
    return {static_cast<uint32_t>(summa), stavka, static_cast<uint16_t>(srok)};
}

void tEngine::LogKoeff()
{
    tKredit& k = fK;
    fView.LogOut(QStringLiteral("Эффективная процентная ставка: ") + FormatGeneral(k.CalcEfProcent()));
    fView.LogOut(QStringLiteral("Коэффициент процентной ставки: ") + FormatGeneral(Currency::FromValueLD(k.CalcP())));
    fView.LogOut(QStringLiteral("Аннуитетный коэффициент: ") + FormatGeneral(Currency::FromValueLD(k.CalcA())));
    fView.LogOut(QStringLiteral("Ежемесячный платеж: ") + FormatCurrency2(k.CalcSa()));
    fView.LogOut(QStringLiteral("Полная стоимость кредита: ") + FormatCurrency2(k.CalcS()));
    fView.LogOut(QStringLiteral("Переплата: ") + FormatCurrency2(k.CalcSp()));
}

tRaschetResult tEngine::ButtonRaschet(tKreditInput& input)
{
    const tKreditParams params = ValidateInput(input);
    tPortScope scope(fStore);
    const tStateGuard guard = GuardState();
    tKredit& k = fK;
    tRaschetResult result;

    // 1. Reset.
    fView.LogClear();
    // The ПСК goes beside the effective rate, the first line, but needs the
    // schedule: the lines wait until it is built.
    const tLogHold logHold(fViewSwitch);
    fView.GraphClear();
    k.fPereraschet = false;
    k.fLogNovPlatez = false;
    k.SetNovS(Currency());
    k.SetNovSp(Currency());
    k.SetPogashen(false);

    // 2. Parameters.
    k.SetSumma(params.Summa);
    k.SetGodStavka(params.GodStavka);
    k.SetData(input.Data);
    k.SetSrok(params.Srok);
    k.SetTekSrok(k.GetSrok());

    // 3. Coefficients.
    LogKoeff();

    // 4. Catalogue.
    k.fNumIsxKredit = input.SelIndex > 0 ? input.SelIndex : 0;
    const bool isNew = IsNewKredit(input);
    int n = 0;
    if (isNew) {
        n = fStore.CountKredit() + 1;
        SelNumKredit = n;
        tKreditRow row;
        row.lNumKredit = n;
        row.lVER = VersionText;
        row.lSumma = k.GetSumma();
        row.lSrok = k.GetSrok();
        row.lData = k.GetData();
        row.lProcent = k.GetGodStavka();
        fStore.InsertKredit(row, input.Name);
        tKreditRaschetRow r;
        r.lNumKredit = n;
        r.lEfProcent = k.CalcEfProcent();
        r.lP = k.CalcP();
        r.lA = k.CalcA();
        r.lSa = k.CalcSa();
        r.lS = k.CalcS();
        r.lSp = k.CalcSp();
        fStore.InsertKreditRaschet(r);
        const auto stored = fStore.ReadKredit(n);
        result.Stored = true;
        result.Number = n;
        if (stored) result.NewItemText = LoanListItemText(*stored, QLatin1Char(','));
    } else {
        n = SelNumKredit;
        result.Number = n;
        const auto stored = fStore.ReadKreditName(n);
        if (stored && input.Name != *stored) {
            fStore.RenameKredit(n, input.Name);
            if (const auto row = fStore.ReadKredit(n)) result.RenamedItemText = LoanListItemText(*row, QLatin1Char(','));
        }
    }

    // 6. Charts.
    const int srok = k.GetSrok();
    GraphObsch = {Currency::FromUnits(k.GetSumma()), k.CalcSp()};
    fView.GraphObsch(GraphObsch);
    GraphObschPogash = GraphObsch;
    fView.GraphObschPogash(GraphObschPogash);
    fView.GraphSrok(srok);
    SizeGraph(srok);
    SetSeries(GraphProcent.Platez, 0, k.CalcSa().ToDouble());

    // 5, 7. The shadow account reset and the bare schedule built, as every
    // recalculation of the loan builds it.
    BuildBare();
    if (k.PlatezCount() > 0 && k.GetDataWS(k.PlatezCount() - 1) > kKreditMaxDate)
        throw tInputError(QStringLiteral("График платежей выходит за 31.12.9999: уменьшите срок или дату оформления"));
    const QString psk = PskLine(k);
    if (!psk.isEmpty()) fViewSwitch.InsertLog(1, psk);

    // 8. Store the rows.
    const int count = std::min(srok + 1, k.PlatezCount());
    std::vector<tStoredPlatez> newRows;
    for (int r = 0; r < count; ++r) {
        tPlatezItem item = k.GetPlatez(r);
        item.lDataNS = k.GetDataNS(r);
        item.lDataWS = k.GetDataWS(r);
        if (isNew) {
            newRows.push_back({item, k.TeloKr(r)});
        } else {
            const auto stored = fStore.ReadPlatezOstatok(n, r);
            if (!stored || std::llabs(stored->Raw()) < 5000)
                fStore.UpdatePlatezOstatok(n, r, item.lOstatok);
        }
    }
    if (isNew) fStore.InsertSchedule(n, newRows);
    fView.GraphProcentFull(GraphProcent);

    // 9. Copy the source loan's early repayments into a copy.
    if (isNew && k.fNumIsxKredit > 0 && fStore.CountDosrPlatez(k.fNumIsxKredit) != 0
        && fView.AskOkCancel(QStringLiteral("Добавить в копию добавленные предварительные платежи?")))
        fStore.CopyDosrPlatez(k.fNumIsxKredit, n);

    // 10. Replay the loan's stored early repayments.
    ReplayStored(n);
    // Dates after the calendar's last year are the Labor Code's guess.
    const tCalendarNotice notice = CalendarNotice(k);
    if (!notice.Text.isEmpty()) fView.LogOut(notice.Text);

    // 11. Finish.
    k.fNumTekKredit = n;
    fView.SetDosrEnabled(!k.GetPogashen());
    input.SelIndex = n;
    scope.Commit();
    fView.ScheduleChanged();
    return result;
}

void tEngine::ReplayStored(int n)
{
    std::vector<DosrEntry> entries;
    for (const tStoredPlatez& s : fStore.ReadDosrPlatez(n))
        entries.push_back(ReplayEntry(s.Item));
    Replay(std::move(entries), true);
    DeleteCutRows();
    Summarize(false);
}

void tEngine::SelectKredit(int index, tKreditInput& input)
{
    tKredit& k = fK;
    if (index < 0) return;   // text typed into the list selects nothing
    const tStateGuard guard = GuardState();
    SelNumKredit = index;
    input.SelIndex = index;
    fView.SetStatusText(QString());
    if (index == 0) {
        input.Name.clear();
        input.Summa = QStringLiteral("1000");
        k.SetSumma(1000);
        input.GodStavka = QStringLiteral("14,5");
        k.SetGodStavka(Currency::FromRaw(145000));
        input.Srok = QStringLiteral("12");
        k.SetSrok(12);
        k.SetTekSrok(12);
        input.Data = FromQDate(QDate::currentDate());
        k.SetData(input.Data);
        fView.LogClear();
        return;
    }
    tPortScope scope(fStore);
    const auto row = fStore.ReadKredit(index);
    const auto name = fStore.ReadKreditName(index);
    scope.Commit();
    fView.LogClear();
    if (!row) return;
    input.Name = name.value_or(QString());
    input.Summa = QString::number(row->lSumma);
    k.SetSumma(row->lSumma);
    input.GodStavka = FormatFixedLocale(row->lProcent, 2);
    k.SetGodStavka(row->lProcent);
    input.Srok = QString::number(row->lSrok);
    k.SetSrok(row->lSrok);
    k.SetTekSrok(row->lSrok);
    input.Data = row->lData;
    k.SetData(row->lData);
    LogKoeff();
}
