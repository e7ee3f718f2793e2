#pragma once

#include <QPixmap>
#include <QWidget>
#include <functional>

class QMouseEvent;
class QPainter;

// A control that draws itself through its window's handlers and hands its mouse presses and
// drags to them. Without handlers it is transparent.
class Canvas : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Drawn at the top left under whatever Paint draws.
    QPixmap Backdrop;
    std::function<void(QPainter &g)> Paint;
    // True takes the press, so the drag events of this press come here.
    std::function<bool(QMouseEvent *event)> MouseDown;
    std::function<void(QMouseEvent *event)> MouseDrag;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};
