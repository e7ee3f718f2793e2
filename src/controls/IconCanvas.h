#pragma once

#include <QPixmap>
#include <QWidget>

class QAction;
class QMenu;
class QPainter;

// An icon button: draws its picture (the highlighted one while set), takes no focus,
// and reports presses, hovering and the context menu. Painting hooks let the owner draw over it.
class IconCanvas : public QWidget {
    Q_OBJECT
public:
    explicit IconCanvas(QWidget *parent = nullptr);

    void setPicture(const QPixmap &picture);
    QPixmap picture() const { return m_picture; }

Q_SIGNALS:
    void mouseDown(int x, int y);
    void mouseEnter();
    void mouseExit();
    // The menu to fill; it shows when it holds an action, and its choice is reported.
    void constructContextualMenu(QMenu *menu, int x, int y);
    void contextualMenuAction(QAction *item);
    // Drawn after the picture.
    void paint(QPainter *g);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QPixmap m_picture;
};
