// Times the attachments window: a reload of a contract folder of 2,000 files in 20 sub-folders
// against a bare QDirIterator walk that adds up the sizes, and a drop of 200 files against 200
// bare QFile::copy calls. Run on demand, offscreen:
//   cmake --build <build> --target bench_attachments &&
//   QT_QPA_PLATFORM=offscreen <build>/bench/bench_attachments
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>
#include <functional>

#include "attachments/WindowAttachments.h"
#include "core/DatabaseSetup.h"
#include "core/Dialogs.h"
#include "core/Module1.h"
#include "core/StatusLine.h"
#include "mainwindow/Window2.h"
#include "support/Home.h"

namespace {

// Builds one contract's attachment tree in a temporary home, then times the window's work and the
// same work done with plain Qt calls, and prints each pair with its ratio. Preparation runs off
// the clock, so each run of a pair starts from the same disk state. The ratios are for reading:
// the exit code is 1 if the database does not start and 0 otherwise, even when a line says TOO
// SLOW.
constexpr int Folders = 20;
constexpr int FilesPerFolder = 100;
constexpr int Dropped = 200;
constexpr int Runs = 5;

// Keeps the fastest of the runs, which is the one least disturbed by the rest of the machine. The
// huge start value lets the first run replace it.
double millis(const std::function<void()> &prepare, const std::function<void()> &work) {
    double best = 1e300;
    for (int i = 0; i < Runs; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

// The bound itself still passes: 30 ms against 20 ms is a ratio of 1.50, which is ok at a bound of
// 1.5.
void report(const char *what, double ours, double baseline, double bound) {
    const double ratio = ours / baseline;
    std::printf("%-40s %8.2f ms   baseline %8.2f ms   ratio %.2f (bound %.1f) %s\n", what, ours,
                baseline, ratio, bound, ratio <= bound ? "ok" : "TOO SLOW");
}

void write(const QString &path, int size) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(QByteArray(size, 'x'));
}

}  // namespace

int main(int argc, char **argv) {
    QTemporaryDir home;
    benchsupport::useHome(home.path(), QStringLiteral("/share"));
    QApplication app(argc, argv);
    // Drops report on the main window's status line.
    if (!Module1::StartupDatabase())
        return 1;
    Window2::registerAsMainWindow();
    Window2::instance();
    Module1::AttachmentFolder = home.path() + QStringLiteral("/data");
    const QString contract = Module1::AttachmentFolder + QStringLiteral("/1");
    for (int f = 0; f < Folders; ++f) {
        const QString folder = contract + QStringLiteral("/folder %1").arg(f);
        QDir().mkpath(folder);
        for (int i = 0; i < FilesPerFolder; ++i)
            write(folder + QStringLiteral("/file %1.pdf").arg(i), 1000 + i);
    }
    // Has to match the folder named 1 made above, or the window would list another contract's
    // folder.
    Module1::VertragID = 1;
    Dialogs::setMessageHandler([](const QString &) {});
    WindowAttachments *w = WindowAttachments::instance();

    const double walk = millis([] {}, [&] {
        qint64 bytes = 0;
        QDirIterator it(contract, QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            bytes += it.fileInfo().size();
        }
        // The sum is 20 x (100,000 + 4,950) = 2,099,000 bytes, so this branch is not taken; the
        // test gives the added sizes a use.
        if (bytes < 0)
            std::puts("");
    });
    const double reload = millis([] {}, [&] { w->GetAnlagen(); });
    report("GetAnlagen, 2,000 files in 20 folders", reload, walk, 2.0);

    const QString sources = home.path() + QStringLiteral("/sources");
    QDir().mkpath(sources);
    QStringList files;
    for (int i = 0; i < Dropped; ++i) {
        // These names differ from the "file N.pdf" of the sub-folders, so removing them between
        // runs leaves the 2,000 listed files alone.
        files << sources + QStringLiteral("/dropped %1.pdf").arg(i);
        write(files.last(), 20000);
    }
    const QString bare = home.path() + QStringLiteral("/bare");
    const double copies = millis(
        [&] {
            // QFile::copy refuses to overwrite. Without an emptied folder, the runs after the
            // first would copy nothing and the best time would be that of 200 refusals.
            QDir(bare).removeRecursively();
            QDir().mkpath(bare);
        },
        [&] {
            for (const QString &file : files)
                QFile::copy(file, bare + QLatin1Char('/') + QFileInfo(file).fileName());
        });
    // Filled once, outside the clock, and used again by each run.
    QMimeData drop;
    QList<QUrl> urls;
    for (const QString &file : files)
        urls << QUrl::fromLocalFile(file);
    drop.setUrls(urls);
    const double dropped = millis(
        [&] {
            // Takes the last run's copies out of the contract's top folder, then reloads the list
            // so that it agrees with the disk before the next drop.
            for (const QString &file : files)
                QFile::remove(contract + QLatin1Char('/') + QFileInfo(file).fileName());
            w->GetAnlagen();
        },
        [&] { w->ListboxAnlagen_DropObject(&drop); });
    report("200 dropped files", dropped, copies, 1.5);
    w->close();
    return 0;
}
