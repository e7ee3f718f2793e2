/*
 * Runs a long job while the calling thread goes on handling events. Both entry points put a Waiter
 * on the stack, tick it from a timer and process events until the job is over; the Waiter creates
 * the dialog when it is due and deletes it when the call returns or throws. Cancelling only marks
 * the LongWork, so a worker's job must look at that mark itself, while the slice loop checks it
 * between steps.
 */
#include "controls/LongWorkDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>

#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {

// The dialog is brought up to date this often, not at every row.
constexpr int UpdateMs = 50;

// Shows the dialog once the work has run ShowAfterMs, and its state from then on.
class Waiter {
public:
    Waiter(platform::LongWork &work, QWidget *parent) : m_work(work), m_parent(parent) {
        m_clock.start();
    }
    ~Waiter() { delete m_dialog; }

    void tick() {
        const qint64 now = m_clock.elapsed();
        // Ticks may come at any rate. One at 480 ms does nothing, one at 510 creates the dialog,
        // one at 540 is skipped as only 30 ms have passed, and one at 560 refreshes it.
        if (now < LongWorkDialog::ShowAfterMs || now - m_shownAt < UpdateMs)
            return;
        if (!m_dialog) {
            // Without a parent, or when it has been destroyed meanwhile, the active window owns
            // the dialog.
            QWidget *owner = m_parent ? m_parent->window() : QApplication::activeWindow();
            m_dialog = new LongWorkDialog(m_work, owner);
            m_dialog->showState(m_work.state());
            m_dialog->show();
        } else {
            m_dialog->showState(m_work.state());
        }
        m_shownAt = now;
    }
    // Input waits until the dialog is there; from then on the dialog takes it, and the modal
    // dialog keeps it from the other windows.
    QEventLoop::ProcessEventsFlags flags() const {
        return m_dialog ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
    }

private:
    platform::LongWork &m_work;
    QPointer<QWidget> m_parent;
    QElapsedTimer m_clock;
    qint64 m_shownAt = -UpdateMs;
    QPointer<LongWorkDialog> m_dialog;
};

}  // namespace

LongWorkDialog::LongWorkDialog(platform::LongWork &work, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint), m_work(work) {
    setObjectName(QStringLiteral("LongWorkDialog"));
    setWindowTitle(PrintingLanguage::langAppName());
    setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(this);
    lblWork = new QLabel(this);
    lblWork->setObjectName(QStringLiteral("lblWork"));
    lblWork->setTextFormat(Qt::PlainText);
    lblWork->setMinimumWidth(340);
    layout->addWidget(lblWork);
    pbWork = new QProgressBar(this);
    pbWork->setObjectName(QStringLiteral("pbWork"));
    pbWork->setTextVisible(false);
    layout->addWidget(pbWork);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    pbCancel = new QPushButton(Texts::mnemonicForm(LanguageModule::langCancel()), this);
    pbCancel->setObjectName(QStringLiteral("pbCancel"));
    pbCancel->setAutoDefault(false);
    connect(pbCancel, &QPushButton::clicked, this, &LongWorkDialog::reject);
    buttons->addWidget(pbCancel);
    layout->addLayout(buttons);
    // The dialog follows the size its contents ask for, so it adapts when showState() sets a
    // longer text.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void LongWorkDialog::showState(const platform::LongWork::State &state) {
    const QString text = platform::LongWork::filledText(state);
    lblWork->setText(state.title.isEmpty() ? text : state.title + QLatin1Char('\n') + text);
    // A bar counts in int: large counts are shown in thousandths.
    const bool known = state.total > 0;
    // A range of 0 to 0 turns the bar into a busy indicator, for work whose total is not known.
    const int maximum = known ? 1000 : 0;
    if (pbWork->maximum() != maximum)
        pbWork->setRange(0, maximum);
    // 2500 of 10000 gives 250. A count that runs past its total is held at 1000, a full bar.
    if (known)
        pbWork->setValue(int(std::min(state.done, state.total) * 1000 / state.total));
}

// The base reject() is not called, as it would hide the dialog while the work still runs. The
// Waiter removes it at the end.
void LongWorkDialog::reject() {
    m_work.cancel();
    pbCancel->setEnabled(false);
}

void LongWorkDialog::runOnWorker(platform::LongWork &work, QWidget *parent,
                                 const std::function<void()> &job) {
    Waiter waiter(work, parent);
    std::exception_ptr failure;
    std::atomic<bool> ended = false;
    const std::unique_ptr<QThread> thread(QThread::create([&job, &failure] {
        // An exception must not leave the thread function, as that would end the program. It is
        // kept here and thrown again in the calling thread.
        try {
            job();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    // Declared after the Waiter and so destroyed before it: no tick can reach a Waiter that is
    // gone.
    QObject context;
    // The context lives in the calling thread, so the flag is set by a queued event there. That
    // event also wakes the loop below from its wait.
    QObject::connect(thread.get(), &QThread::finished, &context, [&ended] { ended = true; });
    QTimer ticks;
    ticks.setInterval(UpdateMs);
    QObject::connect(&ticks, &QTimer::timeout, &context, [&waiter] { waiter.tick(); });
    ticks.start();
    thread->start();
    while (!ended)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | waiter.flags());
    // The finished signal comes shortly before the thread has really ended, and a running QThread
    // must not be destroyed. The wait also makes it certain that the worker's write to failure is
    // complete before it is read.
    thread->wait();
    if (failure)
        std::rethrow_exception(failure);
}

void LongWorkDialog::runInSlices(platform::LongWork &work, QWidget *parent,
                                 const std::function<bool()> &step) {
    Waiter waiter(work, parent);
    // A work a test holds gets no step: the loop waits for events, these ticks among them.
    QObject context;
    QTimer ticks;
    ticks.setInterval(UpdateMs);
    QObject::connect(&ticks, &QTimer::timeout, &context, [&waiter] { waiter.tick(); });
    ticks.start();
    QElapsedTimer slice;
    bool more = true;
    while (more && !work.cancelled()) {
        if (work.held()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | waiter.flags());
            continue;
        }
        slice.start();
        // At least one step runs in each slice, however long it takes. Steps of 8 ms run three
        // times: 8 and 16 are below the 20 ms limit, 24 ends the slice.
        do {
            more = step();
        } while (more && !work.cancelled() && !work.held() && slice.elapsed() < SliceMs);
        waiter.tick();
        // No waiting for events here, so the next slice starts at once when none are pending. A
        // Cancel handled in this call is seen by the loop condition before another step runs.
        QCoreApplication::processEvents(waiter.flags());
    }
}
