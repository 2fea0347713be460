#include "ui/nastr/formnastr.h"

#include "app/session.h"
#include "app/updaterun.h"
#include "calendar/calendar.h"
#include "exchange/updatedescriptor.h"
#include "ui/common/boxes.h"
#include "ui/common/enterkey.h"
#include "ui/common/guard.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

namespace {

const QSize kDesigned(379, 116);
constexpr int kButtonHeight = 25;
constexpr int kButtonWidth = 100;

QCheckBox* NewBox(const char* name, const QString& caption, bool checked, QWidget* parent)
{
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setChecked(checked);
    b->resize(b->sizeHint());
    return b;
}

QLabel* NewNote(const char* name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

QString FirstUpper(QString s)
{
    if (!s.isEmpty()) s[0] = s[0].toUpper();
    return s;
}

} // namespace

QString TFormNastr::SiteNote(const QString& text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("Источник обновлений не настроен: без адреса сайта программа не проверяет обновления");
    QString why;
    if (SiteUrl(text, &why).isEmpty()) return FirstUpper(why);
    return QString();
}

TFormNastr::TFormNastr(QWidget* parent, tSession* session)
    : TPlacedDialog(parent, session, tWindowKey::MainS, kDesigned), fSession(session)
{
    setObjectName(QStringLiteral("FormNastr"));
    setWindowTitle(QStringLiteral("Настройки"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    fCheckBoxBankOkrug = NewBox("CheckBoxBankOkrug", QStringLiteral("Использовать банковское округление (не рекомендуется)"),
                                false, this);
    fCheckBoxUseCalendar = NewBox("CheckBoxUseCalendar",
                                  QStringLiteral("Использовать производственный календарь (рекомендуется)"), true, this);
    fCheckBoxCheckUpdateOnStart = NewBox("CheckBoxCheckUpdateOnStart",
                                         QStringLiteral("Проверять обновления при старте программы (рекомендуется)"), true,
                                         this);
    fLabelCalendar = new QLabel(this);
    fLabelCalendar->setObjectName(QStringLiteral("LabelCalendar"));
    fLabelSiteUrl = new QLabel(QStringLiteral("Сайт обновлений"), this);
    fLabelSiteUrl->setObjectName(QStringLiteral("LabelSiteUrl"));
    fLabelSiteUrl->resize(fLabelSiteUrl->sizeHint());
    fEditSiteUrl = new QLineEdit(this);
    fEditSiteUrl->setObjectName(QStringLiteral("EditSiteUrl"));
    fEditSiteUrl->setPlaceholderText(QStringLiteral("https://…"));
    fLabelSiteUrl->setBuddy(fEditSiteUrl);
    fLabelSiteNote = NewNote("LabelSiteNote", this);
    fButtonSave = new QPushButton(QStringLiteral("Сохранить"), this);
    fButtonSave->setObjectName(QStringLiteral("ButtonSave"));
    fLabelNextStart = NewNote("LabelNextStart", this);
    fLabelNextStart->setText(QStringLiteral("Изменения вступят в силу при следующем запуске программы"));
    fButtonCancel = new QPushButton(QStringLiteral("Отмена"), this);
    fButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // Enter in the address field saves, as the button does; no button is
    // the default, so Enter on a box does not close the window unasked.
    fButtonSave->setAutoDefault(false);
    fButtonCancel->setAutoDefault(false);
    for (QPushButton* b : {fButtonSave, fButtonCancel}) PressOnEnter(b);
    connect(fEditSiteUrl, &QLineEdit::returnPressed, fButtonSave, &QPushButton::click);
    connect(fButtonSave, &QPushButton::clicked, this, &TFormNastr::ButtonSaveClick);
    connect(fButtonCancel, &QPushButton::clicked, this, &TFormNastr::ButtonCancelClick);
    for (QCheckBox* b : {fCheckBoxBankOkrug, fCheckBoxUseCalendar, fCheckBoxCheckUpdateOnStart})
        connect(b, &QCheckBox::toggled, this, &TFormNastr::UpdateNotes);
    connect(fEditSiteUrl, &QLineEdit::textChanged, this, &TFormNastr::UpdateNotes);

    // The size holds every caption whole in the font found, and two lines
    // of each note.
    int widest = 0;
    for (const QCheckBox* b : {fCheckBoxBankOkrug, fCheckBoxUseCalendar, fCheckBoxCheckUpdateOnStart})
        widest = std::max(widest, b->width());
    const int W = std::max(kDesigned.width(), widest + 10);
    const int bw = std::max({kButtonWidth, fButtonSave->sizeHint().width(), fButtonCancel->sizeHint().width()});
    const int twoLines = 2 * fontMetrics().lineSpacing();
    const int bottomRow = std::max({kButtonHeight, twoLines, fLabelNextStart->heightForWidth(W - 2 * bw - 20)});
    int H = 5;
    for (const QCheckBox* b : {fCheckBoxBankOkrug, fCheckBoxUseCalendar, fCheckBoxCheckUpdateOnStart})
        H += b->height() + 5;
    H += fontMetrics().height() + 5 + fEditSiteUrl->sizeHint().height() + 5 + twoLines + 5 + bottomRow + 5;
    SetDesignedSize(QSize(W, H));
    MyResize();
    UpdateNotes();
}

void TFormNastr::MyResize()
{
    const int W = width();
    const int H = height();
    fCheckBoxBankOkrug->move(5, 5);
    fCheckBoxUseCalendar->move(5, fCheckBoxBankOkrug->geometry().bottom() + 1 + 5);
    fCheckBoxCheckUpdateOnStart->move(5, fCheckBoxUseCalendar->geometry().bottom() + 1 + 5);

    fLabelCalendar->setGeometry(5, fCheckBoxCheckUpdateOnStart->geometry().bottom() + 1 + 5, std::max(0, W - 10),
                                fontMetrics().height());

    const int editH = fEditSiteUrl->sizeHint().height();
    const int editTop = fLabelCalendar->geometry().bottom() + 1 + 5;
    const int editLeft = 5 + fLabelSiteUrl->width() + 10;
    fEditSiteUrl->setGeometry(editLeft, editTop, std::max(0, W - editLeft - 5), editH);
    fLabelSiteUrl->move(5, editTop + (editH - fLabelSiteUrl->height()) / 2);
    const int twoLines = 2 * fontMetrics().lineSpacing();
    fLabelSiteNote->setGeometry(5, editTop + editH + 5, std::max(0, W - 10), twoLines);

    const int bw = std::max({kButtonWidth, fButtonSave->sizeHint().width(), fButtonCancel->sizeHint().width()});
    const int rowTop = fLabelSiteNote->geometry().bottom() + 1 + 5;
    const int rowH = std::max(kButtonHeight, H - 5 - rowTop);
    const int buttonTop = rowTop + (rowH - kButtonHeight) / 2;
    fButtonSave->setGeometry(5, buttonTop, bw, kButtonHeight);
    fButtonCancel->setGeometry(W - bw - 5, buttonTop, bw, kButtonHeight);
    fLabelNextStart->setGeometry(5 + bw + 5, rowTop, std::max(0, W - 2 * bw - 20), rowH);
}

void TFormNastr::resizeEvent(QResizeEvent* event)
{
    TPlacedDialog::resizeEvent(event);
    MyResize();
}

bool TFormNastr::ForNextStart() const
{
    // The switches are read once at start-up: this run goes on with its own.
    if (!fSession || !fSession->SettingsReady()) return false;
    const tSettings& now = fSession->Settings;
    return fCheckBoxBankOkrug->isChecked() != now.BankOkrugl || fCheckBoxUseCalendar->isChecked() != now.UseCalendar
        || fCheckBoxCheckUpdateOnStart->isChecked() != now.CheckUpdateOnStart;
}

void TFormNastr::UpdateNotes()
{
    fLabelNextStart->setVisible(ForNextStart());
    fLabelSiteNote->setText(SiteNote(fEditSiteUrl->text()));
}

void TFormNastr::LoadBoxes()
{
    if (!fSession || !fSession->SettingsReady()) return;
    const tSettingsFile& ini = *fSession->IniFile;
    fCheckBoxBankOkrug->setChecked(ini.ReadSwitch(tSwitch::BankOkrugl));
    fCheckBoxUseCalendar->setChecked(ini.ReadSwitch(tSwitch::UseCalendar));
    fCheckBoxCheckUpdateOnStart->setChecked(ini.ReadSwitch(tSwitch::CheckUpdateOnStart));
    fLoadedSite = ini.ReadText(tTextKey::SiteUrl);
    fEditSiteUrl->setText(fLoadedSite);
    UpdateNotes();
    const QString years = CalendarYearsText(fSession->Calendar);
    const QString line = years.isEmpty() ? QStringLiteral("Производственный календарь не загружен")
                                         : QStringLiteral("Календарь: %1 (%2)").arg(fSession->Settings.Calendar, years);
    // A long file name is cut in the middle; the whole line shows on hover.
    fLabelCalendar->setText(fontMetrics().elidedText(line, Qt::ElideMiddle, width() - 10));
    fLabelCalendar->setToolTip(line);
}

void TFormNastr::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) Guarded(this, [this] { LoadBoxes(); });
    TPlacedDialog::showEvent(event);
}

void TFormNastr::SaveBoxes()
{
    if (!fSession || !fSession->SettingsReady()) return;
    tSettingsFile& ini = *fSession->IniFile;
    // The three switches and the address in one rewrite of the file.
    ini.BeginBatch();
    ini.WriteSwitch(tSwitch::BankOkrugl, fCheckBoxBankOkrug->isChecked());
    ini.WriteSwitch(tSwitch::UseCalendar, fCheckBoxUseCalendar->isChecked());
    ini.WriteSwitch(tSwitch::CheckUpdateOnStart, fCheckBoxCheckUpdateOnStart->isChecked());
    const QString site = fEditSiteUrl->text().trimmed();
    const bool newSite = site != fLoadedSite.trimmed();
    if (newSite) ini.WriteText(tTextKey::SiteUrl, site);
    ini.EndBatch();
    if (newSite) fLoadedSite = site;
}

void TFormNastr::ButtonSaveClick()
{
    Guarded(this, [this] {
        const QString site = fEditSiteUrl->text();
        QString why;
        if (!site.trimmed().isEmpty() && SiteUrl(site, &why).isEmpty()) {
            Boxes::Warning(this, FirstUpper(why));
            fEditSiteUrl->setFocus();
            return;
        }
        SaveBoxes();
        accept();
    });
}

void TFormNastr::ButtonCancelClick()
{
    // The changes are dropped: the next showing reads the file again.
    reject();
}
