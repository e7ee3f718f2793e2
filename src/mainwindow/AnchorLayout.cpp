#include "mainwindow/AnchorLayout.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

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

bool AnchorLayout::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_parent && event->type() == QEvent::Resize)
        apply();
    return QObject::eventFilter(watched, event);
}
