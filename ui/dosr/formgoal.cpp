#include "ui/dosr/formgoal.h"

#include "exchange/seriestext.h"
#include "core/textforms.h"
#include "engine/engine.h"
#include "ui/common/boxes.h"
#include "ui/common/datefield.h"
#include "ui/common/enterkey.h"
#include "ui/common/guard.h"
#include "ui/common/waitcursor.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int kLeft = 8;
constexpr int kWidth = 244;
// The radio buttons' captions before their fields.
constexpr int kCaptionWidth = 130;

} // namespace

TFormGoal::TFormGoal(QWidget* parent, tEngine& engine) : QDialog(parent), fEngine(engine)
{
    setObjectName(QStringLiteral("FormGoal"));
    setWindowTitle(QStringLiteral("Подобрать досрочный платеж"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    fLabelStart = new QLabel(this);
    fLabelStart->setObjectName(QStringLiteral("LabelStart"));
    fLabelStart->setGeometry(kLeft, 8, kWidth, 17);

    auto* group = new QButtonGroup(this);
    fRadioData = new QRadioButton(QStringLiteral("Погасить кредит к"), this);
    fRadioData->setObjectName(QStringLiteral("RadioGoalData"));
    fRadioData->setGeometry(kLeft, 30, kCaptionWidth, 21);
    fRadioData->setToolTip(QStringLiteral("Сколько вносить каждый месяц, чтобы кредит был погашен к этой дате"));
    fEditGoalData = new TDateField(this);
    fEditGoalData->setObjectName(QStringLiteral("EditGoalData"));
    fEditGoalData->setGeometry(kLeft + kCaptionWidth, 30, kWidth - kCaptionWidth, 21);
    fRadioPlatez = new QRadioButton(QStringLiteral("Платеж не больше"), this);
    fRadioPlatez->setObjectName(QStringLiteral("RadioGoalPlatez"));
    fRadioPlatez->setGeometry(kLeft, 56, kCaptionWidth, 21);
    fRadioPlatez->setToolTip(QStringLiteral("Какой досрочный платеж сделает ежемесячный платеж не больше этой суммы"));
    fEditGoalPlatez = new QLineEdit(this);
    fEditGoalPlatez->setObjectName(QStringLiteral("EditGoalPlatez"));
    fEditGoalPlatez->setGeometry(kLeft + kCaptionWidth, 56, kWidth - kCaptionWidth, 21);
    group->addButton(fRadioData);
    group->addButton(fRadioPlatez);
    fRadioData->setChecked(true);

    fButtonPodobrat = new QPushButton(QStringLiteral("Подобрать"), this);
    fButtonPodobrat->setObjectName(QStringLiteral("ButtonPodobrat"));
    fButtonPodobrat->setGeometry(kLeft, 86, (kWidth - 6) / 2, 25);
    fButtonPodobrat->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    cancel->setGeometry(kLeft + (kWidth + 6) / 2, 86, (kWidth - 6) / 2, 25);
    cancel->setAutoDefault(false);
    // Enter on it cancels: left to the dialog it pressed «Подобрать».
    PressOnEnter(cancel);
    setFixedSize(kLeft * 2 + kWidth, 119);

    // Typing into a field picks its question.
    connect(fEditGoalData, &QLineEdit::textEdited, fRadioData, [this] { fRadioData->setChecked(true); });
    connect(fEditGoalPlatez, &QLineEdit::textEdited, fRadioPlatez, [this] { fRadioPlatez->setChecked(true); });
    connect(fButtonPodobrat, &QPushButton::clicked, this, [this] { ButtonPodobratClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormGoal::SetStart(const QDate& start)
{
    fStart = start;
    fLabelStart->setText(start.isValid() ? QStringLiteral("Досрочные платежи с ") + start.toString(QStringLiteral("dd.MM.yyyy"))
                                         : QStringLiteral("Укажите дату досрочного платежа"));
    const tKredit& k = fEngine.Kredit();
    if (k.PlatezCount() < 2) return;
    // The loan's end and payment as they stand, to be changed.
    fEditGoalData->SetDate(ToQDate(k.GetDataWS(k.LastPlatez())));
    fEditGoalData->SetCalendarRange(ToQDate(fEngine.DosrMinDate()), ToQDate(fEngine.DosrMaxDate()));
    if (start.isValid()) fEditGoalPlatez->setText(FormatTyped2(SettledPlatez(k, FromQDate(start))));
}

void TFormGoal::ButtonPodobratClick()
{
    tBusy busy(fBusy);
    if (!busy.Owner()) return;
    Guarded(this, [this] {
        try {
            if (!fStart.isValid())
                throw tInputError(QStringLiteral("Дата досрочного платежа в окне «Досрочный платеж» не указана"));
            const TDateTime start = FromQDate(fStart);
            tGoalAnswer g;
            QString text;
            if (fRadioData->isChecked()) {
                const TDateTime by = FromQDate(fEditGoalData->CheckedDate(QStringLiteral("Погасить кредит к")));
                {
                    const tWaitCursor wait;
                    g = fEngine.GoalByDate(start, by);
                }
                text = GoalByDateText(g, by);
            } else {
                const QString typed = AmountText(fEditGoalPlatez->text());
                const Currency platez = ParseField(QStringLiteral("Платеж не больше"), typed, ParseSumma2);
                {
                    const tWaitCursor wait;
                    g = fEngine.GoalPayment(start, platez);
                }
                text = GoalPaymentText(g, platez);
            }
            if (g.Nothing) {
                Boxes::Information(this, text.trimmed());
                return;
            }
            if (!Boxes::AskOkCancel(this, text + QStringLiteral("\nПодставить в окно досрочного платежа?"))) return;
            fAnswer = g;
            accept();
        } catch (const tInputError& refused) {
            Boxes::Warning(this, refused.Message());
        }
    });
}
