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
    QString text = QString::number(row.lNumKredit);
    text += QStringLiteral(": ");
    if (!row.lNameKredit.isEmpty())
        return text + row.lNameKredit;
    QString rate = FormatFixed(row.lProcent, 2);
    rate.replace(QLatin1Char('.'), decimalSep);
    // Built in one string: every new loan's "Расчет" names its list item.
    text.reserve(64);
    text += FormatShortDate(row.lData);
    text += QStringLiteral(" - ");
    text += FormatGroupedInteger(row.lSumma);
    text += QStringLiteral(" - ");
    text += rate;
    text += QLatin1Char('%');
    return text;
}

tKreditInput tEngine::NewKreditInput()
{
    tKreditInput in;
    in.Summa = QStringLiteral("1000");
    in.GodStavka = QStringLiteral("14,5");
    in.Srok = QStringLiteral("12");
    in.Data = FromQDate(QDate::currentDate());
    return in;
}

tKreditParams tEngine::ReadParams(const tKreditInput& input)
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
    return {static_cast<uint32_t>(summa), stavka, static_cast<uint16_t>(srok), input.Data};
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

tRaschetResult tEngine::NewKredit(const tKreditParams& params, const QString& name, int copyOf, bool copyDosr)
{
    return Calculate(params, name, 0, copyOf, copyDosr);
}

tRaschetResult tEngine::RecalcKredit(int n, const tKreditParams& params, const QString& name)
{
    if (n < 1) throw tInputError(QStringLiteral("Кредит %1 не найден").arg(n));
    return Calculate(params, name, n, 0, false);
}

bool tEngine::CopyHasDosr(int n)
{
    if (n < 1) return false;
    tPortScope scope(fStore);
    const bool has = fStore.CountDosrPlatez(n) != 0;
    scope.Commit();
    return has;
}

tRaschetResult tEngine::ButtonRaschet(const tKreditInput& input, int selected, bool copy,
                                      const tAsk& ask)
{
    const tKreditParams params = ReadParams(input);
    if (selected > 0 && !copy) return RecalcKredit(selected, params, input.Name);
    const int source = std::max(selected, 0);
    const QString question = QStringLiteral("Добавить в копию добавленные предварительные платежи?");
    const bool copyDosr = CopyHasDosr(source) && Ask(question, ask);
    return NewKredit(params, input.Name, source, copyDosr);
}

tRaschetResult tEngine::Calculate(const tKreditParams& params, const QString& name, int n, int copyOf, bool copyDosr)
{
    tCommand command(*this);
    const bool isNew = n == 0;
    ResetKredit(params);
    LogKoeff();
    fK.fNumIsxKredit = isNew ? copyOf : n;
    const tRaschetResult result = isNew ? StoreNewKredit(name) : RenameStored(n, name);
    n = result.Number;
    // The shadow account reset and the bare schedule built, as every
    // recalculation of the loan builds it.
    BuildBare();
    CheckScheduleEnd();
    // The ПСК goes beside the effective rate, the first line, but needs the
    // schedule.
    const QString psk = PskLine(fK, fPsk);
    if (!psk.isEmpty()) fView.InsertLog(1, psk);
    StoreBareSchedule(n, isNew);
    if (isNew && copyOf > 0 && copyDosr) fStore.CopyDosrPlatez(copyOf, n);
    ReplayStored(n);
    // Dates after the calendar's last year are the Labor Code's guess.
    const tCalendarNotice notice = CalendarNotice(fK);
    if (!notice.Text.isEmpty()) fView.LogOut(notice.Text);
    fK.fNumTekKredit = n;
    TellSchedule();
    command.Commit();
    return result;
}

// The log and the flags cleared, the parameters set.
void tEngine::ResetKredit(const tKreditParams& params)
{
    tKredit& k = fK;
    fView.LogClear();
    k.fPereraschet = false;
    k.fLogNovPlatez = false;
    k.SetNovS(Currency());
    k.SetNovSp(Currency());
    k.SetPogashen(false);
    k.SetSumma(params.Summa);
    k.SetGodStavka(params.GodStavka);
    k.SetData(params.Data);
    k.SetSrok(params.Srok);
    k.SetTekSrok(k.GetSrok());
}

