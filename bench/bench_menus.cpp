// Times the sort popup's six choices, the categories window's open, add, rename and delete
// (with the main window's refills) and typing into the mail template editor, each against the
// same work done raw: the statements through prepare/bind/step, the preference writes as bare
// QSaveFile writes. Run on demand, offscreen:
//   cmake --build <build> --target bench_menus && QT_QPA_PLATFORM=offscreen <build>/bin/bench_menus
#include <sqlite3.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <functional>

#include "categories/WindowKategorien.h"
#include "categories/wNotify.h"
#include "contracts/ContMenu.h"
#include "controls/SortPopup.h"
#include "core/DatabaseSetup.h"
#include "core/Dialogs.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/Preferences.h"
#include "mainwindow/Window2.h"
#include "texts/Texts.h"
#include "support/Home.h"

namespace {

// 7919 shares no factor with this count, so the contract numbers i * 7919 % Contracts are shuffled
// without repeats: contract 1 gets N-7919, contract 2 gets N-5838.
constexpr int Contracts = 10000;
constexpr int Partners = 500;
constexpr int Categories = 200;
// The delete case depends on this: 5 window adds and 5 raw adds leave the 10 categories that 5
// window deletes and 5 raw deletes then use up.
constexpr int Runs = 5;
constexpr int Typed = 500;

// Returns the fastest of Runs passes, since other load on the machine can slow a pass but not
// speed it up. Whatever work changes is changed once per pass.
double millis(const std::function<void()> &work) {
    double best = 1e300;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

void readAll(const QString &sql, const QVariantList &values = {}) {
    platform::Statement st = Module1::db().prepare(sql);
    st.bindAll(values);
    qsizetype bytes = 0;
    while (st.step())
        for (int c = 0; c < st.columnCount(); ++c)
            bytes += st.text(c).size();
    // A sum of sizes is not negative, so this prints nothing; it gives the sum a use, so that the
    // reads cannot be dropped as dead code.
    if (bytes < 0)
        std::puts("");
}

// 30 ms against 20 ms prints 1.50 ok, 50 ms against 20 ms prints 2.50 TOO SLOW. The verdict does
// not affect the exit code.
void report(const QString &what, double ours, double baseline) {
    const double ratio = ours / baseline;
    std::printf("%-44s %9.2f ms   baseline %9.2f ms   ratio %.2f %s\n", qPrintable(what), ours,
                baseline, ratio, ratio <= 2.0 ? "ok" : "TOO SLOW");
}

void makeData() {
    // The connection goes before its folder does; the other way round an open handle would still
    // refer to the removed file.
    Module1::MyDB.reset();
    QDir(Module1::DataFolderPath()).removeRecursively();
    Module1::StartupDatabase();
    platform::Database &db = Module1::db();
    db.execute(QStringLiteral("DELETE FROM vertrag"));
    db.execute(QStringLiteral("DELETE FROM kategorie"));
    // One transaction for the 10,700 inserts, which SQLite would otherwise commit one by one.
    db.execute(QStringLiteral("BEGIN"));
    for (int i = 1; i <= Partners; ++i)
        db.execute(QStringLiteral("INSERT INTO vpartner (vpartner_id, vpartner_name) VALUES (?, ?)"),
                   {i, QStringLiteral("Partner %1").arg(i)});
    for (int i = 1; i <= Categories; ++i)
        db.execute(QStringLiteral("INSERT INTO kategorie (kat_id, kat_name) VALUES (?, ?)"),
                   {i, QStringLiteral("Category %1").arg(i)});
    // Remainders spread the values: contract 30 is 'E Contract 30' with partner 31 and category
    // 31, Einnahmen, inactive, beginning 2010-01-01. The year parts stay between 10 and 26, so two
    // digits suffice.
    for (int i = 1; i <= Contracts; ++i)
        db.execute(QStringLiteral("INSERT INTO vertrag (vID, vbezeichnung, vnummer, vpartner_id, "
                                  "kategorie_id, vperson, vtype, isinactive, beginn, k_termin) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {i, QStringLiteral("%1 Contract %2").arg(QChar(u'A' + i % 26)).arg(i),
                    QStringLiteral("N-%1").arg(i * 7919 % Contracts), 1 + i % Partners,
                    1 + i % Categories, QStringLiteral("Person %1").arg(i % 300),
                    i % 3 ? QStringLiteral("Ausgaben") : QStringLiteral("Einnahmen"),
                    i % 10 == 0 ? 1 : 0, QStringLiteral("20%1-01-01").arg(10 + i % 15),
                    QStringLiteral("20%1-06-01").arg(10 + i % 17)});
    db.execute(QStringLiteral("COMMIT"));
}

}  // namespace

int main(int argc, char **argv) {
    QTemporaryDir home;
    benchsupport::useHome(home.path(), QStringLiteral("/share"));
    QApplication app(argc, argv);
    makeData();
    Window2::registerAsMainWindow();
    Window2 *main = Window2::instance();
    // Fixed answers keep an unattended run from stopping at a dialog.
    Dialogs::setQuestionHandler([](const Dialogs::Question &) { return Dialogs::Answer::Yes; });
    Dialogs::setMessageHandler([](const QString &) {});

    // The sort popup
    myNSPopUpButtonMBSSort *popup = main->myPopUpSort();
    // The trailing space lets an ORDER BY clause be appended directly. IS NOT also keeps rows
    // where isinactive is NULL, which a plain inequality would drop.
    const QString head = QStringLiteral(
        "SELECT vertrag.vID, vertrag.vbezeichnung, vertrag.vnummer, vertrag.vperson, "
        "vertrag.abuid, vertrag.vpartner_id, vpartner.vpartner_name FROM vertrag LEFT JOIN "
        "vpartner ON vpartner.vpartner_id = vertrag.vpartner_id WHERE isinactive IS NOT '1' ");
    for (int entry = 0; entry < popup->count(); ++entry) {
        // Emitting the signal runs the popup's handlers without a mouse. SQLOrderString is read
        // after the passes, so the raw query sorts by the clause this entry has left there.
        const double ours = millis([&] { Q_EMIT popup->activated(entry); });
        const QString order = Module1::SQLOrderString;
        report(QStringLiteral("sort: ") + popup->itemText(entry), ours,
               millis([&] { readAll(head + order); }));
    }

    // The categories window. Its baseline is the statements an open and close really run,
    // caught once and run again raw; building the window's widgets has no raw counterpart.
    const QString load = QStringLiteral("SELECT * FROM kategorie ORDER BY kat_name");
    {
        // No event loop is running here, so a deferred deletion would stay queued. Sending those
        // events by hand carries it out, so that the next pass builds the window again.
        const auto openAndClose = [] {
            WindowKategorien::instance();
            WindowKategorien::existing()->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        QStringList statements;
        // SQLite calls the lambda as a statement starts and hands &statements back as its context.
        // The expanded SQL has the bound values written in, so it can be replayed without a value
        // list; its buffer must be released with sqlite3_free.
        sqlite3_trace_v2(
            Module1::db().handle(), SQLITE_TRACE_STMT,
            [](unsigned, void *into, void *statement, void *) {
                char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(statement));
                static_cast<QStringList *>(into)->append(QString::fromUtf8(sql));
                sqlite3_free(sql);
                return 0;
            },
            &statements);
        openAndClose();
        // Tracing has to stop before the replay: readAll would otherwise append to the list while
        // it is being looped over, and the timings would include the callback.
        sqlite3_trace_v2(Module1::db().handle(), 0, nullptr, nullptr);
        const double ours = millis(openAndClose);
        const double raw = millis([&] {
            for (const QString &sql : std::as_const(statements))
                readAll(sql);
        });
        std::printf("categories window open and close runs %lld statement(s):\n",
                    qlonglong(statements.size()));
        for (const QString &sql : std::as_const(statements))
            std::printf("    %s\n", qPrintable(sql));
        std::printf("%-44s %9.2f ms   baseline %9.2f ms   ratio %.0f (widgets built: no bound)\n",
                    "categories window open and close", ours, raw, ours / raw);
    }
    WindowKategorien *w = WindowKategorien::instance();
    {
        const double ours = millis([w] { w->SegmentedControl1_Action(0); });
        const double raw = millis([&] {
            Module1::db().execute(QStringLiteral("INSERT INTO kategorie (kat_name) VALUES (?)"),
                                  {QStringLiteral("New Category")});
            readAll(load);
            readAll(load);
        });
        report(QStringLiteral("category add (two refills)"), ours, raw);
    }
    {
        // Shared by both blocks so that each pass writes a name the row does not hold yet: R1 to
        // R5 through the window, then S6 to S10 raw.
        int n = 0;
        const double ours = millis([&] { w->ChangeCategoryName(3, QStringLiteral("R%1").arg(++n)); });
        const double raw = millis([&] {
            Module1::db().execute(QStringLiteral("UPDATE kategorie SET kat_name = ? WHERE kat_id = ?"),
                                  {QStringLiteral("S%1").arg(++n), 3});
            readAll(load);
        });
        report(QStringLiteral("category rename (one refill)"), ours, raw);
    }
    {
        // Unused categories: those the adds made.
        qint64 next = Categories + 1;
        // The counter runs on through both blocks: 201 to 205 go through the window, 206 to 210
        // raw. Contracts refer to categories 1 to 200, so the usage count for these ids is 0.
        const double ours = millis([&] {
            const qint64 id = next++;
            w->DeleteKategorie(QStringLiteral("New Category"), QString::number(id));
        });
        const double raw = millis([&] {
            const qint64 id = next++;
            readAll(QStringLiteral("SELECT COUNT(kategorie_id) AS anzahl FROM vertrag WHERE "
                                   "kategorie_id = ?"),
                    {id});
            Module1::db().execute(QStringLiteral("DELETE FROM kategorie WHERE kat_id = ?"), {id});
            readAll(load);
        });
        report(QStringLiteral("category delete (one refill)"), ours, raw);
    }
    w->close();

    // The template editor: every typed character writes the preferences.
    wNotify *editor = wNotify::instance();
    editor->taChange->setFocus();
    QElapsedTimer typing;
    typing.start();
    for (int i = 0; i < Typed; ++i)
        QTest::keyClick(editor->taChange, Qt::Key_A);
    const double ours = double(typing.nsecsElapsed()) / 1e6;
    // Read back after the last key, so the raw side writes the file at its final size in each of
    // its 500 saves.
    QFile written(Module1::PreferencesFilePath());
    written.open(QIODevice::ReadOnly);
    const QByteArray bytes = written.readAll();
    const QString bare = home.path() + QStringLiteral("/bare.json");
    QElapsedTimer saving;
    saving.start();
    for (int i = 0; i < Typed; ++i) {
        // QSaveFile writes to a temporary file and moves it over the target in commit(); without
        // the commit its destructor would discard the data.
        QSaveFile file(bare);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.commit();
    }
    report(QStringLiteral("500 characters typed, each written"), ours,
           double(saving.nsecsElapsed()) / 1e6);
    return 0;
}
