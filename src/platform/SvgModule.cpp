#include "platform/SvgModule.h"

#include "platform/OwnModule.h"

namespace SvgModule {

const SvgFunctions *functions() {
    static const SvgFunctions *const svg = []() -> const SvgFunctions * {
        const QString fileName = QStringLiteral(PACTILO_SVG_MODULE_NAME);
        QString why;
        if (auto *function = reinterpret_cast<SvgFunctionsFunction *>(resolveOwnModule(
                fileName, QStringLiteral(PACTILO_SVG_MODULE_DIR), SvgFunctionsSymbol, &why)))
            return function();
        qWarning("Pactilo: no SVG module %s (%s); no SVG is drawn or written", qPrintable(fileName),
                 qPrintable(why));
        return nullptr;
    }();
    return svg;
}

}  // namespace SvgModule
