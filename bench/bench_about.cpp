// Times the error report with its extended part against counting every table and reading the
// same /proc and /sys files bare, and the custom logo save against a bare PNG write of the same
// RGB image. 10,000 contracts, or the number given. Run on demand, offscreen:
//   cmake --build <build> --target bench_about &&
//   QT_QPA_PLATFORM=offscreen <build>/bin/bench_about [n]
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "about/errorReporter2014r2.h"
#include "core/Logo.h"
#include "core/Module1.h"
#include "core/SupportMail.h"
#include "core/SystemLog.h"

namespace {

int Contracts = 10000;
constexpr int PricesPerContract = 3;

double best(int runs, const std::function<void()> &work, const std::function<void()> &before = {}) {
    double out = 1e300;
    for (int i = 0; i < runs; ++i) {
        if (before)
            before();
        QElapsedTimer timer;
        timer.start();
        work();
        out = std::min(out, double(timer.nsecsElapsed()) / 1e6);
    }
    return out;
}

void report(const char *what, double ours, double baseline, double bound) {
    const double ratio = ours / baseline;
    std::printf("%-40s %9.2f ms   baseline %9.2f ms   ratio %.2f (bound %.1f) %s\n", what, ours,
                baseline, ratio, bound, ratio <= bound ? "ok" : "TOO SLOW");
}

void makeData(const QString &folder) {
    auto db = std::make_shared<platform::Database>(folder + QStringLiteral("/contract.rsd"));
    db->connect(true);
    db->execute(
        QStringLiteral("CREATE TABLE vertrag (vID integer PRIMARY KEY, vbezeichnung text)"));
    db->execute(
        QStringLiteral("CREATE TABLE preise (pID integer PRIMARY KEY, vertrag_id integer, betrag "
                       "real, datum text)"));
    db->execute(
        QStringLiteral("CREATE TABLE kategorie (kat_id integer PRIMARY KEY, kat_name text)"));
    db->execute(QStringLiteral("BEGIN"));
    for (int i = 1; i <= Contracts; ++i) {
        db->execute(QStringLiteral("INSERT INTO vertrag VALUES (?, ?)"),
                    {i, QStringLiteral("Contract %1").arg(i)});
        for (int p = 0; p < PricesPerContract; ++p)
            db->execute(
                QStringLiteral("INSERT INTO preise (vertrag_id, betrag, datum) VALUES (?, ?, ?)"),
                {i, 9.5 + p, QStringLiteral("2024-01-01")});
    }
    db->execute(QStringLiteral("COMMIT"));
    Module1::MyDB = db;
}

void bareFacts() {
    qsizetype bytes = 0;
    for (const char *path : {"/proc/cpuinfo", "/proc/meminfo", "/proc/self/statm",
                             "/sys/class/dmi/id/sys_vendor", "/sys/class/dmi/id/product_name"}) {
        QFile f(QString::fromLatin1(path));
        if (f.open(QIODevice::ReadOnly))
            bytes += f.readAll().size();
    }
    if (bytes < 0)
        std::puts("");
}

void countTables() {
    for (const char *table : {"vertrag", "preise", "kategorie"}) {
        platform::Statement st =
            Module1::db().prepare(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table));
        st.step();
    }
}

}  // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc > 1)
        Contracts = std::max(1, std::atoi(argv[1]));
    QTemporaryDir folder;
    QStandardPaths::setTestModeEnabled(true);
    SystemLog::setCatcher([](SystemLog::Severity, const QString &) {});
    makeData(folder.path());

    myErrorReported *dialog = nullptr;
    const double ours = best(
        5,
        [&] {
            dialog->reportError({1, QStringLiteral("bench"), {}});
        },
        [&] {
            delete dialog;
            dialog = new myErrorReported;
        });
    delete dialog;
    const double baseline = best(5, [] {
        countTables();
        bareFacts();
    });
    report("reportError with the extended part", ours, baseline, 2.0);
    // Most of a report is its window shown the first time and its text laid out; the facts it
    // gathers are what the baseline does bare.
    myErrorReported probe;
    const double gathered = best(5, [&] {
        const QString text = probe.GetHWDetails() + QLatin1Char('\n') + Module1::DatabaseInfo();
        if (text.isEmpty())
            std::puts("");
    });
    report("  its extended part alone (no window)", gathered, baseline, 2.0);
    // Why the whole misses its bound: the facts read what the baseline reads, so they take at
    // least its time, and what the report adds to them (its text, the log entry, the window
    // shown) has no counterpart there. Once that rest alone is over the baseline, 2 x is out of
    // reach.
    const double rest = ours - gathered;
    std::printf("%-40s %9.2f ms   %.2f x baseline%s\n", "  the rest: text, log entry, window", rest,
                rest / baseline, rest > baseline ? ", so the bound 2.0 cannot hold" : "");
    // What no report can avoid: making its window (before reportError) and showing it at all.
    errorReporter2014r2 *empty = nullptr;
    const double made = best(
        5, [&] { empty = new myErrorReported; }, [&] { delete empty; });
    const double shown = best(
        5, [&] { empty->show(); },
        [&] {
            delete empty;
            empty = new myErrorReported;
        });
    delete empty;
    std::printf("  making the dialog (not timed above)     %9.2f ms   %.2f x baseline\n", made,
                made / baseline);
    std::printf("  showing it empty (no facts, no text)    %9.2f ms   %.2f x baseline\n", shown,
                shown / baseline);

    QImage picture(6000, 4000, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = qRgb((x * 7) & 255, (y * 3) & 255, ((x ^ y) * 5) & 255);
    }
    Module1::PictureFolder = folder.path();
    QString error;
    const double save = best(3, [&] { PrintingModule::WriteCustomLogo(picture, &error); });
    // A picture this large is kept at 4,096 on its longer side: the bare writer gets the same
    // scaled pixels, whose smoothing compresses far worse than the stripes drawn above.
    const QImage rgb = PrintingModule::LogoSized(picture).convertToFormat(QImage::Format_RGB888);
    const QString barePath = folder.path() + QStringLiteral("/bare.png");
    const double bare = best(3, [&] {
        QImageWriter writer(barePath, "png");
        writer.write(rgb);
    });
    report("SaveCustomLogo 6000 x 4000", save, bare, 1.3);
    return 0;
}
