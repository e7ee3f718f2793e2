#pragma once

#include <QMainWindow>
#include <QPointer>

class QCloseEvent;
class QLabel;
class QTimer;

// Every window of this kind exists once: made and opened on its first request, made anew after
// it was closed.
template <class W>
class SingleWindow {
public:
    static W *instance() {
        if (!slot()) {
            W *w = new W;
            slot() = w;
            w->Open();
            w->show();
        }
        return slot();
    }
    static W *existing() { return slot(); }
    // From the window's close handling: the next request makes a new window.
    static void release(W *w) {
        if (slot() == w)
            slot() = nullptr;
    }

private:
    static QPointer<W> &slot() {
        static QPointer<W> window;
        return window;
    }
};

// Makes a window visible and brings it to the front.
void showInFront(QWidget *window);

// Stands in for the settings window until its panes exist: the open flags, the loading timer
// and its own status line.
class WindowSettings : public QMainWindow {
    Q_OBJECT
public:
    static WindowSettings *instance() { return SingleWindow<WindowSettings>::instance(); }
    static WindowSettings *existing() { return SingleWindow<WindowSettings>::existing(); }
    ~WindowSettings() override;

    void Show() { showInFront(this); }
    // Shows the text and starts the clearing timer anew.
    void ShowInfoLine(const QString &text);

    QLabel *InfoLine = nullptr;
    QTimer *TimerInfoLine = nullptr;
    QTimer *TimerSettingsWindowLoading = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class SingleWindow<WindowSettings>;
    WindowSettings();
    void Open();
    void release();
    bool m_released = false;
};

// Stands in for the categories window: a document window with its Window-menu entry.
class WindowKategorien : public QMainWindow {
    Q_OBJECT
public:
    static WindowKategorien *instance() { return SingleWindow<WindowKategorien>::instance(); }
    static WindowKategorien *existing() { return SingleWindow<WindowKategorien>::existing(); }

    void Show() { showInFront(this); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class SingleWindow<WindowKategorien>;
    WindowKategorien();
    void Open();
};
