#include "platform/LongWork.h"

#include <QCoreApplication>
#include <QLocale>
#include <QThread>

namespace platform {

void LongWork::setText(const QString &text, qint64 total) {
    const QMutexLocker lock(&m_mutex);
    m_state.text = text;
    m_state.done = 0;
    m_state.total = total;
}

void LongWork::progress(qint64 done, qint64 total) {
    const QMutexLocker lock(&m_mutex);
    m_state.done = done;
    m_state.total = total;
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
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread()) {
        function();
        return;
    }
    QMetaObject::invokeMethod(application, function, Qt::BlockingQueuedConnection);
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
