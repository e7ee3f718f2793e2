/*
 * Checks the way from CSV cell texts to rows of the contract database. The first class gives
 * single cells to CsvImport::ValueRules under several locales and needs no database. The second
 * hands whole preview rows to CsvImport::ImportContracts and compares both the returned Outcome
 * and the content of the SQLite file. Its tests share the global connection Module1::MyDB, which
 * is rebuilt with a few fixed categories and one partner before each test and dropped after it.
 * Results are read over a separate connection, so only committed data counts as written.
 */
#include <QDir>
#include <QtTest/QtTest>

#include "core/ContractIds.h"
#include "core/DatabaseSetup.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "importexport/CsvImportContracts.h"
#include "support/TestSupport.h"

namespace {

using Rows = QList<QStringList>;

// 16 cells: the given ones from position 0 on, the rest empty.
QStringList row(const QStringList &cells) {
    QStringList out = cells;
    // Field positions used below run from 0 to 15. A longer list passes through uncut.
    while (out.size() < 16)
        out << QString();
    return out;
}

// Categories 1 "Auto", 2 "Ärzte", 4 "auto" (a duplicate of 1 by letter case); partner 7
// "Stadtwerke".
void fillDatabase() {
    // The connection is dropped before its folder is removed, because Windows does not delete a
    // file that is still open. Numbered contract folders from an earlier test go as well; left in
    // place they would raise the ids the next import gives out.
    Module1::MyDB.reset();
    QDir(Module1::DataFolderPath()).removeRecursively();
    // A failing QVERIFY returns from this helper only, but Qt Test then skips the test function,
    // because the failure happened during init().
    QVERIFY(Module1::StartupDatabase());
    // The deletes free the fixed ids, whatever StartupDatabase() put into the tables. 'auto' with
    // id 4 is inserted ahead of 'Auto' with id 1, so a match on id 1 does not follow from the
    // order of insertion.
    for (const char *sql :
         {"DELETE FROM vertrag", "DELETE FROM kategorie", "DELETE FROM vpartner",
          "DELETE FROM preise",
          "INSERT INTO kategorie (kat_id, kat_name) VALUES (4, 'auto'), (1, 'Auto'), (2, 'Ärzte')",
          "INSERT INTO vpartner (vpartner_id, vpartner_name) VALUES (7, 'Stadtwerke')"})
        QVERIFY(Module1::db().execute(QString::fromUtf8(sql)));
    // Loaded after the deletes, so that the floor belongs to the emptied tables and a first import
    // numbers its contracts from 1.
    Module1::LoadContractIdFloor();
}

// A query over a connection of its own, as another reader of the file sees it.
QStringList readBack(const QString &sql) {
    // A second connection sees nothing of a transaction still open on Module1::MyDB. A row found
    // here has therefore been committed.
    platform::Database other;
    other.setDatabaseFile(Module1::DatabaseFilePath());
    // QVERIFY cannot be used in a function that returns a value. This text equals no expected
    // list, so the caller's comparison fails and shows the reason.
    if (!other.connect())
        return {QStringLiteral("<no connection>")};
    platform::Statement st = other.prepare(sql);
    QStringList out;
    while (st.step()) {
        QStringList cells;
        // SQL NULL is spelled out to keep it apart from an empty text: "|NULL" is an empty text
        // followed by an unset column.
        for (int c = 0; c < st.columnCount(); ++c)
            cells << (st.isNull(c) ? QStringLiteral("NULL") : st.text(c));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

CsvImport::ValueRules englishRules() {
    // The locale is named outright, so the results do not depend on the machine's settings. The
    // two texts are those read as set and not set, next to 1 and 0.
    return CsvImport::ValueRules(QLocale(QLocale::English, QLocale::UnitedStates), "TRUE", "FALSE");
}

// The rules of the locale, with the flag texts of its language.
CsvImport::ValueRules rulesOf(const QString &locale) {
    return locale.startsWith(QLatin1String("de"))
               ? CsvImport::ValueRules(QLocale(locale), "WAHR", "FALSCH")
               : CsvImport::ValueRules(QLocale(locale), "TRUE", "FALSE");
}

}  // namespace

// How cell texts become contract values, under two locales, and which cells their fields
// cannot read.
class CsvImportValuesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void convertsCells_data() {
        // The kind picks the reader in the test function. The expected value is given as text for
        // all kinds, so that a single comparison serves flags, amounts, dates and periods.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("stored");
        // Qt Test turns a const char * into a QString when it is streamed, which fits the columns
        // declared above.
        const auto add = [](const char *name, const char *locale, const char *kind,
                            const QString &cell, const char *stored) {
            QTest::newRow(name) << locale << kind << cell << stored;
        };
        add("en flag TRUE", "en_US", "flag", "TRUE", "1");
        add("en flag true ignoring case", "en_US", "flag", "true", "1");
        add("en flag 1", "en_US", "flag", "1", "1");
        add("en flag FALSE", "en_US", "flag", "FALSE", "0");
        add("en flag false ignoring case", "en_US", "flag", "False", "0");
        add("en flag 0", "en_US", "flag", "0", "0");
        add("en flag empty", "en_US", "flag", "", "0");
        add("de flag WAHR", "de_DE", "flag", "wahr", "1");
        add("de flag FALSCH", "de_DE", "flag", "FALSCH", "0");
        // Amounts come out as plain decimal text with a point: "1,234.5" loses its grouping comma
        // and "-5.50" its last zero.
        add("en number", "en_US", "number", "1,234.5", "1234.5");
        add("en number as exported", "en_US", "number", "1,234,567.89", "1234567.89");
        add("en negative as exported", "en_US", "number", "-5.50", "-5.5");
        // Formatting with six significant digits would turn this into 1e+06.
        add("en million without exponent", "en_US", "number", "1000000", "1000000");
        add("en plain digits with leading zeros", "en_US", "number", "007", "7");
        add("en fifteen digits", "en_US", "number", "123456789012345", "123456789012345");
        // A double holds whole numbers exactly up to 2^53, which is 9007199254740992. These
        // sixteen digits lie below it and have to come back unchanged.
        add("en sixteen digits", "en_US", "number", "1234567890123456", "1234567890123456");
        add("de plain digits", "de_DE", "number", "100", "100");
        // This locale writes its own Arabic-Indic digits, yet a cell with ASCII digits is read
        // too.
        add("ar plain ASCII digits", "ar_EG", "number", "250", "250");
        add("en digits and a blank", "en_US", "number", "100 ", "100");
        add("en empty number", "en_US", "number", "", "0");
        add("de decimal comma", "de_DE", "number", "12,50", "12.5");
        add("de grouping", "de_DE", "number", "1.234,5", "1234.5");
        add("de as exported", "de_DE", "number", "1.234.567,89", "1234567.89");
        add("de zero as exported", "de_DE", "number", "0,00", "0");
        // The point groups thousands in German, so "12.5e1" is no German number. Read by the rules
        // of the C locale it is 12.5 times 10, which is 125.
        add("de falls back to C", "de_DE", "number", "12.5e1", "125");
        add("en short date, four-digit year", "en_US", "date", "3/15/2021", "2021-03-15");
        // Two-digit years fall between 1970 and 2069: 69 becomes 2069, 70 in the next row becomes
        // 1970, and the German 05 further down becomes 2005.
        add("en short date, two-digit year 69", "en_US", "date", "1/2/69", "2069-01-02");
        add("en short date, two-digit year 70", "en_US", "date", "1/2/70", "1970-01-02");
        // QLocale writes the long form itself, so the row does not depend on the wording in its
        // locale data.
        add("en long date", "en_US", "date",
            QLocale(QLocale::English, QLocale::UnitedStates)
                .toString(QDate(2022, 7, 4), QLocale::LongFormat),
            "2022-07-04");
        add("en ISO", "en_US", "date", "2025-12-31", "2025-12-31");
        // A year written with four digits is taken as it stands: 0099 is the year 99, not 1999 or
        // 2099.
        add("en year 99 written with four digits", "en_US", "date", "1/2/0099", "0099-01-02");
        add("en last four-digit year", "en_US", "date", "12/31/9999", "9999-12-31");
        // An empty date is readable and gives an empty text, just as an empty flag or number gives
        // 0. Only unreadable cells give no value.
        add("en empty date", "en_US", "date", "", "");
        add("de short date", "de_DE", "date", "15.03.2021", "2021-03-15");
        add("de two-digit year", "de_DE", "date", "1.2.05", "2005-02-01");
        add("de ISO", "de_DE", "date", "2020-01-01", "2020-01-01");
        add("de long date", "de_DE", "date",
            QLocale(QLocale::German, QLocale::Germany)
                .toString(QDate(2022, 7, 4), QLocale::LongFormat),
            "2022-07-04");
        // A period as count|unit. The units are named in the user's language, English here.
        add("en term in years", "en_US", "term", "1 Years", "1|6");
        // Unit names match in any letter case. The number after the bar is the unit's code, for
        // example 1 for weeks, 3 for months and 6 for years.
        add("en term, unit in other letter case", "en_US", "term", "2 weeks", "2|1");
        // The whole rest of the cell is the unit. Stopping at "Quarter", which is a unit too,
        // would give code 4 instead of 5.
        add("en term of a unit with blanks", "en_US", "term", "3 Quarter to the end of year",
            "3|5");
        // The leading blank matters: it separates an empty count from the unit. "Months" without
        // it is refused in the other table.
        add("en term without a count", "en_US", "term", " Months", "|3");
        // Code 0 means that no unit was given.
        add("en term, a count alone", "en_US", "term", "12", "12|0");
        add("en term, negative count", "en_US", "term", "-1 Quarter", "-1|4");
        add("en empty term", "en_US", "term", "", "|0");
        // This unit exists for notice periods only; the same text is refused as a term.
        add("en notice to the end of contract", "en_US", "notice",
            "3 Months to the end of contract", "3|7");
    }
    void convertsCells() {
        QFETCH(QString, locale);
        QFETCH(QString, kind);
        QFETCH(QString, cell);
        QFETCH(QString, stored);
        using Of = Module1::PeriodFormatter::Of;
        const CsvImport::ValueRules rules = rulesOf(locale);
        // Stays empty when the reader refuses the cell, which is how an unreadable cell differs
        // from one that reads as 0 or as empty text.
        std::optional<QString> value;
        if (kind == "flag") {
            if (const auto flag = rules.flag(cell))
                value = QString::number(*flag);
        } else if (kind == "number") {
            value = rules.amount(cell);
        } else if (kind == "date") {
            value = rules.dateText(cell);
        } else if (const auto period = rules.period(cell, kind == "term" ? Of::Term : Of::Notice)) {
            value = period->count + QLatin1Char('|') + QString::number(period->unit);
        }
        // Comes before the comparison because dereferencing an empty optional is undefined.
        QVERIFY(value.has_value());
        QCOMPARE(*value, stored);
    }

    // Cells their field cannot read, by field position: what the preview marks, and what the
    // import stores as an empty cell and reports.
    void refusesCellsItCannotRead_data() {
        QTest::addColumn<QString>("locale");
        // The position in the row of 16 cells: 6 and 13 are dates, 7 is the term, 12 the notice, 8
        // and 15 are flags, 9 and 10 amounts.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("cell");
        const auto add = [](const char *name, const char *locale, int field, const QString &cell) {
            QTest::newRow(name) << locale << field << cell;
        };
        add("en the renewal flag in the fee", "en_US", 9, "TRUE");
        add("en text in the deductible", "en_US", 10, "abc");
        // A plain conversion to double would let inf and nan through, and 1e999 lies beyond the
        // largest double, about 1.8e308. None of them is an amount.
        add("en inf", "en_US", 9, "inf");
        add("en nan", "en_US", 9, "nan");
        add("en huge", "en_US", 9, "1e999");
        add("en German amount", "en_US", 9, "1.234,50");
        add("en a period in the start date", "en_US", 6, "1 Years");
        add("en no date", "en_US", 13, "soon");
        add("en no such day", "en_US", 6, "2/30/2021");
        // One day past 12/31/9999, the last date the other table accepts.
        add("en year 10000", "en_US", 6, "1/1/10000");
        add("en a date in the term", "en_US", 7, "3/15/2021");
        // Unit names have to match whole: "Years" is known, "year" is not.
        add("en a unit not known", "en_US", 7, "1 year");
        add("en the notice-only unit in the term", "en_US", 7, "3 Months to the end of contract");
        add("en a count that is no number", "en_US", 12, "three Months");
        add("en a unit alone", "en_US", 12, "Months");
        add("en a count with a fraction", "en_US", 12, "1.5 Months");
        add("en German unit", "en_US", 7, "1 Jahre");
        add("en an amount in a flag", "en_US", 8, "12.50");
        // Flags are compared with their blanks, unlike numbers, where "100 " reads as 100.
        add("en flag not trimmed", "en_US", 15, " 1");
        add("en flag yes", "en_US", 15, "yes");
        add("de English flag", "de_DE", 8, "TRUE");
    }
    void refusesCellsItCannotRead() {
        QFETCH(QString, locale);
        QFETCH(int, field);
        QFETCH(QString, cell);
        const CsvImport::ValueRules rules = rulesOf(locale);
        // readable() and the typed readers below have to agree. If they did not, the preview would
        // mark other cells than those the import stores empty.
        QVERIFY(!rules.readable(field, cell));
        // Read as what the field holds, it gives nothing either.
        using Of = Module1::PeriodFormatter::Of;
        switch (CsvImport::ValueRules::kind(field)) {
            case CsvImport::ValueRules::Kind::Date:
                QVERIFY(!rules.dateText(cell));
                break;
            case CsvImport::ValueRules::Kind::Term:
                QVERIFY(!rules.period(cell, Of::Term));
                break;
            case CsvImport::ValueRules::Kind::Notice:
                QVERIFY(!rules.period(cell, Of::Notice));
                break;
            case CsvImport::ValueRules::Kind::Flag:
                QVERIFY(!rules.flag(cell));
                break;
            case CsvImport::ValueRules::Kind::Amount:
                QVERIFY(!rules.amount(cell));
                break;
            // A text field refuses nothing, so a data row that gets here names a wrong position.
            case CsvImport::ValueRules::Kind::Text:
                QFAIL("a text field reads every cell");
        }
        // Every text field reads it.
        for (const int text : {0, 1, 2, 3, 4, 5, 11, 14})
            QVERIFY(rules.readable(text, cell));
    }
};
PACTILO_TEST_CLASS(CsvImportValuesTest)

// The import of preview rows into a real SQLite file, read back over a second connection.
class CsvImportContractsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { fillDatabase(); }
    void cleanup() {
        // Both are globals that outlive the test, and the next one would otherwise find them as
        // this one left them.
        Module1::MyDB.reset();
        Module1::AttachmentFolder.clear();
    }

