// The main window: its controls and menus, the layout of MyResize, start-up,
// placement and shutdown. The commands are in formcommands.cpp.

#include "ui/main/formmain.h"

#include "app/session.h"
#include "app/signalexit.h"
#include "core/errors.h"
#include "engine/engine.h"
#include "ui/about/formabout.h"
#include "ui/common/datefield.h"
#include "ui/common/enterkey.h"
#include "ui/common/guard.h"
#include "ui/common/placedwindow.h"
#include "ui/dosr/formdosr.h"
#include "ui/graph/formgraph.h"
#include "ui/kreditsettings/formks.h"
#include "ui/main/formhelp.h"
#include "ui/main/schedulegrid.h"
#include "ui/main/schedulemodel.h"
#include "ui/nastr/formnastr.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

// Widths the designed window gives controls the layout does not size.
constexpr int kEditSummWidth = 121;
constexpr int kDateWidth = 110;
constexpr int kButtonRaschetWidth = 121;
constexpr int kButtonAddDosrWidth = 150;
constexpr int kLogHeight = 90;
// The least the window keeps: a name field this wide, this many lines of
// the schedule.
constexpr int kMinNameWidth = 100;
constexpr int kMinGridLines = 3;

QLabel* NewLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QLineEdit* NewEdit(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

// A label centred vertically on the control it names.
void CentreOn(QWidget* label, const QWidget* field)
{
    label->move(label->x(), field->y() + (field->height() - label->height()) / 2);
}

// Labels keep their caption's measured size, whatever font was found.
void FitLabel(QLabel* l)
{
    l->resize(l->sizeHint());
}

} // namespace

TFormMain::TFormMain(QWidget* parent)
    : QMainWindow(parent), fSession(std::make_unique<tSession>(*this)), fToday([] { return QDate::currentDate(); })
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(Title());
    CreateControls();
    CreateMenus();
    UpdateMinimumSize();
    resize(DesignedSize());
    // Visual state that does not wait for start-up: it holds even when
    // start-up fails.
    UpdateDosrActions();
    fNToCSV->setEnabled(false);

    fPlacementTimer = new QTimer(this);
    fPlacementTimer->setSingleShot(true);
    fPlacementTimer->setInterval(kPlacementSaveDelayMs);
    connect(fPlacementTimer, &QTimer::timeout, this, &TFormMain::PlacementRested);
    fSignalTimer = new QTimer(this);
    fSignalTimer->setInterval(20);
    connect(fSignalTimer, &QTimer::timeout, this, &TFormMain::SignalCloseStep);
    // A failed save after a drag is told once, without a box.
    tPlacedWindow::SetQuietErrorSink([this](const QString& error) {
        if (error == fQuietError) return;
        fQuietError = error;
        SetStatusText(QStringLiteral("Расположение окна не сохранено: ") + error);
    });
}

TFormMain::~TFormMain()
{
    tPlacedWindow::SetQuietErrorSink({});
    // The windows go before the session they save into.
    fFormHelp.reset();
    fFormKS.reset();
    fFormGraph.reset();
    fFormNastr.reset();
    fFormAbout.reset();
    fFormDosr.reset();
}

QString TFormMain::Title()
{
    return QStringLiteral("Кредитный калькулятор  Вельмора");
}

tScheduleModel* TFormMain::ScheduleModel() const
{
    return fGrid->Model();
}

