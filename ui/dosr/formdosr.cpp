#include "ui/dosr/formdosr.h"

#include "exchange/answertext.h"
#include "exchange/seriestext.h"
#include "app/session.h"
#include "core/textforms.h"
#include "core/platezitem.h"
#include "engine/answers.h"
#include "engine/engine.h"
#include "ui/common/boxes.h"
#include "ui/common/datefield.h"
#include "ui/common/enterkey.h"
#include "ui/common/guard.h"
#include "ui/common/waitcursor.h"
#include "ui/dosr/formgoal.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include <algorithm>

#include <utility>

namespace {

constexpr int kLeft = 8;
constexpr int kWidth = 164;
// "Повторять:" before its field.
constexpr int kCaptionWidth = 64;

// The payoff line of a payment date; the early part is the link.
QString PayoffDayHtml(const QString& itogo, const QString& platez, const QString& summa, const QString& platezDay = {})
{
    // A payment moved off a day off is paid on its working day, not this one.
    if (!platezDay.isEmpty())
        return QStringLiteral("К оплате: %1, из них платеж по графику %2 (%4) и <a href=\"payoff\">досрочно %3</a>")
            .arg(itogo, platez, summa, platezDay);
    return QStringLiteral("К оплате в этот день: %1, из них платеж по графику %2 и <a href=\"payoff\">досрочно %3</a>")
        .arg(itogo, platez, summa);
}

} // namespace