// The catalogue row and the coefficients of a new loan, under the next number.
tRaschetResult tEngine::StoreNewKredit(const QString& name)
{
    const tKredit& k = fK;
    const int n = fStore.CountKredit() + 1;
    SelNumKredit = n;
    tKreditRow row;
    row.lNumKredit = n;
    row.lVER = VersionText;
    row.lSumma = k.GetSumma();
    row.lSrok = k.GetSrok();
    row.lData = k.GetData();
    row.lProcent = k.GetGodStavka();
    fStore.InsertKredit(row, name);
    // The coefficients as the log's lines just computed them.
    tKreditRaschetRow r;
    r.lNumKredit = n;
    r.lEfProcent = k.GetEfProcent();
    r.lP = k.GetP();
    r.lA = k.GetA();
    r.lSa = k.GetSa();
    r.lS = k.GetS();
    r.lSp = k.GetSp();
    fStore.InsertKreditRaschet(r);
    tRaschetResult result;
    result.Stored = true;
    result.Number = n;
    if (const auto stored = fStore.ReadKredit(n)) result.NewItemText = LoanListItemText(*stored, QLatin1Char(','));
    return result;
}

// A stored loan keeps its number; a changed name is stored.
tRaschetResult tEngine::RenameStored(int n, const QString& name)
{
    SelNumKredit = n;
    tRaschetResult result;
    result.Number = n;
    const auto stored = fStore.ReadKreditName(n);
    if (stored && name != *stored) {
        fStore.RenameKredit(n, name);
        if (const auto row = fStore.ReadKredit(n)) result.RenamedItemText = LoanListItemText(*row, QLatin1Char(','));
    }
    return result;
}

void tEngine::CheckScheduleEnd() const
{
    const tKredit& k = fK;
    if (k.PlatezCount() > 0 && k.GetDataWS(k.PlatezCount() - 1) > kKreditMaxDate)
        throw tInputError(QStringLiteral("График платежей выходит за 31.12.9999: уменьшите срок или дату оформления"));
}

// A new loan's rows inserted; a stored loan's balances written where the
// stored one is missing or zero.
void tEngine::StoreBareSchedule(int n, bool isNew)
{
    const tKredit& k = fK;
    const int count = std::min(k.GetSrok() + 1, k.PlatezCount());
    const int last = k.LastPlatez();
    std::vector<tStoredPlatez> newRows;
    if (isNew) newRows.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int r = 0; r < count; ++r) {
        if (isNew) {
            tStoredPlatez& row = newRows.emplace_back();
            CopyPlatezColumns(row.Item, k.GetPlatez(r));
            row.lTeloKr = k.TeloKrFrom(r, last);
            if (r == 0) {
                // Row 0's dates are the issue's.
                row.Item.lDataNS = k.GetDataNS(0);
                row.Item.lDataWS = k.GetDataWS(0);
            }
        } else {
            const auto stored = fStore.ReadPlatezOstatok(n, r);
            if (!stored || std::llabs(stored->Raw()) < 5000)
                fStore.UpdatePlatezOstatok(n, r, k.GetOstatok(r));
        }
    }
    if (isNew) fStore.InsertSchedule(n, std::move(newRows));
}

void tEngine::TellSchedule()
{
    fView.SetStatusText(tKredit::StatusText(fK.GetPogashen()));
    fView.SetDosrEnabled(!fK.GetPogashen());
    fView.ScheduleChanged();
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
    if (index < 0) return;   // text typed into the list selects nothing
    tRecording recording(fView);
    const tStateGuard guard = GuardState();
    tKredit& k = fK;
    SelNumKredit = index;
    fView.SetStatusText(QString());
    if (index == 0) {
        input = NewKreditInput();
        const tKreditParams p = ReadParams(input);
        k.SetSumma(p.Summa);
        k.SetGodStavka(p.GodStavka);
        k.SetSrok(p.Srok);
        k.SetTekSrok(p.Srok);
        k.SetData(p.Data);
        fView.LogClear();
        recording.Done();
        return;
    }
    tPortScope scope(fStore);
    const auto row = fStore.ReadKredit(index);
    const auto name = fStore.ReadKreditName(index);
    scope.Commit();
    fView.LogClear();
    if (row) {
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
    recording.Done();
}
