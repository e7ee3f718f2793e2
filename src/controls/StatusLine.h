#pragma once

#include <QString>

class QLabel;
class QMainWindow;
class QTimer;
class QWidget;

// A window's status line: the label InfoLine and the timer TimerInfoLine that empties it every
// 4.5 s once a message has started it.
namespace StatusLine {

inline constexpr int Period = 4500;

void install(QMainWindow *window, QLabel *&infoLine, QTimer *&timerInfoLine);
// The clearing timer of a label the window placed itself.
QTimer *installTimer(QWidget *window, QLabel *infoLine);
// Shows the text and starts the clearing timer anew, so every message gets its full period.
void show(QLabel *infoLine, QTimer *timerInfoLine, const QString &text);

}  // namespace StatusLine
