/*
 * Shows a callout bubble beside a control of a window and keeps it there while the window moves or
 * resizes. AttachedWindow works out the anchor in the parent's coordinates, maps it to the screen
 * and hands it to a CalloutBubble, which sizes itself once from its text and then chooses its side
 * and paints itself. An event filter on the parent repeats the placing. The bubble deletes itself
 * when it closes, so its owner holds it through a QPointer and tests that before each use.
 */
#include "attachments/AttachedWindow.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTextOption>
#include <climits>

#include "controls/GeometryHelpers.h"

namespace {
const QColor BubbleColour(0x555555);

// Translucency and fading need a compositor; offscreen and bare X servers have none.
bool canFade() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}
}  // namespace

CalloutBubble::CalloutBubble(QWidget *parentWindow, const QPoint &anchorGlobal, const QString &text)
    : QWidget(parentWindow, Qt::ToolTip | Qt::FramelessWindowHint), m_text(text) {
    setObjectName(QStringLiteral("AttachedWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    const QFontMetrics metrics(font());
    // The measuring rectangle has the final text width and practically no height limit, so the
    // result is the height that the wrapped text needs.
    m_textHeight =
        metrics.boundingRect(QRect(0, 0, TextWidth, INT_MAX), Qt::TextWordWrap, text).height();
    // The content: 220 wide, the text's height and 30; the arrow and its distance above or below.
    resize(TextWidth + 2 * Margin, m_textHeight + 3 * Margin + ArrowHeight + Distance);
    // Comes after resize(), because placeAt() reads width() and height() to choose the side and to
    // centre the bubble.
    placeAt(anchorGlobal);
    setWindowOpacity(Opacity);
}

void CalloutBubble::placeAt(const QPoint &anchor) {
    const QScreen *screen = QGuiApplication::screenAt(anchor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all, a huge area from 0,0 stands in, so that the arithmetic below still
    // has bounds.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, INT_MAX / 2, INT_MAX / 2);
    // Below the control when it fits on the screen, else above it.
    m_arrowAtTop = anchor.y() + height() <= area.bottom();
    int left = anchor.x() - width() / 2;
    // The inner qMax keeps the upper bound from falling below the lower one on a screen narrower
    // than the bubble. On a screen from 0 to 1919, an anchor at x 1900 gives left 1790, which
    // becomes 1919 - 220 = 1699.
    left = qBound(area.left(), left, qMax(area.left(), area.right() - width()));
    // Relative to the bubble, so the arrow still points at the control after the clamp: 1900 -
    // 1699 = 201 in that example.
    m_arrowX = anchor.x() - left;
    const int top = m_arrowAtTop ? anchor.y() : anchor.y() - height();
    move(left, top);
    update();
}

void CalloutBubble::paintEvent(QPaintEvent *) {
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    // A pen draws centred on its path, so the body is inset by half the border to keep the whole
    // stroke inside the widget.
    const qreal half = Border / 2.0;
    const qreal bodyTop = m_arrowAtTop ? Distance + ArrowHeight : 0;
    const QRectF body(half, bodyTop + half, width() - Border,
                      height() - Distance - ArrowHeight - Border);
    const qreal tipY = m_arrowAtTop ? Distance : height() - Distance;
    const qreal baseY = m_arrowAtTop ? body.top() : body.bottom();
    // Keeps the arrow's base off the rounded corners. For a 220 wide bubble the tip stays between
    // 19.5 and 200.5, so an offset of 201 is drawn at 200.5.
    const qreal x = qBound(body.left() + Radius + ArrowBase / 2.0, qreal(m_arrowX),
                           body.right() - Radius - ArrowBase / 2.0);
    QPainterPath bubble;
    bubble.addRoundedRect(body, Radius, Radius);
    QPainterPath arrow;
    arrow.moveTo(x - ArrowBase / 2.0, baseY);
    arrow.lineTo(x, tipY);
    arrow.lineTo(x + ArrowBase / 2.0, baseY);
    arrow.closeSubpath();
    // One united outline lets the border run around body and arrow without a line across the
    // arrow's base.
    const QPainterPath shape = bubble.united(arrow);
    g.setPen(QPen(Qt::white, Border));
    g.setBrush(BubbleColour);
    g.drawPath(shape);
    g.setPen(Qt::white);
    // The width and wrapping match those of the measurement in the constructor, so the lines break
    // alike.
    g.drawText(QRectF(Margin, body.top() + Margin, TextWidth, m_textHeight + Margin),
               Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, m_text);
}

// A control at 20,14 that measures 282 by 327 gives the point 161,341.
QPointF AttachedWindow::anchorPoint(QWidget *control) {
    const BoundaryRect r = GUIUtilities::TrueBoundary(control);
    return QPointF(r.Left + r.Width / 2.0, r.Top + r.Height);
}

AttachedWindow::AttachedWindow(QWidget *parentWindow, QWidget *control, const QString &text)
    : QObject(parentWindow), theParentWindow(parentWindow), m_control(control) {
    const QPointF anchor = anchorPoint(control);
    const QPoint global = parentWindow->mapToGlobal(anchor.toPoint());
    InternalAttachedWindow = new CalloutBubble(parentWindow, global, text);
    InternalAttachedWindow->show();
    parentWindow->installEventFilter(this);
}

// Closes a bubble that is still held at once, without a fade. After Hide() the pointer is null, so
// a bubble that is fading out outlives this object.
AttachedWindow::~AttachedWindow() {
    if (InternalAttachedWindow)
        InternalAttachedWindow->close();
}

void AttachedWindow::Hide() {
    if (!InternalAttachedWindow)
        return;
    if (theParentWindow)
        theParentWindow->removeEventFilter(this);
    // The pointer is let go before the fade starts, so follow(), the destructor and a second
    // Hide() leave the fading bubble alone.
    CalloutBubble *bubble = InternalAttachedWindow;
    InternalAttachedWindow = nullptr;
    if (!canFade()) {
        bubble->close();
        return;
    }
    // Without a start value the fade begins at the present opacity. The bubble owns the animation,
    // and closing at its end deletes the bubble.
    auto *fade = new QPropertyAnimation(bubble, "windowOpacity", bubble);
    fade->setDuration(200);
    fade->setEndValue(0.0);
    QObject::connect(fade, &QPropertyAnimation::finished, bubble, &QWidget::close);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void AttachedWindow::follow() {
    if (InternalAttachedWindow && theParentWindow && m_control)
        InternalAttachedWindow->placeAt(
            theParentWindow->mapToGlobal(anchorPoint(m_control).toPoint()));
}

// Only watches: the event goes on to the parent, which still handles its own move or resize.
bool AttachedWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == theParentWindow &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        follow();
    return QObject::eventFilter(watched, event);
}
