#include "support/TabOrder.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDateTimeEdit>
#include <QRect>
#include <QWidget>
#include <QtTest/QtTest>
#include <algorithm>

namespace testsupport {

namespace {

// The widgets of one stop of Tab: a field, or the buttons of an exclusive group.
using Stop = QList<QWidget *>;

// A stop, or a block of stops, at its place in the window.
struct Place {
    QList<Stop> stops;
    QRect rect;
};

QRect placeIn(QWidget *window, const QWidget *w) {
    return {w->mapTo(window, QPoint()), w->size()};
}

bool shown(QWidget *window, const QWidget *w) {
    return w->window() == window && w->isVisibleTo(window) && w->isEnabled();
}

// The widget that takes the focus for `w`: the end of its focus proxies, else itself.
QWidget *focusTarget(QWidget *w) {
    while (w->focusProxy())
        w = w->focusProxy();
    return w;
}

bool tabFocus(const QWidget *w) {
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// The shown buttons of the exclusive group that `w` belongs to. Once one of them has had the
// focus, Tab stops only at that one and the arrow keys move within the group.
Stop groupOf(QWidget *window, QWidget *w) {
    auto *button = qobject_cast<QAbstractButton *>(w);
    if (!button || !button->isCheckable())
        return {};
    QList<QAbstractButton *> members;
    if (const QButtonGroup *group = button->group()) {
        if (group->exclusive())
            members = group->buttons();
    } else if (button->autoExclusive() && button->parentWidget()) {
        for (QAbstractButton *b : button->parentWidget()->findChildren<QAbstractButton *>(
                 QString(), Qt::FindDirectChildrenOnly))
            if (b->autoExclusive() && !b->group())
                members << b;
    }
    Stop stop;
    for (QAbstractButton *b : members)
        if (b->isCheckable() && shown(window, b))
            stop << b;
    return stop.size() > 1 ? stop : Stop();
}

QList<Stop> tabStops(QWidget *window) {
    QList<Stop> stops;
    const auto known = [&stops](const QWidget *w) {
        return std::any_of(stops.begin(), stops.end(),
                           [w](const Stop &stop) { return stop.contains(w); });
    };
    // As Qt's Tab walks the chain: a control whose focus one of its parts takes stops there; the
    // part of a control that takes the focus for it does not stop.
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        QWidget *target = focusTarget(w);
        if ((target != w && target->isAncestorOf(w)) || !shown(window, w) || !tabFocus(target) ||
            known(target))
            continue;
        const Stop group = groupOf(window, target);
        stops << (group.isEmpty() ? Stop{target} : group);
    }
    return stops;
}

QString stopName(const Stop &stop) {
    QStringList names;
    for (const QWidget *w : stop)
        names << fieldName(w);
    return names.join(QLatin1String(" or "));
}

// The places in groups whose extents along one axis overlap, in order along that axis.
QList<QList<Place>> overlapping(QList<Place> places, bool vertical) {
    const auto start = [vertical](const Place &p) { return vertical ? p.rect.y() : p.rect.x(); };
    const auto end = [vertical](const Place &p) {
        return vertical ? p.rect.y() + p.rect.height() : p.rect.x() + p.rect.width();
    };
    std::stable_sort(places.begin(), places.end(),
                     [&](const Place &a, const Place &b) { return start(a) < start(b); });
    QList<QList<Place>> groups;
    int reach = 0;
    for (const Place &p : places) {
        if (groups.isEmpty() || start(p) >= reach) {
            groups.append(QList<Place>());
            reach = end(p);
        }
        groups.last().append(p);
        reach = std::max(reach, end(p));
    }
    return groups;
}

// Rows from the top; a row that cannot be cut further into rows, columns from the left; each
// again the same way.
QList<Place> read(const QList<Place> &places) {
    if (places.size() < 2)
        return places;
    for (bool vertical : {true, false}) {
        const QList<QList<Place>> groups = overlapping(places, vertical);
        if (groups.size() > 1) {
            QList<Place> order;
            for (const QList<Place> &group : groups)
                order << read(group);
            return order;
        }
    }
    // Lying over each other: the higher first, then the one further left.
    QList<Place> order = places;
    std::stable_sort(order.begin(), order.end(), [](const Place &a, const Place &b) {
        return std::pair(a.rect.y(), a.rect.x()) < std::pair(b.rect.y(), b.rect.x());
    });
    return order;
}

QList<Stop> readingOrder(QWidget *window, const QList<Stop> &stops,
                         const QList<QStringList> &blocks) {
    QList<Place> places;
    QList<Stop> placed;
    for (const QStringList &block : blocks) {
        Place p;
        for (const QString &name : block)
            for (const Stop &stop : stops)
                if (fieldName(stop.first()) == name && !placed.contains(stop))
                    p.stops << stop;
        if (p.stops.isEmpty())
            continue;
        for (const QWidget *w : p.stops.first())
            p.rect |= placeIn(window, w);
        placed << p.stops;
        places << p;
    }
    for (const Stop &stop : stops) {
        if (placed.contains(stop))
            continue;
        Place p{{stop}, {}};
        for (const QWidget *w : stop)
            p.rect |= placeIn(window, w);
        places << p;
    }
    QList<Stop> order;
    for (const Place &p : read(places))
        order << p.stops;
    return order;
}

}  // namespace

QString fieldName(const QWidget *field) {
    if (!field)
        return QStringLiteral("nothing");
    const QWidget *parent = field->parentWidget();
    // The part of a control that takes the focus for it goes by the control's name.
    if (parent && parent->focusProxy() == field)
        return fieldName(parent);
    if (!field->objectName().isEmpty())
        return field->objectName();
    const QString kind = QString::fromLatin1(field->metaObject()->className());
    return parent ? fieldName(parent) + QLatin1Char('/') + kind : kind;
}

QString tabOrderFault(QWidget *window, const QList<QStringList> &blocks) {
    // Active first: a window may still show or enable fields as it becomes active.
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return QStringLiteral("%1 does not become the active window").arg(fieldName(window));
    const QList<Stop> order = readingOrder(window, tabStops(window), blocks);
    if (order.isEmpty())
        return QStringLiteral("no field of %1 takes the focus by Tab").arg(fieldName(window));
    QStringList screen;
    for (const Stop &stop : order) {
        const QPoint at = stop.first()->mapTo(window, QPoint());
        screen << QStringLiteral("%1 at %2,%3").arg(stopName(stop)).arg(at.x()).arg(at.y());
    }

    const Stop &first = order.first();
    QWidget *at = *std::find_if(first.begin(), first.end(), tabFocus);
    at->setFocus(Qt::TabFocusReason);
    if (window->focusWidget() != at)
        return QStringLiteral("%1 does not take the focus").arg(fieldName(at));
    QStringList tabbed{fieldName(at)};
    for (qsizetype i = 1; i <= order.size(); ++i) {
        QTest::keyClick(at, Qt::Key_Tab);
        // A date or time field's Tab runs through its sections before it leaves the field.
        if (const auto *edit = qobject_cast<QDateTimeEdit *>(at))
            for (int section = 1; section < edit->sectionCount() && window->focusWidget() == at;
                 ++section)
                QTest::keyClick(at, Qt::Key_Tab);
        QWidget *reached = window->focusWidget();
        const Stop &next = order.at(i % order.size());
        tabbed << fieldName(reached);
        if (!next.contains(reached))
            return QStringLiteral(
                       "after %1 Tab reaches %2, where the screen has %3 (Tab: %4; "
                       "the screen: %5)")
                .arg(fieldName(at), fieldName(reached), stopName(next),
                     tabbed.join(QLatin1String(", ")), screen.join(QLatin1String(", ")));
        at = reached;
    }
    return {};
}

}  // namespace testsupport
