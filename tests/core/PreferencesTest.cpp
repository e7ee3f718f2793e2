/*
 * Checks that writePrefs() and readPrefs() carry the settings between the global variables and the
 * JSON preferences file. props() pairs each file key with a pointer to its variable, and the
 * helpers walk that table, so one loop can save, change, restore and compare settings of four
 * types. A typical test sets changed values, writes, puts the initial values back, reads and looks
 * for the first difference. The variables and the file are shared by the tests, so init() resets
 * both. Damaged files, foreign keys, out-of-range numbers and failing writes are covered as well.
 */
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest/QtTest>
#include <variant>

#include "core/Config.h"
#include "core/Module1.h"
#include "core/Preferences.h"
#include "support/FakeMainWindow.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

namespace {

using Ref = std::variant<bool *, qint64 *, QString *, Module1::Color *>;
using Value = std::variant<bool, qint64, QString, Module1::Color>;

// Points at the live variable and holds no value: reading through ref gives the present setting,
// and writing through it changes the program's state.
struct Prop {
    QString key;
    Ref ref;
};

// The settings and their properties, in the order the file lists them.
QList<Prop> props() {
    using namespace Module1;
    namespace P = PrintingModule;
    // fromLatin1() is enough because the keys are plain ASCII; a key with other letters would need
    // another conversion.
    auto k = [](const char *key) { return QString::fromLatin1(key); };
    return {
        {k("ColorEven"), &ColorEven},
        {k("ColorOdd"), &ColorOdd},
        {k("ColorTitle"), &ColorTitle},
        {k("ColorSubtitle"), &ColorSubtitle},
        {k("ColorName"), &ColorName},
        {k("GfxBackColor"), &GfxBackColor},
        {k("TakeOverContractor"), &TakeOverContractor},
        {k("TextSizeTitle"), &TextSizeTitle},
        {k("TextSizeSubTitle"), &TextSizeSubTitle},
        {k("TextSizeName"), &TextSizeName},
        {k("TextBoldTitle"), &TextBoldTitle},
        {k("TextBoldSubTitle"), &TextBoldSubTitle},
        {k("TextBoldName"), &TextBoldName},
        {k("TextItalicTitle"), &TextItalicTitle},
        {k("TextItalicSubTitle"), &TextItalicSubTitle},
        {k("TextItalicName"), &TextItalicName},
        {k("GridLineVisible"), &GridLineVisible},
        {k("PrintUnits"), &P::PrintUnits},
        {k("UseDefaultLogo"), &P::UseDefaultLogo},
        {k("CustomLogo"), &P::CustomLogo},
        {k("PrintLogo"), &P::PrintLogo},
        {k("PrintFooter"), &P::PrintFooter},
        {k("CalendarID"), &CalendarID},
        {k("CalendarName"), &CalendarName},
        {k("CreateTerminAuto"), &CreateTerminAuto},
        {k("CVLeftWidth"), &CVLeftWidth},
        {k("BackupPfad"), &BackupPfad},
        {k("ContractTextSize"), &ContractTextSize},
        {k("DontShowThisAccess"), &DontShowThisAccess},
        {k("LaunchAfterSaving"), &LaunchAfterSaving},
        {k("EmailBody"), &EmailBody},
        {k("EmailBodyTermination"), &EmailBodyTermination},
        {k("KTerminHour"), &KTerminHour},
        {k("KTerminMinute"), &KTerminMinute},
        {k("KTerminDauer"), &KTerminDauer},
        {k("KTerminHinweis"), &KTerminHinweis},
        {k("PlaySound"), &PlaySound},
        {k("PlayVolume"), &PlayVolume},
        {k("AllowCalendarAccess"), &AllowCalendarAccess},
        {k("AllowContactsAccess"), &AllowContactsAccess},
        {k("UsemacOSContacts"), &UsemacOSContacts},
    };
}

// Value(*p) takes the alternative of the variable's own type, so a colour stays a Color and does
// not become a qint64. set() depends on that exact type.
Value get(const Ref &ref) {
    return std::visit([](auto *p) { return Value(*p); }, ref);
}

// std::get throws std::bad_variant_access if the value has another type than the variable, so a
// value must come from an entry for the same key.
void set(const Ref &ref, const Value &value) {
    std::visit([&value](auto *p) { *p = std::get<std::remove_pointer_t<decltype(p)>>(value); },
               ref);
}

// Strings are quoted so that an empty one or blanks at the ends show in a failure message; colours
// are shown in hex, as in the file.
QString show(const Value &value) {
    return std::visit(
        [](const auto &v) -> QString {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>)
                return QLatin1Char('"') + v + QLatin1Char('"');
            else if constexpr (std::is_same_v<T, bool>)
                return v ? QStringLiteral("true") : QStringLiteral("false");
            else if constexpr (std::is_same_v<T, Module1::Color>)
                return QString::number(v, 16);
            else
                return QString::number(v);
        },
        value);
}

