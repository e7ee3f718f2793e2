/*
 * Opens the contract overview on a small known database and checks what a user gets from it:
 * cells, sorting, messages, menus, print, clipboard and exports. Before each test of the main
 * class the tables, the locale and the global settings in Module1 are set anew, because the window
 * reads them when it is created. Tests therefore change the database first and open the window
 * afterwards, except where they check a later reload. They work the window through its toolbar
 * items and headings, then compare the cells and the global state left for reports and exports.
 * Dialogs are caught and answered by a DialogCatcher, and a fake main window collects the info
 * lines. The German class repeats one message check with German texts.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QtTest/QtTest>

#include "controls/ARListBox.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/WebLinks.h"
#include "importexport/wExport.h"
#include "mainwindow/MainMenuBar.h"
#include "mainwindow/SingleWindow.h"
#include "mainwindow/WindowMenuItem.h"
#include "mainwindow/WindowToolbar.h"
#include "overview/WindowOverview.h"
#include "reports/ReportPreviewWindow.h"
#include "reports/ReportSettings.h"
#include "support/FakeMainWindow.h"
#include "support/ReportFixture.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {

// A check mark followed by the variation selector that asks for its plain text form instead of an
// emoji. Both characters belong to the cell text, so comparisons need the whole string.
const QString Mark = QStringLiteral("\u2713\uFE0E");

// Five active contracts of both types and two inactive ones, one of them marked so by another
// program, as a text.
void overviewFixture() {
    // The names are chosen for their order: in SQLite's byte order the active ones load as Club,
    // Gym, Phone, Salary, car, and the row numbers in the tests below rely on this. A new active
    // contract would shift them and the expected counts.
    fixture::freshDatabase();
    fixture::partner(1, QStringLiteral("Tele & Co"));
    fixture::category(1, QStringLiteral("Home"));
    // The one contract with nearly all fields filled; its empty deductible is there to show up as
    // "0.00 €". Unit 3 stands for months and unit 4 for quarters, so the term is 12 Months and the
    // notice 3 Quarter.
    fixture::contract({{"vID", 1}, {"vbezeichnung", "Phone"}, {"vnummer", "10"}, {"kategorie_id", 1},
                       {"vpartner_id", 1}, {"vperson", "Me"}, {"kunden_nr", "K1"},
                       {"beginn", "2021-03-04"}, {"laufzeit", "12"}, {"laufzeit_units", 3},
                       {"kuendigungsfrist", "3"}, {"kfrist_units", 4}, {"k_termin", "2030-01-31"},
                       {"auto_verlaengerung", 1}, {"beitrag", "1234.5"}, {"selbstbeteiligung", ""},
                       {"zahlungsweise", "Month"}, {"vtype", "Ausgaben"}});
    // Category 7 is never created, so this contract points at a category that does not exist and
    // must still be listed. The small first letter of its name tells a sort that minds case from
    // one that does not.
    fixture::contract({{"vID", 2}, {"vbezeichnung", "car"}, {"vnummer", "9"}, {"kategorie_id", 7},
                       {"beitrag", "9.99"}, {"laufzeit", "1"}, {"laufzeit_units", 6},
                       {"beginn", "2099-01-01"}, {"vtype", "Ausgaben"}});
    fixture::contract({{"vID", 3}, {"vbezeichnung", "Salary"}, {"beitrag", "100"}, {"laufzeit", "2"},
                       {"laufzeit_units", 1}, {"vtype", "Einnahmen"}, {"auto_verlaengerung", 1}});
    // Its fee of 10.90, the 10.20 of Club and the 9.99 of car lie less than 1 apart, which the
    // sort tests use.
    fixture::contract({{"vID", 4}, {"vbezeichnung", "Gym"}, {"beitrag", "10.90"}, {"laufzeit", "1"},
                       {"laufzeit_units", 4}, {"beginn", "2000-05-06"}, {"vtype", "Ausgaben"}});
    // Without a type this contract appears in the full list but in neither the list of revenues
    // nor that of expenses.
    fixture::contract({{"vID", 5}, {"vbezeichnung", "Club"}, {"beitrag", "10.20"}, {"vtype", QVariant()}});
    fixture::contract({{"vID", 6}, {"vbezeichnung", "Old"}, {"isinactive", 1}, {"vtype", "Ausgaben"}});
    // The text "True" has to count as inactive just like the number 1; otherwise the full list
    // would have six rows.
    fixture::contract(
        {{"vID", 7}, {"vbezeichnung", "Retired"}, {"isinactive", "True"}, {"vtype", "Ausgaben"}});
}

// Reads the cells in the order on the screen, so after a heading press it gives the sorted order
// and not the load order.
QStringList column(WindowOverview *w, int c) {
    QStringList out;
    for (int r = 0; r < w->rowCount(); ++r)
        out << w->cell(r, c);
    return out;
}

// Gives nullptr when the toolbar has no item of that name, which click() turns into a failure.
QAction *item(WindowOverview *w, const QString &name) {
    for (QAction *a : w->tbOverview1()->actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

// The check comes before the trigger, so a wrong name fails with that name instead of a crash. It
// leaves only this helper, and the calling test continues.
void click(WindowOverview *w, const QString &name) {
    QAction *a = item(w, name);
    QVERIFY2(a, qPrintable(name));
    a->trigger();
}

// A press on a heading as the user makes it.
void pressHeading(WindowOverview *w, int column) {
    // The column is scrolled into view before its position is read, because the position is
    // relative to the viewport and changes with scrolling. The click lands in the middle of the
    // section, away from the edges where a press would start resizing it.
    QHeaderView *header = w->LBVertraege()->horizontalHeader();
    w->LBVertraege()->scrollTo(w->rows()->index(0, column));
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

// Counts the entries instead of looking for one, so that a title entered twice in the window menu
// is noticed.
int windowMenuEntries(const QString &title) {
    int n = 0;
    for (WindowMenuItem *entry : MainMenuBar::instance()->windowEntries())
        if (entry->text() == title)
            ++n;
    return n;
}

// Returns one string for each row of the first sheet, its cells joined by "|". The filter argument
// receives the filter range, a slash and the sheet name, so "/Pactilo" means no filter on a sheet
// called Pactilo.
QStringList xlsxRows(const QString &path, QString *filter) {
    // openpyxl gives None for an empty cell, which becomes an empty text here. Other values are
    // joined as they are, and Python's join takes strings only, so a cell written as a number
    // would end the script with an error.
    const QString script = QStringLiteral(R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
print(json.dumps({"sheets": wb.sheetnames, "filter": ws.auto_filter.ref or "",
  "rows": ["|".join("" if c.value is None else c.value for c in r) for r in ws.iter_rows()]}))
)");
    const QJsonObject o = testsupport::runPython(script, {path}).json().object();
    *filter = o[QStringLiteral("filter")].toString() + QLatin1Char('/') +
              o[QStringLiteral("sheets")].toArray().at(0).toString();
    QStringList rows;
    for (const QJsonValue &v : o[QStringLiteral("rows")].toArray())
        rows << v.toString();
    return rows;
}

}  // namespace

// The tests share only m_main and the global settings that init() resets. The window itself is
// fetched through instance() in each test, so every test decides what the database holds when it
// opens.
class WindowOverviewTest : public QObject {
    Q_OBJECT
    testsupport::FakeMainWindow *m_main = nullptr;

private Q_SLOTS:
    // The sort order, the contract type and the print flag are static and outlive a window, so
    // without this reset a heading press in one test would change the report order in the next.
    // Contacts are off, which makes the partner column use the partner table.
    void init() {
        overviewFixture();
        QLocale::setDefault(QLocale::c());
        Module1::CurrencySymbol = Module1::DefaultCurrency = QStringLiteral("€");
        Module1::ContractType = QStringLiteral("Ausgaben");
        Module1::AllowContactsAccess = Module1::UsemacOSContacts = false;
        Module1::SQLsort = {};
        PrintingModule::PrintVisibleItems = false;
        m_main = new testsupport::FakeMainWindow;
    }
    // The windows are closed first, while the main window that takes their info lines still
    // exists.
    void cleanup() {
        testsupport::closeAllWindows();
        delete m_main;
        m_main = nullptr;
    }

    // The stored type is set to revenues before opening, yet all five active contracts have to
    // appear: opening ignores the type for its rows and leaves the setting unchanged.
    void opensWithEveryActiveContractFormatted() {
        Module1::ContractType = QStringLiteral("Einnahmen");
        WindowOverview *w = WindowOverview::instance();
        QCOMPARE(w->windowTitle(), QStringLiteral("List of all contracts"));
        QCOMPARE(w->rows()->headings(),
                 (QStringList{"Contract", "Contract number", "Category", "Contractor", "Contracted for",
                              "Customer number", "Start Date", "Period of validity", "Period of notice",
                              "Termination Date ", "AV", "Fee", "Deductible", "Payment"}));
        // SQLite's order: capitals first; the inactive contract is left out.
        QCOMPARE(column(w, 0), (QStringList{"Club", "Gym", "Phone", "Salary", "car"}));
        // The expected row 2, field by field. The dates are built with the same function as the
        // window's texts, so the row does not depend on how the locale writes a short date.
        const QStringList phone{"Phone",
                                "10",
                                "Home",
                                "Tele & Co",
                                "Me",
                                "K1",
                                Texts::shortDate(QDate(2021, 3, 4)),
                                "12 Months",
                                "3 Quarter",
                                Texts::shortDate(QDate(2030, 1, 31)),
                                Mark,
                                "1,234.50 €",
                                "0.00 €",
                                "Month"};
        QStringList cells;
        for (int c = 0; c < 14; ++c)
            cells << w->cell(2, c);
        QCOMPARE(cells, phone);
        // A category that is gone, no partner, no term: empty cells, the first unit's name.
        QCOMPARE(w->cell(4, 2), QString());
        QCOMPARE(w->cell(0, 3), QString());
        // The cell is the count, a space and the unit's name. Club has no count, so the space
        // stays in front: "" + " " + "None".
        QCOMPARE(w->cell(0, 7), QStringLiteral(" None"));
        QCOMPARE(w->cell(0, 10), QString());
        QCOMPARE(Module1::ContractType, QStringLiteral("Einnahmen"));
        QVERIFY(w->tbOverview1()->tbEinAusgaben->isChecked());
        // MyTB refers to the toolbar item that is checked, so it has to follow the choice of type.
        QCOMPARE(Module1::MyTB.data(), w->tbOverview1()->tbEinAusgaben);
        // Amounts right-aligned, other cells as the list aligns them.
        const QAbstractItemModel *m = w->LBVertraege()->model();
        // The role holds several alignment flags in one number, so only the bit for right is
        // compared. The name column gives no value at all, which leaves its alignment to the view.
        QCOMPARE(m->index(0, 11).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
        QCOMPARE(m->index(0, 12).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
        QVERIFY(!m->index(0, 0).data(Qt::TextAlignmentRole).isValid());
        // Day counts as tags of the term and notice columns.
        QCOMPARE(m->index(2, 7).data(Qt::UserRole).toLongLong(), 360);
        // Both tags are rounded to fixed lengths: 12 months of 30 days are 360, and 3 quarters of
        // 90 days are 270. Sorting by term uses such numbers, since the texts would sort "12
        // Months" before "2 Weeks".
        QCOMPARE(m->index(2, 8).data(Qt::UserRole).toLongLong(), 270);
        QVERIFY(!w->LBVertraege()->horizontalHeader()->isSortIndicatorShown());
        // A second call returns the open window and adds no second entry to the window menu.
        QCOMPARE(WindowOverview::instance(), w);
        QCOMPARE(windowMenuEntries(w->windowTitle()), 1);
    }

    // Each row is a series of clicks and the state after the last one. Club, which has no type, is
    // missing after either type item and comes back with the full list.
    void typeItems_data() {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("contractType");
        QTest::newRow("revenues") << QStringList{"tbEinnahmen"} << QStringList{"Salary"} << "Einnahmen";
        QTest::newRow("expenses") << QStringList{"tbAusgaben"} << QStringList{"Gym", "Phone", "car"}
                                  << "Ausgaben";
        // The item for all contracts changes the rows only. The type chosen before it stays in
        // Module1::ContractType.
        QTest::newRow("revenues, then all keeps the type")
            << QStringList{"tbEinnahmen", "tbEinAusgaben"}
            << QStringList{"Club", "Gym", "Phone", "Salary", "car"} << "Einnahmen";
        // A reload drops the filter as well: it shows all five contracts and checks the item for
        // all, although the stored type is still revenues.
        QTest::newRow("revenues, then reload") << QStringList{"tbEinnahmen", "tbReload"}
                                               << QStringList{"Club", "Gym", "Phone", "Salary", "car"}
                                               << "Einnahmen";
    }
    void typeItems() {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, names);
        QFETCH(QString, contractType);
        WindowOverview *w = WindowOverview::instance();
        for (const QString &c : clicks)
            click(w, c);
        QCOMPARE(column(w, 0), names);
        QCOMPARE(Module1::ContractType, contractType);
        if (clicks.last() == QLatin1String("tbReload"))
            QVERIFY(w->tbOverview1()->tbEinAusgaben->isChecked());
    }

    // A stored text is shown as a date when it reads as one and unchanged when it does not. The
    // message depends on more than that: "not a date" has ten characters like an SQL date and is
    // reported, while "2021-3-4" with eight is shown without a word.
    void dateCells_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        // The locale is passed explicitly because Qt calls a data function before init(), so the
        // default locale is not yet set by it.
        const QString sql = Texts::shortDate(QDate(2021, 3, 4), QLocale::c());
        QTest::newRow("SQL date") << "C" << "2021-03-04" << sql << "";
        QTest::newRow("empty") << "C" << "" << "" << "";
        QTest::newRow("eight characters") << "C" << "2021-3-4" << "2021-3-4" << "";
        // Under the German locale the stored text already has the user's format, so it is accepted
        // and shown as it is.
        QTest::newRow("user's format") << "de_DE" << "04.03.2021" << "04.03.2021" << "";
        QTest::newRow("no date") << "C" << "not a date" << "not a date"
                                 << "Incorrect date format in field\n«Start Date» not a date";
    }
    // The locale and the stored date have to be in place before the window is created, because the
    // cells are formatted and the message is shown during its first fill. Contract 1 is Phone, in
    // row 2.
    void dateCells() {
        QFETCH(QString, locale);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        QLocale::setDefault(QLocale(locale));
        QVERIFY(Module1::db().execute(QStringLiteral("UPDATE vertrag SET beginn = ? WHERE vID = 1"), {stored}));
        testsupport::DialogCatcher dialogs;
        WindowOverview *w = WindowOverview::instance();
        QCOMPARE(w->cell(2, 6), shown);
        QCOMPARE(dialogs.messages, message.isEmpty() ? QStringList() : QStringList{message});
    }

    // The text has ten characters but no digits. The field name is the column's heading with its
    // trailing space, and two spaces follow the closing mark here, where the start date's message
    // has one.
    void noticeDateMessageNamesItsField() {
        QVERIFY(Module1::db().execute(QStringLiteral("UPDATE vertrag SET k_termin = 'xxxx-yy-zz' WHERE vID = 4")));
        testsupport::DialogCatcher dialogs;
        WindowOverview *w = WindowOverview::instance();
        QCOMPARE(dialogs.messages,
                 QStringList{"Incorrect date format in field\n«Termination Date »  xxxx-yy-zz"});
        QCOMPARE(w->cell(1, 9), QStringLiteral("xxxx-yy-zz"));
    }

    // Dates that read neither as SQL dates nor in the user's format: the first one's message,
    // once per fill, with the count of the others in the rows that fill read.
    void unreadableDatesAreToldOncePerFill_data() {
        // The message is built from the first unreadable date, followed by "and N more" when that
        // fill met others. A fill of revenues reads Salary alone, so its count differs from that
        // of the full list.
        QTest::addColumn<QString>("update");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("incomeMessage");  // of a fill of the income contracts alone
        const QString begin = QStringLiteral("Incorrect date format in field\n«Start Date» ");
        const QString notice =
            QStringLiteral("Incorrect date format in field\n«Termination Date »  ");
        QTest::newRow("one") << "UPDATE vertrag SET beginn = 'not a date' WHERE vID = 3"
                             << begin + "not a date" << begin + "not a date";
        // Rows in name order: Club's date is met first; the inactive rows are not read.
        QTest::newRow("every start date")
            << "UPDATE vertrag SET beginn = 'not a date'" << begin + "not a date\nand 4 more"
            << begin + "not a date";
        // Five rows with two bad dates each make ten: one is named and nine are counted. The start
        // date is named although both are bad, so within a row it is read before the notice date.
        // Salary alone has two, which gives "and 1 more".
        QTest::newRow("start and notice dates")
            << "UPDATE vertrag SET beginn = 'not a date', k_termin = 'xxxx-yy-zz'"
            << begin + "not a date\nand 9 more" << begin + "not a date\nand 1 more";
        // Club comes first by name and has the bad notice date, so it is named before the start
        // date of Phone two rows later. 2021-02-30 has the form of an SQL date but is no day of
        // the calendar, so it counts too. Neither contract is a revenue, hence no message there.
        QTest::newRow("a notice date before a later row's start date")
            << "UPDATE vertrag SET k_termin = CASE vID WHEN 5 THEN '31/31/2030' ELSE k_termin END, "
               "beginn = CASE vID WHEN 1 THEN '2021-02-30' ELSE beginn END"
            << notice + "31/31/2030\nand 1 more"
            << "";
    }
    // Fills the window three times: on opening, on reload and with revenues only. The caught
    // messages pile up in the catcher, so they are cleared before each further fill to show what
    // that fill alone reported.
    void unreadableDatesAreToldOncePerFill() {
        QFETCH(QString, update);
        QFETCH(QString, message);
        QFETCH(QString, incomeMessage);
        QVERIFY(Module1::db().execute(update));
        testsupport::DialogCatcher dialogs;
        WindowOverview *w = WindowOverview::instance();
        QCOMPARE(dialogs.messages, QStringList{message});
        // An unreadable date costs no row; the contract stays in the list with its text as stored.
        QCOMPARE(w->rowCount(), 5);
        // Each fill tells its own dates again.
        dialogs.messages.clear();
        click(w, "tbReload");
        QCOMPARE(dialogs.messages, QStringList{message});
        dialogs.messages.clear();
        click(w, "tbEinnahmen");
        QCOMPARE(dialogs.messages,
                 incomeMessage.isEmpty() ? QStringList() : QStringList{incomeMessage});
    }

    // The tag is the count times a fixed length: 7 days for a week, 30 for a month, 90 for a
    // quarter and 365 for a year, so 2 years give 730. The units that run to the end of a quarter,
    // year or contract count just like the plain ones.
    void termAndNoticeUnits_data() {
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("days");
        QTest::newRow("weeks") << "2" << 1 << "2 Weeks" << qint64(14);
        QTest::newRow("weeks to quarter end") << "2" << 2 << "2 Weeks to the end of quarter" << qint64(14);
        QTest::newRow("quarter to year end") << "1" << 5 << "1 Quarter to the end of year" << qint64(90);
        QTest::newRow("years") << "2" << 6 << "2 Years" << qint64(730);
        QTest::newRow("months to contract end") << "4" << 7 << "4 Months to the end of contract" << qint64(120);
        // A unit number past the end of the list or below 0 must not be used as an index. It gives
        // the text "none" and a tag of 0 days, while the count is still shown.
        QTest::newRow("beyond the list") << "5" << 9 << "5 none" << qint64(0);
        QTest::newRow("negative") << "5" << -1 << "5 none" << qint64(0);
    }
    // Uses contract 5, which has no notice period of its own in the fixture. It is Club, the first
    // row, and column 8 is the notice period.
    void termAndNoticeUnits() {
        QFETCH(QString, count);
        QFETCH(int, unit);
        QFETCH(QString, text);
        QFETCH(qint64, days);
        QVERIFY(Module1::db().execute(
            QStringLiteral("UPDATE vertrag SET kuendigungsfrist = ?, kfrist_units = ? WHERE vID = 5"), {count, unit}));
        WindowOverview *w = WindowOverview::instance();
        QCOMPARE(w->cell(0, 8), text);
        QCOMPARE(w->rows()->index(0, 8).data(Qt::UserRole).toLongLong(), days);
    }

    void partnersFromTheAddressBook() {
        // The folder is named through the environment before contact access is switched on and the
        // window opens, so the address book is read from these two cards and not from the user's
        // own.
        const QString folder = testsupport::freshDir(QStringLiteral("contacts"));
        qputenv("PACTILO_CONTACTS_DIR", folder.toUtf8());
        testsupport::writeFile(folder + QStringLiteral("/a.vcf"),
                               "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:p1\r\nN:Huber;Eva;;;\r\nFN:Eva Huber\r\n"
                               "ORG:Acme & Co\r\nEND:VCARD\r\n");
        testsupport::writeFile(
            folder + QStringLiteral("/g.vcf"),
            "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:g1\r\nKIND:group\r\nN:Team;;;;\r\n"
            "FN:Team\r\nORG:Team Ltd\r\nEND:VCARD\r\n");
        // Two contracts share a person; an id in other letter case and a group name none.
        QVERIFY(Module1::db().execute(
            QStringLiteral("UPDATE vertrag SET abuid = 'p1' WHERE vID IN (1, 2)")));
        QVERIFY(
            Module1::db().execute(QStringLiteral("UPDATE vertrag SET abuid = 'P1' WHERE vID = 3")));
        QVERIFY(
            Module1::db().execute(QStringLiteral("UPDATE vertrag SET abuid = 'g1' WHERE vID = 5")));
        // The id matches no card, but the contract also has partner 1 in the database. Its cell is
        // expected to be empty: with the address book in use, "Tele & Co" does not step in.
        QVERIFY(Module1::db().execute(QStringLiteral("UPDATE vertrag SET abuid = 'gone', vpartner_id = 1 WHERE vID = 4")));
        Module1::AllowContactsAccess = Module1::UsemacOSContacts = true;
        WindowOverview *w = WindowOverview::instance();
        QCOMPARE(column(w, 0), (QStringList{"Club", "Gym", "Phone", "Salary", "car"}));
        // A person with an organisation is shown as "organisation + name". Phone and car both get
        // Eva Huber, and the list still has five rows, so a shared person doubles none.
        QCOMPARE(column(w, 3),
                 (QStringList{"", "", "Acme & Co + Eva Huber", "", "Acme & Co + Eva Huber"}));
        qunsetenv("PACTILO_CONTACTS_DIR");
    }

    // Starts from the revenues, because their single row differs from the five a successful fill
    // would show. Dropping the category table makes the next query fail, and the list then has to
    // keep Salary.
    void failingQueryKeepsTheRows() {
        WindowOverview *w = WindowOverview::instance();
        click(w, "tbEinnahmen");
        QVERIFY(Module1::db().execute(QStringLiteral("DROP TABLE kategorie")));
        testsupport::DialogCatcher dialogs;
        click(w, "tbEinAusgaben");
        QCOMPARE(column(w, 0), QStringList{"Salary"});
        QCOMPARE(dialogs.messages.size(), 1);
        // Only the start of the text is compared: the fixed part and the beginning of SQLite's own
        // error. What SQLite adds after it is left open.
        QVERIFY(dialogs.messages.first().startsWith(QStringLiteral("Unable to connect to databaseno such table")));
    }

    // A read that a damaged page ends keeps the whole table it shows and says so with the
    // damaged file's message: no shorter table reaches a print, copy or export.
    void aDamagedTableKeepsTheRowsItShows() {
        // Adds the ids 100 to 2099, which is 2000 contracts clear of the fixture's ids. The long
        // names spread the table over many pages, so a read can deliver rows before it meets the
        // damaged one.
        QVERIFY(Module1::db().execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 2099) "
            "INSERT INTO vertrag (vID, vbezeichnung, vtype, isinactive) SELECT i, "
            "printf('Contract %d with a longer name', i), 'Ausgaben', 0 FROM n")));
        WindowOverview *w = WindowOverview::instance();
        const QStringList shown = column(w, 0);
        // The 2000 new contracts and the five active ones of the fixture. This proves that the
        // first fill was complete before the file is damaged, so the later comparison is against
        // the whole table.
        QCOMPARE(shown.size(), 2005);
        QVERIFY(testsupport::damageOpenDatabase(QStringLiteral("vertrag")));
        testsupport::DialogCatcher dialogs;
        click(w, "tbEinAusgaben");
        QCOMPARE(dialogs.messages, QStringList{testsupport::damagedDatabaseMessage()});
        QCOMPARE(column(w, 0), shown);
    }

    // With an empty list the four output items have to do nothing at all. The clipboard gets a
    // known text beforehand, since an emptied clipboard would be a change as well, and the catcher
    // shows that not even a file dialog was opened.
    void noActiveContractsLeavesTheOutputItemsIdle() {
        QVERIFY(Module1::db().execute(QStringLiteral("UPDATE vertrag SET isinactive = 1")));
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        testsupport::DialogCatcher dialogs;
        WindowOverview *w = WindowOverview::instance();
        QCOMPARE(w->rowCount(), 0);
        for (const char *name : {"tbPrint", "tbCopy", "tbExport", "tbXLSX"})
            click(w, QString::fromLatin1(name));
        QVERIFY(!winPrintAllContractsDetails::existing());
        QVERIFY(!wExport::existing());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QVERIFY(dialogs.messages.isEmpty() && dialogs.fileRequests.isEmpty());
        QVERIFY(m_main->infoLines.isEmpty());
    }

    // On-screen order of one press, and what it leaves for the report.
    void headingPress_data() {
        // The rows give a column, the number of presses, the names on the screen and the ORDER BY
        // text left in Module1::SQLsort. The list sorts its own cells and the report sorts in SQL,
        // so the two orders are checked separately and need not agree.
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("sort");
        // 9.99, 10.20 and 10.90 lie less than 1 apart: equal, they keep the load order.
        QTest::newRow("fee") << 11 << 1 << QStringList{"Club", "Gym", "car", "Salary", "Phone"}
                             << " ORDER BY CAST(vertrag.beitrag AS double)  ASC";
        // Descending is not the ascending list turned round: the three fees that count as equal
        // keep the load order Club, Gym, car in both directions.
        QTest::newRow("fee descending") << 11 << 2 << QStringList{"Phone", "Salary", "Club", "Gym", "car"}
                                        << " ORDER BY CAST(vertrag.beitrag AS double)  DESC";
        // As texts "10" comes before "9", so Phone stands before car. The three contracts without
        // a number come first and keep their load order.
        QTest::newRow("contract number as text")
            << 1 << 1 << QStringList{"Club", "Gym", "Salary", "Phone", "car"} << " ORDER BY vertrag.vnummer ASC";
        // The list ignores case and puts car first, while the database order puts it last. The
        // expected sort text is empty, which leaves the report without an ORDER BY of its own.
        QTest::newRow("contract name, case ignored")
            << 0 << 1 << QStringList{"car", "Club", "Gym", "Phone", "Salary"} << "";
        QTest::newRow("contract name descending empties the order too")
            << 0 << 2 << QStringList{"Salary", "Phone", "Gym", "Club", "car"} << "";
        // No date sorts as now: after the past, before the future.
        QTest::newRow("start date") << 6 << 1 << QStringList{"Gym", "Phone", "Club", "Salary", "car"}
                                    << " ORDER BY vertrag.beginn ASC";
        // Contracts without the mark come first, those with it after them, and both groups keep
        // the load order.
        QTest::newRow("renewal") << 10 << 1 << QStringList{"Club", "Gym", "car", "Phone", "Salary"}
                                 << " ORDER BY vertrag.auto_verlaengerung ASC";
        // 0, 14 (2 weeks), 90 (1 quarter), 360 (12 months), 365 (1 year).
        QTest::newRow("term by days") << 7 << 1 << QStringList{"Club", "Salary", "Gym", "Phone", "car"} << "";
        // The category of car does not exist, so its cell is empty like those of Club, Gym and
        // Salary. The four count as equal, and only Phone with "Home" goes behind them.
        QTest::newRow("category") << 2 << 1 << QStringList{"Club", "Gym", "Salary", "car", "Phone"}
                                  << " ORDER BY kat_name ASC";
    }
    // The first press on a column sorts ascending, the second one descending.
    void headingPress() {
        QFETCH(int, column);
        QFETCH(int, presses);
        QFETCH(QStringList, names);
        QFETCH(QString, sort);
        WindowOverview *w = WindowOverview::instance();
        for (int i = 0; i < presses; ++i)
            pressHeading(w, column);
        // The fetched int named column hides the helper of the same name, so the helper is called
        // with its global scope.
        QCOMPARE(::column(w, 0), names);
        QCOMPARE(Module1::SQLsort.text(), sort);
        QHeaderView *header = w->LBVertraege()->horizontalHeader();
        QVERIFY(header->isSortIndicatorShown());
        QCOMPARE(header->sortIndicatorSection(), column);
        QCOMPARE(header->sortIndicatorOrder(), presses == 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
        // The next report build copies the order.
        QCOMPARE(reports::ReportSettings::current().sort, sort);
    }

    // Every heading is read whole in the desktop's font, also with the arrow of a sort on it.
    void headingsFitTheirColumns() {
        // A sorted column needs room for the arrow besides its text. After each press all columns
        // are measured, not just the pressed one, because moving the arrow must not leave another
        // heading too narrow.
        WindowOverview *w = WindowOverview::instance();
        QHeaderView *header = w->LBVertraege()->horizontalHeader();
        for (int column : {7, 10, 0}) {
            pressHeading(w, column);
            for (int c = 0; c < header->count(); ++c)
                QVERIFY2(header->sectionSize(c) >= header->sectionSizeHint(c),
                         qPrintable(w->rows()->headings().at(c)));
        }
    }

    // Each column remembers its own direction, and only some columns pass their order on to the
    // report. After two presses on the fee and one on the notice period, a third press on the fee
    // sorts descending again instead of starting over or turning round.
    void headingPressesKeepTheirOwnDirections() {
        WindowOverview *w = WindowOverview::instance();
        pressHeading(w, 11);
        pressHeading(w, 11);  // fee descending
        pressHeading(w, 8);   // the notice period leaves the report's order
        QCOMPARE(Module1::SQLsort.text(), QStringLiteral(" ORDER BY CAST(vertrag.beitrag AS double)  DESC"));
        // Back on the fee column: it sorts in its own last direction.
        pressHeading(w, 11);
        QCOMPARE(column(w, 0), (QStringList{"Phone", "Salary", "Club", "Gym", "car"}));
        QCOMPARE(w->LBVertraege()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        // A reload shows the name order again; the report keeps its order.
        click(w, "tbReload");
        QCOMPARE(column(w, 0), (QStringList{"Club", "Gym", "Phone", "Salary", "car"}));
        QCOMPARE(Module1::SQLsort.text(), QStringLiteral(" ORDER BY CAST(vertrag.beitrag AS double)  DESC"));
        // The reload shows the load order, so an arrow would name a sort that the rows no longer
        // have.
        QVERIFY(!w->LBVertraege()->horizontalHeader()->isSortIndicatorShown());
    }

    void selectionFollowsItsRowWhenSorted() {
        WindowOverview *w = WindowOverview::instance();
        // Row 2 in load order moves to row 4 in fee order. The test therefore looks up the name in
        // the selected row: a selection kept by row number would now stand on car.
        w->LBVertraege()->selectRow(2);  // Phone
        pressHeading(w, 11);
        const QModelIndexList selected = w->LBVertraege()->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(w->cell(selected.first().row(), 0), QStringLiteral("Phone"));
    }

    // The name of contract 4 gets a tab, the sign that separates the fields, to show that the copy
    // neither replaces nor quotes it. The list is sorted before the copy, since the text has to
    // follow the order on the screen.
    void copyAllWritesTheTableAsShown() {
        QVERIFY(Module1::db().execute(QStringLiteral("UPDATE vertrag SET vbezeichnung = 'Gym\tPlus' WHERE vID = 4")));
        WindowOverview *w = WindowOverview::instance();
        pressHeading(w, 11);
        click(w, "tbCopy");
        const QString text = QGuiApplication::clipboard()->text();
        QVERIFY(text.endsWith(QLatin1Char('\n')));
        // The text ends with a line break, which is cut off before splitting; otherwise an empty
        // seventh line would be counted. Six lines are the headings and five contracts.
        const QStringList lines = text.chopped(1).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines.first(), w->rows()->headings().join(QLatin1Char('\t')));
        QVERIFY(lines.first().contains(QStringLiteral("\tTermination Date \tAV\t")));
        // In fee order: Club, Gym, car, Salary, Phone.
        const QStringList club = lines.at(1).split(QLatin1Char('\t'));
        QCOMPARE(club.size(), 14);
        QCOMPARE(club.value(0), QStringLiteral("Club"));
        // In the clipboard the renewal column holds 0 or 1 instead of an empty cell or the check
        // mark, so the copied table differs from the screen in this column.
        QCOMPARE(club.value(10), QStringLiteral("0"));
        const QStringList phone = lines.at(5).split(QLatin1Char('\t'));
        QCOMPARE(phone.value(0), QStringLiteral("Phone"));
        QCOMPARE(phone.value(10), QStringLiteral("1"));
        QCOMPARE(phone.value(11), QStringLiteral("1,234.50 €"));
        // A tab in a name goes unchanged: that line has one field more.
        QCOMPARE(lines.at(2).split(QLatin1Char('\t')).size(), 15);
        QVERIFY(!text.contains(Mark));
        QCOMPARE(m_main->infoLines, QStringList{"Alle Daten wurden in die Zwischenablage kopiert"});
        // The table itself is only read.
        QCOMPARE(w->cell(4, 10), Mark);
    }

    // The text belongs to column 10 only. The pointer goes into that column and then into the next
    // one, where both the info line and the tooltip have to be empty again.
    void helpTagOverTheRenewalColumn() {
        WindowOverview *w = WindowOverview::instance();
        // Wide enough that columns 10 and 11 lie in the viewport without scrolling, since the
        // positions below are taken as they are.
        w->resize(1800, 500);
        ARListBox *list = w->LBVertraege();
        QHeaderView *header = list->horizontalHeader();
        const int inside = header->sectionViewportPosition(10) + 10;
        // The move is built by hand and sent directly to the viewport, so it is handled before the
        // call returns and does not depend on where the real pointer is.
        const auto move = [list](QPoint at) {
            QMouseEvent event(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(list->viewport(), &event);
        };
        move(QPoint(inside, 5));
        QCOMPARE(m_main->lastInfoLine(), QStringLiteral("AR = Automatic renewal"));
        QCOMPARE(list->viewport()->toolTip(), QStringLiteral("AR = Automatic renewal"));
        move(QPoint(header->sectionViewportPosition(11) + 10, 6));
        QCOMPARE(m_main->lastInfoLine(), QString());
        QCOMPARE(list->viewport()->toolTip(), QString());
    }

    // The flag is switched on beforehand to prove that the toolbar item switches it off: it prints
    // all contracts, whatever an earlier command for the visible ones has left behind.
    void printItemShowsTheTablePreviewOfAllContracts() {
        PrintingModule::PrintVisibleItems = true;
        WindowOverview *w = WindowOverview::instance();
        click(w, "tbPrint");
        QVERIFY(!PrintingModule::PrintVisibleItems);
        winPrintAllContractsDetails *preview = winPrintAllContractsDetails::existing();
        QVERIFY(preview);
        // An open preview is only raised.
        click(w, "tbPrint");
        QCOMPARE(winPrintAllContractsDetails::existing(), preview);
    }

    // dispatch() returns true when the window it is given handles the menu item. The item for the
    // visible contracts' details sets the print flag and opens the detail preview; the item that
    // opens the overview is not one the overview handles itself.
    void menuItemsOfTheWindow() {
        WindowOverview *w = WindowOverview::instance();
        MainMenuBar *bar = MainMenuBar::instance();
        QVERIFY(bar->dispatch(QStringLiteral("MnuReportAll"), w));
        QVERIFY(bar->dispatch(QStringLiteral("MnuPrnVisibleDetails"), w));
        QVERIFY(PrintingModule::PrintVisibleItems);
        QVERIFY(winPrintVertragDetail::existing());
        QVERIFY(!bar->dispatch(QStringLiteral("MnuWindowOverview"), w));
    }

    // The file name is filled beforehand to show that the export item empties it, so a name left
    // by another window's export does not reach this one.
    void csvExportOffersTheOverviewColumns() {
        Module1::ExportFileName = QStringLiteral("Other");
        WindowOverview *w = WindowOverview::instance();
        click(w, "tbExport");
        wExport *dialog = wExport::existing();
        QVERIFY(dialog);
        // The export reads its rows through this shared pointer, so it has to refer to this
        // window's list by the time the dialog is open.
        QCOMPARE(ModuleCSV::LBExport.data(), static_cast<QTableView *>(w->LBVertraege()));
        QVERIFY(Module1::ExportFileName.isEmpty());
        QStringList fields;
        for (int r = 0; r < dialog->lbAvailableFields()->count(); ++r)
            fields << dialog->lbAvailableFields()->text(r);
        QCOMPARE(fields, w->rows()->headings());
        // The tag of a field is its column number in the list: the fourteenth field has 13.
        QCOMPARE(dialog->lbAvailableFields()->tag(13), 13);
    }

    // Filters and sorts first, because the file has to hold the rows on the screen and not a fresh
    // query. The opener takes the URL instead of a program, which proves that the written file is
    // handed over for opening.
    void xlsxExportWritesTheTableAsShown() {
        QString opened;
        Module1::setUrlOpener([&](const QUrl &url) {
            opened = url.toLocalFile();
            return true;
        });
        const QString path = testsupport::freshDir(QStringLiteral("xlsx")) + QStringLiteral("/o.xlsx");
        WindowOverview *w = WindowOverview::instance();
        click(w, "tbAusgaben");
        pressHeading(w, 11);
        const QString documents = testsupport::documentsDir();
        testsupport::DialogCatcher dialogs;
        dialogs.fileAnswers = {path};
        click(w, "tbXLSX");
        // The opener refers to the local variable opened, so it is removed before that variable
        // goes out of scope.
        Module1::setUrlOpener({});
        QCOMPARE(dialogs.fileRequests.size(), 1);
        // The file dialog has to start in the documents folder with a ready file name, although
        // the answer then leads elsewhere.
        QCOMPARE(dialogs.fileRequests.first().start,
                 documents + QStringLiteral("/Pactilo Export.xlsx"));
        QCOMPARE(opened, path);
        QString filterAndSheet;
        const QStringList rows = xlsxRows(path, &filterAndSheet);
        QCOMPARE(filterAndSheet, QStringLiteral("/Pactilo"));
        // The headings and the three active expenses. In fee order Gym stays before car, as 10.90
        // and 9.99 count as equal, and Phone comes last.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.first(), w->rows()->headings().join(QLatin1Char('|')));
        QCOMPARE(rows.at(1).section(QLatin1Char('|'), 0, 0), QStringLiteral("Gym"));
        QCOMPARE(rows.at(2).section(QLatin1Char('|'), 0, 0), QStringLiteral("car"));
        // Unlike the clipboard, the workbook keeps the check mark, and the fee goes in as the
        // formatted text.
        QCOMPARE(rows.at(3).section(QLatin1Char('|'), 10, 11), Mark + QStringLiteral("|1,234.50 €"));
    }

    // The font in use has a glyph for the mark (or a fallback draws it): the cell is not blank.
    void renewalMarkIsDrawn() {
        // Contract 3 renews automatically, so its row carries the mark too; its ampersand makes a
        // picture of the window show how such a name is drawn.
        QVERIFY(Module1::db().execute(QStringLiteral("UPDATE vertrag SET vpartner_id = 1, vbezeichnung = 'Tom & Jerry' WHERE vID = 3")));
        WindowOverview *w = WindowOverview::instance();
        w->resize(1700, 300);
        pressHeading(w, 11);
        // The window has to be on the screen before it is grabbed, so that the picture is taken in
        // its final layout.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        ARListBox *list = w->LBVertraege();
        const QImage shot = w->grab().toImage();
        // The picture is kept only when the variable names a folder. The language is part of the
        // file name, so runs in different languages do not overwrite each other.
        if (const QString dir = qEnvironmentVariable("PACTILO_SHOT_DIR"); !dir.isEmpty())
            shot.save(dir + QStringLiteral("/overview-") + LanguageModule::langAll() + QStringLiteral(".png"));
        // The first row with the mark will do. indexOf() gives -1 when there is none, which the
        // next check catches before the row is used as an index.
        const int row = int(column(w, 10).indexOf(Mark));
        QVERIFY(row >= 0);
        // The rectangle is in viewport coordinates, so the viewport is grabbed and not the list.
        // Two pixels are cut off on each side to keep grid lines and borders from counting as ink.
        const QRect cell = list->visualRect(w->rows()->index(row, 10)).adjusted(2, 2, -2, -2);
        const QImage image = list->viewport()->grab(cell).toImage();
        // The corner pixel serves as the background, since the mark does not reach that far. Each
        // pixel of another colour counts as ink, and more than ten are required so that a stray
        // dot does not pass for a glyph.
        const QRgb background = image.pixel(0, 0);
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += image.pixel(x, y) != background;
        QVERIFY2(ink > 10, qPrintable(QString::number(ink)));
    }

    // The title is copied before closing, because the window may be gone afterwards. The test
    // waits until existing() returns nothing: if it reopened earlier, instance() could hand back
    // the window that is just closing.
    void closingAndReopeningKeepsOneMenuEntry() {
        WindowOverview *w = WindowOverview::instance();
        const QString title = w->windowTitle();
        w->close();
        QTRY_VERIFY(!WindowOverview::existing());
        QCOMPARE(windowMenuEntries(title), 0);
        // As on the first opening, a stored type must not narrow the list: the new window shows
        // all five contracts again.
        Module1::ContractType = QStringLiteral("Einnahmen");
        w = WindowOverview::instance();
        QCOMPARE(windowMenuEntries(title), 1);
        QCOMPARE(w->rowCount(), 5);
        QVERIFY(w->tbOverview1()->tbEinAusgaben->isChecked());
    }
};

// The same message on a German desktop.
class WindowOverviewGermanTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The language is settled before the tests run, so this stops the class at once if it was
    // started without the German texts.
    void initTestCase() { QCOMPARE(Texts::userLanguage(), QStringLiteral("de")); }
    // This class has no init(), so the test builds its fixture, locale and main window itself. The
    // five active start dates are all unreadable: the first is named and the others appear as "und
    // 4 weitere".
    void unreadableDatesAreToldOnceWithTheirCount() {
        overviewFixture();
        QLocale::setDefault(QLocale::c());
        testsupport::FakeMainWindow main;
        QVERIFY(Module1::db().execute(QStringLiteral("UPDATE vertrag SET beginn = 'not a date'")));
        testsupport::DialogCatcher dialogs;
        WindowOverview::instance();
        QCOMPARE(
            dialogs.messages,
            QStringList{"Ungültiges Datumsformat im Feld\n«Beginn» not a date\nund 4 weitere"});
        // Closes the overview while the local main window still exists; it is destroyed when the
        // function ends.
        testsupport::closeAllWindows();
    }
};

PACTILO_TEST_CLASS(WindowOverviewTest)
PACTILO_TEST_CLASS(WindowOverviewGermanTest)
#include "WindowOverviewTest.moc"
