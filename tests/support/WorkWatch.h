#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

namespace testsupport {

// Watches the windows while long work runs on: a 10 ms timer of the main thread measures the
// longest gap between two of its ticks (how long the windows stood still), and at each tick looks
// for the progress dialog, "LongWorkDialog": when it first showed, its texts, and, when asked,
// presses its Cancel once it shows, or once its text holds cancelAt.
class WorkWatch {
public:
    explicit WorkWatch(bool cancel = false, const QString &cancelAt = {})
        : m_cancel(cancel), m_cancelAt(cancelAt) {
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(10);
        QObject::connect(&m_tick, &QTimer::timeout, [this] { look(); });
        start();
    }
    // Starts the watch anew: the work starts now.
    void start() {
        longestGapMs = longestGapEndMs = totalMs = 0;
        shownAtMs = -1;
        m_clock.start();
        m_last = 0;
        m_tick.start();
    }
    // Ends the watch: the time since the last tick counts as a gap too.
    void stop() {
        if (!m_tick.isActive())
            return;
        m_tick.stop();
        gap();
        totalMs = m_clock.elapsed();
    }

    static QDialog *dialog() {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QLatin1String("LongWorkDialog") && top->isVisible())
                return qobject_cast<QDialog *>(top);
        }
        return nullptr;
    }

    qint64 longestGapMs = 0;
    qint64 longestGapEndMs = 0;  // when it ended
    qint64 totalMs = 0;
    qint64 shownAtMs = -1;  // -1: never shown
    QString text;           // the dialog's label when first seen
    QString lastText;       // and when last seen
    QString cancelledText;  // and when its Cancel was pressed
    bool applicationModal = false;
    bool cancelled = false;

private:
    void gap() {
        const qint64 now = m_clock.elapsed();
        if (now - m_last > longestGapMs) {
            longestGapMs = now - m_last;
            longestGapEndMs = now;
        }
        m_last = now;
    }
    void look() {
        gap();
        QDialog *shown = dialog();
        if (!shown)
            return;
        const auto *label = shown->findChild<QLabel *>(QStringLiteral("lblWork"));
        lastText = label ? label->text() : QString();
        if (shownAtMs < 0) {
            shownAtMs = m_clock.elapsed();
            text = lastText;
            applicationModal = shown->windowModality() == Qt::ApplicationModal;
        }
        if (m_cancel && !cancelled && lastText.contains(m_cancelAt)) {
            if (auto *button = shown->findChild<QPushButton *>(QStringLiteral("pbCancel"))) {
                cancelled = true;
                cancelledText = lastText;
                button->click();
            }
        }
    }

    bool m_cancel;
    QString m_cancelAt;
    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
};

}  // namespace testsupport
