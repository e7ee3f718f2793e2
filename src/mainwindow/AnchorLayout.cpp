#include "mainwindow/AnchorLayout.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <climits>

AnchorLayout::AnchorLayout(QWidget *parent) : QObject(parent), m_parent(parent) {
    setObjectName(QStringLiteral("AnchorLayout"));
    m_size = parent->size();
    parent->installEventFilter(this);
}

AnchorLayout *AnchorLayout::of(const QWidget *parent) {
    return parent ? parent->findChild<AnchorLayout *>(QString(), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void AnchorLayout::record(Item &item, const QRect &geometry, const QSize &parentSize) const {
    item.left = geometry.x();
    item.top = geometry.y();
    item.right = parentSize.width() - (geometry.x() + geometry.width());
    item.bottom = parentSize.height() - (geometry.y() + geometry.height());
    item.placed = geometry;
}

void AnchorLayout::add(QWidget *child, const QRect &geometry, Anchors anchors) {
    // Distances are taken against the size the parent has now, so children added before the
    // parent was sized are measured against the same size.
    if (m_items.isEmpty())
        m_size = m_parent->size();
    child->setGeometry(geometry);
    Item item;
    item.child = child;
    item.anchors = anchors;
    record(item, geometry, m_size);
    m_items.append(item);
}

void AnchorLayout::apply() {
    const QSize size = m_parent->size();
    for (Item &item : m_items) {
        QWidget *child = item.child;
        if (!child)
            continue;
        // Moved or sized by other code since: its new place counts.
        if (child->geometry() != item.placed)
            record(item, child->geometry(), m_size);

        // The distances stay those they were taken as, so a child squeezed to width 0 gets
        // its width back when the parent grows again.
        const auto place = [](bool nearEdge, bool farEdge, int near, int far, int length,
                              int parentLength, int &position, int &extent) {
            extent = length;
            if (nearEdge && farEdge) {
                position = near;
                extent = std::max(parentLength - near - far, 0);
            } else if (farEdge) {
                position = parentLength - far - length;
            } else {
                position = near;
            }
        };
        int x = 0, w = 0, y = 0, h = 0;
        place(item.anchors.testFlag(Left), item.anchors.testFlag(Right), item.left, item.right,
              item.placed.width(), size.width(), x, w);
        place(item.anchors.testFlag(Top), item.anchors.testFlag(Bottom), item.top, item.bottom,
              item.placed.height(), size.height(), y, h);
        child->setGeometry(x, y, w, h);
        // A child's own size limits may change what it takes; that is no move by other code.
        item.placed = child->geometry();
    }
    m_size = size;
}

void AnchorLayout::applyTree(QWidget *root) {
    if (!root)
        return;
    if (AnchorLayout *layout = of(root))
        layout->apply();
    for (QObject *child : root->children())
        if (auto *widget = qobject_cast<QWidget *>(child); widget && !widget->isWindow())
            applyTree(widget);
}

namespace {

// A child along one axis: where it starts and how long it is, which of its ends keep their
// distance to the parent's edges, its least length, and where it lies across (at the parent's
// current size and at its smallest).
struct Span {
    int start = 0;
    int length = 0;
    bool nearEdge = false;
    bool farEdge = false;
    int least = 0;
    QList<std::pair<int, int>> across;  // start and end on the other axis
};

Span span(int start, int length, bool nearEdge, bool farEdge, int least) {
    Span s;
    s.start = start;
    s.length = length;
    s.nearEdge = nearEdge;
    s.farEdge = farEdge;
    s.least = least;
    return s;
}

bool meetAcross(const Span &a, const Span &b) {
    for (const auto &[aStart, aEnd] : a.across)
        for (const auto &[bStart, bEnd] : b.across)
            if (aStart < bEnd && bStart < aEnd)
                return true;
    return false;
}

// The parent's least length along the axis.
int leastLength(const QList<Span> &spans, int parentLength) {
    int shrink = INT_MAX;
    for (const Span &s : spans) {
        if (s.nearEdge && s.farEdge)
            shrink = std::min(shrink, s.length - s.least);  // stretches down to its least length
        else if (s.farEdge)
            shrink = std::min(shrink, s.start);  // moves towards the near edge
        else
            shrink = std::min(shrink, parentLength - s.start - s.length);  // stays: not cut off
    }
    // A child that moves with the far edge must not run into one before it that stays.
    for (const Span &stays : spans) {
        if (stays.farEdge)
            continue;
        for (const Span &moves : spans) {
            if (!moves.farEdge || moves.nearEdge)
                continue;
            const int gap = moves.start - (stays.start + stays.length);
            if (gap >= 0 && meetAcross(stays, moves))
                shrink = std::min(shrink, gap);
        }
    }
    if (shrink == INT_MAX)
        return 0;
    return parentLength - std::max(shrink, 0);
}

// The least size of a child that stretches: its own least size, or what its own anchored
// children need.
QSize leastSizeOf(const QWidget *child) {
    QSize least = child->minimumSizeHint().expandedTo(QSize(0, 0));
    if (const AnchorLayout *inner = AnchorLayout::of(child))
        least = inner->minimumSize();
    return least.expandedTo(child->minimumSize());
}

}  // namespace

QSize AnchorLayout::minimumSize() const {
    const QSize size = m_parent->size();
    QList<Span> horizontal, vertical;
    QList<QRect> places;
    for (const Item &item : m_items) {
        const QWidget *child = item.child;
        if (!child || child->isHidden())
            continue;
        const QRect r = child->geometry();
        const QSize least = (item.anchors & (Left | Right)) == (Left | Right) ||
                                    (item.anchors & (Top | Bottom)) == (Top | Bottom)
                                ? leastSizeOf(child)
                                : QSize();
        Span h = span(r.x(), r.width(), item.anchors.testFlag(Left), item.anchors.testFlag(Right),
                      least.width());
        h.across = {{r.top(), r.bottom() + 1}};
        horizontal.append(h);
        vertical.append(span(r.y(), r.height(), item.anchors.testFlag(Top),
                             item.anchors.testFlag(Bottom), least.height()));
        places.append(r);
    }
    const int width = leastLength(horizontal, size.width());
    // Across the upright axis the children lie where they are now and where the least width
    // puts them.
    const int narrower = size.width() - width;
    for (qsizetype i = 0; i < vertical.size(); ++i) {
        const Span &h = horizontal[i];
        const QRect &r = places[i];
        int left = r.left(), right = r.right() + 1;
        if (h.farEdge) {
            right -= narrower;
            if (!h.nearEdge)
                left -= narrower;
        }
        vertical[i].across = {{r.left(), r.right() + 1}, {left, std::max(left, right)}};
    }
    return {width, leastLength(vertical, size.height())};
}

void AnchorLayout::moveTo(QWidget *parent) {
    m_parent->removeEventFilter(this);
    setParent(parent);
    m_parent = parent;
    m_size = parent->size();
    parent->installEventFilter(this);
}

void AnchorLayout::remove(QWidget *child) {
    m_items.removeIf([child](const Item &item) { return item.child == child; });
}

void AnchorLayout::keepPlacesAt(QSize parentSize) {
    m_size = parentSize;
    for (Item &item : m_items)
        if (item.child)
            record(item, item.child->geometry(), m_size);
}

bool AnchorLayout::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_parent && event->type() == QEvent::Resize)
        apply();
    return QObject::eventFilter(watched, event);
}
