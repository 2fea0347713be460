#include "ui/main/printpreview.h"

#include "app/placement.h"
#include "ui/common/placedwindow.h"

#include <QComboBox>
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QToolBar>

#include <algorithm>

namespace {

QString WithComma(QString text)
{
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

void RussianZoom(QComboBox* box, QPrintPreviewWidget* preview)
{
    QLineEdit* edit = box->lineEdit();
    if (!edit) return;
    for (int i = 0; i < box->count(); ++i) box->setItemText(i, WithComma(box->itemText(i)));
    // Qt writes the zoom anew after every change, with its point.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        const QString shown = WithComma(text);
        if (shown == text) return;
        const int at = edit->cursorPosition();
        edit->setText(shown);
        edit->setCursorPosition(at);
    });
    // Qt reads only a point and ignores "12,5%"; whole numbers it reads itself.
    const auto apply = [edit, preview] {
        QString text = edit->text();
        text.remove(QLatin1Char('%'));
        text = text.trimmed();
        if (!text.contains(QLocale().decimalPoint())) return;
        bool ok = false;
        const double percent = QLocale().toDouble(text, &ok);
        if (!ok) return;
        const double zoom = std::clamp(percent, 1.0, 1000.0);
        preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
        preview->setZoomFactor(zoom / 100.0);
        edit->setText(WithComma(QString::asprintf("%.1f%%", zoom)));
    };
    QObject::connect(edit, &QLineEdit::returnPressed, preview, apply);
    QObject::connect(box, &QComboBox::textActivated, preview, apply);
}

// Widens the dialog once Qt has given it its size, at its first showing.
class tWidenOnShow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show) return false;
        auto* dialog = static_cast<QWidget*>(watched);
        dialog->removeEventFilter(this);
        deleteLater();
        const auto* bar = dialog->findChild<QToolBar*>();
        if (!bar) return false;
        const QMargins m = dialog->layout() ? dialog->layout()->contentsMargins() : QMargins();
        const int need = bar->sizeHint().width() + m.left() + m.right();
        if (need <= dialog->width()) return false;
        // Centred on the main window, as Qt centres it, and kept on the screen.
        const QWidget* parent = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
        QRect wider(QPoint(), QSize(need, dialog->height()));
        wider.moveCenter(parent ? parent->geometry().center() : ScreenArea().center());
        const QRect r = FitInArea(wider, FrameMargins(dialog), ScreenArea());
        dialog->resize(r.size());
        dialog->move(r.topLeft());
        return false;
    }
};

} // namespace

void FitPrintPreview(QPrintPreviewDialog& dialog)
{
    auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    auto* box = dialog.findChild<QComboBox*>();
    if (preview && box) RussianZoom(box, preview);
    dialog.installEventFilter(new tWidenOnShow(&dialog));
}
