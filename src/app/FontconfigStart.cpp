#include "app/FontconfigStart.h"

#include <QtGlobal>

namespace FontconfigStart {

namespace {

bool namesCacheFolder(FcConfig *config) {
    FcStrList *folders = FcConfigGetCacheDirs(config);
    if (!folders)
        return false;
    const bool named = FcStrListNext(folders) != nullptr;
    FcStrListDone(folders);
    return named;
}

}  // namespace

FcConfig *loadConfiguration() {
    FcConfig *config = FcConfigCreate();
    if (!config)
        return nullptr;
    // The default file (or FONTCONFIG_FILE) and all it includes, as FcInit() reads them.
    if (!FcConfigParseAndLoad(config, nullptr, FcTrue) || !namesCacheFolder(config) ||
        !FcConfigBuildFonts(config)) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

void initialize() {
    // Someone who follows fontconfig's work gets its own start: these calls would not trace it.
    if (qEnvironmentVariableIsSet("FC_DEBUG")) {
        FcInit();
        return;
    }
    FcConfig *config = loadConfiguration();
    if (!config) {
        FcInit();
        return;
    }
    // The current configuration holds a reference of its own.
    if (!FcConfigSetCurrent(config))
        FcInit();
    FcConfigDestroy(config);
}

}  // namespace FontconfigStart
