#pragma once

#include <QPointer>
#include <QString>

class QWidget;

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

// The preview part of a print item that the overview windows share with the main window: sets
// the visible-only switch (and for "MnuSelectedContract" the one-contract filter) and shows the
// item's preview. False for a name that is not a print item.
bool ShowPrintPreview(const QString &itemName);
