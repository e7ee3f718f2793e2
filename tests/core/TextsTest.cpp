/*
 * Covers the text tables and the small string and date functions built around them. TextsTest
 * reads the shipped tables and a folder of fixture tables, following a request from language tag
 * to table and then to built-in English. TextFunctionsTest feeds the pure functions rows of input
 * and expected output, date functions included. TextsUserLanguageTest repeats the lookups for a
 * German user and skips itself in another environment, since TextsTest expects the user's language
 * to be English. The first test in both table classes must stay first, because it is meant to
 * trigger the initial read of the tables.
 */
#include <QKeySequence>
#include <QtTest/QtTest>
#include <thread>
#include <vector>

#include "support/TestSupport.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

using Texts::Id;

namespace {

// A folder of tables: de in two files (one with a key the program does not know and a value
// that is no text), pt and pt-BR, and a language whose only file is broken.
QString fixtureTables() {
    // A fresh folder keeps tables of an earlier run from adding languages or keys.
    const QString root = testsupport::freshDir(QStringLiteral("tables"));
    testsupport::writeFile(root + QStringLiteral("/de/a.json"),
                           R"json({"PrintingLanguage.langPrint": "Drucken"})json");
    // The number under langPage must be treated like a missing key, and the unknown key must not
    // disturb langClose beside it.
    testsupport::writeFile(root + QStringLiteral("/de/b.json"), R"json({
        "PrintingLanguage.langClose": "Schließen",
        "PrintingLanguage.langPage": 5,
        "Nowhere.langNothing": "x"})json");
    testsupport::writeFile(root + QStringLiteral("/pt/t.json"),
                           R"json({"PrintingLanguage.langPrint": "Imprimir (pt)"})json");
    // pt and pt-BR give the same key different texts, so a result shows which of the two tables
    // was used.
    testsupport::writeFile(root + QStringLiteral("/pt-BR/t.json"),
                           R"json({"PrintingLanguage.langPrint": "Imprimir (pt-BR)"})json");
    // The text stops inside a key, so it is not valid JSON. Reading it logs a warning, which the
    // tests using this folder have to announce beforehand.
    testsupport::writeFile(root + QStringLiteral("/xx/t.json"), "{\"PrintingLanguage.lang");
    return root;
}

}  // namespace

class TextsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // First, so that the tables are first read here: report workers may be the first callers.
    void gettersMayBeCalledFromThreads() {
        // Odd rounds ask for German and even rounds for the user's language, so different tables
        // are requested at the same time.
        const auto texts = [](int round) -> QString {
            return PrintingLanguage::langPage(round % 2 ? QStringLiteral("de") : QString()) +
                   PrintingLanguage::langAppName();
        };
        // Sized before the threads start: the vector is not reallocated while they run, and a
        // thread writes just its own element.
        std::vector<QString> results(8);
        std::vector<std::thread> threads;
        // round is captured by value because the loop variable moves on while a thread may not
        // have read it yet.
        for (int round = 0; round < 8; ++round)
            threads.emplace_back([&, round] { results[round] = texts(round); });
        for (std::thread &thread : threads)
            thread.join();
        // The same calls are repeated on this thread; a text read from a half-built table would
        // differ.
        for (int round = 0; round < 8; ++round)
            QCOMPARE(results[round], texts(round));
    }

    // The languages are listed without reading a table; a tag's table is the one read.
    void shippedLanguagesAreTheTablesRead() {
        // The listing and the loaded set must name the same languages, otherwise a language could
        // be offered without its texts.
        QCOMPARE(Texts::tableLanguages(), Texts::shippedTables().languages());
        // English is absent from the list although it is available, since its texts are built in.
        QCOMPARE(Texts::tableLanguages(), QStringList{QStringLiteral("de")});
        QCOMPARE(Texts::userLanguage(), QStringLiteral("en"));
        Texts::readUserTable();  // the built-in English needs none
        QCOMPARE(PrintingLanguage::langPrint(), QStringLiteral("Print"));
        // No table exists for de-AT, so the region is dropped and the German table answers.
        QCOMPARE(PrintingLanguage::langPrint(QStringLiteral("de-AT")), QStringLiteral("Drucken"));
    }

    // Tags may use a hyphen or an underscore and either case: "DE-de" and "de_CH" both reach the
    // table for de. An unknown language gets English.
    void explicitLanguageSelectsItsTable_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("print");
        QTest::addColumn<QString>("page");
        const QString de = QStringLiteral("Drucken");
        const QString en = QStringLiteral("Print");
        QTest::newRow("de") << "de" << de << "Seite ";
        QTest::newRow("de-AT") << "de-AT" << de << "Seite ";
        QTest::newRow("de_CH") << "de_CH" << de << "Seite ";
        QTest::newRow("capitals") << "DE-de" << de << "Seite ";
        QTest::newRow("en") << "en" << en << "Page ";
        QTest::newRow("unknown") << "fr-FR" << en << "Page ";
        // A region without a language must not be taken for German, although "DE" looks like its
        // tag.
        QTest::newRow("no language but a region") << "-DE" << en << "Page ";
    }
    void explicitLanguageSelectsItsTable() {
        QFETCH(QString, language);
        QFETCH(QString, print);
        QFETCH(QString, page);
        QCOMPARE(PrintingLanguage::langPrint(language), print);
        QCOMPARE(PrintingLanguage::langPage(language), page);  // blanks kept
    }

    void textsKeepTheirExactForm() {
        // An empty text is a valid entry here and must come back empty, not replaced by its key or
        // some other filler.
        QCOMPARE(PrintingLanguage::langPageSize(QStringLiteral("en")), QString());
        // The leading blank and the spelling are part of the text, so neither may be tidied on the
        // way out.
        QCOMPARE(LanguageImport::langEntriesImported(QStringLiteral("en")),
                 QStringLiteral(" Entries imported succesfull"));
        QCOMPARE(PrintingLanguage::langPageFormat(QStringLiteral("en")),
                 QStringLiteral("US Letter (8.5x11\")\nDIN A4 (210x297 mm)"));
        // An id's key is the class and the text name joined by a dot, which is the form the JSON
        // tables use.
        QCOMPARE(Texts::key(Id::PrintingLanguage_langPage), "PrintingLanguage.langPage");
        QCOMPARE(Texts::key(Id::LanguageExport_langExportFileSuccess),
                 "LanguageExport.langExportFileSuccess");
    }

    // Ids travel as int and are cast back in the test, which spares registering the enum as a
    // metatype. inTable tells a text found in a table from the English fallback, which text()
    // alone does not reveal.
    void tablesFallBackToEnglish_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("inTable");
        const int print = int(Id::PrintingLanguage_langPrint);
        QTest::newRow("first file") << "de" << print << "Drucken" << true;
        QTest::newRow("second file")
            << "de" << int(Id::PrintingLanguage_langClose) << "Schließen" << true;
        // langOptions is in neither German file, so its English text is returned and contains()
        // says false.
        QTest::newRow("key missing")
            << "de" << int(Id::PrintingLanguage_langOptions) << "Options" << false;
        QTest::newRow("value no text")
            << "de" << int(Id::PrintingLanguage_langPage) << "Page " << false;
        // The exact tag is tried first, then the language without its region: pt-PT has no table
        // and ends at pt, while pt-BR has its own.
        QTest::newRow("base language") << "pt-PT" << print << "Imprimir (pt)" << true;
        QTest::newRow("exact tag first") << "pt-BR" << print << "Imprimir (pt-BR)" << true;
        QTest::newRow("exact tag, underscore") << "pt_BR" << print << "Imprimir (pt-BR)" << true;
        // A language whose only file cannot be read behaves like one without a table.
        QTest::newRow("broken table") << "xx" << print << "Print" << false;
        QTest::newRow("no table") << "fr" << print << "Print" << false;
    }
    void tablesFallBackToEnglish() {
        QFETCH(QString, language);
        QFETCH(int, id);
        QFETCH(QString, expected);
        QFETCH(bool, inTable);
        // Must come before the tables are built. QTest also fails a row if the announced warning
        // does not arrive, so the broken file has to be reported even when the row asks for
        // another language.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("xx/t.json")));
        const Texts::TableSet tables(fixtureTables());
        QCOMPARE(tables.text(Id(id), language), expected);
        QCOMPARE(tables.contains(Id(id), language), inTable);
    }

    // The result is the tag of the table that will serve the user, not the tag asked for: pt-PT
    // becomes pt and de_CH.UTF-8 becomes de.
    void preferredLanguagesChooseTheFirstWithATable_data() {
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QString>("language");
        QTest::newRow("none") << QStringList{} << "en";
        QTest::newRow("de") << QStringList{"de"} << "de";
        QTest::newRow("de-AT") << QStringList{"de-AT"} << "de";
        QTest::newRow("de_CH with encoding") << QStringList{"de_CH.UTF-8"} << "de";
        // fr-FR has no table, so the search moves on instead of settling for English at once.
        QTest::newRow("first without a table skipped") << QStringList{"fr-FR", "de-DE"} << "de";
        // English needs no table and still ends the search; otherwise a user who prefers en-GB
        // would get German, the second choice.
        QTest::newRow("English is built in") << QStringList{"en-GB", "de"} << "en";
        QTest::newRow("C locale") << QStringList{"C"} << "en";
        QTest::newRow("nothing known") << QStringList{"fr", "it"} << "en";
        QTest::newRow("exact before base") << QStringList{"pt-BR"} << "pt-BR";
        QTest::newRow("base") << QStringList{"pt-PT"} << "pt";
    }
    void preferredLanguagesChooseTheFirstWithATable() {
        QFETCH(QStringList, preferred);
        QFETCH(QString, language);
        // The fixture folder holds the broken table here too, so its warning is expected in this
        // test as well.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("xx/t.json")));
        const Texts::TableSet tables(fixtureTables());
        QCOMPARE(tables.languageFor(preferred), language);
    }
};

