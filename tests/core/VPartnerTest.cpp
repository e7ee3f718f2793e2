/*
 * Drives contractor records through add, load and save against a real database file, and compares
 * the outcome both in the table and in memory. The tests share Module1::MyDB, which init points at
 * a new file with an empty vpartner table and cleanup releases. rowOf reads a row by plain SQL,
 * past the record class, so a mix-up made alike in saving and loading cannot cancel itself out. A
 * DialogCatcher gathers the messages meant for the user, which lets a test demand silence or an
 * exact text.
 */
#include <QtTest/QtTest>

#include "core/Module1.h"
#include "core/Paths.h"
#include "core/VPartner.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

namespace {

const char *const PartnerTable =
    "CREATE TABLE vpartner (vpartner_id integer NOT NULL,vpartner_name text,vstrasse TEXT,vplz "
    "TEXT,vort TEXT,vland TEXT,vtelefon TEXT,vfax TEXT,vmail TEXT,vurl TEXT,berater "
    "TEXT,berater_telefon TEXT,berater_telefax TEXT,berater_email TEXT,berater_mobiltelefon "
    "TEXT,notes TEXT,PRIMARY KEY(vpartner_id))";

// The fifteen text fields in the order of the row's columns.
QStringList fieldsOf(const VPartner &p) {
    // The order must match the SELECT in rowOf and the pointer list in saveAndLoadKeepTextAsTyped,
    // because the lists are compared position by position.
    return {p.Name,
            p.Strasse,
            p.PLZ,
            p.Ort,
            p.Land,
            p.Telefon,
            p.Fax,
            p.Mail,
            p.URL,
            p.Berater,
            p.BeraterTelefon,
            p.BeraterTelefax,
            p.BeraterEmail,
            p.BeraterMobiltelefon,
            p.Notes};
}

// Gives the fifteen text columns of one row, or an empty list when the id has no row. NULL turns
// into the marker <NULL>, since a plain QString comparison treats null and empty text as equal and
// would hide the difference.
QStringList rowOf(qint64 id) {
    auto st = Module1::db().prepare(QStringLiteral(
        "SELECT vpartner_name, vstrasse, vplz, vort, vland, vtelefon, vfax, vmail, vurl, berater, "
        "berater_telefon, berater_telefax, berater_email, berater_mobiltelefon, notes "
        "FROM vpartner WHERE vpartner_id = ?"));
    st.bind(1, id);
    QStringList row;
    if (st.step()) {
        // Columns count from 0, while the bound parameter above counts from 1. The 15 has to grow
        // with the SELECT and with fieldsOf.
        for (int i = 0; i < 15; ++i)
            row << (st.isNull(i) ? QStringLiteral("<NULL>") : st.text(i));
    }
    return row;
}

}  // namespace

class VPartnerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test function and again for each data row, so ids and row
    // counts start afresh. A failed QVERIFY here keeps the test itself from running.
    void init() {
        const QString file =
            testsupport::freshDir(QStringLiteral("partner")) + QStringLiteral("/contract.rsd");
        Module1::MyDB = std::make_shared<platform::Database>(file);
        QVERIFY(Module1::MyDB->connect(true));
        QVERIFY(Module1::MyDB->execute(QString::fromLatin1(PartnerTable)));
    }
    void cleanup() { Module1::MyDB.reset(); }

    void addInsertsDefaultRowsWithRisingIds() {
        testsupport::DialogCatcher dialogs;
        VPartner record;
        // A recognisable value that Add must leave alone; the new key is available only as the
        // return value.
        record.VpartnerID = 42;
        const qint64 first = record.Add();
        const qint64 second = record.Add();
        QVERIFY(first > 0);
        QVERIFY(second > first);
        QCOMPARE(record.VpartnerID, 42);  // Add does not tie the record to the row
        QVERIFY(dialogs.messages.isEmpty());

        // One default name plus fourteen untouched columns make the fifteen that rowOf returns.
        QStringList expected{LanguageModule::langNewVPartner()};
        for (int i = 0; i < 14; ++i)
            expected << QStringLiteral("<NULL>");
        QCOMPARE(rowOf(first), expected);
        QCOMPARE(rowOf(second), expected);

        VPartner loaded;
        loaded.GetVPartner(second);
        QCOMPARE(loaded.VpartnerID, second);
        // The literal pins the wording itself, while the check through langNewVPartner above only
        // shows that the two agree.
        QCOMPARE(loaded.Name, QStringLiteral("New contractor"));
        // mid(1) skips the name. The columns that are NULL in the table have to arrive as empty
        // text.
        for (const QString &field : fieldsOf(loaded).mid(1))
            QCOMPARE(field, QString());
    }

    void saveAndLoadKeepTextAsTyped_data() {
        QTest::addColumn<QString>("text");
        // The texts hold what careless handling would alter: quotes and comment signs that would
        // break spliced SQL, parameter-like marks, line ends, outer blanks and characters beyond
        // Latin-1.
        QTest::newRow("ampersand") << QStringLiteral("Müller & Söhne && Co");
        QTest::newRow("quotes") << QStringLiteral("O'Brien \"Best\" '' ; --");
        QTest::newRow("placeholders") << QStringLiteral("?1 :name @x $y %s");
        QTest::newRow("line breaks") << QStringLiteral("first\nsecond\r\nthird\n");
        QTest::newRow("outer blanks") << QStringLiteral("  padded\t ");
        QTest::newRow("non-latin") << QStringLiteral("東京 Ωμέγα 🙂");
        QTest::newRow("empty") << QString();
    }
    void saveAndLoadKeepTextAsTyped() {
        QFETCH(QString, text);
        testsupport::DialogCatcher dialogs;
        VPartner first;
        const qint64 id = first.Add();
        // A second row stands by to show that Save is limited to the row of its own id.
        const qint64 otherId = first.Add();
        const QStringList untouched = rowOf(otherId);

        VPartner record;
        record.GetVPartner(id);
        QString *fields[] = {&record.Name,
                             &record.Strasse,
                             &record.PLZ,
                             &record.Ort,
                             &record.Land,
                             &record.Telefon,
                             &record.Fax,
                             &record.Mail,
                             &record.URL,
                             &record.Berater,
                             &record.BeraterTelefon,
                             &record.BeraterTelefax,
                             &record.BeraterEmail,
                             &record.BeraterMobiltelefon,
                             &record.Notes};
        // Each field gets its own value so that a swapped column shows.
        QStringList written;
        // The index is appended to the text, so "empty" writes "0" to "14" and no two fields hold
        // the same value.
        for (int i = 0; i < 15; ++i) {
            *fields[i] = text + QString::number(i);
            written << *fields[i];
        }
        QVERIFY(record.Save());

        // The table is checked first and the reloaded record afterwards, which tells a fault in
        // Save from one in GetVPartner.
        QCOMPARE(rowOf(id), written);
        QCOMPARE(rowOf(otherId), untouched);
        VPartner loaded;
        loaded.GetVPartner(id);
        QCOMPARE(fieldsOf(loaded), written);
        QVERIFY(dialogs.messages.isEmpty());
    }

    // Save writes all fields from memory, not just the edited one, so the last writer wins: the
    // foreign vort and vmail are replaced by the empty texts loaded earlier.
    void saveRewritesEveryColumn() {
        testsupport::DialogCatcher dialogs;
        VPartner record;
        const qint64 id = record.Add();
        record.GetVPartner(id);
        // Another writer changes the row behind the record's back.
        QVERIFY(Module1::db().execute(
            QStringLiteral(
                "UPDATE vpartner SET vort = 'Elsewhere', vmail = 'x@y' WHERE vpartner_id = ?"),
            {id}));
        record.Notes = QStringLiteral("only the notes were edited");
        QVERIFY(record.Save());
        QStringList expected{LanguageModule::langNewVPartner()};
        // Name, thirteen empty columns and the notes add up to fifteen. Empty text is expected
        // here and not <NULL>, so loading and saving turns NULL into an empty string.
        for (int i = 0; i < 13; ++i)
            expected << QString();
        expected << QStringLiteral("only the notes were edited");
        QCOMPARE(rowOf(id), expected);
    }

    // Loading an unknown id leaves the record as it was. Saving under one still returns true, yet
    // neither inserts a row nor touches the existing one.
    void missingRowChangesNothing() {
        testsupport::DialogCatcher dialogs;
        VPartner existing;
        const qint64 id = existing.Add();
        const QStringList before = rowOf(id);

        VPartner record;
        record.VpartnerID = 7;
        record.Name = QStringLiteral("kept");
        record.GetVPartner(id + 100);
        QCOMPARE(record.VpartnerID, 7);
        QCOMPARE(record.Name, QStringLiteral("kept"));

        record.VpartnerID = id + 100;
        QVERIFY(record.Save());
        QCOMPARE(rowOf(id), before);
        QCOMPARE(Module1::db().scalar(QStringLiteral("SELECT count(*) FROM vpartner")).toInt(), 1);
        QVERIFY(dialogs.messages.isEmpty());
    }

    // With the table gone, Add answers 0 and Save false, and each shows its own message, hence the
    // same text twice.
    void failedWritesAreShown() {
        testsupport::DialogCatcher dialogs;
        VPartner record;
        const qint64 id = record.Add();
        QVERIFY(id > 0);
        QVERIFY(Module1::db().execute(QStringLiteral("DROP TABLE vpartner")));

        QCOMPARE(record.Add(), 0);
        record.VpartnerID = id;
        QVERIFY(!record.Save());
        QCOMPARE(dialogs.messages, (QStringList{QStringLiteral("Error: no such table: vpartner"),
                                                QStringLiteral("Error: no such table: vpartner")}));
    }

    // Swaps the database from init for one that is not connected. The load must leave the record
    // alone and give a single message with the file's path on its second line.
    void unreachableDatabaseIsReportedOnce() {
        testsupport::DialogCatcher dialogs;
        const QString file =
            testsupport::freshDir(QStringLiteral("no db here")) + QStringLiteral("/contract.rsd");
        Module1::MyDB = std::make_shared<platform::Database>(file);

        VPartner record;
        record.VpartnerID = 5;
        record.GetVPartner(1);
        QCOMPARE(record.VpartnerID, 5);
        QCOMPARE(dialogs.messages, QStringList{LanguageModule::langDBError() + QLatin1Char('\n') +
                                               Module1::ShellPath(file)});
        // The comparison above uses ShellPath on the expected side too, so this literal is what
        // pins the escaping of blanks in the folder name.
        QVERIFY(dialogs.messages.first().contains(QStringLiteral("no\\ db\\ here")));
    }
};

PACTILO_TEST_CLASS(VPartnerTest)
#include "VPartnerTest.moc"
