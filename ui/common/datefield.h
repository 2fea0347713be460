#pragma once
// TDateField: a date typed as dd.mm.yyyy into a masked line, with a
// calendar behind the arrow at its right end. Typing is free: no section is
// checked against a range or jumps ahead while it is typed, so "10.01.2027"
// and "10012027" both give 10.01.2027, and a date that does not exist stays
// as typed for the command to refuse in words. The calendar only offers its
// range; the field's date is checked by whoever uses it.

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

class TDateField : public QLineEdit {
    Q_OBJECT

public:
    explicit TDateField(QWidget* parent = nullptr);

    // The date typed; invalid while the text is incomplete or names no day.
    QDate Date() const;
    // All eight digits are there (the date may still not exist).
    bool Complete() const;
    // The typed date for a command; a tInputError that names the field by
    // its caption ("Дата оформления") when the date is incomplete or names
    // no day.
    QDate CheckedDate(const QString& caption) const;
    void SetDate(const QDate& date);

    // The days the calendar offers.
    void SetCalendarRange(const QDate& first, const QDate& last);
    QDate CalendarFirst() const { return fFirst; }
    QDate CalendarLast() const { return fLast; }
    // The calendar under the field; on a pick the field takes the day.
    void ShowCalendar();
    QCalendarWidget* Calendar() const { return fCalendar; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // A typed separator ('.', ',' or '/') in the day or the month: a
    // single digit gets its leading zero and the cursor moves to the next
    // part. False when the key is not for this.
    bool StepOverSeparator();

    QDate fFirst;
    QDate fLast;
    QCalendarWidget* fCalendar = nullptr;
    // The click that brought the focus in has not been released yet.
    bool fSelectOnRelease = false;
};
