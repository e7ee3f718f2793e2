// The long exports keep the windows alive while they write: Save PDF of a report, the main
// window's XLSX export, the workbook of a list (the overview, cost overview and price history
// write theirs alike) and the CSV export. A 10 ms timer of the main thread ticks on throughout;
// after half a second a progress dialog names the file and how far the export is, and its Cancel
// leaves no file and the one it would replace byte for byte.
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTableView>
#include <QtTest/QtTest>

#include "controls/FileTypes.h"
#include "core/ModuleCSV.h"
#include "core/WebLinks.h"
#include "importexport/wExport.h"
#include "overview/XlsxExportWorkbook.h"
#include "platform/reportkit/viewer/ReportViewer.h"
#include "reports/ReportJob.h"
#include "reports/ReportPreviewWindow.h"
#include "support/FakeMainWindow.h"
#include "support/GeneratedRows.h"
#include "support/ReportFixture.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "support/WorkWatch.h"
#include "texts/Texts.h"

using testsupport::GeneratedRows;
using testsupport::WorkWatch;

namespace {

enum class Path { SavePdf, ContractsXlsx, ListXlsx, Csv };

// n table pages of 40 rows of six cells.
std::shared_ptr<reportkit::Document> tablePages(int n) {
    auto document = std::make_shared<reportkit::Document>();
    auto style = std::make_shared<reportkit::StyleSet>();
    style->TextSize = 9;
    for (int p = 0; p < n; ++p) {
        auto page = std::make_shared<reportkit::Page>(841.698, 595.14, style);
        page->Append(std::make_shared<reportkit::TextItem>(QStringLiteral("Page%1").arg(p + 1), 18,
                                                           20, 300, 20, nullptr));
        for (int r = 0; r < 40; ++r) {
            for (int c = 0; c < 6; ++c)
                page->Append(std::make_shared<reportkit::TextItem>(
                    QStringLiteral("Contract %1 cell %2").arg(p * 40 + r).arg(c), 18 + c * 130,
                    70 + r * 12, 125, 12, nullptr));
            page->Append(std::make_shared<reportkit::LineItem>(18, 82 + r * 12, 820, 82 + r * 12));
        }
        document->AppendPage(page);
    }
    return document;
}

void fillContracts(int n) {
    platform::Database &db = Module1::db();
    QVERIFY(db.execute(QStringLiteral("DELETE FROM vertrag")));
    QVERIFY(db.execute(QStringLiteral("BEGIN")));
    platform::Statement insert = db.prepare(QStringLiteral(
        "INSERT INTO vertrag (vID, vbezeichnung, vnummer, vpartner_id, beginn, laufzeit, "
        "laufzeit_units, k_termin, beitrag, zahlungsweise, isinactive) VALUES (?, ?, ?, 1, "
        "'2020-01-01', 12, 3, '2024-10-01', '19.99', 'Month', 0)"));
    for (int i = 1; i <= n; ++i) {
        insert.reset();
        insert.bindAll({i, QStringLiteral("Contract %1").arg(i, 6, 10, QLatin1Char('0')),
                        QStringLiteral("N-%1").arg(i)});
        QVERIFY(insert.exec());
    }
    QVERIFY(db.execute(QStringLiteral("COMMIT")));
}

// Rows of a file as a real reader counts them, and the first cell of the last row: pages and
// the last page's first text for a PDF.
QJsonObject readBack(Path path, const QString &file) {
    if (path == Path::SavePdf) {
        const QString info = testsupport::runProgram(QStringLiteral("pdfinfo"), {file}).text();
        const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
        const QString text =
            testsupport::runProgram(QStringLiteral("pdftotext"), {file, QStringLiteral("-")})
                .text();
        const QStringList found = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        return {
            {"rows", pages.match(info).captured(1).toInt()},
            {"last", found.isEmpty() ? QString() : found.last().section(QLatin1Char('\n'), 0, 0)}};
    }
    const QJsonObject read = testsupport::readExportRows(file, path == Path::Csv);
    return {{"rows", read.value("rows")}, {"last", read.value("last").toArray().at(0)}};
}

}  // namespace

class LongExportTest : public QObject {
    Q_OBJECT
    QList<QUrl> opened;
    std::unique_ptr<testsupport::FakeMainWindow> main;
    std::unique_ptr<GeneratedRows> model;
    std::unique_ptr<QTableView> list;
    int count = 0;