TFormDosr::TFormDosr(QWidget* parent, tSession* session)
    : TPlacedDialog(parent, session, tWindowKey::MainDP, QSize(180, 241)),
      fSession(session)
{
    setObjectName(QStringLiteral("FormDosr"));
    setWindowTitle(QStringLiteral("Досрочный платеж"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    fEditData = new TDateField(this);
    fEditData->setObjectName(QStringLiteral("EditData"));
    fEditData->setGeometry(kLeft, 8, kWidth, 21);
    // The narrow dialog has no captions: the fields tell what they hold.
    fEditData->setToolTip(QStringLiteral("Дата досрочного платежа: цифрами («10.03.2027» или «10032027») или в календаре"));

    fEditSumma = new QLineEdit(QStringLiteral("5000"), this);
    fEditSumma->setObjectName(QStringLiteral("EditSumma"));
    fEditSumma->setGeometry(kLeft, 35, kWidth, 21);
    fEditSumma->setPlaceholderText(QStringLiteral("Сумма, ₽"));
    fEditSumma->setToolTip(QStringLiteral("Сумма досрочного платежа в рублях: «50 000», «50000,50» или «50 тыс»"));

    fRadioGroupMetod = new QGroupBox(QStringLiteral("Метод погашения"), this);
    fRadioGroupMetod->setObjectName(QStringLiteral("RadioGroupMetod"));
    // The sum that closes the loan on the typed date: two lines, or more
    // on a payment date, when that day's payment is due besides; the
    // dialog is narrow.
    fLabelPayoff = new QLabel(this);
    fLabelPayoff->setObjectName(QStringLiteral("LabelPayoff"));
    fLabelPayoff->setTextFormat(Qt::RichText);
    fLabelPayoff->setWordWrap(true);
    fLabelPayoff->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // As high as the longest line of the largest loan needs in the font
    // found.
    const QString widest = FormatCurrency2(Currency::FromUnits(2147483647)).toHtmlEscaped();
    fLabelPayoff->setText(PayoffDayHtml(widest, widest, widest));
    int payoffH = fLabelPayoff->heightForWidth(kWidth);
    fLabelPayoff->setText(PayoffDayHtml(widest, widest, widest, QStringLiteral("30.12.2099")));
    payoffH = std::max(payoffH, fLabelPayoff->heightForWidth(kWidth));
    fLabelPayoff->clear();
    fLabelPayoff->setGeometry(kLeft, 58, kWidth, payoffH);
    // By mouse only: the keys keep the designed order date, amount, method.
    fLabelPayoff->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    fLabelPayoff->setToolTip(QStringLiteral("Сумма, которая закрывает кредит на эту дату"));
    const int below = 58 + payoffH + 2;   // the designed controls follow

    fRadioGroupMetod->setGeometry(kLeft, below, kWidth, 61);
    fMetod = new QButtonGroup(this);
    // Each button's id is its method, as the engine takes it.
    const std::pair<int, const char*> items[] = {{DosrMetod::Platez, "Уменьш. ежемес. платежа"},
                                                 {DosrMetod::Srok, "Уменьш. срока кредита"}};
    for (const auto& [metod, text] : items) {
        auto* b = new QRadioButton(QString::fromUtf8(text), fRadioGroupMetod);
        b->setObjectName(QStringLiteral("RadioMetod%1").arg(metod));
        fMetod->addButton(b, metod);
    }
    fMetod->button(DosrMetod::Platez)->setChecked(true);

    fCheckBoxTestPlatez = new QCheckBox(QStringLiteral("Тестовый платеж"), this);
    fCheckBoxTestPlatez->setObjectName(QStringLiteral("CheckBoxTestPlatez"));
    fCheckBoxTestPlatez->setGeometry(kLeft, below + 67, kWidth, 17);

    // The series: a label and its field on one line each.
    const auto caption = [this](const QString& text, int y, QWidget* field) {
        auto* l = new QLabel(text, this);
        l->setGeometry(kLeft, y, kCaptionWidth, 21);
        l->setBuddy(field);
        field->setGeometry(kLeft + kCaptionWidth, y, kWidth - kCaptionWidth, 21);
    };
    fComboBoxPovtor = new QComboBox(this);
    fComboBoxPovtor->setObjectName(QStringLiteral("ComboBoxPovtor"));
    for (const tPovtor p : {tPovtor::Net, tPovtor::Mesyac, tPovtor::Kvartal, tPovtor::God})
        fComboBoxPovtor->addItem(p == tPovtor::Net ? QStringLiteral("нет") : PovtorText(p), static_cast<int>(p));
    caption(QStringLiteral("Повторять:"), below + 88, fComboBoxPovtor);
    fEditDataDo = new TDateField(this);
    fEditDataDo->setObjectName(QStringLiteral("EditDataDo"));
    fEditDataDo->setToolTip(QStringLiteral("Последняя дата, на которую вносится повторяющийся платеж"));
    caption(QStringLiteral("до:"), below + 113, fEditDataDo);
    fEditDataDo->setEnabled(false);

    const int buttons = below + 140;
    fButtonVnesti = new QPushButton(QStringLiteral("Внести"), this);
    fButtonVnesti->setObjectName(QStringLiteral("ButtonVnesti"));
    fButtonVnesti->setGeometry(kLeft, buttons, kWidth, 25);
    // No default button: Enter in the date field must not store anything.
    fButtonVnesti->setAutoDefault(false);
    fButtonVnesti->setDefault(false);

    // The radio items inside the group's frame, below its title; the frame
    // is narrow, so they start close to its left line.
    const int top = fRadioGroupMetod->fontMetrics().height() + 2;
    const int step = (61 - top - 4) / 2;
    for (int i = 0; i < 2; ++i) {
        QAbstractButton* b = fMetod->button(i);
        b->setGeometry(3, top + i * step, kWidth - 4, step);
        // A wider stand-in font gets smaller until the whole caption fits.
        QFont f = b->font();
        while (b->sizeHint().width() > b->width() && f.pointSizeF() > 6) {
            f.setPointSizeF(f.pointSizeF() - 0.5);
            b->setFont(f);
        }
    }

    fButtonCompare = new QPushButton(QStringLiteral("Сравнить"), this);
    fButtonCompare->setObjectName(QStringLiteral("ButtonCompare"));
    fButtonCompare->setGeometry(kLeft, buttons + 28, kWidth, 25);
    fButtonCompare->setAutoDefault(false);
    fButtonCompare->setToolTip(QStringLiteral("Уменьшение платежа и уменьшение срока для этой суммы, без сохранения"));
    fButtonGoal = new QPushButton(QStringLiteral("Подобрать…"), this);
    fButtonGoal->setObjectName(QStringLiteral("ButtonGoal"));
    fButtonGoal->setGeometry(kLeft, buttons + 56, kWidth, 25);
    fButtonGoal->setAutoDefault(false);
    fButtonGoal->setToolTip(QStringLiteral("Сколько вносить ежемесячно, чтобы погасить кредит к дате, или какой платеж "
                                           "сделает ежемесячный платеж не больше суммы"));
    SetDesignedSize(QSize(180, buttons + 89));
    for (QPushButton* b : {fButtonVnesti, fButtonCompare, fButtonGoal}) PressOnEnter(b);

    connect(fButtonVnesti, &QPushButton::clicked, this, [this] { ButtonVnestiClick(); });
    connect(fButtonCompare, &QPushButton::clicked, this, [this] { ButtonCompareClick(); });
    connect(fButtonGoal, &QPushButton::clicked, this, [this] { ButtonGoalClick(); });
    connect(fComboBoxPovtor, &QComboBox::currentIndexChanged, this,
            [this](int index) { fEditDataDo->setEnabled(index > 0); });
    connect(fEditData, &QLineEdit::textChanged, this, [this] { UpdatePayoff(); });
    connect(fLabelPayoff, &QLabel::linkActivated, this, [this] {
        if (!fPayoffText.isEmpty()) fEditSumma->setText(fPayoffText);
    });
    connect(fEditSumma, &QLineEdit::returnPressed, fButtonVnesti, &QPushButton::click);
    // Enter in the date goes on to the amount, selected: it stored nothing
    // and did nothing, and the amount typed next was lost in the full date.
    connect(fEditData, &QLineEdit::returnPressed, this, [this] {
        fEditSumma->setFocus(Qt::TabFocusReason);
        fEditSumma->selectAll();
    });
}

void TFormDosr::PrepareForLoan(const QDate& firstDay)
{
    fEditData->SetDate(firstDay);
    // "до" is the new loan's end too: a date kept from the loan before
    // would stop a 20-year loan's series where a 3-year loan ended.
    if (fSession && fSession->EngineReady()) fEditDataDo->SetDate(ToQDate(fSession->Commands().DosrLastDate()));
}

void TFormDosr::SetDateRange()
{
    if (!fSession || !fSession->EngineReady()) return;
    const tEngine& e = fSession->Commands();
    fEditData->SetCalendarRange(ToQDate(e.DosrMinDate()), ToQDate(e.DosrMaxDate()));
    fEditDataDo->SetCalendarRange(ToQDate(e.DosrMinDate()), ToQDate(e.DosrMaxDate()));
    // "до" starts at the schedule's end, and goes back there when the end
    // moved before it (or it names no day).
    const QDate last = ToQDate(e.DosrLastDate());
    const QDate typed = fEditDataDo->Date();
    if (!typed.isValid() || typed > last || typed < ToQDate(e.DosrMinDate())) fEditDataDo->SetDate(last);
}

TDateTime TFormDosr::TypedDate() const
{
    return FromQDate(fEditData->CheckedDate(QStringLiteral("Дата погашения")));
}

QString TFormDosr::TypedSumma() const
{
    return AmountText(fEditSumma->text());
}

void TFormDosr::keyPressEvent(QKeyEvent* event)
{
    // Enter on the choices after the amount (method, test, repeat) enters
    // the repayment, as Enter in the amount does: a person picks the method
    // and presses Enter. The dates keep their own Enter; there is no
    // default button, so nothing else stores.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget* f = focusWidget();
    const bool choice = f && (f->parentWidget() == fRadioGroupMetod || f == fCheckBoxTestPlatez || f == fComboBoxPovtor);
    if (enter && event->modifiers() == Qt::NoModifier && choice) {
        fButtonVnesti->click();
        return;
    }
    TPlacedDialog::keyPressEvent(event);
}

void TFormDosr::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        SetDateRange();
        UpdatePayoff();
        // A test box still ticked from a what-if before would make the next
        // real repayment a test, gone at the next start: each opening
        // starts with it clear (the amount, method and dates stay).
        fCheckBoxTestPlatez->setChecked(false);
        // Each opening starts at the date, whatever had the focus before.
        fEditData->setFocus(Qt::TabFocusReason);
        fEditData->selectAll();
    }
    TPlacedDialog::showEvent(event);
}

