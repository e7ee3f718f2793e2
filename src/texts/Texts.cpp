/*
 * Turns a text id into a string, either from the built-in English array or from JSON tables in the
 * resources. A generated getter calls Texts::text, which picks a table index for the language and
 * hands it to TableSet::textAt, where a missing entry falls back to English. The state is built on
 * first use in function-local statics: first the folder names, then the user's language, and the
 * parsed tables last. An index found in shippedLanguages() is used directly on shippedTables(), so
 * both must list the same folders in the same order.
 */
#include "texts/Texts.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>
#include <QtDebug>

#include "core/Config.h"

namespace Texts {

namespace {

// Expands the same list as Id, so the key of an id stands at the id's own number, for example
// "LanguageModule.langCopy" at Id::LanguageModule_langCopy.
const char *const Keys[] = {
#define PACTILO_TEXT_KEY(module, getter, english) #module "." #getter,
    PACTILO_TEXTS(PACTILO_TEXT_KEY)
#undef PACTILO_TEXT_KEY
};
static_assert(sizeof(Keys) / sizeof(Keys[0]) == TextCount);

// Literals: copies of them touch no reference count, which keeps the getters cheap.
const QString *englishTexts() {
    static const QString texts[] = {
#define PACTILO_TEXT_ENGLISH(module, getter, english) QStringLiteral(english),
        PACTILO_TEXTS(PACTILO_TEXT_ENGLISH)
#undef PACTILO_TEXT_ENGLISH
    };
    static_assert(sizeof(texts) / sizeof(texts[0]) == TextCount);
    return texts;
}

// The reverse of Keys, used while tables are read. A repeated key cannot get this far: it would
// also repeat an enumerator of Id and fail to compile.
const QHash<QString, int> &idsByKey() {
    static const QHash<QString, int> ids = [] {
        QHash<QString, int> h;
        h.reserve(TextCount);
        for (int i = 0; i < TextCount; ++i)
            h.insert(QString::fromLatin1(Keys[i]), i);
        return h;
    }();
    return ids;
}

// "de" of "de-AT", "de_CH", "de_DE.UTF-8" or "de@euro".
QStringView baseLanguage(QStringView tag) {
    // Cuts at the first separator. A tag without one comes back whole, and indexFor recognises
    // that by the equal length.
    for (qsizetype i = 0; i < tag.size(); ++i) {
        const QChar c = tag[i];
        if (c == u'-' || c == u'_' || c == u'.' || c == u'@')
            return tag.left(i);
    }
    return tag;
}

// Tags compare without regard to capitals; "-" and "_" separate alike ("pt_BR" is "pt-BR").
char16_t tagChar(QChar c) {
    const char16_t u = c.unicode();
    if (u == u'_')
        return u'-';
    return u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u;
}

bool sameTag(QStringView a, QStringView b) {
    // tagChar maps one character to one character, so tags of different length cannot match.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (tagChar(a[i]) != tagChar(b[i]))
            return false;
    }
    return true;
}

// The languages of a folder of tables: its sub-folders, by name.
QStringList languagesIn(const QString &root) {
    // The sorting by name matters: shippedLanguages() and the TableSet constructor both call this,
    // and their positions must agree.
    return QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// The table of `languages` serving a tag: the exact tag, else its base language; -1 when none.
int indexFor(const QStringList &languages, QStringView tag) {
    if (tag.isEmpty())
        return -1;
    const QStringView base = baseLanguage(tag);
    const int count = int(languages.size());
    // The exact tag is tried against the whole list first, so a "pt-BR" folder wins for "pt_BR"
    // even though "pt" sorts before it.
    for (int i = 0; i < count; ++i) {
        if (sameTag(languages[i], tag))
            return i;
    }
    // Skipped when the tag has no suffix, as it would repeat the first pass. With the folders "de"
    // and "fr", "de_CH" fails above and matches "de" here, giving 0.
    for (int i = 0; i < count && base.size() < tag.size(); ++i) {
        if (sameTag(languages[i], base))
            return i;
    }
    return -1;
}

QString languageAmong(const QStringList &languages, const QStringList &preferred) {
    // The order of preference decides, and English counts as available at its place. With a "de"
    // table alone, "fr-FR", "en-US", "de" gives "en": French has no table, and German is not
    // reached.
    for (const QString &tag : preferred) {
        if (sameTag(tag, u"en") || sameTag(baseLanguage(tag), u"en"))
            return QStringLiteral("en");
        const int index = indexFor(languages, tag);
        if (index >= 0)
            return languages[index];
    }
    return QStringLiteral("en");
}

const QString &shippedRoot() {
    static const QString root = QStringLiteral(":/texts");
    return root;
}

// The shipped languages, in the order of shippedTables(). Listing them reads no table, so an
// English start parses none.
const QStringList &shippedLanguages() {
    static const QStringList languages = languagesIn(shippedRoot());
    return languages;
}

// The shipped table serving the user's language, -1 for the built-in English.
int userTableIndex() {
    static const int index = indexFor(shippedLanguages(), userLanguage());
    return index;
}

}  // namespace

TableSet::TableSet(const QString &root) {
    const QDir rootDir(root);
    const QStringList languages = languagesIn(root);
    // Each folder gets a table, even if none of its files can be read. Leaving one out would shift
    // the indexes after it.
    for (const QString &language : languages) {
        // Both vectors have their full size from the start, so an id can index them without a
        // check.
        Table table{language, std::vector<QString>(TextCount), std::vector<bool>(TextCount)};
        const QDir dir(rootDir.filePath(language));
        const QStringList files =
            dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
        // Files are merged in name order; if two hold the same key, the later one wins.
        for (const QString &name : files) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                qWarning("text table %s cannot be read", qPrintable(file.fileName()));
                continue;
            }
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
            if (error.error != QJsonParseError::NoError || !document.isObject()) {
                qWarning("text table %s is no JSON object: %s", qPrintable(file.fileName()),
                         qPrintable(error.errorString()));
                continue;
            }
            const QJsonObject object = document.object();
            for (auto it = object.begin(); it != object.end(); ++it) {
                // Unknown keys and values that are not strings are passed over without a warning;
                // such a text stays English.
                const int id = idsByKey().value(it.key(), -1);
                if (id < 0 || !it.value().isString())
                    continue;
                table.texts[id] = it.value().toString();
                table.present[id] = true;
            }
        }
        m_tables.push_back(std::move(table));
    }
}

