/*
 * Checks the contract list pane and the form beside it against a small database written anew for
 * each test row. A test sets the module-level settings first, then asks for the window, whose pane
 * fills its list from them, and compares list rows, filter popups, form fields and dialogs with
 * the seed data. The settings, the database connection and the address book outlive a single test,
 * so the init slot resets what the tests rely on, and cleanup closes the windows. The tests on
 * workers start a prefetch, let the pane take its result, and count the statements on the
 * program's own connection to tell which side did the reading.
 */
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QtTest/QtTest>

#include "contracts/ContDetails.h"
#include "contracts/ContMenu.h"
#include "contracts/ListRows.h"
#include "controls/DateControl.h"
#include "controls/SearchField.h"
#include "controls/SystemBeep.h"
#include "controls/VariableListBox.h"
#include "controls/tfChangeContractBezeichnung.h"
#include "core/Contract.h"
#include "core/DatabaseSetup.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/SqlValues.h"
#include "mainwindow/MainMenuBar.h"
#include "mainwindow/Window2.h"
#include "mainwindow/WindowState.h"
#include "platform/Blowfish.h"
#include "platform/addressbook/AddressBook.h"
#include "support/StatementLog.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

namespace {

// Builds one vCard 3.0 entry as bytes. The N line holds the family name before the given name, so
// the arguments change places here. The texts go in unescaped: a semicolon or a line break in an
// argument would change the structure of the card.
QByteArray card(const char *uid, const char *org, const char *given, const char *family) {
    return QByteArray("BEGIN:VCARD\nVERSION:3.0\nUID:") + uid + "\nORG:" + org + "\nN:" + family +
           ";" + given + ";;;\nEND:VCARD\n";
}

// Partners 1 "Power & Light" and 2 "Safe"; categories 10 "Home" and 11 "Car"; five contracts,
// one of them inactive; three persons in the address book.
void freshDatabase() {
    // The connection goes first and the file second, so that StartupDatabase opens a new file
    // instead of going on with the one of the test before. A failed QVERIFY in this helper returns
    // from the helper only.
    Module1::MyDB.reset();
    QFile::remove(Module1::DatabaseFilePath());
    QVERIFY(Module1::StartupDatabase());
    platform::Database &db = Module1::db();
    // Emptying the three tables leaves just the rows inserted below, whatever the startup puts
    // into a new file. The tests compare whole lists and popups, so one additional row would break
    // them.
    QVERIFY(db.execute(QStringLiteral("DELETE FROM vertrag")));
    QVERIFY(db.execute(QStringLiteral("DELETE FROM kategorie")));
    QVERIFY(db.execute(QStringLiteral("DELETE FROM vpartner")));
    QVERIFY(
        db.execute(QStringLiteral("INSERT INTO vpartner (vpartner_id, vpartner_name) VALUES "
                                  "(1, 'Power & Light'), (2, 'Safe')")));
    QVERIFY(db.execute(QStringLiteral(
        "INSERT INTO kategorie (kat_id, kat_name) VALUES (10, 'Home'), (11, 'Car')")));
    const QString insert = QStringLiteral(
        "INSERT INTO vertrag (vID, vbezeichnung, vnummer, vperson, vpartner_id, abuid, "
        "kategorie_id, vtype, isinactive, beitrag, beginn, k_termin, kennwort, portal_url, "
        "laufzeit, laufzeit_units, auto_verlaengerung, zahlungsweise) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The column holds the encrypted password, so the seed is encrypted with the key the program
    // uses; a test that selects contract 1 then expects to see s3cret in the form.
    const QByteArray secret =
        platform::Blowfish::encrypt(Module1::PortalPasswordKey(), QStringLiteral("s3cret"));
    const QVariant null;
    // The odd values are there for single tests. Contract 1 has the text NULL as its address and
    // contract 2 has it in small letters with a trailing space; contract 2 also has a date without
    // leading zeros, a unit of 9 and an unknown payment interval. Contract 3 names partner 0 and
    // contract 5 category 99, neither of which exists, and contract 4 is the inactive one.
    const QList<QVariantList> rows{
        {1, "Water", "A-1", "Ann & Bob", 1, "p1:ABPerson", 10, "Ausgaben", 0, 1000.0, "2024-01-15",
         "2025-06-30", secret, "NULL", 1500, 0, 1, ""},
        {2, "Car", "C-9", "Bob", 2, "p2:ABPerson", 11, "Einnahmen", 0, 12.5, "2024-1-5", null, null,
         "null ", 24, 9, 2, "nonsense"},
        {3, "Rent", "", "Ann & Bob", 0, "p3:ABPerson", 10, "", 0, 0.0, null, null, QByteArray(), "",
         0, -1, 0, ""},
        {4, "Old", "O-1", "Cleo", 1, "p1:ABPerson", 11, "Ausgaben", 1, 0.0, null, null, null, "", 0,
         0, 0, ""},
        {5, "Gym", "G-2", "", 2, "", 99, "Ausgaben", 0, 0.0, null, null, null, "", 0, 0, 0, ""},
    };
    for (const QVariantList &row : rows)
        QVERIFY(db.execute(insert, row));

    // XDG_DATA_HOME has to point to the test's own data folder, since the three cards are written
    // below it. The uids match the abuid column: p1 on contracts 1 and 4, p2 on 2 and p3 on 3,
    // while contract 5 has none.
    const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/contacts");
    testsupport::writeFile(folder + QStringLiteral("/p1.vcf"), card("p1", "Acme & Co", "Jane", ""));
    testsupport::writeFile(folder + QStringLiteral("/p2.vcf"), card("p2", "", "Al", "Zed"));
    testsupport::writeFile(folder + QStringLiteral("/p3.vcf"), card("p3", "Beta", "", ""));
    // The address book is one shared object that lasts from test to test, so it has to read the
    // folder again after the cards are written.
    platform::AddressBook::shared().reload();
}

using testsupport::closeAllWindows;

// Collects the whole text of each row, with the parts divided by a vertical bar: name, then
// partner and number, then person, as in "Car|Safe: C-9|Bob".
QStringList rowTexts(ContMenu *pane) {
    QStringList texts;
    for (int row = 0; row < pane->LBVertrag()->RowCount(); ++row)
        texts << pane->LBVertrag()->Cell(row);
    return texts;
}

// Collects the contract id that each row carries as its tag. Comparing ids tells rows apart that
// show the same name.
QList<qint64> rowTags(ContMenu *pane) {
    QList<qint64> tags;
    for (int row = 0; row < pane->LBVertrag()->RowCount(); ++row)
        tags << pane->LBVertrag()->RowTag(row);
    return tags;
}

// Keeps what stands before the first vertical bar of a row, so "Car|Safe: C-9|Bob" gives "Car". A
// contract name with a bar in it would be cut short.
QStringList names(ContMenu *pane) {
    QStringList out;
    for (const QString &text : rowTexts(pane))
        out << text.section(QLatin1Char('|'), 0, 0);
    return out;
}

QStringList popupTexts(const QComboBox *box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Goes through the list's own selection, so the pane reacts as it does to a user's choice. A
// negative row clears the selection. Row numbers refer to the list as it is sorted and filtered at
// that moment: in the usual list 0 is Car, 1 Gym, 2 Rent and 3 Water.
void select(ContMenu *pane, int row) {
    VariableListBox *list = pane->LBVertrag();
    if (row < 0)
        list->selectionModel()->clearSelection();
    else
        list->setCurrentIndex(list->model()->index(row, 0));
}

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data supplies the rows for
// the slot of the same name, and init and cleanup run around each of those rows, so every row
// starts with a new database.
class ContMenuTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The expected texts, such as 1,000.00, are those of US English, hence the fixed locale. The
    // modal runner closes a modal window at once, as nobody is there to answer it and the test run
    // would otherwise wait.
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Window2::registerAsMainWindow();
        Window2::setModalRunner([](QWidget *window) { window->close(); });
    }
    // Puts back the settings that tests change, as they are static and outlast the window. The
    // stored window state is removed too, so that no layout or choice from an earlier window
    // reaches the next one. A test that wants the address book turns it on itself before it asks
    // for the window.
    void init() {
        QFile::remove(WindowState::StateFilePath());
        Module1::AllowCalendarAccess = false;
        Module1::AllowContactsAccess = false;
        Module1::UsemacOSContacts = false;
        Module1::ABError = false;
        Module1::SQLOrderString = QStringLiteral("ORDER BY vertrag.vbezeichnung ASC");
        Module1::SearchFilter.clear();
        PrintingModule::SQLFilter.clear();
        freshDatabase();
    }
    void cleanup() { closeAllWindows(); }

    void rowsInBothPartnerModes_data() {
        QTest::addColumn<bool>("addressBook");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("partnerPopup");
        const QString bullet = QStringLiteral(" \u2022 ");
        // Old is inactive and missing from both lists. Rent names partner 0, which has no row, so
        // its partner part is empty and the colon follows the bar directly.
        QTest::newRow("partner table")
            << false
            << QStringList{"Car|Safe: C-9|Bob", "Gym|Safe: G-2|", "Rent|: |Ann & Bob",
                           "Water|Power & Light: A-1|Ann & Bob"}
            << QStringList{"All", "Power & Light", "Safe"};
        // Sorted by display text; a contract without uid has no partner.
        QTest::newRow("address book")
            << true
            << QStringList{"Car|Al Zed: C-9|Bob", "Gym|: G-2|", "Rent|Beta: |Ann & Bob",
                           "Water|Acme & Co" + bullet + "Jane : A-1|Ann & Bob"}
            << QStringList{"All", "Acme & Co" + bullet + "Jane ", "Al Zed", "Beta"};
    }
    // The two address-book settings are set before the window is asked for, because the window
    // fills its pane from them. The same four contracts come back in either mode; only the
    // partner's source differs.
    void rowsInBothPartnerModes() {
        QFETCH(bool, addressBook);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, partnerPopup);
        Module1::UsemacOSContacts = addressBook;
        Module1::AllowContactsAccess = addressBook;
        Window2 *w = Window2::instance();
        ContMenu *pane = w->ContMenu1();
        // Address-book partners are named once the window has drawn its first frame.
        QTRY_COMPARE(rowTexts(pane), rows);
        QCOMPARE(rowTags(pane), (QList<qint64>{2, 5, 3, 1}));
        QCOMPARE(w->VertragsInfo()->text(), QStringLiteral("4 Contracts"));
        QTRY_COMPARE(popupTexts(pane->pmVPartner()), partnerPopup);
        // The two modes store the partner's key on different rows. With the table, row 1 carries
        // the id of the partner it shows. With the address book the uid is one row higher: row 0
        // reads "All" but carries p1, and row 3, Beta, carries nothing. Code that reads a choice
        // has to take the row before it in the second mode.
        if (addressBook) {
            // Each uid on the row above its person.
            QCOMPARE(pane->pmVPartner()->itemData(0).toString(), QStringLiteral("p1:ABPerson"));
            QCOMPARE(pane->pmVPartner()->itemData(1).toString(), QStringLiteral("p2:ABPerson"));
            QCOMPARE(pane->pmVPartner()->itemData(2).toString(), QStringLiteral("p3:ABPerson"));
            QVERIFY(!pane->pmVPartner()->itemData(3).isValid());
        } else {
            QCOMPARE(pane->pmVPartner()->itemData(1).toLongLong(), 1);
        }
        // The person filter is filled once the window has drawn its first frame.
        QTRY_COMPARE(popupTexts(pane->pmPerson()),
                     (QStringList{"All", "Ann & Bob", "Bob", "Cleo"}));
        QCOMPARE(Module1::FilterVPartner, LanguageModule::langAll());
    }

