#include "ui/common/boxes.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include <cstdio>

namespace Boxes {

namespace {

tHook& Hook()
{
    static tHook hook;
    return hook;
}

// What the buttons and the icon of a title bar take beside the title.
constexpr int kTitleBarButtons = 120;

const QString& Title()
{
    static const QString title = QStringLiteral("Кредитный калькулятор  Вельмора");
    return title;
}

QMessageBox::Icon IconOf(tKind kind)
{
    switch (kind) {
    case tKind::Error: return QMessageBox::Critical;
    case tKind::Warning:
    case tKind::Destructive: return QMessageBox::Warning;
    case tKind::Information: return QMessageBox::Information;
    case tKind::Question: break;
    }
    return QMessageBox::Question;
}

bool& Silent()
{
    static bool silent = false;
    return silent;
}

// A short text makes a box narrower than its title: the title bar would
// cut the program's name. Room for it in a bold title font and the title
// bar's buttons.
void RoomForTitle(QMessageBox& box)
{
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int titleW = QFontMetrics(titleFont).horizontalAdvance(Title()) + kTitleBarButtons;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(titleW, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

bool Show(QWidget* parent, tKind kind, const QString& text, bool withCancel)
{
    if (Silent()) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return false;
    }
    if (Hook()) return Hook()(kind, text);
    QMessageBox box(IconOf(kind), Title(), text,
                    withCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    RoomForTitle(box);
    return box.exec() == QMessageBox::Ok;
}

} // namespace

void SetHook(tHook hook)
{
    Hook() = std::move(hook);
}

void SetSilent(bool silent)
{
    Silent() = silent;
}

void Error(QWidget* parent, const QString& text)
{
    Show(parent, tKind::Error, text, false);
}

void Warning(QWidget* parent, const QString& text)
{
    Show(parent, tKind::Warning, text, false);
}

void Information(QWidget* parent, const QString& text)
{
    Show(parent, tKind::Information, text, false);
}

bool AskOkCancel(QWidget* parent, const QString& text, tKind kind)
{
    return Show(parent, kind, text, true);
}

bool AskDestructive(QWidget* parent, const QString& text, const QString& verb)
{
    if (Silent()) return false;
    if (Hook()) return Hook()(tKind::Destructive, text);
    QMessageBox box(IconOf(tKind::Destructive), Title(), text, QMessageBox::Cancel, parent);
    box.setTextFormat(Qt::PlainText);
    RoomForTitle(box);
    QPushButton* yes = box.addButton(verb, QMessageBox::DestructiveRole);
    // Qt makes the first accepting button the default and gives it the
    // focus; Cancel takes both, and Esc.
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == yes;
}

} // namespace Boxes
