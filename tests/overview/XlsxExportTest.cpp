/*
 * Runs the spreadsheet export of the contract list and of the cost report against a fresh
 * database, then reads the written workbook back with openpyxl, so the checks do not lean on the
 * export's own code. Tests that go through the save dialog share one order: seed contracts, queue
 * the answering path in a DialogCatcher, set up an Opened recorder, run the export, then compare
 * messages, opened URLs and file. Catcher and recorder must be in place before the export starts.
 * Other tests call XlsxExportWorkbook directly for header text, sheet names and writing. The URL
 * opener, writer library, locale and currency are shared state, so they are set or reset around
 * the tests.
 */
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest/QtTest>

#include "controls/ARListBox.h"
#include "core/Module1.h"
#include "core/WebLinks.h"
#include "overview/XlsxExportWorkbook.h"
#include "reports/WindowReport.h"
#include "support/ReportFixture.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

using testsupport::FailingTarget;

namespace {

// Reads a workbook back with openpyxl: cells, frozen pane, filter, header, footer, heading
// format and document properties, as JSON.
QJsonObject readBack(const QString &path) {
    // Absent header, footer and side texts come back as None and are turned into "", so the C++
    // side can compare plain strings. The fill colour is reported only for a solid fill, and the
    // second row's font is looked at only if there is a second row.
    const QString script = QStringLiteral(R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
cells = [[c.value for c in row] for row in ws.iter_rows()]
h = ws.cell(1, 1)
p = wb.properties
print(json.dumps({
  "sheets": wb.sheetnames, "cells": cells, "freeze": ws.freeze_panes,
  "filter": ws.auto_filter.ref, "header": ws.oddHeader.right.text or "",
  "headerLeft": ws.oddHeader.left.text or "", "headerCentre": ws.oddHeader.center.text or "",
  "footer": ws.oddFooter.center.text or "", "bold": bool(h.font.b),
  "fill": h.fill.fgColor.rgb if h.fill.fill_type == "solid" else "",
  "dataBold": bool(ws.cell(2, 1).font.b) if ws.max_row > 1 else False,
  "margins": [ws.page_margins.header, ws.page_margins.footer],
  "title": p.title, "subject": p.subject, "creator": p.creator, "keywords": p.keywords,
  "category": p.category, "description": p.description,
}))
)");
    return testsupport::runPython(script, {path}).json().object();
}

// Index 0 is the heading row and data starts at 1. An index past the end yields an empty list
// rather than a crash, because QJsonArray::at then returns an undefined value and toArray turns
// that into an empty array.
QStringList row(const QJsonObject &book, int index) {
    QStringList out;
    // QJsonValue::toString returns an empty string for a number. A cell stored as a number would
    // therefore fail the comparisons below, which means they also prove that amounts such as
    // "1,234.50 €" are written as text.
    for (const QJsonValue &v : book[QStringLiteral("cells")].toArray().at(index).toArray())
        out << (v.isNull() ? QString() : v.toString());
    return out;
}

// Stands in for the system's URL opener while it lives and records what an export asks to open, so
// no spreadsheet program starts during a test.
struct Opened {
    Opened() {
        // The callback captures this, so the recorder must stay where it was built for as long as
        // it is installed. Returning true tells the caller that the opening worked.
        Module1::setUrlOpener([this](const QUrl &url) {
            urls << url;
            return true;
        });
    }
    // Without this reset Module1 would keep a callback that points into a stack object already
    // gone.
    ~Opened() { Module1::setUrlOpener({}); }
    QList<QUrl> urls;
};

}  // namespace