void TFormDosr::ButtonVnestiClick()
{
    // A second Enter queued behind the first reaches a closed dialog.
    if (!isVisible()) return;
    tBusy busy(fBusy);
    if (!busy.Owner()) return;
    fButtonVnesti->setEnabled(false);
    fEnteredDate = QDate();
    bool done = false;
    Guarded(this, [this, &done] {
        FormClose();
        if (!fSession || !fSession->EngineReady())
            throw tError(QStringLiteral("База данных не открыта: досрочный платеж не может быть внесен"));
        tEngine& e = fSession->Commands();
        try {
            if (fComboBoxPovtor->currentIndex() > 0) {
                done = VnestiSeries(e);
                if (done) fEnteredDate = fEditData->Date();
                return;
            }
            // The engine checks the date against the loan: before the issue,
            // after the term or after the schedule's last payment.
            const TDateTime date = TypedDate();
            // Asked before the command starts; a declined amount still ends
            // with the recalculation and the dialog closed.
            bool declined = false;
            const tDosrOutcome outcome =
                e.VnestiDosr(date, TypedSumma(), fMetod->checkedId(), fCheckBoxTestPlatez->isChecked(),
                             [this, &declined](const QString& question) {
                                 declined = !Boxes::AskOkCancel(this, question);
                                 return !declined;
                             });
            done = true;
            if (outcome.Kind == tDosrOutcome::tKind::Refused) {
                if (!declined) Boxes::Warning(this, outcome.Message);
            } else {
                fEnteredDate = ToQDate(date);
            }
        } catch (const tInputError& refused) {
            // A refused input is a warning; the dialog stays open.
            Boxes::Warning(this, refused.Message());
        }
    });
    fButtonVnesti->setEnabled(true);
    if (done) accept();
}

