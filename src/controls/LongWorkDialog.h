#pragma once

#include <QDialog>
#include <functional>

#include "platform/LongWork.h"

class QLabel;
class QProgressBar;
class QPushButton;

// Long work that leaves the program's windows alive: an export, an import. The work runs on a
// thread of its own (runOnWorker) or on the main thread in short slices (runInSlices), and the
// call returns once it has ended, as if it had run in place. Meanwhile the main thread paints and
// ticks its timers, and input waits, so that nothing changes under the work. After ShowAfterMs an
// application-modal LongWorkDialog shows the work's title, its text and how far it is, with
// Cancel; Cancel, Escape or closing the dialog cancel the LongWork, and the call returns once the
// work has stopped. The caller then leaves nothing behind: no file, no rows, no message.
//
//   platform::LongWork work(QFileInfo(path).fileName());
//   QString error;
//   LongWorkDialog::runOnWorker(work, window, [&] { error = book.write(path, &work); });
//   if (work.cancelled())
//       return;  // the writer discarded its file
//
// A worker never touches a widget nor the main thread's sqlite3*: it opens its own read-only
// connection and shows its message boxes through LongWork::onMainThread. Work that must write to
// the database or read a widget's model runs in slices. A failure the work throws is thrown again
// by the call, on the main thread.
class LongWorkDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int ShowAfterMs = 500;
    // How long a slice on the main thread works before the events get their turn.
    static constexpr int SliceMs = 20;

    static void runOnWorker(platform::LongWork &work, QWidget *parent,
                            const std::function<void()> &job);
    // Calls step until it returns false (all done) or the work is cancelled: no step runs after
    // Cancel. Each step does a small piece (a row).
    static void runInSlices(platform::LongWork &work, QWidget *parent,
                            const std::function<bool()> &step);

    LongWorkDialog(platform::LongWork &work, QWidget *parent);
    void showState(const platform::LongWork::State &state);

    QLabel *lblWork = nullptr;
    QProgressBar *pbWork = nullptr;
    QPushButton *pbCancel = nullptr;

protected:
    // Cancels the work; the dialog goes once the work has stopped.
    void reject() override;

private:
    platform::LongWork &m_work;
};
