/*
 * Feeds CSV bytes to CsvImportReader::read and compares the headings and rows it returns with an
 * expected table. The bytes come from three sources: literals that each show one rule, a file
 * written by Python's csv module, and fixture files on disk. For the first two, asTable folds
 * headings and rows into one list, so a single comparison covers both; the fixtures are checked by
 * their counts and last cell. Qt Test runs the slot ending in _data first and then calls the slot
 * of the same name once for each row it added.
 */
#include <QtTest/QtTest>

#include "importexport/CsvImportReader.h"
#include "support/TestSupport.h"

using Table = QList<QStringList>;  // headings first, then the rows

namespace {
// The headings stand at index 0, so a difference that QCOMPARE reports at index n > 0 is in
// t.rows[n - 1].
Table asTable(const CsvTable &t) {
    Table out{t.headings};
    // Given a whole list, this operator appends its elements one by one; a table without rows
    // leaves just the headings.
    out << t.rows;
    return out;
}
}  // namespace

// The import's reading of CSV bytes, by RFC 4180 with the chosen separator and qualifier.
class CsvImportReaderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An empty qualifier turns quoting off. The expected table shows the cells after padding,
    // cutting and skipping, not the raw records.
    void readsRecordsAndFields_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("qualifier");
        QTest::addColumn<Table>("expected");

        QTest::newRow("semicolons, LF, final line break makes no record")
            << QByteArray("a;b\n1;2\n") << ";"
            << "" << Table{{"a", "b"}, {"1", "2"}};
        // The bytes stop after 3;4 without a line break, and that record still counts.
        QTest::newRow("CR alone ends a record") << QByteArray("a;b\r1;2\r3;4") << ";"
                                                << "" << Table{{"a", "b"}, {"1", "2"}, {"3", "4"}};
        // The doubled CR LF in the middle leaves a blank line, which gives no record.
        QTest::newRow("CR LF ends a record once")
            << QByteArray("a;b\r\n1;2\r\n\r\n3;4\r\n") << ";"
            << "" << Table{{"a", "b"}, {"1", "2"}, {"3", "4"}};
        QTest::newRow("LF CR is two line breaks; the blank one is skipped")
            << QByteArray("a\n\r1\n") << ";"
            << "" << Table{{"a"}, {"1"}};
        // EF BB BF is U+FEFF in UTF-8. Left in, it would become part of the first heading, which
        // would then no longer equal "Name".
        QTest::newRow("byte-order mark dropped") << QByteArray("\xEF\xBB\xBFName;Fee\nX;1\n") << ";"
                                                 << "" << Table{{"Name", "Fee"}, {"X", "1"}};
        // The bytes hold three line breaks but make two records, because the second break stands
        // between qualifiers.
        QTest::newRow("comma and double quotes keep separators and line breaks")
            << QByteArray("n,v\n\"a,b\",\"line1\nline2\"\n") << ","
            << "\"" << Table{{"n", "v"}, {"a,b", "line1\nline2"}};
        // Of the three quotes at the end, the first two stand for one quote in the text and the
        // third closes the field.
        QTest::newRow("doubled qualifier is one") << QByteArray("n\n\"say \"\"hi\"\"\"\n") << ";"
                                                  << "\"" << Table{{"n"}, {"say \"hi\""}};
        QTest::newRow("apostrophe qualifier") << QByteArray("n;m\n'a;b';c\n") << ";"
                                              << "'" << Table{{"n", "m"}, {"a;b", "c"}};
        // The field x"y" starts with x, so its quotes are text; "z" starts with the qualifier and
        // loses both.
        QTest::newRow("qualifier only opens as first character")
            << QByteArray("n;m\nx\"y\";\"z\"\n") << ";"
            << "\"" << Table{{"n", "m"}, {"x\"y\"", "z"}};
        // After the closing qualifier the field goes on as plain text up to the separator, so "a"b
        // becomes ab.
        QTest::newRow("text after the closing qualifier is kept")
            << QByteArray("n;m\n\"a\"b;c\n") << ";"
            << "\"" << Table{{"n", "m"}, {"ab", "c"}};
        QTest::newRow("blanks belong to fields; a blank before a qualifier keeps it")
            << QByteArray("n;m\n  x ; \"y\"\n") << ";"
            << "\"" << Table{{"n", "m"}, {"  x ", " \"y\""}};
        QTest::newRow("no qualifier: quotes are text") << QByteArray("n;m\n\"a;b\"\n") << ";"
                                                       << "" << Table{{"n", "m"}, {"\"a", "b\""}};
        QTest::newRow("tab") << QByteArray("a\tb\n1\t2\n") << "\t"
                             << "" << Table{{"a", "b"}, {"1", "2"}};
        // Two blanks between 1 and 2 enclose an empty field; runs of blanks are not merged.
        QTest::newRow("space splits at every single blank")
            << QByteArray("a b c\n1  2\n") << " "
            << "" << Table{{"a", "b", "c"}, {"1", "", "2"}};
        // The single colon in 1:2 is only half of the separator and stays in the cell.
        QTest::newRow("own separator of two characters matches whole")
            << QByteArray("a::b\n1:2::3\n") << "::"
            << "" << Table{{"a", "b"}, {"1:2", "3"}};
        QTest::newRow("empty separator: one field per record") << QByteArray("a;b\n1;2\n") << ""
                                                               << "" << Table{{"a;b"}, {"1;2"}};
        // With the qualifier active, the quote after x would close the field and |y would follow
        // as text, leaving no whole separator to match. With it off, the record splits after x and
        // the leading quote stays.
        QTest::newRow("separator containing the qualifier: no qualifier")
            << QByteArray("a\"|b\n\"x\"|y\n") << "\"|"
            << "\"" << Table{{"a", "b"}, {"\"x", "y"}};
        QTest::newRow("qualifier of several characters (None text): no qualifier")
            << QByteArray("a;b\n\"1\";2\n") << ";"
            << "None" << Table{{"a", "b"}, {"\"1\"", "2"}};
        // A lone semicolon separates two empty fields and is therefore a record, while a line of
        // blanks or a tab holds no separator here and is dropped.
        QTest::newRow("blank and white-space lines skipped, separator-only line kept")
            << QByteArray("a;b\n\n   \n\t\n;\n1;2\n") << ";"
            << "" << Table{{"a", "b"}, {"", ""}, {"1", "2"}};
        // The cell is as empty as a blank line's would be, so skipping cannot go by cell values
        // alone: the qualifiers make it a record.
        QTest::newRow("a qualified empty field is no blank line") << QByteArray("a\n\"\"\n") << ";"
                                                                  << "\"" << Table{{"a"}, {""}};
        QTest::newRow("a qualified blank stays") << QByteArray("a\n\" \"\n") << ";"
                                                 << "\"" << Table{{"a"}, {" "}};
        // The three headings set the width: the record 1 gains two empty cells, and 1;2;3;4;5
        // loses 4 and 5.
        QTest::newRow("short records padded, long records cut")
            << QByteArray("a;b;c\n1\n1;2;3;4;5\n") << ";"
            << "" << Table{{"a", "b", "c"}, {"1", "", ""}, {"1", "2", "3"}};
        // Blank lines are skipped only after the heading line. The blank first line gives one
        // empty heading, hence a width of one, and 1;2 is cut to 1.
        QTest::newRow("blank heading line still gives the headings") << QByteArray("\n1;2\n") << ";"
                                                                     << "" << Table{{""}, {"1"}};
        QTest::newRow("only a heading line") << QByteArray("a;b") << ";"
                                             << "" << Table{{"a", "b"}};
        QTest::newRow("empty bytes: one empty heading") << QByteArray() << ";"
                                                        << "" << Table{{""}};
        // FC cannot begin a UTF-8 sequence, so it alone is replaced and the 6E after it is still
        // read as n.
        QTest::newRow("bad UTF-8 becomes U+FFFD")
            << QByteArray("n\nGr\xFC\x6E\n") << ";"
            << "" << Table{{"n"}, {QString::fromUtf16(u"Gr\uFFFDn")}};
        QTest::newRow("UTF-8 kept")
            << QByteArray("n\nGr\xC3\xBCn & 'Co'\n") << ";"
            << "" << Table{{"n"}, {QString::fromUtf16(u"Gr\u00FCn & 'Co'")}};
        // Without a closing qualifier the separator and both later line breaks are text. The
        // record then has one field and is padded to the two headings.
        QTest::newRow("unterminated qualifier takes the rest of the file")
            << QByteArray("n;m\n\"open;x\ny;z\n") << ";"
            << "\"" << Table{{"n", "m"}, {"open;x\ny;z\n", ""}};
        // The qualifier opens a field that has no bytes left; it still makes a record with one
        // empty cell.
        QTest::newRow("qualifier as the last byte") << QByteArray("n\n\"") << ";"
                                                    << "\"" << Table{{"n"}, {""}};
        QTest::newRow("qualified heading with a line break")
            << QByteArray("\"a\nb\";c\n1;2\n") << ";"
            << "\"" << Table{{"a\nb", "c"}, {"1", "2"}};
    }
    void readsRecordsAndFields() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, separator);
        QFETCH(QString, qualifier);
        QFETCH(Table, expected);
        const CsvTable table = CsvImportReader::read(bytes, separator, qualifier);
        QCOMPARE(asTable(table), expected);
        // Rows must be exactly as wide as the headings, which lets a column index taken from the
        // headings be used on any row.
        for (const QStringList &row : table.rows)
            QCOMPARE(row.size(), table.headings.size());
    }

    // Files written by a spreadsheet-style writer (Python's csv) read back cell for cell.
    void readsWhatAnotherWriterWrote_data() {
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("lineTerminator");
        // Text rather than a number, because it goes to the script as a command argument, where
        // int() converts it.
        QTest::addColumn<QString>("quoting");  // Python's csv.QUOTE_MINIMAL 0, QUOTE_ALL 1
        QTest::newRow("comma, CR LF, quoted where needed") << "," << "\r\n" << "0";
        QTest::newRow("semicolon, LF, quoted where needed") << ";" << "\n" << "0";
        // A bare line feed is no line end to this writer, so it would leave it unquoted.
        QTest::newRow("tab, CR, all quoted") << "\t" << "\r" << "1";
    }
    // The bytes come from an independent writer, so the expected table is simply the cells that
    // went in.
    void readsWhatAnotherWriterWrote() {
        QFETCH(QString, delimiter);
        QFETCH(QString, lineTerminator);
        QFETCH(QString, quoting);
        const QString path =
            testsupport::freshDir(QStringLiteral("csv")) + QStringLiteral("/w.csv");
        // The cells carry what could be mistaken for structure: separators, quotes, a line break,
        // outer blanks, a tab. All rows have three cells, since read would pad or cut others to
        // the heading width and the comparison would fail.
        const Table cells{{"Name", "Fee", "Note"},
                          {"Gas; \"Grün\"", "1,5", "two\nlines"},
                          {"", " padded ", "tab\there, comma, semi;"}};
        // JSON carries quotes, line breaks and umlauts to the script within a single argument.
        QJsonArray rows;
        for (const QStringList &row : cells)
            rows.append(QJsonArray::fromStringList(row));
        QProcess python;
        // After -c the arguments count from sys.argv[1]: path, JSON, delimiter, line terminator,
        // quoting. No shell is involved, so a tab or CR arrives unchanged, and newline='' keeps
        // Python from translating the line ends it writes.
        python.start(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import csv,json,sys\n"
                            "rows=json.loads(sys.argv[2])\n"
                            "with open(sys.argv[1],'w',encoding='utf-8',newline='') as f:\n"
                            "  csv.writer(f,delimiter=sys.argv[3],lineterminator=sys.argv[4],"
                            "quoting=int(sys.argv[5])).writerows(rows)\n"),
             path, QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact)), delimiter,
             lineTerminator, quoting});
        // This is also false when Python could not be started, so the exit code is read only after
        // a finished run.
        QVERIFY(python.waitForFinished(20000));
        QCOMPARE(python.exitCode(), 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(asTable(CsvImportReader::read(file.readAll(), delimiter, QStringLiteral("\""))),
                 cells);
    }

    // The fixture files in tests/fixtures/csv: their encodings, quotes and separators.
    void readsTheFixtureFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("qualifier");
        QTest::addColumn<int>("columns");
        // Records below the heading line; the headings themselves are not counted.
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("lastCell");
        QTest::newRow("semicolon, BOM, CR LF, double quotes") << "contracts-semicolon-bom.csv"
                                                              << ";"
                                                              << "\"" << 16 << 3 << "1";
        QTest::newRow("comma, apostrophes, a line break inside")
            << "contracts-comma-apostrophe.csv"
            << ","
            << "'" << 4 << 2 << "Line one\nline two";
        QTest::newRow("tab-separated, old Mac line ends") << "contracts.tsv"
                                                          << "\t"
                                                          << "" << 3 << 2 << "Jahr";
    }
    void readsTheFixtureFiles() {
        QFETCH(QString, file);
        QFETCH(QString, separator);
        QFETCH(QString, qualifier);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(QString, lastCell);
        QFile input(QStringLiteral(PACTILO_SOURCE_DIR "/tests/fixtures/csv/") + file);
        QVERIFY2(input.open(QIODevice::ReadOnly), qPrintable(input.fileName()));
        const CsvTable table = CsvImportReader::read(input.readAll(), separator, qualifier);
        QCOMPARE(table.columnCount(), columns);
        // Has to precede the next check: a failed QCOMPARE leaves the function, and last() must
        // not be called on an empty list.
        QCOMPARE(table.rowCount(), rows);
        QCOMPARE(table.rows.last().last(), lastCell);
    }
};
PACTILO_TEST_CLASS(CsvImportReaderTest)

#include "CsvImportReaderTest.moc"
