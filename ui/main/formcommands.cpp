// The main window's commands and what the engine tells it (IKreditView).
// Each handler runs in one guard; a command that fails leaves the list, the
// inputs, the status text and the buttons as they were.

#include "ui/main/formmain.h"

#include "app/session.h"
#include "core/textforms.h"
#include "engine/chartseries.h"
#include "engine/engine.h"
#include "engine/schedulelines.h"
#include "ui/about/formabout.h"
#include "ui/common/datefield.h"
#include "ui/common/guard.h"
#include "ui/dosr/formdosr.h"
#include "ui/graph/formgraph.h"
#include "ui/main/formhelp.h"
#include "ui/main/help.h"
#include "ui/kreditsettings/formks.h"
#include "ui/main/schedulegrid.h"
#include "ui/main/schedulemodel.h"
#include "ui/nastr/formnastr.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QSignalBlocker>
#include <QUrl>

namespace {

// A term typed in years ("20 лет", "1 год", "2,5 года") as the months the
// loan counts when they are whole months; any other text is left for the
// term's own check.
QString TermInMonths(const QString& text)
{
    static const QStringList years = {QStringLiteral("года"), QStringLiteral("год"), QStringLiteral("лет"),
                                      QStringLiteral("г."), QStringLiteral("г")};
    const QString number = WithoutUnit(text, years);
    if (number == text) return WithoutUnit(text, MonthUnits());
    bool whole = false;
    const int n = number.toInt(&whole);
    if (whole) return n > 0 && n <= 1000 ? QString::number(n * 12) : text;
    // "2,5 года": a part of a year that is whole months.
    const QString t = QString(number).replace(QLatin1Char(','), QLatin1Char('.'));
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    if (point < 1 || t.size() - point - 1 > 2) return text;
    bool a = false, b = false;
    const int y = t.left(point).toInt(&a);
    const int frac = t.mid(point + 1).leftJustified(2, QLatin1Char('0')).toInt(&b);
    if (!a || !b || y < 0 || y > 1000 || t[point + 1] == QLatin1Char('-') || (frac * 12) % 100 != 0) return text;
    const int months = y * 12 + frac * 12 / 100;
    return months > 0 ? QString::number(months) : text;
}

// The rate as a contract writes it, "12,9 % годовых": the words after the
// percent sign are left out before the sign itself.
QString RateText(const QString& text)
{
    static const QStringList words = {QStringLiteral("годовых"), QStringLiteral("год.")};
    QString t = text.trimmed();
    for (const QString& w : words) {
        if (t.endsWith(w, Qt::CaseInsensitive) && t.size() > w.size()) {
            const QString rest = t.left(t.size() - w.size()).trimmed();
            if (rest.endsWith(QLatin1Char('%'))) t = rest;
        }
    }
    return WithoutUnit(t == text.trimmed() ? text : t, PercentUnits());
}

// A whole amount shown as a person reads and types it, "300 000" with a
// plain blank; anything else as it came (the field reads both).
QString ShownSumma(const QString& summa)
{
    const QString t = summa.trimmed();
    bool whole = false;
    const qlonglong n = t.toLongLong(&whole);
    return whole && n > 0 ? FormatGroupedInteger(n).replace(QChar(0x00A0), QLatin1Char(' ')) : t;
}

// "Последний платеж: 15.01.2029, на 2 мес. раньше" beside the loan's state.
QString EndText(const tScheduleEnd& end)
{
    if (!end.Known) return QString();
    QString text = QStringLiteral("Последний платеж: ") + FormatDate(end.Konec);
    if (end.MonthsEarlier > 0) text += QStringLiteral(", на %1 мес. раньше").arg(end.MonthsEarlier);
    return text;
}

} // namespace

void TFormMain::RequireEngine() const
{
    if (!fSession->EngineReady())
        throw tError(fStartError.isEmpty() ? QStringLiteral("База данных не открыта") : fStartError);
}

tKreditInput TFormMain::ReadInputs() const
{
    tKreditInput in;
    // The unit a borrower may type after the number is read as meant.
    in.Summa = AmountText(fEditSumm->text());
    in.GodStavka = RateText(fEditGodStavka->text());
    in.Srok = TermInMonths(fEditSrok->text());
    // A date still being typed is read by "Расчет" alone, which refuses it.
    const QDate data = fEditDataOform->Date();
    in.Data = data.isValid() ? FromQDate(data) : TDateTime();
    in.Name = fEditKreditName->text();
    return in;
}

void TFormMain::WriteInputs(const tKreditInput& in)
{
    fEditKreditName->setText(in.Name);
    fEditSumm->setText(ShownSumma(in.Summa));
    fEditGodStavka->setText(in.GodStavka);
    fEditSrok->setText(in.Srok);
    fEditDataOform->SetDate(ToQDate(in.Data));
}

