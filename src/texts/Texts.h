#pragma once

#include <QString>
#include <QStringList>

#include "texts/TextTable.h"

namespace Texts {

// One id per text, in table order.
enum class Id : int {
#define PACTILO_TEXT_ID(module, getter, english) module##_##getter,
    PACTILO_TEXTS(PACTILO_TEXT_ID)
#undef PACTILO_TEXT_ID
        Count
};

// The text in the language; "" means the user's language (the first of the desktop's
// preferred languages that has a table, exact tag first, then its base language). A text the
// chosen table lacks is the built-in English. Safe to call from any thread.
QString text(Id id, const QString &language = {});
// The key "Module.getter" of a text.
const char *key(Id id);
// The built-in English text.
QString english(Id id);
// The language whose table serves "" (for example "de" or "en").
QString userLanguage();
// Languages that ship a table, besides the built-in English.
QStringList tableLanguages();

}  // namespace Texts

#define PACTILO_DECLARE_TEXT(module, getter, english) \
    namespace module {                                \
    QString getter(const QString &language = {});     \
    }
PACTILO_TEXTS(PACTILO_DECLARE_TEXT)
#undef PACTILO_DECLARE_TEXT

// Addresses of the maker's pages. They are settings of the build, never translated.
namespace LanguageModule {
QString langAppURLShort(const QString &language = {});
QString langFacebookURL(const QString &language = {});
}  // namespace LanguageModule
