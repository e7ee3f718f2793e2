/*
 * Pins down what the text, unit and lookup functions of Module1 return, mostly through tables of
 * input and expected output. Many of them depend on static settings such as the print units, the
 * database and the contacts switches, so a test sets these before the call. initTestCase() builds
 * one folder of contact cards for the whole run, while init() restores the units and drops the
 * database before each row. The number tests take QLocale's own output as the expected text
 * instead of fixed strings.
 */
#include <QtTest/QtTest>
#include <functional>

#include "core/Formatting.h"
#include "core/NumberFormatters.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "platform/addressbook/AddressBook.h"
#include "support/TestSupport.h"

namespace {

const QString vpartnerTable = QStringLiteral(
    "CREATE TABLE vpartner (vpartner_id integer NOT NULL,vpartner_name text,vstrasse TEXT,"
    "vplz TEXT,vort TEXT,vland TEXT,vtelefon TEXT,vfax TEXT,vmail TEXT,vurl TEXT,berater TEXT,"
    "berater_telefon TEXT,berater_telefax TEXT,berater_email TEXT,berater_mobiltelefon TEXT,"
    "notes TEXT,PRIMARY KEY(vpartner_id))");

// body has to end in CR LF because END:VCARD follows it directly. Both values go in through one
// arg() call, so a percent sign in uid is not taken for a second placeholder.
QString card(const QString &uid, const QString &body) {
    return QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:%1\r\n%2END:VCARD\r\n").arg(uid, body);
}

}  // namespace

class FormattingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        const QString folder = testsupport::freshDir(QStringLiteral("contacts"));
        const QList<std::pair<QString, QString>> cards{
            {QStringLiteral("full"),
             QStringLiteral("FN:Jane Doe\r\nN:Doe;Jane;;;\r\nORG:Acme & Co;Sales\r\n")},
            {QStringLiteral("given"), QStringLiteral("N:;Jane;;;\r\nORG:Acme\r\n")},
            {QStringLiteral("org"), QStringLiteral("N:;;;;\r\nORG:Acme\r\n")},
            {QStringLiteral("noorg"), QStringLiteral("N:Doe;Jane;;;\r\n")},
            {QStringLiteral("group"), QStringLiteral("KIND:group\r\nN:Team;;;;\r\nORG:Acme\r\n")},
        };
        // Each card is stored under its uid, the id that addressBookPerson() looks up.
        for (const auto &[uid, body] : cards)
            testsupport::writeFile(
                folder + QStringLiteral("/personal/") + uid + QStringLiteral(".vcf"),
                card(uid, body).toUtf8());
        qputenv("PACTILO_CONTACTS_DIR", QFile::encodeName(folder));
        platform::AddressBook::shared().reload();
    }

    void init() {
        PrintingModule::PrintUnits = QStringLiteral("mm");
        Module1::MyDB.reset();
    }

    void lengthConversions_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("units");
        QTest::addColumn<double>("input");
        QTest::addColumn<double>("expected");
        const QString mm = QStringLiteral("mm");
        const QString inch = QStringLiteral("inch");
        // 18 / 72 * 25.4 = 6.35, with 72 points or 25.4 mm to the inch.
        QTest::newRow("18 pt in mm") << "pt2units" << mm << 18.0 << 6.35;
        QTest::newRow("18 pt in inch") << "pt2units" << inch << 18.0 << 0.25;
        // Points are cut to whole ones before they are converted: 18.9 counts as 18, and -18.9 as
        // -18, where rounding down would give -19 and so -6.70.
        QTest::newRow("18.9 pt, whole points") << "pt2units" << mm << 18.9 << 6.35;
        QTest::newRow("-18.9 pt, toward zero") << "pt2units" << mm << -18.9 << -6.35;
        QTest::newRow("other unit counts as inch")
            << "pt2units" << QStringLiteral("cm") << 72.0 << 1.0;
        // 10 mm is 28.3464567 pt, which is cut to 28, and 28 / 72 * 25.4 gives 9.8778. A length
        // therefore may not survive the trip to points and back.
        QTest::newRow("typed 10 mm shown") << "pt2units" << mm << 28.3464567 << 9.877777777777777;
        // The factor 2.83464567 is itself rounded, so 6.35 mm is not exactly 18 pt. QCOMPARE lets
        // doubles differ by about one part in 10^12, which is too strict for an expected 18.0.
        QTest::newRow("6.35 mm to pt") << "units2pt" << mm << 6.35 << 18.0000000045;
        QTest::newRow("10 mm to pt") << "units2pt" << mm << 10.0 << 28.3464567;
        QTest::newRow("1 inch to pt") << "units2pt" << inch << 1.0 << 72.0;
        QTest::newRow("pt2mm") << "pt2mm" << mm << 72.0 << 25.4;
        // The functions with fixed units must ignore PrintUnits, so this row and the two after it
        // set the opposite unit.
        QTest::newRow("pt2inch") << "pt2inch" << mm << 36.0 << 0.5;
        QTest::newRow("mm2pt") << "mm2pt" << inch << 1.0 << 2.83464567;
        QTest::newRow("inch2pt") << "inch2pt" << mm << 0.5 << 36.0;
    }
    void lengthConversions() {
        QFETCH(QString, operation);
        QFETCH(QString, units);
        QFETCH(double, input);
        QFETCH(double, expected);
        // pt2mm and pt2inch are given whole points, hence the casts. A row whose operation is not
        // a key here would get an empty function, and calling that throws.
        const QHash<QString, std::function<double(double)>> operations{
            {QStringLiteral("pt2units"), Module1::pt2units},
            {QStringLiteral("units2pt"), Module1::units2pt},
            {QStringLiteral("pt2mm"), [](double v) { return Module1::pt2mm(qint64(v)); }},
            {QStringLiteral("pt2inch"), [](double v) { return Module1::pt2inch(qint64(v)); }},
            {QStringLiteral("mm2pt"), Module1::mm2pt},
            {QStringLiteral("inch2pt"), Module1::inch2pt},
        };
        PrintingModule::PrintUnits = units;
        QCOMPARE(operations.value(operation)(input), expected);
    }

    // Units 1 to 5 stand for 1, 7, 30, 90 and 365 days, whatever the calendar says: 2 months are
    // 60 days and -2 years are -730. Units 0 and 6, just outside that range, give 0.
    void periodDays_data() {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("unit");
        QTest::addColumn<qint64>("days");
        QTest::newRow("days") << qint64(4) << qint64(1) << qint64(4);
        QTest::newRow("weeks") << qint64(3) << qint64(2) << qint64(21);
        QTest::newRow("months") << qint64(2) << qint64(3) << qint64(60);
        QTest::newRow("quarters") << qint64(2) << qint64(4) << qint64(180);
        QTest::newRow("years, negative") << qint64(-2) << qint64(5) << qint64(-730);
        QTest::newRow("unit 6") << qint64(3) << qint64(6) << qint64(0);
        QTest::newRow("unit 0") << qint64(3) << qint64(0) << qint64(0);
    }
    void periodDays() {
        QFETCH(qint64, count);
        QFETCH(qint64, unit);
        QFETCH(qint64, days);
        QCOMPARE(Module1::CalculateDays(count, unit), days);
    }

    void unitNames_data() {
        QTest::addColumn<qint64>("index");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << qint64(0) << QStringLiteral("None");
        QTest::newRow("3") << qint64(3) << QStringLiteral("Months");
        QTest::newRow("7") << qint64(7) << QStringLiteral("Months to the end of contract");
        QTest::newRow("8") << qint64(8) << QStringLiteral("none");
        QTest::newRow("-1") << qint64(-1) << QStringLiteral("none");
    }
    void unitNames() {
        QFETCH(qint64, index);
        QFETCH(QString, name);
        QCOMPARE(Module1::GetLaufzeitUnits(index), name);
    }

    void preferredLanguage() {
        const QByteArray saved = qgetenv("LANGUAGE");
        qputenv("LANGUAGE", "de_CH:de");
        Module1::GetCurrentCountry();
        // Restored before the comparisons, since a failed QCOMPARE leaves the function at once.
        qputenv("LANGUAGE", saved);
        // The first entry of the colon list wins, and its underscore becomes a hyphen.
        QCOMPARE(Module1::CurrentCountry, QStringLiteral("de-CH"));
        QCOMPARE(Module1::PreferredLanguageTag({}), QStringLiteral("en"));
        QCOMPARE(Module1::PreferredLanguageTag({QStringLiteral("de_AT"), QStringLiteral("en")}),
                 QStringLiteral("de-AT"));
    }

    void noteLineBreaks_data() {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("expected");
        const auto w = [](char c, int n) { return QString(n, QLatin1Char(c)); };
        const QString exactly110 = QStringLiteral("ab ").repeated(36) + QStringLiteral("xy");
        QTest::newRow("110 characters") << exactly110 << exactly110;
        // A blank turns into a line end when the text before it has reached 110 characters; with
        // 109, as in the next row, it stays.
        QTest::newRow("110 + blank + 1")
            << QString(w('a', 110) + u" b") << QString(w('a', 110) + u"\nb");
        QTest::newRow("109 + blank + 1")
            << QString(w('a', 109) + u" b") << QString(w('a', 109) + u" b");
        QTest::newRow("500 without blank") << w('a', 500) << w('a', 500);
        // The second break comes once the whole result, line end included, reached 220.
        const QString x = w('x', 50);
        // The result is 50, 101 and 152 characters long after the first three words, so the third
        // blank breaks. With that line end it grows to 203, still below 220, and then to 254, so
        // the fifth blank breaks.
        QTest::newRow("thresholds over the whole result")
            << QStringList(6, x).join(u' ')
            << QString(x + u' ' + x + u' ' + x + u'\n' + x + u' ' + x + u'\n' + x);
        // Text that already ends in a line end gets neither a blank nor a second break, so the
        // blank before the b characters vanishes.
        QTest::newRow("word ending in a line end") << QString(w('a', 50) + u"\n " + w('b', 70))
                                                   << QString(w('a', 50) + u'\n' + w('b', 70));
        QTest::newRow("two blanks give an empty word")
            << QString(w('a', 110) + u"  b") << QString(w('a', 110) + u"\nb");
        const QString long110 = w('l', 110);
        // Each word fills a line by itself. Words 20 to 25 are lost, and no line end follows the
        // 19th.
        QTest::newRow("cut after the 19th line")
            << QStringList(25, long110).join(u' ') << QStringList(19, long110).join(u'\n');
    }
    void noteLineBreaks() {
        QFETCH(QString, note);
        QFETCH(QString, expected);
        QCOMPARE(Module1::FormatBemerkung(note), expected);
    }

    void partnerNameAsStored() {
        auto db = std::make_shared<platform::Database>(
            testsupport::freshDir(QStringLiteral("names")) + QStringLiteral("/contract.rsd"));
        QVERIFY(db->connect(true));
        QVERIFY(db->execute(vpartnerTable));
        // The rows hold text that could be altered on the way: umlauts, a doubled &, a null name
        // and a piece of SQL, which the bound parameters store as plain text.
        const QList<std::pair<qint64, QVariant>> rows{
            {1, QStringLiteral("Müller & Söhne")},
            {2, QStringLiteral("A && B")},
            {3, QVariant()},
            {4, QStringLiteral("'; DROP TABLE vpartner; --")},
        };
        for (const auto &[id, name] : rows)
            QVERIFY(db->execute(
                QStringLiteral("INSERT INTO vpartner (vpartner_id, vpartner_name) VALUES (?, ?)"),
                {id, name}));
        Module1::MyDB = db;

        testsupport::DialogCatcher dialogs;
        QCOMPARE(Module1::GetVPartnerName(1), QStringLiteral("Müller & Söhne"));
        QCOMPARE(Module1::GetVPartnerName(2), QStringLiteral("A && B"));
        QCOMPARE(Module1::GetVPartnerName(3), QString());
        QCOMPARE(Module1::GetVPartnerName(99), QString());
        const QHash<qint64, QString> names = Module1::VPartnerNames();
        // value() below gives an empty text for a missing id too, so the size is what proves that
        // the null name has an entry.
        QCOMPARE(names.size(), 4);
        for (const auto &[id, name] : rows) {
            QCOMPARE(names.value(id), name.toString());
            QCOMPARE(Module1::GetVPartnerName(id), name.toString());
        }
        QVERIFY(dialogs.messages.isEmpty());

        // From here the connection stands but the query fails: the result is empty and no dialog
        // appears. It also shows that names are read afresh, since id 1 had one before.
        QVERIFY(db->execute(QStringLiteral("DROP TABLE vpartner")));
        QCOMPARE(Module1::GetVPartnerName(1), QString());
        QVERIFY(Module1::VPartnerNames().isEmpty());
        QVERIFY(dialogs.messages.isEmpty());
    }

    void partnerNameWithoutConnection() {
        const QString path = testsupport::freshDir(QStringLiteral("no db")) +
                             QStringLiteral("/missing folder/contract.rsd");
        // The folder in this path does not exist and connect() is not called here, so the lookup
        // itself has to find that there is no connection and report it once.
        Module1::MyDB = std::make_shared<platform::Database>(path);
        testsupport::DialogCatcher dialogs;
        QCOMPARE(Module1::GetVPartnerName(1), QString());
        const QString expected =
            QStringLiteral("Unable to connect to database\n") + Module1::ShellPath(path);
        QCOMPARE(dialogs.messages, QStringList{expected});
        // ShellPath() puts a backslash before a blank, and the two folder names with blanks show
        // it at work.
        QVERIFY(expected.contains(QLatin1String("no\\ db/missing\\ folder")));
    }

    void addressBookPerson_data() {
        QTest::addColumn<bool>("contacts");
        QTest::addColumn<bool>("fromAddressBook");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("text");
        QTest::newRow("organisation and both names") << true << true << "full"
                                                     << "Acme & Co + Jane Doe";
        QTest::newRow("no last name") << true << true << "given"
                                      << "Acme + Jane";
        QTest::newRow("organisation alone") << true << true << "org"
                                            << "Acme";
        QTest::newRow("no organisation") << true << true << "noorg"
                                         << " + Jane Doe";
        QTest::newRow("group") << true << true << "group"
                               << "";
        QTest::newRow("unknown id") << true << true << "nobody"
                                    << "";
        QTest::newRow("empty id") << true << true << ""
                                  << "";
        // Both switches must be on for a lookup; either one off gives an empty text even for a
        // card that exists.
        QTest::newRow("contacts access off") << false << true << "full"
                                             << "";
        QTest::newRow("partners from the table") << true << false << "full"
                                                 << "";
    }
    void addressBookPerson() {
        QFETCH(bool, contacts);
        QFETCH(bool, fromAddressBook);
        QFETCH(QString, uid);
        QFETCH(QString, text);
        Module1::AllowContactsAccess = contacts;
        Module1::UsemacOSContacts = fromAddressBook;
        QCOMPARE(Module1::GetVPartnerFromAB(uid), text);
    }

    // The short path must write QLocale's own text in every locale, halves and signs included.
    void twoDecimalsAsQLocaleWritesThem_data() {
        QTest::addColumn<double>("value");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative zero") << -0.0;
        QTest::newRow("rounds to zero, negative") << -0.004;
        // 0.125 and 2.375 are exact in binary, so this row and the next show how a true half is
        // rounded. 1.005 is stored slightly below its half and has to give 1.00.
        QTest::newRow("exact half") << 0.125;
        QTest::newRow("exact half, negative") << -2.375;
        QTest::newRow("just below a half") << 1.005;
        QTest::newRow("rounds up into a group") << 999.995;
        QTest::newRow("groups") << 1234567.891;
        QTest::newRow("negative groups") << -12345.678;
        QTest::newRow("thousand") << 1000.0;
        // Some locales group only from five digits on, such as Spanish with 1234,56 but 12.345,00.
        QTest::newRow("first group of two digits") << 1234.56;
        QTest::newRow("ten thousand") << 12345.0;
        // Indian locales group by two above the thousands, as in 1,23,456.78.
        QTest::newRow("lakh") << 123456.78;
        QTest::newRow("large") << 123456789012.5;
        QTest::newRow("beyond the short path") << 1e13;
        QTest::newRow("not a number") << qQNaN();
    }
    void twoDecimalsAsQLocaleWritesThem() {
        QFETCH(double, value);
        for (QLocale locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                       QLocale::AnyTerritory)) {
            // The C locale omits group separators by default, so they are switched on explicitly
            // before the comparison.
            locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
            const QString theirs = locale.toString(value, 'f', 2);
            const QString ours = Module1::FormatTwoDecimals(value, locale);
            QVERIFY2(ours == theirs, qPrintable(locale.name() + QStringLiteral(": ") + ours +
                                                QStringLiteral(" instead of ") + theirs));
            // The formatter that learns the grouping, with grouping on and off.
            const QString learnt = Module1::TwoDecimalsFormatter(locale).format(value);
            QVERIFY2(learnt == theirs, qPrintable(locale.name() + QStringLiteral(": ") + learnt +
                                                  QStringLiteral(" instead of ") + theirs));
            locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
            QCOMPARE(Module1::TwoDecimalsFormatter(locale).format(value),
                     locale.toString(value, 'f', 2));
        }
    }

    void bodyTextOnlyReplacesAnEmptyTemplate() {
        Module1::EmailBody.clear();
        Module1::MakeBodyText();
        QVERIFY(Module1::EmailBody.startsWith(QLatin1String("Hello customer support team,")));
        QVERIFY(Module1::EmailBody.contains(QLatin1String("[CONTRACT CHANGE]")));
        // A single blank already counts as a text and must not be replaced.
        Module1::EmailBody = QStringLiteral(" ");
        Module1::MakeBodyText();
        QCOMPARE(Module1::EmailBody, QStringLiteral(" "));
    }
};

PACTILO_TEST_CLASS(FormattingTest)
#include "FormattingTest.moc"