void TFormMain::CreateControls()
{
    fCentral = new QWidget(this);
    fCentral->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(fCentral);
    fCentral->installEventFilter(this);
    QWidget* c = fCentral;

    fLabelSelKredit = NewLabel(QStringLiteral("LabelSelKredit"), QStringLiteral("Выберите кредит"), c);
    fComboBoxSelKredit = new QComboBox(c);
    fComboBoxSelKredit->setObjectName(QStringLiteral("ComboBoxSelKredit"));
    fComboBoxSelKredit->addItem(QStringLiteral("Создать новый кредит"));
    fComboBoxSelKredit->setPlaceholderText(QStringLiteral("Создать новый кредит"));
    fComboBoxSelKredit->setCurrentIndex(-1);
    // The wheel turns the list only once the user is in it: a wheel turn
    // over it on the way to the schedule opened another loan, over the
    // amounts typed for a new one.
    fComboBoxSelKredit->setFocusPolicy(Qt::StrongFocus);
    fComboBoxSelKredit->installEventFilter(this);
    fCheckBoxCopyKredit = new QCheckBox(QStringLiteral("Создать копию кредита"), c);
    fCheckBoxCopyKredit->setObjectName(QStringLiteral("CheckBoxCopyKredit"));
    fCheckBoxCopyKredit->setEnabled(false);
    fLabelKreditName = NewLabel(QStringLiteral("LabelKreditName"), QStringLiteral("Название кредита (необязательно)"), c);
    fEditKreditName = NewEdit(QStringLiteral("EditKreditName"), c);
    fLabelSumm = NewLabel(QStringLiteral("LabelSumm"), QStringLiteral("Сумма кредита"), c);
    fEditSumm = NewEdit(QStringLiteral("EditSumm"), c);
    fLabelGodStavka = NewLabel(QStringLiteral("LabelGodStavka"), QStringLiteral("Годовая ставка"), c);
    fEditGodStavka = NewEdit(QStringLiteral("EditGodStavka"), c);
    fLabelDataOform = NewLabel(QStringLiteral("LabelDataOform"), QStringLiteral("Дата оформления"), c);
    // Typed as a whole: "Расчет" refuses a date that does not exist.
    fEditDataOform = new TDateField(c);
    fEditDataOform->setObjectName(QStringLiteral("EditDataOform"));
    fEditDataOform->SetDate(QDate::currentDate());
    fEditDataOform->SetCalendarRange(ToQDate(kKreditMinDate), ToQDate(kKreditMaxDate));
    fLabelSrok = NewLabel(QStringLiteral("LabelSrok"), QStringLiteral("Срок кредита"), c);
    fEditSrok = NewEdit(QStringLiteral("EditSrok"), c);
    // The fields are empty at the first start: say what goes in, and the
    // forms a contract's wording is read in.
    fEditSumm->setPlaceholderText(QStringLiteral("например, 1 500 000"));
    fEditSumm->setToolTip(QStringLiteral("Сумма кредита в рублях: «1 500 000», «1,5 млн» или «300 тыс.»"));
    fEditGodStavka->setPlaceholderText(QStringLiteral("например, 12,9"));
    fEditGodStavka->setToolTip(QStringLiteral("Годовая процентная ставка по договору: «12,9» или «12,9% годовых»"));
    fEditSrok->setPlaceholderText(QStringLiteral("мес. или «5 лет»"));
    fEditSrok->setToolTip(QStringLiteral("Срок кредита в месяцах («60») или в годах («5 лет», «2,5 года»)"));
    fEditDataOform->setToolTip(QStringLiteral("Дата выдачи кредита: цифрами («15.03.2026» или «15032026») или в календаре"));
    fLogOut = new QPlainTextEdit(c);
    fLogOut->setObjectName(QStringLiteral("LogOut"));
    fLogOut->setReadOnly(true);
    fLogOut->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fGrid = new TStringGridGrafic(c);
    fButtonRaschet = new QPushButton(QStringLiteral("Расчет"), c);
    fButtonRaschet->setObjectName(QStringLiteral("ButtonRaschet"));
    fButtonAddDosr = new QPushButton(QStringLiteral("+ Досрочный платеж"), c);
    fButtonAddDosr->setObjectName(QStringLiteral("ButtonAddDosr"));
    for (QPushButton* b : {fButtonRaschet, fButtonAddDosr}) PressOnEnter(b);

    // Tab order as designed.
    QWidget* order[] = {fComboBoxSelKredit, fCheckBoxCopyKredit, fEditKreditName, fEditSumm, fEditGodStavka,
                        fEditDataOform, fEditSrok, fLogOut, fGrid, fButtonRaschet, fButtonAddDosr};
    for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

    statusBar()->setObjectName(QStringLiteral("StatusBarMain"));
    statusBar()->setSizeGripEnabled(false);
    fStatusText = new QLabel(statusBar());
    fStatusText->setObjectName(QStringLiteral("StatusPanel0"));
    statusBar()->addWidget(fStatusText, 1);
    fStatusEnd = new QLabel(statusBar());
    fStatusEnd->setObjectName(QStringLiteral("StatusPanelEnd"));
    statusBar()->addPermanentWidget(fStatusEnd);
    // A note on a saved file names a path: it gets the whole bar while shown.
    connect(statusBar(), &QStatusBar::messageChanged, fStatusEnd,
            [this](const QString& message) { fStatusEnd->setVisible(message.isEmpty()); });

    // The user's picks only: the two selections the program makes itself
    // (after storing a loan, after a deletion) must not run the handler.
    connect(fComboBoxSelKredit, &QComboBox::activated, this, &TFormMain::ComboBoxSelKreditChange);
    connect(fCheckBoxCopyKredit, &QCheckBox::clicked, this, &TFormMain::CheckBoxCopyKreditClick);
    for (QLineEdit* e : {fEditSumm, fEditGodStavka, fEditSrok})
        connect(e, &QLineEdit::textChanged, this, &TFormMain::EditChange);
    connect(fButtonRaschet, &QPushButton::clicked, this, &TFormMain::ButtonRaschetClick);
    // Enter in a loan's field computes it, as the button does.
    for (QLineEdit* e : {fEditKreditName, fEditSumm, fEditGodStavka, static_cast<QLineEdit*>(fEditDataOform), fEditSrok})
        connect(e, &QLineEdit::returnPressed, this, &TFormMain::ButtonRaschetClick);
    connect(fButtonAddDosr, &QPushButton::clicked, this, &TFormMain::ButtonAddDosrClick);
    connect(fGrid, &TStringGridGrafic::PopupWanted, this, &TFormMain::StringGridGraficPopup);
    connect(fGrid, &TStringGridGrafic::DeleteWanted, this, &TFormMain::StringGridGraficDelete);
    connect(fGrid, &TStringGridGrafic::InsertWanted, this, [this] {
        if (fButtonAddDosr->isEnabled()) ButtonAddDosrClick();
    });
    connect(fGrid, &TStringGridGrafic::LineSelected, this, [this](int row) {
        if (!fSelecting) StringGridGraficSelectCell(row);
    });
}

