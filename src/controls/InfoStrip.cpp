/*
 * Paints a window's status strip and makes its whole area a handle for moving the window. A press
 * records the window's position and the grip point in Module1 and asks the window system to take
 * over the move. Where that is refused, the move events place the window from those recorded
 * values until the button is released.
 */
#include "controls/InfoStrip.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "controls/Appearance.h"
#include "core/Module1.h"

namespace {

// The strip's rows in the light appearance, from y 25 up to y 1; the fixed table, not a
// computed blend.
constexpr QRgb StripColours[] = {
    0xB8B7B8, 0xB8B7B8, 0xB9B9B9, 0xB9B9B9, 0xBDBDBD, 0xBDBDBD, 0xBDBDBD, 0xBEBEBE, 0xBEBEBE,
    0xC3C3C3, 0xC5C5C5, 0xC8C8C8, 0xC8C8C8, 0xCFCFCF, 0xD2D2D2, 0xD3D3D3, 0xD6D6D6, 0xD7D7D7,
    0xDBDBDB, 0xDCDCDC, 0xDDDDDD, 0xE1E1E1, 0xE2E2E2, 0xE6E6E6, 0xF1F1F1};

}  // namespace

StatusLabel::StatusLabel(QWidget *parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    // Presses go to the strip, so the label is a grip like the rest of it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont f = font();
    f.setPointSize(10);
    setFont(f);
}

void StatusLabel::paintEvent(QPaintEvent *) {
    QPainter g(this);
    g.setFont(font());
    g.setPen(isDarkAppearance() ? QColor(0xE6E6E6) : QColor(Qt::black));
    g.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, shownText());
}

QString StatusLabel::shownText() const {
    // Shortened afresh at each call, so text() keeps the full message and a wider label shows more
    // of it.
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

InfoStrip::InfoStrip(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cvInfoLine"));
    setFocusPolicy(Qt::NoFocus);
}

StatusLabel *InfoStrip::addLabel(const QString &objectName, const QRect &geometry,
                                 Qt::Alignment alignment) {
    auto *label = new StatusLabel(this);
    label->setObjectName(objectName);
    label->setAlignment(alignment);
    label->setGeometry(geometry);
    label->clear();  // the label's Open handler
    return label;
}

void InfoStrip::paintEvent(QPaintEvent *) {
    QPainter g(this);
    const int w = width();
    g.setRenderHint(QPainter::Antialiasing, false);
    if (isDarkAppearance()) {
        g.fillRect(rect(), QColor(0x252525));
        g.fillRect(0, 0, w, 1, QColor(0x3E3E3E));
        return;
    }
    g.fillRect(0, 0, w, 1, QColor(0x686868));
    // The first colour goes to y = 25 and the last of the 25 to y = 1, so row 0 keeps the line
    // just drawn. QColor takes a QRgb as opaque, which is why the table needs no alpha.
    int y = Height;
    for (const QRgb colour : StripColours)
        g.fillRect(0, y--, w, 1, QColor(colour));
}

void InfoStrip::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    QWidget *w = window();
    Module1::windowFrame = w->frameGeometry();
    Module1::initialLocation = event->globalPosition().toPoint() - Module1::windowFrame.topLeft();
    // The window manager moves the window where it can; elsewhere (offscreen) we follow the
    // mouse ourselves.
    m_systemMove = w->windowHandle() && w->windowHandle()->startSystemMove();
}

void InfoStrip::mouseMoveEvent(QMouseEvent *event) {
    // The button state is checked as well as m_pressed, because a release that never reaches the
    // strip leaves m_pressed set.
    if (!m_pressed || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // The window system already moves the window; a move() from here would work against it.
    if (m_systemMove)
        return;
    Module1::currentLocation = event->globalPosition().toPoint();
    // A press at (500, 700) in a window at (100, 200) gives the offset (400, 500). With the mouse
    // at (520, 690) the window goes to (120, 190), so the grip point stays under the mouse.
    Module1::newOrigin = Module1::currentLocation - Module1::initialLocation;
    window()->move(Module1::newOrigin);
}

void InfoStrip::mouseReleaseEvent(QMouseEvent *event) {
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
}
