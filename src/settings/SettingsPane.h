#pragma once

#include <QWidget>

// A pane of the settings window. Open() fills its controls from the settings (their change
// handlers run) and then emits opened(); the window connects to opened() before it calls Open().
class SettingsPane : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPane(QWidget *parent = nullptr) : QWidget(parent) {}
    virtual void Open() { Q_EMIT opened(); }

Q_SIGNALS:
    void opened();
};
