#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <type_traits>

#include "core/Module1.h"
#include "core/PreisHistorie.h"
#include "mainwindow/SingleWindow.h"
#include "prices/wPreisGrafik.h"

namespace testsupport {

// A single-instance window, shown in front.
template <class W>
QWidget *single() {
    W *w = W::instance();
    showInFront(w);
    return w;
}

// A window made anew each time, gone when closed.
template <class W>
QWidget *made() {
    auto *w = new W;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return w;
}

// A price window, on the price entry of contract 1 it works on.
template <class W>
QWidget *onPrice() {
    Module1::CurrentPH = std::make_shared<PreisHistorie>();
    Module1::CurrentPH->vertrag_id = 1;
    Module1::CurrentPH->vertrag_name = QStringLiteral("Contract 1");
    if constexpr (std::is_same_v<W, wPreisGrafik>)
        return wPreisGrafik::open();
    else
        return single<W>();
}

// One window of the program as a user opens it, in one of the states that show other controls.
struct WindowOpener {
    QString name;
    std::function<QWidget *()> open;
};

// Every window of the program, each state that shows other controls a row of its own. The
// openers expect the database of everyWindowDatabase().
const QList<WindowOpener> &everyWindow();

// A fresh database for the openers: twelve contracts with a fee, one partner, and more prices
// of contract 1 than a chart shows on one page; contract 1 has its three dates. The main window
// registered, its modal windows closed as they open, no saved window places. False when a step
// fails.
bool everyWindowDatabase();

// Closes every window the openers left and resets the settings they changed.
void closeEveryWindow();

}  // namespace testsupport