    void writesEveryColumnAndMatchesNames() {
        // The first row fills all cells and has quotes in its name that would break an SQL
        // statement pasted together from texts. "AUTO" fits both 'Auto' and 'auto' and takes the
        // lower id, 1. The later rows bring names that are new, that repeat in another letter
        // case, or that are empty.
        const Rows rows{
            row({"O'Brien \"flat\"", "N-1", "AUTO", "Anna", "K1", "stadtwerke", "3/15/2021",
                 "1 Years", "true", "1,234.5", "100", "Monthly", "3 Months", "2025-12-31", "anna",
                 "0"}),
            row({"Doctor", "", "ärzte", "", "", "New Partner"}),
            row({"Gym", "", "Sport", "", "", "new partner", "", "", "", "", "", "", "", "", "",
                 "1"}),
            row({"", "", "sport"}),
            row({"No category"}),
        };
        const CsvImport::Outcome outcome = CsvImport::ImportContracts(rows, englishRules());
        QVERIFY(outcome.completed);
        QCOMPARE(outcome.written, 5);
        QCOMPARE(outcome.failed, 0);
        QCOMPARE(outcome.ids, (QList<qint64>{1, 2, 3, 4, 5}));
        // Two rows ask for the new category, as "Sport" and as "sport", but it is made and
        // reported once.
        QCOMPARE(outcome.newCategoryIds.size(), 1);
        QCOMPARE(outcome.unreadCount, 0);

        // typeof() shows that the flags are stored as integers and not as the text "1". No cell
        // supplies kennwort and bemerkung, so they stay NULL, while vtype gets 'Ausgaben' from the
        // import or the table itself.
        QCOMPARE(readBack("SELECT vID, vbezeichnung, vnummer, kategorie_id, vperson, kunden_nr, "
                          "vpartner_id, beginn, laufzeit, laufzeit_units, auto_verlaengerung, "
                          "beitrag, selbstbeteiligung, zahlungsweise, kuendigungsfrist, "
                          "kfrist_units, k_termin, benutzer, isinactive, vtype, "
                          "typeof(auto_verlaengerung), typeof(isinactive), kennwort, bemerkung "
                          "FROM vertrag WHERE vID = 1"),
                 QStringList("1|O'Brien \"flat\"|N-1|1|Anna|K1|7|2021-03-15|1|6|1|1234.5|100|"
                             "Monthly|3|3|2025-12-31|anna|0|Ausgaben|integer|integer|NULL|NULL"));
        // Without a period its unit stays unset.
        QCOMPARE(readBack("SELECT laufzeit, laufzeit_units, kuendigungsfrist, kfrist_units FROM "
                          "vertrag WHERE vID = 2"),
                 QStringList("|NULL||NULL"));
        // The new id is taken from the outcome instead of being assumed. In the rows compared
        // next, a contract without a category has -1 and one without a partner 0; an empty amount
        // is stored as 0, an empty date as empty text.
        const QString sport = QString::number(outcome.newCategoryIds.first());
        // Non-ASCII letter case matches; a new category and partner are made once each.
        QCOMPARE(readBack("SELECT vID, vbezeichnung, kategorie_id, vpartner_id, beginn, beitrag, "
                          "auto_verlaengerung, isinactive FROM vertrag WHERE vID > 1 ORDER BY vID"),
                 (QStringList{"2|Doctor|2|8||0|0|0", "3|Gym|" + sport + "|8||0|0|1",
                              "4||" + sport + "|0||0|0|0", "5|No category|-1|0||0|0|0"}));
        // The first spelling met is the one stored, so the name is "Sport".
        QCOMPARE(readBack("SELECT kat_id, kat_name FROM kategorie ORDER BY kat_id"),
                 (QStringList{"1|Auto", "2|Ärzte", "4|auto", sport + "|Sport"}));
        QCOMPARE(readBack("SELECT vpartner_id, vpartner_name FROM vpartner ORDER BY vpartner_id"),
                 (QStringList{"7|Stadtwerke", "8|New Partner"}));
    }

