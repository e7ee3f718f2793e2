// Times the contracts overview on 10,000 contracts (5 prices each, 2,000 address-book cards), or
// on the number given: the opening to its first painted rows and the reload, with partners from
// the table and from the address book, each against a raw SELECT of the same rows in the same run;
// three column sorts and the clipboard table; and prints the ratios.
// Run on demand: cmake --build <build> --target bench_overview && <build>/bin/bench_overview [n]
#include <sqlite3.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "controls/ARListBox.h"
#include "core/ClipboardTable.h"
#include "core/DatabaseSetup.h"
#include "core/Formatting.h"
#include "core/Module1.h"
#include "overview/OverviewTable.h"
#include "overview/WindowOverview.h"
#include "support/Home.h"
#include "support/Timing.h"
#include "support/Windows.h"

namespace {

// Not a constant, because main replaces it with the number on the command line; fill must run
// after that.
int Contracts = 10000;
constexpr int Partners = 200;
// Contracts name their card by i % Cards, which gives card-0 to card-1999, the same UIDs
// writeCards produces, so each contract has a card. At 10,000 contracts five share one.
constexpr int Cards = 2000;

using benchsupport::medianMs;

void fill(platform::Database &db) {
    db.execute(QStringLiteral("BEGIN"));
    for (const char *table : {"vertrag", "vpartner", "kategorie", "preise"})
        db.execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
    db.execute(QStringLiteral("INSERT INTO kategorie (kat_id, kat_name) VALUES (1, 'Home')"));
    for (int p = 1; p <= Partners; ++p)
        db.execute(QStringLiteral("INSERT INTO vpartner (vpartner_id, vpartner_name) VALUES (?, ?)"),
                   {p, QStringLiteral("Partner %1 & Co").arg(p)});
    // Prepared once and rerun for each contract. The twelve placeholders take the varying columns;
    // the category is fixed at 1, the one row put into kategorie above.
    platform::Statement insert = db.prepare(QStringLiteral(
        "INSERT INTO vertrag (vID, vbezeichnung, vnummer, kategorie_id, vpartner_id, abuid, vperson, "
        "kunden_nr, beginn, laufzeit, laufzeit_units, kuendigungsfrist, kfrist_units, k_termin, "
        "auto_verlaengerung, beitrag, selbstbeteiligung, zahlungsweise, isinactive, benutzer, "
        "bemerkung, vtype) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, 3, 3, '2024-10-01', ?, ?, '100', "
        "'Month', 0, 'user', 'A note on the contract', 'Ausgaben')"));
    platform::Statement price = db.prepare(
        QStringLiteral("INSERT INTO preise (vertrag_id, preis, datum) VALUES (?, ?, ?)"));
    for (int i = 1; i <= Contracts; ++i) {
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        insert.reset();
        // The remainder holds the start within 12,000 days of 2000-01-01, so it does not pass
        // 2032: contract 1 starts 37 days in, on 2000-02-07.
        const QDate start = QDate(2000, 1, 1).addDays((i * 37) % 12000);
        // The number in the name is padded to five digits, so text order matches numeric order,
        // and scrambled, so the ORDER BY has real sorting to do: at the default count contract 1
        // is 'Contract 07919' and contract 2 'Contract 05838'.
        insert.bindAll({i, QStringLiteral("Contract %1").arg((i * 7919) % Contracts, 5, 10, QLatin1Char('0')),
                        QStringLiteral("N-%1").arg(i), 1 + i % Partners,
                        QStringLiteral("card-%1").arg(i % Cards), QStringLiteral("Person %1").arg(i % 7),
                        QStringLiteral("C%1").arg(i), start.toString(Qt::ISODate), 1 + i % 24, i % 8,
                        i % 2, QString::number((i % 5000) / 7.0, 'f', 2)});
        insert.exec();
        for (int k = 0; k < 5; ++k) {
            price.reset();
            price.bindAll({i, 10.0 + k, QStringLiteral("2020-0%1-01 00:00:00").arg(k + 1)});
            price.exec();
        }
    }
    db.execute(QStringLiteral("COMMIT"));
}

void writeCards(const QString &folder) {
    QDir().mkpath(folder);
    for (int i = 0; i < Cards; ++i) {
        // arg(i) fills every %1 in the text at once, so card 7 has UID card-7, Family7 and Firm 7.
        // The file is flushed and closed as f goes out of scope.
        QFile f(folder + QStringLiteral("/card-%1.vcf").arg(i));
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:card-%1\r\nN:Family%1;Given;;;\r\n"
                               "FN:Given Family%1\r\nORG:Firm %1\r\nEND:VCARD\r\n")
                    .arg(i)
                    .toUtf8());
    }
}

// The load's statement with the partner join, every column read as text.
const char *const OverviewSelect =
    "SELECT vertrag.vID, vertrag.vpartner_id, vertrag.vbezeichnung, vertrag.vnummer, "
    "vertrag.vperson, vertrag.beginn, vertrag.laufzeit, vertrag.beitrag, "
    "vertrag.kuendigungsfrist, vertrag.benutzer, vertrag.abuid, vertrag.laufzeit_units, "
    "vertrag.selbstbeteiligung, vertrag.kennwort, vertrag.bemerkung, "
    "vertrag.auto_verlaengerung, vertrag.kfrist_units, vertrag.zahlungsweise, "
    "vertrag.kunden_nr, vertrag.k_termin, kategorie.kat_name, vpartner.vpartner_name FROM vertrag "
    "LEFT JOIN kategorie ON vertrag.kategorie_id = kategorie.kat_id LEFT JOIN vpartner ON "
    "vertrag.vpartner_id = vpartner.vpartner_id WHERE isinactive IS NOT '1' "
    "ORDER BY vertrag.vbezeichnung ASC";

