/*
 * Guards the structure of the contract and menu texts rather than their full wording: how many
 * entries a list has, which are blank, where placeholders sit and which lines begin or end with a
 * blank. Data rows carry a getter as a function pointer, and the test bodies call it with English
 * and German. English is compared literally where the wording matters, while German mostly has to
 * match its shape, which leaves translators free to reword it.
 */
#include <QtTest/QtTest>

#include "support/TestSupport.h"
#include "texts/Texts.h"

using Getter = QString (*)(const QString &);
// Registers the function pointer type so that QTest can keep it in a QVariant between the data
// function and the test.
Q_DECLARE_METATYPE(Getter)

namespace {
const QString English = QStringLiteral("en");
const QString German = QStringLiteral("de");
}  // namespace

// Callers take entries of these texts by position and glue values to their blanks, so both
// languages must keep the shape the callers rely on.
class TextsContractsMenusTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // emptyEntries lists the zero-based positions that must be blank; the positions not listed
    // must hold text. The mail template, for example, has ten lines with 1, 3 and 8 blank.
    void listsKeepTheirShape_data() {
        QTest::addColumn<Getter>("getter");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QList<int>>("emptyEntries");
        QTest::newRow("payment intervals")
            << Getter(&LanguageModule::langZahlung) << QChar('\n') << 5 << QList<int>{};
        QTest::newRow("mail template")
            << Getter(&LanguageModule::langEmailBody) << QChar('\n') << 10 << QList<int>{1, 3, 8};
        QTest::newRow("attachments help")
            << Getter(&LanguageModule::langFilesClick) << QChar('\n') << 7 << QList<int>{1};
        QTest::newRow("graphics help")
            << Getter(&LanguageModule::langClickToViewGraphics) << QChar('\n') << 2 << QList<int>{};
        // The headings are columns, so they are split at tabs, unlike the other rows.
        QTest::newRow("report headings")
            << Getter(&LanguageModule::langReportHeadline) << QChar('\t') << 4 << QList<int>{};
    }
    void listsKeepTheirShape() {
        QFETCH(Getter, getter);
        QFETCH(QChar, separator);
        QFETCH(int, entries);
        QFETCH(QList<int>, emptyEntries);
        for (const QString &language : {English, German}) {
            const QString text = getter(language);
            // A final line feed would make split() return one more, empty entry: "a\nb\n" gives
            // three parts, not two.
            QVERIFY2(!text.endsWith(QLatin1Char('\n')), qPrintable(language));
            const QStringList parts = text.split(separator);
            QCOMPARE(parts.size(), entries);
            // Compares both ways, so a missing blank line fails just as a blank one in the wrong
            // place does.
            for (int i = 0; i < parts.size(); ++i)
                QCOMPARE(parts.at(i).isEmpty(), emptyEntries.contains(i));
        }
    }

    void paymentIntervals_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("en") << English
                            << QStringList{"None", "Month", "Quarter", "Half-year", "Year"};
        // The stored interval is the entry's text; readers know these German names exactly.
        QTest::newRow("de") << German << QStringList{"Monat", "Quartal", "Halbjahr", "Jahr"};
    }
    void paymentIntervals() {
        QFETCH(QString, language);
        QFETCH(QStringList, expected);
        // The English row expects five entries. The German row lists four, without the first.
        QStringList entries = LanguageModule::langZahlung(language).split(QLatin1Char('\n'));
        // Four expected entries mark the German row. Its first entry is dropped before comparing,
        // so the remaining names are still checked in order.
        if (expected.size() == 4)
            entries.removeFirst();  // the "none" row is free in a translation
        QCOMPARE(entries, expected);
    }

    // The template editor and the mail builder replace these lines whole.
    void mailTemplateLinesHoldOnlyTheirPlaceholder() {
        for (const QString &language : {English, German}) {
            const QStringList lines = LanguageModule::langEmailBody(language).split('\n');
            // Equality rather than a search: a label or blank added beside the placeholder would
            // stay behind when the line is matched as a whole.
            QCOMPARE(lines.at(4), QStringLiteral("[CONTRACT CHANGE]"));
            QCOMPARE(lines.at(9), QStringLiteral("[YOURADDRESS]"));
        }
    }

    // Blanks at the ends join a text to a value: " Attachments" follows a number, "Open: " comes
    // before a name. Losing one in a translation would run the two together.
    void blanksAtTheEnds_data() {
        QTest::addColumn<Getter>("getter");
        QTest::addColumn<QString>("english");
        QTest::newRow("about") << Getter(&LanguageModule::langAbout) << QStringLiteral("About ");
        QTest::newRow("attachments")
            << Getter(&LanguageModule::langAnlagen) << QStringLiteral(" Attachments");
        QTest::newRow("attachment")
            << Getter(&LanguageModule::langAnlage) << QStringLiteral(" Attachment");
        QTest::newRow("not added") << Getter(&LanguageModule::langNotAdded)
                                   << QStringLiteral(" already exists and has not been added!");
        QTest::newRow("remove many, end") << Getter(&LanguageModule::langInfoTextBeforeStringMany2)
                                          << QStringLiteral(" selected attachments? ");
        QTest::newRow("remove many, start")
            << Getter(&LanguageModule::langInfoTextBeforeStringMany1) << QStringLiteral("Remove ");
        QTest::newRow("remove entry") << Getter(&LanguageModule::langRemoveEntry)
                                      << QStringLiteral("Do you want to remove this entry? ");
        QTest::newRow("open") << Getter(&LanguageModule::langLunchSelectedElemet)
                              << QStringLiteral("Open: ");
        QTest::newRow("deleted folder")
            << Getter(&LanguageModule::langDeleteEntryFiles)
            << QStringLiteral("All files for item XX deleted. Folder: ");
        // The literal spans two lines, and the first ends with a blank before its line feed, which
        // is why the test looks at lines rather than at the whole text.
        QTest::newRow("graphics help, first line")
            << Getter(&LanguageModule::langClickToViewGraphics)
            << QStringLiteral(
                   "Double-click opens the graphical \noverview of the selected contract");
    }
    void blanksAtTheEnds() {
        QFETCH(Getter, getter);
        QFETCH(QString, english);
        QCOMPARE(getter(English), english);
        const QStringList en = english.split('\n');
        const QStringList de = getter(German).split('\n');
        // Equal line counts must be established first, as the loop indexes the German lines by the
        // English positions.
        QCOMPARE(de.size(), en.size());
        for (int i = 0; i < en.size(); ++i) {
            // A missing translation falls back to English and would pass the blank checks below,
            // so identical lines count as a failure.
            QVERIFY2(de.at(i) != en.at(i), qPrintable(de.at(i)));
            QCOMPARE(de.at(i).startsWith(' '), en.at(i).startsWith(' '));
            QCOMPARE(de.at(i).endsWith(' '), en.at(i).endsWith(' '));
        }
    }

    // Linux has no macOS address book; both languages name the desktop's.
    void addressBookMessageNamesTheDesktop() {
        for (const QString &language : {English, German}) {
            const QString text = LanguageModule::langNoPerssionsToAddressbook(language);
            QVERIFY2(!text.contains(QStringLiteral("macOS")), qPrintable(text));
            QVERIFY(text.startsWith(QStringLiteral("«Pactilo»")));
        }
        // English is compared in full, while German only has to open with the quoted program name
        // and avoid the other system's name.
        QCOMPARE(LanguageModule::langNoPerssionsToAddressbook(English),
                 QStringLiteral("«Pactilo» can't access your desktop address book. Please allow "
                                "to read your address book in the Pactilo preferences"));
    }
};

PACTILO_TEST_CLASS(TextsContractsMenusTest)
#include "TextsContractsMenusTest.moc"