    // A cell its field cannot read is stored as an empty cell is, and noted with its row, its
    // field and its text; the rest of the row is written.
    void anUnreadableCellIsStoredEmptyAndNoted() {
        // The first row is readable throughout and serves as the control. In the second, each
        // field that is not text holds something it cannot read.
        const Rows rows{
            row({"good", "", "", "", "", "", "1/2/2020", "2 Weeks", "1", "12.50", "", "", "", "",
                 "", "FALSE"}),
            row({"bad", "", "", "", "", "", "soon", "1 year", "yes", "TRUE", "abc", "", "3 Jahre",
                 "2/30/2021", "", "maybe"}),
        };
        const CsvImport::Outcome outcome = CsvImport::ImportContracts(rows, englishRules());
        QVERIFY(outcome.completed);
        QCOMPARE(outcome.written, 2);
        // The eight are positions 6 to 10, 12, 13 and 15 of the second row.
        QCOMPARE(outcome.unreadCount, 8);
        QStringList noted;
        // The text is filled in last, so a percent sign with a digit in it could not be taken for
        // a place marker.
        for (const CsvImport::Outcome::Unread &u : outcome.unread)
            noted << QStringLiteral("%1/%2/%3").arg(u.row).arg(u.field).arg(u.text);
        // Rows count from 0, so the bad row is row 1. "1/13/2/30/2021" is row 1, field 13, text
        // "2/30/2021".
        QCOMPARE(noted, (QStringList{"1/6/soon", "1/7/1 year", "1/8/yes", "1/9/TRUE", "1/10/abc",
                                     "1/12/3 Jahre", "1/13/2/30/2021", "1/15/maybe"}));
        // The second row equals what empty cells give: amounts and flags 0, dates and counts
        // empty, units NULL.
        QCOMPARE(
            readBack("SELECT vbezeichnung, beginn, laufzeit, laufzeit_units, "
                     "auto_verlaengerung, beitrag, selbstbeteiligung, kuendigungsfrist, "
                     "kfrist_units, k_termin, isinactive FROM vertrag ORDER BY vID"),
            (QStringList{"good|2020-01-02|2|1|1|12.5|0||NULL||0", "bad|||NULL|0|0|0||NULL||0"}));
    }

