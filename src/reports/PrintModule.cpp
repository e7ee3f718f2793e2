/*
 * Fetches the print library's table of function pointers through its one exported symbol and keeps
 * it for later callers.
 */
#include "reports/PrintModule.h"

#include "platform/OwnModule.h"

namespace PrintModule {

const PrintFunctions *functions() {
    // A null result is kept too, so a failed lookup is not retried until the program restarts.
    static const PrintFunctions *const printing = []() -> const PrintFunctions * {
        auto *function = ownModuleFunction<PrintFunctionsFunction>(
            QStringLiteral(PACTILO_PRINT_MODULE_NAME), QStringLiteral(PACTILO_PRINT_MODULE_DIR),
            PrintFunctionsSymbol, "print", "nothing can be printed");
        return function ? function() : nullptr;
    }();
    return printing;
}

}  // namespace PrintModule
