#include "core/Preferences.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonValue>
#include <algorithm>
#include <cstdio>
#include <variant>

#include "core/Dialogs.h"
#include "core/EasyPrefs.h"
#include "core/Failure.h"
#include "core/Module1.h"
#include "core/StatusLine.h"
#include "platform/PrefsStore.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace Module1 {

namespace {

struct ColorRef {
    Color *value;
};
using PropertyRef = std::variant<bool *, qint64 *, QString *, ColorRef>;

struct Setting {
    const char *key;
    PropertyRef property;
    // Numbers only: the range a read value is kept in.
    std::optional<SettingRange> range = std::nullopt;
    // Numbers only: 0 means "none kept" and is read as it stands.
    bool zeroStands = false;
};

// The settings in the order they are written.
const QList<Setting> &settings() {
    static const QList<Setting> table{
        {"ColorEven", ColorRef{&ColorEven}},
        {"ColorOdd", ColorRef{&ColorOdd}},
        {"ColorTitle", ColorRef{&ColorTitle}},
        {"ColorSubtitle", ColorRef{&ColorSubtitle}},
        {"ColorName", ColorRef{&ColorName}},
        {"GfxBackColor", &GfxBackColor},
        {"TakeOverContractor", &TakeOverContractor},
        {"TextSizeTitle", &TextSizeTitle, TextSizeRange},
        {"TextSizeSubTitle", &TextSizeSubTitle, TextSizeRange},
        {"TextSizeName", &TextSizeName, TextSizeRange},
        {"TextBoldTitle", &TextBoldTitle},
        {"TextBoldSubTitle", &TextBoldSubTitle},
        {"TextBoldName", &TextBoldName},
        {"TextItalicTitle", &TextItalicTitle},
        {"TextItalicSubTitle", &TextItalicSubTitle},
        {"TextItalicName", &TextItalicName},
        {"GridLineVisible", &GridLineVisible},
        {"PrintUnits", &PrintingModule::PrintUnits},
        {"UseDefaultLogo", &PrintingModule::UseDefaultLogo},
        {"CustomLogo", &PrintingModule::CustomLogo},
        {"PrintLogo", &PrintingModule::PrintLogo},
        {"PrintFooter", &PrintingModule::PrintFooter},
        {"CalendarID", &CalendarID},
        {"CalendarName", &CalendarName},
        {"CreateTerminAuto", &CreateTerminAuto},
        {"CVLeftWidth", &CVLeftWidth, ListWidthRange, true},
        {"BackupPfad", &BackupPfad},
        {"ContractTextSize", &ContractTextSize},
        {"DontShowThisAccess", &DontShowThisAccess},
        {"LaunchAfterSaving", &LaunchAfterSaving},
        {"EmailBody", &EmailBody},
        {"EmailBodyTermination", &EmailBodyTermination},
        {"KTerminHour", &KTerminHour, KTerminHourRange},
        {"KTerminMinute", &KTerminMinute, KTerminMinuteRange},
        {"KTerminDauer", &KTerminDauer, KTerminDauerRange},
        {"KTerminHinweis", &KTerminHinweis, KTerminHinweisRange},
        {"PlaySound", &PlaySound},
        {"PlayVolume", &PlayVolume, PlayVolumeRange},
        {"AllowCalendarAccess", &AllowCalendarAccess},
        {"AllowContactsAccess", &AllowContactsAccess},
        {"UsemacOSContacts", &UsemacOSContacts},
    };
    return table;
}

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

void readSetting(const platform::PrefsStore &store, const Setting &setting) {
    const QString key = QString::fromLatin1(setting.key);
    std::visit(Overloaded{
                   [&](bool *p) {
                       if (const auto v = store.boolValue(key))
                           *p = *v;
                   },
                   [&](qint64 *p) {
                       const auto v = store.integerValue(key);
                       if (!v)
                           return;
                       *p = *v;
                       if (setting.range && !(setting.zeroStands && *v == 0))
                           *p = std::clamp(*v, setting.range->min, setting.range->max);
                   },
                   [&](QString *p) {
                       if (const auto v = store.stringValue(key))
                           *p = *v;
                   },
                   [&](ColorRef c) {
                       if (const auto text = store.stringValue(key)) {
                           if (const auto v = ColorFromPrefText(*text))
                               *c.value = *v;
                       }
                   },
               },
               setting.property);
}

void writeSetting(platform::PrefsStore &store, const Setting &setting) {
    const QString key = QString::fromLatin1(setting.key);
    std::visit(Overloaded{
                   [&](bool *p) { store.setBool(key, *p); },
                   [&](qint64 *p) { store.setInteger(key, *p); },
                   [&](QString *p) { store.setString(key, *p); },
                   [&](ColorRef c) { store.setString(key, ColorToPrefText(*c.value)); },
               },
               setting.property);
}

std::function<void(const QString &)> &settingsInfoLine() {
    static std::function<void(const QString &)> hook;
    return hook;
}

const QString portalKeyName = QStringLiteral("PortalPasswordKey");

using Entries = QList<std::pair<QString, QJsonValue>>;

// The file as this run last read or wrote it. Its keys that are not among ours (the portal
// password key, the address-book and calendar folders, ...) are written back with ours; they
// are read again only when the file is not the one written last, as a template typed key by
// key writes on every key.
struct KnownFile {
    platform::FileStamp stamp;
    QByteArray text;
    Entries foreign;
};

KnownFile &knownFile() {
    static KnownFile file;
    return file;
}

Entries entriesOf(const platform::PrefsStore &store) {
    Entries entries;
    for (const QString &key : store.keys())
        entries.append({key, store.value(key)});
    return entries;
}

// A file that cannot be read is kept for the user under one name, a newer one replacing an
// older, so that the next write does not replace it.
void setAsideDamaged(const QString &path) {
    if (QFileInfo(path).isDir())
        return;
    const QString aside = path + QStringLiteral(".damaged");
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0)
        return;
    Dialogs::showMessage(
        Texts::fillXX(LanguageModule::langPrefsDamaged(), QDir::toNativeSeparators(aside)) +
        QLatin1Char('\n') +
        Texts::fillXX(LanguageModule::langPrefsDefaults(), QDir::toNativeSeparators(path)));
}

