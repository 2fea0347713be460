// The main window's exchange commands: the CSV export of the schedule, its
// print and PDF, the import of a loan's parameters and the installation of
// a production calendar file the user has.

#include "ui/main/formmain.h"

#include "app/calendaruse.h"
#include "app/session.h"
#include "core/errors.h"
#include "core/progfiles.h"
#include "engine/engine.h"
#include "exchange/calendarinstall.h"
#include "core/smallfile.h"
#include "exchange/csvexport.h"
#include "exchange/csvimport.h"
#include "exchange/scheduleprint.h"
#include "exchange/yearsexport.h"
#include "ui/common/datefield.h"
#include "ui/common/guard.h"
#include "ui/main/printpreview.h"
#include "ui/years/formyears.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStatusBar>

namespace {

// An existing file is replaced only when the user says so.
bool MayWrite(QWidget* parent, const QString& path)
{
    return !QFileInfo::exists(path)
        || Boxes::AskDestructive(parent, QStringLiteral("Файл уже существует. Перезаписать?"),
                                 QStringLiteral("Перезаписать"));
}

QString SavedNote(const QString& what, const QString& path)
{
    return QStringLiteral("%1 в файл %2").arg(what, QDir::toNativeSeparators(path));
}

} // namespace

void TFormMain::TellSaved(const QString& note)
{
    // Over the loan's state, which it hides until the next command: the
    // borrower learns where the file went without a box to click away.
    statusBar()->showMessage(note);
}

QString TFormMain::CsvFolder() const
{
    return DataDir(fSession->ProgDir);
}

QString TFormMain::ChooseFile(bool save, const QString& folder, const QString& proposed)
{
    if (fChooseFile) return fChooseFile(save, folder, proposed);
    const bool calendar = !save && folder == CalendarDir(fSession->ProgDir);
    const bool pdf = save && proposed.endsWith(QStringLiteral(".pdf"));
    QFileDialog d(this, QString(), folder,
                  pdf ? QStringLiteral("PDF (*.pdf)")
                      : calendar ? QStringLiteral("Календарь (*.csv)") : QStringLiteral("CSV (*.csv)"));
    d.setDefaultSuffix(pdf ? QStringLiteral("pdf") : QStringLiteral("csv"));
    if (save) {
        d.setAcceptMode(QFileDialog::AcceptSave);
        // The overwrite question is the program's own.
        d.setOption(QFileDialog::DontConfirmOverwrite);
        d.selectFile(folder + proposed);
    } else {
        d.setFileMode(QFileDialog::ExistingFile);
    }
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return QString();
    return d.selectedFiles().first();
}

void TFormMain::NToCSVClick()
{
    tBusy busy(fBusy);
    if (!busy.Owner()) return;
    Guarded(this, [this] {
        RequireEngine();
        if (!fNToCSV->isEnabled()) return;
        const QString path = ChooseFile(true, CsvFolder(), ProposedCsvName(fEditKreditName->text()));
        if (path.isEmpty() || !MayWrite(this, path)) return;
        WriteWholeFile(path, CsvExportBytes(fSession->Commands().Kredit()));
        TellSaved(SavedNote(QStringLiteral("График платежей сохранён"), path));
    });
}

void TFormMain::NPrintClick()
{
    tPrintedSchedule doc;
    {
        tBusy busy(fBusy);
        if (!busy.Owner()) return;
        const bool ok = Guarded(this, [this, &doc] {
            RequireEngine();
            if (!fNToCSV->isEnabled()) return;
            doc = PrintedSchedule(fSession->Commands().Kredit(), fEditKreditName->text());
        });
        if (!ok || doc.Lines.empty()) return;
    }
    // The pages are read from the loan above: the preview repaints them
    // from that copy whatever happens to the engine meanwhile.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(SchedulePageLayout());
    printer.setDocName(doc.Title);
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintPreview"));
    dialog.setWindowTitle(QStringLiteral("Печать графика платежей"));
    FitPrintPreview(dialog);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&dialog, &doc](QPrinter* p) {
        Guarded(&dialog, [p, &doc] { PaintSchedule(*p, doc); });
    });
    dialog.exec();
}