    // The partner filter lists every partner of the table under "All", by the stored bytes of
    // the name, equal names by id, and keeps a chosen partner over a refill.
    void partnerFilterListsThePartnerTable() {
        // The replacement partners include a missing name, an empty name, three equal names and
        // two names that differ only in case, inserted out of order so that a list in insertion
        // order would fail.
        platform::Database &db = Module1::db();
        QVERIFY(db.execute(QStringLiteral("DELETE FROM vpartner")));
        QVERIFY(db.execute(QStringLiteral(
            "INSERT INTO vpartner (vpartner_id, vpartner_name, vstrasse, notes) VALUES "
            "(5, 'Beta', 'Long Road 1', 'x'), (3, 'Alpha', NULL, NULL), (9, 'Beta', 'y', 'z'), "
            "(4, NULL, 'n', 'n'), (7, '', NULL, NULL), (2, 'alpha', 'a', 'a'), "
            "(6, 'Beta', NULL, 'w')")));
        Window2 *w = Window2::instance();
        QComboBox *filter = w->ContMenu1()->pmVPartner();
        // Turns the popup into pairs of text and id. A row without data gives 0 here, which is why
        // "All" is expected with 0 and its missing data is checked separately below.
        const auto rows = [filter] {
            QList<QPair<QString, qint64>> out;
            for (int i = 0; i < filter->count(); ++i)
                out.append({filter->itemText(i), filter->itemData(i).toLongLong()});
            return out;
        };
        // SQLite sorts NULL before any text, so id 4 precedes the empty name of id 7. Capital A is
        // byte 41 hex and small a is 61, so "Alpha" comes before "Beta" and "alpha" after it. The
        // three rows named "Beta" follow their ids 5, 6 and 9.
        const QList<QPair<QString, qint64>> expected{{"All", 0},   {"", 4},     {"", 7},
                                                     {"Alpha", 3}, {"Beta", 5}, {"Beta", 6},
                                                     {"Beta", 9},  {"alpha", 2}};
        QCOMPARE(rows(), expected);
        QCOMPARE(filter->currentIndex(), 0);
        QVERIFY(!filter->itemData(0).isValid());
        // Row 6 is the last of three partners named "Beta". A refill that looked for the chosen
        // name would land on row 4 with id 5, so this shows that the choice is kept by id.
        filter->setCurrentIndex(6);
        w->ContMenu1()->GetVPartner();
        QCOMPARE(rows(), expected);
        QCOMPARE(filter->currentIndex(), 6);
        QCOMPARE(filter->currentData().toLongLong(), 9);
    }

    // The list's name order is SQLite's: by the stored bytes, so case, accents and umlauts
    // sort apart and digits before letters; no name and an empty name first; equal names by id.
    void listKeepsTheNameOrder() {
        platform::Database &db = Module1::db();
        QVERIFY(db.execute(QStringLiteral("DELETE FROM vertrag")));
        // The ids are not in the order of the names, and of the two rows named "Apfel" the one
        // with id 9 is inserted before the one with id 1. Neither the insertion order nor the id
        // order alone gives the expected list.
        const QList<QPair<int, QVariant>> stored{
            {7, "zebra"},   {3, "Zebra"},    {12, "Äpfel"}, {5, "apfel"},    {9, "Apfel"},
            {2, "Élan"},    {14, "Elan"},    {4, "éclair"}, {11, "10 Euro"}, {6, "2 Euro"},
            {13, ""},       {8, QVariant()}, {1, "Apfel"},  {10, "Öl"},      {15, "Ol"},
            {16, "Straße"}, {17, "Strasse"}, {18, "apfel"}};
        for (const auto &[id, name] : stored)
            QVERIFY(db.execute(
                QStringLiteral(
                    "INSERT INTO vertrag (vID, vbezeichnung, isinactive) VALUES (?, ?, 0)"),
                {id, name}));
        Window2 *w = Window2::instance();
        ContMenu *pane = w->ContMenu1();
        // In UTF-8 the accented letters here start with byte C3 hex, above every ASCII letter, so
        // Äpfel, Élan, Öl and éclair follow zebra, ordered by their second byte. For the same
        // reason Strasse precedes Straße: s is 73 hex, and ß starts with C3.
        const QList<qint64> byName{8, 13, 11, 6, 1, 9, 14, 15, 17, 16, 3, 5, 18, 7, 12, 2, 10, 4};
        QCOMPARE(rowTags(pane), byName);
        QCOMPARE(names(pane), (QStringList{"", "", "10 Euro", "2 Euro", "Apfel", "Apfel", "Elan",
                                           "Ol", "Strasse", "Straße", "Zebra", "apfel", "apfel",
                                           "zebra", "Äpfel", "Élan", "Öl", "éclair"}));
        // A search in name order, and the list again after another order was chosen.
        Module1::SearchFilter = {QStringLiteral(" WHERE vertrag.vbezeichnung LIKE ?"), {"%e%"}};
        pane->SearchInAllContracts();
        // SQLite's LIKE ignores case for ASCII letters only. The pattern therefore finds Elan and
        // 10 Euro through their capital E, but not Élan or éclair, whose accented letters are
        // other characters.
        QCOMPARE(rowTags(pane), (QList<qint64>{11, 6, 1, 9, 14, 17, 16, 3, 5, 18, 7, 12}));
        Module1::SQLOrderString = QStringLiteral(" ORDER BY vertrag.vID ASC");
        pane->GetAllContracts();
        QCOMPARE(rowTags(pane).first(), 1);
        Module1::SQLOrderString = QStringLiteral("ORDER BY vertrag.vbezeichnung ASC");
        pane->GetAllContracts();
        QCOMPARE(rowTags(pane), byName);
    }

