#pragma once
// The main window. It owns everything that lives for the whole run (the
// session: settings, database, calendar, the loan and its engine) and the
// other five windows, which it creates after its own start-up and keeps
// until the end. Every command handler runs inside one guard: an error is
// shown in the error box and the program goes on.

#include "engine/kreditview.h"
#include "exchange/updatecheck.h"

#include <QAbstractItemView>
#include <QDate>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QRect>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TDateField;
class TFormAbout;
class TFormDosr;
class TFormGraph;
class TFormHelp;
class TFormKS;
class TFormNastr;
class TStringGridGrafic;
class tScheduleModel;
class tSession;
struct tKreditInput;
struct tRaschetResult;

class TFormMain : public QMainWindow, public IKreditView {
    Q_OBJECT

public:
    explicit TFormMain(QWidget* parent = nullptr);
    ~TFormMain() override;

    // "Кредитный калькулятор  Вельмора": two blanks before the last word.
    static QString Title();
    // The designed client size.
    static QSize DesignedSize() { return QSize(583, 1026); }

    // The start-up (FormCreate): folders, settings file, database, loan
    // list and calendar under progDir, then the other windows in their
    // order. Returns the error that stopped it (empty when none); the
    // window stays usable either way and the caller shows the error once.
    QString Start(const QString& progDir);
    // FormShow: the placement rule with "MainW", then shown (maximised when
    // it was at the last exit).
    void FormShow();
    // The shutdown (FormClose): the other windows close and save, the
    // database closes, "MainW" is written. Every step runs even when one
    // before it failed, and what failed is told in one box. Runs once.
    void FormClose();
    // The start-up stopped because another copy of the program holds the
    // database (after waiting for it): this copy has nothing to work on.
    bool AnotherCopyRuns() const { return fAnotherCopy; }
    // How long start-up waits for a database another copy holds (the
    // command-line tool holds it for a moment); tests shorten it.
    void SetBusyWaitMs(int ms) { fBusyWaitMs = ms; }

    // SIGTERM, SIGINT or SIGHUP: open dialogs and menus close, boxes go
    // to standard error, and once only the main event loop runs, the
    // normal shutdown runs and the program quits.
    void SignalClose();
    // A placement waiting for its debounced save is written now.
    void SavePlacementNow();
    // The main event loop runs (the signal's shutdown waits for it).
    void SetMainLoopRunning() { fMainLoopRunning = true; }

    // The layout of every control from the current client size.
    void MyResize();
    // The least size that keeps every caption and every cell of the loan
    // on screen whole (within the screen's available area).
    void UpdateMinimumSize();

    tSession* Session() { return fSession.get(); }
    TFormDosr* FormDosr() const { return fFormDosr.get(); }
    TFormGraph* FormGraph() const { return fFormGraph.get(); }
    TFormKS* FormKS() const { return fFormKS.get(); }
    TFormAbout* FormAbout() const { return fFormAbout.get(); }
    TFormHelp* FormHelp() const { return fFormHelp.get(); }
    TFormNastr* FormNastr() const { return fFormNastr.get(); }
    TStringGridGrafic* Grid() const { return fGrid; }
    tScheduleModel* ScheduleModel() const;
    QMenu* PopupMenu() const { return fPopupMenu; }
    // Today for the grid (which payments are past) and for a new loan's
    // issue date at start-up; tests fix it.
    void SetToday(std::function<QDate()> today) { fToday = std::move(today); }

    // The file dialogs of the exchange commands (save: the export); the
    // chosen path, empty when cancelled. Tests answer them.
    using tFileChooser = std::function<QString(bool save, const QString& folder, const QString& proposed)>;
    void SetFileChooser(tFileChooser chooser) { fChooseFile = std::move(chooser); }
    // How a web address is opened (the system's browser); tests record it.
    void SetUrlOpener(std::function<void(const QUrl&)> opener) { fOpenUrl = std::move(opener); }
    // The update check's time-outs and caps; tests shorten them.
    void SetUpdateLimits(const tUpdateLimits& limits) { fUpdateLimits = limits; }
    // The start-up check is still running (tests wait for it).
    bool StartupCheckRunning() const { return fStartupCheck != nullptr; }

    // IKreditView
    void LogClear() override;
    void LogOut(const QString& line) override;
    void SetStatusText(const QString& text) override;
    void SetDosrEnabled(bool enabled) override;
    bool AskOkCancel(const QString& text) override;
    void ScheduleChanged() override;

    // The charts' markers on payment `num` (the grid's selected line).
    void GraphMarker(int num);

