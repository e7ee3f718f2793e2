// Times the CSV import against bare baselines in the same run: the import of 10,000 rows (core
// function, rows to commit) against a bare prepared INSERT of the same converted rows in one
// transaction; a re-read of the file window (read, parse, model reset, column fit) against
// readAll + QString::split per line + a bare horizontalAdvance loop; the preview's rebuild
// against copying the same cells between two plain tables; the decoding of a 10 MB file, in
// UTF-8 and in Windows-1252, into the UTF-8 the table keeps, against QStringDecoder of that
// encoding over the same bytes. Then the steps as the user starts them, at 10,000 rows and with a
// file of 50 MB (369,075 such rows, in a process of its own): taking the file (reading it and
// fitting the list's columns), the preview (its rebuild and fit) and the import, each timed whole
// with the longest stall of the windows (a 10 ms timer on the main thread), against the same step
// done bare on the main thread as before (every cell measured for the fit, the rows written by
// the import's core); the fit's widths against those of every cell measured; the file window's
// reading against Python's csv module reading the same file into rows; and the peak memory from
// the reading to the import against the file's size. Bounds: the windows stall at most 100 ms,
// and a step takes at most 1.2x its bare run. Database: 10,000 contracts, 50 categories, 200
// partners; file: 16 columns, 80 category names (20 new); contracts and rows both the number
// given instead. Run on demand, offscreen:
//   cmake --build <build> --target bench_csv_import && QT_QPA_PLATFORM=offscreen
//   <build>/bin/bench_csv_import [n]
#include <sqlite3.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QProcess>
#include <QPushButton>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTableView>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "controls/ARListBox.h"
#include "core/ContractIds.h"
#include "core/DatabaseSetup.h"
#include "core/Dialogs.h"
#include "core/Module1.h"
#include "core/ModuleCSV.h"
#include "importexport/CsvImportContracts.h"
#include "importexport/CsvImportReader.h"
#include "importexport/CsvTableModel.h"
#include "importexport/ModuleCSVImport.h"
#include "importexport/wCSVImporter.h"
#include "importexport/wCSVPreview.h"
#include "importexport/wImport.h"
#include "platform/LongWork.h"
#include "support/Home.h"
#include "support/Timing.h"
#include "texts/Texts.h"