// Every column read into a QString.
void rawSelect(sqlite3 *db) {
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, OverviewSelect, -1, &st, nullptr);
    QStringList keep;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(st);
        for (int c = 0; c < columns; ++c) {
            // The pointer is SQLite's own and lasts until the next step at most, so the text is
            // copied into a QString straight away. A NULL column gives a null pointer, read here
            // as empty text.
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
            keep << QString::fromUtf8(text ? text : "");
        }
        // Dropping the strings row by row keeps the memory at one row's 22 values however many
        // contracts there are.
        keep.clear();
    }
    sqlite3_finalize(st);
}

void ratio(const char *what, double ms, double baseline, double limit) {
    std::printf("%-34s %9.1f ms  baseline %9.1f ms  ratio %5.2f (limit %.1f)\n", what, ms, baseline,
                ms / baseline, limit);
}

}  // namespace

int main(int argc, char **argv) {
    QTemporaryDir home;
    benchsupport::useHome(home.path(), QStringLiteral("/share"));
    const QString cards = home.path() + QStringLiteral("/contacts");
    qputenv("PACTILO_CONTACTS_DIR", cards.toLocal8Bit());
    // Has to come before the QApplication constructor, which picks the platform plugin. A platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // QApplication has by now taken out the options it knows itself. Text that is not a number
    // converts to 0 and becomes 1, as does a negative count.
    if (argc > 1)
        Contracts = std::max(1, QString::fromLocal8Bit(argv[1]).toInt());
    if (!Module1::StartupDatabase())
        return 1;
    fill(Module1::db());
    writeCards(cards);
    sqlite3 *raw = Module1::db().handle();
    Module1::CurrencySymbol = Module1::DefaultCurrency = QStringLiteral("€");

    const double select = medianMs([&] { rawSelect(raw); });
    std::printf("%d contracts; baseline: a raw SELECT of the overview's rows, every column read "
                "into a QString (%.1f ms)\n",
                Contracts, select);

    const auto open = [] { return WindowOverview::instance()->LBVertraege()->viewport(); };
    const auto close = [] { WindowOverview::existing()->close(); };
    const auto baseline = [&] { rawSelect(raw); };
    const auto reload = [] { WindowOverview::existing()->GetAllContracts(QString()); };
    // The table pass goes first, the address book second; both flags change before the window is
    // opened, so the opening and the reload see the same source.
    for (const bool contacts : {false, true}) {
        Module1::AllowContactsAccess = Module1::UsemacOSContacts = contacts;
        const char *const source = contacts ? "contacts" : "table";
        const benchsupport::Paired opening = benchsupport::openingMs(open, close, baseline);
        ratio(qPrintable(QStringLiteral("open, partners from the %1").arg(QLatin1String(source))),
              opening.ms, opening.baseline, 2.0);
        // reload works through existing(), so a window has to be open before it is timed.
        open();
        const benchsupport::Paired refill = benchsupport::pairedMs(reload, baseline);
        ratio(qPrintable(QStringLiteral("reload, partners from the %1").arg(QLatin1String(source))),
              refill.ms, refill.baseline, 2.0);
        std::printf("statements per fill: %d\n", benchsupport::statementsOf(raw, reload));
        // The second pass has to open a fresh window with contacts switched on. After that pass it
        // stays open, because the sorts and the clipboard case use it.
        if (!contacts)
            close();
    }
    WindowOverview *w = WindowOverview::existing();
    std::printf("rows %d, partner of row 0: %s\n", w->rowCount(), qPrintable(w->cell(0, 3)));

    for (const auto &[name, column] : {std::pair{"sort by fee", int(OverviewColumn::Fee)},
                                       std::pair{"sort by start date", int(OverviewColumn::StartDate)},
                                       std::pair{"sort by term", int(OverviewColumn::Term)}}) {
        // Flipping the direction after each pass means a repeated sort is not handed rows already
        // in the order it asks for.
        bool descending = false;
        const double sort = medianMs([&] {
            w->rows()->sortBy(column, descending);
            descending = !descending;
        });
        // The bound is 1.0: sorting the loaded rows should take no longer than reading them again
        // from the database.
        ratio(name, sort, select, 1.0);
    }

    QString text;
    const double copy = medianMs([&] {
        const QList<OverviewRow> &rows = w->rows()->rows();
        ClipboardTable t;
        t.headings = w->rows()->headings();
        t.rowCount = int(rows.size());
        // Looks a cell up on demand. It refers to rows, so t must not outlive this block. The
        // renewal column comes from the flag as 1 or 0, the others from the stored cell text.
        t.field = [&rows](int row, int column) {
            const OverviewRow &r = rows.at(row);
            if (column == OverviewColumn::Renewal)
                return r.renews ? QStringLiteral("1") : QStringLiteral("0");
            return r.cells[size_t(column)];
        };
        text = t.text();
    });
    // The plain cost of a tab-separated table: join the cells of a row, then the rows, with no
    // lookup per cell.
    const double join = medianMs([&] {
        QStringList lines;
        lines << w->rows()->headings().join(QLatin1Char('\t'));
        for (const OverviewRow &r : w->rows()->rows())
            lines << QStringList(r.cells.begin(), r.cells.end()).join(QLatin1Char('\t'));
        text = lines.join(QLatin1Char('\n'));
    });
    ratio("clipboard table", copy, join, 2.0);
    return 0;
}
