#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStandardItemModel>
#include <QtTest/QtTest>

#include "controls/FileTypes.h"
#include "core/ContractIds.h"
#include "core/Module1.h"
#include "core/ModuleCSV.h"
#include "importexport/CsvExportFile.h"
#include "importexport/CsvImportContracts.h"
#include "importexport/ModuleCSVImport.h"
#include "importexport/wCSVImporter.h"
#include "importexport/wCSVPreview.h"
#include "importexport/wExport.h"
#include "importexport/wImport.h"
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

// Contracts that use every form the export writes for each import field: both flags, amounts
// with grouping, a sign and none, dates and none, every unit of the term and of the notice
// period, a unit without a count, and no period at all. The partner is not exported.
const char *const EveryForm[] = {
    "INSERT INTO kategorie (kat_id, kat_name) VALUES (1, 'Insurance'), (2, 'Energy')",
    "INSERT INTO vertrag (vID, vbezeichnung, vnummer, kategorie_id, vperson, kunden_nr, beginn, "
    "laufzeit, laufzeit_units, auto_verlaengerung, beitrag, selbstbeteiligung, zahlungsweise, "
    "kuendigungsfrist, kfrist_units, k_termin, benutzer, isinactive, bemerkung) VALUES "
    "(1, 'Haftpflicht', 'H-1', 1, 'Anna', 'K1', '2021-03-15', '1', 6, 1, '1234567.89', '150', "
    "'Jahr', '3', 3, '2027-03-15', 'anna', 0, 'note'), "
    "(2, 'Strom; Grün', 'S-2', 2, 'Ben', 'K2', '2020-01-01', '2', 1, 0, '-5.5', '0', 'Monat', "
    "'6', 2, '2026-12-31', 'ben', 1, ''), "
    "(3, 'Kfz \"Golf\"', '', -1, '', '', '', '3', 3, 0, '0', '1000', '', '1', 4, '', '', 0, ''), "
    "(4, 'Gym', 'G-4', 2, '', '', '1999-12-31', '4', 4, 1, '29.9', '0.5', 'Quartal', '2', 5, "
    "'2000-02-29', '', 0, ''), "
    "(5, 'Handy', '', 1, '', '', '2024-02-29', '5', 5, 0, '12', '0', '', '1', 6, '', '', 1, ''), "
    "(6, 'Zeitung', '', 1, '', '', '', '', 6, 1, '999.99', '0', '', '3', 7, '', '', 0, ''), "
    "(7, 'Leer', '', -1, '', '', '', '', 0, 0, '', '', '', '', 0, '', '', 0, '')",
};

