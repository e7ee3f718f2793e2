#include "controls/DateControl.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QVBoxLayout>

#include "texts/TextFunctions.h"

namespace {

// The date field: never narrower than the widest date it may show, in its font, so that no
// digit of a date is cut off.
class DateField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    QSize minimumSizeHint() const override { return widened(QLineEdit::minimumSizeHint()); }
    QSize sizeHint() const override { return widened(QLineEdit::sizeHint()); }

protected:
    void changeEvent(QEvent *event) override {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            m_width = 0;
        QLineEdit::changeEvent(event);
    }

private:
    QSize widened(QSize hint) const {
        if (m_width == 0)
            m_width = dateWidth();
        return {std::max(hint.width(), m_width), hint.height()};
    }
    // A date of each month in the short format, each digit its widest, with the field's frame
    // and margins.
    int dateWidth() const {
        const QFontMetrics metrics = fontMetrics();
        QChar widest = QLatin1Char('0');
        for (char digit = '1'; digit <= '9'; ++digit)
            if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
                widest = QLatin1Char(digit);
        int text = 0;
        for (int month = 1; month <= 12; ++month) {
            QString date = Texts::shortDate(QDate(2000, month, 10));
            for (QChar &c : date)
                if (c.isDigit())
                    c = widest;
            text = std::max(text, metrics.horizontalAdvance(date));
        }
        QStyleOptionFrame option;
        initStyleOption(&option);
        const QMargins margins = textMargins();
        // The field keeps two points beside its text on each side.
        const QSize content(text + 2 * 2 + margins.left() + margins.right(), metrics.height());
        return style()->sizeFromContents(QStyle::CT_LineEdit, &option, content, this).width();
    }

    mutable int m_width = 0;
};

}  // namespace

DateControl::DateControl(QWidget *parent) : QWidget(parent) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    m_check = new QCheckBox(this);
    m_check->setObjectName(QStringLiteral("check"));
    // Tab goes to the field; a typed date checks the box, an emptied field clears it.
    m_check->setFocusPolicy(Qt::NoFocus);
    m_field = new DateField(this);
    m_field->setObjectName(QStringLiteral("field"));
    m_field->setTextMargins(0, 0, 0, 0);
    m_drop = new QToolButton(this);
    m_drop->setObjectName(QStringLiteral("drop"));
    m_drop->setArrowType(Qt::DownArrow);
    m_drop->setFocusPolicy(Qt::NoFocus);
    m_drop->setAutoRaise(true);
    m_drop->setFixedWidth(14);
    row->addWidget(m_check);
    row->addWidget(m_field, 1);
    row->addWidget(m_drop);
    setFocusProxy(m_field);
    // As a spin box does, the control takes the focus for its field, so that a form places the
    // control, field and all, in its Tab order.
    setFocusPolicy(m_field->focusPolicy());

    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::returnPressed, this, &DateControl::commitText);
    connect(m_check, &QCheckBox::clicked, this, [this](bool on) {
        // Checking a box that never held a date starts from today.
        const QDateTime shown =
            m_shown.isValid() || !on ? m_shown : QDateTime(QDate::currentDate(), QTime(0, 0));
        apply(shown, on);
    });
    connect(m_drop, &QToolButton::clicked, this, &DateControl::showCalendar);
    showValue();
}

QCalendarWidget *DateControl::calendar() {
    if (!m_calendar) {
        m_popup = new QWidget(this, Qt::Popup);
        auto *popupLayout = new QVBoxLayout(m_popup);
        popupLayout->setContentsMargins(0, 0, 0, 0);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setObjectName(QStringLiteral("calendar"));
        popupLayout->addWidget(m_calendar);
        connect(m_calendar, &QCalendarWidget::clicked, this, &DateControl::pickDay);
        connect(m_calendar, &QCalendarWidget::activated, this, &DateControl::pickDay);
    }
    return m_calendar;
}

QDateTime DateControl::dateValue() const {
    return m_checked ? m_shown : QDateTime();
}

void DateControl::setChecked(bool checked) {
    if (checked && !m_shown.isValid())
        apply(QDateTime(QDate::currentDate(), QTime(0, 0)), true);
    else
        apply(m_shown, checked);
}

void DateControl::setDateValue(const QDateTime &value) {
    if (value.isValid())
        apply(value, true);
    else
        apply(m_shown, !m_emptyDates);
}

void DateControl::setShownDate(const QDateTime &date) {
    if (date.isValid())
        apply(date, m_checked);
}

void DateControl::setEmptyDates(bool allowed) {
    m_emptyDates = allowed;
    m_check->setVisible(allowed);
    if (!allowed)
        setChecked(true);
}

QDate DateControl::parseDate(const QString &text) {
    return Texts::parseDate(text);
}

void DateControl::showCalendar() {
    QCalendarWidget *days = calendar();
    if (m_shown.isValid())
        days->setSelectedDate(m_shown.date());
    m_popup->adjustSize();
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    days->setFocus();
}

bool DateControl::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_field) {
        if (event->type() == QEvent::FocusOut) {
            commitText();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                stepDays(key == Qt::Key_Up ? 1 : -1);
                return true;
            }
            if (key == Qt::Key_F4) {
                commitText();
                showCalendar();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DateControl::commitText() {
    // Only the user's edits count; the text the control shows is its value already.
    if (!m_field->isModified())
        return;
    const QString text = m_field->text().trimmed();
    if (text.isEmpty()) {
        if (m_emptyDates)
            apply(m_shown, false);
        else
            showValue();
        return;
    }
    const QDate day = parseDate(text);
    if (!day.isValid()) {
        showValue();
        return;
    }
    const QTime time = m_shown.isValid() ? m_shown.time() : QTime(0, 0);
    apply(QDateTime(day, time), true);
}

void DateControl::stepDays(int days) {
    commitText();
    const QDateTime base =
        m_shown.isValid() ? m_shown : QDateTime(QDate::currentDate(), QTime(0, 0));
    apply(m_checked ? base.addDays(days) : base, true);
}

void DateControl::pickDay(QDate day) {
    m_popup->hide();
    const QTime time = m_shown.isValid() ? m_shown.time() : QTime(0, 0);
    apply(QDateTime(day, time), true);
}

void DateControl::apply(const QDateTime &shown, bool checked) {
    const QDateTime before = dateValue();
    const bool wasChecked = m_checked;
    m_shown = shown;
    m_checked = checked;
    showValue();
    if (before != dateValue() || wasChecked != m_checked)
        Q_EMIT valueChanged();
}

void DateControl::showValue() {
    m_check->setChecked(m_checked);
    // Setting a text lays it out again, and a palette goes to every child: neither is done for
    // what the field already shows. An edit of the user's is always replaced.
    const QString text = m_shown.isValid() ? Texts::shortDate(m_shown.date()) : QString();
    if (m_field->isModified() || m_field->text() != text)
        m_field->setText(text);
    const QColor colour = m_checked
                              ? QWidget::palette().color(QPalette::Active, QPalette::Text)
                              : QWidget::palette().color(QPalette::Disabled, QPalette::Text);
    QPalette palette = m_field->palette();
    bool shown = true;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive,
                                             QPalette::Disabled})
        shown = shown && palette.color(group, QPalette::Text) == colour;
    if (!shown) {
        palette.setColor(QPalette::Text, colour);
        m_field->setPalette(palette);
    }
}
