#include "support/TextRoom.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include "controls/InfoStrip.h"
#include "support/Desktop.h"
#include "support/TabOrder.h"

namespace testsupport {

namespace {

// A part of a control that draws and sizes it (a list's rows and bars, a popup's or spin box's
// field): the control answers for it.
bool insideControl(const QWidget *w, const QWidget *window) {
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const QComboBox *>(p) ||
            qobject_cast<const QAbstractSpinBox *>(p))
            return true;
    return false;
}

// The width a push button's text and icon need with the style's margins, without the least
// width some styles give every button.
int buttonNeed(const QPushButton *button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    option.features =
        button->isDefault() ? QStyleOptionButton::DefaultButton : QStyleOptionButton::None;
    int content = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
    if (!button->icon().isNull())
        content += button->iconSize().width() + 4;
    // Measured on a text wider than any such least width.
    constexpr int Wide = 1000;
    const int around =
        button->style()
            ->sizeFromContents(QStyle::CT_PushButton, &option, QSize(Wide, 10), button)
            .width() -
        Wide;
    return content + around;
}

// What the control's text needs and what it has, or {0, 0} for a control without such a text.
std::pair<int, int> textNeed(QWidget *w) {
    // A status line shortens a long message; what it shows must fit.
    if (auto *status = qobject_cast<StatusLabel *>(w)) {
        const QString shown = status->shownText();
        return {status->fontMetrics().horizontalAdvance(shown), status->contentsRect().width()};
    }
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (label->text().isEmpty() || label->wordWrap())
            return {};
        return {label->sizeHint().width(), label->width()};
    }
    if (auto *button = qobject_cast<QPushButton *>(w)) {
        if (button->text().isEmpty())
            return {};
        return {buttonNeed(button), button->width()};
    }
    if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
        if (static_cast<QAbstractButton *>(w)->text().isEmpty())
            return {};
        return {w->sizeHint().width(), w->width()};
    }
    if (auto *tool = qobject_cast<QToolButton *>(w)) {
        if (tool->text().isEmpty() || tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return {};
        return {tool->sizeHint().width(), tool->width()};
    }
    if (auto *group = qobject_cast<QGroupBox *>(w)) {
        if (group->title().isEmpty())
            return {};
        return {group->minimumSizeHint().width(), group->width()};
    }
    if (auto *popup = qobject_cast<QComboBox *>(w)) {
        if (popup->isEditable() || popup->currentText().isEmpty())
            return {};
        QStyleOptionComboBox option;
        option.initFrom(popup);
        option.editable = false;
        option.frame = popup->hasFrame();
        const QRect field = popup->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, popup);
        int need = popup->fontMetrics().horizontalAdvance(popup->currentText());
        if (!popup->itemIcon(popup->currentIndex()).isNull())
            need += popup->iconSize().width() + 4;
        // The label is drawn a pixel inside the field on each side.
        return {need + 2, field.width()};
    }
    if (auto *field = qobject_cast<QLineEdit *>(w)) {
        const QString text = field->displayText();
        if (text.isEmpty())
            return {};
        QStyleOptionFrame option;
        option.initFrom(field);
        option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(
                                                   QStyle::PM_DefaultFrameWidth, &option, field)
                                             : 0;
        QRect area = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
        area = area.marginsRemoved(field->textMargins());
        int room = area.width() - 2 * 2;  // the field's own margin on each side
        for (const QObject *child : field->children())
            if (auto *side = qobject_cast<const QWidget *>(child); side && side->isVisible())
                room -= side->width();
        return {field->fontMetrics().horizontalAdvance(text), room};
    }
    return {};
}

QString shownText(const QWidget *w) {
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text();
    if (auto *group = qobject_cast<const QGroupBox *>(w))
        return group->title();
    if (auto *popup = qobject_cast<const QComboBox *>(w))
        return popup->currentText();
    if (auto *field = qobject_cast<const QLineEdit *>(w))
        return field->displayText();
    return {};
}