    // The first fill of a new window is read on worker threads, in parts when the list is long:
    // the rows and their order are those the program's own connection reads, including names
    // that are no valid UTF-8, numbers, blobs, a byte-order mark, ASCII of many lengths, ties
    // across the parts and ids up to the largest a row can have. The partner names are looked up
    // where that gives the join's rows: with partner ids of every kind on the contracts, also in a
    // column without affinity (where a text can name a partner), and with a partner table whose ids
    // are not its row ids (texts, repeated ids), which only the join reads right.
    void firstFillReadByWorkersIsTheUsualFill_data() {
        // partRows sets how many rows a worker's part holds: a million puts this small table into
        // one part, and three splits it into several that have to be merged in order. The count is
        // the number of rows expected in the full list.
        QTest::addColumn<qint64>("partRows");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("partners");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<int>("count");
        const QString byName = QStringLiteral("ORDER BY vertrag.vbezeichnung ASC");
        const QString asCreated = QStringLiteral("as created");
        // The 21 rows are the four active seed contracts and 17 of the 18 added in the test.
        // Contract 41 has its flag set and stays out, while contract 24, whose flag is NULL,
        // counts as active.
        QTest::newRow("one part, by name")
            << qint64(1000000) << byName << "row ids" << asCreated << 21;
        QTest::newRow("parts of three rows, by name")
            << qint64(3) << byName << "row ids" << asCreated << 21;
        QTest::newRow("parts, by number")
            << qint64(3) << QStringLiteral(" ORDER BY vertrag.vnummer ASC") << "row ids"
            << asCreated << 21;
        // Three more contracts with partner ids stored as text or real make 21 + 3 = 24 rows.
        QTest::newRow("one part, contracts' partner ids without affinity")
            << qint64(1000000) << byName << "untyped contract column" << asCreated << 24;
        QTest::newRow("parts, contracts' partner ids without affinity")
            << qint64(3) << byName << "untyped contract column" << asCreated << 24;
        // Here the partner table holds two matches for id 1 and two for id 2. Five active
        // contracts name partner 1 and five name partner 2, so the join gives each of these ten
        // twice: 21 + 5 + 5 = 31 rows.
        QTest::newRow("one part, partner ids of any kind")
            << qint64(1000000) << byName << "any partner ids" << asCreated << 31;
        QTest::newRow("parts, partner ids of any kind")
            << qint64(3) << byName << "any partner ids" << asCreated << 31;
        // Two contracts at the top of the id range are added to the 21.
        QTest::newRow("parts, ids up to the largest")
            << qint64(3) << byName << "row ids, largest contract ids" << asCreated << 23;
        // The inactive flag's column declared anew, with values of every kind: a contract is
        // left out where the record reads it as inactive, whatever the column made of the value.
        QTest::newRow("one part, flag without a type") << qint64(1000000) << byName << "row ids"
                                                       << "" << 23;
        // Ten contracts with different flag values are added and two of them stay listed, which
        // makes 21 + 2 = 23. The count is the same for each declared type, although the type
        // changes how SQLite stores the values.
        QTest::newRow("parts, flag without a type") << qint64(3) << byName << "row ids"
                                                    << "" << 23;
        QTest::newRow("parts, flag of blobs") << qint64(3) << byName << "row ids"
                                              << "BLOB" << 23;
        QTest::newRow("parts, flag of texts") << qint64(3) << byName << "row ids"
                                              << "TEXT" << 23;
        QTest::newRow("parts, flag of reals") << qint64(3) << byName << "row ids"
                                              << "REAL" << 23;
        QTest::newRow("parts, flag of integers") << qint64(3) << byName << "row ids"
                                                 << "INTEGER" << 23;
        QTest::newRow("parts, flag as created, values of every kind")
            << qint64(3) << byName << "row ids"
            << "BOOLEAN" << 23;
    }
    void firstFillReadByWorkersIsTheUsualFill() {
        QFETCH(qint64, partRows);
        QFETCH(QString, order);
        QFETCH(QString, partners);
        QFETCH(QString, flag);
        QFETCH(int, count);
        platform::Database &db = Module1::db();
        const bool partnerRowIds = partners != QLatin1String("any partner ids");
        // Makes the contract table anew, rows and all, with `from` in its definition written
        // as `to`; what failed, if anything.
        const auto redefine = [&db](const QString &from, const QString &to) -> QString {
            // sqlite_master keeps the text of the CREATE statement, so the table can be made again
            // with one column changed and the others as the program defines them. A data row calls
            // this at most once.
            const QString create =
                db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'vertrag'"))
                    .toString();
            // Without this check a definition that no longer has the searched words would be
            // copied unchanged, and the test would pass on the usual table without covering the
            // case it is named for.
            if (!create.contains(from))
                return QStringLiteral("no %1 in: %2").arg(from, create);
            // The new table is filled while the old one still exists, then takes over its name.
            // SQLite applies the new column's affinity as the rows are copied, so the seed rows
            // are converted as well. The first statement that fails is reported by its text.
            for (const QString &statement :
                 {QString(create).replace(from, to).replace(QLatin1String("'vertrag'"),
                                                            QLatin1String("redefined")),
                  QStringLiteral("INSERT INTO redefined SELECT * FROM vertrag"),
                  QStringLiteral("DROP TABLE vertrag"),
                  QStringLiteral("ALTER TABLE redefined RENAME TO vertrag")})
                if (!db.execute(statement))
                    return QStringLiteral("failed: ") + statement;
            return {};
        };
        if (partners == QLatin1String("untyped contract column")) {
            const QString failed =
                redefine(QStringLiteral("'vpartner_id' integer"), QStringLiteral("'vpartner_id'"));
            QVERIFY2(failed.isEmpty(), qPrintable(failed));
            // In a column without a type the text 2 stays a text and 2.0 stays a real. The partner
            // table's integer id makes the comparison numeric, so the text 2 finds partner 2 and
            // the text 1.0 finds partner 1, as checked further down.
            QVERIFY(db.execute(QStringLiteral(
                "INSERT INTO vertrag (vID, vbezeichnung, vnummer, vperson, vpartner_id, "
                "isinactive) VALUES (36, 'Partner id as the text 2', 'T2', '', '2', 0), "
                "(37, 'Partner id as the real 2', 'R2', '', 2.0, 0), "
                "(38, 'Partner id as the text 1.0', 'T1', '', '1.0', 0)")));
        }
        // Names, numbers and persons cover what a text column can hold: invalid UTF-8, a leading
        // byte-order mark, numbers, a blob, zero bytes, and ASCII texts of 7, 8, 16 and 40
        // characters. The four rows named "Apfel" (20, 26, 34 and 40) lie apart in the table, so
        // equal names meet across parts and have to come out by id. Partner -1 exists nowhere.
        QVERIFY(db.execute(QStringLiteral(
            "INSERT INTO vertrag (vID, vbezeichnung, vnummer, vperson, vpartner_id, isinactive) "
            "VALUES (20, 'Apfel', 'N1', 'Ann', 1, 0), (21, CAST(x'41ff42' AS TEXT), 'N2', '', 2, "
            "0), "
            "(22, CAST(x'efbbbf4f6c' AS TEXT), CAST(x'c3' AS TEXT), CAST(x'efbbbf41' AS TEXT), 9, "
            "0), "
            "(23, 42, 7, NULL, NULL, 0), (24, 1.5, NULL, 'Bea', 1, NULL), "
            "(25, x'00ff', 'B', 'Cy', 2, 0), (26, 'Apfel', 'N3', 'Ann', 2, 0), "
            "(27, 'ABCDEFG', '12345678', 'Sixteen letters.', 3, 0), "
            "(28, 'A contract name of forty letters, spaces', 'Ä-1', 'Zoë', 4, 0), "
            "(29, CAST(x'41004200' AS TEXT), 'N0', 'Nul', 5, 0), "
            "(30, 'Partner id as text', 'T', '', 'x2', 0), "
            "(31, 'Partner id as real', 'R', '', 2.5, 0), "
            "(32, 'Partner id as blob', 'B', '', x'02', 0), "
            "(33, 'Partner named by a number', 'S', '', 6, 0), "
            "(34, 'Apfel', 'N6', '', -1, 0), (35, '\U0001F600 Smile', 'E', '', 1, 0), "
            "(40, 'Apfel', 'N4', 'Dan', 1, 0), (41, 'Zoo', 'N5', 'Eve', 1, '1')")));
        // The flag column is changed after the rows above are in, so they are converted with the
        // table. The ten new rows are then stored under the new type: the text 1.0 becomes the
        // integer 1 in an INTEGER column but stays a text in a TEXT column.
        if (flag != QLatin1String("as created")) {
            const QString failed = redefine(QStringLiteral("isinactive BOOLEAN,"),
                                            QStringLiteral("isinactive %1,").arg(flag));
            QVERIFY2(failed.isEmpty(), qPrintable(failed));
            QVERIFY(db.execute(QStringLiteral(
                "INSERT INTO vertrag (vID, vbezeichnung, vnummer, vperson, vpartner_id, "
                "isinactive) VALUES (50, 'Flag as the text 1', 'F1', '', 1, '1'), "
                "(51, 'Flag as the integer 1', 'F2', '', 1, 1), "
                "(52, 'Flag as the real 1', 'F3', '', 1, 1.0), "
                "(53, 'Flag as the text 1.0', 'F4', '', 1, '1.0'), "
                "(54, 'Flag as a space and 1', 'F5', '', 1, ' 1'), "
                "(55, 'Flag as the blob of 1', 'F6', '', 1, x'31'), "
                "(56, 'Flag as a word', 'F7', '', 1, 'yes'), "
                "(57, 'Flag as the integer 2', 'F8', '', 1, 2), "
                "(58, 'Flag as the word True', 'F9', '', 1, 'True'), "
                "(59, 'Flag as a padded true', 'F10', '', 1, ' true ')")));
        }
        // The ranges of ids end at the largest one a row can have.
        if (partners == QLatin1String("row ids, largest contract ids")) {
            // The first id is the largest signed 64-bit integer, 2 to the power of 63 less 1. A
            // range whose end is calculated as the last id plus one would overflow here. The
            // second id adds another "Apfel" that has to sort behind the others.
            QVERIFY(db.execute(QStringLiteral(
                "INSERT INTO vertrag (vID, vbezeichnung, vnummer, vperson, vpartner_id, "
                "isinactive) VALUES (9223372036854775807, 'Largest id', 'L', '', 1, 0), "
                "(9223372036854775806, 'Apfel', 'L1', '', 2, 0)")));
        }
        if (partnerRowIds) {
            // The names are a NULL, a text with a byte-order mark, a blob and a number, so the
            // lookup has to convert partner names as the join does. Ids 7 and 8 are left free so
            // that the ids have a gap.
            QVERIFY(db.execute(QStringLiteral(
                "INSERT INTO vpartner (vpartner_id, vpartner_name) VALUES (3, NULL), "
                "(4, CAST(x'efbbbf50' AS TEXT)), (5, x'41ff'), (6, 42), (9, 'After a gap')")));
        } else {
            // No affinity: the join compares the ids with the contracts' integers.
            QVERIFY(db.execute(QStringLiteral("DROP TABLE vpartner")));
            QVERIFY(
                db.execute(QStringLiteral("CREATE TABLE vpartner (vpartner_id, vpartner_name)")));
            // Id 1 occurs twice. Id 2 occurs as a text and as a real, both of which equal the
            // contracts' integer 2. The text x2 and the blob match only the contracts that store
            // exactly those values.
            QVERIFY(db.execute(QStringLiteral(
                "INSERT INTO vpartner VALUES (1, 'Power & Light'), ('2', 'Safe'), (1, 'Again'), "
                "(2.0, 'Real'), ('x2', 'Text'), (x'02', 'Blob')")));
        }
        // The order is set before the window is asked for. The texts and ids taken after the fill
        // below are the reference for the workers' result.
        Module1::SQLOrderString = order;
        Window2 *w = Window2::instance();
        ContMenu *pane = w->ContMenu1();
        pane->GetAllContracts();
        const QStringList usualTexts = rowTexts(pane);
        const QList<qint64> usualTags = rowTags(pane);
        // Without a fixed count, two lists that lacked the same rows would compare as equal.
        QCOMPARE(usualTags.size(), count);
        // Each part of a row reads as the connection reads that column on its own.
        for (int row = 0; row < usualTags.size() && partnerRowIds; ++row) {
            // Reads one contract by its id with the plain join and builds the expected row from
            // the four columns. This is left out for the partner table with repeated ids, where
            // one contract gives several rows and a single step would show just one of them.
            platform::Statement st = db.prepare(QStringLiteral(
                "SELECT vbezeichnung, vpartner_name, vnummer, vperson FROM vertrag LEFT JOIN "
                "vpartner ON vpartner.vpartner_id = vertrag.vpartner_id WHERE vID = ?"));
            st.bindAll({usualTags[row]});
            QVERIFY(st.step());
            QCOMPARE(usualTexts[row],
                     ContractRowText(st.text(0), st.text(1), st.text(2), st.text(3)));
        }
        // Contract 21 has an invalid byte between A and B, which is shown as the replacement
        // character U+FFFD. In the other partner table the same contract also appears with the
        // partner whose id is the real 2.0.
        QVERIFY(usualTexts.contains(partnerRowIds ? QStringLiteral("A\uFFFDB|Safe: N2|")
                                                  : QStringLiteral("A\uFFFDB|Real: N2|")));
        if (partners == QLatin1String("untyped contract column")) {
            QVERIFY(usualTexts.contains(QStringLiteral("Partner id as the text 2|Safe: T2|")));
            QVERIFY(usualTexts.contains(
                QStringLiteral("Partner id as the text 1.0|Power & Light: T1|")));
        }

        // Statements run on the program's own connection while the list fills.
        const testsupport::StatementLog log(db.handle());
        // Recognises a read of the list by its join. A count of 0 after a fill means that the rows
        // came from the workers, whose statements run on other connections.
        const auto listQueries = [&log] {
            return log.count(QStringLiteral("FROM vertrag LEFT JOIN"));
        };
        ListPrefetch::setPartRows(partRows);
        // As many threads as that makes, however few cores this machine has.
        ListPrefetch::setMostWorkers(4);
        // The guard puts both settings back to 0 at the end of the test, also when a failed
        // comparison leaves it early. They are static and would otherwise carry over into later
        // tests.
        const auto defaultParts = qScopeGuard([] {
            ListPrefetch::setPartRows(0);
            ListPrefetch::setMostWorkers(0);
        });
        // The rows are cleared first so that the comparison cannot pass on those left from the
        // reference fill.
        pane->LBVertrag()->setRows({});
        ContMenu::prefetchAllContracts();
        pane->GetAllContracts();
        QCOMPARE(listQueries(), 0);
        QCOMPARE(rowTexts(pane), usualTexts);
        QCOMPARE(rowTags(pane), usualTags);
        QCOMPARE(w->VertragsInfo()->text(), QString::number(count) + QStringLiteral(" Contracts"));

        // A change made through the program's connection meanwhile: the list is read again.
        ContMenu::prefetchAllContracts();
        QVERIFY(db.execute(
            QStringLiteral("UPDATE vertrag SET vbezeichnung = 'Changed' WHERE vID = 40")));
        pane->GetAllContracts();
        // The update makes the prefetched rows out of date, so the pane reads once itself. That is
        // the first list statement on the program's connection.
        QCOMPARE(listQueries(), 1);
        QVERIFY(names(pane).contains(QStringLiteral("Changed")));
        // Another statement first: the read is dropped, and the next fill reads as usual.
        ContMenu::prefetchAllContracts();
        Module1::SearchFilter = {QStringLiteral(" WHERE vertrag.vbezeichnung LIKE ?"), {"Z%"}};
        // This search has no condition on the flag, so it finds Zoo although that contract is
        // inactive. It is the second statement counted.
        pane->SearchInAllContracts();
        // Zoo's partner id is in the second table twice.
        QCOMPARE(names(pane), partnerRowIds ? QStringList{"Zoo"} : (QStringList{"Zoo", "Zoo"}));
        pane->GetAllContracts();
        // One read after the update, one search and one usual fill make three. Had the dropped
        // prefetch still been used for the last fill, the count would be 2.
        QCOMPARE(listQueries(), 3);
        QCOMPARE(rowTags(pane).size(), count);
    }

