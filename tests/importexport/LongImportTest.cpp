// The CSV import's long steps keep the windows alive: taking a file (reading it and fitting the
// list's columns), opening the preview (fitting its columns) and the import itself. A 10 ms timer
// of the main thread ticks on throughout; after half a second a progress dialog names the file
// and what is being done, and its Cancel leaves no rows shown, no preview or no rows written.
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QtTest>

#include "ImportFixture.h"
#include "controls/ARListBox.h"
#include "core/ContractIds.h"
#include "core/DatabaseSetup.h"
#include "core/Module1.h"
#include "core/ModuleCSV.h"
#include "core/Paths.h"
#include "importexport/CsvImportReader.h"
#include "importexport/ModuleCSVImport.h"
#include "importexport/wCSVImporter.h"
#include "importexport/wCSVPreview.h"
#include "importexport/wImport.h"
#include "platform/Database.h"
#include "support/TestSupport.h"
#include "support/WorkWatch.h"
#include "texts/Texts.h"

using testsupport::WorkWatch;

namespace {

enum class Step { TakeFile, Reread, Preview, Import };
// Few different texts, which the column fit measures quickly, or many different short ones,
// which keep it busy.
enum class Cells { Repeated, Distinct };

const QString Widest = QStringLiteral("the widest text of all, late in the file");

// The sixteen import fields as headings and n rows, then the blank lines; the widest text of
// column 1 three rows before the end. The rows name five new categories and seven new partners.
QByteArray csvFile(int n, Cells cells, int blankLines = 0) {
    QByteArray bytes = CsvImport::ImportFieldNames().join(QLatin1Char(';')).toUtf8() + '\n';
    bytes.reserve(n * (cells == Cells::Repeated ? 420 : 120));
    for (int r = 0; r < n; ++r) {
        QByteArrayList row;
        for (int c = 0; c < CsvImport::FieldCount; ++c) {
            if (r == n - 3 && c == 1)
                row << Widest.toUtf8();
            else if (c == 0)
                row << "Contract " + QByteArray::number(r);
            else if (c == 2)
                row << "New category " + QByteArray::number(r % 5);
            else if (c == 5)
                row << "Partner " + QByteArray::number(r % 7);
            else if (cells == Cells::Distinct)
                row << QByteArray::number(r * 16 + c, 36);
            else
                row << "Repeated text of a cell";
        }
        bytes += row.join(';') + '\n';
    }
    return bytes + QByteArray(blankLines, '\n');
}

QString writeCsv(int n, Cells cells, int blankLines) {
    const QString path = testsupport::homeDir() + QStringLiteral("/csv/import.csv");
    testsupport::writeFile(path, csvFile(n, cells, blankLines));
    return path;
}

// The width the fit gives a column whose widest text is the one late in the file.
int widestWidth(const QFont &font) {
    return int(std::trunc(QFontMetricsF(font).horizontalAdvance(Widest))) + 15;
}

// The raw table as the file window leaves it, without the window.
void readRaw(int n, Cells cells) {
    CsvImportReader::Reading reading =
        CsvImportReader::read(csvFile(n, cells), QStringLiteral(";"), QString());
    QVERIFY(!reading.refused());
    ModuleCSVImport::RawTable = std::move(reading.table);
    ModuleCSVImport::ImportFile = testsupport::homeDir() + QStringLiteral("/csv/import.csv");
}

// The assignment window, filled from the raw table with every column assigned 1:1.
wImport *assignAll() {
    wImport *w = wImport::instance();
    w->Show();
    w->startAssignment(CsvImport::ImportFieldNames());
    w->pbMoveAllFieldsImport()->click();
    return w;
}

qint64 count(const char *table) {
    platform::Statement st =
        Module1::db().prepare(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table));
    return st.step() ? st.int64(0) : -1;
}

}  // namespace

class LongImportTest : public QObject {
    Q_OBJECT

