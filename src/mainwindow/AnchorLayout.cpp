#include "mainwindow/AnchorLayout.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QToolBar>
#include <QWidget>
#include <algorithm>
#include <climits>

#include "controls/InfoStrip.h"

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
    item.recorded = parentSize;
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
    int placedStart = 0;                // where it started when its distances were taken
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
    // A child that moves with the far edge must not run into one before it that stays, nor into
    // the least length of one before it that stretches (which may reach under it).
    for (const Span &before : spans) {
        for (const Span &moves : spans) {
            if (!moves.farEdge || moves.nearEdge || !meetAcross(before, moves))
                continue;
            if (!before.farEdge) {
                // Clear of it where the distances were taken, it must stay clear (a parent made
                // smaller than that may have run it in already); one laid out over it may lie
                // over it.
                const int gap = moves.start - (before.start + before.length);
                if (moves.placedStart - (before.start + before.length) >= 0)
                    shrink = std::min(shrink, gap);
            } else if (before.nearEdge && before.start < moves.start) {
                shrink =
                    std::min(shrink, before.length - std::max(before.least, 0) -
                                         std::max(before.start + before.length - moves.start, 0));
            }
        }
    }
    if (shrink == INT_MAX)
        return 0;
    // Below 0 when a child is cut off or squeezed already: the parent needs more than it has.
    return parentLength - shrink;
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
        QRect r = child->geometry();
        // Parked outside the parent, it shows nowhere.
        if (!r.isEmpty() && !QRect(QPoint(), size).intersects(r))
            continue;
        const bool across = (item.anchors & (Left | Right)) == (Left | Right);
        const bool upright = (item.anchors & (Top | Bottom)) == (Top | Bottom);
        const QSize least = across || upright ? leastSizeOf(child) : QSize();
        // A stretching child squeezed below nothing is as long as its distances leave it.
        const int length = across ? size.width() - item.left - item.right : r.width();
        const int height = upright ? size.height() - item.top - item.bottom : r.height();
        Span h = span(across ? item.left : r.x(), length, item.anchors.testFlag(Left),
                      item.anchors.testFlag(Right), least.width());
        h.across = {{r.top(), r.bottom() + 1}};
        h.placedStart = item.recorded.width() - item.right - length;
        horizontal.append(h);
        Span v = span(upright ? item.top : r.y(), height, item.anchors.testFlag(Top),
                      item.anchors.testFlag(Bottom), least.height());
        v.placedStart = item.recorded.height() - item.bottom - height;
        vertical.append(v);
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

const AnchorLayout::Item *AnchorLayout::itemOf(const QWidget *child) const {
    for (const Item &item : m_items)
        if (item.child == child)
            return &item;
    return nullptr;
}

void AnchorLayout::setPlace(QWidget *child, int left, int width, int right) {
    for (Item &item : m_items) {
        if (item.child != child)
            continue;
        item.left = left;
        item.right = right;
        // Where that puts it at the size the distances belong to, so that the next apply()
        // takes the distances as they are.
        int x = left;
        if (item.anchors.testFlag(Left) && item.anchors.testFlag(Right))
            width = std::max(m_size.width() - left - right, 0);
        else if (item.anchors.testFlag(Right))
            x = m_size.width() - right - width;
        child->setGeometry(x, child->y(), width, child->height());
        item.placed = child->geometry();
        return;
    }
}

