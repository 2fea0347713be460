#include "ui/common/enterkey.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace {

class tEnterPress : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        // Ctrl+Enter and the like stay the window's.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        auto* button = static_cast<QPushButton*>(watched);
        if (button->isEnabled()) button->click();
        // Eaten either way: a disabled button's Enter must not reach the
        // window's default button.
        return true;
    }
};

} // namespace

void PressOnEnter(QPushButton* button)
{
    button->installEventFilter(new tEnterPress(button));
}
