/*
 * Turns a mouse drag into steps of a bar and passes each step on to the controls on either side.
 * The first show runs Open, which fixes the orientation and lets Initialize record the neighbours
 * with their distances. From then on a mouse move goes through Move, which limits the step, to
 * moveAlong, which shifts the bar and then resizes the neighbours. Separately, an event filter on
 * the parent stretches or shifts the bar when the parent is resized.
 */
#include "controls/SmallSplitter.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "controls/GeometryHelpers.h"

using namespace ExtendObject;

namespace {
const QColor GripColor(0xB7B7B7);
// Counted from dot to dot: with dots 3 wide, 4 pixels stay free between them.
constexpr int GripSpacing = 7;
}  // namespace

SmallSplitter::SmallSplitter(QWidget *parent) : QWidget(parent) {
    // A window may be sized to its screen before it is first shown: the bar follows its
    // container from the start, or it would reach past the container's new edge and take the
    // controls there for its neighbours.
    followParent();
}

// Does nothing while the parent is the same, so it can be called repeatedly. After a change of
// parent the filter moves over, and the new parent's present size becomes the base for the next
// resize.
void SmallSplitter::followParent() {
    if (m_anchoredTo == parentWidget())
        return;
    if (m_anchoredTo)
        m_anchoredTo->removeEventFilter(this);
    m_anchoredTo = parentWidget();
    if (m_anchoredTo) {
        m_parentSize = m_anchoredTo->size();
        m_anchoredTo->installEventFilter(this);
    }
}

void SmallSplitter::Open() {
    m_opened = true;
    Movement = width() < height() ? 0 : 1;
    followParent();
    Initialize();
}

// Starts from an empty list, so a second call measures everything again. It searches the whole
// window, and a control under another parent may be listed too; moveAlong passes it over.
void SmallSplitter::Initialize() {
    m_neighbours.clear();
    const QWidget *top = window();
    const int left = x();
    const int upper = y();
    const int right = x() + width();
    const int lower = y() + height();
    const QList<QWidget *> controls = top->findChildren<QWidget *>();
    for (QWidget *control : controls) {
        if (control == this || control->isWindow())
            continue;
        const int L = ObjectLeft(control);
        const int T = ObjectTop(control);
        const int R = ObjectRight(control);
        const int B = ObjectBottom(control);
        if (Movement == 0) {
            // Only a control that lies wholly within the bar's extent across the movement counts
            // as a neighbour.
            if (!(upper <= T && B <= lower))
                continue;
            // The two distances differ in kind: on the left it is the gap, on the right the offset
            // from the bar's left edge, which includes the bar's thickness. For a bar at 100 that
            // is 8 wide, R = 96 gives 4 and L = 110 gives 10.
            if (L < left)
                m_neighbours.append({control, Side::Left, left - R});
            else if (right < L)
                m_neighbours.append({control, Side::Right, L - left});
        } else {
            if (!(left <= L && R <= right))
                continue;
            if (T < upper)
                m_neighbours.append({control, Side::Above, upper - B});
            else if (lower < T)
                m_neighbours.append({control, Side::Below, T - upper});
        }
    }
    Initialized = true;
}

void SmallSplitter::Move(int step) {
    if (!isEnabled())
        return;
    const QWidget *area = parentWidget();
    if (!area)
        return;
    const bool horizontal = Movement == 0;
    const int position = horizontal ? x() : y();
    const int length = horizontal ? width() : height();
    const int limit = (horizontal ? area->width() : area->height()) - BottomRightMargin;
    // Shortens the step to what the margins allow: at 60 with a margin of 50, a step of -30
    // becomes -10. The far limit is checked last, so it wins when both cannot be met.
    if (position + step < TopLeftMargin)
        step = TopLeftMargin - position;
    if (position + length + step > limit)
        step = limit - position - length;
    if (step == 0)
        return;
    if (horizontal)
        MoveHorizontal(step);
    else
        MoveVertical(step);
}

void SmallSplitter::MoveHorizontal(int step) {
    moveAlong(true, step);
}
void SmallSplitter::MoveVertical(int step) {
    moveAlong(false, step);
}

