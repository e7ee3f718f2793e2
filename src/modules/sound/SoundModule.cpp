#include "core/media/SoundModule.h"

#include <QSoundEffect>
#include <QUrl>
#include <string_view>
#include <type_traits>

extern "C" Q_DECL_EXPORT QObject *pactiloCreateSound(const QUrl &source, QObject *owner) {
    auto *effect = new QSoundEffect(owner);
    effect->setSource(source);
    return effect;
}

// The program looks the function up by this name and calls it with this type.
static_assert(std::is_same_v<decltype(pactiloCreateSound), CreateSoundFunction>);
static_assert(std::string_view(CreateSoundSymbol) == "pactiloCreateSound");
