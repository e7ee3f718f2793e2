#pragma once

#include "mainwindow/WindowToolbar.h"

class QAction;
class QWidgetAction;

// The main window's toolbar: add, copy and delete a contract, the filter toggle, the sort popup
// and the search field, with spacing between the groups. A click names its item by the action's
// objectName; the checkable tbFilter (a toggle of its own) has already flipped when it arrives. The sort and search
// items get their controls when the window has opened.
class Toolbar1 : public WindowToolbar {
    Q_OBJECT
public:
    explicit Toolbar1(QWidget *parent = nullptr);

    QAction *tbAdd = nullptr;
    QAction *tbCopy = nullptr;
    QAction *ToolItem1 = nullptr;
    QAction *tbDelete = nullptr;
    QAction *tbFilter = nullptr;
    QAction *ToolItem3 = nullptr;
    QWidgetAction *tbSort = nullptr;
    QAction *ToolItem2 = nullptr;
    QWidgetAction *tbSearch = nullptr;

    // Gives an item a control as its content, in the item's place.
    void setItemControl(QWidgetAction *item, QWidget *control);

Q_SIGNALS:
    // An item was clicked.
    void Action(Toolbar1 *toolbar, QAction *item);

protected:
    void itemClicked(QAction *item) override { Q_EMIT Action(this, item); }

private:
    QWidgetAction *addPlaceItem(const QString &name, const QString &caption);
};