namespace {

// A control whose parts are its own business: a list, a popup, a field, a button.
bool control(const QWidget *w) {
    return (qobject_cast<const QAbstractScrollArea *>(w) &&
            !qobject_cast<const QScrollArea *>(w)) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractButton *>(w);
}

// Whether the widget's children are placed by geometry: it places none itself (by a layout or
// as a scroll area, tab panel, toolbar or splitter does), nor is it a part of a control.
bool placesByGeometry(const QWidget *w) {
    if (w->layout() || control(w) || qobject_cast<const QAbstractScrollArea *>(w) ||
        qobject_cast<const QTabWidget *>(w) || qobject_cast<const QToolBar *>(w) ||
        qobject_cast<const QSplitter *>(w))
        return false;
    // A scroll area's view places the area's widget.
    if (!w->isWindow() && qobject_cast<const QAbstractScrollArea *>(w->parentWidget()))
        return false;
    for (const QWidget *p = w; !p->isWindow() && p->parentWidget(); p = p->parentWidget())
        if (control(p->parentWidget()))
            return false;
    return true;
}

// The width a push button's text and icon take with the style's margins, without the least
// width some styles give every button.
int buttonTextWidth(const QPushButton *button) {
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
    // Measured around a content wider than any such least width.
    constexpr int Wide = 1000;
    const int around =
        button->style()
            ->sizeFromContents(QStyle::CT_PushButton, &option, QSize(Wide, 10), button)
            .width() -
        Wide;
    return content + around;
}

// The width the control's text or value needs in its font, or 0 for one that takes the width it
// is given: a field (it scrolls its text), a label that wraps, a status line (whose messages
// come and go).
int textNeed(const QWidget *w) {
    if (qobject_cast<const StatusLabel *>(w))
        return 0;
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->text().isEmpty() || label->wordWrap() ? 0 : label->sizeHint().width();
    if (auto *button = qobject_cast<const QPushButton *>(w))
        return button->text().isEmpty() ? 0 : buttonTextWidth(button);
    if (qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w))
        return static_cast<const QAbstractButton *>(w)->text().isEmpty() ? 0
                                                                         : w->sizeHint().width();
    if (auto *group = qobject_cast<const QGroupBox *>(w))
        return group->title().isEmpty() ? 0 : group->minimumSizeHint().width();
    // A popup as wide as its longest row, which it may come to show, needs beside its field.
    if (auto *popup = qobject_cast<const QComboBox *>(w)) {
        if (popup->isEditable() || popup->count() == 0)
            return 0;
        QStyleOptionComboBox option;
        option.initFrom(popup);
        option.frame = popup->hasFrame();
        const QRect field = popup->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, popup);
        int row = 0;
        const QFontMetrics metrics = popup->fontMetrics();
        for (int i = 0; i < popup->count(); ++i) {
            int advance = metrics.horizontalAdvance(popup->itemText(i));
            if (!popup->itemIcon(i).isNull())
                advance += popup->iconSize().width() + 4;
            row = std::max(row, advance);
        }
        // Its label is drawn a point inside the field on each side.
        return popup->width() - field.width() + row + 2;
    }
    // A date or time field, a control made of parts: what its parts need.
    if (qobject_cast<const QAbstractSpinBox *>(w) ||
        (w->layout() && !qobject_cast<const QAbstractScrollArea *>(w) &&
         !qobject_cast<const QToolBar *>(w)))
        return w->minimumSizeHint().width();
    return 0;
}

}  // namespace

namespace {
const char *const WidthGivenElsewhere = "pactiloWidthGivenElsewhere";
}  // namespace

void AnchorLayout::setWidthGivenElsewhere(QWidget *pane) {
    pane->setProperty(WidthGivenElsewhere, true);
}

int AnchorLayout::textWidth(const QWidget *control) {
    return textNeed(control);
}