// Copies the values, so a snapshot stays the same when the variables change later.
QHash<QString, Value> snapshot() {
    QHash<QString, Value> out;
    for (const Prop &p : props())
        out.insert(p.key, get(p.ref));
    return out;
}

// The hash needs an entry for each key of props(). A missing one would give a default Value, which
// is the bool false and does not fit a number, text or colour.
void restore(const QHash<QString, Value> &values) {
    for (const Prop &p : props())
        set(p.ref, values.value(p.key));
}

// The first property whose value differs, as a readable line; "" when all agree.
QString firstDifference(const QHash<QString, Value> &expected) {
    for (const Prop &p : props()) {
        const Value actual = get(p.ref);
        // Variants are equal when both the type and the value agree, so a value stored under the
        // wrong type counts as a difference too.
        if (!(actual == expected.value(p.key)))
            return QStringLiteral("%1: %2, expected %3")
                .arg(p.key, show(actual), show(expected.value(p.key)));
    }
    return {};
}

// Numbers their controls allow, each unlike its initial value; the ends of the ranges included.
QHash<QString, qint64> inRangeNumbers() {
    // A number outside its control's range would be clamped on reading and never match again: 49
    // for TextSizeTitle would come back as 48.
    return {{QStringLiteral("TextSizeTitle"), 48}, {QStringLiteral("TextSizeSubTitle"), 10},
            {QStringLiteral("TextSizeName"), 31},  {QStringLiteral("CVLeftWidth"), 200},
            {QStringLiteral("KTerminHour"), 23},   {QStringLiteral("KTerminMinute"), 59},
            {QStringLiteral("KTerminDauer"), 1},   {QStringLiteral("KTerminHinweis"), 30},
            {QStringLiteral("PlayVolume"), 100}};
}

// Values that differ from every initial value; an empty template and a colour with the highest
// alpha that still reads back.
QHash<QString, Value> changedValues() {
    // Booleans are the opposite of the present value, so call this while the initial values are in
    // place; otherwise a "changed" value may equal the initial one.
    QHash<QString, Value> out;
    int i = 0;
    for (const Prop &p : props()) {
        // The running number makes the texts, the colours and the fallback numbers differ from row
        // to row, so two settings swapped in the file would be noticed.
        ++i;
        std::visit(
            [&](auto *ptr) {
                using T = std::remove_pointer_t<decltype(ptr)>;
                // A number without an entry in inRangeNumbers() becomes 1000 + i. The text holds
                // umlauts, quotes and a line break to exercise JSON escaping. Colours start at
                // 0x7F010203 for i = 1 and stay below 0x80000000.
                if constexpr (std::is_same_v<T, bool>)
                    out.insert(p.key, !*ptr);
                else if constexpr (std::is_same_v<T, qint64>)
                    out.insert(p.key, inRangeNumbers().value(p.key, qint64(1000 + i)));
                else if constexpr (std::is_same_v<T, QString>)
                    out.insert(p.key, QStringLiteral("Wert %1 & «ü» \"q\"\nzwei").arg(i));
                else
                    out.insert(p.key, Module1::Color(0x7F000000u + quint32(i) * 0x010203u));
            },
            p.ref);
    }
    // An empty text in the file has to replace the initial one and must not be taken for a key
    // that is absent.
    out.insert(QStringLiteral("EmailBody"), QString());
    out.insert(QStringLiteral("ColorName"), Module1::Color(0x7FFFFFFF));
    // Zero is a colour like the others: it has to be read back as 0 and not be treated as "nothing
    // stored".
    out.insert(QStringLiteral("ColorOdd"), Module1::Color(0));
    return out;
}

// A file that cannot be opened and an empty file both give an empty result, so a test that needs
// the difference has to check for existence as well.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads the disk again at each call. Text that is not a JSON object gives an empty object, so a
// size check then fails with 0.
QJsonObject fileObject() {
    return QJsonDocument::fromJson(readAll(Module1::PreferencesFilePath())).object();
}

