#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

#include "texts/TextTable.h"

namespace Texts {

// One id per text, in table order.
enum class Id : int {
#define PACTILO_TEXT_ID(module, getter, english) module##_##getter,
    PACTILO_TEXTS(PACTILO_TEXT_ID)
#undef PACTILO_TEXT_ID
        Count
};
inline constexpr int TextCount = int(Id::Count);

// The text in the language; "" means the user's language (the first of the desktop's
// preferred languages that is English or has a table, exact tag first, then its base language).
// Any other argument is a tag of its own ("de", "de-AT", "de_CH"). A text the chosen table lacks
// is the built-in English. Safe to call from any thread.
QString text(Id id, const QString &language = {});
// The key "Module.getter" of a text.
const char *key(Id id);
// The built-in English text.
QString english(Id id);
// The language whose table serves "" (for example "de", or "en" for the built-in English).
QString userLanguage();
// Languages that ship a table, besides the built-in English.
QStringList tableLanguages();
// Reads the table of the user's language unless it is the built-in English; the first text asked
// for does the same. A start calls it on a thread of its own while Qt starts.
void readUserTable();

// Translation tables read once from <root>/<language>/*.json (UTF-8 JSON objects, key -> text;
// the files of one language are merged). The program's own tables are under ":/texts" in its
// resources; other roots serve tests. Immutable once built, so threads may share one.
class TableSet {
public:
    explicit TableSet(const QString &root);

    QStringList languages() const;
    // The table serving a tag: the exact tag, else its base language ("de" for "de-AT" or
    // "de_CH"); -1 when none does (the built-in English).
    int tableIndex(QStringView tag) const;
    // The first of the preferred languages that is English or has a table; "en" when none is.
    QString languageFor(const QStringList &preferred) const;
    // The text of a table (-1: the built-in English); English where the table lacks it.
    QString textAt(Id id, int tableIndex) const;
    QString text(Id id, QStringView language) const { return textAt(id, tableIndex(language)); }
    // Whether the table of the language holds the text itself.
    bool contains(Id id, QStringView language) const;

private:
    struct Table {
        QString language;
        std::vector<QString> texts;  // by id
        std::vector<bool> present;
    };
    std::vector<Table> m_tables;
};

// The tables shipped in the program's resources.
const TableSet &shippedTables();

}  // namespace Texts

#define PACTILO_DECLARE_TEXT(module, getter, english) \
    namespace module {                                \
    QString getter(const QString &language = {});     \
    }
PACTILO_TEXTS_GETTERS(PACTILO_DECLARE_TEXT)
#undef PACTILO_DECLARE_TEXT

// Addresses of the maker's pages. They are settings of the build, never translated.
namespace LanguageModule {
QString langAppURLShort(const QString &language = {});
QString langFacebookURL(const QString &language = {});
QString langAppURL(const QString &language = {});
QString langAppInfoURL(const QString &language = {});
QString langPrivacyPolicyURL(const QString &language = {});
QString langVelmoroURL(const QString &language = {});
QString langVelmorixURL(const QString &language = {});
QString langVelmorixEmail(const QString &language = {});
// "Pactilo • " and the maker's host.
QString langWindowTitle(const QString &language = {});
// The report footer's product line with a leading blank; it follows the year.
QString langCopyrightURL(const QString &language = {});
}  // namespace LanguageModule
