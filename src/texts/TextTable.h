#pragma once

// Every localised text, as one X-macro table: X(module, getter, English text). The key of a
// text is "Module.getter". The table is kept in one file per topic; each list is alphabetical
// per module, and a getter stands in exactly one list. Addresses are no translation: they come
// from the build configuration.
#include "texts/TextsCommandsUnits.h"
#include "texts/TextsContractsMenus.h"
#include "texts/TextsCore.h"
#include "texts/TextsErrorReport.h"
#include "texts/TextsExport.h"
#include "texts/TextsImport.h"
#include "texts/TextsMailPricesCharts.h"
#include "texts/TextsPartnersSettings.h"
#include "texts/TextsPrinting.h"

#define PACTILO_TEXTS_GETTERS(X)                                                                    \
    PACTILO_TEXTS_CORE(X)                                                                     \
    PACTILO_TEXTS_IMPORT(X)                                                                   \
    PACTILO_TEXTS_EXPORT(X)                                                                   \
    PACTILO_TEXTS_PRINTING(X)                                                                 \
    PACTILO_TEXTS_MAILPRICESCHARTS(X)                                                         \
    PACTILO_TEXTS_CONTRACTSMENUS(X)                                                           \
    PACTILO_TEXTS_COMMANDSUNITS(X)                                                            \
    PACTILO_TEXTS_PARTNERSSETTINGS(X)

// The error-report dialog's texts are functions of its class, not of a module namespace.
#define PACTILO_TEXTS(X)      \
    PACTILO_TEXTS_GETTERS(X) \
    PACTILO_TEXTS_ERRORREPORT(X)
