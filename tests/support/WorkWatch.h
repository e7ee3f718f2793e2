#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <ctime>

#include "platform/LongWork.h"

namespace testsupport {

// Watches the windows while long work runs on: a 10 ms timer of the main thread measures the
// longest gap between two of its ticks (how long the windows stood still), and at each tick looks
// for the progress dialog, "LongWorkDialog": when it first showed and its texts. Once it shows,
// or once its text holds `at`, the watch answers it: presses its Cancel, or lets a held work go on.
//
// A gap is told in the main thread's own processor time too: what the program kept it busy with.
// A loaded machine stretches the gaps in the clock's time, leaving the thread waiting for a
// processor, but not in its own.
//
// A work that must last past the dialog's half second, or be cancelled before its end, is held:
// with holdAt() every work the watch sees stops at a step of its middle until the watch has
// answered (see platform::LongWork::holdAt), however fast the machine.
class WorkWatch {
public:
    enum class Answer { None, Cancel, GoOn };

    // The longest the main thread may be kept from its events, in its own time: many slices, and
    // several times what the longest piece of work between two of its events takes here (the
    // progress dialog's first showing, a list taking 20,000 rows), yet half the dialog's wait.
    static constexpr qint64 BusyMs = 250;

    explicit WorkWatch(Answer answer = Answer::None, const QString &at = {})
        : m_answer(answer), m_at(at) {
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(10);
        QObject::connect(&m_tick, &QTimer::timeout, [this] { look(); });
        start();
    }
    ~WorkWatch() { stop(); }
    WorkWatch(const WorkWatch &) = delete;
    WorkWatch &operator=(const WorkWatch &) = delete;

    // While the watch runs, from now on and at each start() until stop(), every work is held at
    // its first report of `step` done while its text is `text` (any when empty), until the watch
    // answers the dialog.
    void holdAt(qint64 step, const QString &text = {}) {
        m_holdStep = step;
        m_holdText = text;
        if (m_tick.isActive()) {
            hold(false);
            hold(step > 0);
        }
    }
    // Starts the watch anew: the work starts now.
    void start() {
        longestGapMs = longestGapEndMs = longestBusyMs = totalMs = 0;
        shownAtMs = -1;
        answered = false;
        hold(m_holdStep > 0);
        m_clock.start();
        m_last = 0;
        m_lastBusy = busyNs();
        m_tick.start();
    }
    // Ends the watch: the time since the last tick counts as a gap too.
    void stop() {
        hold(false);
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

    // The gaps, for a failure's message.
    QString gaps() const {
        return QStringLiteral("busy %1 ms; still %2 ms, ending at %3 of %4 ms")
            .arg(longestBusyMs)
            .arg(longestGapMs)
            .arg(longestGapEndMs)
            .arg(totalMs);
    }

    qint64 longestGapMs = 0;
    qint64 longestGapEndMs = 0;  // when it ended
    qint64 longestBusyMs = 0;    // the longest gap in the main thread's own time
    qint64 totalMs = 0;
    qint64 shownAtMs = -1;  // -1: never shown
    QString text;           // the dialog's label when first seen
    QString lastText;       // and when last seen
    QString answeredText;   // and when answered
    bool applicationModal = false;
    bool answered = false;  // Cancel pressed, or the held work let go on

private:
    void hold(bool on) {
        if (on == m_holding)
            return;
        m_holding = on;
        platform::LongWork::holdAt(on ? m_holdStep : 0, m_holdText);
    }
    static qint64 busyNs() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }
    void gap() {
        const qint64 now = m_clock.elapsed();
        if (now - m_last > longestGapMs) {
            longestGapMs = now - m_last;
            longestGapEndMs = now;
        }
        m_last = now;
        const qint64 busy = busyNs();
        longestBusyMs = std::max(longestBusyMs, (busy - m_lastBusy) / 1'000'000);
        m_lastBusy = busy;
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
        if (m_answer == Answer::None || answered || !lastText.contains(m_at))
            return;
        if (m_answer == Answer::GoOn) {
            answered = true;
            answeredText = lastText;
            hold(false);
        } else if (auto *button = shown->findChild<QPushButton *>(QStringLiteral("pbCancel"))) {
            answered = true;
            answeredText = lastText;
            button->click();
        }
    }

    Answer m_answer;
    QString m_at;
    qint64 m_holdStep = 0;
    QString m_holdText;
    bool m_holding = false;
    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_lastBusy = 0;
};

}  // namespace testsupport
