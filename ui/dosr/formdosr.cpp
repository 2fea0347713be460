#include "ui/dosr/formdosr.h"

#include "app/answertext.h"
#include "app/session.h"
#include "core/textforms.h"
#include "engine/answers.h"
#include "ui/common/boxes.h"
#include "ui/common/guard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace {

constexpr int kLeft = 8;
constexpr int kWidth = 164;

} // namespace

TFormDosr::TFormDosr(QWidget* parent, tSession* session)
    : TPlacedDialog(parent, session, &tProgramSettings::MainDP, QStringLiteral("MainDP"), QSize(180, 241)),
      fSession(session)
{
    setObjectName(QStringLiteral("FormDosr"));
    setWindowTitle(QStringLiteral("Досрочный платеж"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    fEditData = new QDateEdit(this);
    fEditData->setObjectName(QStringLiteral("EditData"));
    fEditData->setCalendarPopup(true);
    fEditData->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    fEditData->setGeometry(kLeft, 8, kWidth, 21);

    fEditSumma = new QLineEdit(QStringLiteral("5000"), this);
    fEditSumma->setObjectName(QStringLiteral("EditSumma"));
    fEditSumma->setGeometry(kLeft, 35, kWidth, 21);

    fRadioGroupMetod = new QGroupBox(QStringLiteral("Метод погашения"), this);
    fRadioGroupMetod->setObjectName(QStringLiteral("RadioGroupMetod"));
    // The sum that closes the loan on the picked date, on two lines: the
    // dialog is narrow.
    fLabelPayoff = new QLabel(this);
    fLabelPayoff->setObjectName(QStringLiteral("LabelPayoff"));
    fLabelPayoff->setGeometry(kLeft, 58, kWidth, 30);
    fLabelPayoff->setTextFormat(Qt::RichText);
    // By mouse only: the keys keep the designed order date, amount, method.
    fLabelPayoff->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    fLabelPayoff->setToolTip(QStringLiteral("Сумма, которая закрывает кредит на выбранную дату"));

    fRadioGroupMetod->setGeometry(kLeft, 90, kWidth, 61);
    fMetod = new QButtonGroup(this);
    const char* const items[] = {"Уменьш. ежемес. платежа", "Уменьш. срока кредита"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(items[i]), fRadioGroupMetod);
        b->setObjectName(QStringLiteral("RadioMetod%1").arg(i));
        fMetod->addButton(b, i);
    }
    fMetod->button(0)->setChecked(true);

    fCheckBoxTestPlatez = new QCheckBox(QStringLiteral("Тестовый платеж"), this);
    fCheckBoxTestPlatez->setObjectName(QStringLiteral("CheckBoxTestPlatez"));
    fCheckBoxTestPlatez->setGeometry(kLeft, 157, kWidth, 17);

    fButtonVnesti = new QPushButton(QStringLiteral("Внести"), this);
    fButtonVnesti->setObjectName(QStringLiteral("ButtonVnesti"));
    fButtonVnesti->setGeometry(kLeft, 180, kWidth, 25);
    // No default button: Enter in the date picker must not store anything.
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
    fButtonCompare->setGeometry(kLeft, 208, kWidth, 25);
    fButtonCompare->setAutoDefault(false);
    fButtonCompare->setToolTip(QStringLiteral("Уменьшение платежа и уменьшение срока для этой суммы, без сохранения"));

    connect(fButtonVnesti, &QPushButton::clicked, this, [this] { ButtonVnestiClick(); });
    connect(fButtonCompare, &QPushButton::clicked, this, [this] { ButtonCompareClick(); });
    connect(fEditData, &QDateEdit::dateChanged, this, [this] { UpdatePayoff(); });
    connect(fLabelPayoff, &QLabel::linkActivated, this, [this] {
        if (!fPayoffText.isEmpty()) fEditSumma->setText(fPayoffText);
    });
    connect(fEditSumma, &QLineEdit::returnPressed, fButtonVnesti, &QPushButton::click);
}

void TFormDosr::PrepareForLoan(const QDate& firstDay)
{
    if (fEditData->minimumDate() > firstDay) fEditData->setMinimumDate(firstDay);
    if (fEditData->maximumDate() < firstDay) fEditData->setMaximumDate(firstDay);
    fEditData->setDate(firstDay);
}

void TFormDosr::SetDateRange()
{
    if (!fSession || !fSession->EngineReady()) return;
    const tEngine& e = *fSession->Engine;
    fEditData->setDateRange(ToQDate(e.DosrMinDate()), ToQDate(e.DosrMaxDate()));
}

void TFormDosr::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        SetDateRange();
        UpdatePayoff();
        // Each opening starts at the date, whatever had the focus before.
        fEditData->setFocus();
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
    bool done = false;
    Guarded(this, [this, &done] {
        FormClose();
        if (!fSession || !fSession->EngineReady())
            throw tError(QStringLiteral("База данных не открыта: досрочный платеж не может быть внесен"));
        tEngine& e = *fSession->Engine;
        const TDateTime date = FromQDate(fEditData->date());
        // The engine skips a repayment dated on or after the end of a repaid
        // schedule without a word; here the user is told instead.
        const tKredit& k = e.Kredit();
        try {
            if (date >= e.DosrMinDate() && k.PlatezCount() > 1 && k.GetPogashen()
                && date >= k.GetDataNS(k.LastPlatez())) {
                throw tInputError(QStringLiteral("Кредит погашен ") + FormatDate(k.GetDataWS(k.LastPlatez()))
                                  + QStringLiteral(": досрочный платеж после этой даты не может быть внесен"));
            }
            const auto vnesti = [&] {
                e.VnestiDosr(date, fEditSumma->text(), fMetod->checkedId(), fCheckBoxTestPlatez->isChecked());
            };
            if (RunCommand) RunCommand(vnesti);
            else vnesti();
            done = true;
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
    if (!fSession || !fSession->EngineReady() || !isVisible()) return;
    try {
        const tPayoffAnswer a = fSession->Engine->PayoffOn(FromQDate(fEditData->date()));
        fPayoffText = FormatFixed(a.Summa, 2).replace(QLatin1Char('.'), QLatin1Char(','));
        fLabelPayoff->setText(QStringLiteral("<a href=\"payoff\">Погасить полностью:</a><br>%1 (проценты %2)")
                                  .arg(FormatCurrency2(a.Summa).toHtmlEscaped(),
                                       FormatCurrency2(a.Procent).toHtmlEscaped()));
    } catch (const tError&) {
        // A date with nothing to close (repaid, out of the term) offers nothing.
    }
}


void TFormDosr::ButtonCompareClick()
{
    tBusy busy(fBusy);
    if (!busy.Owner()) return;
    Guarded(this, [this] {
        if (!fSession || !fSession->EngineReady())
            throw tError(QStringLiteral("База данных не открыта: сравнение невозможно"));
        try {
            const tCompareAnswer c =
                fSession->Engine->CompareMethods(FromQDate(fEditData->date()), fEditSumma->text());
            Boxes::Information(this, CompareText(c).trimmed());
        } catch (const tInputError& refused) {
            Boxes::Warning(this, refused.Message());
        }
    });
}