    void searchAndCount() {
        Window2 *w = Window2::instance();
        ContMenu *pane = w->ContMenu1();
        // The texts are bound as values, one for each question mark, and the same pattern is given
        // for name, person and number.
        const QString clause = QStringLiteral(
            " WHERE isinactive IS NOT '1' AND (vertrag.vbezeichnung LIKE ? OR vertrag.vperson "
            "LIKE ? OR vertrag.vnummer LIKE ?)");
        Module1::SearchFilter = {clause, {"R%", "R%", "R%"}};
        pane->SearchInAllContracts();
        QCOMPARE(names(pane), QStringList{"Rent"});
        QCOMPARE(w->VertragsInfo()->text(), QStringLiteral("1 Contract"));
        // The apostrophe would end a text literal if the pattern were pasted into the statement.
        // As a bound value it finds nothing and the status shows "No contracts" instead of an
        // error.
        Module1::SearchFilter = {clause, {"O'%", "O'%", "O'%"}};
        pane->SearchInAllContracts();
        QCOMPARE(pane->LBVertrag()->RowCount(), 0);
        QCOMPARE(w->VertragsInfo()->text(), QStringLiteral("No contracts"));
        Module1::SQLOrderString = QStringLiteral(" ORDER BY vertrag.vnummer ASC");
        pane->GetAllContracts();
        // The full list ignores the search filter, which still holds the pattern without a match,
        // and follows the new order: Rent has an empty number and comes first, then A-1, C-9 and
        // G-2.
        QCOMPARE(names(pane), (QStringList{"Rent", "Water", "Car", "Gym"}));
    }