namespace {

int Contracts = 10000;
constexpr int Categories = 50;
constexpr int Partners = 200;
int FileRows = 10000;
constexpr int Runs = 3;

double millis(const std::function<void()> &work, const std::function<void()> &reset = {}) {
    double best = 1e300;
    for (int i = 0; i < Runs; ++i) {
        if (reset)
            reset();
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

void report(const char *what, double ours, double baseline, double bound) {
    const double ratio = ours / baseline;
    std::printf("%-34s %8.2f ms   baseline %8.2f ms   ratio %.2f (bound %.1f) %s\n", what, ours,
                baseline, ratio, bound, ratio <= bound ? "ok" : "TOO SLOW");
}

void makeDatabase() {
    if (!Module1::StartupDatabase())
        std::exit(1);
    platform::Database &db = Module1::db();
    db.execute(QStringLiteral("DELETE FROM vertrag"));
    db.execute(QStringLiteral("DELETE FROM kategorie"));
    db.execute(QStringLiteral("DELETE FROM vpartner"));
    db.execute(QStringLiteral("BEGIN"));
    for (int i = 1; i <= Categories; ++i)
        db.execute(QStringLiteral("INSERT INTO kategorie VALUES (?, ?)"),
                   {i, QStringLiteral("Category %1").arg(i)});
    for (int i = 1; i <= Partners; ++i)
        db.execute(
            QStringLiteral("INSERT INTO vpartner (vpartner_id, vpartner_name) VALUES (?, ?)"),
            {i, QStringLiteral("Partner %1").arg(i)});
    for (int i = 1; i <= Contracts; ++i)
        db.execute(QStringLiteral("INSERT INTO vertrag (vID, vbezeichnung, kategorie_id, "
                                  "vpartner_id, beitrag, beginn) VALUES (?, ?, ?, ?, ?, ?)"),
                   {i, QStringLiteral("Contract %1").arg(i), 1 + i % Categories, 1 + i % Partners,
                    QStringLiteral("12.5"), QStringLiteral("2020-01-01")});
    db.execute(QStringLiteral("COMMIT"));
}

// 60 existing category names in another letter case and 20 new ones; dates in the short
// format and as ISO, numbers in the locale's form.
QString fileRow(int i, const QString &name = QStringLiteral("Imported %1")) {
    const int c = i % 80;
    const QString category = c < 60 ? QStringLiteral("CATEGORY %1").arg(1 + c % Categories)
                                    : QStringLiteral("New category %1").arg(c);
    return QStringList{name.arg(i),
                       QStringLiteral("N-%1").arg(i),
                       category,
                       QStringLiteral("Person %1").arg(i % 7),
                       QStringLiteral("K%1").arg(i),
                       QStringLiteral("partner %1").arg(1 + i % 250),
                       i % 2 ? QStringLiteral("3/15/2021") : QStringLiteral("2021-03-15"),
                       QStringLiteral("1 year"),
                       i % 3 ? QStringLiteral("TRUE") : QStringLiteral("0"),
                       QStringLiteral("1,234.5"),
                       QStringLiteral("100"),
                       QStringLiteral("Monthly"),
                       QStringLiteral("3 months"),
                       i % 2 ? QStringLiteral("12/31/2025") : QString(),
                       QStringLiteral("user"),
                       QStringLiteral("0")}
        .join(QLatin1Char(';'));
}

QByteArray makeFile() {
    QStringList lines{CsvImport::ImportFieldNames().join(QLatin1Char(';'))};
    for (int i = 0; i < FileRows; ++i)
        lines << fileRow(i);
    return lines.join(QLatin1Char('\n')).toUtf8() + '\n';
}

// Rows of names and notes with umlauts, about 10 MB.
QString decodingText() {
    const QString row = QString::fromUtf16(
        u"Müller & Söhne %1;Straße 12, Köln;Prämie für das Jahr;1.234,50;2021-03-15;"
        u"Kündigung zum Quartalsende\r\n");
    QString text;
    for (int i = 0; text.size() < 10'000'000; ++i)
        text += row.arg(i);
    return text;
}

// Our decoding of the bytes against Qt's decoder of their encoding over the same bytes.
void reportDecoding(const char *what, const QByteArray &bytes, const char *encoding) {
    qsizetype chars = CsvImportReader::decode(bytes).text.size();  // warms the heap's pages
    const double ours = millis([&] { chars += CsvImportReader::decode(bytes).text.size(); });
    const double baseline = millis([&] {
        QStringDecoder decoder(encoding);
        chars += QString(decoder.decode(bytes)).size();
    });
    if (chars == 0)
        std::puts("");
    report(what, ours, baseline, 1.5);
}

// Removes what an import added.
void undoImport() {
    platform::Database &db = Module1::db();
    db.execute(QStringLiteral("DELETE FROM vertrag WHERE vID > ?"), {Contracts});
    db.execute(QStringLiteral("DELETE FROM kategorie WHERE kat_id > ?"), {Categories});
    db.execute(QStringLiteral("DELETE FROM vpartner WHERE vpartner_id > ?"), {Partners});
}

struct BareTimes {
    double insert = 0;   // the converted rows through libsqlite3 alone
    double convert = 0;  // converting them beforehand, which the insert's clock leaves out
};

// The same rows as the import writes them, converted beforehand, through libsqlite3 alone.
BareTimes bareInsert(const QList<QStringList> &rows, const CsvImport::ValueRules &rules) {
    struct Converted {
        QByteArray text[12];
        qint64 numbers[5];
    };
    const auto convert = [&rules](const QStringList &r) {
        Converted c;
        const int textColumns[] = {0, 1, 3, 4, 7, 11, 12, 14};
        for (int k = 0; k < 8; ++k)
            c.text[k] = r.at(textColumns[k]).toUtf8();
        c.text[8] = rules.dateText(r.at(6)).value_or(QString()).toUtf8();
        c.text[9] = rules.dateText(r.at(13)).value_or(QString()).toUtf8();
        c.text[10] = rules.amount(r.at(9)).value_or(QStringLiteral("0")).toUtf8();
        c.text[11] = rules.amount(r.at(10)).value_or(QStringLiteral("0")).toUtf8();
        c.numbers[0] = 3;
        c.numbers[1] = 4;
        c.numbers[2] = rules.flag(r.at(8)).value_or(0);
        c.numbers[3] = rules.flag(r.at(15)).value_or(0);
        return c;
    };
    QList<Converted> converted;
    for (const QStringList &r : rows)
        converted << convert(r);
    // The conversion alone, each row's values made and let go as the import does.
    BareTimes times;
    qsizetype bytes = 0;
    times.convert = millis([&] {
        for (const QStringList &r : rows)
            bytes += convert(r).text[0].size();
    });
    if (bytes < 0)
        std::puts("");
    sqlite3 *db = Module1::db().handle();
    times.insert = millis(
        [&] {
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db,
                               "INSERT INTO vertrag (vID, vbezeichnung, vnummer, kategorie_id, "
                               "vperson, kunden_nr, vpartner_id, beginn, laufzeit, "
                               "auto_verlaengerung, beitrag, selbstbeteiligung, zahlungsweise, "
                               "kuendigungsfrist, k_termin, benutzer, isinactive) VALUES (?, ?, ?, "
                               "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                               -1, &st, nullptr);
            qint64 id = Contracts + 1;
            const auto text = [st](int i, const QByteArray &b) {
                sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_STATIC);
            };
            for (const Converted &c : converted) {
                sqlite3_bind_int64(st, 1, id++);
                text(2, c.text[0]);
                text(3, c.text[1]);
                sqlite3_bind_int64(st, 4, c.numbers[0]);
                text(5, c.text[2]);
                text(6, c.text[3]);
                sqlite3_bind_int64(st, 7, c.numbers[1]);
                text(8, c.text[8]);
                text(9, c.text[4]);
                sqlite3_bind_int64(st, 10, c.numbers[2]);
                text(11, c.text[10]);
                text(12, c.text[11]);
                text(13, c.text[5]);
                text(14, c.text[6]);
                text(15, c.text[9]);
                text(16, c.text[7]);
                sqlite3_bind_int64(st, 17, c.numbers[3]);
                sqlite3_step(st);
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        },
        undoImport);
    return times;
}

constexpr int BigFileRows = 369075;

// About 50 MB.
QByteArray makeBigFile() {
    QByteArray bytes = CsvImport::ImportFieldNames().join(QLatin1Char(';')).toUtf8() + '\n';
    bytes.reserve(51'000'000);
    for (int i = 0; i < BigFileRows; ++i)
        bytes += fileRow(i, QStringLiteral("Imported policy %1")).toUtf8() + '\n';
    return bytes;
}

// What the process holds now ("VmRSS:") or has held at most ("VmHWM:"), in bytes.
qint64 memory(const char *key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

// Python's csv module reading the file into a list of rows, the best of Runs, in ms.
double pythonReading(const QString &path) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv,sys,time\n"
                                 "best=1e9\n"
                                 "for _ in range(%1):\n"
                                 "  t=time.perf_counter()\n"
                                 "  with open(sys.argv[1],encoding='utf-8',newline='') as f:\n"
                                 "    rows=list(csv.reader(f,delimiter=';'))\n"
                                 "  best=min(best,time.perf_counter()-t)\n"
                                 "  del rows\n"
                                 "print(best*1000)\n")
                      .arg(Runs),
                  path});
    python.waitForFinished(-1);
    return python.readAllStandardOutput().trimmed().toDouble();
}

