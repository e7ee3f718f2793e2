#pragma once

#include <QString>

#include "texts/TextTable.h"

namespace Texts {

// The text stored under key ("Module.getter") for the language; "" means the user's language.
// A key missing from the chosen table gives the built-in English text.
QString lookup(const char *key, const char *english, const QString &language = {});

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
