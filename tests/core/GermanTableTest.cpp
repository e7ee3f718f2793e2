// Walks the shipped German table and holds every text to the form of its English: callers
// split, fill and join the texts by that form in every language.
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest/QtTest>

#include "support/TestSupport.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

using Texts::Id;

namespace {

// A Qt resource path, so the tests read the tables built into the binary and not files on disk.
const QString TableFolder = QStringLiteral(":/texts/de");

// One file of the table, both as read and as parsed. raw is needed because a parsed object keeps
// one value per key and so hides a key written twice.
struct TableFile {
    QString name;
    QByteArray raw;
    QJsonParseError error{};
    QJsonObject object;
};

QList<TableFile> tableFiles() {
    QList<TableFile> files;
    const QDir dir(TableFolder);
    for (const QString &name : dir.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile file(dir.filePath(name));
        TableFile entry{name, {}, {}, {}};
        // A file that cannot be opened keeps empty bytes; parsing those sets an error, which
        // filesAreObjectsOfTextsWithUniqueKeys() reports.
        if (file.open(QIODevice::ReadOnly))
            entry.raw = file.readAll();
        entry.object = QJsonDocument::fromJson(entry.raw, &entry.error).object();
        files.append(entry);
    }
    return files;
}

// Built on first use from the ids 0 to TextCount - 1 and then shared. Callers compare constFind()
// with the constEnd() of a second call, which is valid only because both calls give a reference to
// the same hash.
const QHash<QString, Id> &idsByKey() {
    static const QHash<QString, Id> ids = [] {
        QHash<QString, Id> h;
        for (int i = 0; i < Texts::TextCount; ++i)
            h.insert(QString::fromLatin1(Texts::key(Id(i))), Id(i));
        return h;
    }();
    return ids;
}

// Every German text by key, merged over the files.
QMap<QString, QString> germanTexts() {
    QMap<QString, QString> texts;
    for (const TableFile &file : tableFiles()) {
        // A key found in two files keeps the later value, and a value that is not a string becomes
        // an empty text. Neither is reported here; the first test of the class does that.
        for (auto it = file.object.begin(); it != file.object.end(); ++it)
            texts.insert(it.key(), it.value().toString());
    }
    return texts;
}

// The German text of a key of the LanguageModule, or a null text when there is none yet.
QString german(const QString &getter) {
    return germanTexts().value(QStringLiteral("LanguageModule.") + getter);
}

// Sorted, because a translation may put the same marks in another order.
QStringList matches(const QString &text, const QRegularExpression &pattern) {
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found.append(it.next().captured());
    found.sort();
    return found;
}

// Gives one count per line, so comparing two results compares the number of lines as well: a TAB b
// over c gives 1 and 0.
QList<qsizetype> tabsPerLine(const QString &text) {
    QList<qsizetype> tabs;
    for (const QString &line : text.split(u'\n'))
        tabs.append(line.count(u'\t'));
    return tabs;
}

// Trailing blanks are skipped, so Name: with or without a blank after it counts as ending in a
// colon.
bool endsInColon(const QString &text) {
    QString t = text;
    while (t.endsWith(u' '))
        t.chop(1);
    return t.endsWith(u':');
}

// The access key a menu text marks with a single "&"; a null character when there is none.
QChar mnemonic(const QString &text) {
    // Stops one short of the end because each step looks at the next character; an & at the very
    // end marks nothing.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        // A doubled & stands for the character itself, so both are passed over: Cut && &Paste
        // gives p.
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        // Lower case makes &Datei and &drucken clash on d.
        return text[i + 1].toLower();
    }
    return {};
}

// Tables hold no addresses (they are configured) and no window title (built from them).
const QStringList NotTranslated{
    QStringLiteral("LanguageModule.langWindowTitle"),
    QStringLiteral("LanguageModule.langCopyrightURL"),
    QStringLiteral("LanguageModule.langAppURL"),
    QStringLiteral("LanguageModule.langAppInfoURL"),
    QStringLiteral("LanguageModule.langAppURLShort"),
    QStringLiteral("LanguageModule.langFacebookURL"),
    QStringLiteral("LanguageModule.langPrivacyPolicyURL"),
    QStringLiteral("LanguageModule.langVelmoroURL"),
    QStringLiteral("LanguageModule.langVelmorixURL"),
    QStringLiteral("LanguageModule.langVelmorixEmail"),
};

}  // namespace

class GermanTableTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void filesAreObjectsOfTextsWithUniqueKeys() {
        const QList<TableFile> files = tableFiles();
        // Without files the loops below would pass without having checked anything.
        QVERIFY(!files.isEmpty());
        // A key is a string token followed by a colon; values never are.
        static const QRegularExpression token(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\"(\\s*:)?"));
        QHash<QString, QString> fileOfKey;
        for (const TableFile &file : files) {
            QVERIFY2(file.error.error == QJsonParseError::NoError,
                     qPrintable(file.name + QStringLiteral(": ") + file.error.errorString()));
            QVERIFY2(QJsonDocument::fromJson(file.raw).isObject(), qPrintable(file.name));
            // Searches the raw text, escapes undecoded, so a key written with a backslash escape
            // would not be found in file.object. A key of a nested object is matched too, and
            // fails isString() below when the top level lacks it.
            for (auto it = token.globalMatch(QString::fromUtf8(file.raw)); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                if (m.captured(2).isEmpty())
                    continue;
                const QString key = m.captured(1);
                // fileOfKey spans all files, so a key may stand once in the whole table, not once
                // per file.
                QVERIFY2(!fileOfKey.contains(key),
                         qPrintable(key + QStringLiteral(" stands in ") + fileOfKey.value(key) +
                                    QStringLiteral(" and ") + file.name));
                fileOfKey.insert(key, file.name);
                QVERIFY2(file.object.value(key).isString(),
                         qPrintable(file.name + QStringLiteral(": ") + key));
            }
        }
    }

    void everyKeyIsAText() {
        QStringList stray;
        for (const QString &key : germanTexts().keys()) {
            if (!idsByKey().contains(key))
                stray.append(key);
        }
        QVERIFY2(stray.isEmpty(), qPrintable(QStringLiteral("not in the table: ") +
                                             stray.join(QStringLiteral(", "))));
    }

    void everyTextHasAGermanEntry() {
        const QMap<QString, QString> texts = germanTexts();
        QStringList missing;
        for (int i = 0; i < Texts::TextCount; ++i) {
            const QString key = QString::fromLatin1(Texts::key(Id(i)));
            // The keys in NotTranslated may be missing; nothing here forbids them to have an
            // entry.
            if (!texts.contains(key) && !NotTranslated.contains(key))
                missing.append(key);
        }
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QString::number(missing.size()) + QStringLiteral(" without German: ") +
                            missing.join(QStringLiteral(", "))));
    }

    void programReadsTheFiles() {
        const QMap<QString, QString> texts = germanTexts();
        for (auto it = texts.begin(); it != texts.end(); ++it) {
            const auto id = idsByKey().constFind(it.key());
            if (id == idsByKey().constEnd())
                continue;
            QCOMPARE(Texts::text(*id, QStringLiteral("de")), it.value());
            // Equal wording alone does not prove that the text came from the German table, so its
            // entry is looked up too.
            QVERIFY(Texts::shippedTables().contains(*id, u"de"));
        }
    }

    void keepsTheFormOfItsEnglish_data() {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        const QMap<QString, QString> texts = germanTexts();
        for (auto it = texts.begin(); it != texts.end(); ++it) {
            const auto id = idsByKey().constFind(it.key());
            if (id != idsByKey().constEnd())
                QTest::newRow(qPrintable(it.key())) << Texts::english(*id) << it.value();
        }
    }
    void keepsTheFormOfItsEnglish() {
        QFETCH(QString, english);
        QFETCH(QString, german);
        // Matches capitals and blanks in square brackets, such as [CONTRACT CHANGE]. These must
        // stay word for word; brackets with small letters may be translated.
        static const QRegularExpression bracketed(QStringLiteral("\\[[A-Z][A-Z ]*\\]"));
        // count() includes overlapping finds, so XXX counts as 2 and a mark that gains a letter is
        // noticed.
        QCOMPARE(german.count(QStringLiteral("XX")), english.count(QStringLiteral("XX")));
        QCOMPARE(german.count(QStringLiteral("##")), english.count(QStringLiteral("##")));
        QCOMPARE(matches(german, bracketed), matches(english, bracketed));
        QCOMPARE(tabsPerLine(german), tabsPerLine(english));  // lines and TAB fields
        // Holds for the German alone, whatever the English has.
        QVERIFY(!german.endsWith(u'\n') && !german.contains(u'\r'));
        QCOMPARE(german.startsWith(u' '), english.startsWith(u' '));
        QCOMPARE(german.endsWith(u' '), english.endsWith(u' '));
        QCOMPARE(endsInColon(german), endsInColon(english));
        QCOMPARE(german.count(u'&'), english.count(u'&'));
        // Checked in one direction: a name in the English must be in the German, but the German
        // may have one more.
        for (const char *name : {"Pactilo", "Velmoro", "Quorvik"}) {
            if (english.contains(QLatin1String(name)))
                QVERIFY2(german.contains(QLatin1String(name)), name);
        }
        static const QRegularExpression mac(QStringLiteral("mac\\s?os|os x"),
                                            QRegularExpression::CaseInsensitiveOption);
        QVERIFY2(!german.contains(mac), "names the desktop, not macOS");
    }

    void paymentIntervalsAreTheFixedNames() {
        const QString text = german(QStringLiteral("langZahlung"));
        if (text.isNull())
            QSKIP("langZahlung has no German yet");
        // The first entry is free; the four after it must be these words in this order.
        const QStringList entries = Texts::splitEntries(text);
        QCOMPARE(entries.size(), 5);
        QCOMPARE(entries.mid(1), (QStringList{"Monat", "Quartal", "Halbjahr", "Jahr"}));
    }

    void unitNamesAreTheirListLines_data() {
        QTest::addColumn<QString>("getter");
        QTest::addColumn<int>("line");
        for (int line : {1, 2, 3, 5, 6, 7}) {
            const QString getter = QStringLiteral("langLaufzeiten") + QString::number(line);
            QTest::newRow(qPrintable(getter)) << getter << line;
        }
    }
    void unitNamesAreTheirListLines() {
        QFETCH(QString, getter);
        QFETCH(int, line);
        const QString units = german(QStringLiteral("langLaufzeitEinheiten"));
        const QString name = german(getter);
        if (units.isNull() || name.isNull())
            QSKIP("no German yet");
        // value() gives an empty text past the end of the list, so a list that is too short fails
        // the comparison and does not crash.
        QCOMPARE(name, Texts::splitEntries(units).value(line));
    }

    void termUnitsAreTheFirstSevenNoticeUnits() {
        const QString units = german(QStringLiteral("langLaufzeitEinheiten"));
        const QString terms = german(QStringLiteral("langLaufzeiten"));
        if (units.isNull() || terms.isNull())
            QSKIP("no German yet");
        // Entries 0 to 6 agree, so an index into the shorter list means the same unit in the
        // longer one.
        QCOMPARE(Texts::splitEntries(terms), Texts::splitEntries(units).mid(0, 7));
    }

    // The touch bar tells its commands apart by their titles.
    void touchBarTextsDiffer() {
        const QStringList titles{german(QStringLiteral("langAddVertrag")),
                                 german(QStringLiteral("langCopyVertrag")),
                                 german(QStringLiteral("langDeleteVertrag"))};
        for (const QString &title : titles) {
            if (title.isNull())
                QSKIP("no German yet");
        }
        for (int i = 0; i < titles.size(); ++i) {
            for (int j = i + 1; j < titles.size(); ++j)
                QVERIFY2(!Texts::sameText(titles[i], titles[j]), qPrintable(titles[i]));
        }
    }

    void mailBodyOpensTheBodyParameter() {
        const QString text = german(QStringLiteral("langMailBody"));
        if (text.isNull())
            QSKIP("no German yet");
        // The prefix is link syntax, not wording, and its & joins it to an earlier parameter.
        QVERIFY(text.startsWith(QStringLiteral("&body=")));
    }

    void menuAccessKeysAreUniquePerMenu_data() {
        QTest::addColumn<QStringList>("getters");
        QTest::newRow("menu bar") << QStringList{"langMnuAblage", "langMnuEdit", "langReport",
                                                 "langMnuWindow", "langHelp"};
        QTest::newRow("Edit menu")
            << QStringList{"langMnuUndo",  "langMnuCut",    "langMnuCopy",
                           "langMnuPaste", "langMnuDelete", "langMnuSelectAll"};
    }
    void menuAccessKeysAreUniquePerMenu() {
        QFETCH(QStringList, getters);
        // Maps each access key to the text that took it; it starts empty for each row, so a letter
        // may be used again in another menu.
        QHash<QChar, QString> owner;
        for (const QString &getter : getters) {
            const QString text = german(getter);
            const QChar key = mnemonic(text);
            // A missing translation gives a null text and so no key, and is passed over.
            if (key.isNull())
                continue;
            QVERIFY2(key.isLetterOrNumber(), qPrintable(text));
            QVERIFY2(!owner.contains(key),
                     qPrintable(text + QStringLiteral(" and ") + owner.value(key)));
            owner.insert(key, text);
        }
    }
};

PACTILO_TEST_CLASS(GermanTableTest)
#include "GermanTableTest.moc"
