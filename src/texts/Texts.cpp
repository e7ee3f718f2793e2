#include "texts/Texts.h"

#include "core/Config.h"

namespace Texts {

QString lookup(const char *key, const char *english, const QString &language) {
    Q_UNUSED(key);
    Q_UNUSED(language);
    return QString::fromUtf8(english);
}

}  // namespace Texts

#define PACTILO_DEFINE_TEXT(module, getter, english)                  \
    QString module::getter(const QString &language) {                 \
        return Texts::lookup(#module "." #getter, english, language); \
    }
PACTILO_TEXTS(PACTILO_DEFINE_TEXT)
#undef PACTILO_DEFINE_TEXT

QString LanguageModule::langAppURLShort(const QString &) {
    return QString::fromLatin1(Config::ProductShortURL);
}

QString LanguageModule::langFacebookURL(const QString &) {
    return QString::fromLatin1(Config::FacebookPageURL);
}