    void filterPopups() {
        Window2 *w = Window2::instance();
        ContMenu *pane = w->ContMenu1();
        // The entry for the inactive contracts carries -2, a value that is no category id in the
        // seed data, so it can be told apart by its data and not by its text.
        QCOMPARE(pane->pmKategorie()->itemData(1).toLongLong(), -2);

        pane->pmEinAusgaben()->setCurrentIndex(2);
        QCOMPARE(names(pane), (QStringList{"Gym", "Water"}));
        // A filtered list puts two spaces between partner and number, where the full list has a
        // colon and a space.
        QCOMPARE(rowTexts(pane).first(), QStringLiteral("Gym|Safe  G-2|"));
        // The printing module gets the condition of the list on screen, so each change of a popup
        // has to update this filter along with the rows.
        QCOMPARE(PrintingModule::SQLFilter.sql,
                 QStringLiteral(" WHERE vertrag.vtype = 'Ausgaben' AND ") +
                     SqlValues::flagNotSet(QStringLiteral("isinactive")));

        // The persons arrive after the window's first frame, so the test has to wait before it can
        // choose one.
        QTRY_VERIFY(pane->pmPerson()->count() > 1);
        pane->pmPerson()->setCurrentIndex(1);  // "Ann & Bob"
        QCOMPARE(Module1::FilterVPerson, QStringLiteral("Ann & Bob"));
        // The filters add up: Ann & Bob are on Water and Rent, but Rent has no type, so only Water
        // passes both. Setting the type back to row 0 below lets Rent in again.
        QCOMPARE(names(pane), QStringList{"Water"});
        pane->pmEinAusgaben()->setCurrentIndex(0);
        QCOMPARE(names(pane), (QStringList{"Rent", "Water"}));

        // A save refills the persons; the chosen one stays chosen and the list stays.
        pane->UpdatePerson();
        QCOMPARE(pane->pmPerson()->currentText(), QStringLiteral("Ann & Bob"));
        QCOMPARE(names(pane), (QStringList{"Rent", "Water"}));

        pane->pmVPartner()->setCurrentIndex(1);  // Power & Light
        QCOMPARE(Module1::FilterVPartner, QStringLiteral("Power & Light"));
        QCOMPARE(names(pane), QStringList{"Water"});
        // The values come in the order of the placeholders, partner before person, although the
        // person was chosen first here. The partner goes in by id and the person by name.
        QCOMPARE(PrintingModule::SQLFilter.values, (QVariantList{qint64(1), "Ann & Bob"}));

        // The inactive contracts: partner and person back to "All" and hidden.
        pane->pmKategorie()->setCurrentIndex(1);
        QCOMPARE(names(pane), QStringList{"Old"});
        QVERIFY(pane->pmVPartner()->isHidden());
        QVERIFY(pane->lbPerson()->isHidden());
        QCOMPARE(pane->pmPerson()->currentIndex(), 0);
        QCOMPARE(PrintingModule::SQLFilter.sql,
                 QStringLiteral(" WHERE ") + SqlValues::flagSet(QStringLiteral("isinactive")));

        pane->pmKategorie()->setCurrentIndex(pane->pmKategorie()->findText("Home"));
        QVERIFY(!pane->pmVPartner()->isHidden());
        QCOMPARE(names(pane), (QStringList{"Rent", "Water"}));
        // Only the category's id is left among the values. Partner and person were set back when
        // the inactive contracts were shown, and leaving that view shows the popups again without
        // restoring the old choices.
        QCOMPARE(PrintingModule::SQLFilter.values, QVariantList{qint64(10)});

        pane->ClearFilter();
        QCOMPARE(names(pane), (QStringList{"Car", "Gym", "Rent", "Water"}));
        QVERIFY(PrintingModule::SQLFilter.isEmpty());
        QCOMPARE(Module1::FilterKategorie, LanguageModule::langAll());
        QCOMPARE(Module1::FilterVPerson, LanguageModule::langAll());
        // The type filter is empty when nothing is chosen, whereas the other filters hold the word
        // for "All".
        QCOMPARE(Module1::FilterType, QString());
    }