// The computed loan's fields show what was read: without the units typed
// after the numbers, and the rate with the decimal comma it was read with
// (as the loan reads when opened again). Not an edit: the issue date stays
// locked.
void TFormMain::ShowReadInputs(const tKreditInput& in)
{
    const QSignalBlocker summ(fEditSumm), stavka(fEditGodStavka), srok(fEditSrok);
    fEditSumm->setText(ShownSumma(in.Summa));
    fEditGodStavka->setText(in.GodStavka.trimmed().replace(QLatin1Char('.'), QLatin1Char(',')));
    fEditSrok->setText(in.Srok.trimmed());
}

void TFormMain::ApplyInputsRule()
{
    const bool editable = fComboBoxSelKredit->currentIndex() <= 0 || fCheckBoxCopyKredit->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{fEditSumm, fEditGodStavka, fEditSrok, fEditDataOform})
        w->setEnabled(editable);
}

void TFormMain::UpdateDosrActions()
{
    fButtonAddDosr->setEnabled(fDosrAllowed && fEngineDosr);
    fNAddDosr->setEnabled(fDosrAllowed);
}

// --- IKreditView ---

void TFormMain::LogClear()
{
    fLogOut->clear();
}

void TFormMain::LogOut(const QString& line)
{
    fLogOut->appendPlainText(line);
}
void TFormMain::SetStatusText(const QString& text)
{
    // A note of a saved file gives way to the news of the next command.
    statusBar()->clearMessage();
    fStatusText->setText(text);
    // A long note (a folder's path) is cut at the window's edge: the
    // pointer shows it whole.
    fStatusText->setToolTip(text);
}

void TFormMain::SetDosrEnabled(bool enabled)
{
    fEngineDosr = enabled;
    UpdateDosrActions();
}

bool TFormMain::AskOkCancel(const QString& text)
{
    return Boxes::AskOkCancel(this, text);
}

void TFormMain::ScheduleChanged()
{
    // The charts first: the grid's refill puts their markers on its line.
    if (fFormGraph && fSession->EngineReady()) fFormGraph->ShowSeries(ChartSeries(fSession->Commands().Kredit()));
    RefillGrid();
}

void TFormMain::GraphMarker(int num) { if (fFormGraph) fFormGraph->GraphMarker(num); }

// --- The grid ---

void TFormMain::RefillGrid()
{
    if (!fSession->EngineReady()) return;
    tScheduleModel* model = fGrid->Model();
    fSelecting = true;
    model->Refill(fSession->Commands().Kredit());
    fStatusEnd->setText(EndText(ScheduleEnd(fSession->Commands().Kredit())));
    UpdateMinimumSize();
    MyResize();
    fSelecting = false;
    SelectLine(model->CurrentRow(fToday()));
}

void TFormMain::SelectLine(int row, QAbstractItemView::ScrollHint hint)
{
    if (row < 0) return;
    fSelecting = true;
    const QModelIndex index = fGrid->Model()->index(row, ColumnIndex(tScheduleColumn::Data));
    fGrid->setCurrentIndex(index);
    fGrid->scrollTo(index, hint);
    fSelecting = false;
    // Sent even when the line was already current: a refill has just
    // hidden the charts' markers.
    StringGridGraficSelectCell(row);
}

void TFormMain::StringGridGraficSelectCell(int row)
{
    const tScheduleLine* line = fGrid->Model()->Line(row);
    if (line && line->Metod != RowClass::Separate) GraphMarker(line->Num);
}

void TFormMain::StringGridGraficPopup(int row, const QPoint& globalPos)
{
    fPopupRow = -1;
    if (!fDosrAllowed || !fSession->EngineReady()) return;
    const tScheduleLine* line = fGrid->Model()->Line(row);
    // Separate early rows, and merged rows so that a repayment entered on a
    // payment date can be taken back.
    if (!line || (line->Metod != RowClass::Separate && line->Metod != RowClass::Merged)) return;
    fPopupRow = row;
    fNDeletePlatez->setEnabled(true);
    fNConvertToPost->setEnabled(line->Test);
    fPopupMenu->popup(globalPos);
}

void TFormMain::StringGridGraficDelete(int row)
{
    fPopupRow = row;
    // PopupTarget refuses any other line, and a schedule not the loan's.
    NDeletePlatezClick();
}