void TFormMain::CreateMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenuCalc"));
    auto menu = [bar](const char* name, const char* title) {
        QMenu* m = bar->addMenu(QString::fromUtf8(title));
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    auto item = [this](QMenu* m, const char* name, const char* title, auto handler) {
        QAction* a = m->addAction(QString::fromUtf8(title));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    auto separator = [](QMenu* m, const char* name) { m->addSeparator()->setObjectName(QString::fromLatin1(name)); };

    QMenu* file = menu("NMFile", "&Файл");
    fNToCSV = item(file, "NToCSV", "&Экспорт в CSV", [this] { NToCSVClick(); });
    item(file, "NFromCSV", "&Импорт из CSV", [this] { NFromCSVClick(); });
    separator(file, "N4");
    // Offered with the export: the schedule on screen is a stored loan's.
    for (QAction* a : {item(file, "NToPDF", "&Сохранить в PDF…", [this] { NToPDFClick(); }),
                       item(file, "NPrint", "&Печать…", [this] { NPrintClick(); })}) {
        a->setEnabled(fNToCSV->isEnabled());
        connect(fNToCSV, &QAction::changed, a, [this, a] { a->setEnabled(fNToCSV->isEnabled()); });
    }
    separator(file, "N3");
    item(file, "NExit", "&Выход", [this] { NExitClick(); });

    QMenu* raschet = menu("NmRaschet", "&Расчет");
    item(raschet, "NRaschet", "&Рассчитать кредит", [this] { ButtonRaschetClick(); });
    fNAddDosr = item(raschet, "NAddDosr", "&Добавить досрочное погашение", [this] { ButtonAddDosrClick(); });
    // Beside the schedule's export: offered while the schedule on screen is
    // a stored loan's.
    QAction* years = item(raschet, "NYears", "&Проценты по годам…", [this] { NYearsClick(); });
    years->setEnabled(fNToCSV->isEnabled());
    connect(fNToCSV, &QAction::changed, years, [this, years] { years->setEnabled(fNToCSV->isEnabled()); });

    QMenu* settings = menu("NmSettings", "&Настройки");
    fNShowGraphics = settings->addAction(QStringLiteral("&Отображать графики"));
    fNShowGraphics->setObjectName(QStringLiteral("NShowGraphics"));
    fNShowGraphics->setCheckable(true);
    connect(fNShowGraphics, &QAction::triggered, this, &TFormMain::NShowGraphicsClick);
    item(settings, "NProgSettings", "&Настройки программы", [this] { NProgSettingsClick(); });
    item(settings, "NLoadCalendar", "&Загрузить производственный календарь…", [this] { NLoadCalendarClick(); });
    separator(settings, "N1");
    item(settings, "NRebuildDB", "&Перестроить БД", [this] { NRebuildDBClick(); });
    item(settings, "NCreditSettings", "&Управление кредитами", [this] { NCreditSettingsClick(); });

    QMenu* help = menu("NmHelp", "&Помощь");
    item(help, "NHelp", "&Как это работает", [this] { NHelpClick(); });
    item(help, "NCheckObn", "&Проверить обновления", [this] { NCheckObnClick(); });
    item(help, "NAbout", "&О программе", [this] { NAboutClick(); });

    fPopupMenu = new QMenu(this);
    fPopupMenu->setObjectName(QStringLiteral("PopupMenuStringGrid"));
    fNDeletePlatez = item(fPopupMenu, "NDeletePlatez", "&Удалить досрочный платеж", [this] { NDeletePlatezClick(); });
    fPopupMenu->addSeparator();
    fNConvertToPost = item(fPopupMenu, "NConvertToPost", "&Преобразовать в постоянный", [this] { NConvertToPostClick(); });

    // F10 opens "Файл", the arrows go on from there: the other key people
    // try for a menu besides Alt and the underlined letters (Alt+Ф, then Э
    // for the export; each letter once per menu).
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    f10->setObjectName(QStringLiteral("ShortcutMenuBar"));
    connect(f10, &QShortcut::activated, this, [bar] {
        if (bar->actions().isEmpty()) return;
        QAction* first = bar->actions().first();
        bar->setActiveAction(first);
        // Its first command lit, as the arrows light it: Enter then runs it.
        if (QMenu* m = first->menu(); m && m->isVisible()) {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QApplication::sendEvent(m, &down);
        }
    });
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fCentral && event->type() == QEvent::Resize) MyResize();
    if (watched == fComboBoxSelKredit && event->type() == QEvent::Wheel && !fComboBoxSelKredit->hasFocus()) {
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFormMain::MyResize()
{
    // W and H: the client area as designed, the status bar included.
    const int W = fCentral->width();
    const int sb = statusBar()->isVisible() ? statusBar()->height() : statusBar()->sizeHint().height();
    const int H = fCentral->height() + sb;

    for (QLabel* l : {fLabelSelKredit, fLabelKreditName, fLabelSumm, fLabelGodStavka, fLabelDataOform, fLabelSrok})
        FitLabel(l);
    const int editH = fEditSumm->sizeHint().height();

    // Selector line.
    fLabelSelKredit->move(5, fLabelSelKredit->y());
    const int comboLeft = fLabelSelKredit->x() + fLabelSelKredit->width() + 10;
    fCheckBoxCopyKredit->resize(fCheckBoxCopyKredit->sizeHint());
    fCheckBoxCopyKredit->move(W - fCheckBoxCopyKredit->width() - 5, fCheckBoxCopyKredit->y());
    fComboBoxSelKredit->setGeometry(comboLeft, 5, std::max(0, fCheckBoxCopyKredit->x() - comboLeft - 5),
                                    fComboBoxSelKredit->sizeHint().height());
    CentreOn(fLabelSelKredit, fComboBoxSelKredit);
    CentreOn(fCheckBoxCopyKredit, fComboBoxSelKredit);

    // Name.
    fLabelKreditName->move(fLabelSelKredit->x(), fLabelKreditName->y());
    const int nameLeft = fLabelKreditName->x() + fLabelKreditName->width() + 10;
    fEditKreditName->setGeometry(nameLeft, fComboBoxSelKredit->geometry().bottom() + 1 + 5, std::max(0, W - nameLeft - 5),
                                 editH);
    CentreOn(fLabelKreditName, fEditKreditName);

    // Amount and rate share their left edge; the wider label of the
    // two decides it, so that neither overlaps its field in a wider font.
    fLabelSumm->move(fLabelKreditName->x(), fLabelSumm->y());
    fLabelGodStavka->move(fLabelSumm->x(), fLabelGodStavka->y());
    const int fieldLeft = fLabelSumm->x() + std::max(fLabelSumm->width(), fLabelGodStavka->width()) + 10;
    fEditSumm->setGeometry(fieldLeft, fEditKreditName->y() + editH + 5, kEditSummWidth, editH);
    CentreOn(fLabelSumm, fEditSumm);
    fEditGodStavka->setGeometry(fieldLeft, fEditSumm->y() + editH + 5, kEditSummWidth, editH);
    CentreOn(fLabelGodStavka, fEditGodStavka);

    // Date and term, anchored to the right edge.
    const int dateW = std::max(kDateWidth, fEditDataOform->sizeHint().width());
    fEditDataOform->setGeometry(W - dateW - 5, fEditSumm->y(), dateW, editH);
    fEditSrok->setGeometry(fEditDataOform->x(), fEditGodStavka->y(), dateW, editH);
    fLabelDataOform->move(fEditDataOform->x() - fLabelDataOform->width() - 5, fLabelSumm->y());
    fLabelSrok->move(fLabelDataOform->x(), fLabelGodStavka->y());

    // Log.
    const int logLeft = fLabelSumm->x();
    fLogOut->setGeometry(logLeft, fEditGodStavka->y() + editH + 5, std::max(0, W - logLeft - 5), kLogHeight);

    // Buttons at the bottom.
    const int bh = fButtonRaschet->sizeHint().height();
    const int buttonTop = H - bh - sb - 5;
    const int raschetW = std::max(kButtonRaschetWidth, fButtonRaschet->sizeHint().width());
    fButtonRaschet->setGeometry(logLeft, buttonTop, raschetW, bh);
    const int dosrW = std::max(kButtonAddDosrWidth, fButtonAddDosr->sizeHint().width());
    fButtonAddDosr->setGeometry(W - dosrW - 5, buttonTop, dosrW, bh);

    // Grid between the log and the buttons.
    const int gridTop = fLogOut->y() + kLogHeight + 5;
    const int gridH = std::max(0, buttonTop - gridTop - 5);
    fGrid->setGeometry(logLeft, gridTop, fLogOut->width(), gridH);

    // Columns, narrower by the scroll bar when one shows.
    const int s = fGrid->NeedsScrollBar(gridH) ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, fGrid) : 0;
    const int colW = std::max(0, (fGrid->width() - s) / kScheduleColumns - 1);
    for (int col = 0; col < kScheduleColumns; ++col) fGrid->setColumnWidth(col, colW);
}

void TFormMain::UpdateMinimumSize()
{
    for (QLabel* l : {fLabelSelKredit, fLabelKreditName, fLabelSumm, fLabelGodStavka, fLabelDataOform, fLabelSrok})
        FitLabel(l);
    const int editH = fEditSumm->sizeHint().height();
    const int comboH = fComboBoxSelKredit->sizeHint().height();
    const int dateW = std::max(kDateWidth, fEditDataOform->sizeHint().width());
    const int bh = fButtonRaschet->sizeHint().height();
    const int raschetW = std::max(kButtonRaschetWidth, fButtonRaschet->sizeHint().width());
    const int dosrW = std::max(kButtonAddDosrWidth, fButtonAddDosr->sizeHint().width());

    // Every caption whole, each line of controls side by side as MyResize
    // lays them out, with room for a name and the list's own text.
    const int comboText = fComboBoxSelKredit->fontMetrics().horizontalAdvance(QStringLiteral("Создать новый кредит")) + 40;
    const int selector = 5 + fLabelSelKredit->width() + 10 + comboText + 5 + fCheckBoxCopyKredit->sizeHint().width() + 5;
    const int name = 5 + fLabelKreditName->width() + 10 + kMinNameWidth + 5;
    const int fields = 5 + std::max(fLabelSumm->width(), fLabelGodStavka->width()) + 10 + kEditSummWidth + 10
        + std::max(fLabelDataOform->width(), fLabelSrok->width()) + 5 + dateW + 5;
    const int buttons = 5 + raschetW + 10 + dosrW + 5;
    // Six columns, each holding its caption and every cell of the loan
    // whole, by MyResize's arithmetic (and the scroll bar beside them
    // when the loan needs one).
    const int s = fGrid->NeedsScrollBar(fGrid->height()) ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, fGrid) : 0;
    const int grid = 5 + kScheduleColumns * (fGrid->WidestCell() + 1) + s + 5;
    const int w = std::max({selector, name, fields, buttons, grid});

    // Down to the grid's header and a few lines, then the buttons and the
    // status bar.
    const int gridTop = 5 + comboH + 5 + editH + 5 + editH + 5 + editH + 5 + kLogHeight + 5;
    const int gridH = kGridLineHeight * (1 + kMinGridLines) + 2 * fGrid->frameWidth();
    const int h = menuBar()->sizeHint().height() + gridTop + gridH + 5 + bh + 5 + statusBar()->sizeHint().height();

    // Never more than the screen holds: there the cells give way ("…").
    const QRect area = ScreenArea();
    const QMargins frame = FrameMargins(this);
    setMinimumSize(std::min(w, area.width() - frame.left() - frame.right()),
                   std::min(h, area.height() - frame.top() - frame.bottom()));
}