// Table-driven checks of functions that turn one value into another. Apart from the default-locale
// test, which restores what it changes, no state passes from one test to the next.
class TextFunctionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A line feed, a carriage return and the pair of both each count as one break. A break at the
    // very end closes the last entry rather than opening a new one, which sets this apart from
    // QString::split().
    void splitEntries_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("one") << "None" << QStringList{"None"};
        QTest::newRow("line feeds") << "a\nb\nc" << QStringList{"a", "b", "c"};
        QTest::newRow("carriage returns") << ";\r,\r|\rTAB" << QStringList{";", ",", "|", "TAB"};
        // Treating the two characters separately would put an empty entry between "a" and "b".
        QTest::newRow("CR LF is one break") << "a\r\nb" << QStringList{"a", "b"};
        QTest::newRow("mixed") << "a\rb\nc" << QStringList{"a", "b", "c"};
        QTest::newRow("empty entry inside") << "a\n\nb" << QStringList{"a", "", "b"};
        QTest::newRow("no empty last entry") << "a\nb\n" << QStringList{"a", "b"};
        // Just the final break is absorbed: the first ends "a", the second ends an empty entry,
        // which gives two.
        QTest::newRow("empty entry before the end") << "a\n\n" << QStringList{"a", ""};
        // One break closes one empty entry, whereas an empty text has no entries at all.
        QTest::newRow("only a break") << "\r" << QStringList{""};
        QTest::newRow("blanks kept") << " a \n b " << QStringList{" a ", " b "};
    }
    void splitEntries() {
        QFETCH(QString, text);
        QFETCH(QStringList, entries);
        QCOMPARE(Texts::splitEntries(text), entries);
    }

    void lineListsKeepTheirPositions() {
        // The format list is chosen by position, so both languages need two entries with the
        // metric size second.
        const QStringList formats =
            Texts::splitEntries(PrintingLanguage::langPageFormat(QStringLiteral("en")));
        QCOMPARE(formats.size(), 2);
        QCOMPARE(formats.at(1), QStringLiteral("DIN A4 (210x297 mm)"));
        const QStringList german =
            Texts::splitEntries(PrintingLanguage::langPageFormat(QStringLiteral("de")));
        QCOMPARE(german.size(), 2);
        QVERIFY(german.at(1).contains(QStringLiteral("mm")));
    }

    // One occurrence is replaced, the first, and letter case matters. A text without the
    // placeholder comes back unchanged.
    void fillFirst_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("filled");
        QTest::newRow("XX") << "Data was seved to export file <XX>"
                            << "XX"
                            << "/tmp/a b.csv"
                            << "Data was seved to export file </tmp/a b.csv>";
        QTest::newRow("##") << "Record number «##» was saved"
                            << "##"
                            << "12 • A&&B"
                            << "Record number «12 • A&&B» was saved";
        QTest::newRow("first only") << "XX and XX"
                                    << "XX"
                                    << "v"
                                    << "v and XX";
        // The inserted value contains the placeholder twice. Searching it again would alter the
        // result or never finish, so four characters must remain.
        QTest::newRow("value not searched again") << "XX"
                                                  << "XX"
                                                  << "XXXX"
                                                  << "XXXX";
        // A value may itself look like the other placeholder. A later fill for XX would then hit
        // the inserted text first, so the order of two fills matters to the caller.
        QTest::newRow("value holds the other") << "«##» XX"
                                               << "##"
                                               << "XX"
                                               << "«XX» XX";
        QTest::newRow("no placeholder") << "Remove entry?"
                                        << "XX"
                                        << "v"
                                        << "Remove entry?";
        QTest::newRow("small letters are no placeholder") << "xx"
                                                          << "XX"
                                                          << "v"
                                                          << "xx";
        QTest::newRow("empty value") << "<XX>"
                                     << "XX"
                                     << ""
                                     << "<>";
        QTest::newRow("only the other") << "«##»"
                                        << "XX"
                                        << "v"
                                        << "«##»";
    }
    void fillFirst() {
        QFETCH(QString, text);
        QFETCH(QString, placeholder);
        QFETCH(QString, value);
        QFETCH(QString, filled);
        QCOMPARE(Texts::fillFirst(text, placeholder, value), filled);
        // Runs the row through the matching shortcut as well. Anything but XX goes to fillHash(),
        // so a row with a third placeholder would need a branch of its own.
        QCOMPARE(placeholder == QLatin1String("XX") ? Texts::fillXX(text, value)
                                                    : Texts::fillHash(text, value),
                 filled);
    }

    // Just the colon goes; the blank after it stays, so "Termination Date: " still ends in a
    // blank.
    void withoutFirstColon_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("trailing blank stays") << "Termination Date: "
                                              << "Termination Date ";
        QTest::newRow("first only") << "a:b:c"
                                    << "ab:c";
        QTest::newRow("no colon") << "Sum"
                                  << "Sum";
        QTest::newRow("at the start") << ":x"
                                      << "x";
        QTest::newRow("empty") << ""
                               << "";
    }
    void withoutFirstColon() {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(Texts::withoutFirstColon(text), result);
    }

    // Comparison ignores case, including that of umlauts, but not blanks: "None " and "None" are
    // different texts.
    void sameText_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("capitals") << "None"
                                  << "NONE" << true;
        QTest::newRow("umlauts") << "Ändern"
                                 << "ändern" << true;
        QTest::newRow("equal") << "TRUE"
                               << "TRUE" << true;
        QTest::newRow("empty") << ""
                               << "" << true;
        QTest::newRow("blank differs") << "None"
                                       << "None " << false;
        QTest::newRow("different") << "TRUE"
                                   << "1" << false;
    }
    void sameText() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(Texts::sameText(a, b), same);
        // Swapping the arguments must not change the answer, so a row covers both orders.
        QCOMPARE(Texts::sameText(b, a), same);
    }

    // An ampersand marks an access key in Qt labels, and a doubled one is shown as a single
    // character. Doubling is unconditional, so "A&&B" becomes "A&&&&B"; applying the function
    // twice would therefore show too many.
    void mnemonicFormShowsEveryAmpersand_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("form");
        QTest::newRow("one") << "Miller & Sons"
                             << "Miller && Sons";
        QTest::newRow("before a letter") << "A&B"
                                         << "A&&B";
        QTest::newRow("already double") << "A&&B"
                                        << "A&&&&B";
        QTest::newRow("at the end") << "AT&"
                                    << "AT&&";
        QTest::newRow("none") << "Insurance"
                              << "Insurance";
        QTest::newRow("empty") << ""
                               << "";
    }
    void mnemonicFormShowsEveryAmpersand() {
        QFETCH(QString, name);
        QFETCH(QString, form);
        QCOMPARE(Texts::mnemonicForm(name), form);
        // Qt takes no access key from the form.
        QVERIFY(QKeySequence::mnemonic(Texts::mnemonicForm(name)).isEmpty());
    }

    // Keeps the locale's order and separators but writes the year in full. With two digits, 2069
    // and 1969 would look alike.
    void shortDateHasFourYearDigits_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates)
                               << QDate(2024, 3, 5) << "3/5/2024";
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << QDate(2024, 3, 5)
                               << "05.03.2024";
        QTest::newRow("de_CH") << QLocale(QLocale::German, QLocale::Switzerland)
                               << QDate(1999, 12, 31) << "31.12.1999";
        QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom)
                               << QDate(2069, 1, 2) << "02/01/2069";
        QTest::newRow("already four digits")
            << QLocale(QLocale::Swedish, QLocale::Sweden) << QDate(2024, 3, 5) << "2024-03-05";
        // An invalid date gives an empty text, so callers get a blank instead of a made-up date.
        QTest::newRow("invalid") << QLocale(QLocale::German, QLocale::Germany) << QDate() << "";
    }
    void shortDateHasFourYearDigits() {
        QFETCH(QLocale, locale);
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(Texts::shortDate(date, locale), text);
        // Reads the text back with the same pattern, which proves that no part of the date was
        // lost. An invalid date has no text to read.
        if (date.isValid())
            QCOMPARE(locale.toDate(text, Texts::shortDateFormat(locale)), date);
    }

    // The formatter reads the pattern once; every locale Qt knows must still get QLocale's text.
    void shortDateFormatterWritesWhatQLocaleWrites_data() {
        // No expected text is listed, since it depends on the locale and is taken from
        // shortDate(). The years sit on both sides of the four-digit range, where padding and
        // width change; 10000 is a leap year, so its 29 February is valid.
        QTest::addColumn<QDate>("date");
        QTest::newRow("one-digit day and month") << QDate(2024, 3, 5);
        QTest::newRow("two-digit day and month") << QDate(1999, 12, 31);
        QTest::newRow("first four-digit year") << QDate(1000, 1, 1);
        QTest::newRow("three-digit year") << QDate(999, 7, 9);
        QTest::newRow("last four-digit year") << QDate(9999, 10, 10);
        QTest::newRow("five-digit year") << QDate(10000, 2, 29);
        QTest::newRow("invalid") << QDate();
    }
    void shortDateFormatterWritesWhatQLocaleWrites() {
        QFETCH(QDate, date);
        const QList<QLocale> locales = QLocale::matchingLocales(
            QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
        // An empty or short list would let the loop below pass without having compared much.
        QVERIFY(locales.size() > 100);
        for (const QLocale &locale : locales) {
            const Texts::ShortDateFormatter formatter(locale);
            // The formatter must start from the same pattern as shortDateFormat(), otherwise equal
            // texts for one date could be a coincidence.
            QCOMPARE(formatter.pattern(), Texts::shortDateFormat(locale));
            const QString ours = formatter.format(date);
            const QString theirs = Texts::shortDate(date, locale);
            // The message names the locale and both texts, as one data row runs through the whole
            // list of locales.
            QVERIFY2(ours == theirs, qPrintable(locale.name() + QStringLiteral(": ") + ours +
                                                QStringLiteral(" instead of ") + theirs));
        }
    }

    // Numeric texts are read by the order of the format's pieces; anything else goes to QLocale.
    void parseDateReadsNumericTextsInTheFormatsOrder_data() {
        // An invalid QDate as the expected value means that the text must be refused.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QDate>("date");
        const QDate march15(2021, 3, 15);
        // QTest turns the const char * format into a QString for its column, so the rows can use
        // plain literals.
        const auto add = [](const char *name, const QString &text, const char *format,
                            const QDate &date) { QTest::newRow(name) << text << format << date; };
        add("month first", "3/15/2021", "M/d/yyyy", march15);
        add("day first", "15.03.2021", "dd.MM.yyyy", march15);
        add("year first", "2021-03-15", "yyyy-MM-dd", march15);
        add("blanks around", " 15.3.2021\t", "dd.MM.yyyy", march15);
        // Separators in the text need not match the format; what counts is three numbers in the
        // format's order. "15 / 3 -- 2021" still yields day, month and year.
        add("any separators", "15 / 3 -- 2021", "dd.MM.yyyy", march15);
        add("separators unlike the format", "15/3/2021", "dd.MM.yyyy", march15);
        add("leading zeros", "0015.003.2021", "dd.MM.yyyy", march15);
        // Two-digit years turn at 70: 69 becomes 2069 and 70 becomes 1970. The number of digits
        // typed decides this, not whether the format says yy or yyyy.
        add("two-digit year 69", "1.2.69", "d.M.yy", QDate(2069, 2, 1));
        add("two-digit year 70", "1.2.70", "d.M.yyyy", QDate(1970, 2, 1));
        add("one-digit year", "1.2.5", "d.M.yyyy", QDate(2005, 2, 1));
        // Years of one, two or four digits are read; three or five are refused instead of being
        // guessed at.
        add("three-digit year", "1.2.205", "d.M.yyyy", QDate());
        add("five-digit year", "1.2.20205", "d.M.yyyy", QDate());
        // Read in the format's order this is month 2021, day 3, year 15, which does not exist. The
        // order is not changed to suit the text.
        add("ISO against a month-first format", "2021-03-15", "M/d/yyyy", QDate());
        add("no such day", "2/30/2021", "M/d/yyyy", QDate());
        // The number exceeds a 32-bit int, so it must be refused rather than wrap to some
        // plausible day.
        add("number too large", "99999999999.3.2021", "d.M.yyyy", QDate());
        add("two parts", "15.3", "dd.MM.yyyy", QDate());
        add("four parts", "15.3.2021.1", "dd.MM.yyyy", QDate());
        add("letters after", "15.3.2021x", "dd.MM.yyyy", QDate());
        add("separator first", "/15.3.2021", "dd.MM.yyyy", QDate());
        // U+0663 is the Arabic-Indic digit three. It is not read as a number, which leaves 15 and
        // 2021, too few parts for a date.
        add("other digits are separators", QString::fromUtf8("15.\u0663.2021"), "dd.MM.yyyy",
            QDate());
        add("empty", "", "dd.MM.yyyy", QDate());
        // Letters make the text non-numeric, so QLocale reads the month name.
        add("named month, through QLocale", "15 Mar 2021", "d MMM yyyy", march15);
    }

    void parseDateReadsNumericTextsInTheFormatsOrder() {
        QFETCH(QString, text);
        QFETCH(QString, format);
        // QTEST compares with the "date" column directly. The locale is fixed to US English so
        // that "Mar" is recognised on any desktop.
        QTEST(Texts::parseDate(text, QLocale(QLocale::English, QLocale::UnitedStates), format),
              "date");
    }

    void shortDateFollowsTheDefaultLocale() {
        // A default-constructed QLocale copies the current default, which is what gets restored
        // below.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString text = Texts::shortDate(QDate(2030, 7, 1));
        // Restored before comparing, because a failing QCOMPARE returns at once and would leave
        // German as the default for later tests.
        QLocale::setDefault(before);
        QCOMPARE(text, QStringLiteral("01.07.2030"));
    }
};

