/*
 * Runs a contract's load, save, copy and add against a real database that is built anew for each
 * test. Results are looked for in three places: the stored row, the globals in Module1, and the
 * calls, info lines and labels the fake main window has recorded. Rows are mostly read with plain
 * SQL and not through Contract::Load, so that an error in reading cannot hide one in writing. The
 * globals and the default locale outlive a test, which is why init() sets them all back before the
 * next one.
 */
#include <QtTest/QtTest>

#include "core/Contract.h"
#include "core/ContractIds.h"
#include "core/DatabaseSetup.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "platform/Blowfish.h"
#include "support/FakeMainWindow.h"
#include "support/TestSupport.h"

namespace {

// Asks Module1 each time and keeps no reference, because init() and one of the tests replace the
// connection.
platform::Database &db() {
    return Module1::db();
}

// Everything comes back as text, so counts and ids are compared with strings such as "2". NULL and
// empty text look alike here; queries that must tell them apart use quote() or typeof().
QString one(const QString &sql, const QVariantList &values = {}) {
    return db().scalar(sql, values).toString();
}

// QVERIFY2 returns from this helper only. A failed statement marks the test as failed, but the
// calling test goes on to its next line.
void exec(const QString &sql) {
    QVERIFY2(db().execute(sql), qPrintable(db().errorMessage()));
}

// Every column but the key, as SQL literals, for comparing whole rows.
QString rowLiterals(qint64 id) {
    QStringList parts;
    // The column list comes from the table itself, so a column added to it later is compared
    // without a change here.
    for (const QString &column : db().columnNames(QStringLiteral("vertrag"))) {
        if (column != QLatin1String("vID"))
            parts << QStringLiteral("quote(%1)").arg(column);
    }
    // Joining with || yields NULL as soon as one part is NULL. The quote() around each column
    // prevents that by turning NULL into the word NULL.
    return one(QStringLiteral("SELECT %1 FROM vertrag WHERE vID = ?")
                   .arg(parts.join(QStringLiteral(" || '|' || "))),
               {id});
}

// Gives the bytes as they lie in the table, without Contract's deciphering.
QByteArray storedPassword(qint64 id) {
    return db()
        .scalar(QStringLiteral("SELECT kennwort FROM vertrag WHERE vID = ?"), {id})
        .toByteArray();
}

// Sets values that can be told apart in the table; saveWritesEveryColumn_data() lists the same
// ones as SQL literals, so both change together. The vID is left alone: a loaded contract keeps
// its row, and a new one stays without one.
void fill(Contract &c) {
    c.vbezeichnung = QStringLiteral("A & B");
    c.vnummer = QStringLiteral("77");
    c.vperson = QStringLiteral("Ann");
    c.vpartner_id = 3;
    c.kunden_nr = QStringLiteral("K-1");
    c.kategorie_id = 2;
    // Dates and the password go through setters while the other fields are assigned directly.
    // Save() has to know which of them were edited, as unreadableStoredValuesSurviveASave() shows.
    c.setBeginnDate(QDate(2021, 3, 5).startOfDay());
    c.laufzeit = 24;
    c.laufzeit_units = 4;
    c.auto_verlaengerung = 1;
    c.beitrag = 12.5;
    c.zahlungsweise = QStringLiteral("Monat");
    c.selbstbeteiligung = 150.25;
    c.kuendigungsfrist = 3;
    c.kfrist_units = 3;
    // An invalid date stands for "no date" and is expected in the table as empty text.
    c.setKterminDate(QDateTime());
    c.setEndeDate(QDate(2023, 12, 31).startOfDay());
    c.benutzer = QStringLiteral("user@x");
    c.setKennwort(QStringLiteral("sécret"));
    c.portal_url = QStringLiteral("https://portal.example/login");
    c.bemerkung = QStringLiteral("line 1\nline 2");
    c.isinactive = true;
    c.vtype = QStringLiteral("Einnahmen");
    c.abuid = QStringLiteral("AB-1");
    c.terminUID = QStringLiteral("T-1");
}

}  // namespace

// Holds the window that each test inspects; init() makes a new one, so its recorded calls and info
// lines start out empty.
class ContractTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::FakeMainWindow> window;