QString TFormMain::Start(const QString& progDir)
{
    fStartError.clear();
    fAnotherCopy = false;
    tStartOptions options;
    // velmora-calc holds the database for a moment: wait as it does.
    options.BusyWaitMs = fBusyWaitMs;
    options.OnBusyWait = [this] { ShowBusyNotice(); };
    options.KeepWaiting = [] {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return !SignalExit::Pending();
    };
    try {
        fSession->Start(progDir, options);
    } catch (const tBusyError& e) {
        fAnotherCopy = true;
        fStartError = e.Message();
    } catch (const tError& e) {
        fStartError = e.Message();
    } catch (const std::exception& e) {
        fStartError = QString::fromLocal8Bit(e.what());
    }
    fBusyNotice.reset();
    if (fSession->EngineReady()) {
        try {
            FillKreditList();
        } catch (const tError& e) {
            if (fStartError.isEmpty()) fStartError = e.Message();
        }
    }
    fCheckBoxCopyKredit->setEnabled(fComboBoxSelKredit->currentIndex() > 0);
    // A new loan is issued today, whatever day the program last ran.
    fEditDataOform->SetDate(fToday());
    fNShowGraphics->setChecked(fSession->Settings.ShowGraphics);
    if (fSession->CalendarRefused)
        SetStatusText(QStringLiteral("Имя файла календаря в config.ini недопустимо: календарь не загружен"));
    else if (!fSession->CalendarNote.isEmpty())
        SetStatusText(QStringLiteral("Производственный календарь не установлен: ") + fSession->CalendarNote);
    CreateWindows();
    // Run once the window is shown (FormShow): the window never waits for
    // the network.
    fStartupCheckWanted = fSession->EngineReady() && fSession->Settings.CheckUpdateOnStart;
    return fStartError;
}