    // Only the first cells are kept, all are counted; a refused row's cells count not.
    void unreadableCellsAreCountedBeyondThoseKept() {
        // RAISE(ABORT) undoes only the failing statement and leaves the transaction open, so the
        // import can go on with the next row.
        QVERIFY(Module1::db().execute(
            "CREATE TRIGGER refuse BEFORE INSERT ON vertrag WHEN NEW.vbezeichnung = 'refused' "
            "BEGIN SELECT RAISE(ABORT, 'refused by fixture'); END"));
        // The refused row has an unreadable fee of its own. Were it counted, the total would be 13
        // and the first noted row 0.
        Rows rows{row({"refused", "", "", "", "", "", "", "", "", "x"})};
        // Twelve has to stay above UnreadKept, or the list would never reach its limit and the
        // test would show nothing.
        for (int r = 0; r < 12; ++r)
            rows << row({"c" + QString::number(r), "", "", "", "", "", "", "", "", "fee?"});
        const CsvImport::Outcome outcome = CsvImport::ImportContracts(rows, englishRules());
        QCOMPARE(outcome.failed, 1);
        QCOMPARE(outcome.unreadCount, 12);
        QCOMPARE(outcome.unread.size(), CsvImport::Outcome::UnreadKept);
        // Noted rows keep their position in the given list. The refused row still takes up 0,
        // although it was not written.
        QCOMPARE(outcome.unread.first().row, 1);
    }

