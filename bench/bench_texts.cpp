// A million getter calls against a bare QHash::value over the same keys and texts: in the
// user's language (German here; keys its table lacks fall back to English), with a regional tag
// served by its base language, and with a tag that has no table (English throughout).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "texts/Texts.h"

namespace {

using Getter = QString (*)(const QString &);

const Getter Getters[] = {
#define PACTILO_BENCH_GETTER(module, getter, english) &module::getter,
    PACTILO_TEXTS_GETTERS(PACTILO_BENCH_GETTER)
#undef PACTILO_BENCH_GETTER
};
constexpr int GetterCount = int(sizeof(Getters) / sizeof(Getters[0]));
constexpr int Calls = 1000000;

// The best of three runs, in milliseconds.
template <typename F>
double milliseconds(F &&run) {
    double best = 0;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        run();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        best = round == 0 ? ms : std::min(best, ms);
    }
    return best;
}

}  // namespace

int main(int argc, char **argv) {
    qputenv("LANGUAGE", "de");
    QCoreApplication app(argc, argv);

    QHash<QString, QString> hash;
    std::vector<QString> keys;
    int hits = 0;
    for (int i = 0; i < Texts::TextCount; ++i) {
        const Texts::Id id = Texts::Id(i);
        keys.push_back(QString::fromLatin1(Texts::key(id)));
        hash.insert(keys.back(), Texts::text(id));
        hits += Texts::shippedTables().contains(id, Texts::userLanguage()) ? 1 : 0;
    }

    // Warm both up, then measure; the sums keep the compiler from dropping the calls.
    qsizetype sink = Getters[0]({}).size() + hash.value(keys[0]).size();
    const double bare = milliseconds([&] {
        for (int i = 0; i < Calls; ++i)
            sink += hash.value(keys[i % Texts::TextCount]).size();
    });
    const double user = milliseconds([&] {
        for (int i = 0; i < Calls; ++i)
            sink += Getters[i % GetterCount]({}).size();
    });
    const auto explicitly = [&](const QString &language) {
        return milliseconds([&] {
            for (int i = 0; i < Calls; ++i)
                sink += Getters[i % GetterCount](language).size();
        });
    };
    const double regional = explicitly(QStringLiteral("de-AT"));
    const double fallback = explicitly(QStringLiteral("fr"));

    std::printf("texts: %d, in the user's table (%s): %d, others fall back to English\n",
                GetterCount, qPrintable(Texts::userLanguage()), hits);
    std::printf("bare QHash::value:        %8.1f ms\n", bare);
    std::printf("getters, user's language: %8.1f ms  ratio %.2f\n", user, user / bare);
    std::printf("getters, explicit \"de-AT\":%8.1f ms  ratio %.2f\n", regional, regional / bare);
    std::printf("getters, explicit \"fr\":   %8.1f ms  ratio %.2f\n", fallback, fallback / bare);
    std::printf("(checksum %lld)\n", static_cast<long long>(sink));
    const bool ok = user <= 2 * bare && regional <= 2 * bare && fallback <= 2 * bare;
    std::printf("%s: within 2x of the bare lookup\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