    // A flag another program wrote as a text: each list and filter takes the contract as
    // inactive exactly where its record reads it so.
    void aFlagStoredAsTextFiltersAsTheRecordReadsIt_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("inactive");
        QTest::newRow("True") << "True" << true;
        QTest::newRow("true") << "true" << true;
        QTest::newRow("padded TRUE") << " TRUE " << true;
        QTest::newRow("False") << "False" << false;
        QTest::newRow("a word") << "no" << false;
    }
    void aFlagStoredAsTextFiltersAsTheRecordReadsIt() {
        QFETCH(QString, stored);
        QFETCH(bool, inactive);
        QVERIFY(Module1::db().execute(
            QStringLiteral("UPDATE vertrag SET isinactive = ? WHERE vID = 3"), {stored}));
        // Makes sure that the column kept the word as a text. If SQLite had turned it into a
        // number, the rest of the test would cover the ordinary flag only.
        QCOMPARE(Module1::db().scalar(QStringLiteral("SELECT typeof(isinactive) FROM vertrag "
                                                     "WHERE vID = 3")),
                 QVariant(QStringLiteral("text")));
        const QStringList active = inactive ? QStringList{"Car", "Gym", "Water"}
                                            : QStringList{"Car", "Gym", "Rent", "Water"};
        Window2 *w = Window2::instance();
        ContMenu *pane = w->ContMenu1();
        QCOMPARE(names(pane), active);
        // The first fill of a new window, read on workers.
        pane->LBVertrag()->setRows({});
        ContMenu::prefetchAllContracts();
        pane->GetAllContracts();
        QCOMPARE(names(pane), active);

        NSToolbarSearchField::setSearchFilter(QStringLiteral("R"));
        pane->SearchInAllContracts();
        // Car and Water contain an r as well but are not expected: the search text is matched from
        // the start of a field, which leaves Rent.
        QCOMPARE(names(pane), inactive ? QStringList() : QStringList{"Rent"});

        pane->pmKategorie()->setCurrentIndex(pane->pmKategorie()->findText("Home"));
        QCOMPARE(names(pane), inactive ? QStringList{"Water"} : (QStringList{"Rent", "Water"}));
        pane->pmKategorie()->setCurrentIndex(1);  // the inactive contracts
        QCOMPARE(names(pane), inactive ? (QStringList{"Old", "Rent"}) : QStringList{"Old"});
        // What the list says is what the record reads.
        select(pane, 0);
        QCOMPARE(Module1::CurrentContract->isinactive, true);
        if (inactive) {
            // With the flag set, Rent follows Old in the list of inactive contracts, so row 1 is
            // contract 3. Its record and the form's check box have to agree with the filter that
            // listed it.
            select(pane, 1);
            QCOMPARE(Module1::VertragID, 3);
            QVERIFY(w->ContDetails1()->CheckBoxInactive->isChecked());
        }
    }

    // A list read that ends on damaged pages says so with the damaged file's message, where
    // the workers read a new window's first fill as where the main thread reads later; it
    // never shows an empty list as if there were no contracts, nor part of the list, and
    // the workers' pages are not read again.
    void aDamagedListSaysSo_data() {
        QTest::addColumn<bool>("root");  // else a leaf halfway along the table
        QTest::addColumn<QString>("read");
        // Two places of damage and five ways of reading give ten rows. A damaged root stops a read
        // at its start, while a damaged leaf lets it deliver some rows before it fails.
        for (const bool root : {true, false}) {
            for (const char *read :
                 {"first fill in parts", "first fill", "again", "search", "filter"}) {
                QTest::addRow("%s, %s", root ? "root page" : "a leaf", read)
                    << root << QString::fromLatin1(read);
            }
        }
    }
    void aDamagedListSaysSo() {
        QFETCH(bool, root);
        QFETCH(QString, read);
        // Adds ids 100 to 2099, which is 2000 rows; with the four active seed contracts the list
        // has 2004. The long names spread the table over many pages, so that there is a leaf
        // halfway along it.
        QVERIFY(Module1::db().execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 2099) "
            "INSERT INTO vertrag (vID, vbezeichnung, vnummer, isinactive) SELECT i, "
            "printf('Contract %d with a longer name', i), printf('N-%d', i), 0 FROM n")));
        Window2 *w = Window2::instance();
        ContMenu *pane = w->ContMenu1();
        const QStringList shown = rowTexts(pane);
        QCOMPARE(shown.size(), 2004);

        // The damage is done after the window has filled its list, so the sound rows in "shown"
        // are there to compare with.
        QVERIFY(testsupport::damageOpenDatabase(QStringLiteral("vertrag"), root));

        const testsupport::StatementLog log(Module1::db().handle());
        const auto defaultParts = qScopeGuard([] {
            ListPrefetch::setPartRows(0);
            ListPrefetch::setMostWorkers(0);
        });
        testsupport::DialogCatcher dialogs;
        const bool first = read.startsWith(QLatin1String("first fill"));
        if (first) {
            pane->LBVertrag()->setRows({});
            // Parts of 100 rows divide the table among several workers, so more than one of them
            // can meet the damage. A million keeps it in one part.
            ListPrefetch::setPartRows(read.endsWith(QLatin1String("in parts")) ? 100 : 1000000);
            ListPrefetch::setMostWorkers(4);
            ContMenu::prefetchAllContracts();
            pane->GetAllContracts();
            // A failed prefetch is reported as it is. The pane does not repeat the read on its own
            // connection.
            QCOMPARE(log.count(QStringLiteral("FROM vertrag")), 0);
        } else if (read == QLatin1String("again")) {
            pane->GetAllContracts();
        } else if (read == QLatin1String("search")) {
            NSToolbarSearchField::setSearchFilter(QStringLiteral("Contract"));
            pane->SearchInAllContracts();
        } else {
            pane->pmEinAusgaben()->setCurrentIndex(2);
            // The filter for printing stays empty because the filtered read failed and the list
            // still shows all contracts. Printing has to match what is on screen.
            QVERIFY(PrintingModule::SQLFilter.isEmpty());
        }
        // Comparing the whole list of messages also checks their number: several workers may fail
        // on the same damage, but one box appears.
        QCOMPARE(dialogs.messages,
                 QStringList{QStringLiteral("Unable to connect to database\n") +
                             Module1::ShellPath(Module1::DatabaseFilePath()) +
                             QStringLiteral("\nThe file is damaged. Restore a backup with File > "
                                            "Restore all data.")});
        // For a first fill the list was cleared beforehand and stays empty, with no status text at
        // all, as "No contracts" would be wrong. Later reads keep all 2004 rows and their count.
        QCOMPARE(rowTexts(pane), first ? QStringList() : shown);
        QCOMPARE(w->VertragsInfo()->text(), first ? QString() : QStringLiteral("2004 Contracts"));
    }

    // A read that fails on a sound file (here the joined partner table is gone) keeps the rows
    // and says why in the status line: a search runs at every key, so no box.
    void aFailedListReadSaysSoInTheStatusLine_data() {
        QTest::addColumn<QString>("read");
        for (const char *read : {"again", "search", "filter"})
            QTest::newRow(read) << QString::fromLatin1(read);
    }
    void aFailedListReadSaysSoInTheStatusLine() {
        QFETCH(QString, read);
        Window2 *w = Window2::instance();
        ContMenu *pane = w->ContMenu1();
        const QStringList shown = rowTexts(pane);
        QCOMPARE(shown.size(), 4);
        // Dropping the joined table makes the statement fail while the file itself stays sound,
        // which separates this case from a damaged file.
        QVERIFY(Module1::db().execute(QStringLiteral("DROP TABLE vpartner")));
        // The line is emptied so that the text checked below can come only from the read that
        // fails.
        w->InfoLine()->clear();
        testsupport::DialogCatcher dialogs;
        if (read == QLatin1String("again")) {
            pane->GetAllContracts();
        } else if (read == QLatin1String("search")) {
            NSToolbarSearchField::setSearchFilter(QStringLiteral("Water"));
            pane->SearchInAllContracts();
        } else {
            pane->pmEinAusgaben()->setCurrentIndex(2);
        }
        QCOMPARE(w->InfoLine()->text(), QStringLiteral("Unable to connect to database\n") +
                                            Module1::ShellPath(Module1::DatabaseFilePath()) +
                                            QStringLiteral("\nno such table: vpartner"));
        QCOMPARE(dialogs.messages, QStringList());
        QCOMPARE(rowTexts(pane), shown);
        QCOMPARE(w->VertragsInfo()->text(), QStringLiteral("4 Contracts"));
    }

    void aCategoryNamedAllFilters() {
        // The category now has the same text as the popup's first entry. Choosing it has to filter
        // by its id: a comparison with the word "All" would show every contract.
        QVERIFY(Module1::db().execute(
            QStringLiteral("UPDATE kategorie SET kat_name = 'All' WHERE kat_id = 11")));
        Window2 *w = Window2::instance();
        ContMenu *pane = w->ContMenu1();
        pane->pmKategorie()->setCurrentIndex(2);  // "All" (11), sorted before "Home"
        QCOMPARE(pane->pmKategorie()->currentText(), QStringLiteral("All"));
        QCOMPARE(names(pane), QStringList{"Car"});
    }

    void partnerFilterInAddressBookMode() {
        Module1::UsemacOSContacts = true;
        Module1::AllowContactsAccess = true;
        ContMenu *pane = Window2::instance()->ContMenu1();
        QTRY_COMPARE(pane->pmVPartner()->count(), 4);
        pane->pmVPartner()->setCurrentIndex(3);  // Beta: the uid on row 2
        QCOMPARE(names(pane), QStringList{"Rent"});
        // The filter value is the uid taken from the row above the chosen one, and it is compared
        // with the contract's abuid instead of a partner id.
        QCOMPARE(PrintingModule::SQLFilter.values, QVariantList{QStringLiteral("p3:ABPerson")});
    }

    void selectingShowsTheContract() {
        Window2 *w = Window2::instance();
        ContMenu *pane = w->ContMenu1();
        ContDetails *d = w->ContDetails1();
        select(pane, 3);  // Water
        QCOMPARE(Module1::VertragID, 1);
        QVERIFY(Module1::DataLoaded);
        QVERIFY(!Module1::NewEntry);
        QVERIFY(!w->ContentsChanged());
        QVERIFY(d->isEnabled());
        QVERIFY(d->tfVertrag->isEnabled());
        QCOMPARE(d->lbID->text(), QStringLiteral("ID: 1"));
        QCOMPARE(d->tfVertrag->text(), QStringLiteral("Water"));
        QCOMPARE(d->tfBeitrag->text(), QStringLiteral("1,000.00"));
        // The seed does not set this amount, and the form shows it as 0.00 instead of leaving it
        // blank.
        QCOMPARE(d->tfSelbstbeteiligung->text(), QStringLiteral("0.00"));
        // The duration is written without a thousands separator, unlike the amount above.
        QCOMPARE(d->tfLaufzeit->text(), QStringLiteral("1500"));
        QCOMPARE(d->tfKennwort->text(), QStringLiteral("s3cret"));
        // A stored text NULL is shown as an empty address. The one with a trailing space on the
        // next contract is shown as it is stored.
        QCOMPARE(d->tfPortalURL->text(), QString());
        QCOMPARE(d->cbVPerson->currentText(), QStringLiteral("Ann & Bob"));
        QCOMPARE(d->cbKategorie->currentText(), QStringLiteral("Home"));
        QVERIFY(d->DateControlBeginnDate->isChecked());
        QCOMPARE(d->DateControlBeginnDate->dateValue().date(), QDate(2024, 1, 15));
        QVERIFY(!d->DateControlEndeDate->isChecked());
        // Keeps the cancellation date as it was loaded, beside the date picker's own value.
        QCOMPARE(Module1::KTerminOLD.date(), QDate(2025, 6, 30));
        QVERIFY(d->cbVerlaengerung->isChecked());
        QCOMPARE(d->SegmentedControl1->selectedIndex(), 1);
        QCOMPARE(d->pmLaufzeit->currentIndex(), 0);
        // An empty payment interval selects the first entry, whereas the unknown word on the next
        // contract selects nothing, giving -1.
        QCOMPARE(d->pmZahlungsweise->currentIndex(), 0);
        QCOMPARE(d->cbVPartner->currentData().toLongLong(), 1);
        QCOMPARE(Module1::KategorieID, 10);
        QCOMPARE(Module1::CurrentContract->kat_name, QStringLiteral("Home"));

        select(pane, 0);  // Car: short date, unit out of range, unknown interval
        QCOMPARE(d->tfPortalURL->text(), QStringLiteral("null "));
        // The stored 2024-1-5 lacks leading zeros and is not taken as a date, so the picker stays
        // unchecked.
        QVERIFY(!d->DateControlBeginnDate->isChecked());
        QCOMPARE(d->pmLaufzeit->currentIndex(), -1);
        QCOMPARE(d->pmZahlungsweise->currentIndex(), -1);
        // The stored value is 2. Only a 1 ticks this box in the seed data.
        QVERIFY(!d->cbVerlaengerung->isChecked());
        QCOMPARE(d->SegmentedControl1->selectedIndex(), 0);
        QCOMPARE(d->tfKennwort->text(), QString());

        select(pane, 1);  // Gym: category 99 has no name
        QCOMPARE(Module1::CurrentContract->kat_name, QString());
        QCOMPARE(d->cbVPartner->currentData().toLongLong(), 2);
        QCOMPARE(d->SegmentedControl1->selectedIndex(), 1);

        select(pane, -1);
        QVERIFY(!d->isEnabled());
        QCOMPARE(d->tfVertrag->text(), QString());
        QCOMPARE(d->lbID->text(), QStringLiteral("ID:"));
        QCOMPARE(Module1::VertragID, 5);  // keeps the last id
    }

    void shownPasswordSurvivesASave() {
        Window2 *w = Window2::instance();
        select(w->ContMenu1(), 3);
        // Takes the encrypted bytes from the table, not the text in the form. The form holds the
        // password in plain text, and saving an unchanged contract has to leave the same bytes in
        // the column.
        const QByteArray before = Module1::db()
                                      .scalar(QStringLiteral("SELECT kennwort FROM vertrag "
                                                             "WHERE vID = 1"))
                                      .toByteArray();
        Module1::CurrentContract->Save();
        QCOMPARE(Module1::db()
                     .scalar(QStringLiteral("SELECT kennwort FROM vertrag WHERE vID = 1"))
                     .toByteArray(),
                 before);
    }

    void aReadThatFindsNothingEmptiesThePane() {
        Window2 *w = Window2::instance();
        ContMenu *pane = w->ContMenu1();
        select(pane, 3);
        QVERIFY(!pane->GetVertragsDetails(QStringLiteral("777")));
        // An id without a row sets the current id to 0, unlike a cleared selection, which keeps
        // the last one. Code that acts on the current id must allow for both.
        QCOMPARE(Module1::VertragID, 0);
        QCOMPARE(Module1::CurrentContract->vID, 0);
        QVERIFY(!w->ContDetails1()->isEnabled());
        QCOMPARE(w->ContDetails1()->tfVertrag->text(), QString());

        // Renaming the table makes the statement itself fail. That is told in a box with SQLite's
        // reason at its end, while the missing row above is no error.
        testsupport::DialogCatcher dialogs;
        QVERIFY(Module1::db().execute(QStringLiteral("ALTER TABLE vertrag RENAME TO gone")));
        QVERIFY(!pane->GetVertragsDetails(QStringLiteral("1")));
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY(dialogs.messages.first().startsWith(
            LanguageModule::langDBError() + u'\n' +
            Module1::ShellPath(Module1::DatabaseFilePath()) + u'\n'));
        QVERIFY(dialogs.messages.first().endsWith(QStringLiteral("no such table: vertrag")));
    }

    // A selected row that cannot be read leaves the loading flag as the selection found it, so
    // the filter popups go on filtering.
    void aRowThatCannotBeReadLeavesTheFiltersWorking_data() {
        QTest::addColumn<bool>("locked");  // else deleted by another program
        QTest::newRow("locked by another program") << true;
        QTest::newRow("deleted by another program") << false;
    }
    void aRowThatCannotBeReadLeavesTheFiltersWorking() {
        QFETCH(bool, locked);
        Window2 *w = Window2::instance();
        ContMenu *pane = w->ContMenu1();
        // A contract is loaded first so that the loading flag is true, which is the state the
        // failing selection below has to leave behind.
        select(pane, 3);  // Water
        QVERIFY(Module1::DataLoaded);
        // A second connection to the same file plays the other program. The list on screen still
        // shows Car, although its row is locked or already gone.
        platform::Database other(Module1::DatabaseFilePath());
        QVERIFY(other.connect());
        QVERIFY(other.execute(locked ? QStringLiteral("BEGIN EXCLUSIVE")
                                     : QStringLiteral("DELETE FROM vertrag WHERE vID = 2")));
        testsupport::DialogCatcher dialogs;
        select(pane, 0);  // Car
        const QString lockedText = LanguageModule::langDBError() + u'\n' +
                                   Module1::ShellPath(Module1::DatabaseFilePath()) +
                                   QStringLiteral(
                                       "\nAnother program is using the file and holds "
                                       "it locked. (database is locked)");
        // A lock is reported with its reason. A deleted row brings no box and just leaves the form
        // disabled.
        QCOMPARE(dialogs.messages, locked ? QStringList{lockedText} : QStringList{});
        // The lock has to go before the filter is tried, since that reads from the same file.
        if (locked)
            QVERIFY(other.execute(QStringLiteral("ROLLBACK")));
        QVERIFY(!w->ContDetails1()->isEnabled());
        // The popups react only while this flag is true. If the failed read left it false, the
        // filter below would not change the list.
        QVERIFY(Module1::DataLoaded);

        pane->pmKategorie()->setCurrentIndex(pane->pmKategorie()->findText(QStringLiteral("Home")));
        QCOMPARE(names(pane), (QStringList{"Rent", "Water"}));
    }

    void clearingKeepsTheGuardAndThePartner() {
        Window2 *w = Window2::instance();
        ContMenu *pane = w->ContMenu1();
        ContDetails *d = w->ContDetails1();
        select(pane, 3);
        const int partnerRow = d->cbVPartner->currentIndex();
        // Both values are tried because clearing sets the flag back to what it found. A version
        // that simply set it to true would pass the first round and fail the second.
        for (const bool guard : {true, false}) {
            Module1::DataLoaded = guard;
            pane->ClearAllFields();
            QCOMPARE(Module1::DataLoaded, guard);
        }
        QVERIFY(!w->ContentsChanged());
        QCOMPARE(d->cbVPartner->currentIndex(), partnerRow);
        QCOMPARE(d->tfPortalURL->text(), QString());
        QCOMPARE(d->tfKennwort->text(), QString());
        QVERIFY(!d->DateControlKDate->isChecked());
        QCOMPARE(Module1::CurrentTerminDay, 0);
        // Clearing empties the widgets only. The record in memory still holds the contract that
        // was selected.
        QCOMPARE(Module1::CurrentContract->vbezeichnung, QStringLiteral("Water"));

        pane->EnableAllFields(false);
        QVERIFY(!d->tfVertrag->isEnabled());
        QVERIFY(!d->cbVerlaengerung->isEnabled());
        // Two controls stay usable while the other fields are locked: the inactive check box and
        // the person.
        QVERIFY(d->CheckBoxInactive->isEnabled());
        QVERIFY(d->cbVPerson->isEnabled());
        pane->EnableAllFields(true);
        QVERIFY(d->tfVertrag->isEnabled());
    }

    void contextMenuFollowsTheSelection() {
        ContMenu *pane = Window2::instance()->ContMenu1();
        // Builds a new menu at each call and returns object name and text of every entry. The
        // object name matters because the action handler recognises an entry by it.
        const auto items = [pane] {
            QMenu menu;
            pane->LBVertrag_ConstructContextualMenu(&menu, 0, 0);
            QStringList out;
            for (QAction *a : menu.actions())
                out << a->objectName() + QLatin1Char('=') + a->text();
            return out;
        };
        select(pane, -1);
        QCOMPARE(items(), QStringList{"AddVertrag=Add contract"});
        select(pane, 2);
        QCOMPARE(items(), (QStringList{"AddVertrag=Add contract", "CopyVertrag=Duplicate contract",
                                       "DeleteVertrag=Delete contract"}));

        int beeps = 0;
        SystemBeep::setHandler([&beeps] { ++beeps; });
        // The handler refers to the local counter, so it has to be removed before the counter goes
        // out of scope. The guard is declared after the counter and therefore runs first.
        const auto restoreBeep = qScopeGuard([] { SystemBeep::setHandler({}); });
        QAction copy;
        copy.setObjectName(QStringLiteral("CopyVertrag"));
        pane->LBVertrag_ContextualMenuAction(&copy);
        // The copy is listed, selected and shown in the form, so both the selected row and the
        // name field read "Rent Copy".
        QCOMPARE(pane->LBVertrag()->Cell(pane->selectedRow()).section(QLatin1Char('|'), 0, 0),
                 QStringLiteral("Rent Copy"));
        QCOMPARE(Window2::instance()->ContDetails1()->tfVertrag->text(),
                 QStringLiteral("Rent Copy"));
        QCOMPARE(beeps, 0);

        // A contract id without a selected row: a beep, and nothing is copied.
        const int rows = pane->LBVertrag()->RowCount();
        select(pane, -1);
        // The id outlasts the selection, so the id alone does not tell whether a contract is
        // selected. The copy action has to look at the list.
        QVERIFY(Module1::VertragID > 0);
        pane->LBVertrag_ContextualMenuAction(&copy);
        QCOMPARE(beeps, 1);
        QCOMPARE(pane->LBVertrag()->RowCount(), rows);
    }

    // A copy shows whole in an enabled form, selected in the list that its filter popup names.
    void copyShowsWholeUnderTheListsFilter_data() {
        QTest::addColumn<QString>("filter");  // the category popup's row
        QTest::addColumn<qint64>("original");
        QTest::addColumn<QStringList>("listed");
        // In each of the three lists the copy sorts last, and the test relies on that when it
        // takes its name from the end of the list.
        QTest::newRow("inactive contracts")
            << "Inactive contracts" << qint64(4) << QStringList{"Old", "Old Copy"};
        QTest::newRow("a category") << "Home" << qint64(1)
                                    << QStringList{"Rent", "Water", "Water Copy"};
        QTest::newRow("all") << "All" << qint64(1)
                             << QStringList{"Car", "Gym", "Rent", "Water", "Water Copy"};
    }
    void copyShowsWholeUnderTheListsFilter() {
        QFETCH(QString, filter);
        QFETCH(qint64, original);
        QFETCH(QStringList, listed);
        // Contracts 1 and 4 get the same amounts, dates and password, so that a field missing from
        // the copy shows as a zero, an empty text or an unchecked date.
        QVERIFY(Module1::db().execute(
            QStringLiteral("UPDATE vertrag SET beitrag = 12.5, selbstbeteiligung = 150, beginn = "
                           "'2024-02-01', ende_vertrag = '2026-01-31', k_termin = '2025-06-30', "
                           "kennwort = ? WHERE vID IN (1, 4)"),
            {platform::Blowfish::encrypt(Module1::PortalPasswordKey(), QStringLiteral("s3cret"))}));
        Window2 *w = Window2::instance();
        ContMenu *pane = w->ContMenu1();
        ContDetails *d = w->ContDetails1();
        pane->pmKategorie()->setCurrentIndex(pane->pmKategorie()->findText(filter));
        pane->SelectVertrag(original);
        QCOMPARE(Module1::VertragID, original);

        // The copy is made through the main menu, so the command's route from the menu bar to the
        // pane is covered too.
        QVERIFY(MainMenuBar::instance()->dispatch(QStringLiteral("MnuCopyVertrag"), w));
        const qint64 copy = Module1::VertragID;
        // The seed ids end at 5, so a larger id shows that the new contract and not the original
        // is the current one.
        QVERIFY(copy > 5);

        QCOMPARE(pane->pmKategorie()->currentText(), filter);
        QCOMPARE(names(pane), listed);
        QCOMPARE(pane->LBVertrag()->RowTag(pane->selectedRow()), copy);
        QVERIFY(d->isEnabled());
        for (QWidget *field : std::initializer_list<QWidget *>{d->tfVertrag, d->tfBeitrag,
                                                               d->tfKennwort, d->taBemerkung})
            QVERIFY(field->isEnabled());
        QCOMPARE(d->lbID->text(), QStringLiteral("ID: %1").arg(copy));
        QCOMPARE(d->tfVertrag->text(), listed.last());
        QCOMPARE(d->tfBeitrag->text(), QStringLiteral("12.50"));
        QCOMPARE(d->tfSelbstbeteiligung->text(), QStringLiteral("150.00"));
        QCOMPARE(d->tfKennwort->text(), QStringLiteral("s3cret"));
        QCOMPARE(d->CheckBoxInactive->isChecked(), original == 4);
        for (DateControl *picker :
             {d->DateControlBeginnDate, d->DateControlEndeDate, d->DateControlKDate})
            QVERIFY(picker->isChecked());
        QCOMPARE(d->DateControlEndeDate->dateValue().date(), QDate(2026, 1, 31));
        QVERIFY(Module1::DataLoaded);
        QVERIFY(!Module1::NewEntry);
    }

    void clickOnTheSelectedRowSetsTheIdOnly() {
        Window2 *w = Window2::instance();
        ContMenu *pane = w->ContMenu1();
        select(pane, 3);
        // Id, entry flag, enabled state and name are all put into a wrong state. After the click
        // the first three have to be right again, while the edited name has to stay, which tells a
        // plain click from a new read of the record.
        Module1::VertragID = 0;
        Module1::NewEntry = true;
        pane->EnableAllFields(false);
        w->ContDetails1()->tfVertrag->setText(QStringLiteral("edited"));
        VariableListBox *list = pane->LBVertrag();
        // The click goes to the viewport, as that is the widget that receives a list view's mouse
        // events. The row is already selected, so no change of selection follows from it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(3, 0)).center());
        QCOMPARE(Module1::VertragID, 1);
        QVERIFY(!Module1::NewEntry);
        QVERIFY(w->ContDetails1()->tfVertrag->isEnabled());
        // Not read again.
        QCOMPARE(w->ContDetails1()->tfVertrag->text(), QStringLiteral("edited"));
    }

    void refreshAppliesTheSettings_data() {
        QTest::addColumn<int>("nameSize");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("style");
        // Both heights are the name size plus 34: 12 + 34 = 46 and 20 + 34 = 54.
        QTest::newRow("initial") << 12 << false << 46 << int(VariableListBox::GridLineNone);
        QTest::newRow("large name, grid")
            << 20 << true << 54 << int(VariableListBox::GridLineThinDotted);
    }
    void refreshAppliesTheSettings() {
        QFETCH(int, nameSize);
        QFETCH(bool, grid);
        QFETCH(int, height);
        QFETCH(int, style);
        ContMenu *pane = Window2::instance()->ContMenu1();
        Module1::TextSizeName = nameSize;
        Module1::GridLineVisible = grid;
        pane->RefreshLB();
        // The two settings go back to their initial values before anything is compared, because a
        // failed comparison returns at once and would leave them changed for the tests that
        // follow.
        Module1::TextSizeName = 12;
        Module1::GridLineVisible = false;
        VariableListBox *list = pane->LBVertrag();
        QCOMPARE(list->DefaultRowHeight(), height);
        QCOMPARE(list->GridLinesHorizontal(), style);
        QVERIFY(list->bAlternateRows);
        QCOMPARE(list->SelectedLineColor, QColor(0x0D54CC));
    }

    void addressBookNamesNeedTheModeAndNoError() {
        ContMenu *pane = Window2::instance()->ContMenu1();
        const QString uid = QStringLiteral("p3:ABPerson");
        QCOMPARE(pane->GetABPerson(uid), QString());  // mode off
        Module1::UsemacOSContacts = true;
        QCOMPARE(pane->GetABPerson(uid), QString());  // access not allowed
        Module1::AllowContactsAccess = true;
        // A name comes back only when the mode is on, access is allowed and no error is noted. An
        // empty or unknown uid gives an empty text, not an error.
        QCOMPARE(pane->GetABPerson(uid), QStringLiteral("Beta"));
        QCOMPARE(pane->GetABPerson(QString()), QString());
        QCOMPARE(pane->GetABPerson(QStringLiteral("gone:ABPerson")), QString());
        // Once access was refused, nothing is asked any more.
        Module1::ABError = true;
        QCOMPARE(pane->GetABPerson(uid), QString());
    }

    void refusedAccessIsToldOnce() {
        // File permissions do not stop root from reading, so the refusal could not be brought
        // about.
        if (geteuid() == 0)
            QSKIP("root reads every folder");
        const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/contacts");
        // With write permission alone the folder can neither be listed nor entered, so reading the
        // contacts fails.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::WriteOwner));
        Module1::UsemacOSContacts = true;
        Module1::AllowContactsAccess = true;
        testsupport::DialogCatcher dialogs;
        Window2 *w = Window2::instance();
        // A further fill after the window's own. The message still has to appear just once.
        w->ContMenu1()->GetAllContracts();
        // The permissions are restored before the comparisons, as these return on failure and the
        // next test has to write its cards into this folder.
        QFile::setPermissions(
            folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(dialogs.messages, QStringList{LanguageModule::langNoPerssionsToAddressbook()});
        QVERIFY(Module1::ABError);
        // The contracts are listed all the same, with the partner's name left empty.
        QCOMPARE(rowTexts(w->ContMenu1()).first(), QStringLiteral("Car|: C-9|Bob"));
    }

    void screenshots() {
        Window2 *w = Window2::instance();
        w->ShowOrHideFilter(true);
        w->ContMenu1()->pmPerson()->setCurrentIndex(1);
        select(w->ContMenu1(), 0);
        // The pictures are meant for looking at. The test checks only that they could be written,
        // not what they show.
        QVERIFY(w->grab().save(QStringLiteral("/tmp/contmenu-filter.png")));
        // The first window was filled from the partner table. It is closed so that the next one
        // starts with the address book turned on.
        closeAllWindows();
        Module1::UsemacOSContacts = true;
        Module1::AllowContactsAccess = true;
        w = Window2::instance();
        w->ShowOrHideFilter(true);
        // The partners from the address book arrive later than the window, so the test waits for
        // "All" and the three persons before it chooses one.
        QTRY_COMPARE(w->ContMenu1()->pmVPartner()->count(), 4);
        w->ContMenu1()->pmVPartner()->setCurrentIndex(1);
        select(w->ContMenu1(), 0);
        QVERIFY(w->grab().save(QStringLiteral("/tmp/contmenu-contacts.png")));
    }
};

PACTILO_TEST_CLASS(ContMenuTest)
#include "ContMenuTest.moc"
