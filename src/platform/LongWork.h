#pragma once

#include <QMutex>
#include <QString>
#include <atomic>
#include <functional>

namespace platform {

// What a long piece of work (an export, an import) shares with the one who waits for it: how far
// it is and what it is doing, and whether the user asked it to stop. No widgets: code of any layer
// takes a LongWork and reports to it, from a worker thread or from the main thread between slices;
// the progress dialog that shows it is controls/LongWorkDialog.h.
//
// The work's side, all safe from any thread:
//   work.setText(LanguageExport::langWritingRow());  // "Writing row %1 of %2"
//   for (...) { if (work.cancelled()) return; work.progress(row + 1, rows); ... }
// A work that was cancelled stops soon and leaves nothing behind: no file, no rows.
class LongWork {
public:
    struct State {
        QString title;  // e.g. the file's name; "" for none
        QString text;   // %1 and %2 stand for done and total
        qint64 done = 0;
        qint64 total = 0;  // 0 while unknown: the dialog shows a busy bar
    };

    explicit LongWork(const QString &title = {}) { m_state.title = title; }
    LongWork(const LongWork &) = delete;
    LongWork &operator=(const LongWork &) = delete;

    // What the work does from now on, with its own count starting at 0 of `total`.
    void setText(const QString &text, qint64 total = 0);
    // How far the work is: done of total (0 while unknown).
    void progress(qint64 done, qint64 total);
    void progress(qint64 done) { progress(done, total()); }
    State state() const;
    qint64 total() const;

    void cancel();
    bool cancelled() const { return m_cancelled.load(std::memory_order_relaxed); }

    // For tests, which cannot rely on the machine's speed to catch a work in its middle: from now
    // on every work stops once, at its first report of at least `step` done while its text is
    // `text` (any text when empty), until it is cancelled or the hold changes. A worker waits in
    // progress(); work in slices gets no step while held(). holdAt(0) holds nothing and lets a
    // held work go on.
    static void holdAt(qint64 step, const QString &text = {});
    bool held() const;

    // Runs the function on the main thread and returns once it has run: a message box that a
    // worker must show. On the main thread it runs at once.
    static void onMainThread(const std::function<void()> &function);

    // The reason a writer gives when it stopped for a cancel and left no file; never shown.
    static QString cancelledReason() { return QStringLiteral("Cancelled"); }

    // The state's text with %1 and %2 filled: "Writing row 1,200 of 10,000" in the locale's digits.
    static QString filledText(const State &state);

private:
    void stopIfHeld();

    mutable QMutex m_mutex;
    State m_state;
    std::atomic<bool> m_cancelled = false;
    // The hold this work stopped at; -1 while it has stopped at none. Guarded by the hold's mutex.
    qint64 m_heldAt = -1;
};

}  // namespace platform
