#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace testsupport {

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