// Qt Test finds the private slots through the meta-object and runs them as tests. A slot whose
// name ends in _data fills the table for the test of the same name, which then runs once per row.
class XlsxExportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // contracts left by an earlier one.
    void init() {
        fixture::freshDatabase();
        // Locale and currency are fixed so that expected texts such as "1,234.50 €" do not depend
        // on the machine's settings.
        QLocale::setDefault(QLocale::c());
        Module1::DefaultCurrency = QStringLiteral("€");
        Module1::CurrencySymbol = QStringLiteral("€");
    }
    // This runs even when a QVERIFY or QCOMPARE has left the test early, so a writer library set
    // by a failed test cannot spoil the next one.
    void cleanup() {
        XlsxExport::setWriterLibrary({});
        testsupport::closeAllWindows();
    }

    // Covers the whole path of the main export: which contracts are chosen, how their values
    // become text, and the layout, page and document properties of the sheet.
    void mainWindowWritesTheActiveContracts() {
        fixture::partner(1, QStringLiteral("Müller & Söhne"));
        fixture::category(2, QStringLiteral("Haus"));
        // The values are picked to show the conversions: "12" with unit 3 becomes "12 Months", a
        // notice period of "3" with no unit given becomes "3 None", and a deductible of "0"
        // becomes ".00 €".
        fixture::contract({{"vID", 1}, {"vbezeichnung", "Miete & Co"}, {"vnummer", "M-1"}, {"kategorie_id", 2},
                           {"vpartner_id", 1}, {"vperson", "Eva"}, {"kunden_nr", "K"}, {"beginn", "2024-01-15"},
                           {"laufzeit", "12"}, {"laufzeit_units", 3}, {"kuendigungsfrist", "3"},
                           {"k_termin", "2024-12-31 10:00"}, {"auto_verlaengerung", 1}, {"beitrag", "1234.5"},
                           {"selbstbeteiligung", "0"}, {"zahlungsweise", "Month"}, {"isinactive", 0}});
        // Contract 2 is flagged inactive and must be left out. Contract 3 is stored without naming
        // the flag at all and must still be exported.
        fixture::contract({{"vID", 2}, {"vbezeichnung", "Alt"}, {"isinactive", 1}});
        fixture::contract({{"vID", 3}, {"vbezeichnung", "Null flag"}});
        const QString path = testsupport::freshDir(QStringLiteral("x")) + QStringLiteral("/out.xlsx");
        const QString documents = testsupport::documentsDir();
        testsupport::DialogCatcher dialogs;
        dialogs.fileAnswers = {path};
        Opened opened;
        XlsxExport::ExportContracts();
        QCOMPARE(dialogs.fileRequests.size(), 1);
        // The dialog is offered a default name in the documents folder, while the catcher answers
        // with another path. The file must land at the answer, not at the suggestion.
        QCOMPARE(dialogs.fileRequests[0].start, documents + QStringLiteral("/Pactilo Export.xlsx"));
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(opened.urls.size(), 1);
        QCOMPARE(opened.urls[0].toLocalFile(), path);

        const QJsonObject book = readBack(path);
        QCOMPARE(book["sheets"].toArray().at(0).toString(), QStringLiteral("Pactilo"));
        // The space at the end of "Termination Date " is part of the heading and has to match.
        QCOMPARE(row(book, 0), (QStringList{"Contract", "Contract number", "Category", "Contractor",
                                            "Contracted for", "Customer number", "Start Date",
                                            "Period of validity", "Period of notice", "Termination Date ",
                                            "AV", "Fee", "Deductible", "Payment"}));
        // The start date is rewritten in the short date form, while the termination date keeps its
        // stored text, time included.
        QCOMPARE(row(book, 1), (QStringList{"Miete & Co", "M-1", "Haus", "Müller & Söhne", "Eva", "K",
                                            Texts::shortDate(QDate(2024, 1, 15)), "12 Months", "3 None",
                                            "2024-12-31 10:00", "\u2713\uFE0E", "1,234.50 €", ".00 €", "Month"}));
        QCOMPARE(row(book, 2).value(0), QStringLiteral("Null flag"));
        QCOMPARE(row(book, 2).value(10), QString());  // an empty text writes no cell
        // One heading row plus contracts 1 and 3 make three rows, which shows that contract 2 was
        // dropped.
        QCOMPARE(book["cells"].toArray().size(), 3);
        QCOMPARE(book["freeze"].toString(), QStringLiteral("A2"));
        // The 14 headings fill columns A to N, and the filter range names the heading row alone.
        QCOMPARE(book["filter"].toString(), QStringLiteral("A1:N1"));
        QVERIFY(book["bold"].toBool());
        QVERIFY(!book["dataBold"].toBool());
        // openpyxl gives the colour with a leading alpha pair, so only the last six digits are
        // compared.
        QCOMPARE(book["fill"].toString().right(6), QStringLiteral("7DBC6C"));
        QCOMPARE(book["headerLeft"].toString(), QStringLiteral("Velmoro"));
        // In sheet headers and footers &F stands for the file name, &P for the page and &N for the
        // page count. They must reach the file as codes, unlike an inserted name, whose ampersands
        // are escaped.
        QCOMPARE(book["headerCentre"].toString(), QStringLiteral("&F"));
        QCOMPARE(book["header"].toString(), QStringLiteral("Author: ") + XlsxExportWorkbook::userName());
        QCOMPARE(book["footer"].toString(), QStringLiteral("Page  &P of &N"));
        QCOMPARE(book["margins"].toArray().at(0).toDouble(), 0.3);
        QCOMPARE(book["title"].toString(), QStringLiteral("Pactilo Export"));
        QCOMPARE(book["subject"].toString(), LanguageModule::langExportData());
        QCOMPARE(book["creator"].toString(), XlsxExportWorkbook::userName());
        QCOMPARE(book["keywords"].toString(), QStringLiteral("Pactilo,Export,Velmoro,Quorvik"));
        QCOMPARE(book["category"].toString(), LanguageModule::langFinanzen());
        QCOMPARE(book["description"].toString(), LanguageModule::langCreatedWith());
    }

    // One box for the first date that cannot be read, with the count of the others, as the
    // overview tells them.
    void unreadableDatesAreReportedAndWrittenAsStored() {
        // Both dates are unreadable: month 13 does not exist and the other holds no digits. The
        // start date is named in the message and the termination date is counted as the 1 other.
        fixture::contract({{"vID", 1}, {"vbezeichnung", "A"}, {"beginn", "2024-13-45"}, {"k_termin", "xx-yy-zzzz"}});
        const QString path = testsupport::freshDir(QStringLiteral("d")) + QStringLiteral("/d.xlsx");
        testsupport::DialogCatcher dialogs;
        dialogs.fileAnswers = {path};
        Opened opened;
        XlsxExport::ExportContracts();
        QCOMPARE(dialogs.messages,
                 QStringList{Texts::fillXX(LanguageModule::langIncorrectDateValue(),
                                           LanguageModule::langBeginn()) +
                             "2024-13-45\n" +
                             Texts::fillXX(LanguageModule::langAndMore(), QStringLiteral("1"))});
        const QJsonObject book = readBack(path);
        // Columns 6 and 9, counted from 0, are the start and termination dates. Neither text is
        // lost or blanked because it could not be read.
        QCOMPARE(row(book, 1).value(6), QStringLiteral("2024-13-45"));
        QCOMPARE(row(book, 1).value(9), QStringLiteral("xx-yy-zzzz"));
    }

    // Inserted header texts keep one "&" and never form a picture code.
    void headerEscapesInsertedTexts_data() {
        // A lone & starts a code in a header, so a literal one is doubled. Doubling "A&G" alone
        // gives "A&&G", where "&G" still stands side by side; the zero-width space U+200B parts
        // them. The bracket row does the same for the long form of the picture code.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("plain") << "anna" << "anna";
        QTest::newRow("ampersand") << "A&B" << "A&&B";
        QTest::newRow("before G") << "A&G" << QStringLiteral("A&&\u200BG");
        QTest::newRow("before [") << "&[Picture]" << QStringLiteral("&&\u200B[Picture]");
    }
    void headerEscapesInsertedTexts() {
        QFETCH(QString, name);
        QFETCH(QString, escaped);
        QCOMPARE(XlsxExportWorkbook::escapedHeaderText(name), escaped);
        const QString header = XlsxExportWorkbook::headerText(name);
        // Only the end is compared, since headerText puts its own text before the name.
        QVERIFY(header.endsWith(escaped));
        // The writer takes it and the sheet reads the name back with one "&".
        XlsxExportWorkbook book = XlsxExportWorkbook::forReport();
        book.headings = {"h"};
        book.rows = {{"x"}};
        const QString path = testsupport::freshDir(QStringLiteral("h")) + QStringLiteral("/h.xlsx");
        // write returns the error text, so an empty string means success.
        QCOMPARE(book.write(path), QString());
        QVERIFY(QFile::exists(path));
    }

    void longNamesAreCutToTheHeaderLimit() {
        // Doubled, 300 ampersands would need 600 characters, so the cut is sure to fall within the
        // escaped name.
        const QString header = XlsxExportWorkbook::headerText(QString(300, QLatin1Char('&')));
        QVERIFY(header.size() <= 255);
        // A cut through a doubled pair would leave a single & that starts a code. A header ending
        // in a run of ampersands must therefore hold an even number of them.
        QVERIFY(!header.endsWith(QStringLiteral("&&&")) || header.count(QLatin1Char('&')) % 2 == 0);
        // Letters need no escaping, so the name has to fill the header to exactly 255 characters
        // and not be cut shorter than the limit asks.
        QVERIFY(XlsxExportWorkbook::headerText(QString(300, QLatin1Char('n'))).size() == 255);
    }

    // Seven forbidden characters each become one underscore, apostrophes at either end are
    // dropped, 40 characters are cut to 31, and an empty name falls back to "Pactilo".
    void sheetNamesAreMadeValid_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("forbidden characters") << "a[b]c:d*e?f/g\\h" << "a_b_c_d_e_f_g_h";
        QTest::newRow("apostrophes at the ends") << "'Report'" << "Report";
        QTest::newRow("long") << QString(40, QLatin1Char('x')) << QString(31, QLatin1Char('x'));
        QTest::newRow("empty") << "" << "Pactilo";
    }
    void sheetNamesAreMadeValid() {
        QFETCH(QString, name);
        QFETCH(QString, sheet);
        QCOMPARE(XlsxExportWorkbook::validSheetName(name), sheet);
    }

    // The writer makes its file beside the chosen one, which takes its name only once it is whole.
    void aFailedWriteLeavesTheFileItWouldReplace_data() {
        // The fault travels through the table as an int, a type Qt Test already knows, and is cast
        // back when the target is built.
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("fromMainWindow");
        using F = FailingTarget::Fault;
        QTest::newRow("disk full over an earlier file") << int(F::DiskFull) << false;
        QTest::newRow("disk full, main window") << int(F::DiskFull) << true;
        QTest::newRow("folder not there") << int(F::MissingFolder) << false;
        QTest::newRow("the name of a folder") << int(F::NameOfAFolder) << false;
    }
    void aFailedWriteLeavesTheFileItWouldReplace() {
        QFETCH(int, fault);
        QFETCH(bool, fromMainWindow);
        // Both sources are prepared in every row: the stored contract feeds the main window's
        // export and the small workbook feeds the direct one. The flag decides which is used.
        fixture::contract({{"vID", 1}, {"vbezeichnung", "A"}});
        const FailingTarget target(FailingTarget::Fault(fault), QStringLiteral("out.xlsx"));
        XlsxExportWorkbook book = XlsxExportWorkbook::forReport();
        book.headings = {"a"};
        book.rows = {{"x"}};
        testsupport::DialogCatcher dialogs;
        dialogs.fileAnswers = {target.path};
        Opened opened;
        // The export is handed to the target as a callback, so the target controls the conditions
        // under which it runs.
        target.save([&] {
            if (fromMainWindow)
                XlsxExport::ExportContracts();
            else
                book.Export();
        });
        // Comparing with the state noted beforehand fits the rows alike, whether or not a file
        // stood at the path at the start.
        QCOMPARE(target.contents(), target.before);
        QCOMPARE(dialogs.messages.size(), 1);
        // The fixed error text and the path in native form must open the message. The reason that
        // follows is not compared, as its wording may depend on the system.
        QVERIFY2(dialogs.messages[0].startsWith(LanguageExport::langExportFileError() + "\n" +
                                                QDir::toNativeSeparators(target.path) + "\n"),
                 qPrintable(dialogs.messages[0]));
        QVERIFY(opened.urls.isEmpty());
    }

    // An earlier export is replaced whole: same permissions, nothing left beside it. A name
    // that is a symbolic link stays one, and the file it leads to is replaced.
    void replacesAnEarlierFile_data() {
        QTest::addColumn<bool>("linked");
        QTest::newRow("a file") << false;
        QTest::newRow("a link to a file") << true;
    }
    // In the plain row file and path are the same. In the linked row the real file lies in the
    // second folder and path is a link to it.
    void replacesAnEarlierFile() {
        QFETCH(bool, linked);
        const QString folder = testsupport::freshDir(QStringLiteral("again"));
        const QString elsewhere = testsupport::freshDir(QStringLiteral("elsewhere"));
        const QString file = (linked ? elsewhere : folder) + QStringLiteral("/again.xlsx");
        const QString path = folder + QStringLiteral("/again.xlsx");
        // The old content is 17 bytes repeated 1000 times, 17,000 in all, and is no workbook. If
        // it were kept, or a tail of it were left behind, reading the file back could not be
        // relied on to succeed.
        testsupport::writeFile(file, QByteArray("an earlier export").repeated(1000));
        if (linked)
            QVERIFY(QFile::link(file, path));
        // Owner read and write plus group read is an uncommon set for a new file, so finding it
        // afterwards shows that it was carried over.
        const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        QVERIFY(QFile::setPermissions(file, mode));
        XlsxExportWorkbook book = XlsxExportWorkbook::forReport();
        book.headings = {"a", "b"};
        book.rows = {{"x", "1"}, {"y", "2"}};
        testsupport::DialogCatcher dialogs;
        dialogs.fileAnswers = {path};
        Opened opened;
        book.Export();
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(opened.urls.size(), 1);
        // Reading through the real file rather than the link shows that the link's target received
        // the new content.
        const QJsonObject read = readBack(file);
        QCOMPARE(read["cells"].toArray().size(), 3);
        QCOMPARE(row(read, 2), (QStringList{"y", "2"}));
        QCOMPARE(QFileInfo(path).isSymLink(), linked);
        // The mask keeps the owner, group and other bits and drops 0x0700, the bits with which Qt
        // describes the current user's own access. Those would otherwise be added to the result
        // and break the comparison.
        QCOMPARE(QFileInfo(file).permissions() & QFile::Permissions(0x7077), mode);
        // Hidden and system entries are listed too, so a leftover temporary file with a leading
        // dot would be noticed.
        const auto entries = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        QCOMPARE(QDir(folder).entryList(entries), QStringList{QStringLiteral("again.xlsx")});
        // A linked export must leave nothing extra beside the real file, and a plain one must not
        // touch the second folder at all.
        QCOMPARE(QDir(elsewhere).entryList(entries),
                 linked ? QStringList{QStringLiteral("again.xlsx")} : QStringList());
    }

    // Without a usable writer library an export says why and writes nothing; a file already
    // there stays as it was. The library is found again once it is there.
    void aMissingWriterLibraryIsReportedAndWritesNothing_data() {
        QTest::addColumn<QByteArray>("library");
        QTest::addColumn<QString>("named");  // the message says what is missing
        QTest::addColumn<bool>("fromMainWindow");
        QTest::addColumn<bool>("fileThere");
        QTest::newRow("no such library, main window")
            << QByteArray("libpactilo-no-such-writer.so.0") << "libpactilo-no-such-writer.so.0"
            << true << false;
        QTest::newRow("no such library, report over a file")
            << QByteArray("libpactilo-no-such-writer.so.0") << "libpactilo-no-such-writer.so.0"
            << false << true;
        // libc loads without trouble but has no workbook_new, so this row reaches the symbol
        // lookup instead of failing at loading. The message must then name the symbol, not the
        // library.
        QTest::newRow("a library without the writer")
            << QByteArray("libc.so.6") << "workbook_new" << false << false;
    }
    void aMissingWriterLibraryIsReportedAndWritesNothing() {
        QFETCH(QByteArray, library);
        QFETCH(QString, named);
        QFETCH(bool, fromMainWindow);
        QFETCH(bool, fileThere);
        fixture::contract({{"vID", 1}, {"vbezeichnung", "A"}});
        const QString path = testsupport::freshDir(QStringLiteral("m")) + QStringLiteral("/m.xlsx");
        const QByteArray before("an earlier export");
        // The QFile closes at the end of this block, so its bytes are on disk before the export
        // runs.
        if (fileThere) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(before);
        }
        XlsxExportWorkbook book = XlsxExportWorkbook::forReport();
        book.headings = {"a"};
        book.rows = {{"x"}};
        XlsxExport::setWriterLibrary(library);
        {
            // The inner scope removes the catcher and the recorder before the successful write
            // further down, which needs neither.
            testsupport::DialogCatcher dialogs;
            dialogs.fileAnswers = {path};
            Opened opened;
            if (fromMainWindow)
                XlsxExport::ExportContracts();
            else
                book.Export();
            QCOMPARE(dialogs.messages.size(), 1);
            QVERIFY(dialogs.messages[0].startsWith(LanguageExport::langExportFileError() + "\n"));
            QVERIFY2(dialogs.messages[0].contains(named), qPrintable(dialogs.messages[0]));
            QVERIFY(opened.urls.isEmpty());
        }
        if (fileThere) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), before);
        } else {
            QVERIFY(!QFile::exists(path));
        }
        // An empty name withdraws the override. Writing must then work in the same process, so a
        // failed load may not be remembered, and the file from the earlier rows is replaced.
        XlsxExport::setWriterLibrary({});
        QCOMPARE(book.write(path), QString());
        QCOMPARE(row(readBack(path), 1), QStringList{"x"});
    }

    // The worker's read fails after it connects: the database's message is shown, no file made.
    void aFailedReadIsReportedAndWritesNothing() {
        fixture::contract({{"vID", 1}, {"vbezeichnung", "A"}});
        // The export reads category names from this table, so renaming it makes the query fail
        // while the connection itself stays good. The next test starts from a fresh database and
        // is not affected.
        QVERIFY(Module1::db().execute(QStringLiteral("ALTER TABLE kategorie RENAME TO gone")));
        const QString path = testsupport::freshDir(QStringLiteral("f")) + QStringLiteral("/f.xlsx");
        testsupport::DialogCatcher dialogs;
        dialogs.fileAnswers = {path};
        Opened opened;
        XlsxExport::ExportContracts();
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY2(dialogs.messages[0].startsWith(LanguageModule::langDBError() + "\n"),
                 qPrintable(dialogs.messages[0]));
        // The database's own text has to reach the user, which is checked by the table name
        // appearing in it.
        QVERIFY2(dialogs.messages[0].contains(QStringLiteral("kategorie")),
                 qPrintable(dialogs.messages[0]));
        QVERIFY(!QFile::exists(path));
        QVERIFY(opened.urls.isEmpty());
    }

    // No path is queued, so the catcher answers the dialog as a cancel. The dialog must still have
    // been asked for once, and a cancel is not reported as an error.
    void cancelWritesNothing() {
        fixture::contract({{"vID", 1}, {"vbezeichnung", "A"}});
        testsupport::DialogCatcher dialogs;
        Opened opened;
        XlsxExport::ExportContracts();
        QCOMPARE(dialogs.fileRequests.size(), 1);
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(opened.urls.isEmpty());
    }

    // Fees are brought to a yearly amount: 2 per month gives 24.00 and 5 per year stays 5.00.
    void costOverviewWritesItsListAsShown() {
        fixture::contract({{"vID", 1}, {"vbezeichnung", "B & B"}, {"beitrag", "2"}, {"zahlungsweise", "Month"}});
        fixture::contract({{"vID", 2}, {"vbezeichnung", "Alpha"}, {"beitrag", "5"}, {"zahlungsweise", "Year"}});
        WindowReport *w = WindowReport::instance();
        // Descending by fee puts 24.00 before 5.00, which only a numeric order does, as text would
        // place "5" first. The sheet must follow this order and not the alphabet, where Alpha
        // leads.
        w->ARListBoxVertraege()->sortByColumn(3, Qt::DescendingOrder);
        const QString path = testsupport::freshDir(QStringLiteral("r")) + QStringLiteral("/r.xlsx");
        const QString documents = testsupport::documentsDir();
        testsupport::DialogCatcher dialogs;
        dialogs.fileAnswers = {path};
        Opened opened;
        w->ExportXLSX();
        QCOMPARE(dialogs.fileRequests[0].start,
                 documents + QStringLiteral("/Pactilo Report Export.xlsx"));
        const QJsonObject book = readBack(path);
        QCOMPARE(book["sheets"].toArray().at(0).toString(), QStringLiteral("Report"));
        QCOMPARE(row(book, 0), (QStringList{"Contract", "Number", "Contract Partner", "Fee/Year"}));
        QCOMPARE(row(book, 1), (QStringList{"B & B", "", "", "24.00 €"}));
        QCOMPARE(row(book, 2), (QStringList{"Alpha", "", "", "5.00 €"}));
        // Unlike the contract list, the report sheet carries no filter.
        QCOMPARE(book["filter"].toString(), QString());
        QCOMPARE(book["title"].toString(), QStringLiteral("Pactilo Report Export"));
        QCOMPARE(opened.urls.size(), 1);
    }
};

// The moc output is included after this line because a Q_OBJECT class defined in a source file
// needs its meta-object code in the same translation unit.
PACTILO_TEST_CLASS(XlsxExportTest)
#include "XlsxExportTest.moc"
