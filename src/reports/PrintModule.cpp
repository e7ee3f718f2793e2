#include "reports/PrintModule.h"

#include "platform/OwnModule.h"

namespace PrintModule {

const PrintFunctions *functions() {
    static const PrintFunctions *const printing = []() -> const PrintFunctions * {
        const QString fileName = QStringLiteral(PACTILO_PRINT_MODULE_NAME);
        QString why;
        if (auto *function = reinterpret_cast<PrintFunctionsFunction *>(resolveOwnModule(
                fileName, QStringLiteral(PACTILO_PRINT_MODULE_DIR), PrintFunctionsSymbol, &why)))
            return function();
        qWarning("Pactilo: no print module %s (%s); nothing can be printed", qPrintable(fileName),
                 qPrintable(why));
        return nullptr;
    }();
    return printing;
}

}  // namespace PrintModule