// A parent whose children are placed by hand, one beside another: no layout places them and
// they are no parts of one control.
bool placesByHand(const QWidget *parent) {
    return !parent->layout() && !qobject_cast<const QAbstractScrollArea *>(parent) &&
           !qobject_cast<const QComboBox *>(parent) &&
           !qobject_cast<const QAbstractSpinBox *>(parent) &&
           !qobject_cast<const QTabWidget *>(parent) && !qobject_cast<const QToolBar *>(parent) &&
           !qobject_cast<const QLineEdit *>(parent);
}

// An area that only carries other controls (a pane, a canvas under a form); a group box
// frames its controls and counts as one.
bool carrier(const QWidget *w) {
    if (qobject_cast<const QGroupBox *>(w) || w->layout())
        return false;
    for (const QObject *child : w->children())
        if (auto *c = qobject_cast<const QWidget *>(child); c && c->isVisible() && !c->isWindow())
            return true;
    return false;
}

// Where the control shows something, in its parent: a label's text or a check box's box and
// text as aligned in its place, any other control's whole place. Empty for an empty label and
// for an area that only carries other controls.
QRect inkOf(const QWidget *w) {
    if (carrier(w))
        return {};
    const QRect place = w->geometry();
    if (auto *label = qobject_cast<const QLabel *>(w)) {
        if (label->text().isEmpty())
            return label->pixmap().isNull() ? QRect() : place;
        const int lines = int(label->text().count(QLatin1Char('\n'))) + 1;
        const QSize text(std::min(label->sizeHint().width(), place.width()),
                         std::min(label->fontMetrics().height() * lines, place.height()));
        return QStyle::alignedRect(label->layoutDirection(), label->alignment(), text, place);
    }
    if (qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w)) {
        const QSize box(std::min(w->sizeHint().width(), place.width()), place.height());
        return QStyle::alignedRect(w->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter, box,
                                   place);
    }
    return place;
}

}  // namespace

QStringList textRoomFaults(QWidget *window, const QStringList &laidOver) {
    QStringList faults;
    const QList<QWidget *> all = window->findChildren<QWidget *>();
    QList<QWidget *> shown;
    // Parked outside its parent, a control shows nothing.
    for (QWidget *w : all)
        if (w->isVisible() && w->window() == window && !w->size().isEmpty() &&
            !insideControl(w, window) && w->parentWidget()->rect().intersects(w->geometry()))
            shown << w;

    for (QWidget *w : shown) {
        const auto [need, has] = textNeed(w);
        if (need > has)
            faults << QStringLiteral("%1 (\"%4\") needs %2 for its text, has %3")
                          .arg(fieldName(w))
                          .arg(need)
                          .arg(has)
                          .arg(shownText(w).left(40));
    }
    for (QWidget *w : shown) {
        QWidget *parent = w->parentWidget();
        const QRect ink = inkOf(w);
        if (!parent || ink.isEmpty() || !placesByHand(parent) || insideControl(parent, window))
            continue;
        // One parked outside its parent shows nothing; a text may reach a point past the edge
        // (a glyph's side bearing).
        if (!parent->rect().adjusted(-1, -1, 1, 1).contains(ink) && parent->rect().intersects(ink))
            faults << QStringLiteral("%1 at %2 reaches out of %3 (%4)")
                          .arg(fieldName(w), rectText(w->geometry()), fieldName(parent),
                               rectText(parent->rect()));
        for (QWidget *other : shown) {
            if (other->parentWidget() != parent || other <= w ||
                laidOver.contains(w->objectName()) || laidOver.contains(other->objectName()))
                continue;
            const QRect otherInk = inkOf(other);
            const QRect both = ink & otherInk;
            // Side by side, or one well into the other: a control a few points into the row
            // above or below is as laid out.
            if (!both.isEmpty() && 2 * both.height() > std::min(ink.height(), otherInk.height()))
                faults << QStringLiteral("%1 at %2 and %3 at %4 lie over each other")
                              .arg(fieldName(w), rectText(w->geometry()), fieldName(other),
                                   rectText(other->geometry()));
        }
    }
    return faults;
}

}  // namespace testsupport
