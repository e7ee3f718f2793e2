#pragma once

#include <QAbstractTableModel>
#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QTableView>

#include "core/Module1.h"

class QCloseEvent;
class QLabel;
class QListWidget;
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

// A small window that holds the place of one whose own build has not landed: its name, title
// and size, the shared menu bar and, for a document window, its Window-menu entry. It writes no
// data.
class StandInWindow : public QMainWindow {
    Q_OBJECT
public:
    void Show() { showInFront(this); }
    // Runs once, when the single instance is made.
    void Open();

protected:
    enum class Listed { No, InWindowMenu };
    StandInWindow(const QString &name, const QString &title, QSize size, Listed listed);
    void closeEvent(QCloseEvent *event) override;
    virtual void opening() {}
    virtual void closing() {}
    virtual void releaseInstance() = 0;

private:
    Listed m_listed;
};

template <class W>
class StandIn : public StandInWindow {
public:
    static W *instance() { return SingleWindow<W>::instance(); }
    static W *existing() { return SingleWindow<W>::existing(); }

protected:
    using StandInWindow::StandInWindow;
    void releaseInstance() override { SingleWindow<W>::release(static_cast<W *>(this)); }
};

// The preview part of a print item that the overview windows share with the main window: sets
// the visible-only switch (and for "MnuSelectedContract" the one-contract filter) and shows the
// item's preview. False for a name that is not a print item.
bool ShowPrintPreview(const QString &itemName);
