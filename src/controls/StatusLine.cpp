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

    timerInfoLine = new QTimer(window);
    timerInfoLine->setObjectName(QStringLiteral("TimerInfoLine"));
    timerInfoLine->setInterval(Period);
    QLabel *label = infoLine;
    QTimer *timer = timerInfoLine;
    QObject::connect(timer, &QTimer::timeout, label, [label, timer] {
        if (timer->interval() == Period)
            label->clear();
    });
}

void show(QLabel *infoLine, QTimer *timerInfoLine, const QString &text) {
    infoLine->setText(text);
    timerInfoLine->setSingleShot(false);
    timerInfoLine->start();
}

}  // namespace StatusLine
