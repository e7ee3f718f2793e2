#pragma once

#include <QMainWindow>
#include <QPointer>

#include "controls/Canvas.h"
#include "controls/InfoStrip.h"
#include "mainwindow/SingleWindow.h"

class QAction;
class QLabel;
class QTimer;
class SettingsAllgemein;
class SettingsCalendar;
class SettingsGxfColors;
class SettingsPane;
class SettingsPrinting;
class SettingsSound;
class SettingsVertrag;
class ToolbarSetup;

// The settings window: six panes at one place, one on view at a time as the toolbar chooses,
// and a status line of its own for the results of saving the settings. Its panes write nothing
// while Module1::SettingsWindowLoading holds, from the window's making until 1.5 s after it
// opened.
class WindowSettings : public QMainWindow {
    Q_OBJECT
public:
    static WindowSettings *instance() { return SingleWindow<WindowSettings>::instance(); }
    static WindowSettings *existing() { return SingleWindow<WindowSettings>::existing(); }
    ~WindowSettings() override;

    void Show() { showInFront(this); }
    // Shows the text and starts the clearing timer anew.
    void ShowInfoLine(const QString &text);
    // The window's changed mark: a typed margin not yet taken. The title carries no "*" for it.
    bool ContentsChanged() const { return m_contentsChanged; }
    void setContentsChanged(bool changed) { m_contentsChanged = changed; }

    InfoStrip *cvInfoLine = nullptr;
    StatusLabel *InfoLine = nullptr;
    SettingsAllgemein *SettingsAllgemein1 = nullptr;
    SettingsPrinting *SettingsPrinting1 = nullptr;
    ToolbarSetup *ToolbarSetup1 = nullptr;
    QTimer *TimerInfoLine = nullptr;
    SettingsCalendar *SettingsCalendar1 = nullptr;
    QTimer *TimerSettingsWindowLoading = nullptr;
    SettingsVertrag *SettingsVertrag1 = nullptr;
    SettingsGxfColors *SettingsGxfColors1 = nullptr;
    SettingsSound *SettingsSound1 = nullptr;

    // The sounds-on or sounds-off picture, in the light or the dark appearance.
    static QPixmap soundPicture(bool playSound, bool dark);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class SingleWindow<WindowSettings>;
    WindowSettings();
    void Open();
    void placePane(SettingsPane *pane);
    void SettingsAllgemein1_Open();
    void SettingsSound1_Open();
    void ToolbarSetup1_Open();
    void ToolbarSetup1_Action(QAction *item);
    void TimerSettingsWindowLoading_Action();
    void Event_Open();
    void release();
    bool m_released = false;
    bool m_contentsChanged = false;
};
