#include <QElapsedTimer>
#include <QProgressBar>
#include <QThread>
#include <QtTest/QtTest>
#include <atomic>

#include "controls/LongWorkDialog.h"
#include "core/Failure.h"
#include "support/TestSupport.h"
#include "support/WorkWatch.h"

using platform::LongWork;
using testsupport::WorkWatch;

namespace {

enum class Mode { Worker, Slices };

// Ten steps of the given length each, on a worker or in slices; a cancelled work stops between
// two steps. Counts the steps that ran. A step keeps its thread busy, as real work does.
struct Steps {
    int length = 0;  // ms
    int total = 10;
    std::atomic<int> done = 0;
    std::atomic<bool> afterCancel = false;

    void step(LongWork &work) {
        if (work.cancelled())
            afterCancel = true;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < length) {
        }
        work.progress(++done);
    }
    void run(Mode mode, LongWork &work) {
        work.setText(QStringLiteral("Step %1 of %2"), total);
        if (mode == Mode::Worker) {
            LongWorkDialog::runOnWorker(work, nullptr, [&] {
                while (done < total && !work.cancelled())
                    step(work);
            });
        } else {
            LongWorkDialog::runInSlices(work, nullptr, [&] {
                step(work);
                return done < total;
            });
        }
    }
};

void addModes() {
    QTest::addColumn<int>("mode");
    QTest::newRow("on a worker") << int(Mode::Worker);
    QTest::newRow("in slices") << int(Mode::Slices);
}

}  // namespace

// Long work keeps the windows alive, shows its progress after half a second and stops on Cancel.
class LongWorkDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { testsupport::closeAllWindows(); }

    // Work that ends within half a second shows no dialog, and the call returns with it done:
    // ten steps of 5 ms, a tenth of the dialog's wait.
    void shortWorkShowsNothing_data() { addModes(); }
    void shortWorkShowsNothing() {
        QFETCH(int, mode);
        LongWork work(QStringLiteral("file.pdf"));
        Steps steps;
        steps.length = 5;
        WorkWatch watch;
        steps.run(Mode(mode), work);
        watch.stop();
        QCOMPARE(steps.done.load(), steps.total);
        QCOMPARE(watch.shownAtMs, -1);
        QVERIFY(!WorkWatch::dialog());
        QVERIFY2(watch.longestBusyMs < WorkWatch::BusyMs, qPrintable(watch.gaps()));
    }

    // Work in slices gives the main thread's events their turn after each slice: 600 ms of
    // steps of 15 ms keep it from them a slice at most.
    void slicesLetTheEventsIn() {
        LongWork work(QStringLiteral("file.pdf"));
        Steps steps;
        steps.length = 15;
        steps.total = 40;
        WorkWatch watch;
        steps.run(Mode::Slices, work);
        watch.stop();
        QCOMPARE(steps.done.load(), steps.total);
        QVERIFY2(watch.longestBusyMs < WorkWatch::BusyMs, qPrintable(watch.gaps()));
    }

    // Longer work, held at its fourth step of a hundred: the windows tick on, the dialog comes
    // after half a second with the title and how far the work is, modal over every window;
    // Cancel, Escape or closing it stop the work, and no step runs after it.
    void longWorkShowsProgressUntilCancelled_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("how");
        for (const auto &[name, mode] :
             {std::pair{"on a worker", Mode::Worker}, std::pair{"in slices", Mode::Slices}}) {
            for (const char *how : {"Cancel", "Escape", "close"})
                QTest::addRow("%s, %s", name, how) << int(mode) << QString::fromLatin1(how);
        }
    }
    void longWorkShowsProgressUntilCancelled() {
        QFETCH(int, mode);
        QFETCH(QString, how);
        LongWork work(QStringLiteral("file.pdf"));
        Steps steps;
        steps.total = 100;
        WorkWatch watch;
        watch.holdAt(4);
        QDialog *seen = nullptr;
        QString bar;
        QTimer press;
        press.setInterval(10);
        connect(&press, &QTimer::timeout, [&] {
            // Answered once the watch has seen it too: its tick and this one may come in
            // either order.
            QDialog *dialog = WorkWatch::dialog();
            if (!dialog || seen || watch.shownAtMs < 0)
                return;
            seen = dialog;
            bar = QStringLiteral("%1/%2")
                      .arg(dialog->findChild<QProgressBar *>("pbWork")->value())
                      .arg(dialog->findChild<QProgressBar *>("pbWork")->maximum());
            if (how == QLatin1String("Cancel"))
                dialog->findChild<QPushButton *>("pbCancel")->click();
            else if (how == QLatin1String("Escape"))
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                dialog->close();
        });
        press.start();
        steps.run(Mode(mode), work);
        watch.stop();

        QVERIFY(work.cancelled());
        QCOMPARE(steps.done.load(), 4);
        QVERIFY(!steps.afterCancel);
        QVERIFY(seen);
        QVERIFY(!WorkWatch::dialog());
        QVERIFY2(watch.shownAtMs >= LongWorkDialog::ShowAfterMs - 20,
                 qPrintable(QString::number(watch.shownAtMs)));
        QVERIFY(watch.applicationModal);
        QCOMPARE(watch.text, QStringLiteral("file.pdf\nStep 4 of 100"));
        QCOMPARE(bar, QStringLiteral("40/1000"));
        QVERIFY2(watch.longestBusyMs < WorkWatch::BusyMs, qPrintable(watch.gaps()));
    }

    // A failure thrown by the work comes out of the call, on the main thread.
    void aFailureOfTheWorkReachesTheCaller_data() { addModes(); }
    void aFailureOfTheWorkReachesTheCaller() {
        QFETCH(int, mode);
        LongWork work;
        const auto fail = [] { throw PactiloError(QStringLiteral("disk on fire")); };
        QString caught;
        try {
            if (Mode(mode) == Mode::Worker)
                LongWorkDialog::runOnWorker(work, nullptr, fail);
            else
                LongWorkDialog::runInSlices(work, nullptr, [&] {
                    fail();
                    return true;
                });
        } catch (const PactiloError &e) {
            caught = e.message();
        }
        QCOMPARE(caught, QStringLiteral("disk on fire"));
    }

    // A worker's box is shown on the main thread, the worker waiting until it was dismissed.
    void aWorkersBoxRunsOnTheMainThread() {
        LongWork work;
        QThread *shownOn = nullptr;
        bool waited = false;
        LongWorkDialog::runOnWorker(work, nullptr, [&] {
            bool dismissed = false;
            LongWork::onMainThread([&] {
                shownOn = QThread::currentThread();
                QThread::msleep(50);
                dismissed = true;
            });
            waited = dismissed;
        });
        QCOMPARE(shownOn, qApp->thread());
        QVERIFY(waited);
    }
};

PACTILO_TEST_CLASS(LongWorkDialogTest)
#include "LongWorkDialogTest.moc"
