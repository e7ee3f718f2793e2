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
    while (out.size() < 16)
        out << QString();
    return out;
}

// Categories 1 "Auto", 2 "Ärzte", 4 "auto" (a duplicate of 1 by letter case); partner 7
// "Stadtwerke".
void fillDatabase() {
    Module1::MyDB.reset();
    QDir(Module1::DataFolderPath()).removeRecursively();
    QVERIFY(Module1::StartupDatabase());
    for (const char *sql :
         {"DELETE FROM vertrag", "DELETE FROM kategorie", "DELETE FROM vpartner",
          "DELETE FROM preise",
          "INSERT INTO kategorie (kat_id, kat_name) VALUES (4, 'auto'), (1, 'Auto'), (2, 'Ärzte')",
          "INSERT INTO vpartner (vpartner_id, vpartner_name) VALUES (7, 'Stadtwerke')"})
        QVERIFY(Module1::db().execute(QString::fromUtf8(sql)));
    Module1::LoadContractIdFloor();
}

// A query over a connection of its own, as another reader of the file sees it.
QStringList readBack(const QString &sql) {
    platform::Database other;
    other.setDatabaseFile(Module1::DatabaseFilePath());
    if (!other.connect())
        return {QStringLiteral("<no connection>")};
    platform::Statement st = other.prepare(sql);
    QStringList out;
    while (st.step()) {
        QStringList cells;
        for (int c = 0; c < st.columnCount(); ++c)
            cells << (st.isNull(c) ? QStringLiteral("NULL") : st.text(c));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

CsvImport::ValueRules englishRules() {
    return CsvImport::ValueRules(QLocale(QLocale::English, QLocale::UnitedStates), "TRUE");
}

}  // namespace

// How cell texts become contract values, under two locales.
class CsvImportValuesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void convertsCells_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("trueText");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("stored");
        const auto add = [](const char *name, const char *locale, const char *trueText,
                            const char *kind, const QString &cell, const char *stored) {
            QTest::newRow(name) << locale << trueText << kind << cell << stored;
        };
        add("en flag TRUE", "en_US", "TRUE", "flag", "TRUE", "1");
        add("en flag true ignoring case", "en_US", "TRUE", "flag", "true", "1");
        add("en flag 1", "en_US", "TRUE", "flag", "1", "1");
        add("en flag not trimmed", "en_US", "TRUE", "flag", " 1", "0");
        add("en flag FALSE", "en_US", "TRUE", "flag", "FALSE", "0");
        add("en flag empty", "en_US", "TRUE", "flag", "", "0");
        add("de flag WAHR", "de_DE", "WAHR", "flag", "wahr", "1");
        add("de flag TRUE is not the German text", "de_DE", "WAHR", "flag", "TRUE", "0");
        add("en number", "en_US", "TRUE", "number", "1,234.5", "1234.5");
        add("en million without exponent", "en_US", "TRUE", "number", "1000000", "1000000");
        add("en plain digits with leading zeros", "en_US", "TRUE", "number", "007", "7");
        add("en fifteen digits", "en_US", "TRUE", "number", "123456789012345", "123456789012345");
        add("en sixteen digits", "en_US", "TRUE", "number", "1234567890123456", "1234567890123456");
        add("de plain digits", "de_DE", "WAHR", "number", "100", "100");
        add("ar plain ASCII digits", "ar_EG", "TRUE", "number", "250", "250");
        add("en digits and a blank", "en_US", "TRUE", "number", "100 ", "100");
        add("en no number", "en_US", "TRUE", "number", "abc", "0");
        add("en empty number", "en_US", "TRUE", "number", "", "0");
        add("en inf", "en_US", "TRUE", "number", "inf", "0");
        add("en nan", "en_US", "TRUE", "number", "nan", "0");
        add("en huge overflows to 0", "en_US", "TRUE", "number", "1e999", "0");
        add("de decimal comma", "de_DE", "WAHR", "number", "12,50", "12.5");
        add("de grouping", "de_DE", "WAHR", "number", "1.234,5", "1234.5");
        add("de falls back to C", "de_DE", "WAHR", "number", "12.5e1", "125");
        add("en short date, four-digit year", "en_US", "TRUE", "date", "3/15/2021", "2021-03-15");
        add("en short date, two-digit year 69", "en_US", "TRUE", "date", "1/2/69", "2069-01-02");
        add("en short date, two-digit year 70", "en_US", "TRUE", "date", "1/2/70", "1970-01-02");
        add("en long date", "en_US", "TRUE", "date",
            QLocale(QLocale::English, QLocale::UnitedStates)
                .toString(QDate(2022, 7, 4), QLocale::LongFormat),
            "2022-07-04");
        add("en ISO", "en_US", "TRUE", "date", "2025-12-31", "2025-12-31");
        add("en year 99 written with four digits", "en_US", "TRUE", "date", "1/2/0099",
            "0099-01-02");
        add("en last four-digit year", "en_US", "TRUE", "date", "12/31/9999", "9999-12-31");
        add("en no date", "en_US", "TRUE", "date", "soon", "");
        add("en no such day", "en_US", "TRUE", "date", "2/30/2021", "");
        add("en empty date", "en_US", "TRUE", "date", "", "");
        add("de short date", "de_DE", "WAHR", "date", "15.03.2021", "2021-03-15");
        add("de two-digit year", "de_DE", "WAHR", "date", "1.2.05", "2005-02-01");
        add("de ISO", "de_DE", "WAHR", "date", "2020-01-01", "2020-01-01");
        add("de long date", "de_DE", "WAHR", "date",
            QLocale(QLocale::German, QLocale::Germany)
                .toString(QDate(2022, 7, 4), QLocale::LongFormat),
            "2022-07-04");
    }
    void convertsCells() {
        QFETCH(QString, locale);
        QFETCH(QString, trueText);
        QFETCH(QString, kind);
        QFETCH(QString, cell);
        QFETCH(QString, stored);
        const CsvImport::ValueRules rules{QLocale(locale), trueText};
        if (kind == "flag")
            QCOMPARE(QString::number(rules.flag(cell)), stored);
        else if (kind == "number")
            QCOMPARE(rules.amount(cell), stored);
        else
            QCOMPARE(rules.dateText(cell), stored);
    }
};
PACTILO_TEST_CLASS(CsvImportValuesTest)