    // Starts the export of `n` pages, contracts or rows into `file` as the user would, and
    // returns once it has ended.
    void exportTo(Path path, int n, const QString &file, testsupport::DialogCatcher &dialogs,
                  WorkWatch &watch) {
        dialogs.fileAnswers = {file};
        switch (path) {
            case Path::SavePdf: {
                auto *w = winPrintAllContracts::instance();
                const std::shared_ptr<const reportkit::Document> document = tablePages(n);
                w->Thread1->setBuilder(
                    [document](platform::Database &, const reports::ReportSettings &, bool) {
                        reports::BuildResult built;
                        for (int i = 0; i < document->PageCount(); ++i)
                            built.pages.push_back(*document->Page(i));
                        return built;
                    });
                // Once the preview shows its first page, drawn: the save alone is watched.
                QTRY_COMPARE_WITH_TIMEOUT(w->stPage->text(), QStringLiteral("1/%1").arg(n), 20000);
                w->repaint();
                watch.start();
                w->btnSavePDF->click();
                watch.stop();
                break;
            }
            case Path::ContractsXlsx:
                watch.start();
                XlsxExport::ExportContracts();
                watch.stop();
                break;
            case Path::ListXlsx: {
                XlsxExportWorkbook book = XlsxExportWorkbook::forReport();
                book.headings = GeneratedRows::headings();
                book.rows = GeneratedRows::rows(n);
                watch.start();
                book.Export();
                watch.stop();
                break;
            }
            case Path::Csv: {
                model = std::make_unique<GeneratedRows>(n);
                list = std::make_unique<QTableView>();
                list->setModel(model.get());
                wExport *dialog = wExport::openWith(list.get(), {});
                dialog->MoveAllFields();
                watch.start();
                dialog->pbExport()->click();
                watch.stop();
                break;
            }
        }
    }

    // What the file of n pages, contracts or rows holds once whole: rows with the heading, and
    // the first cell of the last.
    static QJsonObject whole(Path path, int n) {
        switch (path) {
            case Path::SavePdf:
                return {{"rows", n}, {"last", QStringLiteral("Page%1").arg(n)}};
            case Path::ContractsXlsx:
                return {{"rows", n + 1},
                        {"last", QStringLiteral("Contract %1").arg(n, 6, 10, QLatin1Char('0'))}};
            default:
                return {{"rows", n + 1}, {"last", GeneratedRows::cell(n - 1, 0)}};
        }
    }

    // The four exports of n pages, contracts or rows; the dialog's text at first sight, and the
    // text a work is held at in its middle (the main window's export reads, then writes).
    static void addPaths(const char *what, int pdf, int contracts, int rows, int csvRows) {
        QTest::addColumn<int>("path");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hold");
        // Counts in the locale's digits.
        const QString count = QStringLiteral("[\\d,.]+");
        const auto of = [&count](int total) -> QString {
            return count + QStringLiteral(" of ") +
                   QRegularExpression::escape(QLocale().toString(total));
        };
        QTest::addRow("Save PDF, %s", what)
            << int(Path::SavePdf) << pdf << "report.pdf" << QStringLiteral("Saving page ") + of(pdf)
            << LanguageExport::langSavingPage();
        const QString contractsText =
            QStringLiteral("(%1 contracts read|Writing row %2|Finishing the file)")
                .arg(count, of(contracts));
        QTest::addRow("main window XLSX, %s, held while reading", what)
            << int(Path::ContractsXlsx) << contracts << "contracts.xlsx" << contractsText
            << LanguageExport::langContractsRead();
        QTest::addRow("main window XLSX, %s, held while writing", what)
            << int(Path::ContractsXlsx) << contracts << "contracts.xlsx" << contractsText
            << LanguageExport::langWritingRow();
        QTest::addRow("workbook of a list, %s", what)
            << int(Path::ListXlsx) << rows << "list.xlsx"
            << QStringLiteral("(Writing row %1|Finishing the file)").arg(of(rows))
            << LanguageExport::langWritingRow();
        QTest::addRow("CSV export, %s", what)
            << int(Path::Csv) << csvRows << "list.csv"
            << QStringLiteral("Writing row ") + of(csvRows) << LanguageExport::langWritingRow();
    }

    // The dialog's text while the work is held at step `step` of `hold`.
    static QString heldText(const QString &name, const QString &hold, qint64 step, qint64 n) {
        platform::LongWork::State state;
        state.text = hold;
        state.done = step;
        state.total = hold == LanguageExport::langContractsRead() ? 0 : n;
        return name + QLatin1Char('\n') + platform::LongWork::filledText(state);
    }

private Q_SLOTS:
    void initTestCase() {
        fixture::freshDatabase();
        fixture::partner(1, QStringLiteral("Partner & Co"));
        FileTypesGM::init();
        main = std::make_unique<testsupport::FakeMainWindow>();
        Module1::setUrlOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }
    void cleanupTestCase() {
        Module1::setUrlOpener({});
        main.reset();
    }
    void init() {
        opened.clear();
        ModuleCSV::CSVFieldSeperator = QStringLiteral(";");
        ModuleCSV::CSVTextSeperator = QStringLiteral("\"");
        ModuleCSV::ExportHeadline = true;
        Module1::ExportFileName.clear();
    }
    void cleanup() {
        testsupport::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        list.reset();
        model.reset();
    }

