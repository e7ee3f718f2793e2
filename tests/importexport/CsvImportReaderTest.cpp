/*
 * Pins down how CsvImportReader turns raw bytes into a CsvTable. decode() is checked alone for its
 * choice of encoding, and read() for the whole way to headings and rows under a given separator
 * and qualifier. Most tests are tables of byte literals with the expected cells; refusals are
 * checked by their kind, their line and the empty table they leave. The rest run a long input with
 * a progress callback, files written by Python's csv module and stored fixture files.
 */
#include <QtTest/QtTest>

#include "importexport/CsvImportReader.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

using Table = QList<QStringList>;  // headings first, then the rows

namespace {
// Puts the headings in front of the rows, so one comparison covers both and also shows whether
// rows were padded or cut to the number of headings.
Table asTable(const CsvTable &t) {
    Table out{t.headings()};
    for (int r = 0; r < t.rowCount(); ++r)
        out << t.row(r);
    return out;
}
}  // namespace

// The import's reading of CSV bytes, by RFC 4180 with the chosen separator and qualifier.
class CsvImportReaderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsRecordsAndFields_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("qualifier");
        QTest::addColumn<Table>("expected");

        // An empty qualifier means that none was chosen. What that does to quotes is shown by the
        // "no qualifier" rows below.
        QTest::newRow("semicolons, LF, final line break makes no record")
            << QByteArray("a;b\n1;2\n") << ";"
            << "" << Table{{"a", "b"}, {"1", "2"}};
        // The last record has no line break after it and still counts.
        QTest::newRow("CR alone ends a record") << QByteArray("a;b\r1;2\r3;4") << ";"
                                                << "" << Table{{"a", "b"}, {"1", "2"}, {"3", "4"}};
        // The CR LF standing alone in the middle is a blank line. Taking CR and LF as two breaks
        // would not show in the rows, since blank lines are skipped, but it would in the line
        // numbers of refusals.
        QTest::newRow("CR LF ends a record once")
            << QByteArray("a;b\r\n1;2\r\n\r\n3;4\r\n") << ";"
            << "" << Table{{"a", "b"}, {"1", "2"}, {"3", "4"}};
        // Only CR followed by LF is a pair. In the other order there are two breaks with an empty
        // line between them.
        QTest::newRow("LF CR is two line breaks; the blank one is skipped")
            << QByteArray("a\n\r1\n") << ";"
            << "" << Table{{"a"}, {"1"}};
        // Left in, the mark would become an invisible first character of the heading "Name".
        QTest::newRow("byte-order mark dropped") << QByteArray("\xEF\xBB\xBFName;Fee\nX;1\n") << ";"
                                                 << "" << Table{{"Name", "Fee"}, {"X", "1"}};
        QTest::newRow("comma and double quotes keep separators and line breaks")
            << QByteArray("n,v\n\"a,b\",\"line1\nline2\"\n") << ","
            << "\"" << Table{{"n", "v"}, {"a,b", "line1\nline2"}};
        // After the opening quote each pair gives one quote. Of the three at the end, two make the
        // quote after "hi" and the last one closes the field.
        QTest::newRow("doubled qualifier is one") << QByteArray("n\n\"say \"\"hi\"\"\"\n") << ";"
                                                  << "\"" << Table{{"n"}, {"say \"hi\""}};
        QTest::newRow("apostrophe qualifier") << QByteArray("n;m\n'a;b';c\n") << ";"
                                              << "'" << Table{{"n", "m"}, {"a;b", "c"}};
        // In x"y" the quote is not the first character, so it is ordinary text and both quotes
        // stay.
        QTest::newRow("qualifier only opens as first character")
            << QByteArray("n;m\nx\"y\";\"z\"\n") << ";"
            << "\"" << Table{{"n", "m"}, {"x\"y\"", "z"}};
        // The b after the closing quote is joined to the value, which gives "ab".
        QTest::newRow("text after the closing qualifier is kept")
            << QByteArray("n;m\n\"a\"b;c\n") << ";"
            << "\"" << Table{{"n", "m"}, {"ab", "c"}};
        QTest::newRow("blanks belong to fields; a blank before a qualifier keeps it")
            << QByteArray("n;m\n  x ; \"y\"\n") << ";"
            << "\"" << Table{{"n", "m"}, {"  x ", " \"y\""}};
        // Double quotes still enclose when no qualifier is chosen. The record is thus a single
        // field, "a;b", and the second column is padded.
        QTest::newRow("no qualifier: double quotes enclose")
            << QByteArray("n;m\n\"a;b\"\n") << ";"
            << "" << Table{{"n", "m"}, {"a;b", ""}};
        QTest::newRow("no qualifier: apostrophes are text")
            << QByteArray("n;m\n'a;b'\n") << ";"
            << "" << Table{{"n", "m"}, {"'a", "b'"}};
        QTest::newRow("tab") << QByteArray("a\tb\n1\t2\n") << "\t"
                             << "" << Table{{"a", "b"}, {"1", "2"}};
        // Two blanks in a row have an empty field between them; they are not taken as one
        // separator.
        QTest::newRow("space splits at every single blank")
            << QByteArray("a b c\n1  2\n") << " "
            << "" << Table{{"a", "b", "c"}, {"1", "", "2"}};
        // The single colon in "1:2" is only half a separator and stays text.
        QTest::newRow("own separator of two characters matches whole")
            << QByteArray("a::b\n1:2::3\n") << "::"
            << "" << Table{{"a", "b"}, {"1:2", "3"}};
        QTest::newRow("empty separator: one field per record") << QByteArray("a;b\n1;2\n") << ""
                                                               << "" << Table{{"a;b"}, {"1;2"}};
        // The separator is a quote followed by a bar, and the qualifier is that same quote. The
        // separator wins: "x"|y splits after x, and the leading quote is left as text.
        QTest::newRow("separator containing the qualifier: no qualifier")
            << QByteArray("a\"|b\n\"x\"|y\n") << "\"|"
            << "\"" << Table{{"a", "b"}, {"\"x", "y"}};
        // A qualifier longer than one character cannot enclose anything and counts as none chosen,
        // so double quotes apply.
        QTest::newRow("qualifier of several characters (None text): double quotes")
            << QByteArray("a;b\n\"1;\"\"x\"\"\";2\n") << ";"
            << "None" << Table{{"a", "b"}, {"1;\"x\"", "2"}};
        // A line holding just a separator has fields, though empty ones, and gives a row.
        QTest::newRow("blank and white-space lines skipped, separator-only line kept")
            << QByteArray("a;b\n\n   \n\t\n;\n1;2\n") << ";"
            << "" << Table{{"a", "b"}, {"", ""}, {"1", "2"}};
        // The quotes show that the empty value was meant, so this line is a record where a bare
        // empty line is not.
        QTest::newRow("a qualified empty field is no blank line") << QByteArray("a\n\"\"\n") << ";"
                                                                  << "\"" << Table{{"a"}, {""}};
        QTest::newRow("a qualified blank stays") << QByteArray("a\n\" \"\n") << ";"
                                                 << "\"" << Table{{"a"}, {" "}};
        // The headings set the width: "1" gets two empty cells, and of the five fields the last
        // two are dropped.
        QTest::newRow("short records padded, long records cut")
            << QByteArray("a;b;c\n1\n1;2;3;4;5\n") << ";"
            << "" << Table{{"a", "b", "c"}, {"1", "", ""}, {"1", "2", "3"}};
        // Blank lines are skipped among the rows only. Here the first line gives one empty
        // heading, so the table is one column wide and "1;2" is cut to "1".
        QTest::newRow("blank heading line still gives the headings") << QByteArray("\n1;2\n") << ";"
                                                                     << "" << Table{{""}, {"1"}};
        QTest::newRow("only a heading line") << QByteArray("a;b") << ";"
                                             << "" << Table{{"a", "b"}};
        // Empty input is not refused; it reads like a single empty heading line.
        QTest::newRow("empty bytes: one empty heading") << QByteArray() << ";"
                                                        << "" << Table{{""}};
        QTest::newRow("UTF-8 kept")
            << QByteArray("n\nGr\xC3\xBCn & 'Co'\n") << ";"
            << "" << Table{{"n"}, {QString::fromUtf16(u"Gr\u00FCn & 'Co'")}};
        // The bytes FC, 80 and 9F do not form valid UTF-8, so the text is read as Windows-1252,
        // where 80 is the euro sign.
        QTest::newRow("Windows-1252 read as its letters")
            << QByteArray("n;m\nM\xFCller;\x80 \x9F\n") << ";"
            << "" << Table{{"n", "m"}, {QString::fromUtf16(u"Müller"), QString::fromUtf16(u"€ Ÿ")}};
        // In the last record, four quotes are an opening one, a pair that gives one quote, and a
        // closing one. The CR LF inside the second field is kept as written, not turned into a
        // plain LF.
        QTest::newRow("doubled qualifiers and line breaks in several fields of several records")
            << QByteArray("n;m;o\n\"a\"\"b\";\"c\r\nd\"\"\";e\n\"\"\"\";;\"x\"\n") << ";"
            << "\"" << Table{{"n", "m", "o"}, {"a\"b", "c\r\nd\"", "e"}, {"\"", "", "x"}};
        QTest::newRow("a long record cut, then more records")
            << QByteArray("a;b\n1;2;3;4\n\n5;6\n7\n") << ";"
            << "" << Table{{"a", "b"}, {"1", "2"}, {"5", "6"}, {"7", ""}};
        // The skipped line holds a no-break space, a tab and an em space. The next line is a
        // single two-byte letter and has to stay.
        QTest::newRow("non-ASCII white space is blank, other letters are not")
            << QByteArray("a\n\xC2\xA0\t\xE2\x80\x83\n\xC3\xBC\n") << ";"
            << "" << Table{{"a"}, {QString::fromUtf16(u"ü")}};
        // The second record has three fields, ä, an empty one and €, and is cut to two. The
        // literal is split because a hex escape takes in all hex digits that follow, so the b
        // would become part of it.
        QTest::newRow("own separator of non-ASCII characters")
            << QByteArray(
                   "a\xC2\xA7"
                   "b\n\xC3\xA4\xC2\xA7\xC2\xA7\xE2\x82\xAC\n")
            << QString::fromUtf16(u"§") << "" << Table{{"a", "b"}, {QString::fromUtf16(u"ä"), ""}};
        // Only a mark at the very start is dropped. Later ones stay as U+FEFF, even at the start
        // of a record.
        QTest::newRow("a mark inside the text stays a character")
            << QByteArray(
                   "a;\xEF\xBB\xBF"
                   "b\n\xEF\xBB\xBF;x\n")
            << ";"
            << ""
            << Table{{"a", QChar(0xFEFF) + QStringLiteral("b")}, {QString(QChar(0xFEFF)), "x"}};
        QTest::newRow("qualified heading with a line break")
            << QByteArray("\"a\nb\";c\n1;2\n") << ";"
            << "\"" << Table{{"a\nb", "c"}, {"1", "2"}};
    }
    void readsRecordsAndFields() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, separator);
        QFETCH(QString, qualifier);
        QFETCH(Table, expected);
        const CsvImportReader::Reading reading = CsvImportReader::read(bytes, separator, qualifier);
        // Comes first because a refused reading has an empty table, and the comparison would then
        // hide the real cause.
        QVERIFY(!reading.refused());
        QCOMPARE(asTable(reading.table), expected);
    }

    // A mark picks the encoding and is dropped; without one, UTF-8 or else Windows-1252.
    void decodesByMarkOrElseWesternEuropean_data() {
        using E = CsvImportReader::Encoding;
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<E>("encoding");
        QTest::addColumn<QString>("text");
        // The sample has characters of two, three and four bytes in UTF-8. The last one needs a
        // surrogate pair in UTF-16, so units and characters are not the same in number.
        const QString text = QString::fromUtf16(u"Grün;€\r\n\U0001F600");
        // The size is passed along because the UTF-32 marks contain NUL bytes, at which a plain C
        // string would end. QStringEncoder writes no mark by default, so the one put in front is
        // the only one.
        const auto marked = [&text](const char *mark, int size,
                                    QStringConverter::Encoding e) -> QByteArray {
            QStringEncoder encoder(e);
            return QByteArray(mark, size) + QByteArray(encoder.encode(text));
        };
        QTest::newRow("ASCII") << QByteArray("a;b\n") << E::Utf8 << "a;b\n";
        QTest::newRow("UTF-8 without a mark") << text.toUtf8() << E::Utf8 << text;
        QTest::newRow("UTF-8 mark")
            << marked("\xEF\xBB\xBF", 3, QStringConverter::Utf8) << E::Utf8 << text;
        QTest::newRow("UTF-16 LE mark")
            << marked("\xFF\xFE", 2, QStringConverter::Utf16LE) << E::Utf16LE << text;
        QTest::newRow("UTF-16 BE mark")
            << marked("\xFE\xFF", 2, QStringConverter::Utf16BE) << E::Utf16BE << text;
        // The bytes FF FE 00 00 begin with the UTF-16 mark FF FE. The longer mark has to be tried
        // first, or the text would be taken as UTF-16 starting with a NUL.
        QTest::newRow("UTF-32 LE mark, which begins like UTF-16 LE's")
            << marked("\xFF\xFE\0\0", 4, QStringConverter::Utf32LE) << E::Utf32LE << text;
        QTest::newRow("UTF-32 BE mark")
            << marked("\0\0\xFE\xFF", 4, QStringConverter::Utf32BE) << E::Utf32BE << text;
        // The mark is followed by one full unit for A and a single byte. decode() turns the
        // leftover into U+FFFD, whereas read() refuses such input with CutCharacter.
        QTest::newRow("an odd byte under a UTF-16 mark")
            << QByteArray(
                   "\xFF\xFE"
                   "A\0B",
                   5)
            << E::Utf16LE << QString::fromUtf16(u"A\uFFFD");
        QTest::newRow("Latin-1 letters") << QByteArray(
                                                "M\xFCller; Stra\xDF"
                                                "e")
                                         << E::Windows1252 << QString::fromUtf16(u"Müller; Straße");
        // Windows-1252 assigns no character to 81, which comes out as U+0081 instead of being
        // lost.
        QTest::newRow("Windows-1252's own letters in 0x80 to 0x9F")
            << QByteArray("\x80 \x8A \x9F \x81") << E::Windows1252
            << QString::fromUtf16(u"€ Š Ÿ \u0081");
        // C3 BC alone would be ü in UTF-8, but DF has nothing after it to complete it. The choice
        // holds for the whole text, so those two bytes become Ã and ¼.
        QTest::newRow("one bad byte makes all of it Western European, UTF-8 before it too")
            << QByteArray("Gr\xC3\xBC\xDF") << E::Windows1252 << QString::fromUtf16(u"GrÃ¼ß");
        // E2 82 are the first two of the three bytes of the euro sign. An incomplete end makes the
        // text invalid UTF-8, like a bad byte in the middle.
        QTest::newRow("a sequence cut off at the end")
            << QByteArray("abc\xE2\x82") << E::Windows1252 << QString::fromUtf16(u"abcâ‚");
        // The decoding goes in slices of 256 KiB; a character across the first edge is whole.
        const QByteArray ascii(256 * 1024 - 2, 'a');
        // The ASCII part is 262142 bytes long and the edge lies at 262144, so two of the
        // character's four bytes fall on either side. Slices decoded separately would spoil it.
        QTest::newRow("UTF-8 across a slice edge")
            << ascii + "\xF0\x9F\x98\x80z" << E::Utf8
            << QString::fromLatin1(ascii) + QString::fromUtf16(u"\U0001F600z");
        // The bad byte is at offset 524284, in the second slice. The first slice is valid UTF-8 by
        // itself and must not settle the encoding.
        QTest::newRow("Windows-1252 after a long ASCII start")
            << ascii + ascii + "\xE4" << E::Windows1252
            << QString::fromLatin1(ascii + ascii) + QString::fromUtf16(u"ä");
    }
    void decodesByMarkOrElseWesternEuropean() {
        QFETCH(QByteArray, bytes);
        QFETCH(CsvImportReader::Encoding, encoding);
        QFETCH(QString, text);
        const CsvImportReader::Decoded decoded = CsvImportReader::decode(bytes);
        QCOMPARE(decoded.encoding, encoding);
        // The decoded text is held as UTF-8 bytes, whatever the source encoding was.
        QCOMPARE(decoded.text, text.toUtf8());
    }

    // A NUL character, a qualifier left open or a character cut off under a UTF-16 or UTF-32
    // mark refuses the whole text at the line it is in.
    void refusesNulsAndOpenQualifiers_data() {
        using T = CsvImportReader::Trouble;
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("qualifier");
        QTest::addColumn<T>("trouble");
        QTest::addColumn<int>("line");
        // The sizes are given in full because a QByteArray made from a bare literal would end at
        // the first NUL. Lines count from 1, the heading line included.
        QTest::newRow("NUL in the heading")
            << QByteArray("a\0b\n1\n", 6) << "" << T::NulCharacter << 1;
        QTest::newRow("NUL after CR LF lines")
            << QByteArray("a\r\nb\r\n\0", 7) << "" << T::NulCharacter << 3;
        QTest::newRow("NUL after CR lines")
            << QByteArray("a\rb\r\0", 5) << "" << T::NulCharacter << 3;
        QTest::newRow("NUL inside a qualified value")
            << QByteArray("a\n\"x\ny\0\"\n", 9) << "\"" << T::NulCharacter << 3;
        // Without a mark these bytes are valid UTF-8 with a NUL after each letter. They are
        // refused rather than guessed to be UTF-16.
        QTest::newRow("UTF-16 without a mark")
            << QByteArray("N\0a\0;\0b\0", 8) << "" << T::NulCharacter << 1;
        QTest::newRow("UTF-16 LE mark, an odd byte after the last line")
            << QByteArray(
                   "\xFF\xFEn\0;\0m\0\n\0"
                   "a\0;\0b\0\r\0\n\0"
                   "x",
                   21)
            << "" << T::CutCharacter << 3;
        // The leftover byte is itself a zero, yet it counts as half a character and not as a NUL.
        QTest::newRow("UTF-16 BE mark, an odd byte in the heading")
            << QByteArray("\xFE\xFF\0n\0;\0", 7) << "" << T::CutCharacter << 1;
        QTest::newRow("UTF-32 LE mark, a unit cut short in line 2")
            << QByteArray(
                   "\xFF\xFE\0\0n\0\0\0\n\0\0\0"
                   "a\0",
                   14)
            << "" << T::CutCharacter << 2;
        // The line reported is the one where the quote opens, not the end of the text, where its
        // absence is noticed.
        QTest::newRow("double quote left open in line 3")
            << QByteArray("n;m\na;b\n\"open;x\ny;z\n") << "\"" << T::UnclosedQualifier << 3;
        QTest::newRow("no qualifier: the double quote left open")
            << QByteArray("n;m\na;b\n\"open;x\ny;z\n") << "" << T::UnclosedQualifier << 3;
        QTest::newRow("qualifier as the last byte")
            << QByteArray("n\n\"") << "\"" << T::UnclosedQualifier << 2;
        QTest::newRow("apostrophe left open after a value over two lines")
            << QByteArray("n\r\n'a\r\nb'\r\n'c\r\nd\r\n") << "'" << T::UnclosedQualifier << 4;
        QTest::newRow("an open qualifier in the heading")
            << QByteArray("'n\n1\n") << "'" << T::UnclosedQualifier << 1;
    }
    void refusesNulsAndOpenQualifiers() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, qualifier);
        QFETCH(CsvImportReader::Trouble, trouble);
        QFETCH(int, line);
        const CsvImportReader::Reading reading =
            CsvImportReader::read(bytes, QStringLiteral(";"), qualifier);
        QCOMPARE(reading.trouble, trouble);
        QCOMPARE(reading.line, line);
        // A refusal hands out no partial table, not even the headings or the records before the
        // trouble.
        QCOMPARE(reading.table, CsvTable{});
    }

    // A long reading says how far it is, and stops when told to with nothing read.
    void reportsProgressAndStops() {
        // About three million bytes are enough for several progress reports. Each record has a
        // doubled quote, so the comparison below also covers values that need rewriting.
        QByteArray bytes("n;m\n");
        for (int i = 0; bytes.size() < 3'000'000; ++i)
            bytes += QByteArray::number(i) + ";\"x\"\"y\"\n";
        const QString separator = QStringLiteral(";"), qualifier = QStringLiteral("\"");
        // Read without a callback, as the reference for the reading that reports.
        const CsvTable whole = CsvImportReader::read(bytes, separator, qualifier).table;
        QCOMPARE(whole.cell(whole.rowCount() - 1, 1), QStringLiteral("x\"y"));

        QList<qint64> done;
        QSet<qint64> totals;
        const CsvImportReader::Reading reported =
            CsvImportReader::read(bytes, separator, qualifier, [&](qint64 d, qint64 total) {
                done << d;
                totals << total;
                return true;
            });
        QCOMPARE(reported.trouble, CsvImportReader::Trouble::None);
        QCOMPARE(reported.table, whole);
        // How often progress is reported is left open; the test asks for at least three reports
        // that never go backwards.
        QVERIFY(done.size() >= 3);
        QVERIFY(std::is_sorted(done.begin(), done.end()));
        // A set with one element shows that the total was the size of the input in every report.
        QCOMPARE(totals, QSet<qint64>{bytes.size()});
        QCOMPARE(done.last(), bytes.size());

        int answers = 0;
        // The callback answers true once and then false. Exactly two answers mean that the reader
        // stopped at the first refusal and did not ask again.
        const CsvImportReader::Reading stopped = CsvImportReader::read(
            bytes, separator, qualifier, [&](qint64, qint64) { return ++answers < 2; });
        QCOMPARE(answers, 2);
        QCOMPARE(stopped.trouble, CsvImportReader::Trouble::Stopped);
        QVERIFY(stopped.refused());
        // The records read before the stop are not handed out.
        QCOMPARE(stopped.table, CsvTable{});
    }

    // Files written by a spreadsheet-style writer (Python's csv) read back cell for cell.
    void readsWhatAnotherWriterWrote_data() {
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("lineTerminator");
        // Kept as text because it is passed on as a program argument, like the two before it.
        QTest::addColumn<QString>("quoting");  // Python's csv.QUOTE_MINIMAL 0, QUOTE_ALL 1
        QTest::newRow("comma, CR LF, quoted where needed") << ","
                                                           << "\r\n"
                                                           << "0";
        QTest::newRow("semicolon, LF, quoted where needed") << ";"
                                                            << "\n"
                                                            << "0";
        // A bare line feed is no line end to this writer, so it would leave it unquoted.
        QTest::newRow("tab, CR, all quoted") << "\t"
                                             << "\r"
                                             << "1";
    }
    void readsWhatAnotherWriterWrote() {
        QFETCH(QString, delimiter);
        QFETCH(QString, lineTerminator);
        QFETCH(QString, quoting);
        const QString path =
            testsupport::freshDir(QStringLiteral("csv")) + QStringLiteral("/w.csv");
        // Together the cells hold a semicolon, a comma, a tab, quotes, a line feed, outer blanks
        // and an empty first field, so under each delimiter some cell contains that delimiter.
        const Table cells{{"Name", "Fee", "Note"},
                          {"Gas; \"Grün\"", "1,5", "two\nlines"},
                          {"", " padded ", "tab\there, comma, semi;"}};
        QJsonArray rows;
        for (const QStringList &row : cells)
            rows.append(QJsonArray::fromStringList(row));
        // newline='' keeps Python from translating line ends, so the file holds exactly the
        // terminator asked for. The cells travel as one JSON argument, which carries their quotes
        // and line feeds intact.
        const testsupport::ProgramRun python = testsupport::runPython(
            QStringLiteral("import csv,json,sys\n"
                           "rows=json.loads(sys.argv[2])\n"
                           "with open(sys.argv[1],'w',encoding='utf-8',newline='') as f:\n"
                           "  csv.writer(f,delimiter=sys.argv[3],lineterminator=sys.argv[4],"
                           "quoting=int(sys.argv[5])).writerows(rows)\n"),
            {path, QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact)), delimiter,
             lineTerminator, quoting},
            20000);
        // When Python could not run, its error is shown here, before the missing file would fail
        // the test less clearly.
        QVERIFY2(python.ok, qPrintable(python.error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(asTable(CsvImportReader::read(bytes, delimiter, QStringLiteral("\"")).table),
                 cells);
        // No qualifier reads the double quotes as RFC 4180 has them.
        QCOMPARE(asTable(CsvImportReader::read(bytes, delimiter, QString()).table), cells);
    }

    // The fixture files in tests/fixtures/csv: their encodings, quotes and separators.
    void readsTheFixtureFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("qualifier");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        // The bottom right cell would differ if a separator or a line end had been read wrongly
        // and shifted the cells.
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
        // The source folder is built in as a string literal, so the files are found from whatever
        // folder the test is started in.
        QFile input(QStringLiteral(PACTILO_SOURCE_DIR "/tests/fixtures/csv/") + file);
        QVERIFY2(input.open(QIODevice::ReadOnly), qPrintable(input.fileName()));
        const CsvTable table = CsvImportReader::read(input.readAll(), separator, qualifier).table;
        // The counts come first, since the position of the last cell is worked out from them and
        // has to exist in the table.
        QCOMPARE(table.columnCount(), columns);
        QCOMPARE(table.rowCount(), rows);
        QCOMPARE(table.cell(rows - 1, columns - 1), lastCell);
    }
};
PACTILO_TEST_CLASS(CsvImportReaderTest)

#include "CsvImportReaderTest.moc"