void TFormDosr::UpdatePayoff()
{
    fPayoffText.clear();
    fLabelPayoff->clear();
    if (!fSession || !fSession->EngineReady() || !isVisible() || !fEditData->Date().isValid()) return;
    try {
        const tPayoffAnswer a = fSession->Commands().PayoffOn(FromQDate(fEditData->Date()));
        // A click enters the early part: the payment of the day is paid as
        // scheduled.
        fPayoffText = FormatTyped2(a.Summa);
        if (a.Platez.IsZero()) {
            fLabelPayoff->setText(QStringLiteral("<a href=\"payoff\">Погасить полностью:</a><br>%1 (проценты %2)")
                                      .arg(FormatCurrency2(a.Summa).toHtmlEscaped(),
                                           FormatCurrency2(a.Procent).toHtmlEscaped()));
        } else {
            fLabelPayoff->setText(PayoffDayHtml(FormatCurrency2(a.Itogo()).toHtmlEscaped(),
                                                FormatCurrency2(a.Platez).toHtmlEscaped(),
                                                FormatCurrency2(a.Summa).toHtmlEscaped(),
                                                a.PlatezData == a.Data ? QString() : FormatDate(a.PlatezData)));
        }
    } catch (const tError&) {
        // A date with nothing to close (repaid, out of the term) offers nothing.
    }
}


