/*
 * Gives access to the shared connection, portal key and main window; db and mainWindow throw
 * PactiloError instead of dereferencing null, while hasMainWindow lets a caller test first.
 */
#include "core/Module1.h"

#include "core/Config.h"
#include "core/Failure.h"
#include "core/MainWindowHost.h"

namespace Module1 {

namespace {
QString &portalKey() {
    static QString key = QString::fromLatin1(Config::PortalPasswordKeyDefault);
    return key;
}
MainWindowProvider &provider() {
    static MainWindowProvider p;
    return p;
}
}  // namespace

QString PortalPasswordKey() {
    return portalKey();
}
void setPortalPasswordKey(const QString &key) {
    portalKey() = key;
}

platform::Database &db() {
    if (!MyDB)
        throw PactiloError(QStringLiteral("No database connection"));
    return *MyDB;
}

void setMainWindowProvider(MainWindowProvider p) {
    provider() = std::move(p);
}

MainWindowHost *existingMainWindow() {
    // Calling an empty std::function would throw, so an unset provider counts as no window. The
    // provider is asked on every call and its answer is not cached.
    return provider() ? provider()() : nullptr;
}

bool hasMainWindow() {
    return existingMainWindow() != nullptr;
}

MainWindowHost &mainWindow() {
    MainWindowHost *host = existingMainWindow();
    if (!host)
        throw PactiloError(QStringLiteral("The main window is missing"));
    return *host;
}

}  // namespace Module1