private Q_SLOTS:
    void init() {
        // Lets go of the connection before the data folder with the old test's files is removed.
        Module1::MyDB.reset();
        QDir(Module1::DataFolderPath()).removeRecursively();
        Module1::CurrentCountry = QStringLiteral("en");
        // The tests count on what this leaves behind: a single contract with vID 1, named "Life
        // Insurance" and beginning on 2013-11-22.
        QVERIFY(Module1::StartupDatabase());
        window = std::make_unique<testsupport::FakeMainWindow>();
        // Starts as changed, so that a test can see whether a save cleared the mark or a failure
        // left it.
        window->changed = true;
        window->selected = 0;
        window->selectedCount = 1;
        window->partner = QStringLiteral("None");
        Module1::CurrentContract.reset();
        Module1::NewEntry = false;
        // Starts as true because addMakesNewContracts() expects Add() to turn it off.
        Module1::DataLoaded = true;
        Module1::VertragID = 1;
        Module1::NewID.clear();
        Module1::ABid.clear();
        Module1::KTerminOLD = QDateTime();
        // All access to contacts and calendar starts switched off; tests that need it switch it on
        // themselves.
        Module1::UsemacOSContacts = false;
        Module1::AllowContactsAccess = false;
        Module1::AllowCalendarAccess = false;
        Module1::CreateTerminAuto = false;
        Module1::TakeOverContractor = false;
        // Takes back the German locale that some tests set, which would otherwise last into the
        // tests after them.
        QLocale::setDefault(QLocale::c());
    }
    void cleanup() {
        // The window and the current contract go first, while the connection still exists.
        window.reset();
        Module1::CurrentContract.reset();
        Module1::MyDB.reset();
    }

    // One row for each column: the literal is what SQLite's quote() returns and the type what
    // typeof() returns, so a number stored as text is told from a real number.
    void saveWritesEveryColumn_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("literal");
        QTest::addColumn<QString>("type");
        // The column name doubles as the row name, so a failure names the column at once.
        const auto row = [](const char *column, const char *literal, const char *type) {
            QTest::newRow(column) << QString::fromLatin1(column) << QString::fromUtf8(literal)
                                  << QString::fromLatin1(type);
        };
        row("vbezeichnung", "'A & B'", "text");
        row("vnummer", "'77'", "text");
        row("vperson", "'Ann'", "text");
        row("vpartner_id", "3", "integer");
        row("kunden_nr", "'K-1'", "text");
        row("kategorie_id", "2", "integer");
        row("beginn", "'2021-03-05'", "text");
        row("laufzeit", "'24'", "text");  // the column is declared TEXT
        row("laufzeit_units", "4", "integer");
        row("auto_verlaengerung", "1", "integer");
        // The decimal point must be stored even though the test runs under a German locale, which
        // would write "12,5".
        row("beitrag", "'12.5'", "text");
        row("zahlungsweise", "'Monat'", "text");
        row("selbstbeteiligung", "'150.25'", "text");
        row("kuendigungsfrist", "'3'", "text");
        row("kfrist_units", "3", "integer");
        row("k_termin", "''", "text");
        row("ende_vertrag", "'2023-12-31'", "text");
        row("benutzer", "'user@x'", "text");
        row("portal_url", "'https://portal.example/login'", "text");
        row("bemerkung", "'line 1\nline 2'", "text");
        row("isinactive", "1", "integer");
        row("vtype", "'Einnahmen'", "text");
        row("abuid", "'AB-1'", "text");
        row("terminUID", "'T-1'", "text");
        // The empty literal means that only the type is checked. The content of the password is
        // the subject of passwordIsStoredEnciphered().
        row("kennwort", "", "blob");
    }
    void saveWritesEveryColumn() {
        QFETCH(QString, column);
        QFETCH(QString, literal);
        QFETCH(QString, type);
        QLocale::setDefault(QLocale(QLocale::German));  // the stored form is locale-free
        // A second contract stands by to show that the update touches only the row with the
        // contract's own key.
        exec(QStringLiteral("INSERT INTO vertrag (vID, vbezeichnung) VALUES (2, 'Other')"));
        const QString other = rowLiterals(2);
        auto c = Contract::Load(1);
        QVERIFY(c);
        fill(*c);
        c->Save();

        // A column name cannot be bound as a parameter, so it is put into the SQL text; it comes
        // from the table above.
        QCOMPARE(one(QStringLiteral("SELECT typeof(%1) FROM vertrag WHERE vID = 1").arg(column)),
                 type);
        if (!literal.isEmpty()) {
            QCOMPARE(one(QStringLiteral("SELECT quote(%1) FROM vertrag WHERE vID = 1").arg(column)),
                     literal);
        }
        QCOMPARE(rowLiterals(2), other);
        // Still two rows: saving a loaded contract updates its row and adds none.
        QCOMPARE(one(QStringLiteral("SELECT count(*) FROM vertrag")), QStringLiteral("2"));
    }

    void passwordIsStoredEnciphered() {
        auto c = Contract::Load(1);
        c->setKennwort(QStringLiteral("sécret €"));
        c->Save();
        const QByteArray bytes = storedPassword(1);
        // The plain text is searched for in its UTF-8 form, where the "é" takes two bytes.
        QVERIFY(!bytes.contains(QStringLiteral("sécret").toUtf8()));
        QCOMPARE(Contract::Load(1)->kennwort, QStringLiteral("sécret €"));

        // Saving again without an edit keeps the very bytes.
        auto again = Contract::Load(1);
        // An unrelated field is changed, so the row is written again while the password must keep
        // its bytes.
        again->vperson = QStringLiteral("Bob");
        again->Save();
        QCOMPARE(storedPassword(1), bytes);

        // An empty password is empty bytes.
        again->setKennwort(QString());
        again->Save();
        // X'' is a blob of length zero, which quote() shows differently from NULL and from the
        // empty text ''.
        QCOMPARE(one(QStringLiteral("SELECT quote(kennwort) FROM vertrag WHERE vID = 1")),
                 QStringLiteral("X''"));
        QCOMPARE(Contract::Load(1)->kennwort, QString());
    }

    // Both columns are given as ready SQL literals, quotes included. The test pastes them into the
    // UPDATE and later compares the date literal with the result of quote().
    void unreadableStoredValuesSurviveASave_data() {
        QTest::addColumn<QString>("kennwort");  // an SQL literal
        QTest::addColumn<QString>("beginn");
        // Real cipher bytes, but made with another key. The hex form is needed to write them as an
        // X'...' literal.
        const QString otherKey = QString::fromLatin1(
            platform::Blowfish::encrypt(QStringLiteral("Other12"), QStringLiteral("pw")).toHex());
        QTest::newRow("foreign bytes")
            << QStringLiteral("X'DEADBEEF'") << QStringLiteral("'22.11.2003'");
        QTest::newRow("plain text") << QStringLiteral("'geheim'") << QStringLiteral("'2021-3-5'");
        // This date has the right shape but names a day that does not exist. The other rows use
        // another order, missing zeros or a plain word.
        QTest::newRow("other key")
            << QStringLiteral("X'%1'").arg(otherKey) << QStringLiteral("'2021-02-30'");
        QTest::newRow("null") << QStringLiteral("NULL") << QStringLiteral("'soon'");
    }
    void unreadableStoredValuesSurviveASave() {
        QFETCH(QString, kennwort);
        QFETCH(QString, beginn);
        // No WHERE is needed, since the fresh database holds a single contract.
        exec(QStringLiteral("UPDATE vertrag SET kennwort = %1, beginn = %2").arg(kennwort, beginn));
        const QString storedBytes = one(QStringLiteral("SELECT quote(kennwort) FROM vertrag"));

        auto c = Contract::Load(1);
        // An unreadable value shows up as empty in the object. Writing that field back would wipe
        // the stored value, so Save() must leave alone what was not edited.
        QCOMPARE(c->kennwort, QString());
        QVERIFY(!c->BeginnDate.isValid());
        c->vbezeichnung = QStringLiteral("Renamed");
        c->Save();
        // Comparing in hex looks at the bytes and not at the type: hex('geheim') is the same for
        // text and blob, and hex(NULL) is empty text on both sides.
        QCOMPARE(one(QStringLiteral("SELECT hex(kennwort) FROM vertrag")),
                 one(QStringLiteral("SELECT hex(%1)").arg(kennwort)));
        QCOMPARE(one(QStringLiteral("SELECT quote(beginn) FROM vertrag")), beginn);
        QCOMPARE(one(QStringLiteral("SELECT vbezeichnung FROM vertrag")),
                 QStringLiteral("Renamed"));

        // Edited values are written.
        c->setKennwort(QStringLiteral("new"));
        // The date was invalid already, so its value does not change here. Calling the setter
        // still counts as an edit, and the unreadable text gives way to ''.
        c->setBeginnDate(QDateTime());
        c->Save();
        QVERIFY(one(QStringLiteral("SELECT quote(kennwort) FROM vertrag")) != storedBytes);
        QCOMPARE(Contract::Load(1)->kennwort, QStringLiteral("new"));
        QCOMPARE(one(QStringLiteral("SELECT quote(beginn) FROM vertrag")), QStringLiteral("''"));
    }

    void loadReadsTheRow() {
        // Uses forms that Save() does not write but Load() has to cope with: truth values as words
        // in differing case, a date without leading zeros, and NULL.
        exec(QStringLiteral(
            "UPDATE vertrag SET isinactive = 'true', auto_verlaengerung = 'True', "
            "ende_vertrag = '2021-3-5', k_termin = '2024-06-30', vperson = NULL, laufzeit = '12', "
            "beitrag = '19.99', vtype = 'Einnahmen', portal_url = 'https://x'"));
        auto c = Contract::Load(1);
        QVERIFY(c);
        QCOMPARE(c->vID, 1);
        QCOMPARE(c->vbezeichnung, QStringLiteral("Life Insurance"));
        QVERIFY(c->isinactive);
        QCOMPARE(c->auto_verlaengerung, 1);
        QCOMPARE(c->BeginnDate.date(), QDate(2013, 11, 22));
        // "2021-3-5" is not accepted as a date, while "2024-06-30" in the next check is: month and
        // day need two digits.
        QVERIFY(!c->EndeDate.isValid());
        QCOMPARE(c->KterminDate.date(), QDate(2024, 6, 30));
        QCOMPARE(c->vperson, QString());
        QCOMPARE(c->laufzeit, 12);
        QCOMPARE(c->beitrag, 19.99);
        // Was not part of the UPDATE, so this is the value of the contract the database starts
        // with.
        QCOMPARE(c->selbstbeteiligung, 150.0);
        QCOMPARE(c->vtype, QStringLiteral("Einnahmen"));
        QCOMPARE(c->portal_url, QStringLiteral("https://x"));
        // An id without a row gives a null pointer, so callers have to check the result.
        QVERIFY(!Contract::Load(999));
    }

    // The expected row text has three parts: contract name, then partner and number with a colon
    // between them, then person.
    void saveBringsTheWindowInLine_data() {
        QTest::addColumn<bool>("contacts");
        QTest::addColumn<bool>("access");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("abid");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("rowText");
        const QString none = QStringLiteral("None");
        const QString miller = QStringLiteral("Miller");
        const QString flat = QStringLiteral("Flat");
        // The partner "None" is not shown, but its colon stays: "Flat|: 77|Ann".
        QTest::newRow("no partner") << false << false << none << flat << QStringLiteral("77")
                                    << QString() << 0 << QStringLiteral("Flat|: 77|Ann");
        // Row 2 is selected here, so the text must go to the selected row and not always to the
        // first.
        QTest::newRow("partner, no number")
            << false << false << miller << flat << QString() << QString() << 2
            << QStringLiteral("Flat|Miller: |Ann");
        // With contacts in use, access granted and an ABid set, the window's contractor "Jane Doe"
        // takes the place of the partner "Miller".
        QTest::newRow("address book")
            << true << true << miller << flat << QStringLiteral("77") << QStringLiteral("AB-9") << 0
            << QStringLiteral("Flat|Jane Doe: 77|Ann");
        // Without access, and with no ABid, the partner's name is used although contacts are
        // switched on.
        QTest::newRow("address book without access")
            << true << false << miller << flat << QStringLiteral("77") << QString() << 0
            << QStringLiteral("Flat|Miller: 77|Ann");
        QTest::newRow("ampersands stay single")
            << false << false << QStringLiteral("Smith & Co") << QStringLiteral("A & B")
            << QStringLiteral("7") << QString() << 0 << QStringLiteral("A & B|Smith & Co: 7|Ann");
        QTest::newRow("no selected row") << false << false << none << flat << QStringLiteral("77")
                                         << QString() << -1 << QString();
    }
    void saveBringsTheWindowInLine() {
        QFETCH(bool, contacts);
        QFETCH(bool, access);
        QFETCH(QString, partner);
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(QString, abid);
        QFETCH(int, row);
        QFETCH(QString, rowText);
        Module1::UsemacOSContacts = contacts;
        Module1::AllowContactsAccess = access;
        Module1::ABid = abid;
        window->partner = partner;
        window->contractor = QStringLiteral("Jane Doe");
        window->selected = row;
        // Starts as the opposite of what is expected below, so the check passes only if Save()
        // really sets it.
        window->removeContactVisible = abid.isEmpty();

        auto c = Contract::Load(1);
        c->vbezeichnung = name;
        c->vnummer = number;
        c->vperson = QStringLiteral("Ann");
        c->Save();

        // With no row selected there is nothing to refresh, yet the calls and the info line below
        // are still expected.
        if (row < 0)
            QVERIFY(window->rows.isEmpty());
        else
            QCOMPARE(window->rows.value(row), rowText);
        QCOMPARE(window->removeContactVisible, !abid.isEmpty());
        // The whole list is compared, so a save of an existing contract must not reload the
        // contract list either.
        QCOMPARE(window->calls,
                 (QStringList{QStringLiteral("UpdatePerson"), QStringLiteral("GetVPerson")}));
        QCOMPARE(window->infoLines,
                 QStringList{QStringLiteral("Record number «1 • %1» was saved").arg(name)});
        QVERIFY(!window->changed);
    }

    void calendarStep_data() {
        QTest::addColumn<bool>("access");
        QTest::addColumn<bool>("noticeDate");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QStringList>("termin");  // appointment calls
        QTest::addColumn<bool>("manualMessage");
        const QString check = QStringLiteral("CheckTerminExistsOnDate");
        QTest::newRow("calendar off") << false << false << true << true << QStringList() << false;
        // With a notice date set, Save() makes no appointment calls, whether or not an appointment
        // exists.
        QTest::newRow("notice date set") << true << true << true << true << QStringList() << false;
        // The date was cleared and an appointment is found, so it is looked up once and deleted,
        // with no message.
        QTest::newRow("cleared, appointment on the old date")
            << true << false << true << true
            << QStringList{check, QStringLiteral("DeleteTerminOnDate")} << false;
        // When none is found, the check is made a second time and nothing is deleted; the info
        // line then says that the date must be created by hand.
        QTest::newRow("cleared, no appointment")
            << true << false << false << false << QStringList{check, check} << true;
        // Without a notice date nothing can be created automatically.
        QTest::newRow("cleared, no appointment, automatic")
            << true << false << false << true << QStringList{check, check} << true;
    }
    void calendarStep() {
        QFETCH(bool, access);
        QFETCH(bool, noticeDate);
        QFETCH(bool, exists);
        QFETCH(bool, automatic);
        QFETCH(QStringList, termin);
        QFETCH(bool, manualMessage);
        Module1::AllowCalendarAccess = access;
        Module1::CreateTerminAuto = automatic;
        // Stands for the notice date before the edit. The contract's own date may be cleared by
        // the time of the save, so the old appointment can only be found through this one.
        Module1::KTerminOLD = QDate(2024, 5, 1).startOfDay();
        window->terminExists = exists;
        auto c = Contract::Load(1);
        Module1::CurrentContract = c;
        c->setKterminDate(noticeDate ? QDate(2025, 1, 31).startOfDay() : QDateTime());
        c->Save();

        // The appointment calls come before the two calls that bring the window up to date.
        const QStringList expected =
            termin + QStringList{QStringLiteral("UpdatePerson"), QStringLiteral("GetVPerson")};
        QCOMPARE(window->calls, expected);
        if (!termin.isEmpty())
            QCOMPARE(window->terminChecks.first(), Module1::KTerminOLD);
        QCOMPARE(window->infoLines.contains(
                     QStringLiteral("Date in the calendar must be created manually")),
                 manualMessage);
        // The message about the save comes last, also after the one about creating the date by
        // hand.
        QVERIFY(window->lastInfoLine().endsWith(QStringLiteral("was saved")));
    }

    void saveOfAMissingRowDoesNothing() {
        const QString before = rowLiterals(1);
        Contract c;
        fill(c);
        // An id that is set but has no row, unlike the new contract in
        // recordWithoutRowIsInserted(). Nothing is updated, and no row may be inserted in its
        // place.
        c.vID = 999;
        c.Save();
        QCOMPARE(rowLiterals(1), before);
        QCOMPARE(one(QStringLiteral("SELECT count(*) FROM vertrag")), QStringLiteral("1"));
        QVERIFY(window->infoLines.isEmpty());
        QVERIFY(window->calls.isEmpty());
        // The changes were not stored, so the window must still count them as unsaved.
        QVERIFY(window->changed);
    }

    void failedUpdateIsReported() {
        // The trigger makes SQLite refuse every update of the table with a known message, while
        // reading still works.
        exec(
            QStringLiteral("CREATE TRIGGER readonly BEFORE UPDATE ON vertrag BEGIN "
                           "SELECT RAISE(ABORT, 'read only'); END"));
        const QString before = rowLiterals(1);
        auto c = Contract::Load(1);
        c->vbezeichnung = QStringLiteral("Changed");
        c->Save();
        // The only line is the database's own message behind "DB Error:"; the line about a saved
        // record must not appear.
        QCOMPARE(window->infoLines, QStringList{QStringLiteral("DB Error:read only")});
        QVERIFY(window->changed);
        QVERIFY(window->calls.isEmpty());
        QCOMPARE(rowLiterals(1), before);
    }

    void laterFailureIsReported() {
        // Runs a failing query from inside Save(), at the point where it calls GetVPerson, so the
        // error arises after the row has been written.
        window->onGetVPerson = [] {
            Module1::db().execute(QStringLiteral("SELECT * FROM nowhere"));
        };
        auto c = Contract::Load(1);
        c->vbezeichnung = QStringLiteral("Changed");
        c->Save();
        QCOMPARE(window->lastInfoLine(), QStringLiteral("DB Error:no such table: nowhere"));
        // The error is reported last, but the update that went before it stays in the table.
        QCOMPARE(one(QStringLiteral("SELECT vbezeichnung FROM vertrag WHERE vID = 1")),
                 QStringLiteral("Changed"));
    }

    void recordWithoutRowIsInserted() {
        Module1::NewEntry = true;
        window->selected = 0;
        Contract c;
        fill(c);
        c.isinactive = false;
        c.Save();
        // The new id has to reach three places: the contract itself, VertragID, and NewID as text.
        QVERIFY(c.vID > 1);
        QCOMPARE(Module1::VertragID, c.vID);
        QCOMPARE(Module1::NewID, QString::number(c.vID));
        QVERIFY(!Module1::NewEntry);
        QCOMPARE(one(QStringLiteral("SELECT vbezeichnung FROM vertrag WHERE vID = ?"), {c.vID}),
                 QStringLiteral("A & B"));
        QCOMPARE(Contract::Load(c.vID)->kennwort, QStringLiteral("sécret"));
        // The row that was selected before keeps its text.
        QVERIFY(window->rows.isEmpty());
        // Only the last two calls matter: the list is read again first, because the new row must
        // be in it before it can be selected.
        QCOMPARE(window->calls.mid(window->calls.size() - 2),
                 (QStringList{QStringLiteral("GetAllContracts"),
                              QStringLiteral("SelectVertrag:%1").arg(c.vID)}));
        QCOMPARE(window->lastInfoLine(),
                 QStringLiteral("Record number «%1 • A & B» was saved").arg(c.vID));
        QVERIFY(!window->changed);
    }

    void copyMakesANewContract_data() {
        QTest::addColumn<bool>("takeOver");
        QTest::newRow("without the address-book partner") << false;
        QTest::newRow("with the address-book partner") << true;
    }
    void copyMakesANewContract() {
        QFETCH(bool, takeOver);
        QLocale::setDefault(QLocale(QLocale::German));
        // The original is filled and saved first and then loaded afresh, so the copy is made from
        // stored values.
        auto original = Contract::Load(1);
        fill(*original);
        original->isinactive = false;
        original->Save();
        Module1::CurrentContract = Contract::Load(1);
        Module1::NewEntry = true;
        Module1::TakeOverContractor = takeOver;
        // Clears what the preparing Save() has recorded and sets the changed mark again, so the
        // checks below see the work of Copy() alone.
        window->calls.clear();
        window->infoLines.clear();
        window->changed = true;

        Module1::CurrentContract->Copy();

        const qint64 id = Module1::VertragID;
        QVERIFY(id > 1);
        // The object stays the original; the copy's id is found in VertragID and NewID.
        QCOMPARE(Module1::CurrentContract->vID, 1);
        QCOMPARE(Module1::NewID, QString::number(id));
        QVERIFY(!Module1::NewEntry);
        QCOMPARE(window->idLabel, QStringLiteral("ID: %1").arg(id));
        // The line gives the number without the name, unlike the one after Save().
        QCOMPARE(window->infoLines,
                 QStringList{QStringLiteral("Record number «%1» was saved").arg(id)});
        QVERIFY(!window->changed);
        QCOMPARE(window->calls, QStringList{QStringLiteral("reloadAndSelect:%1").arg(id)});

        const auto copy = Contract::Load(id);
        QCOMPARE(copy->vbezeichnung, QStringLiteral("A & B Copy"));
        QCOMPARE(copy->kennwort, QStringLiteral("sécret"));
        // The terminUID is not copied, so the two contracts do not share one. The abuid goes along
        // only if TakeOverContractor is set.
        QCOMPARE(copy->terminUID, QString());
        QCOMPARE(copy->abuid, takeOver ? QStringLiteral("AB-1") : QString());
        // Both amounts keep their decimal point under the German locale.
        QCOMPARE(one(QStringLiteral("SELECT beitrag || ' ' || selbstbeteiligung FROM vertrag "
                                    "WHERE vID = ?"),
                     {id}),
                 QStringLiteral("12.5 150.25"));
        // Everything else is the original's.
        const QString same = QStringLiteral(
            "SELECT vnummer, vpartner_id, vperson, kunden_nr, kategorie_id, beginn, laufzeit, "
            "laufzeit_units, auto_verlaengerung, zahlungsweise, kuendigungsfrist, ende_vertrag, "
            "k_termin, kfrist_units, benutzer, portal_url, bemerkung, isinactive, vtype FROM "
            "vertrag WHERE vID = ?");
        // The same query is run for both rows. The columns missing from it are the key and those
        // that were checked one by one above.
        platform::Statement a = db().prepare(same);
        // Parameters are counted from 1, while the columns in the loop below are counted from 0.
        a.bind(1, qint64(1));
        platform::Statement b = db().prepare(same);
        b.bind(1, id);
        QVERIFY(a.step() && b.step());
        for (int i = 0; i < a.columnCount(); ++i) {
            QCOMPARE(b.value(i), a.value(i));
        }
    }

    // The list, which knows its filter, decides where an inactive copy shows.
    void copyOfAnInactiveContractGoesToTheListLikeAnother() {
        exec(QStringLiteral("UPDATE vertrag SET isinactive = 1"));
        Module1::CurrentContract = Contract::Load(1);
        Module1::CurrentContract->Copy();
        const qint64 id = Module1::VertragID;
        QVERIFY(id > 1);
        QCOMPARE(window->calls, QStringList{QStringLiteral("reloadAndSelect:%1").arg(id)});
        QCOMPARE(one(QStringLiteral("SELECT isinactive FROM vertrag WHERE vID = ?"), {id}),
                 QStringLiteral("1"));
    }

    void copyKeepsBytesItCannotRead() {
        // These bytes read as an empty password, so a copy made from the readable field would lose
        // them. The stored bytes themselves have to be carried over.
        exec(QStringLiteral("UPDATE vertrag SET kennwort = X'DEADBEEF'"));
        Module1::CurrentContract = Contract::Load(1);
        Module1::CurrentContract->Copy();
        QCOMPARE(one(QStringLiteral("SELECT hex(kennwort) FROM vertrag WHERE vID = ?"),
                     {Module1::VertragID}),
                 QStringLiteral("DEADBEEF"));
    }

    void addMakesNewContracts() {
        Module1::NewEntry = true;
        Contract first;
        first.Add();
        const qint64 a = first.vID;
        QCOMPARE(Module1::VertragID, a);
        QCOMPARE(window->idLabel, QStringLiteral("ID: %1").arg(a));
        // init() had set this to true, so it is Add() that turned it off.
        QVERIFY(!Module1::DataLoaded);
        QVERIFY(!Module1::NewEntry);

        window->calls.clear();
        // NewEntry is already off by now, so this also shows that Add() works without it.
        Contract second;
        second.Add();
        const qint64 b = second.vID;
        QVERIFY(a > 1);
        QVERIFY(b > a);
        QCOMPARE(window->idLabel, QStringLiteral("ID: %1").arg(b));
        QCOMPARE(window->lastInfoLine(), QStringLiteral("Record number «%1» was saved").arg(b));
        QCOMPARE(window->calls, (QStringList{QStringLiteral("GetAllContracts"),
                                             QStringLiteral("SelectVertrag:%1").arg(b)}));
        // A new contract leaves isinactive as NULL and not 0, which quote() makes visible. Both
        // parts of the expected text are equal, so the order in which the rows are joined does not
        // matter.
        QCOMPARE(one(QStringLiteral("SELECT group_concat(vbezeichnung || ':' || vtype || ':' || "
                                    "quote(isinactive), ',') FROM vertrag WHERE vID IN (?, ?)"),
                     {a, b}),
                 QStringLiteral("New contract:Ausgaben:NULL,New contract:Ausgaben:NULL"));
    }

    // The table gives the lowest id allowed after each kind of trace: a price row for contract 500
    // asks for at least 501, a folder named 700 for at least 701. The 0 is only a filler, as that
    // test works out its own bound.
    void idsAreNeverReused_data() {
        QTest::addColumn<QString>("trace");
        QTest::addColumn<qint64>("atLeast");
        QTest::newRow("deleted highest row") << QStringLiteral("deleted") << qint64(0);
        QTest::newRow("price row") << QStringLiteral("price") << qint64(501);
        QTest::newRow("attachment folder") << QStringLiteral("folder") << qint64(701);
    }
    void idsAreNeverReused() {
        QFETCH(QString, trace);
        QFETCH(qint64, atLeast);
        if (trace == QLatin1String("deleted")) {
            Contract c;
            c.Add();
            // After the deletion the highest id left in the table is smaller, so an id taken from
            // the remaining rows would be handed out a second time.
            atLeast = c.vID + 1;
            exec(QStringLiteral("DELETE FROM vertrag WHERE vID = %1").arg(c.vID));
        } else if (trace == QLatin1String("price")) {
            // No contract 500 exists; the price row alone must keep that number from being given
            // out.
            exec(QStringLiteral("INSERT INTO preise (vertrag_id, preis) VALUES (500, 1.0)"));
        } else {
            const QString data = Module1::DataFolderPath();
            // Only the first of the three entries may count. "12a" is not a number, and 9000 is a
            // file and not a folder.
            QVERIFY(QDir(data).mkpath(QStringLiteral("700")));
            QVERIFY(QDir(data).mkpath(QStringLiteral("12a")));
            testsupport::writeFile(data + QStringLiteral("/9000"), "not a folder");
        }
        // The traces were laid after init() had started the database, so they have to be read now,
        // before the next id is drawn.
        Module1::LoadContractIdFloor();

        Contract added;
        added.Add();
        QVERIFY2(added.vID >= atLeast, qPrintable(QString::number(added.vID)));
        // An id of 9000 or more would mean that the plain file had been counted. The deleted case
        // creates no such file.
        if (trace != QLatin1String("deleted"))
            QVERIFY(added.vID < 9000);
        Module1::CurrentContract = Contract::Load(1);
        // Copy() must draw its id from the same rising sequence as Add().
        Module1::CurrentContract->Copy();
        QVERIFY(Module1::VertragID > added.vID);
    }

    void failedInsertIsReported_data() {
        QTest::addColumn<bool>("copy");
        QTest::newRow("copy") << true;
        QTest::newRow("add") << false;
    }
    void failedInsertIsReported() {
        QFETCH(bool, copy);
        // Refuses every insert with a known message, so both ways of making a row fail at the same
        // point.
        exec(
            QStringLiteral("CREATE TRIGGER noinsert BEFORE INSERT ON vertrag BEGIN "
                           "SELECT RAISE(ABORT, 'no inserts'); END"));
        // Has to exist before the call below, since it collects the text of the dialogs shown
        // meanwhile.
        testsupport::DialogCatcher dialogs;
        Module1::NewEntry = true;
        Module1::VertragID = 1;
        Contract c;
        c.vbezeichnung = QStringLiteral("Car");
        copy ? c.Copy() : c.Add();
        // One dialog in three lines: the heading, the database file in the form ShellPath() gives
        // it, and SQLite's message.
        QCOMPARE(dialogs.messages,
                 QStringList{QStringLiteral("Unable to connect to database\n") +
                             Module1::ShellPath(Module1::db().databaseFile()) +
                             QStringLiteral("\nno inserts")});
        // After the failure everything is as before: still a new entry, the old id selected, the
        // contract without an id, and the window still marked as changed.
        QVERIFY(Module1::NewEntry);
        QCOMPARE(Module1::VertragID, 1);
        QCOMPARE(c.vID, 0);
        QVERIFY(window->infoLines.isEmpty());
        QVERIFY(window->calls.isEmpty());
        QVERIFY(window->changed);
    }

    void noConnectionInsertsNothing_data() {
        QTest::addColumn<bool>("copy");
        QTest::newRow("copy") << true;
        QTest::newRow("add") << false;
    }
    void noConnectionInsertsNothing() {
        QFETCH(bool, copy);
        const QString junk =
            testsupport::freshDir(QStringLiteral("junk")) + QStringLiteral("/x.rsd");
        // Seventeen bytes repeated 64 times make 1088, enough to fill SQLite's file header with
        // something that is none. An empty file would not do, as SQLite takes that for a new
        // database.
        testsupport::writeFile(junk, QByteArray("no database here\n").repeated(64));
        Module1::MyDB = std::make_shared<platform::Database>(junk);
        testsupport::DialogCatcher dialogs;
        Module1::NewEntry = true;
        Contract c;
        copy ? c.Copy() : c.Add();
        // A missing connection has its own message, without path or SQLite text, and is reported
        // once. This tells it apart from the refused insert above.
        QCOMPARE(dialogs.messages, QStringList{QStringLiteral("Database not connected")});
        QVERIFY(Module1::NewEntry);
        QVERIFY(window->calls.isEmpty());
        QVERIFY(window->infoLines.isEmpty());
    }
};

// As the class sits in a .cpp file, its moc output must be included below the definition.
PACTILO_TEST_CLASS(ContractTest)
#include "ContractTest.moc"