    void idsFollowDeletedContractsPricesAndFolders() {
        // Three traces of earlier contracts are laid: a deleted one with id 20, a price for 31 and
        // a folder 44. The next id has to lie above the highest of them, so the import starts at
        // 45; a contract numbered 31, for one, would take over a price that is not its own.
        QVERIFY(
            Module1::db().execute("INSERT INTO vertrag (vID, vbezeichnung) VALUES (20, 'gone')"));
        QVERIFY(Module1::db().execute("DELETE FROM vertrag WHERE vID = 20"));
        QVERIFY(Module1::db().execute("INSERT INTO preise (vertrag_id, preis) VALUES (31, 2.5)"));
        QDir().mkpath(Module1::DataFolderPath() + "/44");
        // The traces were made without the import's knowledge, so the floor is loaded again before
        // it runs.
        Module1::LoadContractIdFloor();
        const CsvImport::Outcome outcome =
            CsvImport::ImportContracts({row({"a"}), row({"b"})}, englishRules());
        QVERIFY(outcome.completed);
        QCOMPARE(outcome.ids, (QList<qint64>{45, 46}));
        QCOMPARE(readBack("SELECT vID, vbezeichnung FROM vertrag ORDER BY vID"),
                 (QStringList{"45|a", "46|b"}));
    }