// Protects a file against being replaced: the immutable flag where that is permitted (root), a
// read-only folder otherwise. False when neither holds.
bool setReplaceable(const QString &path, bool replaceable) {
    const QString folder = QFileInfo(path).absolutePath();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    int flags = 0;
    bool flagged = false;
    // FS_IOC_SETFLAGS replaces the whole set of flags, so the present ones are read first and only
    // the immutable bit is changed.
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        flags = replaceable ? flags & ~FS_IMMUTABLE_FL : flags | FS_IMMUTABLE_FL;
        flagged = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (fd >= 0)
        ::close(fd);
    if (flagged)
        return true;
    ::chmod(QFile::encodeName(folder).constData(), replaceable ? 0700 : 0500);
    if (replaceable)
        return true;
    // The folder's mode does not hold root back, so creating a file is tried to learn whether the
    // folder really refuses new ones.
    QFile probe(folder + QStringLiteral("/probe"));
    const bool writable = probe.open(QIODevice::WriteOnly);
    if (writable)
        probe.remove();
    return !writable;
}

// Replaces the whole file without going through writePrefs(), as another program would.
void writeObject(const QJsonObject &object) {
    testsupport::writeFile(Module1::PreferencesFilePath(), QJsonDocument(object).toJson());
}

}  // namespace

// The settings are global variables, so what one test leaves would reach the next. init()
// therefore starts each test and each data row from the same values, with no file.
class PreferencesTest : public QObject {
    Q_OBJECT

    QHash<QString, Value> m_defaults;
    // What writePrefs() reports to the settings window, collected by the callback that init()
    // installs.
    QStringList m_settingsLine;

private Q_SLOTS:
    void initTestCase() {
        // Has to be taken before a test changes a variable, since these values serve as the
        // initial settings from here on.
        m_defaults = snapshot();
        // A key listed twice in props() would overwrite its own entry in the hash and show up here
        // as a count below 41.
        QCOMPARE(m_defaults.size(), 41);
    }

    void init() {
        restore(m_defaults);
        QFile::remove(Module1::PreferencesFilePath());
        // Also takes away the ".damaged" file of an earlier test and a folder standing in place of
        // the file, which QFile::remove() cannot delete.
        QDir(QFileInfo(Module1::PreferencesFilePath()).absolutePath()).removeRecursively();
        Module1::WindowSettingsOpen = false;
        // This key is not in props(), so restore() does not reach it.
        Module1::setPortalPasswordKey(QString::fromLatin1(Config::PortalPasswordKeyDefault));
        m_settingsLine.clear();
        Module1::setSettingsInfoLine([this](const QString &text) { m_settingsLine << text; });
    }

    // The callback captures this test object, so it is taken out again after each test and cannot
    // be called once the object is gone.
    void cleanup() { Module1::setSettingsInfoLine({}); }

    void everySettingSurvivesARestart() {
        testsupport::FakeMainWindow window;
        const QHash<QString, Value> changed = changedValues();
        restore(changed);
        Module1::SettingsWindowLoading = true;  // the save-all has no guard of its own
        Module1::writePrefs();
        // Comparing the whole list also makes sure that one save reports once.
        QCOMPARE(window.infoLines, QStringList{QStringLiteral("The settings was saved")});

        // Without putting the initial values back, the comparison below would succeed even if
        // readPrefs() did nothing.
        restore(m_defaults);
        Module1::readPrefs();
        const QString difference = firstDifference(changed);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        // The file holds exactly the 41 keys with their JSON types, in the table's order.
        const QByteArray text = readAll(Module1::PreferencesFilePath());
        const QJsonObject object = fileObject();
        QCOMPARE(object.size(), 41);
        // indexOf() gives -1 for a key that is not there, which is not greater than this start
        // value either, so a missing key fails just like one out of order.
        qsizetype lastPosition = -1;
        for (const Prop &p : props()) {
            const QJsonValue v = object.value(p.key);
            // The JSON type has to follow the type of the variable; a colour is stored as text
            // with the prefix "&h" and not as a number.
            const bool typed = std::visit(
                [&v](auto *ptr) {
                    using T = std::remove_pointer_t<decltype(ptr)>;
                    if constexpr (std::is_same_v<T, bool>)
                        return v.isBool();
                    else if constexpr (std::is_same_v<T, qint64>)
                        return v.isDouble();
                    else if constexpr (std::is_same_v<T, QString>)
                        return v.isString();
                    else
                        return v.toString().startsWith(QLatin1String("&h"));
                },
                p.ref);
            QVERIFY2(typed, qPrintable(p.key));
            // The order is checked in the raw text because QJsonObject sorts its keys. The closing
            // quote and colon keep "EmailBody" from matching "EmailBodyTermination".
            const qsizetype position = text.indexOf(QByteArray('"' + p.key.toLatin1() + "\":"));
            QVERIFY2(position > lastPosition, qPrintable(p.key));
            lastPosition = position;
        }
        // A colour is written with eight upper-case hex digits; the zero below shows the padding.
        QCOMPARE(object.value(QStringLiteral("ColorName")).toString(),
                 QStringLiteral("&h7FFFFFFF"));
        QCOMPARE(object.value(QStringLiteral("ColorOdd")).toString(), QStringLiteral("&h00000000"));
        QCOMPARE(object.value(QStringLiteral("EmailBody")), QJsonValue(QString()));
    }

