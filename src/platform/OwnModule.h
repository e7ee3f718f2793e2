#pragma once

#include <QFunctionPointer>
#include <QString>

// Libraries that would cost every start sit in small modules of ours, opened on first use: beside
// the program in a build tree, in installedFolder when installed (a relative one is taken from the
// program's folder). Returns the function named symbol of the first of the two that holds the
// module, or nullptr with why telling what failed.
QFunctionPointer resolveOwnModule(const QString &fileName, const QString &installedFolder,
                                  const char *symbol, QString *why);

// The warning of a module that is missing: which module, its file, why, and what goes without it.
void warnMissingOwnModule(const char *module, const QString &fileName, const QString &why,
                          const char *lost);

// The function named symbol of a module of ours, as a Function; nullptr, with the warning above,
// when the module is missing.
template <class Function>
Function *ownModuleFunction(const QString &fileName, const QString &installedFolder,
                            const char *symbol, const char *module, const char *lost) {
    QString why;
    if (const QFunctionPointer function = resolveOwnModule(fileName, installedFolder, symbol, &why))
        return reinterpret_cast<Function *>(function);
    warnMissingOwnModule(module, fileName, why, lost);
    return nullptr;
}