QStringList TableSet::languages() const {
    QStringList list;
    for (const Table &table : m_tables)
        list.append(table.language);
    return list;
}

int TableSet::tableIndex(QStringView tag) const {
    return indexFor(languages(), tag);
}

QString TableSet::languageFor(const QStringList &preferred) const {
    return languageAmong(languages(), preferred);
}

QString TableSet::textAt(Id id, int tableIndex) const {
    const int i = int(id);
    // An index outside the tables, -1 included, leads to the English text. The id itself is not
    // checked and must be below Id::Count.
    if (tableIndex >= 0 && size_t(tableIndex) < m_tables.size()) {
        const Table &table = m_tables[tableIndex];
        if (table.present[i])
            return table.texts[i];
    }
    return englishTexts()[i];
}

// False for a language without a table, although text() still returns the English text for it.
bool TableSet::contains(Id id, QStringView language) const {
    const int index = tableIndex(language);
    return index >= 0 && m_tables[index].present[int(id)];
}

const TableSet &shippedTables() {
    // The first call parses the tables of all shipped languages, not just the user's. Other
    // threads calling meanwhile wait until it is done.
    static const TableSet tables(shippedRoot());
    return tables;
}

QStringList tableLanguages() {
    return shippedLanguages();
}

QString userLanguage() {
    // The desktop's languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), read once per run.
    static const QString language =
        languageAmong(shippedLanguages(), QLocale::system().uiLanguages());
    return language;
}

// The returned reference is dropped because the call is made for its side effect, building the
// static set.
void readUserTable() {
    if (userTableIndex() >= 0)
        shippedTables();
}

QString text(Id id, const QString &language) {
    // The tables are read when the first text of one is asked for.
    if (language.isEmpty()) {
        const int userTable = userTableIndex();
        return userTable < 0 ? english(id) : shippedTables().textAt(id, userTable);
    }
    // Callers that pass a tag pass the same one many times.
    thread_local QString lastTag;
    thread_local int lastTable = -1;
    // lastTag starts out empty and the language is not empty here, so the first call on a thread
    // does the lookup. Each thread has its own pair, so no lock is needed.
    if (language != lastTag) {
        lastTable = indexFor(shippedLanguages(), language);
        lastTag = language;
    }
    return lastTable < 0 ? english(id) : shippedTables().textAt(id, lastTable);
}

const char *key(Id id) {
    return Keys[int(id)];
}

QString english(Id id) {
    return englishTexts()[int(id)];
}

}  // namespace Texts

// Defines one getter per entry: LanguageModule::langCopy(language) returns the text of
// Id::LanguageModule_langCopy.
#define PACTILO_DEFINE_TEXT(module, getter, english)                \
    QString module::getter(const QString &language) {               \
        return Texts::text(Texts::Id::module##_##getter, language); \
    }
// Uses the list without the error-report texts, which have ids and keys but get no namespace
// function here.
PACTILO_TEXTS_GETTERS(PACTILO_DEFINE_TEXT)
#undef PACTILO_DEFINE_TEXT

QString LanguageModule::langAppURLShort(const QString &) {
    // The language parameter is ignored here and in the functions below; it keeps their signature
    // equal to that of the generated getters.
    return QString::fromLatin1(Config::ProductShortURL);
}

QString LanguageModule::langFacebookURL(const QString &) {
    return QString::fromLatin1(Config::FacebookPageURL);
}

QString LanguageModule::langAppURL(const QString &) {
    return QString::fromLatin1(Config::AppStoreProductURL);
}

QString LanguageModule::langAppInfoURL(const QString &) {
    return QString::fromLatin1(Config::ProductInfoURL);
}

QString LanguageModule::langPrivacyPolicyURL(const QString &) {
    return QString::fromLatin1(Config::PrivacyPolicyURL);
}

QString LanguageModule::langVelmoroURL(const QString &) {
    return QString::fromLatin1(Config::MakerHost);
}

QString LanguageModule::langVelmorixURL(const QString &) {
    return QString::fromLatin1(Config::MakerHost);
}

QString LanguageModule::langVelmorixEmail(const QString &) {
    return QString::fromLatin1(Config::MakerMailAddress);
}

QString LanguageModule::langWindowTitle(const QString &) {
    // The bullet does not exist in Latin-1, so it stands in a UTF-16 literal and the host alone is
    // converted.
    return QStringLiteral("Pactilo • ") + QString::fromLatin1(Config::MakerHost);
}

QString LanguageModule::langCopyrightURL(const QString &) {
    // Decoded as UTF-8, unlike the Latin-1 settings above, so this line may hold characters beyond
    // that set.
    return QLatin1Char(' ') + QString::fromUtf8(Config::ReportFooterProduct);
}