void TFormMain::FillKreditList()
{
    const QStringList items = fSession->KreditListItems();
    fComboBoxSelKredit->setUpdatesEnabled(false);
    fComboBoxSelKredit->addItems(items);
    fComboBoxSelKredit->setCurrentIndex(-1);
    fComboBoxSelKredit->setUpdatesEnabled(true);
}

void TFormMain::CreateWindows()
{
    tSession* s = fSession.get();
    fFormDosr = std::make_unique<TFormDosr>(this, s);
    fFormAbout = std::make_unique<TFormAbout>(this, s);
    fFormNastr = std::make_unique<TFormNastr>(this, s);
    fFormGraph = std::make_unique<TFormGraph>(this, s);
    fFormGraph->Closed = [this] { fNShowGraphics->setChecked(false); };
    fFormKS = std::make_unique<TFormKS>(this, s);
    fFormKS->Deleted = [this](int num) { KreditDeleted(num); };
    fFormKS->Open = [this](int num) { OpenFromKatalog(num); };
    if (fSession->Settings.ShowGraphics) fFormGraph->show();
}

void TFormMain::ShowBusyNotice()
{
    auto* notice = new QLabel(QStringLiteral("База данных занята другой копией программы (например, velmora-calc).\n"
                                             "Ожидание до %1 с…").arg((fBusyWaitMs + 999) / 1000));
    notice->setObjectName(QStringLiteral("BusyNotice"));
    notice->setWindowTitle(Title());
    notice->setMargin(20);
    fBusyNotice.reset(notice);
    // In the middle of the screen, where the window will come: with no
    // parent it showed in the top left corner.
    notice->adjustSize();
    QRect r(QPoint(), notice->size());
    r.moveCenter(ScreenArea().center());
    notice->move(r.topLeft());
    notice->show();
}