// One body for both axes; the lambdas pick left and width or top and height. The bar moves first,
// because the neighbours are then fitted to its new position.
void SmallSplitter::moveAlong(bool horizontal, int step) {
    const auto position = [horizontal](const QWidget *o) {
        return horizontal ? ObjectLeft(o) : ObjectTop(o);
    };
    const auto length = [horizontal](const QWidget *o) {
        return horizontal ? ObjectWidth(o) : ObjectHeight(o);
    };
    const auto setPosition = [horizontal](QWidget *o, int v) {
        horizontal ? SetObjectLeft(o, v) : SetObjectTop(o, v);
    };
    const auto setLength = [horizontal](QWidget *o, int v) {
        horizontal ? SetObjectWidth(o, v) : SetObjectHeight(o, v);
    };
    const Side before = horizontal ? Side::Left : Side::Above;

    setPosition(this, position(this) + step);
    const int splitter = position(this);
    const QWidget *parent = ObjectParent(this);

    for (const Neighbour &n : std::as_const(m_neighbours)) {
        QWidget *o = n.control;
        if (!o || ObjectParent(o) != parent)
            continue;
        const int c = position(o);
        const int d = length(o);
        const int D = n.distance;
        const bool isBefore = n.side == before;
        if (step < 0) {
            if (isBefore) {
                // The far edge of a control after the bar stays put in this branch: with the bar
                // going from 100 to 90 and D = 10, a control at 110 that is 200 long moves to 100
                // and becomes 210 long.
                if (d > 0)
                    setLength(o, std::max(d + step, 0));
            } else if (splitter < c - D) {
                if (d != 0) {
                    setPosition(o, c + step);
                    setLength(o, d - step);
                } else {
                    // A control squeezed to nothing reopens from its resting place c: with c =
                    // 300, the bar at 280 and D = 10, it starts at 290 and is 10 long.
                    setPosition(o, splitter + D);
                    setLength(o, c - splitter - D);
                }
            }
        } else {
            if (isBefore) {
                // Grows only once the bar has passed the control's start plus the gap. From zero
                // length it takes exactly the room up to the gap: c = 0, D = 4 and the bar at 10
                // give 6.
                if (c + D < splitter)
                    setLength(o, d != 0 ? d + step : splitter - c - D);
            } else if (d > 0) {
                // A neighbour narrower than the step also slows the ones after it.
                if (d < step)
                    step = d;
                setPosition(o, c + step);
                setLength(o, d - step);
            }
        }
    }
}

void SmallSplitter::PaintHandle(QPainter &g, int x, int y) {
    g.drawEllipse(QRectF(x, y, 3, 3));
}

// Opens only once, so the siblings must stand in their places before the first show; showing the
// bar again keeps the recorded neighbours.
void SmallSplitter::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!m_opened)
        Open();
}

void SmallSplitter::paintEvent(QPaintEvent *) {
    if (!isEnabled() || !isVisible() || !isActiveWindow())
        return;
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(GripColor);
    int cx = width() / 2;
    int cy = height() / 2;
    if (Movement == 0) {
        if (width() % 2 == 0) {
            --cx;
            --cy;
        }
        for (int dy : {-GripSpacing, 0, GripSpacing})
            PaintHandle(g, cx, cy + dy);
    } else {
        if (height() % 2 == 0) {
            --cx;
            --cy;
        }
        for (int dx : {-GripSpacing, 0, GripSpacing})
            PaintHandle(g, cx + dx, cy);
    }
}

void SmallSplitter::enterEvent(QEnterEvent *event) {
    if (isEnabled() && isVisible())
        setCursor(Movement == 0 ? Qt::SplitHCursor : Qt::SplitVCursor);
    QWidget::enterEvent(event);
}

void SmallSplitter::leaveEvent(QEvent *event) {
    setCursor(Qt::ArrowCursor);
    QWidget::leaveEvent(event);
}

void SmallSplitter::mousePressEvent(QMouseEvent *event) {
    if (!isEnabled() || !isVisible() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPoint p = event->position().toPoint();
    StartX = p.x();
    StartY = p.y();
    m_dragging = true;
    event->accept();
}

void SmallSplitter::mouseMoveEvent(QMouseEvent *event) {
    if (!m_dragging)
        return;
    const QPoint p = event->position().toPoint();
    // The position is relative to the bar, which moves along, so the difference is the step still
    // to go. Grabbed at 3 with the pointer now at 15, the bar moves by 12 and the pointer is at 3
    // again. StartX and StartY must therefore stay as they were at the press.
    Move(Movement == 0 ? p.x() - StartX : p.y() - StartY);
}

void SmallSplitter::mouseReleaseEvent(QMouseEvent *event) {
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    const QPoint p = event->position().toPoint();
    Q_EMIT MouseUp(p.x(), p.y());
}

void SmallSplitter::changeEvent(QEvent *event) {
    // paintEvent leaves out the grip in an inactive window or a disabled bar, so both changes need
    // a repaint.
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

// Anchored to the parent's left and bottom edges; an upright bar also to the top (it grows with
// the height), a lying bar to the right (it grows with the width).
bool SmallSplitter::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_anchoredTo && event->type() == QEvent::Resize) {
        const QSize size = m_anchoredTo->size();
        const int dw = size.width() - m_parentSize.width();
        const int dh = size.height() - m_parentSize.height();
        // Stored at once, so that the next resize adds only its own difference.
        m_parentSize = size;
        QRect r = geometry();
        // Until it opens, the shape tells the orientation.
        const int movement = m_opened ? Movement : (width() < height() ? 0 : 1);
        if (movement == 0)
            r.setHeight(std::max(r.height() + dh, 0));
        else
            r = QRect(r.x(), r.y() + dh, std::max(r.width() + dw, 0), r.height());
        setGeometry(r);
    }
    return QWidget::eventFilter(watched, event);
}
