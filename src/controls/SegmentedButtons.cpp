/*
 * Lays out, paints and hit-tests a row of push segments inside one rounded frame. Painting and
 * hit-testing both take their edges from rightOf, so a segment reacts exactly where it is drawn. A
 * press stores the segment's index, and the release clears it and emits Action if the pointer is
 * still over that segment.
 */
#include "controls/SegmentedButtons.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
#include <algorithm>

#include "controls/Appearance.h"

namespace {
constexpr int Height = 24;
}

SegmentedButtons::SegmentedButtons(QWidget *parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(Height);
}

void SegmentedButtons::appendSegment(const QPixmap &icon, int width) {
    m_segments.append({icon, width});
    // Each append fixes the size anew, so a window that wants its own width must set it after the
    // last segment.
    setFixedSize(sizeHint());
    update();
}

void SegmentedButtons::setSegmentIcon(int segment, const QPixmap &icon) {
    if (segment < 0 || segment >= m_segments.size())
        return;
    m_segments[segment].icon = icon;
    update();
}

QPixmap SegmentedButtons::segmentIcon(int segment) const {
    return segment >= 0 && segment < m_segments.size() ? m_segments.at(segment).icon : QPixmap();
}

// The segment must exist; nothing checks it here. The last one stretches to the control's edge:
// with two segments of 30 in a control 70 wide it ends at 70, not 60.
int SegmentedButtons::rightOf(int segment, int left) const {
    const int right = left + m_segments.at(segment).width;
    return segment == m_segments.size() - 1 ? std::max(right, width()) : right;
}

int SegmentedButtons::segmentAt(int x) const {
    int left = 0;
    for (int i = 0; i < m_segments.size(); ++i) {
        const int right = rightOf(i, left);
        if (x >= left && x < right)
            return i;
        left = right;
    }
    return -1;
}

QSize SegmentedButtons::sizeHint() const {
    int width = 0;
    for (const Segment &s : m_segments)
        width += s.width;
    return {width, Height};
}

void SegmentedButtons::paintEvent(QPaintEvent *) {
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDarkAppearance();
    const QColor face = dark ? QColor(0x5A5A5A) : QColor(0xFAFAFA);
    const QColor pressed = dark ? QColor(0x7A7A7A) : QColor(0xD0D0D0);
    const QColor frame = dark ? QColor(0x2A2A2A) : QColor(0xA8A8A8);
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(outline, 4, 4);
    g.fillPath(shape, face);
    g.save();
    g.setClipPath(shape);
    int left = 0;
    for (int i = 0; i < m_segments.size(); ++i) {
        const Segment &s = m_segments.at(i);
        const QRect cell(left, 0, rightOf(i, left) - left, height());
        if (i == m_pressed)
            g.fillRect(cell, pressed);
        if (!s.icon.isNull()) {
            const QSize size = s.icon.deviceIndependentSize().toSize();
            // QRect::center rounds down, hence the + 1: a 16-pixel icon in a 30-pixel cell at 0
            // gets 14 - 8 + 1 = 7 and has 7 pixels free on both sides.
            g.drawPixmap(QRect(QPoint(cell.center().x() - size.width() / 2 + 1,
                                      cell.center().y() - size.height() / 2 + 1),
                               size),
                         s.icon);
        }
        if (i > 0) {
            g.setPen(frame);
            g.drawLine(QPointF(left + 0.5, 0), QPointF(left + 0.5, height()));
        }
        left += s.width;
    }
    // The clip kept fill and dividers inside the rounded corners; it ends here so that the frame
    // is drawn whole.
    g.restore();
    g.setPen(frame);
    g.drawPath(shape);
}

void SegmentedButtons::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = segmentAt(int(event->position().x()));
    update();
}

void SegmentedButtons::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Cleared before the signal goes out, so a slot finds the control at rest. segmentAt looks at
    // x alone, which is why the release must also lie inside rect().
    const int pressed = m_pressed;
    m_pressed = -1;
    update();
    // Momentary: the segment acts when released over itself, and none stays selected.
    if (pressed >= 0 && pressed == segmentAt(int(event->position().x())) &&
        rect().contains(event->position().toPoint()))
        Q_EMIT Action(pressed);
}

void SegmentedButtons::mouseMoveEvent(QMouseEvent *event) {
    Q_EMIT MouseMove(int(event->position().x()), int(event->position().y()));
    QWidget::mouseMoveEvent(event);
}

void SegmentedButtons::leaveEvent(QEvent *event) {
    Q_EMIT MouseExit();
    QWidget::leaveEvent(event);
}