void TFormMain::FormShow()
{
    tPlacedWindow place(this, fSession.get(), tWindowKey::MainW, false);
    place.Place(DesignedSize());
    if (fSession->Settings.MainW.State == 2) showMaximized();
    else show();
    // The first keys a borrower types are the amount. Left to the tab
    // order they reached the loan list, whose search took "1" of "150000"
    // for loan 1 and opened it.
    if (fEditSumm->isEnabled()) fEditSumm->setFocus(Qt::OtherFocusReason);
    // Where the placement rule put it: only a change from here is saved
    // before the shutdown.
    fSavedGeometry = QRect(pos(), size());
    fSavedMaximized = isMaximized();
    fShown = true;
    if (fStartupCheckWanted) {
        fStartupCheckWanted = false;
        QTimer::singleShot(0, this, &TFormMain::StartupUpdateCheck);
    }
}

void TFormMain::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    if (fShown && !fClosed) fPlacementTimer->start();
}

void TFormMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (fShown && !fClosed) fPlacementTimer->start();
}

void TFormMain::PlacementRested()
{
    if (fClosed || !isVisible() || isMinimized()) return;
    const bool maximized = isMaximized();
    const QRect now(pos(), size());
    if (maximized == fSavedMaximized && (maximized || now == fSavedGeometry)) return;
    const QString error = ErrorOf([this] { SaveMainPlacement(); });
    if (error.isEmpty()) {
        fSavedMaximized = maximized;
        if (!maximized) fSavedGeometry = now;
    } else if (error != fQuietError) {
        fQuietError = error;
        SetStatusText(QStringLiteral("Расположение окна не сохранено: ") + error);
    }
}