// Its ctest entry runs with LANGUAGE=de (PACTILO_TEST_LANGUAGE), as on a German desktop.
class TextsUserLanguageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // QSKIP in initTestCase() skips the whole class. The comparison is exact, so a value such
        // as "de_DE" skips it too.
        if (qgetenv("LANGUAGE") != "de")
            QSKIP("needs LANGUAGE=de from its ctest entry");
    }

    // First, so that the table is first read here: a start reads it on a thread of its own
    // while the main thread may already ask for texts.
    void userTableReadOnAThreadServesEveryCaller() {
        std::thread reader(Texts::readUserTable);
        // Asked while the reader may still be at work: the answer must be German, not the built-in
        // English of a table that has yet to arrive.
        const QString print = PrintingLanguage::langPrint();
        // Joined before the first check, because a failing QCOMPARE returns from the function, and
        // destroying a std::thread that is still joinable ends the program.
        reader.join();
        QCOMPARE(print, QStringLiteral("Drucken"));
        Texts::readUserTable();  // once read, nothing changes
        QCOMPARE(LanguageImport::langTrue(), QStringLiteral("WAHR"));
    }

    void emptyArgumentIsTheDesktopLanguage() {
        // LANGUAGE=de selects the table here, and the calls below omit the tag to show that they
        // follow it.
        QCOMPARE(Texts::userLanguage(), QStringLiteral("de"));
        QCOMPARE(PrintingLanguage::langPrint(), QStringLiteral("Drucken"));
        QCOMPARE(LanguageImport::langTrue(), QStringLiteral("WAHR"));
        // Omitting the tag must give the same text as naming the user's language.
        QCOMPARE(LanguageExport::langExportTitle(), LanguageExport::langExportTitle("de"));
        // An explicit tag still wins.
        QCOMPARE(PrintingLanguage::langPrint(QStringLiteral("en")), QStringLiteral("Print"));
    }
};

PACTILO_TEST_CLASS(TextsTest)
PACTILO_TEST_CLASS(TextFunctionsTest)
PACTILO_TEST_CLASS(TextsUserLanguageTest)
#include "TextsTest.moc"
