#pragma once

#include "mainwindow/WindowToolbar.h"

class QAction;

// The settings window's toolbar: six page toggles, one pushed at a time, each named like the
// property that holds it.
class ToolbarSetup : public WindowToolbar {
    Q_OBJECT
public:
    explicit ToolbarSetup(QWidget *parent = nullptr);

    QAction *tbContract = nullptr;
    QAction *tbAllgemein = nullptr;
    QAction *tbCalendar = nullptr;
    QAction *tbChartColor = nullptr;
    QAction *tbPrint = nullptr;
    QAction *tbSound = nullptr;

Q_SIGNALS:
    void Action(QAction *item);

protected:
    void itemClicked(QAction *item) override { Q_EMIT Action(item); }
};