void TFormMain::SavePlacementNow()
{
    if (!fPlacementTimer->isActive()) return;
    fPlacementTimer->stop();
    PlacementRested();
}

void TFormMain::SaveMainPlacement()
{
    if (!fSession->SettingsReady()) return;
    tWinPos& r = fSession->Settings.MainW;
    if (isMaximized()) {
        r.State = 2;
    } else {
        const QRect g = isMinimized() ? normalGeometry() : QRect(pos(), size());
        r.mwh = g.height();
        r.mww = g.width();
        r.mwhp = g.x();
        r.mwvp = g.y();
        r.State = 1;
    }
    fSession->IniFile->WriteMainWindow(r);
}

void TFormMain::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) {
        const auto* e = static_cast<QWindowStateChangeEvent*>(event);
        if (windowState() & Qt::WindowMaximized) fSession->Settings.MainW.State = 2;
        else if (e->oldState() & Qt::WindowMaximized) fSession->Settings.MainW.State = 1;
        if (fShown && !fClosed) fPlacementTimer->start();
    }
    QMainWindow::changeEvent(event);
}

void TFormMain::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

void TFormMain::FormClose()
{
    if (fClosed) return;
    fClosed = true;
    fPlacementTimer->stop();
    // A start-up check still running ends here, before the session it uses.
    fStartupCheck.reset();
    // Every step runs; what failed is told once (a read-only config.ini
    // fails every window's save with the same words).
    QStringList errors;
    const auto step = [&errors](auto&& f) {
        const QString error = ErrorOf(f);
        if (!error.isEmpty() && !errors.contains(error)) errors << error;
    };
    // Every window's save goes into one rewrite of the settings file, at
    // the end.
    const bool batch = fSession->SettingsReady();
    if (batch) fSession->IniFile->BeginBatch();
    // The other windows, each saving itself, hidden or not.
    if (fFormGraph) step([this] { fFormGraph->FormClose(); fFormGraph->hide(); });
    if (fFormDosr) step([this] { fFormDosr->FormClose(); fFormDosr->hide(); });
    if (fFormKS) step([this] { fFormKS->FormClose(); fFormKS->hide(); });
    if (fFormNastr) step([this] { fFormNastr->FormClose(); fFormNastr->hide(); });
    if (fFormAbout) step([this] { fFormAbout->FormClose(); fFormAbout->hide(); });
    if (fFormHelp) fFormHelp->hide();
    // The loan's engine and the database.
    step([this] { fSession->Stop(); });
    // The main window's placement, then the one write.
    step([this] { SaveMainPlacement(); });
    if (batch) step([this] { fSession->IniFile->EndBatch(); });
    if (!errors.isEmpty()) Boxes::Error(this, errors.join(QStringLiteral("\n\n")));
}

void TFormMain::SignalClose()
{
    if (fSignalTimer->isActive() || fClosed) return;
    Boxes::SetSilent(true);
    fSignalWaited.start();
    // Never from inside the signal's own notifier: Firebird's detach,
    // called from there, was seen to spin for ever.
    fSignalTimer->start();
}

void TFormMain::SignalCloseStep()
{
    // A modal dialog, a box or a menu runs an event loop of its own: each
    // is closed, so the command that opened it finishes first.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    // The shutdown runs from the main loop only, unless a loop of a
    // command will not end (then after 1,5 s all the same).
    if (!fMainLoopRunning) return;
    if (QThread::currentThread()->loopLevel() > 1 && fSignalWaited.elapsed() < 1500) return;
    fSignalTimer->stop();
    close();
    QCoreApplication::quit();
}