    // Gets the step ready for n rows, then runs it as the user starts it, watched, and returns
    // once it has ended.
    void run(Step step, int n, Cells cells, int blankLines, WorkWatch &watch) {
        watch.stop();
        switch (step) {
            case Step::TakeFile: {
                const QString path = writeCsv(n, cells, blankLines);
                wCSVImporter *w = wCSVImporter::instance();
                w->Show();
                watch.start();
                w->ImageWell1_DropObject(path);
                watch.stop();
                break;
            }
            case Step::Reread: {
                // Taken with "," the file is one column of whole lines, then read again with ";".
                const QString path = writeCsv(n, cells, blankLines);
                wCSVImporter *w = wCSVImporter::instance();
                w->Show();
                w->PopupMenuFSImport()->setCurrentIndex(1);
                w->ImageWell1_DropObject(path);
                QCOMPARE(w->LBImport()->model()->columnCount(), 1);
                watch.start();
                w->PopupMenuFSImport()->setCurrentIndex(0);
                watch.stop();
                break;
            }
            case Step::Preview: {
                readRaw(n, cells);
                wImport *w = assignAll();
                watch.start();
                w->pbCSVImport()->click();
                watch.stop();
                break;
            }
            case Step::Import: {
                readRaw(n, cells);
                wImport *w = assignAll();
                wCSVPreview *preview = wCSVPreview::instance();
                preview->Show();
                QList<int> columns;
                for (int c = 0; c < CsvImport::FieldCount; ++c)
                    columns << c;
                preview->CSVPreview(CsvImport::ImportFieldNames(), columns);
                QVERIFY(w->isVisible());
                watch.start();
                preview->PushButtonImport()->click();
                watch.stop();
                break;
            }
        }
    }

    // Per step the rows and blank lines that give it work: a long run of blank lines for the
    // reading, many different texts for the column fit. Each is held in its middle, at a report
    // of the text it is cancelled at: the dialog's text then.
    static void addSteps() {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("cells");
        QTest::addColumn<int>("blankLines");
        QTest::addColumn<QString>("hold");
        QTest::addColumn<qint64>("holdAt");
        QTest::addColumn<QString>("held");
        constexpr int Rows = 20000;
        constexpr int BlankLines = 1'000'000;
        const auto held = [](const char *what, int row) -> QString {
            return QStringLiteral("import.csv\n") + QLatin1String(what) + QLocale().toString(row) +
                   QStringLiteral(" of ") + QLocale().toString(Rows);
        };
        // The reading tells no count: it is held at its first report, after a megabyte.
        const QString reading = QStringLiteral("import.csv\nReading the file");
        QTest::newRow("taking a file, reading it")
            << int(Step::TakeFile) << 1000 << int(Cells::Repeated) << BlankLines
            << LanguageImport::langReadingFile() << qint64(1) << reading;
        // The fit tells every 1,024th row, the import every 64th.
        QTest::newRow("taking a file, fitting its columns")
            << int(Step::TakeFile) << Rows << int(Cells::Distinct) << 0
            << LanguageImport::langFittingColumns() << qint64(10240)
            << held("Fitting the columns: row ", 10240);
        QTest::newRow("a separator chosen, reading again")
            << int(Step::Reread) << 1000 << int(Cells::Repeated) << BlankLines
            << LanguageImport::langReadingFile() << qint64(1) << reading;
        QTest::newRow("the preview, fitting its columns")
            << int(Step::Preview) << Rows << int(Cells::Distinct) << 0
            << LanguageImport::langFittingColumns() << qint64(10240)
            << held("Fitting the columns: row ", 10240);
        QTest::newRow("the import")
            << int(Step::Import) << Rows << int(Cells::Repeated) << 0
            << LanguageImport::langImportingRow() << qint64(6400) << held("Importing row ", 6400);
    }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init() {
        QVERIFY(importfixture::freshDatabase());
        ModuleCSV::CSVFieldSeperator = QStringLiteral(";");
        ModuleCSV::CSVTextSeperator.clear();
        ModuleCSV::ExportHeadline = true;
        ModuleCSVImport::ImportFile.clear();
        ModuleCSVImport::RawTable = CsvTable{};
    }
    void cleanup() {
        testsupport::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ModuleCSVImport::RawTable = CsvTable{};
        Module1::MyDB.reset();
    }

