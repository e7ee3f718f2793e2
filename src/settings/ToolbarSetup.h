#pragma once

#include <QToolBar>

class QAction;
class QActionGroup;

// The settings window's toolbar: six page buttons, one pushed at a time, each named like the
// property that holds it.
class ToolbarSetup : public QToolBar {
    Q_OBJECT
public:
    explicit ToolbarSetup(QWidget *parent = nullptr);

    QAction *tbContract = nullptr;
    QAction *tbAllgemein = nullptr;
    QAction *tbCalendar = nullptr;
    QAction *tbChartColor = nullptr;
    QAction *tbPrint = nullptr;
    QAction *tbSound = nullptr;

private:
    QActionGroup *m_pages = nullptr;
};
