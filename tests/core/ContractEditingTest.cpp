/*
 * Runs the contract editing functions against a real database and real folders, and checks stored
 * columns, ids, leftover files and parsed texts. Before each test init() drops the open
 * connection, removes the data folder, sets up the database again and loads the id floor, so rows
 * do not carry over between tests. The tests reach that connection through db() and read single
 * values back with one(). Tests on files build their own trees with the testsupport helpers.
 */
#include <unistd.h>
#include <QtTest/QtTest>

#include "core/ContractEditing.h"
#include "core/ContractIds.h"
#include "core/DatabaseSetup.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "platform/Blowfish.h"
#include "platform/FileNames.h"
#include "support/TestSupport.h"

using namespace ContractEditing;

namespace {

// Asks Module1 at each call instead of keeping a reference, because init() and cleanup() reset the
// connection between tests.
platform::Database &db() {
    return Module1::db();
}

QVariant one(const QString &sql, const QVariantList &values = {}) {
    return db().scalar(sql, values);
}

}  // namespace

class ContractEditingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The order matters: the connection is dropped before its folder is deleted, and the id floor
    // is loaded last because it depends on what the new database and folders hold.
    void init() {
        Module1::MyDB.reset();
        QDir(Module1::DataFolderPath()).removeRecursively();
        Module1::CurrentCountry = QStringLiteral("en");
        QVERIFY(Module1::StartupDatabase());
        Module1::LoadContractIdFloor();
    }
    void cleanup() { Module1::MyDB.reset(); }

    void amounts_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("de comma") << "de_DE"
                                  << "12,5" << 12.5;
        // The same signs change roles with the locale: in German the point groups and the comma
        // starts the fraction, in US English it is the reverse. Both grouped cases must give
        // 1234.5.
        QTest::newRow("de grouped as the list writes it") << "de_DE"
                                                          << "1.234,50" << 1234.5;
        QTest::newRow("de ungrouped") << "de_DE"
                                      << "1234,50" << 1234.5;
        QTest::newRow("en grouped") << "en_US"
                                    << "1,234.50" << 1234.5;
        QTest::newRow("en point") << "en_US"
                                  << "12.5" << 12.5;
        QTest::newRow("empty") << "de_DE"
                               << "" << 0.0;
        QTest::newRow("no number") << "en_US"
                                   << "abc" << 0.0;
        // An amount must be a number as a whole, so text behind it makes the result 0 and not 12.
        // leadingNumber() differs here: it reads "24 months" as 24.
        QTest::newRow("trailing text") << "en_US"
                                       << "12 EUR" << 0.0;
    }
    void amounts() {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(double, value);
        // QCOMPARE allows doubles a small relative tolerance, but an expected 0.0 is met by zero
        // alone, so the cases for unusable text are exact.
        QCOMPARE(parseAmount(text, QLocale(locale)), value);
    }

    void amountsFollowTheDefaultLocale() {
        // The default locale belongs to the whole process. Setting C after the comparison keeps
        // the German one from reaching the tests that follow.
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        QCOMPARE(parseAmount(QStringLiteral("12,5")), 12.5);
        QLocale::setDefault(QLocale::c());
    }

    void leadingNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value");
        QTest::newRow("digits") << "12" << qint64(12);
        QTest::newRow("fraction dropped") << "3.9" << qint64(3);
        // Reading ends at the first character that cannot continue the number. The comma is such a
        // character whatever the locale, so "3,9" gives 3 just as "3.9" does, though for another
        // reason.
        QTest::newRow("comma is no separator") << "3,9" << qint64(3);
        QTest::newRow("text after the number") << "24 months" << qint64(24);
        QTest::newRow("leading blanks") << "  7" << qint64(7);
        // The fraction is cut off, not rounded down: -2.7 gives -2, where rounding down would give
        // -3.
        QTest::newRow("negative toward zero") << "-2.7" << qint64(-2);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("no leading number") << "x12" << qint64(0);
        // The expected value is the largest qint64, 2^63 - 1. A number beyond the range stops
        // there instead of wrapping round or turning into 0.
        QTest::newRow("huge clamps") << "99999999999999999999999" << qint64(9223372036854775807LL);
    }
    void leadingNumbers() {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        QCOMPARE(leadingNumber(text), value);
    }

    void newContractStoresEveryColumnBound() {
        NewContractRow row;
        // The quote in this name would end an SQL string if the text were pasted into the
        // statement. Reading the identical text back from column 0 shows that it was bound as a
        // value.
        row.vbezeichnung = QStringLiteral("Car'); DROP TABLE vertrag; --");
        row.vnummer = QStringLiteral("N-1");
        row.vpartner_id = 4;
        row.vperson = QStringLiteral("Ann");
        row.kunden_nr = QStringLiteral("K 9");
        row.kategorie_id = 2;
        // The field is a date with a time, but the column must hold only the day, "2024-02-29".
        row.beginn = QDate(2024, 2, 29).startOfDay();
        row.laufzeit = QStringLiteral("");
        row.laufzeit_units = -1;
        row.auto_verlaengerung = true;
        // This is German notation, which works because the insert below is given the de_DE locale.
        // The column must then hold the locale-free form 1234.5.
        row.beitrag = QStringLiteral("1.234,5");
        // Two null strings with different results: zahlungsweise becomes the empty text, while
        // selbstbeteiligung is an amount and becomes 0.
        row.zahlungsweise = QString();
        row.selbstbeteiligung = QString();
        row.kuendigungsfrist = QStringLiteral("3");
        row.kfrist_units = 7;
        row.benutzer = QStringLiteral("me");
        row.kennwort = QStringLiteral("pw ü");
        row.portal_url = QStringLiteral("portal.example");
        row.bemerkung = QStringLiteral("a\nb");
        row.isinactive = true;
        row.abuid = QStringLiteral("AB");

        // On an empty table max(vID) is NULL, which reads as 0, so the first id would be expected
        // to be 1.
        const qint64 before = one(QStringLiteral("SELECT max(vID) FROM vertrag")).toLongLong();
        const qint64 id = insertNewContract(db(), row, QLocale(QStringLiteral("de_DE")));
        QCOMPARE(id, before + 1);

        // quote() tells an empty text, shown as '', from NULL, which st.text() alone would not
        // show. typeof() proves that the password is stored as a blob and not as text.
        auto st = db().prepare(QStringLiteral(
            "SELECT vbezeichnung, vnummer, vpartner_id, vperson, kunden_nr, kategorie_id, beginn, "
            "quote(laufzeit), laufzeit_units, auto_verlaengerung, beitrag, quote(zahlungsweise), "
            "selbstbeteiligung, kuendigungsfrist, k_termin, kfrist_units, ende_vertrag, benutzer, "
            "kennwort, typeof(kennwort), portal_url, bemerkung, isinactive, vtype, abuid, "
            "quote(terminUID) FROM vertrag WHERE vID = ?"));
        // Parameters count from 1, but the result columns read below count from 0.
        st.bind(1, id);
        QVERIFY(st.step());
        QCOMPARE(st.text(0), row.vbezeichnung);
        QCOMPARE(st.text(1), QStringLiteral("N-1"));
        QCOMPARE(st.int64(2), 4);
        QCOMPARE(st.text(3), QStringLiteral("Ann"));
        QCOMPARE(st.text(4), QStringLiteral("K 9"));
        QCOMPARE(st.int64(5), 2);
        QCOMPARE(st.text(6), QStringLiteral("2024-02-29"));
        QCOMPARE(st.text(7), QStringLiteral("''"));  // an empty count stays the empty text
        QCOMPARE(st.int64(8), -1);
        QCOMPARE(st.int64(9), 1);
        QCOMPARE(st.text(10), QStringLiteral("1234.5"));
        QCOMPARE(st.text(11), QStringLiteral("''"));
        QCOMPARE(st.text(12), QStringLiteral("0"));  // an empty amount is 0
        QCOMPARE(st.text(13), QStringLiteral("3"));
        // The row sets neither k_termin nor ende_vertrag. A null and an empty QString compare
        // equal, so these two checks accept NULL as well as empty text; only terminUID, read
        // through quote(), is pinned to NULL.
        QCOMPARE(st.text(14), QString());
        QCOMPARE(st.int64(15), 7);
        QCOMPARE(st.text(16), QString());
        QCOMPARE(st.text(17), QStringLiteral("me"));
        // The password has to come back through decryption with the portal key. decrypt() returns
        // an optional, so a failed decryption gives no value and cannot equal the expected text.
        QCOMPARE(platform::Blowfish::decrypt(Module1::PortalPasswordKey(), st.blob(18)),
                 std::optional<QString>(QStringLiteral("pw ü")));
        QCOMPARE(st.text(19), QStringLiteral("blob"));
        QCOMPARE(st.text(20), QStringLiteral("portal.example"));
        QCOMPARE(st.text(21), QStringLiteral("a\nb"));
        QCOMPARE(st.int64(22), 1);
        QCOMPARE(st.text(23), QStringLiteral("Ausgaben"));  // the column's default
        QCOMPARE(st.text(24), QStringLiteral("AB"));
        QCOMPARE(st.text(25), QStringLiteral("NULL"));
    }

    void newContractIdsAreNeverReused() {
        // A price row and an attachment folder of deleted contracts hold their ids.
        QVERIFY(
            db().execute(QStringLiteral("INSERT INTO preise (vertrag_id, preis, datum) "
                                        "VALUES (40, 1, '2024-01-01 10:00:00')")));
        QVERIFY(QDir().mkpath(contractFolderPath(55)));
        // init() loaded the floor before the price row and the folder existed, so it has to be
        // loaded again to take them in.
        Module1::LoadContractIdFloor();
        NewContractRow row;
        row.vbezeichnung = QStringLiteral("x");
        row.vtype = QStringLiteral("Einnahmen");
        const qint64 first = insertNewContract(db(), row);
        // The highest id found anywhere counts: the price row holds 40 and the folder 55, so the
        // next contract gets 56.
        QCOMPARE(first, 56);
        QCOMPARE(one(QStringLiteral("SELECT vtype FROM vertrag WHERE vID = 56")).toString(),
                 QStringLiteral("Einnahmen"));
        QVERIFY(deleteContractRow(db(), first));
        // Contract 56 is gone from the table by now, and its number must still not be given out
        // again. Taking the highest stored vID plus one would not ensure that.
        QCOMPARE(insertNewContract(db(), row), 57);
    }

    void failedInsertGivesNoId() {
        // The trigger aborts each insert into vertrag, which forces the failure path. The caller
        // then gets 0 in place of an id, and the connection must still hold the trigger's message
        // for it to show.
        QVERIFY(
            db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON vertrag BEGIN "
                                        "SELECT RAISE(ABORT, 'no'); END")));
        NewContractRow row;
        row.vbezeichnung = QStringLiteral("x");
        QCOMPARE(insertNewContract(db(), row), 0);
        QVERIFY(db().errorMessage().contains(QStringLiteral("no")));
    }

    void deleteTakesOnlyThatRow() {
        QVERIFY(
            db().execute(QStringLiteral("INSERT INTO vertrag (vID, vbezeichnung) VALUES "
                                        "(70, 'a'), (71, 'b')")));
        QVERIFY(
            db().execute(QStringLiteral("INSERT INTO preise (vertrag_id, preis) VALUES (70, 5)")));
        // The price row of contract 70 must outlive the contract, since such rows keep a used id
        // from being given out again. Contract 71 stays as the neighbour that must not be touched.
        QVERIFY(deleteContractRow(db(), 70));
        QCOMPARE(one(QStringLiteral("SELECT count(*) FROM vertrag WHERE vID IN (70, 71)")).toInt(),
                 1);
        QCOMPARE(one(QStringLiteral("SELECT count(*) FROM preise WHERE vertrag_id = 70")).toInt(),
                 1);

        // From here on each delete on vertrag is refused, so the function must return false and
        // leave the reason readable on the connection.
        QVERIFY(
            db().execute(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON vertrag BEGIN SELECT "
                                        "RAISE(ABORT, 'kept'); END")));
        QVERIFY(!deleteContractRow(db(), 71));
        QVERIFY(db().errorMessage().contains(QStringLiteral("kept")));
    }

    void deleteAnythingRemovesTreesButNotLinkTargets() {
        const QString root = testsupport::freshDir(QStringLiteral("del"));
        const QString outside = testsupport::freshDir(QStringLiteral("outside"));
        testsupport::writeFile(outside + QStringLiteral("/keep.txt"), "k");
        const QString folder = root + QStringLiteral("/12");
        // The hidden file is here because Qt folder listings leave such entries out unless asked
        // for them, and one left behind would keep the folder from being removed. The sub folder
        // makes the delete go down a level.
        for (const char *name : {"a.txt", "b.pdf", ".hidden", "sub/c.txt", "sub/d.txt"})
            testsupport::writeFile(folder + QLatin1Char('/') + QLatin1String(name), "x");
        // The link inside the folder points to a folder outside it. Only the link itself may go; a
        // delete that followed it would take keep.txt as well.
        QVERIFY(QFile::link(outside, folder + QStringLiteral("/link")));

        QVERIFY(deleteAnything(folder));
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(QFileInfo::exists(outside + QStringLiteral("/keep.txt")));

        // Nothing there is nothing left.
        QVERIFY(deleteAnything(root + QStringLiteral("/missing")));
        const QString file = root + QStringLiteral("/f.txt");
        testsupport::writeFile(file, "x");
        QVERIFY(deleteAnything(file));
        QVERIFY(!QFileInfo::exists(file));
    }

    void deleteAnythingReportsWhatStays() {
        // Permission bits do not hold root back, so as root the locked file would be deleted and
        // the test could not show the failure.
        if (::geteuid() == 0)
            QSKIP("root may delete from a read-only folder");
        const QString folder =
            testsupport::freshDir(QStringLiteral("stuck")) + QStringLiteral("/9");
        testsupport::writeFile(folder + QStringLiteral("/locked/f.txt"), "x");
        testsupport::writeFile(folder + QStringLiteral("/free.txt"), "x");
        // Removing a file needs write permission on its folder, not on the file. With read and
        // execute alone the folder can still be listed and entered, but f.txt cannot be taken out
        // of it.
        QFile(folder + QStringLiteral("/locked"))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QVERIFY(!deleteAnything(folder));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/locked/f.txt")));
        // One entry that cannot be deleted must not save the others: free.txt has to be gone
        // whichever entry is tried first.
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/free.txt")));
        // With write permission back, the folder that stayed can be removed again later.
        QFile(folder + QStringLiteral("/locked"))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner);
    }

    void copyMergesIntoAnExistingFolder() {
        const QString root = testsupport::freshDir(QStringLiteral("copy"));
        testsupport::writeFile(root + QStringLiteral("/src/a.txt"), "new a");
        testsupport::writeFile(root + QStringLiteral("/src/sub/b.txt"), "b");
        testsupport::writeFile(root + QStringLiteral("/dst/src/a.txt"), "old a");
        testsupport::writeFile(root + QStringLiteral("/dst/src/own.txt"), "own");
        // A link back to the source folder must not make the copy endless.
        QVERIFY(QFile::link(root + QStringLiteral("/src"), root + QStringLiteral("/src/sub/loop")));

        // The source folder lands under its own name inside the destination, so src is merged into
        // dst/src. Files already there win: a.txt keeps "old a", own.txt stays, and only the
        // absent sub/b.txt is added.
        copyFileOrFolder(root + QStringLiteral("/src"), root + QStringLiteral("/dst"));
        const auto read = [&](const char *path) {
            QFile f(root + QLatin1String(path));
            // A file that cannot be opened reads as "missing", so a copy that did not happen fails
            // the comparison with a clear value.
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
        };
        QCOMPARE(read("/dst/src/sub/b.txt"), QByteArray("b"));
        QCOMPARE(read("/dst/src/a.txt"), QByteArray("old a"));
        QCOMPARE(read("/dst/src/own.txt"), QByteArray("own"));

        // A single file without a destination copies nothing.
        copyFileOrFolder(root + QStringLiteral("/src/a.txt"), QString());
        // The relative name points into the working folder, which is where a copy to an empty
        // destination could otherwise end up.
        QVERIFY(!QFileInfo::exists(QStringLiteral("a.txt")));
    }

    void listedFilesJoinTheContractFolderOnce() {
        const QString root = testsupport::freshDir(QStringLiteral("listed"));
        testsupport::writeFile(root + QStringLiteral("/a.pdf"), "new");
        testsupport::writeFile(root + QStringLiteral("/b.txt"), "b");
        const QString folder = contractFolderPath(31);
        // The contract folder already has an a.pdf with other content. The copy must leave it
        // alone and still add the files that follow in the list.
        testsupport::writeFile(folder + QStringLiteral("/a.pdf"), "kept");
        // A name that is not UTF-8 goes by its own bytes.
        const QString raw = platform::decodeFileName("bad\xFF.txt");
        testsupport::writeRawNamedFile(root + QLatin1Char('/') + raw, "raw");
        copyIntoContractFolder({root + QStringLiteral("/a.pdf"), root + QStringLiteral("/b.txt"),
                                root + QLatin1Char('/') + raw},
                               31);
        QFile a(folder + QStringLiteral("/a.pdf"));
        QVERIFY(a.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), QByteArray("kept"));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/b.txt")));
        QCOMPARE(testsupport::rawNamedFileBytes(folder + QLatin1Char('/') + raw),
                 QByteArray("raw"));
    }

    void portalAddresses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("address");
        QTest::newRow("http kept") << "http://a.example"
                                   << "http://a.example";
        QTest::newRow("capital https kept") << "HTTPS://a.example"
                                            << "HTTPS://a.example";
        QTest::newRow("capital http kept") << "Http://a.example"
                                           << "Http://a.example";
        QTest::newRow("no scheme") << "a.example/x"
                                   << "http://a.example/x";
        QTest::newRow("other scheme") << "ftp://a.example"
                                      << "http://ftp://a.example";
        QTest::newRow("leading blanks") << "  a.example"
                                        << "http://a.example";
        // Blanks at the ends must be gone before the scheme is looked for; otherwise this address
        // would get a second one in front.
        QTest::newRow("blanks around a full address") << " \thttps://a.example/x \n"
                                                      << "https://a.example/x";
        QTest::newRow("blank inside kept") << " a.example/a b"
                                           << "http://a.example/a b";
        QTest::newRow("blanks only") << "   "
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void portalAddresses() {
        QFETCH(QString, text);
        QFETCH(QString, address);
        QCOMPARE(portalAddress(text), address);
    }
};

PACTILO_TEST_CLASS(ContractEditingTest)
#include "ContractEditingTest.moc"