int AnchorLayout::fitChildren(QWidget *parent, const QHash<const QWidget *, int> &needs,
                              bool &changed) {
    AnchorLayout *layout = of(parent);
    const int width = parent->width();
    // A child along the parent's width: which distances it keeps, where it stands (a child
    // squeezed by its anchors where it would stand, its width below 0), how far from its left
    // edge it shows something (a label's or check box's text, else all of it) before and after,
    // the width it takes and its distances to the parent's edges as they become.
    struct Piece {
        QWidget *w;
        bool keepsLeft;
        bool keepsRight;
        int x, y, w0, h;
        int ext0, ext;
        int width;
        int left, right, right0;
        // Its distances to the parent's edges as laid out, and whether it lay inside: a window
        // made smaller than its content keeps its place for it.
        int leftMargin, rightMargin;
        bool inside;
    };
    // A pane with scroll bars of its own scrolls what it holds: only what lies inside it now
    // asks it to grow.
    bool scrolls = false;
    for (QObject *object : parent->children())
        scrolls = scrolls || qobject_cast<QScrollBar *>(object);
    QList<Piece> pieces;
    for (QObject *object : parent->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (!child || child->isWindow())
            continue;
        const Item *item = layout ? layout->itemOf(child) : nullptr;
        const Anchors anchors = item ? item->anchors : Anchors(Left | Top);
        Piece p;
        p.w = child;
        p.keepsRight = anchors.testFlag(Right);
        p.keepsLeft = anchors.testFlag(Left) || !p.keepsRight;
        p.y = child->y();
        p.h = child->height();
        p.x = child->x();
        p.w0 = child->width();
        if (item && p.keepsLeft && p.keepsRight) {
            p.x = item->left;
            p.w0 = width - item->left - item->right;
        } else if (p.w0 <= 0 || p.h <= 0 || p.x >= width || p.x + p.w0 <= 0 ||
                   p.y >= parent->height() || p.y + p.h <= 0) {
            continue;  // parked outside its parent, it shows nowhere
        }
        const int need = child->property(WidthGivenElsewhere).toBool()
                             ? 0
                             : std::max(needs.value(child), textNeed(child));
        p.width = std::max(p.w0, need);
        p.ext0 = std::max(p.w0, 0);
        p.ext = p.width;
        // A label's or check box's text begins at its left edge and may end well before its
        // right edge.
        const auto *label = qobject_cast<const QLabel *>(child);
        if (need > 0 &&
            ((label && (label->alignment() & Qt::AlignLeft)) ||
             qobject_cast<const QCheckBox *>(child) || qobject_cast<const QRadioButton *>(child))) {
            p.ext0 = std::clamp(need, 0, p.ext0);
            p.ext = need;
        }
        p.left = p.x;
        p.right0 = width - p.x - p.w0;
        p.right = p.right0;
        p.leftMargin = item && !scrolls ? item->left : p.x;
        p.rightMargin = item && !scrolls ? item->right : p.right0;
        p.inside = p.leftMargin >= 0 && p.rightMargin >= 0;
        pieces.append(p);
    }
    const auto sameRow = [](const Piece &a, const Piece &b) {
        const int overlap = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
        return 2 * overlap > std::min(a.h, b.h);
    };
    // a stands before b in a row: a begins left of b and its middle lies before b's start.
    const auto before = [&sameRow](const Piece &a, const Piece &b) {
        return a.x < b.x && a.x + a.w0 / 2 < b.x && sameRow(a, b);
    };
    // Between what a shows and b: as laid out, but never less than nothing.
    const auto gap = [](const Piece &a, const Piece &b) {
        return std::max(b.x - (a.x + a.ext0), 0);
    };
    const auto onlyLeft = [](const Piece &p) { return p.keepsLeft && !p.keepsRight; };
    const auto onlyRight = [](const Piece &p) { return p.keepsRight && !p.keepsLeft; };

    // A control that grew pushes those after it in its row along, keeping the gap to what it
    // shows, and one that moved takes them along; controls that stood in one column stay in
    // it. Each step only moves controls further, so the steps end.
    bool moved = true;
    for (qsizetype round = 0; moved && round <= 4 * pieces.size(); ++round) {
        moved = false;
        const auto raise = [&moved](int &value, int to) {
            if (to > value) {
                value = to;
                moved = true;
            }
        };
        for (Piece &b : pieces) {
            for (const Piece &a : pieces) {
                if (&a == &b)
                    continue;
                if (b.keepsLeft && onlyLeft(a) && before(a, b)) {
                    raise(b.left, b.x + a.left - a.x);
                    if (a.ext > a.ext0)
                        raise(b.left, a.left + a.ext + gap(a, b));
                }
                // b before a here: a right-anchored control grows to its left.
                if (b.keepsRight && onlyRight(a) && before(b, a)) {
                    raise(b.right, b.right0 + a.right - a.right0);
                    if (a.width > a.w0)
                        raise(b.right, a.right + a.width + gap(b, a) - (b.w0 - b.ext0));
                }
                if (onlyLeft(a) && onlyLeft(b) && std::abs(a.x - b.x) <= 2)
                    raise(b.left, a.left + b.x - a.x);
                if (onlyRight(a) && onlyRight(b) && std::abs(a.right0 - b.right0) <= 2)
                    raise(b.right, a.right + b.right0 - a.right0);
            }
        }
    }

    // The parent's own margins: the least a control placed inside it keeps to its edges.
    int rightMargin = INT_MAX, leftMargin = INT_MAX;
    for (const Piece &p : pieces) {
        if (p.inside) {
            rightMargin = std::min(rightMargin, p.rightMargin);
            leftMargin = std::min(leftMargin, p.leftMargin);
        }
    }
    int need = width;
    for (const Piece &a : pieces) {
        if (!a.inside)
            continue;
        if (onlyLeft(a))
            need = std::max(need, a.left + a.width + std::min(rightMargin, a.rightMargin));
        else if (onlyRight(a))
            need = std::max(need, a.right + a.width + std::min(leftMargin, a.leftMargin));
        else
            need = std::max(need, a.left + a.width + a.right);
        // What a left or stretching control shows and the right-anchored control after it.
        for (const Piece &b : pieces)
            if (a.keepsLeft && onlyRight(b) && before(a, b) &&
                (a.ext > a.ext0 || b.width > b.w0 || a.left > a.x || b.right > b.right0))
                need = std::max(need, a.left + a.ext + gap(a, b) + b.width + b.right);
    }

    for (const Piece &p : pieces) {
        if (p.left == p.x && p.width == p.w0 && p.right == p.right0)
            continue;
        changed = true;
        if (layout && layout->itemOf(p.w))
            layout->setPlace(p.w, p.left, p.width, p.right);
        else
            p.w->setGeometry(p.left, p.y, p.width, p.h);
    }
    return need;
}

