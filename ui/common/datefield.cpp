#include "ui/common/datefield.h"

#include "core/errors.h"
#include "core/textforms.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace {

const QString kFormat = QStringLiteral("dd.MM.yyyy");

} // namespace

TDateField::TDateField(QWidget* parent) : QLineEdit(parent)
{
    // Digits only, the dots stand: a typed dot steps over its dot.
    setInputMask(QStringLiteral("99.99.9999;_"));
    QAction* open = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    open->setObjectName(QStringLiteral("ActionCalendar"));
    open->setToolTip(QStringLiteral("Календарь"));
    connect(open, &QAction::triggered, this, &TDateField::ShowCalendar);

    fCalendar = new QCalendarWidget(this);
    fCalendar->setObjectName(QStringLiteral("CalendarPopup"));
    // (A popup has no frame anyway; said so, its place is its rectangle
    // on every platform.)
    fCalendar->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    fCalendar->setGridVisible(true);
    fCalendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    auto pick = [this](const QDate& d) {
        fCalendar->hide();
        SetDate(d);
        setFocus(Qt::PopupFocusReason);
    };
    connect(fCalendar, &QCalendarWidget::clicked, this, pick);
    connect(fCalendar, &QCalendarWidget::activated, this, pick);
}

void TDateField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // A masked line keeps its cursor where it was and types over the old
    // date digit by digit: a date typed in part would keep the rest of the
    // old one. Selected, the old date goes at the first key. The click that
    // enters the field selects it too (eight digits typed after it are the
    // date, wherever the click landed); a second click places the cursor
    // where the user wants to correct a digit.
    const Qt::FocusReason r = event->reason();
    if (r == Qt::MouseFocusReason) fSelectOnRelease = true;
    else if (r != Qt::PopupFocusReason) selectAll();
}

bool TDateField::StepOverSeparator()
{
    // The day ends at 2 and the month at 5, where the dots stand.
    const int pos = cursorPosition();
    for (const int end : {2, 5}) {
        const int start = end - 2;
        if (pos <= start || pos > end) continue;
        QString shown = displayText();
        if (pos == start + 1 && shown[start].isDigit() && !shown[start + 1].isDigit()) {
            shown[start + 1] = shown[start];
            shown[start] = QLatin1Char('0');
            setText(shown);
        } else if (pos != end) {
            return false;
        }
        setCursorPosition(end + 1);
        return true;
    }
    return false;
}

void TDateField::keyPressEvent(QKeyEvent* event)
{
    // "1.3.2027" as a person writes it: without this the mask kept "1_"
    // and "3_", and the date was refused as unfinished. A comma (the
    // keypad's on a Russian layout) or a slash serves as the dot.
    const QString typed = event->text();
    // A digit after a whole date has nowhere to go and was dropped without
    // a sign: it starts a new date instead. The selection that focusing
    // makes is missing where the window got the keys before it was
    // activated (as without a window manager).
    if (typed.size() == 1 && typed[0].isDigit() && !hasSelectedText() && Complete()
        && cursorPosition() >= text().size())
        selectAll();
    if (!hasSelectedText() && (typed == QLatin1String(".") || typed == QLatin1String(",") || typed == QLatin1String("/"))
        && StepOverSeparator()) {
        event->accept();
        return;
    }

    // A masked line keeps Enter to itself while the date is unfinished, so
    // the command behind Enter never ran to say what is missing. It runs
    // now and refuses the date in words, as its button does.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool unfinished = enter && !Complete();
    QLineEdit::keyPressEvent(event);
    if (unfinished) emit returnPressed();
}

void TDateField::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    // A drag that selected part of the date keeps its selection.
    if (fSelectOnRelease && !hasSelectedText()) selectAll();
    fSelectOnRelease = false;
}

QDate TDateField::Date() const
{
    return Complete() ? QDate::fromString(text(), kFormat) : QDate();
}

bool TDateField::Complete() const
{
    return hasAcceptableInput();
}

QDate TDateField::CheckedDate(const QString& caption) const
{
    const QDate d = Date();
    if (d.isValid()) return d;
    if (!Complete()) throw tInputError(caption + QStringLiteral(" введена не полностью: нужна дата вида ДД.ММ.ГГГГ"));
    throw tInputError(caption + QStringLiteral(" ") + Quoted(text()) + QStringLiteral(" — такой даты нет"));
}

void TDateField::SetDate(const QDate& date)
{
    setText(date.toString(kFormat));
}

void TDateField::SetCalendarRange(const QDate& first, const QDate& last)
{
    fFirst = first;
    fLast = last;
    fCalendar->setDateRange(first, last);
}

void TDateField::ShowCalendar()
{
    const QDate d = Date();
    if (d.isValid()) fCalendar->setSelectedDate(d);
    fCalendar->adjustSize();
    // Under the field, left edges in line; at a screen's right edge (a
    // field at the right of a wide window) the right edges in line, at its
    // bottom above the field: a calendar cut off hides its last days.
    const QSize size = fCalendar->frameGeometry().size();
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    QPoint at(topLeft.x(), topLeft.y() + height());
    if (const QScreen* s = screen()) {
        const QRect room = s->availableGeometry();
        if (at.x() + size.width() > room.right() + 1) at.setX(topLeft.x() + width() - size.width());
        if (at.y() + size.height() > room.bottom() + 1) at.setY(topLeft.y() - size.height());
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
    }
    fCalendar->move(at);
    fCalendar->show();
    fCalendar->setFocus(Qt::PopupFocusReason);
}
