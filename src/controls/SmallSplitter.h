#pragma once

#include <QList>
#include <QPointer>
#include <QSize>
#include <QWidget>

class QPainter;

// A thin bar between two panes that moves along one axis when dragged and moves or resizes the
// controls beside it. An upright bar (narrower than high) moves left and right, any other one up
// and down. It places its siblings with setGeometry, so its parent must place its children by
// geometry, not through a QLayout. The neighbours are taken once, when it opens; a control made
// later never moves with it, and a deleted one is passed over.
class SmallSplitter : public QWidget {
    Q_OBJECT
public:
    enum class Side { Left, Above, Right, Below };
    struct Neighbour {
        QPointer<QWidget> control;
        Side side;
        int distance;  // the gap to the splitter (left/above) or the offset from its edge
    };

    explicit SmallSplitter(QWidget *parent = nullptr);

    int Movement = 0;  // 0 upright, 1 lying
    int StartX = 0;
    int StartY = 0;
    int TopLeftMargin = 0;
    int BottomRightMargin = 0;
    bool Initialized = false;

    // Takes the orientation from the shape and finds the neighbours. Runs by itself when the
    // splitter is first shown; the parent's size it follows from its making on.
    void Open();
    void Initialize();
    // Moves by step along the axis, kept inside the parent and its margins.
    void Move(int step);
    void MoveHorizontal(int step);
    void MoveVertical(int step);
    void PaintHandle(QPainter &g, int x, int y);

    const QList<Neighbour> &neighbours() const { return m_neighbours; }

Q_SIGNALS:
    // The mouse went up after a drag (position inside the splitter).
    void MouseUp(int x, int y);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void moveAlong(bool horizontal, int step);
    // Keeps its anchored edges to the parent it has now.
    void followParent();

    QList<Neighbour> m_neighbours;
    QPointer<QWidget> m_anchoredTo;
    QSize m_parentSize;
    bool m_opened = false;
    bool m_dragging = false;
};