    // Handlers.
    void ComboBoxSelKreditChange(int index);
    void CheckBoxCopyKreditClick();
    void EditChange();
    void ButtonRaschetClick();
    void ButtonAddDosrClick();
    void NToCSVClick();
    // "Печать…": the schedule in the print preview; "Сохранить в PDF…":
    // the same pages as a file.
    void NPrintClick();
    void NToPDFClick();
    void NFromCSVClick();
    void NExitClick();
    void NShowGraphicsClick(bool checked);
    void NProgSettingsClick();
    void NRebuildDBClick();
    void NCreditSettingsClick();
    void NHelpClick();
    void NCheckObnClick();
    void NLoadCalendarClick();
    void NAboutClick();
    void NDeletePlatezClick();
    void NConvertToPostClick();
    // The grid's pop-up for model row `row` at globalPos.
    void StringGridGraficPopup(int row, const QPoint& globalPos);
    // Delete on a repayment's line: as the pop-up's «Удалить досрочный платеж».
    void StringGridGraficDelete(int row);
    // A grid line became current: the charts marker follows.
    void StringGridGraficSelectCell(int row);
    // The loan management window deleted loan `num`: the list is read
    // again and the selection follows the renumbering.
    void KreditDeleted(int num);
    void OpenFromKatalog(int num);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateMenus();
    void CreateWindows();
    void FillKreditList();
    // The engine, or the start-up error as an exception.
    void RequireEngine() const;
    // Amount, rate, term and date editable only for a new loan or a copy.
    void ApplyInputsRule();
    void UpdateDosrActions();
    // The selection of a stored loan: the loan opened read-only, its
    // schedule, log and charts shown.
    void OpenStoredKredit(int index);
    // A loan's schedule is on screen (after "Расчет" or its selection):
    // repayments, export and the dialog follow it.
    void LoanShown();
    QDate FirstDosrDate() const;
    // "Расчет" or the import computed a loan: the list, the copy box and
    // the other windows follow.
    void KreditCalculated(const tRaschetResult& result);
    tKreditInput ReadInputs() const;
    void WriteInputs(const tKreditInput& input);
    void ShowReadInputs(const tKreditInput& input);
    // Row `row` of the live schedule still is an early row the pop-up may
    // act on (conversion: a test row); its schedule index.
    int PopupTarget(bool forConvert) const;
    void RefillGrid();
    // Makes model row `row` the grid's current line, in view (none for -1).
    void SelectLine(int row, QAbstractItemView::ScrollHint hint = QAbstractItemView::EnsureVisible);
    QString ChooseFile(bool save, const QString& folder, const QString& proposed);
    void TellSaved(const QString& note);
    // "Проценты по годам…": the years of the loan on screen, with their CSV.
    void NYearsClick();
    // The update check at start-up when "CheckUpdateOnStart" is on, started
    // once the window is shown and run in the background; silent unless a
    // newer version is announced.
    void StartupUpdateCheck();
    void StartupUpdateCheckDone();
    // The announcement box; OK opens the download page.
    void Announce(const tVerResult& r, const QUrl& site);
    // The folder the CSV dialogs open in.
    QString CsvFolder() const;
    // The shutdown's own placement: "MainW" from the window as it stands.
    void SaveMainPlacement();
    // The window rested after a move or resize: its placement is written
    // when the user changed it.
    void PlacementRested();
    // Shown while start-up waits for a database another copy holds.
    void ShowBusyNotice();
    // One step of the signal's shutdown (see SignalClose).
    void SignalCloseStep();
    // The stored loan on screen computed again with the calendar just
    // loaded, read-only: nothing stored changes.
    void ShowWithNewCalendar();

    std::unique_ptr<tSession> fSession;
    QString fStartError;
    bool fAnotherCopy = false;
    int fBusyWaitMs = 10000;
    std::unique_ptr<QWidget> fBusyNotice;
    // The debounced placement save: where the window was put or last
    // saved, and the timer a move or a resize restarts.
    QTimer* fPlacementTimer = nullptr;
    QRect fSavedGeometry;
    bool fSavedMaximized = false;
    bool fShown = false;
    // The last failed background save, told once in the status bar.
    QString fQuietError;
    QTimer* fSignalTimer = nullptr;
    QElapsedTimer fSignalWaited;
    bool fMainLoopRunning = false;

    QWidget* fCentral = nullptr;
    QLabel* fLabelSelKredit = nullptr;
    QComboBox* fComboBoxSelKredit = nullptr;
    QCheckBox* fCheckBoxCopyKredit = nullptr;
    QLabel* fLabelKreditName = nullptr;
    QLineEdit* fEditKreditName = nullptr;
    QLabel* fLabelSumm = nullptr;
    QLineEdit* fEditSumm = nullptr;
    QLabel* fLabelGodStavka = nullptr;
    QLineEdit* fEditGodStavka = nullptr;
    QLabel* fLabelDataOform = nullptr;
    TDateField* fEditDataOform = nullptr;
    QLabel* fLabelSrok = nullptr;
    QLineEdit* fEditSrok = nullptr;
    QPlainTextEdit* fLogOut = nullptr;
    TStringGridGrafic* fGrid = nullptr;
    QPushButton* fButtonRaschet = nullptr;
    QPushButton* fButtonAddDosr = nullptr;
    QLabel* fStatusText = nullptr;
    QLabel* fStatusEnd = nullptr;   // when the schedule shown ends

    QAction* fNToCSV = nullptr;
    QAction* fNAddDosr = nullptr;
    QAction* fNShowGraphics = nullptr;
    QMenu* fPopupMenu = nullptr;
    QAction* fNDeletePlatez = nullptr;
    QAction* fNConvertToPost = nullptr;

    // Declared after the session: destroyed before it.
    std::unique_ptr<TFormDosr> fFormDosr;
    std::unique_ptr<TFormAbout> fFormAbout;
    std::unique_ptr<TFormNastr> fFormNastr;
    std::unique_ptr<TFormGraph> fFormGraph;
    std::unique_ptr<TFormKS> fFormKS;
    // Made on the first "Как это работает".
    std::unique_ptr<TFormHelp> fFormHelp;

    // The schedule on screen belongs to the selected loan (set by a
    // successful "Расчет", cleared by a selection or a rebuild): only then
    // may repayments be added or removed.
    bool fDosrAllowed = false;
    // The engine's word: the loan is not repaid.
    bool fEngineDosr = false;
    bool fBusy = false;
    bool fClosed = false;
    bool fSelecting = false;
    int fPopupRow = -1;
    std::function<QDate()> fToday;
    tFileChooser fChooseFile;
    std::function<void(const QUrl&)> fOpenUrl;
    tUpdateLimits fUpdateLimits;
    // The start-up check while it runs, and the site it asks.
    std::unique_ptr<tUpdateCheck> fStartupCheck;
    QUrl fStartupSite;
    bool fStartupCheckWanted = false;
};