double since(QElapsedTimer &timer) {
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    return ms;
}

// The widths of every cell measured, as the fit did before.
QList<int> everyCellMeasured(const QFont &font, const CsvTableModel::Shown &shown) {
    const QFontMetricsF metrics(font);
    QList<int> widths;
    for (int c = 0; c < shown.columnCount(); ++c) {
        const QString heading = shown.heading(c);
        if (heading == QLatin1String(":")) {
            widths << 0;
            continue;
        }
        int widest = int(std::trunc(metrics.horizontalAdvance(heading)));
        for (int r = 0; r < shown.rowCount(); ++r)
            widest = std::max(widest, int(std::trunc(metrics.horizontalAdvance(shown.text(r, c)))));
        widths << std::max(widest, 25) + 15;
    }
    return widths;
}

QString joined(const QList<int> &widths) {
    QStringList parts;
    for (const int w : widths)
        parts << QString::number(w);
    return parts.join(QLatin1Char(','));
}

int over = 0;

void reportStep(const QByteArray &what, const std::vector<double> &ours, double stall,
                const std::vector<double> &bare, double bareStall) {
    if (!benchsupport::reportAgainstBare(what.constData(), "as before", ours, stall, bare,
                                         bareStall, 1.2, 100))
        ++over;
}

// The file's steps as the user starts them against the same steps done bare on the main thread,
// in turns. With a peak, the first run's steps alone count for it: the process's peak memory from
// the reading to the import.
void userSteps(const QString &path, const char *size, int runs, qint64 *peak = nullptr) {
    const CsvImport::ValueRules rules(QLocale(), LanguageImport::langTrue(),
                                      LanguageImport::langFalse());
    const QStringList headings = CsvImport::ImportFieldNames();
    QList<int> columns;
    for (int i = 0; i < CsvImport::FieldCount; ++i)
        columns << i;
    std::vector<double> take, takeBare, preview, previewBare, import, importBare;
    double takeStall = 0, takeBareStall = 0, previewStall = 0, previewBareStall = 0;
    double importStall = 0, importBareStall = 0;
    QString fitted, measured;
    const auto keep = [](std::vector<double> &times, double &stall, const benchsupport::Run &run) {
        times.push_back(run.totalMs);
        stall = std::max(stall, run.stallMs);
    };
    for (int i = 0; i < runs; ++i) {
        Module1::LoadContractIdFloor();
        wCSVImporter *window = wCSVImporter::instance();
        window->Show();
        QCoreApplication::processEvents();
        keep(take, takeStall, benchsupport::timed([&] { window->ImageWell1_DropObject(path); }));
        fitted = window->LBImport()->ColumnWidths();
        const QFont font = window->LBImport()->font();
        wImport *assignment = wImport::instance();
        assignment->Show();
        assignment->startAssignment(headings);
        assignment->pbMoveAllFieldsImport()->click();
        keep(preview, previewStall,
             benchsupport::timed([&] { assignment->pbCSVImport()->click(); }));
        wCSVPreview *shown = wCSVPreview::existing();
        // The user sees the preview before pressing its import button.
        QCoreApplication::processEvents();
        keep(import, importStall, benchsupport::timed([&] { shown->PushButtonImport()->click(); }));
        if (peak && i == 0)
            *peak = memory("VmHWM:");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        undoImport();

        // As before: each step whole on the main thread.
        Module1::LoadContractIdFloor();
        wCSVImporter::instance()->Show();
        keep(takeBare, takeBareStall, benchsupport::timed([&] {
                 ModuleCSVImport::RawTable.clearRows();
                 QFile file(path);
                 file.open(QIODevice::ReadOnly);
                 CsvImportReader::Reading reading =
                     CsvImportReader::read(file.readAll(), QStringLiteral(";"), QString());
                 ModuleCSVImport::RawTable = std::move(reading.table);
                 measured = joined(
                     everyCellMeasured(font, CsvTableModel::Shown(ModuleCSVImport::RawTable)));
             }));
        wImport::instance()->Show();
        wCSVPreview *bare = wCSVPreview::instance();
        bare->Show();
        keep(previewBare, previewBareStall, benchsupport::timed([&] {
                 bare->CSVPreview(headings, columns);
                 everyCellMeasured(
                     font, static_cast<const CsvTableModel *>(bare->LBImport()->model())->shown());
             }));
        const auto *rows = static_cast<const CsvTableModel *>(bare->LBImport()->model());
        QCoreApplication::processEvents();
        // With the message and the closing of the windows that followed it.
        keep(importBare, importBareStall, benchsupport::timed([&] {
                 const int written =
                     CsvImport::ImportContracts(
                         rows->rowCount(),
                         [rows](int row, int field) { return rows->text(row, field); }, rules)
                         .written;
                 Dialogs::showMessage(QString::number(written) +
                                      LanguageImport::langEntriesImported());
                 wImport::existing()->close();
                 wCSVImporter::existing()->close();
                 bare->close();
             }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        undoImport();
    }
    const auto label = [size](const char *what) -> QByteArray {
        return QByteArray(what) + ' ' + QByteArray(size);
    };
    reportStep(label("take file"), take, takeStall, takeBare, takeBareStall);
    reportStep(label("preview"), preview, previewStall, previewBare, previewBareStall);
    reportStep(label("import"), import, importStall, importBare, importBareStall);
    const bool same = fitted == measured;
    if (!same)
        ++over;
    std::printf("%-22s %s\n", label("fitted widths").constData(),
                same ? "equal to every cell measured"
                     : qPrintable(QStringLiteral("DIFFER: %1 against %2").arg(fitted, measured)));
}

// The big file through the windows, in this process alone: its peak memory is the file's.
int bigFile(const QString &path) {
    if (!Module1::StartupDatabase())
        return 1;
    Dialogs::setMessageHandler([](const QString &) {});
    const qint64 size = QFileInfo(path).size();
    QCoreApplication::processEvents();

    // The reading and the fit alone, bare.
    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    CsvImportReader::Reading reading =
        CsvImportReader::read(file.readAll(), QStringLiteral(";"), QString());
    const double read = since(timer);
    const CsvTableModel::Shown shown(reading.table);
    platform::LongWork work;
    const QList<int> widths = shown.fitWidths(ARListBoxCSVFit().font(), work);
    const double fit = since(timer);
    const QList<int> measured = everyCellMeasured(ARListBoxCSVFit().font(), shown);
    const double fitBefore = since(timer);
    const int rows = reading.table.rowCount();
    reading = {};
    const double python = pythonReading(path);
    std::printf("big file: %d rows of %.1f MB\n", rows, size / 1e6);
    report("read 50 MB (vs Python's csv)", read, python, 2.0);
    report("column fit 50 MB (vs every cell)", fit, fitBefore, 1.0);
    if (widths != measured)
        ++over;
    std::printf("%-34s %s\n", "column fit 50 MB widths",
                widths == measured ? "equal to every cell measured" : "DIFFER");

    const qint64 before = memory("VmRSS:");
    qint64 peak = 0;
    userSteps(path, "50 MB", 1, &peak);
    const double ratio = double(peak - before) / size;
    std::printf(
        "%-34s %8.1f MB   file %8.1f MB   ratio %.2f (bound 4.0) %s; process peak %.1f MB\n",
        "peak memory (read to import)", (peak - before) / 1e6, size / 1e6, ratio,
        ratio <= 4.0 ? "ok" : "TOO MUCH", peak / 1e6);
    return over == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 3 && qstrcmp(argv[1], "--big-file") == 0) {
        QApplication app(argc, argv);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        return bigFile(QString::fromLocal8Bit(argv[2]));
    }
    QTemporaryDir home;
    benchsupport::useHome(home.path(), QStringLiteral("/.local/share"));
    QApplication app(argc, argv);
    if (argc > 1)
        Contracts = FileRows = std::max(1, std::atoi(argv[1]));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Dialogs::setMessageHandler([](const QString &) {});
    makeDatabase();
    const QString path = home.path() + QStringLiteral("/import.csv");
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(makeFile());
    }

    // Re-read: the file window's own steps against the plainest reading and measuring.
    wCSVImporter *window = wCSVImporter::instance();
    ModuleCSVImport::ImportFile = path;
    ModuleCSV::CSVFieldSeperator = QStringLiteral(";");
    const double reread = millis([&] { window->ReReadCSV(); });
    const QFontMetricsF metrics(window->LBImport()->font());
    const double rereadBase = millis([&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QString text = QString::fromUtf8(file.readAll());
        double widest = 0;
        for (const QString &line : text.split(QLatin1Char('\n')))
            for (const QString &cell : line.split(QLatin1Char(';')))
                widest = std::max(widest, metrics.horizontalAdvance(cell));
        if (widest < 0)
            std::puts("");
    });
    std::printf("file rows read: %d\n", ModuleCSVImport::RawTable.rowCount());

    // Preview: the rebuild from the raw table against a plain copy of the same cells.
    wCSVPreview *preview = wCSVPreview::instance();
    QList<int> columns;
    for (int i = 0; i < 16; ++i)
        columns << (15 - i);
    const QStringList headings = CsvImport::ImportFieldNames();
    const double previewTime = millis([&] { preview->CSVPreview(headings, columns); });
    QList<QStringList> copy;
    const double previewBase = millis([&] {
        copy.clear();
        const CsvTable &raw = ModuleCSVImport::RawTable;
        for (int r = 0; r < raw.rowCount(); ++r) {
            QStringList row;
            for (int j = 0; j < 16; ++j)
                row << raw.cell(r, columns.at(j));
            copy << row;
        }
    });

    // Import: rows to commit, against the bare insert of the same converted rows.
    for (int i = 0; i < 16; ++i)
        columns[i] = i;
    preview->CSVPreview(headings, columns);
    QList<QStringList> rows;
    for (int r = 0; r < ModuleCSVImport::RawTable.rowCount(); ++r)
        rows << ModuleCSVImport::RawTable.row(r);
    const CsvImport::ValueRules rules(QLocale(), LanguageImport::langTrue(),
                                      LanguageImport::langFalse());
    int written = 0;
    const double import = millis(
        [&] {
            Module1::LoadContractIdFloor();
            written = CsvImport::ImportContracts(rows, rules).written;
        },
        undoImport);
    const BareTimes importBase = bareInsert(rows, rules);
    std::printf("rows imported: %d\n", written);

    const QString text = decodingText();
    const QByteArray utf8 = text.toUtf8();
    const QByteArray western = QStringEncoder("windows-1252").encode(text);
    std::printf("decoding: %.1f MB of UTF-8, %.1f MB of Windows-1252\n", utf8.size() / 1e6,
                western.size() / 1e6);

    report("import (rows to commit)", import, importBase.insert, 3.0);
    // Why the bound is missed where it is: the baseline's cells are converted before its clock
    // starts, and that conversion, which no import can leave out, takes about as long again.
    std::printf(
        "  its cells converted alone        %8.2f ms   %.2f x baseline, which gets them "
        "ready: dates, amounts, flags, UTF-8\n",
        importBase.convert, importBase.convert / importBase.insert);
    std::printf("  the import less that conversion  %8.2f ms   ratio %.2f\n",
                import - importBase.convert, (import - importBase.convert) / importBase.insert);
    report("re-read (read, parse, fit)", reread, rereadBase, 2.0);
    report("preview rebuild", previewTime, previewBase, 2.0);
    reportDecoding("decoding 10 MB of UTF-8", utf8, "UTF-8");
    reportDecoding("decoding 10 MB of Windows-1252", western, "windows-1252");
    // The worst case: UTF-8 throughout but for one byte at the end, so all of it is decoded twice.
    reportDecoding("decoding 10 MB, one bad byte last", utf8 + '\xE4', "windows-1252");

    window->close();
    preview->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    userSteps(path, "10,000 rows", Runs);

    // The big file, read by a process of its own over the same database.
    Module1::MyDB.reset();
    const QString big = home.path() + QStringLiteral("/big.csv");
    {
        QFile file(big);
        file.open(QIODevice::WriteOnly);
        file.write(makeBigFile());
    }
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    std::fflush(stdout);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--big-file"), big});
    child.waitForFinished(-1);
    return over == 0 ? child.exitCode() : 1;
}