    void freshStartKeepsInitialValues_data() {
        QTest::addColumn<QByteArray>("content");
        // The content is empty both for "no file" and for "empty file", so this column tells
        // whether a file is created at all.
        QTest::addColumn<bool>("exists");
        QTest::newRow("no file") << QByteArray() << false;
        QTest::newRow("empty object") << QByteArray("{}") << true;
        QTest::newRow("not JSON") << QByteArray("TextSizeTitle=20\n") << true;
        QTest::newRow("an array") << QByteArray("[{\"TextSizeTitle\": 20}]") << true;
        QTest::newRow("empty file") << QByteArray("") << true;
    }
    void freshStartKeepsInitialValues() {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        if (exists)
            testsupport::writeFile(Module1::PreferencesFilePath(), content);
        Module1::readPrefs();
        const QString difference = firstDifference(m_defaults);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        // Unusable content must not stop the next save: it succeeds and produces a complete file
        // of 41 keys.
        testsupport::FakeMainWindow window;
        Module1::writePrefs();
        QCOMPARE(window.lastInfoLine(), QStringLiteral("The settings was saved"));
        QCOMPARE(fileObject().size(), 41);
    }

    // One key of another JSON type is ignored; the others still load.
    void wrongTypeIgnoresOnlyThatKey_data() {
        QTest::addColumn<QString>("key");
        // The wrong value is wrapped in an array because QJsonDocument parses an object or array
        // at the top level; the test takes it out with at(0).
        QTest::addColumn<QByteArray>("wrong");
        for (const Prop &p : props()) {
            const QByteArray key = p.key.toLatin1();
            // Gives row names such as "PlayVolume text". The temporary lives until its statement
            // ends, and newRow() keeps a copy of the name.
            const auto name = [&key](const char *what) { return QByteArray(key + ' ' + what); };
            std::visit(
                [&](auto *ptr) {
                    using T = std::remove_pointer_t<decltype(ptr)>;
                    if constexpr (std::is_same_v<T, bool>) {
                        QTest::newRow(name("number").constData()) << p.key << QByteArray("[1]");
                        QTest::newRow(name("text").constData())
                            << p.key << QByteArray("[\"true\"]");
                    } else if constexpr (std::is_same_v<T, qint64>) {
                        QTest::newRow(name("text").constData()) << p.key << QByteArray("[\"20\"]");
                        // 20.5 is a valid JSON number, but a whole-number setting does not take it
                        // and does not round it either.
                        QTest::newRow(name("fraction").constData())
                            << p.key << QByteArray("[20.5]");
                        QTest::newRow(name("bool").constData()) << p.key << QByteArray("[true]");
                    } else if constexpr (std::is_same_v<T, QString>) {
                        QTest::newRow(name("number").constData()) << p.key << QByteArray("[7]");
                        QTest::newRow(name("null").constData()) << p.key << QByteArray("[null]");
                    } else {
                        QTest::newRow(name("number").constData())
                            << p.key << QByteArray("[16777215]");
                        QTest::newRow(name("object").constData())
                            << p.key << QByteArray("[{\"r\": 1}]");
                    }
                },
                p.ref);
        }
    }
    void wrongTypeIgnoresOnlyThatKey() {
        QFETCH(QString, key);
        QFETCH(QByteArray, wrong);
        testsupport::FakeMainWindow window;
        QHash<QString, Value> expected = changedValues();
        restore(expected);
        Module1::writePrefs();
        QJsonObject object = fileObject();
        // Exactly one value is swapped in an otherwise complete file, so a reader that gave up at
        // the first bad key would lose the others and be noticed.
        object.insert(key, QJsonDocument::fromJson(wrong).array().at(0));
        writeObject(object);

        restore(m_defaults);
        Module1::readPrefs();
        // The swapped key keeps its initial value. Since changed values differ from the initial
        // ones, both a key wrongly read and one wrongly skipped would show.
        expected.insert(key, m_defaults.value(key));
        const QString difference = firstDifference(expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Keys of others survive every write, also when another program adds one between two of ours.
    void foreignKeysSurviveRepeatedWrites() {
        testsupport::FakeMainWindow window;
        QJsonObject object;
        object.insert(QStringLiteral("ContactsFolder"), QStringLiteral("/tmp/cards"));
        writeObject(object);
        Module1::writePrefs();
        // The second save has unchanged settings, so it may take another path than the first, and
        // the foreign key has to survive that as well.
        Module1::writePrefs();
        QCOMPARE(fileObject().value(QStringLiteral("ContactsFolder")).toString(),
                 QStringLiteral("/tmp/cards"));

        // Starts from the file as it is now, so the new key joins the program's own keys and the
        // earlier foreign one.
        object = fileObject();
        object.insert(QStringLiteral("CalendarFolder"), QStringLiteral("/tmp/cals"));
        writeObject(object);
        Module1::writePrefs();
        Module1::writePrefs();
        object = fileObject();
        QCOMPARE(object.value(QStringLiteral("ContactsFolder")).toString(),
                 QStringLiteral("/tmp/cards"));
        QCOMPARE(object.value(QStringLiteral("CalendarFolder")).toString(),
                 QStringLiteral("/tmp/cals"));
    }

    // A second save of the same settings may skip the disk, but never when the file is no
    // longer the one this program wrote.
    void fileTouchedByOthersIsWrittenAgain_data() {
        QTest::addColumn<bool>("removed");
        QTest::newRow("emptied by another program") << false;
        QTest::newRow("removed") << true;
    }
    void fileTouchedByOthersIsWrittenAgain() {
        QFETCH(bool, removed);
        testsupport::FakeMainWindow window;
        Module1::PlayVolume = 70;
        Module1::writePrefs();
        // Settings and file are both unchanged here, so this is the save that may skip the disk.
        Module1::writePrefs();
        QCOMPARE(fileObject().value(QStringLiteral("PlayVolume")).toInt(), 70);
        if (removed)
            QVERIFY(QFile::remove(Module1::PreferencesFilePath()));
        else
            writeObject(QJsonObject());
        // PlayVolume is still 70 as at the last save; only the state of the file makes writing
        // necessary, so comparing settings alone would not be enough.
        Module1::writePrefs();
        QCOMPARE(window.lastInfoLine(), QStringLiteral("The settings was saved"));
        QCOMPARE(fileObject().size(), 41);
        QCOMPARE(fileObject().value(QStringLiteral("PlayVolume")).toInt(), 70);
    }

    // A number beyond what its control allows is read at the nearer end of that range; the
    // file is not touched by reading.
    void outOfRangeNumbersAreClamped_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<qint64>("expected");
        const auto row = [](const char *name, const char *key, const char *stored, qint64 value) {
            QTest::newRow(name) << QString::fromLatin1(key) << QByteArray(stored) << value;
        };
        row("list width far left", "CVLeftWidth", "-5000", 200);
        row("list width 1", "CVLeftWidth", "1", 200);
        // The upper end is 32000 - 36 - 293 = 31671, so 100000 is read as that.
        row("list width far right", "CVLeftWidth", "100000", 32000 - 36 - 293);
        // Zero is exempt from the lower end of 200: it is read as 0, whereas 1 becomes 200.
        row("list width none kept", "CVLeftWidth", "0", 0);
        row("list width inside", "CVLeftWidth", "300", 300);
        // The ends of the 64-bit range have to be clamped without wrapping round to the other
        // side.
        row("title size 2^63-1", "TextSizeTitle", "9223372036854775807", 48);
        row("title size -2^63", "TextSizeTitle", "-9223372036854775808", 10);
        row("title size just below", "TextSizeTitle", "9", 10);
        row("subtitle size 0", "TextSizeSubTitle", "0", 10);
        row("name size 49", "TextSizeName", "49", 48);
        row("hour -1", "KTerminHour", "-1", 0);
        row("hour 24", "KTerminHour", "24", 23);
        row("minute 60", "KTerminMinute", "60", 59);
        row("minute -30", "KTerminMinute", "-30", 0);
        row("duration 0", "KTerminDauer", "0", 1);
        row("duration 61", "KTerminDauer", "61", 60);
        row("alarm days 0", "KTerminHinweis", "0", 1);
        row("alarm days 31", "KTerminHinweis", "31", 30);
        row("volume 0", "PlayVolume", "0", 1);
        row("volume 1000", "PlayVolume", "1000", 100);
        // No control sets it: read as stored.
        row("contract text size", "ContractTextSize", "100000", 100000);
    }
    void outOfRangeNumbersAreClamped() {
        QFETCH(QString, key);
        QFETCH(QByteArray, stored);
        QFETCH(qint64, expected);
        // Beside it a key in range, which still reads.
        const bool volume = key != QLatin1String("PlayVolume");
        // Built by hand and not with writeObject(), so the number stays as the digits given and
        // the file can be compared byte for byte at the end.
        const QByteArray file = "{\n    \"" + key.toLatin1() + "\": " + stored + ",\n    " +
                                (volume ? "\"PlayVolume\": 70" : "\"KTerminDauer\": 45") + "\n}\n";
        testsupport::writeFile(Module1::PreferencesFilePath(), file);
        Module1::readPrefs();
        const Prop *prop = nullptr;
        // prop points into this list, so it needs a name and has to live until the checks below.
        const QList<Prop> all = props();
        for (const Prop &p : all)
            if (p.key == key)
                prop = &p;
        QVERIFY(prop);
        QCOMPARE(std::get<qint64>(get(prop->ref)), expected);
        QCOMPARE(volume ? Module1::PlayVolume : Module1::KTerminDauer, volume ? 70 : 45);
        // The clamped value stays in memory: reading must not correct the number in the file.
        QCOMPARE(readAll(Module1::PreferencesFilePath()), file);
    }

    void colourTextForms_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("expected");  // -1: the initial colour stays
        QTest::newRow("as written") << QStringLiteral("&h00123456") << qint64(0x123456);
        QTest::newRow("upper H, short") << QStringLiteral("&HfF") << qint64(0xFF);
        QTest::newRow("highest") << QStringLiteral("&h7FFFFFFF") << qint64(0x7FFFFFFF);
        // 0x80000000 is one above the highest value accepted, 0x7FFFFFFF, and is rejected as a
        // whole instead of being clamped.
        QTest::newRow("alpha 80") << QStringLiteral("&h80000000") << qint64(-1);
        // The value counts and not the number of digits: the leading zeros leave 0xFF.
        QTest::newRow("hex, long") << QStringLiteral("&h0000000000FF") << qint64(0xFF);
        QTest::newRow("hex beyond 64 bits") << QStringLiteral("&h1234567890ABCDEF12") << qint64(-1);
        // Text without usable digits reads as 0, which is black and not the initial colour;
        // out-of-range numbers are what leave the colour alone.
        QTest::newRow("hex without digits") << QStringLiteral("&hxyz") << qint64(0);
        QTest::newRow("decimal") << QStringLiteral("16777215") << qint64(0xFFFFFF);
        // Reading stops at the first character that does not belong to the number, so "255 red"
        // gives 255 and "12.9" below gives 12.
        QTest::newRow("decimal, trailing text") << QStringLiteral("255 red") << qint64(255);
        QTest::newRow("fraction dropped") << QStringLiteral("12.9") << qint64(12);
        QTest::newRow("leading blank") << QStringLiteral(" 42") << qint64(42);
        QTest::newRow("no number") << QStringLiteral("red") << qint64(0);
        QTest::newRow("empty") << QString() << qint64(0);
        QTest::newRow("negative") << QStringLiteral("-5") << qint64(-1);
        // 2147483648 is 0x7FFFFFFF + 1, so the decimal form has the same upper limit as the hex
        // form.
        QTest::newRow("too large") << QStringLiteral("2147483648") << qint64(-1);
        QTest::newRow("huge") << QStringLiteral("99999999999999999999999") << qint64(-1);
    }
    void colourTextForms() {
        QFETCH(QString, text);
        QFETCH(qint64, expected);
        writeObject({{QStringLiteral("ColorTitle"), text}});
        Module1::readPrefs();
        QCOMPARE(
            qint64(Module1::ColorTitle),
            expected < 0
                ? qint64(std::get<Module1::Color>(m_defaults.value(QStringLiteral("ColorTitle"))))
                : expected);
    }