    void aRowRefusedByATriggerIsSkippedAndLeavesNothing() {
        QVERIFY(Module1::db().execute(
            "CREATE TRIGGER refuse BEFORE INSERT ON vertrag WHEN NEW.vbezeichnung = 'bad' "
            "BEGIN SELECT RAISE(ABORT, 'refused by fixture'); END"));
        // The third row's "sport" has to find the category made by the first, although the row
        // between them was undone. The bad row brings a new category and a new partner, which must
        // vanish without taking the good rows along.
        const Rows rows{row({"good", "", "Sport"}), row({"bad", "", "Brand new", "", "", "Maker"}),
                        row({"also good", "", "sport"})};
        const CsvImport::Outcome outcome = CsvImport::ImportContracts(rows, englishRules());
        QVERIFY(outcome.completed);
        QCOMPARE(outcome.written, 2);
        QCOMPARE(outcome.failed, 1);
        // This is the message given to RAISE in the trigger, handed on unchanged.
        QCOMPARE(outcome.firstError, QStringLiteral("refused by fixture"));
        QCOMPARE(readBack("SELECT vbezeichnung FROM vertrag ORDER BY vID"),
                 (QStringList{"good", "also good"}));
        // The failed row's new category and partner went with it.
        QCOMPARE(readBack("SELECT kat_name FROM kategorie ORDER BY kat_id"),
                 (QStringList{"Auto", "Ärzte", "auto", "Sport"}));
        QCOMPARE(readBack("SELECT vpartner_name FROM vpartner"), QStringList{"Stadtwerke"});
    }

