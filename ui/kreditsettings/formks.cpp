#include "ui/kreditsettings/formks.h"

#include "app/session.h"
#include "ui/common/boxes.h"
#include "ui/common/guard.h"
#include "ui/common/gridstyle.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QStyledItemDelegate>

namespace {

constexpr int kItemHeight = 16;
constexpr uint32_t kSelectedColour = 0x9ACB79;

// The owner-drawn item: the selection's own green instead of the style's
// highlight, the item's colour kept for its text, the text 10 pixels in.
class tKreditItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, selected ? PlatformColor(WebToRGB(kSelectedColour)) : QColor(Qt::white));
        const QVariant colour = index.data(Qt::ForegroundRole);
        painter->setPen(colour.canConvert<QBrush>() ? colour.value<QBrush>().color() : QColor(Qt::black));
        painter->setFont(option.font);
        const QRect text = option.rect.adjusted(10, 0, 0, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, index.data().toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize s = QStyledItemDelegate::sizeHint(option, index);
        // 16 as designed, more only when the font found needs it.
        return QSize(s.width() + 10, std::max(kItemHeight, option.fontMetrics.height()));
    }
};

} // namespace

TFormKS::TFormKS(QWidget* parent, tSession* session)
    : TPlacedDialog(parent, session, tWindowKey::MainKS, QSize(428, 296)),
      fSession(session)
{
    setObjectName(QStringLiteral("FormKS"));
    setWindowTitle(QStringLiteral("Управление кредитами"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
    fList = new QListWidget(this);
    fList->setObjectName(QStringLiteral("ListBoxKredits"));
    fList->setGeometry(8, 8, 412, 249);
    fList->setItemDelegate(new tKreditItemDelegate(fList));
    fList->setUniformItemSizes(true);
    fButtonDel = new QPushButton(QStringLiteral("Удалить"), this);
    fButtonDel->setObjectName(QStringLiteral("ButtonDel"));
    fButtonDel->setGeometry(8, 263, 202, 25);
    fButtonDel->setEnabled(false);
    auto* close = new QPushButton(QStringLiteral("Выйти"), this);
    close->setObjectName(QStringLiteral("ButtonClose"));
    close->setGeometry(216, 263, 204, 25);
    // Mouse, keys and the program's own selections alike.
    connect(fList, &QListWidget::currentRowChanged, this, [this] { ListBoxKreditsSelect(); });
    connect(fList, &QListWidget::itemSelectionChanged, this, [this] { ListBoxKreditsSelect(); });
    connect(fButtonDel, &QPushButton::clicked, this, [this] { ButtonDelClick(); });
    // A borrower double-clicks the loan he wants to see, or presses Enter
    // on it (see eventFilter).
    fList->setToolTip(QStringLiteral("Двойной щелчок или Enter открывает кредит в главном окне.\n"
                                     "Переименовать: там изменить название и нажать «Расчет»."));
    connect(fList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { OpenRow(fList->row(item)); });
    fList->installEventFilter(this);
    auto* del = new QShortcut(QKeySequence::Delete, fList, nullptr, nullptr, Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, this, [this] {
        if (fButtonDel->isEnabled()) ButtonDelClick();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormKS::RebuildList(bool selectFirst)
{
    ++fRebuilds;
    const QSignalBlocker block(fList);
    fList->clear();
    if (fSession && fSession->EngineReady()) fList->addItems(fSession->KreditListItems());
    Colour();
    if (selectFirst && fList->count() > 0) {
        fList->setCurrentRow(0);
    } else {
        // Neither current nor selected: nothing for a second click or a
        // key on "Удалить" to act on.
        fList->setCurrentRow(-1);
        fList->clearSelection();
    }
    ApplyDeleteRule();
}

void TFormKS::CurrentChanged()
{
    Colour();
    ApplyDeleteRule();
}

void TFormKS::KreditRenamed(int num, const QString& text)
{
    if (num >= 1 && num <= fList->count()) fList->item(num - 1)->setText(text);
}

void TFormKS::Colour()
{
    const int current = fSession ? fSession->Kredit.fNumTekKredit : 0;
    for (int i = 0; i < fList->count(); ++i)
        fList->item(i)->setForeground(i + 1 == current ? QColor(255, 0, 0) : QColor(Qt::black));
}

void TFormKS::ApplyDeleteRule()
{
    const int row = fList->currentRow();
    const bool selected = row >= 0 && fList->item(row)->isSelected();
    const bool ready = selected && fSession && fSession->EngineReady();
    fButtonDel->setEnabled(ready && fSession->Commands().MayDeleteKredit(row + 1));
    // A button gone grey under the pointer says why.
    const bool onScreen = ready && row + 1 == fSession->Kredit.fNumTekKredit;
    fButtonDel->setToolTip(onScreen ? QStringLiteral("Этот кредит (красный) открыт в главном окне, его удалить нельзя.\n"
                                                     "Выберите там другой кредит или рассчитайте новый.")
                                    : QString());
}

void TFormKS::ListBoxKreditsSelect()
{
    ApplyDeleteRule();
}

void TFormKS::ButtonDelClick()
{
    Guarded(this, [this] {
        tEngine& engine = fSession->Commands();
        const int row = fList->currentRow();
        if (row < 0 || !fList->item(row)->isSelected() || !engine.MayDeleteKredit(row + 1)) return;
        const QString text = fList->item(row)->text();
        if (!Boxes::AskDestructive(this,
                                   QStringLiteral("Удалить кредит «%1»? Его график и досрочные платежи будут "
                                                  "удалены безвозвратно.").arg(text),
                                   QStringLiteral("Удалить")))
            return;
        const int num = row + 1;
        // Refused when the loan is the one in memory by now, or the list
        // no longer matches the catalogue: the list is read again.
        const bool deleted = engine.DeleteKredit(num, text);
        if (deleted && Deleted) Deleted(num);
        // The user chooses the next loan to delete, if any.
        RebuildList(false);
    });
}

void TFormKS::OpenRow(int row)
{
    if (row >= 0 && Open) Guarded(this, [this, row] { Open(row + 1); });
}

bool TFormKS::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the list opens the loan and goes no further: passed on, the
    // dialog would press its default button, "Удалить" or "Выйти".
    if (watched == fList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (fList->currentItem() && fList->currentItem()->isSelected()) OpenRow(fList->currentRow());
            return true;
        }
    }
    return TPlacedDialog::eventFilter(watched, event);
}

void TFormKS::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) Guarded(this, [this] { RebuildList(); });
    TPlacedDialog::showEvent(event);
}

bool TFormKS::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) CurrentChanged();
    return TPlacedDialog::event(event);
}