// Writes the settings, the known keys of others and `own`, a key of ours that is no setting.
// True when the file holds them.
bool writeFile(const std::pair<QString, QJsonValue> *own = nullptr) {
    const QString path = PreferencesFilePath();
    KnownFile &last = knownFile();
    const platform::FileStamp before = platform::FileStamp::of(path);
    if (before.size < 0 || before != last.stamp) {
        platform::PrefsStore previous(path);
        // What a damaged file held when it was last read stays known.
        if (previous.load())
            last.foreign = entriesOf(previous);
        else
            setAsideDamaged(path);
    }
    if (own) {
        const auto known =
            std::find_if(last.foreign.begin(), last.foreign.end(),
                         [own](const auto &entry) { return entry.first == own->first; });
        if (known != last.foreign.end())
            known->second = own->second;
        else
            last.foreign.append(*own);
    }

    platform::PrefsStore store(path);
    for (const Setting &setting : settings())
        writeSetting(store, setting);
    for (const auto &[key, value] : std::as_const(last.foreign)) {
        if (!store.contains(key))
            store.setValue(key, value);
    }

    // A file still as this program wrote it, with the same text, is not written again: each
    // write waits for the disk.
    const QByteArray text = store.text();
    const bool unchanged = before.size >= 0 && before == last.stamp && text == last.text;
    const bool written = unchanged || store.sync();
    // A failed write leaves no stamp, so the next write reads the file again.
    if (!unchanged) {
        last.stamp = written ? platform::FileStamp::of(path) : platform::FileStamp{};
        last.text = written ? text : QByteArray();
    }
    return written;
}

}  // namespace

QString PreferencesFilePath() {
    return platform::PrefsStore::defaultPath();
}

void setSettingsInfoLine(std::function<void(const QString &)> showInfoLine) {
    settingsInfoLine() = std::move(showInfoLine);
}

QString ColorToPrefText(quint32 color) {
    return QStringLiteral("&h") +
           QString::number(color, 16).toUpper().rightJustified(8, QLatin1Char('0'));
}

std::optional<quint32> ColorFromPrefText(const QString &text) {
    constexpr quint64 limit = 0x7FFFFFFF;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;

    // Digits are gathered with a cap so that a long run cannot overflow.
    quint64 number = 0;
    auto gather = [&](int base) {
        for (; i < n; ++i) {
            const char c = text.at(i).toLatin1();
            const int digit = c >= '0' && c <= '9'                 ? c - '0'
                              : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                   : -1;
            if (digit < 0)
                break;
            number = std::min(number * quint64(base) + quint64(digit), limit + 1);
        }
    };

    bool negative = false;
    if (i + 1 < n && text.at(i) == QLatin1Char('&') &&
        text.at(i + 1).toLower() == QLatin1Char('h')) {
        i += 2;
        gather(16);
    } else {
        if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
            negative = text.at(i) == QLatin1Char('-');
            ++i;
        }
        gather(10);  // a fraction after the digits is dropped
    }
    if (number > limit || (negative && number > 0))
        return std::nullopt;
    return quint32(number);
}

std::optional<QString> PortalPasswordKeyIn(const QString &preferencesFile) {
    platform::PrefsStore store(preferencesFile);
    if (!store.load())
        return std::nullopt;
    return store.stringValue(portalKeyName);
}

bool WritePortalPasswordKeyTo(const QString &preferencesFile, const QString &key) {
    platform::PrefsStore store(preferencesFile);
    store.setString(portalKeyName, key);
    return store.sync();
}

bool SavePortalPasswordKey(const QString &key) {
    setPortalPasswordKey(key);
    const std::pair<QString, QJsonValue> entry{portalKeyName, key};
    return writeFile(&entry);
}

void readPrefs() {
    EasyPrefs::InitPrefFile();
    const QString path = PreferencesFilePath();
    platform::PrefsStore store(path);
    KnownFile &known = knownFile();
    known = {};
    if (store.load())
        known.foreign = entriesOf(store);
    else
        setAsideDamaged(path);

    for (const Setting &setting : settings())
        readSetting(store, setting);

    if (const auto key = store.stringValue(portalKeyName))
        setPortalPasswordKey(*key);
}

void writePrefs() {
    const bool written = writeFile();
    const bool settingsOpen = WindowSettingsOpen;
    const QString message =
        written ? LanguageModule::langSettingsSaved() : LanguageModule::langCannotWriteSettings();
    if (settingsOpen) {
        if (!settingsInfoLine())
            throw PactiloError(QStringLiteral("The settings window is missing"));
        settingsInfoLine()(message);
    } else {
        ShowInfoLine(message);
    }
}

}  // namespace Module1
