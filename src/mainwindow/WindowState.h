#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Window frames kept between runs, each under a name built from the window's title, in a state
// file of their own (~/.config/Pactilo/windowstate.ini) beside the preferences. Wayland gives no
// window positions to programs, so there only the size comes back.
namespace WindowState {

QString StateFilePath();
// The key a title's frame is kept under.
QString KeyFor(const QString &title);

// Puts the window at the frame kept under the title; false when none is kept.
bool restore(QWidget *window, const QString &title);
// Keeps the window's frame under the title.
void save(const QWidget *window, const QString &title);
// From now on keeps the window's frame whenever it was moved or resized (after a short pause),
// when it closes and when the program quits.
void autosave(QWidget *window, const QString &title);

}  // namespace WindowState

namespace WindowState {

// A named list of recent searches, kept in the same state file.
QStringList recents(const QString &name);
void setRecents(const QString &name, const QStringList &list);

}  // namespace WindowState