int AnchorLayout::makeRoomForTexts(QWidget *window) {
    auto *main = qobject_cast<QMainWindow *>(window);
    QWidget *root = main && main->centralWidget() ? main->centralWidget() : window;
    applyTree(root);

    // The parents whose children are placed by geometry, the innermost first: what a parent
    // needs is known before its own parent is fitted.
    QList<std::pair<int, QWidget *>> parents;
    const auto collect = [&parents](QWidget *w, int depth, const auto &self) -> void {
        if (placesByGeometry(w))
            parents.append({depth, w});
        for (QObject *child : w->children())
            if (auto *c = qobject_cast<QWidget *>(child); c && !c->isWindow())
                self(c, depth + 1, self);
    };
    collect(root, 0, collect);
    std::stable_sort(parents.begin(), parents.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });

    QHash<const QWidget *, int> needs;
    bool changed = false;
    int growth = 0;
    for (const auto &[depth, parent] : parents) {
        const int need = fitChildren(parent, needs, changed);
        if (need <= parent->width())
            continue;
        needs.insert(parent, need);
        QWidget *above = parent->parentWidget();
        if (parent == root) {
            growth = need - root->width();
        } else if (above && placesByGeometry(above)) {
            continue;  // fitted with its siblings
        } else if (auto *area =
                       above ? qobject_cast<QScrollArea *>(above->parentWidget()) : nullptr;
                   area && !area->widgetResizable()) {
            parent->resize(need, parent->height());
        } else {
            // A layout places it: it asks for the width.
            parent->setMinimumWidth(need);
        }
    }
    if (growth > 0) {
        const int rootWidth = root->width() + growth;
        window->resize(window->width() + growth, window->height());
        // Its layout may leave the content as it is until the window is shown.
        if (root != window)
            root->resize(rootWidth, root->height());
    }
    applyTree(root);
    if (changed) {
        // The window's least width holds its controls as they now stand; one that set its own
        // least size keeps it.
        int least = root->width();
        if (main && root->minimumWidth() > 0)
            least = root->minimumWidth();
        else if (const AnchorLayout *anchors = of(root))
            least = anchors->minimumSize().width();
        const int around = window->width() - root->width();
        window->setMinimumWidth(std::max(window->minimumWidth(), least + around));
    }
    return growth;
}

bool AnchorLayout::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_parent && event->type() == QEvent::Resize)
        apply();
    return QObject::eventFilter(watched, event);
}
