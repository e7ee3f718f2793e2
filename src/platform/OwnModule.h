#pragma once

#include <QFunctionPointer>
#include <QString>

// Libraries that would cost every start sit in small modules of ours, opened on first use: beside
// the program in a build tree, in installedFolder when installed. Returns the function named
// symbol of the first of the two that holds the module, or nullptr with why telling what failed.
QFunctionPointer resolveOwnModule(const QString &fileName, const QString &installedFolder,
                                  const char *symbol, QString *why);
