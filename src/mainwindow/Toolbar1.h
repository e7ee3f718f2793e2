#pragma once

#include <QToolBar>

class QAction;
class QWidgetAction;

// The main window's toolbar: add, copy and delete a contract, the filter toggle, the sort popup
// and the search field, with spacing between the groups. A click names its item by the action's
// objectName; the checkable tbFilter has already flipped when it arrives. The sort and search
// items get their controls when the window has opened.
class Toolbar1 : public QToolBar {
    Q_OBJECT
public:
    explicit Toolbar1(QWidget *parent = nullptr);

    QAction *tbAdd = nullptr;
    QAction *tbCopy = nullptr;
    QAction *tbDelete = nullptr;
    QAction *tbFilter = nullptr;
    QWidgetAction *tbSort = nullptr;
    QWidgetAction *tbSearch = nullptr;

    // Gives an item a control as its content, in the item's place.
    void setItemControl(QWidgetAction *item, QWidget *control);

Q_SIGNALS:
    // An item was clicked.
    void Action(Toolbar1 *toolbar, QAction *item);

private:
    QAction *addItem(const QString &name, const QString &caption, const QPixmap &picture);
    QWidgetAction *addPlaceItem(const QString &name, const QString &caption);
    void addSpacing();
};
