/*
 * Checks the word lists that AutoCompleteWords reads from a contract database: their order, how
 * duplicates collapse, which column each enum value reads, and what comes back on failure. Each
 * test builds its database with freshDatabase, puts one into the global Module1::MyDB, and then
 * calls AutoCompleteWords with an ok flag. The flag is preset to the opposite of the expected
 * result, so a call that left it untouched would fail the test. init() drops the global connection
 * first, so no test reads the database of the one before.
 */
#include <QtTest/QtTest>

#include "core/AutoComplete.h"
#include "core/Module1.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

using Module1::AutoCompleteColumn;

// Lets the enum travel in a QVariant, which is how the data table hands it to
// everyColumnReadsItsOwn.
Q_DECLARE_METATYPE(Module1::AutoCompleteColumn)

namespace {

const QString vpartnerTable = QStringLiteral(
    "CREATE TABLE vpartner (vpartner_id integer NOT NULL,vpartner_name text,vstrasse TEXT,"
    "vplz TEXT,vort TEXT,vland TEXT,vtelefon TEXT,vfax TEXT,vmail TEXT,vurl TEXT,berater TEXT,"
    "berater_telefon TEXT,berater_telefax TEXT,berater_email TEXT,berater_mobiltelefon TEXT,"
    "notes TEXT,PRIMARY KEY(vpartner_id))");
const QString vertragTable = QStringLiteral(
    "CREATE TABLE 'vertrag' ('vID' integer NOT NULL, 'vbezeichnung' text, 'vnummer' text, "
    "'vpartner_id' integer, 'kategorie_id' integer, 'beginn' TEXT, 'ende_vertrag' TEXT, "
    "'laufzeit' TEXT, 'auto_verlaengerung' integer, 'beitrag' TEXT, 'zahlungsweise' TEXT, "
    "'selbstbeteiligung' TEXT, 'kuendigungsfrist' TEXT, 'benutzer' TEXT, 'kennwort' TEXT, "
    "'bemerkung' TEXT, 'vperson' TEXT, 'kfrist_units' integer, 'laufzeit_units' integer, "
    "'kunden_nr' TEXT, 'k_termin' TEXT, isinactive BOOLEAN, 'terminUID' TEXT, 'abuid' TEXT, "
    "PRIMARY KEY('vID'))");

// Gives an open database with both tables in a folder of its own. The function returns a value, so
// the plain return inside QVERIFY does not fit here; a failed setup ends the whole run instead.
std::shared_ptr<platform::Database> freshDatabase(const QString &name) {
    auto db = std::make_shared<platform::Database>(testsupport::freshDir(name) +
                                                   QStringLiteral("/contract.rsd"));
    if (!db->connect(true) || !db->execute(vpartnerTable) || !db->execute(vertragTable))
        qFatal("cannot make the test database");
    return db;
}

}  // namespace

class AutoCompleteTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { Module1::MyDB.reset(); }

    void wordsInTheDatabasesOrder_data() {
        QTest::addColumn<QVariantList>("stored");
        QTest::addColumn<QStringList>("words");
        // An invalid QVariant is bound as SQL NULL, unlike the empty strings in the rows below.
        const QVariant null;
        QTest::newRow("no rows") << QVariantList{} << QStringList{};
        QTest::newRow("case and blanks count")
            << QVariantList{"berlin", "Berlin ", "Berlin", "Berlin"}
            << QStringList{"Berlin", "Berlin ", "berlin"};
        // Five stored values collapse to three words: one for the two NULLs, one for the two empty
        // strings, and x. Both of the first two read as an empty QString, so the list holds ""
        // twice.
        QTest::newRow("NULL and empty are two words")
            << QVariantList{"x", null, "", null, ""} << QStringList{"", "", "x"};
        QTest::newRow("only NULL") << QVariantList{null, null} << QStringList{""};
        // The order follows the UTF-8 bytes, not the alphabet: digits, then capitals, then small
        // letters. Ä starts with byte 0xC3 and so comes after the a of aachen.
        QTest::newRow("byte order") << QVariantList{"Zürich", "aachen", "Bonn", "10115", "Ärzte"}
                                    << QStringList{"10115", "Bonn", "Zürich", "aachen", "Ärzte"};
    }
    void wordsInTheDatabasesOrder() {
        QFETCH(QVariantList, stored);
        QFETCH(QStringList, words);
        Module1::MyDB = freshDatabase(QStringLiteral("order"));
        qint64 id = 0;
        // Rows get the ids 1, 2, 3 and so on in the order of the list, so words returned in plain
        // row order would not match the expected lists.
        for (const QVariant &city : stored)
            QVERIFY(Module1::MyDB->execute(
                QStringLiteral("INSERT INTO vpartner (vpartner_id, vort) VALUES (?, ?)"),
                {++id, city}));
        bool ok = false;
        QCOMPARE(Module1::AutoCompleteWords(AutoCompleteColumn::vort, &ok), words);
        QVERIFY(ok);
    }

    // Each column of the real tables answers for its own field.
    void everyColumnReadsItsOwn_data() {
        QTest::addColumn<AutoCompleteColumn>("column");
        QTest::addColumn<QString>("name");
        const QList<std::pair<AutoCompleteColumn, const char *>> columns{
            {AutoCompleteColumn::vstrasse, "vstrasse"},
            {AutoCompleteColumn::vplz, "vplz"},
            {AutoCompleteColumn::vort, "vort"},
            {AutoCompleteColumn::vland, "vland"},
            {AutoCompleteColumn::vtelefon, "vtelefon"},
            {AutoCompleteColumn::vfax, "vfax"},
            {AutoCompleteColumn::vmail, "vmail"},
            {AutoCompleteColumn::vurl, "vurl"},
            {AutoCompleteColumn::berater, "berater"},
            {AutoCompleteColumn::berater_telefon, "berater_telefon"},
            {AutoCompleteColumn::berater_telefax, "berater_telefax"},
            {AutoCompleteColumn::berater_mobiltelefon, "berater_mobiltelefon"},
            {AutoCompleteColumn::berater_email, "berater_email"},
            {AutoCompleteColumn::vbezeichnung, "vbezeichnung"},
        };
        for (const auto &[column, name] : columns)
            QTest::newRow(name) << column << QString::fromLatin1(name);
    }
    void everyColumnReadsItsOwn() {
        QFETCH(AutoCompleteColumn, column);
        QFETCH(QString, name);
        auto db = freshDatabase(QStringLiteral("columns"));
        // Every text column holds its own name, so a word tells which column it came from.
        for (const char *table : {"vpartner", "vertrag"}) {
            QStringList names = db->columnNames(QString::fromLatin1(table));
            // Keeps the text columns an enum value may name, plus a few neighbours such as
            // vnummer. The two ids match the pattern too, but they are integer columns, and SQLite
            // refuses text in an integer primary key.
            names = names.filter(QRegularExpression(QStringLiteral("^(v|berater)")));
            names.removeAll(QStringLiteral("vpartner_id"));
            names.removeAll(QStringLiteral("vID"));
            // For vertrag this becomes INSERT INTO vertrag (vbezeichnung,vnummer,vperson) VALUES
            // (?,?,?), with the same three names bound as the values.
            QVERIFY(db->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(QString::fromLatin1(table), names.join(u','),
                                         QStringList(names.size(), QStringLiteral("?")).join(u',')),
                                QVariantList(names.begin(), names.end())));
        }
        Module1::MyDB = db;
        bool ok = false;
        QCOMPARE(Module1::AutoCompleteWords(column, &ok), QStringList{name});
        QVERIFY(ok);
    }

    // Two failures with different manners: a query that fails on an open database stays silent,
    // while a database that cannot be opened shows one dialog. Both give an empty list and clear
    // the flag.
    void failuresReportNoWords() {
        testsupport::DialogCatcher dialogs;
        auto db = freshDatabase(QStringLiteral("failing"));
        QVERIFY(db->execute(QStringLiteral("DROP TABLE vpartner")));
        Module1::MyDB = db;
        bool ok = true;
        QVERIFY(Module1::AutoCompleteWords(AutoCompleteColumn::vort, &ok).isEmpty());
        QVERIFY(!ok);
        QVERIFY(dialogs.messages.isEmpty());

        // The folder "missing" is not created and connect is not called here, so AutoCompleteWords
        // meets a closed database whose file cannot be opened.
        Module1::MyDB =
            std::make_shared<platform::Database>(testsupport::freshDir(QStringLiteral("nofile")) +
                                                 QStringLiteral("/missing/contract.rsd"));
        // The first call cleared the flag, so it is raised again to show that the second call
        // clears it too.
        ok = true;
        QVERIFY(Module1::AutoCompleteWords(AutoCompleteColumn::vbezeichnung, &ok).isEmpty());
        QVERIFY(!ok);
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY(dialogs.messages.first().startsWith(LanguageModule::langDBError() + u'\n'));
    }
};

PACTILO_TEST_CLASS(AutoCompleteTest)
#include "AutoCompleteTest.moc"
