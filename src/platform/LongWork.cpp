#include "platform/LongWork.h"

#include <QCoreApplication>
#include <QLocale>
#include <QThread>
#include <QWaitCondition>

namespace platform {

namespace {

// The tests' hold; each change counts one up, which lets a held work go on.
struct Hold {
    QMutex mutex;
    QWaitCondition changed;
    qint64 step = 0;
    QString text;
    qint64 count = 0;
    // The step, read without the mutex at every report: almost always 0.
    std::atomic<qint64> holding = 0;
};

Hold &hold() {
    static Hold instance;
    return instance;
}

bool onTheMainThread() {
    const QCoreApplication *application = QCoreApplication::instance();
    return !application || QThread::currentThread() == application->thread();
}

}  // namespace

void LongWork::setText(const QString &text, qint64 total) {
    const QMutexLocker lock(&m_mutex);
    m_state.text = text;
    m_state.done = 0;
    m_state.total = total;
}

void LongWork::progress(qint64 done, qint64 total) {
    {
        const QMutexLocker lock(&m_mutex);
        m_state.done = done;
        m_state.total = total;
    }
    stopIfHeld();
}

void LongWork::cancel() {
    m_cancelled.store(true, std::memory_order_relaxed);
    // Under the hold's mutex, so that a worker about to wait cannot miss it.
    const QMutexLocker lock(&hold().mutex);
    hold().changed.wakeAll();
}

void LongWork::holdAt(qint64 step, const QString &text) {
    Hold &h = hold();
    const QMutexLocker lock(&h.mutex);
    h.step = step;
    h.text = text;
    h.holding = step;
    ++h.count;
    h.changed.wakeAll();
}

bool LongWork::held() const {
    // Asked at every slice: no lock while no test holds works (a release bumps the count too).
    if (hold().holding.load(std::memory_order_relaxed) <= 0)
        return false;
    const QMutexLocker lock(&hold().mutex);
    return m_heldAt == hold().count && !cancelled();
}

void LongWork::stopIfHeld() {
    Hold &h = hold();
    if (h.holding.load(std::memory_order_relaxed) <= 0)
        return;
    QMutexLocker lock(&h.mutex);
    if (h.step <= 0 || m_heldAt >= 0 || cancelled())
        return;
    const State now = state();
    if (now.done < h.step || (!h.text.isEmpty() && now.text != h.text))
        return;
    // Each work stops once; on the main thread the slices see held() and wait.
    m_heldAt = h.count;
    if (onTheMainThread())
        return;
    while (m_heldAt == h.count && !cancelled())
        h.changed.wait(&h.mutex);
}

LongWork::State LongWork::state() const {
    const QMutexLocker lock(&m_mutex);
    return m_state;
}

qint64 LongWork::total() const {
    const QMutexLocker lock(&m_mutex);
    return m_state.total;
}

void LongWork::onMainThread(const std::function<void()> &function) {
    if (onTheMainThread()) {
        function();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), function, Qt::BlockingQueuedConnection);
}

QString LongWork::filledText(const State &state) {
    const QLocale locale;
    QString text = state.text;
    // Filled by hand: QString::arg would complain of a text without the markers.
    text.replace(QLatin1String("%1"), locale.toString(state.done));
    text.replace(QLatin1String("%2"), locale.toString(state.total));
    return text;
}

}  // namespace platform