    void keysBesideTheSettingsAreKept_data() {
        QTest::addColumn<QJsonValue>("portalKey");
        QTest::addColumn<QString>("keyAfterLoading");
        QTest::newRow("text") << QJsonValue(QStringLiteral("Geheim 12&"))
                              << QStringLiteral("Geheim 12&");
        // A number is not accepted as the key, so the default stays in use, yet the 42 in the file
        // has to survive the saves.
        QTest::newRow("number") << QJsonValue(42)
                                << QString::fromLatin1(Config::PortalPasswordKeyDefault);
    }
    void keysBesideTheSettingsAreKept() {
        QFETCH(QJsonValue, portalKey);
        QFETCH(QString, keyAfterLoading);
        const QJsonObject stored{{QStringLiteral("PortalPasswordKey"), portalKey},
                                 {QStringLiteral("ContactsFolder"), QStringLiteral("/srv/cards")},
                                 {QStringLiteral("OwnerCardUID"), QStringLiteral("me-1")},
                                 {QStringLiteral("TextSizeTitle"), 20}};
        writeObject(stored);
        Module1::readPrefs();
        QCOMPARE(Module1::PortalPasswordKey(), keyAfterLoading);
        QCOMPARE(Module1::TextSizeTitle, qint64(20));

        testsupport::FakeMainWindow window;
        Module1::TextSizeTitle = 22;
        // The second round saves unchanged settings, where a shortcut could lose the additional
        // keys.
        for (int i = 0; i < 2; ++i)
            Module1::writePrefs();
        const QJsonObject written = fileObject();
        // TextSizeTitle is one of the 41 settings, so the four stored keys add only three.
        QCOMPARE(written.size(), 41 + 3);
        // Compares JSON values and not texts, so the number 42 must not come back as "42".
        for (const char *key : {"PortalPasswordKey", "ContactsFolder", "OwnerCardUID"})
            QCOMPARE(written.value(QLatin1String(key)), stored.value(QLatin1String(key)));
        QCOMPARE(written.value(QStringLiteral("TextSizeTitle")), QJsonValue(22));
    }

