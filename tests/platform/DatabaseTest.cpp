/*
 * Checks the database wrapper against real SQLite files: opening, error state, binding of values,
 * reading of columns, and the reading of flags both in code and in SQL. The tests open a Database
 * on a path in a new directory, run statements through execute() or prepare(), and compare what
 * comes back. Prepared statements follow a fixed cycle: bind, then step or exec, then reset before
 * the next binding. The directory names differ from test to test, so no test sees another's
 * tables.
 */
#include <QtTest/QtTest>

#include "core/SqlValues.h"
#include "platform/Database.h"
#include "support/TestSupport.h"

using platform::Database;

// Values are compared in two ways, through the wrapper's own readers and through SQL functions
// such as typeof(), which show what SQLite received and not just what the wrapper returns.
class DatabaseTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Walks through failure, success, failure and success again on one connection. The order
    // matters, because what is tested is that an earlier error does not linger after a statement
    // that worked.
    void errorStateFollowsLastStatement() {
        Database db(testsupport::freshDir(QStringLiteral("db1")) + QStringLiteral("/x.rsd"));
        QVERIFY(!db.connect());  // missing file without create
        QVERIFY(db.hasError());
        QVERIFY(db.connect(true));
        // The failed first attempt must leave no trace once the second one has created the file.
        QCOMPARE(db.errorCode(), 0);
        QVERIFY(db.connect());  // connecting an open connection succeeds
        QVERIFY(
            db.execute(QStringLiteral("CREATE TABLE t (a integer PRIMARY KEY, b text, c blob)")));
        QVERIFY(!db.execute(QStringLiteral("INSERT INTO missing VALUES (1)")));
        QVERIFY(db.errorCode() > 0);
        QVERIFY(db.errorMessage().contains(QStringLiteral("missing")));
        QVERIFY(db.execute(QStringLiteral("INSERT INTO t (b) VALUES (?)"), {QStringLiteral("x")}));
        QCOMPARE(db.errorCode(), 0);
        // An integer primary key is SQLite's row id, and the first row of an empty table gets 1.
        // The failed insert before it did not use up a number.
        QCOMPARE(db.lastInsertRowId(), 1);
    }

    void valuesAreBoundNeverPasted() {
        Database db(testsupport::freshDir(QStringLiteral("db2")) + QStringLiteral("/x.rsd"));
        QVERIFY(db.connect(true));
        QVERIFY(db.execute(QStringLiteral("CREATE TABLE t (b text, c blob, d double)")));
        // The quote would end a text literal and the rest would drop the table if the value were
        // pasted into the SQL.
        const QString hostile = QStringLiteral("a'); DROP TABLE t; --");
        // The length is passed explicitly because the data starts with a zero byte, which would
        // otherwise end the string at once.
        const QByteArray bytes("\x00\x01\xff", 3);
        QVERIFY(
            db.execute(QStringLiteral("INSERT INTO t VALUES (?, ?, ?)"), {hostile, bytes, 12.5}));
        // typeof(c) shows that the bytes were stored as a blob and not turned into text on the
        // way.
        auto st = db.prepare(QStringLiteral("SELECT b, c, d, typeof(c) FROM t"));
        QVERIFY(st.step());
        QCOMPARE(st.text(0), hostile);
        QCOMPARE(st.blob(1), bytes);
        QCOMPARE(st.real(2), 12.5);
        QCOMPARE(st.text(3), QStringLiteral("blob"));
        QVERIFY(db.tableExists(QStringLiteral("t")));
        QCOMPARE(db.columnNames(QStringLiteral("t")),
                 (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    }

    // Texts are bound from temporaries, rebound per row and carried along when the statement
    // moves; each row keeps its own values, a broken surrogate stored as "?".
    void boundTextsHoldUntilTheStatementIsDone() {
        Database db(testsupport::freshDir(QStringLiteral("db4")) + QStringLiteral("/x.rsd"));
        QVERIFY(db.connect(true));
        QVERIFY(db.execute(QStringLiteral("CREATE TABLE t (a text, b text)")));
        platform::Statement insert = db.prepare(QStringLiteral("INSERT INTO t VALUES (?, ?)"));
        // An ordinary text with umlauts, a null string, and half of a surrogate pair, which has no
        // valid UTF-8 form.
        const QStringList firsts{QStringLiteral("Müller & Söhne"), QString(),
                                 QStringLiteral("x") + QChar(0xD800)};
        for (int i = 0; i < firsts.size(); ++i) {
            // SQLite refuses new bindings on a statement that has run and was not reset, so this
            // comes before bind().
            insert.reset();
            // Both arguments are temporaries that are gone by the time exec() runs, so the
            // statement has to keep the text alive itself. A hundred characters make the second
            // one clearly longer than the few that are compared later.
            insert.bind(1, QString(firsts.at(i))).bind(2, QString::number(i).repeated(100));
            QVERIFY(insert.exec());
        }
        insert.reset();
        insert.bind(1, QDate(2024, 2, 29)).bind(2, QStringLiteral("moved"));
        // The move comes between binding and running, the moment at which text held by the old
        // object could be lost. From here on only the new object is used.
        platform::Statement moved = std::move(insert);
        QVERIFY(moved.exec());
        platform::Statement echo = db.prepare(QStringLiteral("SELECT ?, typeof(?)"));
        echo.bind(1, QStringLiteral("first").repeated(3)).bind(2, QString());
        // Binding the same position twice before running replaces the first value; the other
        // position keeps its own.
        echo.bind(1, QStringLiteral("second"));
        QVERIFY(echo.step());
        QCOMPARE(echo.text(0), QStringLiteral("second"));
        QCOMPARE(echo.text(1), QStringLiteral("text"));  // a null QString is an empty text

        // Row ids rise in the order of insertion, so the rows come back in the order of the
        // expected list. The date is expected as text in the form year-month-day.
        platform::Statement rows = db.prepare(QStringLiteral("SELECT a, b FROM t ORDER BY rowid"));
        QStringList read;
        while (rows.step())
            read << rows.text(0) + QLatin1Char('|') + rows.text(1).left(3);
        QCOMPARE(read, (QStringList{QStringLiteral("Müller & Söhne|000"), QStringLiteral("|111"),
                                    QStringLiteral("x?|222"), QStringLiteral("2024-02-29|mov")}));
    }

    // Each stored kind read back by every column reader, and as a flag.
    void columnReadersByStoredKind_data() {
        QTest::addColumn<QString>("stored");  // an SQL literal
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("null");
        QTest::addColumn<qint64>("int64");
        QTest::addColumn<double>("real");
        QTest::addColumn<qint64>("flag");
        // The flag column is a number, not a yes or no: 12 stays 12 and 19.99 becomes 19. Words
        // count as 0 except for true, which gives 1 although its integer reading is 0. Text is
        // returned unchanged, with its outer spaces.
        QTest::newRow("NULL") << "NULL" << "" << true << 0LL << 0.0 << 0LL;
        QTest::newRow("integer 1") << "1" << "1" << false << 1LL << 1.0 << 1LL;
        QTest::newRow("integer 0") << "0" << "0" << false << 0LL << 0.0 << 0LL;
        QTest::newRow("integer 12") << "12" << "12" << false << 12LL << 12.0 << 12LL;
        QTest::newRow("text 1") << "'1'" << "1" << false << 1LL << 1.0 << 1LL;
        QTest::newRow("empty text") << "''" << "" << false << 0LL << 0.0 << 0LL;
        QTest::newRow("True") << "'True'" << "True" << false << 0LL << 0.0 << 1LL;
        QTest::newRow("padded false") << "' FALSE '" << " FALSE " << false << 0LL << 0.0
                                      << 0LL;
        QTest::newRow("other word") << "'yes'" << "yes" << false << 0LL << 0.0 << 0LL;
        QTest::newRow("real") << "19.99" << "19.99" << false << 19LL << 19.99 << 19LL;
        QTest::newRow("amount text") << "'19.99'" << "19.99" << false << 19LL << 19.99
                                     << 19LL;
        QTest::newRow("UTF-8 text") << "'Müller & Söhne'" << "Müller & Söhne" << false << 0LL
                                    << 0.0 << 0LL;
    }
    void columnReadersByStoredKind() {
        QFETCH(QString, stored);
        QFETCH(QString, text);
        QFETCH(bool, null);
        QFETCH(qint64, int64);
        QFETCH(double, real);
        QFETCH(qint64, flag);
        Database db(testsupport::freshDir(QStringLiteral("db5")) + QStringLiteral("/x.rsd"));
        QVERIFY(db.connect(true));
        // The literal is put into the SQL on purpose, so that SQLite itself decides its kind; a
        // bound value would already have one.
        auto st = db.prepare(QStringLiteral("SELECT %1").arg(stored));
        QVERIFY(st.step());
        QCOMPARE(st.text(0), text);
        // Distinguishes NULL from an empty text and from 0, which the other readers report in the
        // same way.
        QCOMPARE(st.isNull(0), null);
        QCOMPARE(st.int64(0), int64);
        QCOMPARE(st.real(0), real);
        QCOMPARE(SqlValues::readFlag(st, 0), flag);
        // A missing column (index -1) reads as nothing.
        QCOMPARE(st.text(-1), QString());
        QCOMPARE(st.int64(-1), 0);
        QCOMPARE(st.real(-1), 0.0);
    }

    // The lists filter on flags in SQL: their condition holds exactly where the record reads
    // the flag as 1, whatever another program stored, in a column of any declared type.
    void flagConditionReadsAsTheRecord_data() {
        QTest::addColumn<QString>("stored");  // an SQL expression
        QTest::addColumn<bool>("set");
        // Expressions are given as SQL source, so a row can build characters with char() or cast
        // to a blob.
        const auto add = [](const char *name, const char *stored, bool set) {
            QTest::newRow(name) << QString::fromUtf8(stored) << set;
        };
        add("NULL", "NULL", false);
        add("integer 1", "1", true);
        add("integer 0", "0", false);
        // Being non-zero is not enough: 2 and -1 do not count as set.
        add("integer 2", "2", false);
        add("integer -1", "-1", false);
        add("real 1", "1.0", true);
        // The fraction is cut off before the comparison, so 1.5 reads as 1 and 0.5 as 0.
        add("real 1.5", "1.5", true);
        add("real 0.5", "0.5", false);
        add("text 1", "'1'", true);
        add("text 0", "'0'", false);
        add("text 1.0", "'1.0'", true);
        add("text with a space before 1", "' 1'", true);
        // Text is read by its leading number, so whatever follows the 1 is ignored. The word true,
        // by contrast, must stand alone apart from white space.
        add("text 1 and more", "'1abc'", true);
        add("text +1", "'+1'", true);
        add("text 01", "'01'", true);
        add("text 1e0", "'1e0'", true);
        add("True", "'True'", true);
        add("true", "'true'", true);
        add("TRUE", "'TRUE'", true);
        add("padded True", "' True '", true);
        add("true between tab and newline", "char(9) || 'true' || char(10)", true);
        add("true after a no-break space", "char(160) || 'true'", true);
        add("true after an ideographic space", "char(12288) || 'true'", true);
        // A zero-width space is not white space, so it is not trimmed and the word no longer
        // matches.
        add("true after a zero-width space", "char(8203) || 'true'", false);
        add("true and more", "'truely'", false);
        add("False", "'False'", false);
        add("false", "'false'", false);
        add("empty text", "''", false);
        add("a word", "'yes'", false);
        add("blob 1", "x'31'", true);
        add("blob true", "CAST('true' AS BLOB)", true);
        add("blob 0", "x'30'", false);
    }
    void flagConditionReadsAsTheRecord() {
        QFETCH(QString, stored);
        QFETCH(bool, set);
        Database db(testsupport::freshDir(QStringLiteral("db6")) + QStringLiteral("/x.rsd"));
        QVERIFY(db.connect(true));
        // The declared type decides how SQLite converts a value on storing: '1' becomes a number
        // in an integer column, and 1 becomes text in a TEXT column. The answer must be the same
        // in all five.
        for (const char *type : {"", "BOOLEAN", "integer", "TEXT", "BLOB"}) {
            const QString declared = QString::fromLatin1(type);
            QVERIFY(db.execute(QStringLiteral("DROP TABLE IF EXISTS f")));
            QVERIFY(db.execute(QStringLiteral("CREATE TABLE f (v %1)").arg(declared)));
            QVERIFY2(db.execute(QStringLiteral("INSERT INTO f VALUES (%1)").arg(stored)),
                     qPrintable(db.errorMessage()));
            // The statement is declared inside the loop so that it ends with the pass; SQLite
            // refuses to drop a table while a SELECT on it is still under way.
            platform::Statement st =
                db.prepare(QStringLiteral("SELECT v, %1, %2 FROM f")
                               .arg(SqlValues::flagSet(QStringLiteral("v")),
                                    SqlValues::flagNotSet(QStringLiteral("v"))));
            QVERIFY2(st.step(), qPrintable(db.errorMessage()));
            QCOMPARE(SqlValues::readFlag(st, 0) == 1, set);
            // Both conditions must yield a plain 1 or 0, even for NULL, where a simple comparison
            // would give NULL and the row would be missing from both lists.
            QCOMPARE(st.value(1), QVariant(qint64(set ? 1 : 0)));
            QCOMPARE(st.value(2), QVariant(qint64(set ? 0 : 1)));
        }
    }

    // SQLite can open a file without looking at its content, so connect() has to read from it to
    // notice the problem. Repeated 40 times the text is 1320 bytes, longer than the 100-byte
    // header of a database file.
    void fileThatIsNoDatabaseFailsToOpen() {
        const QString path =
            testsupport::freshDir(QStringLiteral("db3")) + QStringLiteral("/x.rsd");
        testsupport::writeFile(path, QByteArray("this is not a database, just text").repeated(40));
        Database db(path);
        QVERIFY(!db.connect());
        QVERIFY(db.errorCode() > 0);
        // A failed attempt must not leave a half-open connection behind.
        QVERIFY(!db.isOpen());
    }
};

PACTILO_TEST_CLASS(DatabaseTest)
#include "DatabaseTest.moc"
