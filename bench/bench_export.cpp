// Times the CSV export of all contracts (the main window's ExportAll: the export list filled and
// the export dialog opened with its fields) on 10,000 contracts against a raw libsqlite3 SELECT
// of all contracts with their details, each column read as text.
// Run on demand: cmake --build <build> --target bench_export && <build>/bin/bench_export
#include <sqlite3.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "core/DatabaseSetup.h"
#include "core/Dialogs.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "mainwindow/StandInWindows.h"
#include "mainwindow/Window2.h"
#include "mainwindow/Window2Menu.h"

namespace {

constexpr int Contracts = 10000;
constexpr int Categories = 30;
constexpr int Runs = 5;

const char *const DetailsSelect =
    "SELECT vertrag.vbezeichnung, vertrag.vnummer, kat_name, vertrag.vperson, "
    "vertrag.kunden_nr, vertrag.beginn, vertrag.laufzeit, vertrag.kuendigungsfrist, k_termin, "
    "vertrag.auto_verlaengerung, vertrag.beitrag, vertrag.selbstbeteiligung, "
    "vertrag.zahlungsweise, vertrag.isinactive, vertrag.benutzer, vertrag.bemerkung FROM vertrag "
    "LEFT JOIN kategorie ON vertrag.kategorie_id = kategorie.kat_id ORDER BY vertrag.vbezeichnung "
    "ASC";

double medianMs(const std::function<void()> &work) {
    QList<double> times;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times.at(Runs / 2);
}

void fill(platform::Database &db) {
    db.execute(QStringLiteral("BEGIN"));
    db.execute(QStringLiteral("DELETE FROM vertrag"));
    for (int k = 1; k <= Categories; ++k)
        db.execute(
            QStringLiteral("INSERT OR REPLACE INTO kategorie (kat_id, kat_name) VALUES (?, ?)"),
            {k, QStringLiteral("Category %1").arg(k)});
    platform::Statement insert = db.prepare(QStringLiteral(
        "INSERT INTO vertrag (vID, vbezeichnung, vnummer, kategorie_id, vperson, kunden_nr, "
        "beginn, laufzeit, laufzeit_units, kuendigungsfrist, kfrist_units, k_termin, "
        "auto_verlaengerung, beitrag, selbstbeteiligung, zahlungsweise, isinactive, benutzer, "
        "bemerkung) VALUES (?, ?, ?, ?, ?, ?, '2020-01-01', 12, 3, 3, 3, '2024-10-01', 1, "
        "'19.99', '0', 'Monat', ?, 'user', 'A note on the contract')"));
    for (int i = 1; i <= Contracts; ++i) {
        insert.reset();
        insert.bindAll({i, QStringLiteral("Contract %1").arg(i, 5, 10, QLatin1Char('0')),
                        QStringLiteral("N-%1").arg(i), 1 + i % Categories,
                        QStringLiteral("Person %1").arg(i % 7), QStringLiteral("C%1").arg(i),
                        i % 10 == 0 ? 1 : 0});
        insert.exec();
    }
    db.execute(QStringLiteral("COMMIT"));
}

}  // namespace

int main(int argc, char **argv) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/share")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Dialogs::setMessageHandler(
        [](const QString &text) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); });
    if (!Module1::StartupDatabase())
        return 1;
    fill(Module1::db());
    Window2::registerAsMainWindow();
    Window2 *w = Window2::instance();

    const QByteArray path = Module1::DatabaseFilePath().toUtf8();
    const double raw = medianMs([&path] {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, DetailsSelect, -1, &st, nullptr);
        qsizetype bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < 16; ++c)
                bytes +=
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)))
                        .size();
        sqlite3_finalize(st);
        sqlite3_close(db);
        if (bytes == 0)
            std::fprintf(stderr, "no rows\n");
    });
    const double exportAll = medianMs([w] {
        if (wExport *open = wExport::existing()) {
            open->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        Window2Menu::ExportAll(*w);
    });
    const int rows = wExport::existing()->LBtoExport()->rows()->rowCount();

    std::printf("contracts: %d (rows exported: %d)\n", Contracts, rows);
    std::printf("raw SELECT of all contracts with details: %8.2f ms\n", raw);
    std::printf("ExportAll:                                %8.2f ms\n", exportAll);
    std::printf("ratio: %.2f (limit 3)\n", exportAll / raw);
    return 0;
}