    // A file that cannot be read is kept aside for the user under one name, once, and the
    // defaults go on in a new file.
    void damagedFileIsSetAside_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("olderAside");  // a damaged file of an earlier start is there
        QTest::newRow("not JSON") << QByteArray("TextSizeTitle=20\n") << false;
        QTest::newRow("an array") << QByteArray("[{\"TextSizeTitle\": 20}]") << false;
        QTest::newRow("empty file") << QByteArray("") << false;
        QTest::newRow("cut off in the key")
            << QByteArray("{\n    \"PortalPasswordKey\": \"Geh") << true;
        // The length is given because the first byte is zero; without it the text would end there
        // and the row would be an empty file.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe{\x01", 5) << true;
    }
    void damagedFileIsSetAside() {
        QFETCH(QByteArray, content);
        QFETCH(bool, olderAside);
        const QString path = Module1::PreferencesFilePath();
        const QString aside = path + QStringLiteral(".damaged");
        // The new damaged file has to replace this one under the same name, as the comparison with
        // content below shows.
        if (olderAside)
            testsupport::writeFile(aside, "older damage");
        testsupport::writeFile(path, content);
        testsupport::DialogCatcher dialogs;
        testsupport::FakeMainWindow window;

        Module1::readPrefs();
        const QString difference = firstDifference(m_defaults);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QCOMPARE(Module1::PortalPasswordKey(),
                 QString::fromLatin1(Config::PortalPasswordKeyDefault));
        // The damaged file is moved and not copied: nothing is left at its old place until the
        // next save.
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(readAll(aside), content);
        // Both texts carry the mark XX: the first gets the name of the file set aside, the second
        // that of the settings file. They appear in one message, on two lines.
        const QString message =
            LanguageModule::langPrefsDamaged().replace(QStringLiteral("XX"), aside) +
            QLatin1Char('\n') +
            LanguageModule::langPrefsDefaults().replace(QStringLiteral("XX"), path);
        QCOMPARE(dialogs.messages, QStringList{message});

        // Later saves and another read work on the new file: they leave the one set aside
        // untouched and bring no second message.
        Module1::PlayVolume = 70;
        Module1::writePrefs();
        Module1::writePrefs();
        Module1::readPrefs();
        QCOMPARE(window.lastInfoLine(), QStringLiteral("The settings was saved"));
        QCOMPARE(fileObject().size(), 41);
        QCOMPARE(Module1::PlayVolume, 70);
        QCOMPARE(readAll(aside), content);
        QCOMPARE(dialogs.messages.size(), 1);
    }

    // Keys the program does not know survive a write after the file was damaged behind its back.
    void unknownKeysSurviveADamagedFile_data() {
        QTest::addColumn<bool>("writtenBefore");
        QTest::newRow("damaged before the first write") << false;
        QTest::newRow("damaged after a write") << true;
    }
    void unknownKeysSurviveADamagedFile() {
        QFETCH(bool, writtenBefore);
        const QJsonObject stored{
            {QStringLiteral("PortalPasswordKey"), QStringLiteral("Geheim 12&")},
            {QStringLiteral("PageTitel"), QStringLiteral("Meine Verträge")},
            {QStringLiteral("ContactsFolder"), QStringLiteral("/srv/cards")},
            {QStringLiteral("TextSizeTitle"), 20}};
        writeObject(stored);
        testsupport::FakeMainWindow window;
        // The foreign keys are learnt here, while the file is still good. Once it is damaged,
        // memory is the only place they can come from.
        Module1::readPrefs();
        if (writtenBefore)
            Module1::writePrefs();
        // Cut off inside a value, so the file no longer parses and no key can be taken from it.
        const QByteArray damage("{\n    \"PortalPasswordKey\": \"Geheim");
        testsupport::writeFile(Module1::PreferencesFilePath(), damage);
        testsupport::DialogCatcher dialogs;

        Module1::TextSizeTitle = 22;
        // There is no read between the damage and this save, so writePrefs() itself has to notice
        // the damage, set the file aside and put the known keys back.
        Module1::writePrefs();

        const QJsonObject written = fileObject();
        QCOMPARE(written.size(), 41 + 3);
        for (const char *key : {"PortalPasswordKey", "PageTitel", "ContactsFolder"})
            QCOMPARE(written.value(QLatin1String(key)), stored.value(QLatin1String(key)));
        QCOMPARE(written.value(QStringLiteral("TextSizeTitle")), QJsonValue(22));
        QCOMPARE(readAll(Module1::PreferencesFilePath() + QStringLiteral(".damaged")), damage);
        QCOMPARE(dialogs.messages.size(), 1);
    }

    // The result shows in exactly one status line.
    void resultGoesToOneStatusLine_data() {
        QTest::addColumn<bool>("settingsOpen");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<QString>("message");
        const QString saved = QStringLiteral("The settings was saved");
        const QString failed = QStringLiteral("Can not write settings");
        QTest::newRow("main window, saved") << false << false << saved;
        QTest::newRow("main window, failed") << false << true << failed;
        QTest::newRow("settings window, saved") << true << false << saved;
        QTest::newRow("settings window, failed") << true << true << failed;
    }
    void resultGoesToOneStatusLine() {
        QFETCH(bool, settingsOpen);
        QFETCH(bool, blocked);
        QFETCH(QString, message);
        // A folder in place of the file cannot be replaced by a file.
        if (blocked)
            QVERIFY(QDir().mkpath(Module1::PreferencesFilePath()));
        testsupport::FakeMainWindow window;
        Module1::WindowSettingsOpen = settingsOpen;
        Module1::PlayVolume = 80;
        Module1::writePrefs();
        // One of the two lists gets the message and the other stays empty, depending on whether
        // the settings window is open.
        QCOMPARE(m_settingsLine, settingsOpen ? QStringList{message} : QStringList{});
        QCOMPARE(window.infoLines, settingsOpen ? QStringList{} : QStringList{message});
        // A failed save does not take the setting back: the new value stays in force in memory.
        QCOMPARE(Module1::PlayVolume, 80);
    }

    void writeIsAtomic() {
        const QString path = Module1::PreferencesFilePath();
        // One key in a form of its own, so even a partly completed replacement would change these
        // bytes.
        const QByteArray old("{\"TextSizeTitle\": 20}\n");
        testsupport::writeFile(path, old);
        const QDir folder = QFileInfo(path).absoluteDir();
        testsupport::FakeMainWindow window;

        // A write that cannot replace the old file leaves it whole and no temporary file behind.
        if (!setReplaceable(path, false))
            QSKIP("the file cannot be protected here");
        Module1::writePrefs();
        // The protection is lifted before the comparisons, because a failing QCOMPARE leaves the
        // function and the protected file would then stay behind.
        QVERIFY(setReplaceable(path, true));
        QCOMPARE(window.lastInfoLine(), QStringLiteral("Can not write settings"));
        QCOMPARE(readAll(path), old);
        // Hidden files are listed too, since a temporary file whose name starts with a dot would
        // otherwise go unnoticed.
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("preferences.json")});

        Module1::writePrefs();
        QCOMPARE(window.lastInfoLine(), QStringLiteral("The settings was saved"));
        QCOMPARE(fileObject().size(), 41);
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("preferences.json")});
        // This is mode 0600, readable and writable by the owner alone; Qt reports the rights of
        // the current user in the additional User flags.
        QCOMPARE(QFileInfo(path).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadUser | QFileDevice::WriteUser);
    }
};

PACTILO_TEST_CLASS(PreferencesTest)
#include "PreferencesTest.moc"