int TFormMain::PopupTarget(bool forConvert) const
{
    if (fPopupRow < 0 || !fDosrAllowed || !fSession->EngineReady()) return -1;
    // Checked again on the live schedule: the menu may have stayed open.
    const tKredit& k = fSession->Commands().Kredit();
    const int i = fPopupRow + 1;
    if (i >= k.PlatezCount() || i > ScheduleLastLine(k)) return -1;
    const tScheduleLine line = ScheduleLine(k, i);
    if (line.Metod != RowClass::Separate && line.Metod != RowClass::Merged) return -1;
    if (forConvert && !line.Test) return -1;
    return i;
}

void TFormMain::NDeletePlatezClick()
{
    tBusy busy(fBusy);
    if (!busy.Owner()) return;
    Guarded(this, [this] {
        const int i = PopupTarget(false);
        fPopupRow = -1;
        if (i <= 0) return;
        // A stored repayment is gone for good once removed; a test one was
        // never stored and goes without a question.
        const tKredit& k = fSession->Commands().Kredit();
        if (!k.GetTest(i)) {
            const Currency summa = tEngine::DosrAmount(k.GetPlatez(i));
            const QString question = QStringLiteral("Удалить досрочный платеж %1 от %2?")
                                         .arg(FormatCurrency2(summa), FormatDate(k.GetDataWS(i)));
            if (!Boxes::AskDestructive(this, question, QStringLiteral("Удалить"))) return;
        }
        fSession->Commands().DeletePlatez(i);
    });
}

void TFormMain::NConvertToPostClick()
{
    tBusy busy(fBusy);
    if (!busy.Owner()) return;
    Guarded(this, [this] {
        const int i = PopupTarget(true);
        fPopupRow = -1;
        if (i > 0)
            fSession->Commands().ConvertToPost(i, [this](const QString& q) { return Boxes::AskOkCancel(this, q); });
    });
}

// --- The loan list and the inputs ---

void TFormMain::ComboBoxSelKreditChange(int index)
{
    tBusy busy(fBusy);
    if (!busy.Owner()) return;
    if (index > 0) {
        Guarded(this, [this, index] { OpenStoredKredit(index); });
        return;
    }
    fCheckBoxCopyKredit->setEnabled(false);
    // The schedule on screen no longer belongs to the selected loan.
    fDosrAllowed = false;
    fStatusEnd->clear();
    fNToCSV->setEnabled(false);
    UpdateDosrActions();
    Guarded(this, [this, index] {
        RequireEngine();
        tKreditInput input = ReadInputs();
        fSession->Commands().SelectKredit(index, input);
        // A new loan is issued today, as the window counts days.
        if (index == 0) input.Data = FromQDate(fToday());
        WriteInputs(input);
        ApplyInputsRule();
    });
}

void TFormMain::OpenStoredKredit(int index)
{
    RequireEngine();
    tEngine& e = fSession->Commands();
    tKreditInput input;
    try {
        input = e.OpenKredit(index);
    } catch (...) {
        // Memory still holds the loan shown before: the list names it again.
        fComboBoxSelKredit->setCurrentIndex(e.SelNumKredit > 0 ? e.SelNumKredit : -1);
        fCheckBoxCopyKredit->setEnabled(fComboBoxSelKredit->currentIndex() > 0);
        throw;
    }
    WriteInputs(input);
    LoanShown();
}

void TFormMain::LoanShown()
{
    fCheckBoxCopyKredit->setEnabled(fComboBoxSelKredit->currentIndex() > 0);
    fDosrAllowed = true;
    fNToCSV->setEnabled(true);
    UpdateDosrActions();
    // The stored loan's parameters and its schedule stay together.
    ApplyInputsRule();
    fEditDataOform->setEnabled(false);
    if (fFormDosr) fFormDosr->PrepareForLoan(FirstDosrDate());
    // An open loan management window: this loan is now the red one.
    if (fFormKS) fFormKS->CurrentChanged();
}

// The repayment dialog opens at today for a loan being repaid ("what if I
// pay now?"), at the day after the issue for one not yet started or over.
QDate TFormMain::FirstDosrDate() const
{
    const QDate first = fEditDataOform->Date().addDays(1);
    const QDate today = fToday();
    if (!fSession->EngineReady() || today <= first) return first;
    return today <= ToQDate(fSession->Commands().DosrMaxDate()) ? today : first;
}

void TFormMain::CheckBoxCopyKreditClick()
{
    ApplyInputsRule();
}

void TFormMain::EditChange()
{
    fEditDataOform->setEnabled(true);
}

