/*
 * Creates a window's message label and the repeating timer that clears it; the timer is made
 * stopped and first runs when show() starts it.
 */
#include "controls/StatusLine.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>

namespace StatusLine {

void install(QMainWindow *window, QLabel *&infoLine, QTimer *&timerInfoLine) {
    infoLine = new QLabel(window);
    infoLine->setObjectName(QStringLiteral("InfoLine"));
    infoLine->setTextFormat(Qt::PlainText);
    window->statusBar()->addWidget(infoLine, 1);
    timerInfoLine = installTimer(window, infoLine);
}

QTimer *installTimer(QWidget *window, QLabel *infoLine) {
    auto *timer = new QTimer(window);
    timer->setObjectName(QStringLiteral("TimerInfoLine"));
    timer->setInterval(Period);
    QObject::connect(timer, &QTimer::timeout, infoLine, [infoLine, timer] {
        // A timer whose interval has been changed from 4500 ms still fires but leaves the text
        // standing; show() does not reset the interval.
        if (timer->interval() == Period)
            infoLine->clear();
    });
    return timer;
}

void show(QLabel *infoLine, QTimer *timerInfoLine, const QString &text) {
    infoLine->setText(text);
    timerInfoLine->setSingleShot(false);
    timerInfoLine->start();
}

}  // namespace StatusLine