namespace {

bool SameOutcome(const tMethodAnswer& a, const tMethodAnswer& b)
{
    return a.NovPlatez == b.NovPlatez && a.LastData == b.LastData && a.Payments == b.Payments && a.NovS == b.NovS;
}

} // namespace

void TFormDosr::ButtonCompareClick()
{
    tBusy busy(fBusy);
    if (!busy.Owner()) return;
    Guarded(this, [this] {
        if (!fSession || !fSession->EngineReady())
            throw tError(QStringLiteral("База данных не открыта: сравнение невозможно"));
        try {
            tEngine& e = fSession->Commands();
            const tCompareAnswer c = e.CompareMethods(TypedDate(), TypedSumma());
            QString text = CompareText(c).trimmed();
            const QString own = CompareOwnSavingText(c).trimmed();
            if (!own.isEmpty()) text += QStringLiteral("\n\n") + own;
            // Two equal answers look like a fault unless the reason is told:
            // an amount that neither closes the loan nor reaches the next
            // payment only makes that payment smaller.
            if (SameOutcome(c.Platez, c.Srok) && c.Summa < e.PayoffOn(c.Data).Summa)
                text += QStringLiteral("\n\nОба способа дают одно и то же: сумма меньше ближайшего платежа по графику, "
                                       "она идёт в счёт этого платежа. Ежемесячный платеж или срок уменьшает досрочный "
                                       "платеж не меньше ежемесячного.");
            Boxes::Information(this, text);
        } catch (const tInputError& refused) {
            Boxes::Warning(this, refused.Message());
        }
    });
}

tDosrSeries TFormDosr::TypedSeries() const
{
    tDosrSeries s;
    s.Start = TypedDate();
    s.Summa = tEngine::ParseDosrSumma(TypedSumma());
    s.Metod = fMetod->checkedId();
    s.Test = fCheckBoxTestPlatez->isChecked();
    s.Povtor = static_cast<tPovtor>(fComboBoxPovtor->currentData().toInt());
    s.Until = s.Povtor == tPovtor::Net ? s.Start : FromQDate(fEditDataDo->CheckedDate(QStringLiteral("Дата «до»")));
    return s;
}

bool TFormDosr::VnestiSeries(tEngine& e)
{
    const tDosrSeries s = TypedSeries();
    // What it does first: how many, the new end, the saving.
    tSeriesAnswer a;
    {
        const tWaitCursor wait;
        a = e.SeriesWhatIf(s);
    }
    if (!Boxes::AskOkCancel(this, SeriesText(s, a) + QStringLiteral("\nВнести?"))) return false;
    const tWaitCursor wait;
    e.VnestiSeries(s);
    return true;
}

void TFormDosr::ShowSeries(const tDosrSeries& s)
{
    fEditData->SetDate(ToQDate(s.Start));
    fEditSumma->setText(FormatTyped2(s.Summa));
    fMetod->button(s.Metod)->setChecked(true);
    fCheckBoxTestPlatez->setChecked(s.Test);
    fComboBoxPovtor->setCurrentIndex(fComboBoxPovtor->findData(static_cast<int>(s.Povtor)));
    if (s.Povtor != tPovtor::Net) fEditDataDo->SetDate(ToQDate(s.Until));
}

void TFormDosr::ButtonGoalClick()
{
    tBusy busy(fBusy);
    if (!busy.Owner()) return;
    Guarded(this, [this] {
        if (!fSession || !fSession->EngineReady())
            throw tError(QStringLiteral("База данных не открыта: подбор невозможен"));
        TFormGoal goal(this, fSession->Commands());
        // From the date in the dialog.
        goal.SetStart(fEditData->Date());
        if (goal.exec() == QDialog::Accepted && goal.Answer()) ShowSeries(goal.Answer()->Series);
    });
}
