#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QtTest/QtTest>

#include "core/ContractIds.h"
#include "core/Module1.h"
#include "core/ModuleCSV.h"
#include "importexport/CsvExportFile.h"
#include "importexport/CsvImportContracts.h"
#include "importexport/ModuleCSVImport.h"
#include "importexport/wCSVImporter.h"
#include "importexport/wExport.h"
#include "mainwindow/Window2.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

namespace {

using Table = QList<QStringList>;  // headings first, then the rows

// Names and notes that need quoting under one separator or another.
const QList<std::pair<QString, QString>> Contracts{
    {QStringLiteral("Müller & \"Söhne\", Nord"), QStringLiteral("plain")},
    {QStringLiteral("O'Brien; Partner"), QStringLiteral("Note; with, all \"kinds\" of 'quotes'")},
    {QStringLiteral("Two\nlines"), QStringLiteral("CR LF\r\ninside | and\ttab")},
    {QStringLiteral("'Quoted'"), QStringLiteral("\"")},
    {QStringLiteral("Space Name"), QString()},
    {QStringLiteral("Ends in a colon:"), QStringLiteral(":starts with one")},
};

Table exportedTable(const QAbstractItemModel &model) {
    Table table{{}};
    for (int c = 0; c < model.columnCount(); ++c)
        table[0] << model.headerData(c, Qt::Horizontal).toString();
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model.columnCount(); ++c)
            row << model.index(r, c).data().toString();
        table << row;
    }
    return table;
}

// The file as Python's csv module reads it (UTF-8, newline='') with the given dialect.
Table readByPython(const QString &path, const QString &delimiter, const QString &quotechar) {
    const testsupport::ProgramRun python =
        testsupport::runPythonFile(QStringLiteral(PACTILO_SOURCE_DIR "/tests/fixtures/read_csv.py"),
                                   {path, delimiter, quotechar}, 20000);
    Table table;
    for (const QJsonValue &row : python.json().array()) {
        QStringList cells;
        for (const QJsonValue &cell : row.toArray())
            cells << cell.toString();
        table << cells;
    }
    return table;
}

}  // namespace

// Contracts written by the export come back whole through Python's csv and through our own
// import into a fresh database, under every separator and qualifier the export offers.
class CsvRoundTripTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Window2::registerAsMainWindow();
    }
    void cleanup() {
        testsupport::closeAllWindows();
        Module1::MyDB.reset();
    }

    void exportedFilesReadBackWhole_data() {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<int>("separatorRow");  // of the file window's popup
        QTest::addColumn<QString>("qualifier");
        QTest::addColumn<int>("qualifierRow");
        const QList<std::tuple<const char *, QString, int>> separators{
            {"semicolon", QStringLiteral(";"), 0}, {"comma", QStringLiteral(","), 1},
            {"bar", QStringLiteral("|"), 2},       {"tab", QStringLiteral("\t"), 3},
            {"space", QStringLiteral(" "), 4},     {"own ::", QStringLiteral("::"), 5}};
        const QList<std::tuple<const char *, QString, int>> qualifiers{
            {"apostrophe", QStringLiteral("'"), 0},
            {"double quote", QStringLiteral("\""), 1},
            {"None", LanguageImport::langNone(), 2}};
        for (const auto &[sepName, sep, sepRow] : separators)
            for (const auto &[qualName, qual, qualRow] : qualifiers)
                QTest::addRow("%s, %s", sepName, qualName) << sep << sepRow << qual << qualRow;
    }
    void exportedFilesReadBackWhole() {
        QFETCH(QString, separator);
        QFETCH(int, separatorRow);
        QFETCH(QString, qualifier);
        QFETCH(int, qualifierRow);

        QVERIFY(testsupport::freshDatabase({QStringLiteral("DELETE FROM vertrag")}));
        qint64 id = 1;
        for (const auto &[name, note] : Contracts)
            QVERIFY(Module1::db().execute(
                QStringLiteral(
                    "INSERT INTO vertrag (vID, vbezeichnung, bemerkung) VALUES (?, ?, ?)"),
                {id++, name, note}));
        Module1::VertragsDetailsToListBox();
        const QAbstractItemModel &model = *wExport::instance()->LBtoExport()->model();
        QList<int> columns;
        for (int c = 0; c < model.columnCount(); ++c)
            columns << c;
        const Table expected = exportedTable(model);
        QCOMPARE(expected.size(), Contracts.size() + 1);

        const QString path = testsupport::freshDir(QStringLiteral("trip")) + "/contracts.csv";
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QString heading = CsvExportFile::headLine(
                model, columns, separator, CsvExportFile::settledQualifier(qualifier));
            QVERIFY(
                CsvExportFile::write(model, columns, {separator, qualifier, true}, heading, file));
        }

        // Python's csv takes one character as delimiter; "None" is its own double quote.
        if (separator.size() == 1) {
            const QString quotechar =
                CsvExportFile::settledQualifier(qualifier).isEmpty() ? "\"" : qualifier;
            QCOMPARE(readByPython(path, separator, quotechar), expected);
        }

        // Our own import, with the same choices made in the file window.
        QVERIFY(testsupport::freshDatabase({QStringLiteral("DELETE FROM vertrag")}));
        Module1::LoadContractIdFloor();
        wCSVImporter *w = wCSVImporter::instance();
        w->Show();
        w->PopupMenuFSImport()->setCurrentIndex(separatorRow);
        if (separatorRow == 5)
            w->tfFS()->setText(separator);
        w->PopupMenuTFImport()->setCurrentIndex(qualifierRow);
        testsupport::DialogCatcher dialogs;
        ModuleCSVImport::ImportFile = path;
        w->ReReadCSV();
        QCOMPARE(dialogs.messages, QStringList());
        const CsvTable &raw = ModuleCSVImport::RawTable;
        Table read{raw.headings()};
        for (int r = 0; r < raw.rowCount(); ++r)
            read << raw.row(r);
        QCOMPARE(read, expected);

        // The name into the contract, the note into its number.
        const int note = int(model.columnCount()) - 1;
        QList<QStringList> rows;
        for (int r = 0; r < raw.rowCount(); ++r) {
            QStringList cells(CsvImport::FieldCount);
            cells[0] = raw.cell(r, 0);
            cells[1] = raw.cell(r, note);
            rows << cells;
        }
        const CsvImport::Outcome outcome =
            CsvImport::ImportContracts(rows, CsvImport::ValueRules(QLocale(), "TRUE"));
        QCOMPARE(outcome.written, int(Contracts.size()));
        for (int i = 0; i < outcome.ids.size(); ++i) {
            QCOMPARE(testsupport::storedColumn(outcome.ids.at(i), "vbezeichnung").toString(),
                     expected.at(i + 1).at(0));
            QCOMPARE(testsupport::storedColumn(outcome.ids.at(i), "vnummer").toString(),
                     expected.at(i + 1).at(note));
        }
    }
};
PACTILO_TEST_CLASS(CsvRoundTripTest)

#include "CsvRoundTripTest.moc"
