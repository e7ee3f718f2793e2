/*
 * Finds a function in one of the program's own modules by trying two folders in turn, and words
 * the warning for when neither gives it. Failures are collected along the way and reported only if
 * both folders fail.
 */
#include "platform/OwnModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

QFunctionPointer resolveOwnModule(const QString &fileName, const QString &installedFolder,
                                  const char *symbol, QString *why) {
    QStringList tried;
    // An install may go to another prefix than the one configured: the folder is then taken
    // from the program's own.
    const QDir programFolder(QCoreApplication::applicationDirPath());
    // filePath() returns an absolute installedFolder unchanged, so only a relative one is joined
    // to the program's folder.
    for (const QString &folder : {programFolder.path(), programFolder.filePath(installedFolder)}) {
        const QString path = folder + QLatin1Char('/') + fileName;
        if (!QFileInfo::exists(path))
            continue;
        // QLibrary's destructor does not unload the module, so the returned pointer outlives this
        // local object.
        QLibrary library(path);
        if (const QFunctionPointer function = library.resolve(symbol))
            return function;
        tried << library.errorString();
    }
    if (why)
        *why = tried.isEmpty() ? QStringLiteral("not found") : tried.join(QStringLiteral("; "));
    return nullptr;
}

void warnMissingOwnModule(const char *module, const QString &fileName, const QString &why,
                          const char *lost) {
    qWarning("Pactilo: no %s module %s (%s); %s", module, qPrintable(fileName), qPrintable(why),
             lost);
}