void TFormMain::ButtonRaschetClick()
{
    tBusy busy(fBusy);
    if (!busy.Owner()) return;
    Guarded(this, [this] {
        RequireEngine();
        tKreditInput input = ReadInputs();
        input.Data = FromQDate(fEditDataOform->CheckedDate(QStringLiteral("Дата оформления")));
        const tRaschetResult result =
            fSession->Commands().ButtonRaschet(input, fComboBoxSelKredit->currentIndex(), fCheckBoxCopyKredit->isChecked(),
                                            [this](const QString& q) { return Boxes::AskOkCancel(this, q); });
        ShowReadInputs(input);
        KreditCalculated(result);
    });
}

void TFormMain::KreditCalculated(const tRaschetResult& result)
{
    if (result.Stored) {
        fComboBoxSelKredit->addItem(result.NewItemText);
        fComboBoxSelKredit->setCurrentIndex(fComboBoxSelKredit->count() - 1);
        // The copy is made: the next "Расчет" recalculates it instead of
        // storing one more.
        fCheckBoxCopyKredit->setChecked(false);
    }
    // A new name shows at once, in both lists.
    if (!result.RenamedItemText.isEmpty()) {
        fComboBoxSelKredit->setItemText(result.Number, result.RenamedItemText);
        if (fFormKS) fFormKS->KreditRenamed(result.Number, result.RenamedItemText);
    }
    LoanShown();
}

void TFormMain::ButtonAddDosrClick()
{
    tBusy busy(fBusy);
    if (!busy.Owner()) return;
    Guarded(this, [this] {
        RequireEngine();
        if (!fDosrAllowed || !fFormDosr) return;
        // The schedule then shows what was entered, not today's payment (a
        // repayment years ahead was far below the view), amid the payments
        // it changed.
        if (fFormDosr->exec() == QDialog::Accepted && fFormDosr->EnteredDate().isValid())
            SelectLine(fGrid->Model()->EarlyRowFrom(fFormDosr->EnteredDate()), QAbstractItemView::PositionAtCenter);
    });
}

// --- Menus ---

void TFormMain::NExitClick()
{
    close();
}

void TFormMain::NShowGraphicsClick(bool checked)
{
    Guarded(this, [this, checked] {
        if (!fSession->SettingsReady()) {
            fNShowGraphics->setChecked(!checked);
            throw tError(fStartError);
        }
        if (checked) {
            fFormGraph->show();
            fFormGraph->raise();
        } else {
            fFormGraph->close();
        }
        fNShowGraphics->setChecked(checked);
        fSession->IniFile->WriteSwitch(tSwitch::ShowGraphics, checked);
    });
}

void TFormMain::NProgSettingsClick()
{
    Guarded(this, [this] {
        // Saved switches that this run does not use: the schedule on
        // screen stays as it was, and the window behind says why.
        if (fFormNastr->exec() == QDialog::Accepted && fFormNastr->ForNextStart())
            TellSaved(QStringLiteral("Настройки сохранены: они вступят в силу при следующем запуске программы"));
    });
}

void TFormMain::NRebuildDBClick()
{
    tBusy busy(fBusy);
    if (!busy.Owner()) return;
    Guarded(this, [this] {
        RequireEngine();
        if (!Boxes::AskDestructive(this, QStringLiteral("Все ранее введенные данные будут безвозвратно утеряны"),
                                   QStringLiteral("Перестроить")))
            return;
        // Whatever the rebuild managed, no loan is selected any more and
        // nothing may be written under an old number.
        struct tAfter {
            TFormMain* w;
            ~tAfter()
            {
                w->fComboBoxSelKredit->clear();
                w->fComboBoxSelKredit->addItem(QStringLiteral("Создать новый кредит"));
                w->fComboBoxSelKredit->setCurrentIndex(-1);
                w->fCheckBoxCopyKredit->setEnabled(false);
                w->fDosrAllowed = false;
                w->fNToCSV->setEnabled(false);
                w->UpdateDosrActions();
                w->ApplyInputsRule();
                if (w->fFormKS) w->fFormKS->RebuildList();
            }
        } after{this};
        fSession->RebuildDB();
    });
}

void TFormMain::NCreditSettingsClick()
{
    Guarded(this, [this] {
        RequireEngine();
        fFormKS->show();
        fFormKS->raise();
        fFormKS->activateWindow();
    });
}

void TFormMain::NHelpClick()
{
    Guarded(this, [this] {
        // When nothing opens, the user is told instead of left waiting.
        const QString error = OpenHelp(fSession->ProgDir, QCoreApplication::applicationDirPath(),
                                       [this](const QString& path) {
                                           if (!fFormHelp) fFormHelp = std::make_unique<TFormHelp>(this);
                                           fFormHelp->ShowManual(path);
                                       });
        if (!error.isEmpty()) Boxes::Warning(this, error);
    });
}

void TFormMain::NAboutClick()
{
    Guarded(this, [this] { fFormAbout->exec(); });
}
