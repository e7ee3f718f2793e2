/*
 * Opens the SVG module on the first functions() call and keeps its table, or nullptr if that
 * failed, so a failed lookup is not tried again.
 */
#include "platform/SvgModule.h"

#include "platform/OwnModule.h"

namespace SvgModule {

const SvgFunctions *functions() {
    static const SvgFunctions *const svg = []() -> const SvgFunctions * {
        auto *function = ownModuleFunction<SvgFunctionsFunction>(
            QStringLiteral(PACTILO_SVG_MODULE_NAME), QStringLiteral(PACTILO_SVG_MODULE_DIR),
            SvgFunctionsSymbol, "SVG", "no SVG is drawn or written");
        return function ? function() : nullptr;
    }();
    return svg;
}

}  // namespace SvgModule