    // A whole step: the windows tick on while it works, its dialog shows while it is held in its
    // middle, and its outcome is complete.
    void runsWholeWhileTheWindowsTick_data() { addSteps(); }
    void runsWholeWhileTheWindowsTick() {
        QFETCH(int, step);
        QFETCH(int, n);
        QFETCH(int, cells);
        QFETCH(int, blankLines);
        QFETCH(QString, hold);
        QFETCH(qint64, holdAt);
        testsupport::DialogCatcher dialogs;
        WorkWatch watch(WorkWatch::Answer::GoOn);
        watch.holdAt(holdAt, hold);
        run(Step(step), n, Cells(cells), blankLines, watch);
        QVERIFY(watch.answered);
        QVERIFY(!WorkWatch::dialog());
        switch (Step(step)) {
            case Step::TakeFile:
            case Step::Reread: {
                QVERIFY(dialogs.messages.isEmpty());
                wCSVImporter *w = wCSVImporter::existing();
                QCOMPARE(w->tfFilename()->text(),
                         QDir::toNativeSeparators(testsupport::homeDir() + "/csv/import.csv"));
                ARListBoxCSVFit *list = w->LBImport();
                QCOMPARE(list->model()->rowCount(), n);
                QCOMPARE(list->model()->columnCount(), CsvImport::FieldCount);
                QCOMPARE(list->columnWidth(1), widestWidth(list->font()));
                break;
            }
            case Step::Preview: {
                QVERIFY(dialogs.messages.isEmpty());
                wCSVPreview *preview = wCSVPreview::existing();
                QVERIFY(preview && preview->isVisible());
                QCOMPARE(preview->LBImport()->model()->rowCount(), n);
                QCOMPARE(preview->LBImport()->columnWidth(1),
                         widestWidth(preview->LBImport()->font()));
                break;
            }
            case Step::Import:
                QCOMPARE(dialogs.messages,
                         QStringList{QString::number(n) +
                                     QStringLiteral(" Entries imported succesfull")});
                QCOMPARE(count("vertrag"), qint64(n));
                QCOMPARE(count("kategorie"), qint64(1 + 5));
                QCOMPARE(count("vpartner"), qint64(7));
                QVERIFY(!wCSVPreview::existing() && !wImport::existing());
                break;
        }
        QVERIFY2(watch.longestBusyMs < WorkWatch::BusyMs, qPrintable(watch.gaps()));
    }

    // Cancel in the progress dialog while it says what it is doing: the file window shows no
    // rows and no file, the preview does not open, the import writes no contract, category or
    // partner and its windows stay open.
    void cancelLeavesNothing_data() { addSteps(); }
    void cancelLeavesNothing() {
        QFETCH(int, step);
        QFETCH(int, n);
        QFETCH(int, cells);
        QFETCH(int, blankLines);
        QFETCH(QString, hold);
        QFETCH(qint64, holdAt);
        QFETCH(QString, held);
        testsupport::DialogCatcher dialogs;
        WorkWatch watch(WorkWatch::Answer::Cancel, held);
        watch.holdAt(holdAt, hold);
        run(Step(step), n, Cells(cells), blankLines, watch);

        QVERIFY2(watch.shownAtMs >= 480, qPrintable(QString::number(watch.shownAtMs)));
        QVERIFY(watch.applicationModal);
        QVERIFY(watch.answered);
        QCOMPARE(watch.answeredText, held);
        QVERIFY(!WorkWatch::dialog());
        QVERIFY(dialogs.messages.isEmpty());
        switch (Step(step)) {
            case Step::TakeFile:
            case Step::Reread: {
                wCSVImporter *w = wCSVImporter::existing();
                QCOMPARE(w->LBImport()->model()->rowCount(), 0);
                QCOMPARE(w->tfFilename()->text(), QString());
                QCOMPARE(ModuleCSVImport::ImportFile, QString());
                break;
            }
            case Step::Preview:
                QVERIFY(!wCSVPreview::existing());
                QVERIFY(wImport::existing() && wImport::existing()->isVisible());
                break;
            case Step::Import:
                QCOMPARE(count("vertrag"), qint64(0));
                QCOMPARE(count("kategorie"), qint64(1));
                QCOMPARE(count("vpartner"), qint64(0));
                QVERIFY(wCSVPreview::existing() && wCSVPreview::existing()->isVisible());
                QVERIFY(wImport::existing());
                break;
        }
        QVERIFY2(watch.longestBusyMs < WorkWatch::BusyMs, qPrintable(watch.gaps()));
    }

    // The progress dialog of an import at first sight, and the preview window beneath it.
    void screenshots() {
        const QString dir = qEnvironmentVariable("PACTILO_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("set PACTILO_SCREENSHOT_DIR to write the screenshots");
        bool saved = false;
        QTimer look;
        look.setInterval(10);
        connect(&look, &QTimer::timeout, [&] {
            QDialog *dialog = WorkWatch::dialog();
            if (!dialog || saved)
                return;
            saved =
                dialog->grab().save(dir + QStringLiteral("/import-progress.png")) &&
                wCSVPreview::existing()->grab().save(dir + QStringLiteral("/import-beneath.png"));
            dialog->findChild<QPushButton *>(QStringLiteral("pbCancel"))->click();
        });
        look.start();
        testsupport::DialogCatcher dialogs;
        WorkWatch watch;
        watch.holdAt(6400, LanguageImport::langImportingRow());
        run(Step::Import, 20000, Cells::Repeated, 0, watch);
        QVERIFY(saved);
    }
};

PACTILO_TEST_CLASS(LongImportTest)
#include "LongImportTest.moc"
