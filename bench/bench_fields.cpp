// Times the contract name field: loading 10,000 names against a raw SELECT DISTINCT through
// libsqlite3, and one keystroke against a bare prefix scan of the same words.
// Run on demand: cmake --build <build> --target bench_fields && <build>/bin/bench_fields
#include <sqlite3.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "controls/tfChangeContractBezeichnung.h"
#include "core/Module1.h"

namespace {

// Fills a throwaway database with generated names, then times the field's own load and keystroke
// handling against bare equivalents and prints a ratio for both. The order of the sections
// matters: Module1::MyDB must be set before the load, and the load fills field.Words, which the
// keystroke section then searches. Each section checks its outcome before it reports, and a failed
// check ends the run with exit code 1. A ratio above its limit prints TOO SLOW but leaves the exit
// code at 0.
constexpr int Names = 10000;

// Minimal host for the field: it records the change notice in marked, which main reads to tell
// that the key events arrived, and reports a save as successful without doing one.
class BenchHost : public NameFieldHost {
public:
    void setContentsChanged(bool changed) override { marked = changed; }
    bool SaveVertrag() override { return true; }
    void UpdateTermin() override {}
    bool marked = false;
};

// The fastest of several runs, in microseconds.
double bestOf(int runs, const std::function<void()> &work) {
    // Larger than any real timing, so the first run replaces it.
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1000.0);
    }
    return best;
}

QString randomName(QRandomGenerator &random) {
    static const char *const syllables[] = {"ver",  "trag",    "haus",  "rat",   "strom", "gas",
                                            "kfz",  "leben",   "bau",   "spar",  "netz",  "mobil",
                                            "haft", "pflicht", "rente", "wasser"};
    QString name;
    // bounded(3) yields 0 to 2, so a name has two to four syllables and is never empty when its
    // first letter is raised below. Names can repeat, which is why the word count is printed
    // rather than assumed to be 10,000.
    const int parts = 2 + random.bounded(3);
    for (int i = 0; i < parts; ++i)
        name += QString::fromLatin1(syllables[random.bounded(16)]);
    name[0] = name[0].toUpper();
    return name + QLatin1Char(' ') + QString::number(random.bounded(100000));
}

void report(const char *what, double ours, double baseline, double allowed) {
    const double ratio = ours / baseline;
    std::printf("%-34s %10.1f us   baseline %10.1f us   ratio %.2f (allowed %.1f) %s\n", what, ours,
                baseline, ratio, allowed, ratio <= allowed ? "ok" : "TOO SLOW");
}

}  // namespace

int main(int argc, char **argv) {
    // Must precede QApplication, which picks its platform plugin on construction. A value already
    // set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("contract.rsd"));

    auto db = std::make_shared<platform::Database>(path);
    if (!db->connect(true) ||
        !db->execute(QStringLiteral("CREATE TABLE vertrag (vID integer, vbezeichnung text)"))) {
        std::fprintf(stderr, "cannot make the database\n");
        return 1;
    }
    db->execute(QStringLiteral("BEGIN"));
    // The fixed seed gives the same names on every run, which keeps timings comparable.
    QRandomGenerator random(7);
    platform::Statement insert =
        db->prepare(QStringLiteral("INSERT INTO vertrag (vID, vbezeichnung) VALUES (?, ?)"));
    for (int i = 1; i <= Names; ++i) {
        insert.reset();
        insert.bind(1, i).bind(2, randomName(random));
        insert.exec();
    }
    db->execute(QStringLiteral("COMMIT"));
    Module1::MyDB = db;

    // Loading the words.
    tfChangeContractBezeichnung field;
    const double load = bestOf(15, [&field] {
        Module1::MakeAutoCompleteCName(&field, Module1::AutoCompleteColumn::vbezeichnung);
    });
    sqlite3 *raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    QStringList rawWords;
    const double rawLoad = bestOf(15, [raw, &rawWords] {
        sqlite3_stmt *st = nullptr;
        // ORDER BY is needed because the comparison with field.Words below also checks the order
        // of the words.
        sqlite3_prepare_v2(raw, "SELECT DISTINCT vbezeichnung FROM vertrag ORDER BY vbezeichnung",
                           -1, &st, nullptr);
        QStringList words;
        while (sqlite3_step(st) == SQLITE_ROW)
            words << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)),
                                       sqlite3_column_bytes(st, 0));
        sqlite3_finalize(st);
        rawWords = std::move(words);
    });
    sqlite3_close(raw);
    if (field.Words != rawWords) {
        std::fprintf(stderr, "the field's words differ from the raw query\n");
        return 1;
    }
    std::printf("%lld words\n", static_cast<long long>(field.Words.size()));
    report("load 10,000 names", load, rawLoad, 1.5);

    // One keystroke that matches no word, so the whole list is scanned, as a user's typing
    // after the last proposal does.
    BenchHost host;
    field.MyWin = &host;
    Module1::DataLoaded = true;
    // Of the syllables only "ver" starts with v, so a name starting with V goes on with "er" and
    // "Vx" cannot match.
    const QString typed = QStringLiteral("Vx");
    constexpr int Keys = 200;
    double oursPerKey = 1e300;
    for (int run = 0; run < 5; ++run) {
        qint64 total = 0;
        for (int i = 0; i < Keys; ++i) {
            // Done before the timer starts, so that each measured keystroke begins with "V" and
            // has the same work to do.
            field.setText(QStringLiteral("V"));
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QElapsedTimer timer;
            timer.start();
            QApplication::sendEvent(&field, &press);
            QApplication::sendEvent(&field, &release);
            total += timer.nsecsElapsed();
        }
        // Each pass gives the mean of 200 keystrokes, and the lowest of the five means counts. The
        // scan below likewise covers 200 searches and is divided by Keys for its report.
        oursPerKey = std::min(oursPerKey, total / 1000.0 / Keys);
    }
    if (field.text() != typed || !host.marked) {
        std::fprintf(stderr, "the keystroke did not reach the field\n");
        return 1;
    }
    const QStringList &words = field.Words;
    qsizetype found = 0;
    const double scan = bestOf(5, [&words, &typed, &found] {
        for (int i = 0; i < Keys; ++i) {
            found = -1;
            for (qsizetype w = 0; w < words.size(); ++w) {
                if (words.at(w).startsWith(typed, Qt::CaseInsensitive)) {
                    found = w;
                    break;
                }
            }
        }
    });
    if (found != -1) {
        std::fprintf(stderr, "the scan found a word\n");
        return 1;
    }
    report("one keystroke", oursPerKey, scan / Keys, 2.0);
    // Gives up the global share. The remaining locals go in reverse order of declaration: the
    // statement before db, and db before the temporary folder.
    Module1::MyDB.reset();
    return 0;
}
