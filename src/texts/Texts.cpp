#include "texts/Texts.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMutex>
#include <QRegularExpression>
#include <vector>

#include "core/Config.h"

namespace Texts {

namespace {

constexpr int Count = int(Id::Count);

struct Entry {
    const char *key;
    const char *english;
};

const Entry Entries[] = {
#define PACTILO_TEXT_ENTRY(module, getter, english) {#module "." #getter, english},
    PACTILO_TEXTS(PACTILO_TEXT_ENTRY)
#undef PACTILO_TEXT_ENTRY
};
static_assert(sizeof(Entries) / sizeof(Entries[0]) == Count);

// A language's texts by id; a null QString where the table has no text.
using Table = std::vector<QString>;

const Table &englishTable() {
    static const Table table = [] {
        Table t(Count);
        for (int i = 0; i < Count; ++i)
            t[i] = QString::fromUtf8(Entries[i].english);
        return t;
    }();
    return table;
}

const QHash<QString, int> &idsByKey() {
    static const QHash<QString, int> ids = [] {
        QHash<QString, int> h;
        h.reserve(Count);
        for (int i = 0; i < Count; ++i)
            h.insert(QString::fromLatin1(Entries[i].key), i);
        return h;
    }();
    return ids;
}

QString tableFolder(const QString &language) {
    return QStringLiteral(":/texts/") + language;
}

// Every JSON file of the language's folder in the resources, merged into one table.
Table loadTable(const QString &language) {
    Table table(Count);
    const QDir dir(tableFolder(language));
    const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject object = QJsonDocument::fromJson(f.readAll()).object();
        for (auto it = object.begin(); it != object.end(); ++it) {
            const int id = idsByKey().value(it.key(), -1);
            if (id >= 0 && it.value().isString())
                table[id] = it.value().toString();
        }
    }
    return table;
}

bool isEnglish(const QString &language) {
    return language.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0;
}

QString baseLanguage(const QString &tag) {
    const qsizetype cut = tag.indexOf(QRegularExpression(QStringLiteral("[-_]")));
    return cut < 0 ? tag : tag.left(cut);
}

// The table of a language or its base language; nullptr means the built-in English.
const Table *tableFor(const QString &language) {
    static QMutex mutex;
    static QHash<QString, const Table *> tables;  // kept for the life of the process
    const QStringList available = tableLanguages();
    QString chosen;
    for (const QString &candidate : {language, baseLanguage(language)}) {
        for (const QString &lang : available) {
            if (lang.compare(candidate, Qt::CaseInsensitive) == 0) {
                chosen = lang;
                break;
            }
        }
        if (!chosen.isEmpty())
            break;
    }
    if (chosen.isEmpty())
        return nullptr;
    QMutexLocker lock(&mutex);
    const Table *&t = tables[chosen];
    if (!t)
        t = new Table(loadTable(chosen));
    return t;
}

QString resolveUserLanguage() {
    const QStringList available = tableLanguages();
    for (const QString &tag : QLocale::system().uiLanguages()) {
        for (const QString &candidate : {tag, baseLanguage(tag)}) {
            if (isEnglish(candidate))
                return QStringLiteral("en");
            for (const QString &lang : available) {
                if (lang.compare(candidate, Qt::CaseInsensitive) == 0)
                    return lang;
            }
        }
    }
    return QStringLiteral("en");
}

const Table *userTable() {
    static const Table *table = tableFor(userLanguage());
    return table;
}

}  // namespace

QStringList tableLanguages() {
    static const QStringList languages =
        QDir(QStringLiteral(":/texts")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    return languages;
}

QString userLanguage() {
    static const QString language = resolveUserLanguage();
    return language;
}

QString text(Id id, const QString &language) {
    const int i = int(id);
    const Table *table = language.isEmpty() ? userTable() : tableFor(language);
    if (table && !(*table)[i].isNull())
        return (*table)[i];
    return englishTable()[i];
}

const char *key(Id id) {
    return Entries[int(id)].key;
}

QString english(Id id) {
    return englishTable()[int(id)];
}

}  // namespace Texts

#define PACTILO_DEFINE_TEXT(module, getter, english)                \
    QString module::getter(const QString &language) {               \
        return Texts::text(Texts::Id::module##_##getter, language); \
    }
PACTILO_TEXTS(PACTILO_DEFINE_TEXT)
#undef PACTILO_DEFINE_TEXT

QString LanguageModule::langAppURLShort(const QString &) {
    return QString::fromLatin1(Config::ProductShortURL);
}

QString LanguageModule::langFacebookURL(const QString &) {
    return QString::fromLatin1(Config::FacebookPageURL);
}