    void aLostTransactionKeepsNothing_data() {
        // RAISE(ROLLBACK) ends the whole transaction, where ABORT undoes one statement. SQLite
        // would then commit each further statement by itself, so an import that went on would
        // leave "fourth" behind alone.
        QTest::addColumn<QString>("trigger");
        QTest::newRow("a trigger rolls the transaction back")
            << "CREATE TRIGGER lose AFTER INSERT ON vertrag WHEN NEW.vbezeichnung = 'third' "
               "BEGIN SELECT RAISE(ROLLBACK, 'lost by fixture'); END";
        // Here the loss comes one step earlier, while the third row's category "New" is being made
        // and before its contract is inserted.
        QTest::newRow("the category insert rolls it back")
            << "CREATE TRIGGER lose BEFORE INSERT ON kategorie "
               "BEGIN SELECT RAISE(ROLLBACK, 'lost by fixture'); END";
    }
    void aLostTransactionKeepsNothing() {
        QFETCH(QString, trigger);
        QVERIFY(Module1::db().execute(trigger));
        const Rows rows{row({"first"}), row({"second"}), row({"third", "", "New"}),
                        row({"fourth"})};
        const CsvImport::Outcome outcome = CsvImport::ImportContracts(rows, englishRules());
        QVERIFY(!outcome.completed);
        // Neither the two rows written before the loss nor the one after it may be there.
        QCOMPARE(readBack("SELECT count(*) FROM vertrag"), QStringList{"0"});
        QCOMPARE(readBack("SELECT count(*) FROM kategorie"), QStringList{"3"});
        // The connection is usable again afterwards.
        QVERIFY(Module1::db().execute("INSERT INTO vertrag (vID, vbezeichnung) VALUES (99, 'x')"));
    }

    void noConnectionOrUnreadableCategoriesImportNothing() {
        // With the table renamed, the existing names cannot be read. The import has to stop there,
        // as it could no longer tell a known category from a new one.
        QVERIFY(Module1::db().execute("ALTER TABLE kategorie RENAME TO kategorie_old"));
        QVERIFY(!CsvImport::ImportContracts({row({"a"})}, englishRules()).completed);
        QVERIFY(Module1::db().execute("ALTER TABLE kategorie_old RENAME TO kategorie"));
        QCOMPARE(readBack("SELECT count(*) FROM vertrag"), QStringList{"0"});
        // The second case: no connection at all. The import reports it through completed as well.
        Module1::MyDB.reset();
        QVERIFY(!CsvImport::ImportContracts({row({"a"})}, englishRules()).completed);
    }

    void anEmptyListWritesNothing() {
        const CsvImport::Outcome outcome = CsvImport::ImportContracts({}, englishRules());
        // Nothing to do counts as a completed import, not as a failed one.
        QVERIFY(outcome.completed);
        QCOMPARE(outcome.written, 0);
        QCOMPARE(readBack("SELECT count(*) FROM vertrag"), QStringList{"0"});
    }
};
PACTILO_TEST_CLASS(CsvImportContractsTest)

#include "CsvImportContractsTest.moc"