void TFormMain::NToPDFClick()
{
    tBusy busy(fBusy);
    if (!busy.Owner()) return;
    Guarded(this, [this] {
        RequireEngine();
        if (!fNToCSV->isEnabled()) return;
        const QString name = fEditKreditName->text();
        const QString path = ChooseFile(true, CsvFolder(), ProposedPdfName(name));
        if (path.isEmpty() || !MayWrite(this, path)) return;
        WriteSchedulePdf(path, PrintedSchedule(fSession->Commands().Kredit(), name));
        TellSaved(SavedNote(QStringLiteral("График платежей сохранён"), path));
    });
}

void TFormMain::NYearsClick()
{
    std::vector<tYearLine> years;
    {
        tBusy busy(fBusy);
        if (!busy.Owner()) return;
        const bool ok = Guarded(this, [this, &years] {
            RequireEngine();
            if (!fNToCSV->isEnabled()) return;
            years = WithTotal(fSession->Commands().InterestByYear());
        });
        if (!ok || years.empty()) return;
    }
    TFormYears form(this, years, [this, &years] {
        QString note;
        Guarded(this, [this, &years, &note] {
            const QString path = ChooseFile(true, CsvFolder(), QStringLiteral("Проценты по годам.csv"));
            if (path.isEmpty() || !MayWrite(this, path)) return;
            WriteWholeFile(path, YearsCsvBytes(years));
            note = SavedNote(QStringLiteral("Проценты по годам сохранены"), path);
            TellSaved(note);
        });
        return note;
    });
    form.exec();
}

void TFormMain::NFromCSVClick()
{
    tCsvParams p;
    bool chosen = false;
    {
        tBusy busy(fBusy);
        if (!busy.Owner()) return;
        const bool read = Guarded(this, [this, &p, &chosen] {
            RequireEngine();
            const QString path = ChooseFile(false, CsvFolder(), QString(""));
            if (path.isEmpty()) return;
            chosen = true;
            p = ReadCsvParamsFile(path);
            const QDate d = ToQDate(p.Data);
            if (d < fEditDataOform->CalendarFirst() || d > fEditDataOform->CalendarLast())
                throw tInputError(QStringLiteral("Импорт из CSV: поле 4 (дата оформления) «%1»: дата вне допустимого диапазона")
                                      .arg(d.toString(QStringLiteral("dd.MM.yyyy"))));
        });
        if (!read || !chosen) return;
    }
    // Always a new loan: the list goes to "Создать новый кредит" through
    // its own handler first, so the window shows a new loan's inputs, which
    // then read as the file's.
    fComboBoxSelKredit->setCurrentIndex(0);
    ComboBoxSelKreditChange(0);
    if (!fSession->EngineReady() || fSession->Commands().SelNumKredit != 0 || fComboBoxSelKredit->currentIndex() != 0)
        return;
    const tKreditInput input{p.Summa, p.GodStavka, p.Srok, p.Data, p.Name};
    WriteInputs(input);
    tBusy busy(fBusy);
    if (!busy.Owner()) return;
    Guarded(this, [this, &input] {
        tEngine& e = fSession->Commands();
        KreditCalculated(e.NewKredit(e.ReadParams(input), input.Name));
    });
}

void TFormMain::NLoadCalendarClick()
{
    tBusy busy(fBusy);
    if (!busy.Owner()) return;
    Guarded(this, [this] {
        if (!fSession->SettingsReady()) throw tError(fStartError);
        const QString path = ChooseFile(false, CalendarDir(fSession->ProgDir), QString());
        if (path.isEmpty()) return;
        tCalendar fresh;
        const QString name = InstallCalendarFile(fSession->ProgDir, path, fresh);
        const QString note = UseNewCalendar(*fSession->IniFile, fSession->Settings, fSession->Calendar, name,
                                            std::move(fresh));
        const QString loaded = QStringLiteral("Загружен производственный календарь ") + CalendarYearsText(fSession->Calendar);
        SetStatusText(note.isEmpty() ? loaded : loaded + QStringLiteral("; он действует до выхода из программы: ") + note);
        ShowWithNewCalendar();
    });
}

void TFormMain::ShowWithNewCalendar()
{
    // Only a stored loan whose schedule is on screen: a new loan gets the
    // calendar when it is calculated.
    if (!fSession->EngineReady() || !fDosrAllowed) return;
    tEngine& e = fSession->Commands();
    const int n = e.SelNumKredit;
    if (n <= 0) return;
    const QString status = fStatusText->text();
    // As the list and velmora-calc show open a stored loan: nothing stored.
    e.OpenKredit(n);
    // The selection cleared the status bar; it still tells of the load.
    SetStatusText(status);
}
