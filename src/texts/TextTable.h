#pragma once

// Every localised text, as one X-macro table: X(module, getter, English text). The key of a
// text is "Module.getter". The table is kept in one file per topic; each list is alphabetical
// per module. Addresses are no translation: they come from the build configuration.
#include "texts/TextsCore.h"

#define PACTILO_TEXTS(X) PACTILO_TEXTS_CORE(X)
