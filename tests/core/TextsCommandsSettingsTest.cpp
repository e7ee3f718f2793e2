/*
 * Pins texts whose exact wording, address or line position other code depends on. Texts are
 * fetched through function pointers to the LanguageModule getters, which lets one test body run
 * over a table of getters and languages. Wording is compared literally in English and German,
 * addresses against the Config constants, and line lists by splitting them at line feeds and
 * checking positions.
 */
#include <QtTest/QtTest>

#include "core/Config.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

using Getter = QString (*)(const QString &);
// QFETCH stores column values in a QVariant, and the function pointer type has to be registered as
// a metatype for that.
Q_DECLARE_METATYPE(Getter)

namespace {
const QString English = QStringLiteral("en");
const QString German = QStringLiteral("de");

// Config constants are plain C strings; reading them as UTF-8 keeps characters beyond ASCII
// intact.
QString configured(const char *value) {
    return QString::fromUtf8(value);
}
}  // namespace

class TextsCommandsSettingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // These name the desktop's contacts, its preview and the program instead of another
    // system's services; the typos are kept.
    void desktopWording_data() {
        QTest::addColumn<Getter>("getter");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        // The cast gives the value the exact type of the "getter" column, since QTest checks the
        // two against each other. The getters' default argument is not part of a function
        // pointer's type, so calls through it must pass a language.
        QTest::newRow("access contacts") << Getter(&LanguageModule::langAccessContacts)
                                         << QStringLiteral("Allowing access to desktop contacs")
                                         << QStringLiteral("Zugriff auf die Kontakte des Desktops erlauben");
        QTest::newRow("source switch") << Getter(&LanguageModule::langWithmacOSContacts)
                                       << QStringLiteral("With desktop contracts")
                                       << QStringLiteral("Mit den Kontakten des Desktops");
        QTest::newRow("preview") << Getter(&LanguageModule::langStartQuickLook)
                                 << QStringLiteral("Starting preview with file: ")
                                 << QStringLiteral("Vorschau wird geöffnet mit Datei: ");
        QTest::newRow("rating") << Getter(&LanguageModule::langMnuRate)
                                << QStringLiteral("Rate Pactilo")
                                << QStringLiteral("Pactilo bewerten");
        QTest::newRow("more apps") << Getter(&LanguageModule::langMnuMoreApps)
                                   << QStringLiteral("More apps") << QStringLiteral("Weitere Apps");
        // Titles of the price dialogs, which are windows of their own here.
        QTest::newRow("edit price") << Getter(&LanguageModule::langEditPrice)
                                    << QStringLiteral("Edit price")
                                    << QStringLiteral("Preis bearbeiten");
        QTest::newRow("add price") << Getter(&LanguageModule::langAddPrice)
                                   << QStringLiteral("Add price")
                                   << QStringLiteral("Preis hinzufügen");
    }
    void desktopWording() {
        QFETCH(Getter, getter);
        QFETCH(QString, english);
        QFETCH(QString, german);
        // Both languages are passed explicitly, which keeps the result independent of the desktop
        // running the test.
        QCOMPARE(getter(English), english);
        QCOMPARE(getter(German), german);
    }

    // Addresses and the domain are build settings: the same in every language, whatever a
    // table holds.
    void addressesComeFromTheConfiguration_data() {
        QTest::addColumn<Getter>("getter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("store page")
            << Getter(&LanguageModule::langAppURL) << configured(Config::AppStoreProductURL);
        QTest::newRow("info page")
            << Getter(&LanguageModule::langAppInfoURL) << configured(Config::ProductInfoURL);
        QTest::newRow("privacy") << Getter(&LanguageModule::langPrivacyPolicyURL)
                                 << configured(Config::PrivacyPolicyURL);
        // This row and the next use different getters for one setting, so both must yield the same
        // host.
        QTest::newRow("brand host")
            << Getter(&LanguageModule::langVelmoroURL) << configured(Config::MakerHost);
        QTest::newRow("maker host")
            << Getter(&LanguageModule::langVelmorixURL) << configured(Config::MakerHost);
        QTest::newRow("maker mail")
            << Getter(&LanguageModule::langVelmorixEmail) << configured(Config::MakerMailAddress);
        QTest::newRow("window title")
            << Getter(&LanguageModule::langWindowTitle)
            << QStringLiteral("Pactilo • ") + configured(Config::MakerHost);
        // Follows the year in report footers, hence the blank.
        QTest::newRow("copyright") << Getter(&LanguageModule::langCopyrightURL)
                                   << QLatin1Char(' ') + configured(Config::ReportFooterProduct);
    }
    void addressesComeFromTheConfiguration() {
        QFETCH(Getter, getter);
        QFETCH(QString, expected);
        // The null string asks for the user's language, so a translated table that supplied an
        // address of its own would be caught in that case too.
        for (const QString &language : {QString(), English, German})
            QCOMPARE(getter(language), expected);
    }

    void webAddressesOpenOnlyOverHttp() {
        for (Getter getter : {&LanguageModule::langAppURL, &LanguageModule::langAppInfoURL,
                              &LanguageModule::langPrivacyPolicyURL}) {
            const QUrl url(getter({}));
            QVERIFY(url.isValid());
            QCOMPARE(url.scheme(), QStringLiteral("https"));
            QVERIFY(!url.host().isEmpty());
        }
        // A host name alone: the spreadsheet exports put the scheme in front.
        QVERIFY(!LanguageModule::langVelmoroURL().contains(QLatin1Char('/')));
        QVERIFY(!LanguageModule::langVelmoroURL().contains(QLatin1Char(':')));
    }

    // Units are stored as positions and named from one list; the short list, the single names
    // and the long list must agree line by line.
    void unitListsAgree() {
        // Positions run from 0 for "None" to 7 for "Months to the end of contract". Inserting or
        // moving a line would give stored positions another meaning.
        const QStringList units = LanguageModule::langLaufzeitEinheiten(English).split('\n');
        QCOMPARE(units, (QStringList{"None", "Weeks", "Weeks to the end of quarter", "Months",
                                     "Quarter", "Quarter to the end of year", "Years",
                                     "Months to the end of contract"}));
        // The short list is the first seven entries, leaving out position 7, so a position means
        // the same unit in both lists.
        QCOMPARE(LanguageModule::langLaufzeiten(English).split('\n'), units.mid(0, 7));
        // Pairs a position with the getter for that one name: langLaufzeiten5 must return
        // units.at(5), "Quarter to the end of year". Positions 0 and 4 are not paired here.
        const QList<QPair<int, Getter>> single = {
            {1, &LanguageModule::langLaufzeiten1}, {2, &LanguageModule::langLaufzeiten2},
            {3, &LanguageModule::langLaufzeiten3}, {5, &LanguageModule::langLaufzeiten5},
            {6, &LanguageModule::langLaufzeiten6}, {7, &LanguageModule::langLaufzeiten7}};
        for (const auto &[index, getter] : single)
            QCOMPARE(getter(English), units.at(index));
    }

    // The sort popup is tagged by position; entry 0 is the heading.
    void sortEntriesByPosition() {
        for (const QString &language : {English, German}) {
            const QStringList entries = LanguageModule::langPMSort(language).split('\n');
            // The heading and five sort choices make six, so choices occupy positions 1 to 5 in
            // both languages.
            QCOMPARE(entries.size(), 6);
            // Entry 0 must equal the separate heading text, otherwise the same heading would read
            // differently depending on its source.
            QCOMPARE(entries.first(), LanguageModule::langSelectSorting(language));
        }
    }

    // The mail code replaces whole placeholders; the template's lines must hold them intact.
    void terminationTemplateKeepsItsPlaceholderLines() {
        for (const QString &language : {English, German}) {
            const QStringList lines =
                LanguageModule::langEmailBodyTermination(language).split('\n');
            // Checked before the at() calls below, which need indexes up to 9 to exist. It also
            // rules out a trailing line feed, which would split off an eleventh entry.
            QCOMPARE(lines.size(), 10);
            QCOMPARE(lines.at(4), QStringLiteral("[CONTRACT TERMINATION]"));
            QVERIFY(lines.at(5).endsWith(QStringLiteral("[CONTRACT]")));
            QVERIFY(lines.at(6).endsWith(QStringLiteral("[VNR]")));
            QVERIFY(lines.at(7).endsWith(QStringLiteral("[KDNR]")));
            QCOMPARE(lines.at(9), QStringLiteral("[YOURADDRESS]"));
            for (int empty : {1, 3, 8})
                QVERIFY(lines.at(empty).isEmpty());
        }
    }
};

PACTILO_TEST_CLASS(TextsCommandsSettingsTest)
#include "TextsCommandsSettingsTest.moc"
