#pragma once

#include <QList>
#include <QPixmap>
#include <QWidget>

// A row of momentary segments drawn as one control: a press on a segment reports its index and
// leaves no segment selected. The mouse is tracked over the whole control, so moves report
// their position while no button is down, and leaving the control is reported too.
class SegmentedButtons : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedButtons(QWidget *parent = nullptr);

    // Appends a segment of the given width; the control is sized to fit its segments. A window
    // may then give the control a size of its own: the last segment takes the width the
    // segments leave.
    void appendSegment(const QPixmap &icon, int width);
    void setSegmentIcon(int segment, const QPixmap &icon);
    QPixmap segmentIcon(int segment) const;
    int segmentCount() const { return int(m_segments.size()); }
    // The segment under x, or -1.
    int segmentAt(int x) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void Action(int segment);
    void MouseMove(int x, int y);
    void MouseExit();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // The right edge of the segment that starts at `left`.
    int rightOf(int segment, int left) const;

    struct Segment {
        QPixmap icon;
        int width;
    };
    QList<Segment> m_segments;
    int m_pressed = -1;
};