// The import of preview rows into a real SQLite file, read back over a second connection.
class CsvImportContractsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { fillDatabase(); }
    void cleanup() {
        Module1::MyDB.reset();
        Module1::AttachmentFolder.clear();
    }

    void writesEveryColumnAndMatchesNames() {
        const Rows rows{
            row({"O'Brien \"flat\"", "N-1", "AUTO", "Anna", "K1", "stadtwerke", "3/15/2021",
                 "1 year", "true", "1,234.5", "100", "Monthly", "3 months", "2025-12-31", "anna",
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
        QCOMPARE(outcome.newCategoryIds.size(), 1);

        QCOMPARE(readBack("SELECT vID, vbezeichnung, vnummer, kategorie_id, vperson, kunden_nr, "
                          "vpartner_id, beginn, laufzeit, auto_verlaengerung, beitrag, "
                          "selbstbeteiligung, zahlungsweise, kuendigungsfrist, k_termin, benutzer, "
                          "isinactive, vtype, typeof(auto_verlaengerung), typeof(isinactive), "
                          "kennwort, bemerkung FROM vertrag WHERE vID = 1"),
                 QStringList("1|O'Brien \"flat\"|N-1|1|Anna|K1|7|2021-03-15|1 year|1|1234.5|100|"
                             "Monthly|3 months|2025-12-31|anna|0|Ausgaben|integer|integer|NULL|"
                             "NULL"));
        const QString sport = QString::number(outcome.newCategoryIds.first());
        // Non-ASCII letter case matches; a new category and partner are made once each.
        QCOMPARE(readBack("SELECT vID, vbezeichnung, kategorie_id, vpartner_id, beginn, beitrag, "
                          "auto_verlaengerung, isinactive FROM vertrag WHERE vID > 1 ORDER BY vID"),
                 (QStringList{"2|Doctor|2|8||0|0|0", "3|Gym|" + sport + "|8||0|0|1",
                              "4||" + sport + "|0||0|0|0", "5|No category|-1|0||0|0|0"}));
        QCOMPARE(readBack("SELECT kat_id, kat_name FROM kategorie ORDER BY kat_id"),
                 (QStringList{"1|Auto", "2|Ärzte", "4|auto", sport + "|Sport"}));
        QCOMPARE(readBack("SELECT vpartner_id, vpartner_name FROM vpartner ORDER BY vpartner_id"),
                 (QStringList{"7|Stadtwerke", "8|New Partner"}));
    }

    void idsFollowDeletedContractsPricesAndFolders() {
        QVERIFY(
            Module1::db().execute("INSERT INTO vertrag (vID, vbezeichnung) VALUES (20, 'gone')"));
        QVERIFY(Module1::db().execute("DELETE FROM vertrag WHERE vID = 20"));
        QVERIFY(Module1::db().execute("INSERT INTO preise (vertrag_id, preis) VALUES (31, 2.5)"));
        QDir().mkpath(Module1::DataFolderPath() + "/44");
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
        const Rows rows{row({"good", "", "Sport"}), row({"bad", "", "Brand new", "", "", "Maker"}),
                        row({"also good", "", "sport"})};
        const CsvImport::Outcome outcome = CsvImport::ImportContracts(rows, englishRules());
        QVERIFY(outcome.completed);
        QCOMPARE(outcome.written, 2);
        QCOMPARE(outcome.failed, 1);
        QCOMPARE(outcome.firstError, QStringLiteral("refused by fixture"));
        QCOMPARE(readBack("SELECT vbezeichnung FROM vertrag ORDER BY vID"),
                 (QStringList{"good", "also good"}));
        // The failed row's new category and partner went with it.
        QCOMPARE(readBack("SELECT kat_name FROM kategorie ORDER BY kat_id"),
                 (QStringList{"Auto", "Ärzte", "auto", "Sport"}));
        QCOMPARE(readBack("SELECT vpartner_name FROM vpartner"), QStringList{"Stadtwerke"});
    }

    void aLostTransactionKeepsNothing_data() {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("a trigger rolls the transaction back")
            << "CREATE TRIGGER lose AFTER INSERT ON vertrag WHEN NEW.vbezeichnung = 'third' "
               "BEGIN SELECT RAISE(ROLLBACK, 'lost by fixture'); END";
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
        QCOMPARE(readBack("SELECT count(*) FROM vertrag"), QStringList{"0"});
        QCOMPARE(readBack("SELECT count(*) FROM kategorie"), QStringList{"3"});
        // The connection is usable again afterwards.
        QVERIFY(Module1::db().execute("INSERT INTO vertrag (vID, vbezeichnung) VALUES (99, 'x')"));
    }

    void noConnectionOrUnreadableCategoriesImportNothing() {
        QVERIFY(Module1::db().execute("ALTER TABLE kategorie RENAME TO kategorie_old"));
        QVERIFY(!CsvImport::ImportContracts({row({"a"})}, englishRules()).completed);
        QVERIFY(Module1::db().execute("ALTER TABLE kategorie_old RENAME TO kategorie"));
        QCOMPARE(readBack("SELECT count(*) FROM vertrag"), QStringList{"0"});
        Module1::MyDB.reset();
        QVERIFY(!CsvImport::ImportContracts({row({"a"})}, englishRules()).completed);
    }

    void anEmptyListWritesNothing() {
        const CsvImport::Outcome outcome = CsvImport::ImportContracts({}, englishRules());
        QVERIFY(outcome.completed);
        QCOMPARE(outcome.written, 0);
        QCOMPARE(readBack("SELECT count(*) FROM vertrag"), QStringList{"0"});
    }
};
PACTILO_TEST_CLASS(CsvImportContractsTest)

#include "CsvImportContractsTest.moc"
