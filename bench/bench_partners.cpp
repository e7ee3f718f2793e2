// Times the partners window: opening it offscreen, the full-row save with the contract list's
// reload, add, duplicate and delete, each against its own statements run raw through
// prepare/bind/step (every column read as text) plus the raw SELECTs of the reloads it causes.
// 10,000 contracts as in bench_list, 2,000 partners. Run on demand, offscreen:
//   cmake --build <build> --target bench_partners && QT_QPA_PLATFORM=offscreen
//   <build>/bench/bench_partners
#include <sqlite3.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "contracts/ContMenu.h"
#include "core/DatabaseSetup.h"
#include "core/Dialogs.h"
#include "core/Module1.h"
#include "mainwindow/Window2.h"
#include "mainwindow/WindowToolbar.h"
#include "partners/WindowVPartner.h"
#include "platform/Database.h"
#include "support/Home.h"

namespace {

constexpr int Contracts = 10000;
// New partners get ids above this and contracts refer to 1 to 2000, so rows added later can be
// deleted without touching a contract.
constexpr int Partners = 2000;
// The adds and duplicates, timed and raw, make 4 * Runs partners, here ids 2001 to 2020. They must
// stay under Partners + 100, where the raw delete's rows begin, so Runs has to be below 25.
constexpr int Runs = 5;

// The before step runs ahead of each pass and outside the timer, to set up the state the pass
// needs; when left out it is empty and skipped. The fastest pass counts.
double millis(const std::function<void()> &work, const std::function<void()> &before = {}) {
    double best = 1e300;
    for (int i = 0; i < Runs; ++i) {
        if (before)
            before();
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

// Also runs writes: the first step carries out an INSERT, UPDATE or DELETE and yields no row, so
// the loop body is skipped.
void rawRun(const QString &sql, const QVariantList &values = {}) {
    platform::Statement st = Module1::db().prepare(sql);
    st.bindAll(values);
    qsizetype bytes = 0;
    while (st.step())
        for (int c = 0; c < st.columnCount(); ++c)
            bytes += st.text(c).size();
    // Cannot be true; using the sum keeps the column reads from being optimised away.
    if (bytes < 0)
        std::puts("");
}

void report(const char *what, double ours, double baseline) {
    const double ratio = ours / baseline;
    std::printf("%-40s %8.2f ms   baseline %8.2f ms   ratio %.2f %s\n", what, ours, baseline, ratio,
                ratio <= 2.0 ? "ok" : "TOO SLOW");
}

// The columns behind the 13 word lists; the open baseline runs one DISTINCT query for each.
const char *const Columns[] = {"vstrasse",
                               "vplz",
                               "vort",
                               "vland",
                               "vtelefon",
                               "vfax",
                               "vmail",
                               "vurl",
                               "berater",
                               "berater_telefon",
                               "berater_telefax",
                               "berater_email",
                               "berater_mobiltelefon"};

// Inserts fixed ids from 1, so it needs the empty home folder main has set up and can run once per
// database.
void makeData() {
    Module1::StartupDatabase();
    platform::Database &db = Module1::db();
    db.execute(QStringLiteral("BEGIN"));
    // The remainders set how long the word lists get: 300 values of vstrasse, 900 of vplz, 200 of
    // vort, 20 of vland and 400 of berater, while vtelefon, vmail and vurl differ per partner.
    for (int i = 1; i <= Partners; ++i)
        db.execute(
            QStringLiteral("INSERT INTO vpartner (vpartner_id, vpartner_name, vstrasse, "
                           "vplz, vort, vland, vtelefon, vmail, vurl, berater, notes) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {i, QStringLiteral("Partner %1").arg(i), QStringLiteral("Street %1").arg(i % 300),
             QStringLiteral("%1").arg(10000 + i % 900), QStringLiteral("City %1").arg(i % 200),
             QStringLiteral("Country %1").arg(i % 20), QStringLiteral("030 %1").arg(i),
             QStringLiteral("p%1@x.example").arg(i), QStringLiteral("p%1.example").arg(i),
             QStringLiteral("Agent %1").arg(i % 400), QStringLiteral("Notes of %1").arg(i)});
    // Each partner gets five contracts; partner 12 gets 11, 2011, 4011, 6011 and 8011. Every tenth
    // contract is marked inactive, which leaves 9,000 active ones.
    for (int i = 1; i <= Contracts; ++i)
        db.execute(QStringLiteral("INSERT INTO vertrag (vID, vbezeichnung, vnummer, vpartner_id, "
                                  "vperson, isinactive) VALUES (?, ?, ?, ?, ?, ?)"),
                   {i, QStringLiteral("%1 Contract %2").arg(QChar(u'A' + i % 26)).arg(i),
                    QStringLiteral("N-%1").arg(i), 1 + i % Partners,
                    QStringLiteral("Person %1").arg(i % 300), i % 10 == 0 ? 1 : 0});
    db.execute(QStringLiteral("COMMIT"));
}

}  // namespace

int main(int argc, char **argv) {
    QTemporaryDir home;
    benchsupport::useHome(home.path());
    QApplication app(argc, argv);
    makeData();
    Dialogs::setQuestionHandler([](const Dialogs::Question &) { return Dialogs::Answer::Yes; });
    Dialogs::setMessageHandler([](const QString &) {});
    Window2::registerAsMainWindow();
    Window2 *main = Window2::instance();
    // The same clause ends the raw list query below, so both sides sort alike.
    Module1::SQLOrderString = QStringLiteral("ORDER BY vertrag.vbezeichnung ASC");
    Module1::DataLoaded = false;
    main->ContMenu1()->GetAllContracts();
    // Contract 11 belongs to partner 12 (1 + 11 % 2000), the partner the save and duplicate cases
    // work on.
    main->ContMenu1()->SelectVertrag(11);
    Module1::DataLoaded = true;

    // Opening: the list and the 13 word lists.
    const double open = millis([] { WindowVPartner::instance(); },
                               [] {
                                   // Closes the window of the pass before, so that instance() has
                                   // to open one again. The first pass finds none, and the last
                                   // one's window stays open.
                                   if (WindowVPartner *w = WindowVPartner::existing()) {
                                       w->close();
                                       QApplication::processEvents();
                                   }
                               });
    const double openRaw = millis([] {
        rawRun(QStringLiteral("SELECT * FROM vpartner ORDER BY vpartner_name ASC"));
        // A column name cannot be bound as a value, so it is put into the text. With the partner
        // list this makes 14 statements.
        for (const char *c : Columns)
            rawRun(QStringLiteral("SELECT distinct %1 FROM vpartner ORDER BY %1")
                       .arg(QString::fromLatin1(c)));
    });
    report("open the window", open, openRaw);

    WindowVPartner *w = WindowVPartner::instance();
    // Finds the row by the id in its tag, because names sort as text and the position does not
    // follow from the id: Partner 10, Partner 100 and Partner 1000 come before Partner 11. An id
    // not listed leaves the selection as it was.
    const auto selectPartner = [w](qint64 id) {
        for (int r = 0; r < w->rows()->rowCount(); ++r)
            if (w->rows()->RowTag(r)->VpartnerID == id)
                w->ARListBoxVPartner->selectRow(r);
    };
    // What every write reloads: the partner list, the contract list and the partner popup.
    const QString list = QStringLiteral(
        "SELECT vertrag.vID, vertrag.vpartner_id, vertrag.vbezeichnung, "
        "vertrag.vnummer, vertrag.vperson, vertrag.abuid FROM vertrag WHERE "
        "isinactive IS NOT '1' ORDER BY vertrag.vbezeichnung ASC");
    const QString popup =
        QStringLiteral("SELECT vpartner_id, vpartner_name FROM vpartner ORDER BY vpartner_name");
    const QString names = QStringLiteral("SELECT * FROM vpartner ORDER BY vpartner_name ASC");
    const QString update = QStringLiteral(
        "UPDATE vpartner SET vpartner_name = ?, vstrasse = ?, vplz = ?, vort = ?, vland = ?, "
        "vtelefon = ?, vfax = ?, vmail = ?, vurl = ?, berater = ?, berater_email = ?, "
        "berater_telefon = ?, berater_telefax = ?, berater_mobiltelefon = ?, notes = ? WHERE "
        "vpartner_id = ?");
    // One value per placeholder in the order of the statement: 15 columns, then the id.
    const QVariantList values{"Partner 12", "a", "b", "c", "d", "e", "f", "g",
                              "h",          "i", "j", "k", "l", "m", "n", 12};

    selectPartner(12);
    int n = 0;
    const double save = millis([w] { w->Save(); },
                               [w, &n] {
                                   // New text on each pass gives Save a real change to store.
                                   w->taNotes->setPlainText(QStringLiteral("edit %1").arg(++n));
                                   w->setContentsChanged(true);
                               });
    const double saveRaw = millis([&] {
        rawRun(update, values);
        rawRun(popup);
        rawRun(list);
        rawRun(popup);
        rawRun(popup);
    });
    report("full-row save, the reloads written out", save, saveRaw);
    // The same save against the statements it really runs, caught once and replayed raw.
    QStringList statements;
    // Traces one extra save, outside the timed passes, so the callback adds nothing to their time.
    // The expanded SQL carries the bound values, which lets rawRun replay it without a value list;
    // the buffer has to be given back with sqlite3_free.
    sqlite3_trace_v2(
        Module1::db().handle(), SQLITE_TRACE_STMT,
        [](unsigned, void *into, void *statement, void *) {
            char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(statement));
            static_cast<QStringList *>(into)->append(QString::fromUtf8(sql));
            sqlite3_free(sql);
            return 0;
        },
        &statements);
    w->taNotes->setPlainText(QStringLiteral("edit %1").arg(++n));
    w->setContentsChanged(true);
    w->Save();
    // Must be off before the replay, since rawRun would add to the list being looped over.
    sqlite3_trace_v2(Module1::db().handle(), 0, nullptr, nullptr);
    std::printf("the save runs %lld statement(s):\n", qlonglong(statements.size()));
    for (const QString &sql : std::as_const(statements))
        std::printf("    %s\n", qPrintable(sql.left(110)));
    report("full-row save with contract reload", save, millis([&] {
               for (const QString &sql : std::as_const(statements))
                   rawRun(sql);
           }));

    const double add = millis([w] { w->AddVPartner(); });
    // A new partner belongs to no contract, so the contract list is not part of this baseline.
    const double addRaw = millis([&] {
        rawRun(QStringLiteral("INSERT INTO vpartner (vpartner_name) VALUES (?)"), {"New"});
        rawRun(names);
        rawRun(popup);
    });
    report("add", add, addRaw);

    // Selecting partner 12 again before each pass keeps the source of the copy the same.
    const double copy = millis([w] { w->DuplicateAndSaveVPartner(); }, [&] { selectPartner(12); });
    const double copyRaw = millis([&] {
        rawRun(QStringLiteral("INSERT INTO vpartner (vpartner_name, vstrasse, vplz, vort, "
                              "vtelefon, vfax, vmail, vurl, berater, berater_email, "
                              "berater_telefon, berater_telefax, berater_mobiltelefon) VALUES "
                              "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {"x", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"});
        rawRun(names);
        rawRun(popup);
    });
    report("duplicate", copy, copyRaw);

    // Deletes of partners no contract uses (the copies just made).
    qint64 victim = Partners + 1;
    // The untimed step advances the id first, so the passes delete 2002 to 2006.
    const double del = millis([&] { w->DeleteVPartner(victim); },
                              [&] {
                                  ++victim;
                                  selectPartner(victim);
                              });
    // The raw deletes remove real rows too: deleting nothing writes nothing to the file.
    for (int i = 0; i < Runs; ++i)
        rawRun(QStringLiteral("INSERT INTO vpartner (vpartner_id, vpartner_name) VALUES (?, ?)"),
               {Partners + 100 + i, QStringLiteral("Unused %1").arg(i)});
    qint64 rawVictim = Partners + 100;
    const double delRaw = millis([&] {
        rawRun(QStringLiteral("SELECT COUNT(vpartner_id) AS anzahl FROM vertrag WHERE "
                              "vpartner_id = ?"),
               {rawVictim});
        // The id moves on after its use here, so the count above and this delete see the same
        // partner: 2100 on the first pass, 2104 on the fifth.
        rawRun(QStringLiteral("DELETE FROM vpartner WHERE vpartner_id = ?"), {rawVictim++});
        rawRun(names);
        rawRun(popup);
    });
    report("delete", del, delRaw);
    return 0;
}