// The sixteen import fields of every contract, by name, as the program reads them back: the
// category and partner by name, each period as count|unit, the amounts to the cent.
QStringList importFields() {
    platform::Statement st = Module1::db().prepare(QStringLiteral(
        "SELECT v.vbezeichnung, v.vnummer, COALESCE(k.kat_name, ''), v.vperson, v.kunden_nr, "
        "COALESCE(p.vpartner_name, ''), v.beginn, v.laufzeit || '|' || "
        "COALESCE(v.laufzeit_units, 0), v.auto_verlaengerung, printf('%.2f', v.beitrag), "
        "printf('%.2f', v.selbstbeteiligung), v.zahlungsweise, v.kuendigungsfrist || '|' || "
        "COALESCE(v.kfrist_units, 0), v.k_termin, v.benutzer, v.isinactive FROM vertrag v LEFT "
        "JOIN kategorie k ON v.kategorie_id = k.kat_id LEFT JOIN vpartner p ON v.vpartner_id = "
        "p.vpartner_id ORDER BY v.vbezeichnung"));
    QStringList rows;
    while (st.step()) {
        QStringList cells;
        for (int c = 0; c < st.columnCount(); ++c)
            cells << st.text(c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The start of the program in the desktop's language, whose number and date formats the export
// writes and the import reads.
void startIn(const QLocale &locale) {
    QLocale::setDefault(locale);
    Window2::registerAsMainWindow();
    FileTypesGM::init();
}

void closeAll() {
    testsupport::closeAllWindows();
    Module1::MyDB.reset();
}

// Exports all contracts with every field through the export dialog, reads the file back with
// Python's csv, imports it into a fresh database with each column assigned to the import field
// of its heading, and compares the sixteen fields row by row. The file as Python read it holds
// `haftpflicht`: the start, term, notice, renewal and fee of "Haftpflicht" as written in the
// language.
void everyFieldComesBack(const QStringList &haftpflicht) {
    QStringList statements{QStringLiteral("DELETE FROM vertrag"),
                           QStringLiteral("DELETE FROM kategorie"),
                           QStringLiteral("DELETE FROM vpartner")};
    for (const char *sql : EveryForm)
        statements << QString::fromUtf8(sql);
    QVERIFY(testsupport::freshDatabase(statements));
    const QStringList exported = importFields();
    QCOMPARE(exported.size(), 7);

    const QString path = testsupport::freshDir(QStringLiteral("fields")) + "/contracts.csv";
    {
        testsupport::DialogCatcher dialogs;
        dialogs.fileAnswers << path;
        ModuleCSV::CSVFieldSeperator = QStringLiteral(";");
        ModuleCSV::CSVTextSeperator.clear();
        ModuleCSV::ExportHeadline = true;
        Module1::ExportFileName.clear();
        Module1::VertragsDetailsToListBox();
        wExport *dialog = wExport::openWith(wExport::instance()->LBtoExport(), {});
        dialog->pbMoveAllFields()->click();
        dialog->pbExport()->click();
        QCOMPARE(dialogs.messages, QStringList());
        QVERIFY(!wExport::existing());
    }
    const Table file = readByPython(path, ";", "\"");
    QCOMPARE(file.size(), 8);
    for (const QStringList &row : file)
        QCOMPARE(row.size(), 16);

    QVERIFY(testsupport::freshDatabase({QStringLiteral("DELETE FROM vertrag"),
                                        QStringLiteral("DELETE FROM kategorie"),
                                        QStringLiteral("DELETE FROM vpartner")}));
    Module1::LoadContractIdFloor();
    wCSVImporter *files = wCSVImporter::instance();
    files->Show();
    files->ImageWell1_DropObject(path);
    QCOMPARE(files->LBImport()->model()->columnCount(), 16);
    files->PushButtonImportCSV()->click();
    wImport *w = wImport::existing();
    QVERIFY(w);
    CsvAssignList *available = w->lbAvFieldsImport();
    const QStringList fields = CsvImport::ImportFieldNames();
    for (int field = 0; field < fields.size(); ++field) {
        int row = 0;
        while (row < available->count() && available->rows()->item(row)->text() != fields[field])
            ++row;
        if (row == available->count())
            continue;  // the export writes no partner
        available->selectRow(row);
        w->CellClick(available, row, 0);
        const std::unique_ptr<QMimeData> drag(w->DragRow(available, row));
        w->mNewRow = field;
        w->DropObject(w->lbImportFields(), drag.get());
    }
    // Every field but the partner has its column, and every cell reads for its field.
    QCOMPARE(w->InfoLine()->text(), "1 " + LanguageImport::langNotAssignedField());
    w->pbCSVImport()->click();
    const QAbstractItemModel *preview = wCSVPreview::existing()->LBImport()->model();
    QCOMPARE(preview->rowCount(), 7);
    for (int r = 0; r < preview->rowCount(); ++r)
        for (int c = 0; c < preview->columnCount(); ++c)
            QVERIFY2(preview->index(r, c).data(Qt::ToolTipRole).toString().isEmpty(),
                     qPrintable(preview->index(r, c).data().toString()));
    testsupport::DialogCatcher dialogs;
    wCSVPreview::existing()->PushButtonImport()->click();
    QCOMPARE(dialogs.messages, QStringList{"7" + LanguageImport::langEntriesImported()});
    QCOMPARE(dialogs.details, QStringList{QString()});

    const QStringList imported = importFields();
    QCOMPARE(imported.size(), exported.size());
    for (int r = 0; r < exported.size(); ++r)
        QCOMPARE(imported.at(r), exported.at(r));

    const QStringList row = file.at(2);
    QCOMPARE((QStringList{row[5], row[6], row[7], row[9], row[10]}), haftpflicht);
}

}  // namespace

// Contracts written by the export come back whole through Python's csv and through our own
// import into a fresh database, under every separator and qualifier the export offers.
class CsvRoundTripTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { startIn(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { closeAll(); }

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
            CsvImport::ImportContracts(rows, CsvImport::ValueRules(QLocale(), "TRUE", "FALSE"));
        QCOMPARE(outcome.written, int(Contracts.size()));
        for (int i = 0; i < outcome.ids.size(); ++i) {
            QCOMPARE(testsupport::storedColumn(outcome.ids.at(i), "vbezeichnung").toString(),
                     expected.at(i + 1).at(0));
            QCOMPARE(testsupport::storedColumn(outcome.ids.at(i), "vnummer").toString(),
                     expected.at(i + 1).at(note));
        }
    }

    void everyFieldComesBackInEnglish() {
        everyFieldComesBack({"3/15/2021", "1 Years", "3 Months", "TRUE", "1,234,567.89"});
    }
};
PACTILO_TEST_CLASS(CsvRoundTripTest)

// The same in German (its ctest entry runs with a German desktop language): the German unit
// names, flag texts, dates and amounts.
class GermanCsvRoundTripTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QCOMPARE(Texts::userLanguage(), QStringLiteral("de"));
        startIn(QLocale(QLocale::German, QLocale::Germany));
    }
    void cleanup() { closeAll(); }

    void everyFieldComesBackInGerman() {
        everyFieldComesBack({"15.03.2021", "1 Jahre", "3 Monate", "WAHR", "1.234.567,89"});
    }
};
PACTILO_TEST_CLASS(GermanCsvRoundTripTest)

#include "CsvRoundTripTest.moc"
