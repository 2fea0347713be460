#include "ui/common/datefield.h"

#include "core/errors.h"
#include "core/textforms.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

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
    fCalendar->setWindowFlags(Qt::Popup);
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

void TDateField::keyPressEvent(QKeyEvent* event)
{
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
    fCalendar->move(mapToGlobal(QPoint(0, height())));
    fCalendar->show();
    fCalendar->setFocus(Qt::PopupFocusReason);
}
