// Times the details form: its first construction in a fresh process (fonts read, nothing else
// measured or drawn yet), later constructions, and a construction with its first drawing.
// Run on demand: cmake --build <build> --target bench_details && <build>/bin/bench_details
// Under callgrind, --toggle-collect= with buildFirstForm, buildForm or buildAndDrawForm counts
// one of the parts.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "contracts/ContDetails.h"
#include "controls/StandardIcons.h"
#include "core/Contract.h"
#include "core/Module1.h"
#include "support/Home.h"
#include "support/Timing.h"

namespace {

// Not inlined, so that a profiler can name them.
[[gnu::noinline]] void buildFirstForm() {
    ContDetails form(nullptr, nullptr);
}

[[gnu::noinline]] void buildForm() {
    ContDetails form(nullptr, nullptr);
}

[[gnu::noinline]] void buildAndDrawForm() {
    ContDetails form(nullptr, nullptr);
    QImage frame(form.size(), QImage::Format_ARGB32_Premultiplied);
    form.render(&frame);
}

double onceMs(void (*work)()) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char **argv) {
    QTemporaryDir home;
    benchsupport::useHome(home.path());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    deferStandardIcons();
    QFontDatabase::families();
    Module1::CurrentContract = std::make_shared<Contract>();

    int runs = 20;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));

    const double first = onceMs(buildFirstForm);
    const double later = benchsupport::medianMs(buildForm, runs);
    const double drawn = benchsupport::medianMs(buildAndDrawForm, runs);
    std::printf(
        "details form: first %.2f ms, later %.2f ms, later with drawing %.2f ms "
        "(medians of %d)\n",
        first, later, drawn, runs);
    return 0;
}
