#pragma once

#include <QLabel>
#include <QWidget>

// A one-line label of a status strip: black text, light text in the dark appearance (asked at
// every paint). Plain text: an "&" shows as it is. A message longer than the label shows its
// start and its end with an ellipsis between them, never cut off where it would read as
// another (a path, a count).
class StatusLabel : public QLabel {
    Q_OBJECT
public:
    explicit StatusLabel(QWidget *parent);
    // The text as the label shows it.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The status strip along the bottom of a window: a grey ramp (dark grey in the dark appearance,
// asked at every paint) that moves its window when it is pressed and dragged. Its labels are
// StatusLabel children that the window places.
class InfoStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int Height = 25;
    explicit InfoStrip(QWidget *parent);

    // Adds a label named objectName at geometry (in the strip's coordinates), emptied.
    StatusLabel *addLabel(const QString &objectName, const QRect &geometry,
                          Qt::Alignment alignment);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
    bool m_systemMove = false;
};