    // A whole export: the windows tick on while it writes, its dialog shows while it is held in
    // its middle, and the file is complete.
    void runsWholeWhileTheWindowsTick_data() { addPaths("whole", 100, 12000, 40000, 150000); }
    void runsWholeWhileTheWindowsTick() {
        QFETCH(int, path);
        QFETCH(int, n);
        QFETCH(QString, name);
        QFETCH(QString, hold);
        if (Path(path) == Path::ContractsXlsx)
            fillContracts(n);
        const QString file =
            testsupport::freshDir(QStringLiteral("whole")) + QLatin1Char('/') + name;
        testsupport::DialogCatcher dialogs;
        WorkWatch watch(WorkWatch::Answer::GoOn);
        watch.holdAt(n / 2, hold);
        exportTo(Path(path), n, file, dialogs, watch);
        QVERIFY(watch.answered);
        QVERIFY(!WorkWatch::dialog());
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(readBack(Path(path), file), whole(Path(path), n));
        if (Path(path) == Path::Csv) {
            QCOMPARE(main->lastInfoLine(),
                     QStringLiteral("Data was seved to export file <list.csv>"));
            QVERIFY(!wExport::existing());
        } else {
            QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(file)});
        }
        QVERIFY2(watch.longestBusyMs < WorkWatch::BusyMs, qPrintable(watch.gaps()));
    }

    // Cancel in the progress dialog while the export is held in its middle: no file, the earlier
    // one byte for byte, nothing opened or said; the CSV export dialog stays open for another try.
    void cancelLeavesTheEarlierFile_data() { addPaths("cancelled", 100, 12000, 40000, 150000); }
    void cancelLeavesTheEarlierFile() {
        QFETCH(int, path);
        QFETCH(int, n);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, hold);
        if (Path(path) == Path::ContractsXlsx)
            fillContracts(n);
        const QString folder = testsupport::freshDir(QStringLiteral("cancelled"));
        const QString file = folder + QLatin1Char('/') + name;
        const QByteArray earlier = "an earlier export\n";
        testsupport::writeFile(file, earlier);
        main->infoLines.clear();
        testsupport::DialogCatcher dialogs;
        const QString held = heldText(name, hold, n / 2, n);
        WorkWatch watch(WorkWatch::Answer::Cancel, held);
        watch.holdAt(n / 2, hold);
        exportTo(Path(path), n, file, dialogs, watch);

        QVERIFY2(watch.shownAtMs >= 480, qPrintable(QString::number(watch.shownAtMs)));
        QVERIFY(watch.applicationModal);
        QVERIFY2(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(name) +
                                    QStringLiteral("\\n") + text + QStringLiteral("$"))
                     .match(watch.text)
                     .hasMatch(),
                 qPrintable(watch.text));
        QVERIFY(watch.answered);
        QCOMPARE(watch.answeredText, held);
        QVERIFY(!WorkWatch::dialog());
        QCOMPARE(testsupport::fileBytes(file), earlier);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{name});
        QVERIFY(opened.isEmpty());
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(main->infoLines.isEmpty());
        if (Path(path) == Path::Csv)
            QVERIFY(wExport::existing() && wExport::existing()->isVisible());
        QVERIFY2(watch.longestBusyMs < WorkWatch::BusyMs, qPrintable(watch.gaps()));
    }

    // The main window's export reads on a connection of its own: one that cannot be made is
    // told with the database's message, and nothing is written.
    void aReadThatCannotConnectSaysSo() {
        fillContracts(3);
        // The program's connection holds the file; a new one finds no file under its name.
        QVERIFY(QFile::remove(Module1::DatabaseFilePath()));
        const QString file =
            testsupport::freshDir(QStringLiteral("unread")) + QStringLiteral("/c.xlsx");
        testsupport::DialogCatcher dialogs;
        dialogs.fileAnswers = {file};
        XlsxExport::ExportContracts();
        fixture::freshDatabase();
        fixture::partner(1, QStringLiteral("Partner & Co"));
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY2(dialogs.messages[0].startsWith(LanguageModule::langDBError() + QLatin1Char('\n') +
                                                Module1::ShellPath(Module1::DatabaseFilePath()) +
                                                QLatin1Char('\n')),
                 qPrintable(dialogs.messages[0]));
        QVERIFY(!QFile::exists(file));
        QVERIFY(opened.isEmpty());
    }
};

PACTILO_TEST_CLASS(LongExportTest)
#include "LongExportTest.moc"
