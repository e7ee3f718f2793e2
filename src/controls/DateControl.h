#pragma once

#include <QDateTime>
#include <QWidget>

class QCalendarWidget;
class QCheckBox;
class QLineEdit;
class QToolButton;

// A date picker that may hold no date: a check box (while empty dates are allowed) beside a date
// field with a drop-down calendar. Unchecked, the field shows its last date greyed and the
// control holds no date. Every change of the held date or of the box, by the user or the
// program, emits valueChanged() once; setting the same value again emits nothing.
class DateControl : public QWidget {
    Q_OBJECT
public:
    explicit DateControl(QWidget *parent = nullptr);

    bool isChecked() const { return m_checked; }
    void setChecked(bool checked);
    // The held date; invalid while unchecked.
    QDateTime dateValue() const;
    // A valid date checks the box; an invalid one clears it.
    void setDateValue(const QDateTime &value);
    bool emptyDates() const { return m_emptyDates; }
    void setEmptyDates(bool allowed);

    // The date the field shows, held or not.
    QDateTime shownDate() const { return m_shown; }
    // Shows a valid date and leaves the box as it is: checked, the date is held; unchecked,
    // it stays on view greyed until the box is checked. An invalid date changes nothing.
    void setShownDate(const QDateTime &date);
    QCheckBox *checkBox() const { return m_check; }
    QLineEdit *field() const { return m_field; }
    QToolButton *dropButton() const { return m_drop; }
    // Opens the calendar under the field.
    void showCalendar();
    // The drop-down calendar, made on first use: a form holds several pickers, and the start
    // need not build calendars no one has opened.
    QCalendarWidget *calendar();

    // A typed date in the short format; a two-digit year means 1970..2069. Invalid when the
    // text is no date.
    static QDate parseDate(const QString &text);

Q_SIGNALS:
    void valueChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void commitText();
    void stepDays(int days);
    void pickDay(QDate day);
    // Holds the date and the box's state; one signal when either changed.
    void apply(const QDateTime &shown, bool checked);
    void showValue();

    QCheckBox *m_check = nullptr;
    QLineEdit *m_field = nullptr;
    QToolButton *m_drop = nullptr;
    QWidget *m_popup = nullptr;
    QCalendarWidget *m_calendar = nullptr;
    QDateTime m_shown;
    bool m_checked = false;
    bool m_emptyDates = true;
};
