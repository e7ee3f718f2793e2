/*
 * Carries out application menu commands by bringing up windows or passing the call on to Module1,
 * and does the bookkeeping for Window-menu entries, help pages and the touch bar. Both ways of
 * showing help look the page up through helpPage, which reads the current help folder on each
 * call, and then hand the address to HelpWindow. The help folder and the installed touch bar are
 * held in function-local statics reached through accessors that return references, so the same
 * accessor serves to read and to replace the value.
 */
#include "categories/WindowKategorien.h"
#include "mainwindow/AppCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

#include "core/Failure.h"
#include "core/WebLinks.h"
#include "mainwindow/HelpWindow.h"
#include "mainwindow/MainMenuBar.h"
#include "mainwindow/SingleWindow.h"
#include "mainwindow/TouchBarItems.h"
#include "mainwindow/Window2.h"
#include "mainwindow/WindowMenuItem.h"
#include "settings/WindowSettings.h"
#include "texts/Texts.h"

namespace AppCommands {

namespace {
// Owns the installed bar until the program ends; holds null until BuildAppTouchBar has stored one.
std::unique_ptr<MyNSTouchBarMBS> &keptTouchBar() {
    static std::unique_ptr<MyNSTouchBarMBS> bar;
    return bar;
}
}  // namespace

bool _MnuSettings_Action() {
    // Leaves SettingsWindowLoading alone: a new settings window sets it itself.
    WindowSettings::instance()->Show();
    return true;
}

bool _MnuKategrorien_Action() {
    WindowKategorien::instance()->Show();
    return true;
}

bool _MnuNewInThisRelease_Action() {
    // When the page is missing, OpenHelpPage throws, so the handler is left without returning
    // true.
    OpenHelpPage(QStringLiteral("02.html"));
    return true;
}

bool _MnuWindow1_Action() {
    Window2::instance()->Show();
    return true;
}

bool _MnuShareFacebook_Action() {
    Module1::ShareOnFacebook();
    return true;
}

bool _MnuShareTwitter_Action() {
    Module1::ShareOnTwitter();
    return true;
}

bool _MnuFollowOnTwitter_Action() {
    Module1::FollowOnTwitter();
    return true;
}

bool _MnuLikeOnFacebook_Action() {
    Module1::LikeOnFacebook();
    return true;
}

WindowMenuItem *AppendWindowMenuEntry(QWidget *w, const QString &title) {
    auto *entry = new WindowMenuItem(w);
    // Menu texts read "&" as a mnemonic; the title shows as it is.
    QString text = title;
    // replace() changes the local copy in place: "A & B" becomes "A && B" and is drawn with one
    // ampersand.
    entry->setText(text.replace(QLatin1Char('&'), QStringLiteral("&&")));
    MainMenuBar::instance()->appendWindowEntry(entry);
    return entry;
}

void CloseThisWindow(QWidget *w) {
    // Taking the entry out comes first, because its result decides whether to go on: once the
    // entry is gone, a nested call from the closing window ends here.
    if (!MainMenuBar::instance()->removeWindowEntry(w))
        return;
    // From the window's own close handling this does nothing: Qt does not close twice.
    w->close();
}

namespace {
QString &helpRoot() {
    static QString root;
    return root;
}

// The page's address when it is a plain name of a file in the help folder, else empty.
QUrl helpPage(const QString &page) {
    // Separators and dot names are refused so that the joined path cannot leave the help folder.
    const bool plainName = !page.isEmpty() && !page.contains(QLatin1Char('/')) &&
                           !page.contains(QLatin1Char('\\')) && page != QLatin1String("..") &&
                           page != QLatin1String(".");
    const QString path = HelpRoot() + QLatin1Char('/') + page;
    if (!plainName || !QFileInfo(path).isFile())
        return {};
    // A resource path needs the qrc scheme as a URL: ":/help/02.html" becomes "qrc:/help/02.html".
    // A folder on disk gives a file URL instead.
    return path.startsWith(QLatin1Char(':')) ? QUrl(QStringLiteral("qrc") + path)
                                             : QUrl::fromLocalFile(path);
}
}  // namespace

QString HelpRoot() {
    return helpRoot().isEmpty() ? QStringLiteral(":/help") : helpRoot();
}

void setHelpRoot(const QString &folder) {
    helpRoot() = folder;
}

void OpenHelpPage(const QString &page) {
    const QUrl url = helpPage(page);
    // An unsuitable name and an absent file both arrive here as an empty URL and get the same
    // message. The two-argument arg() fills both places in one pass, so a "%2" inside the page
    // name stays as it is.
    if (url.isEmpty())
        throw PactiloError(QStringLiteral("The help page \"%1\" is missing in %2")
                               .arg(page, QDir::toNativeSeparators(HelpRoot())));
    HelpWindow::instance()->ShowPage(url);
}

bool ShowHelpBook() {
    const QUrl url = helpPage(QStringLiteral("index.html"));
    if (url.isEmpty())
        return false;
    HelpWindow::instance()->ShowPage(url);
    return true;
}

std::unique_ptr<MyNSTouchBarMBS> MakeAppTouchBar() {
    auto bar = std::make_unique<MyNSTouchBarMBS>();
    bar->setCustomizationIdentifier(QStringLiteral("Pactilo.TouchBar.app"));
    bar->setPrincipalItemIdentifier(QStringLiteral("Pactilo"));
    const QStringList contractButtons{LanguageModule::langAddVertrag(),
                                      LanguageModule::langCopyVertrag(),
                                      LanguageModule::langDeleteVertrag()};
    bar->setDefaultItemIdentifiers(contractButtons +
                                   QStringList{platform::TouchBarItem::FixedSpaceSmall(),
                                               platform::TouchBarItem::OtherItemsProxy()});
    // The required identifier has to match the principal item's identifier set above.
    bar->setCustomizationRequiredItemIdentifiers({QStringLiteral("Pactilo")});
    bar->setCustomizationAllowedItemIdentifiers(contractButtons);
    return bar;
}

void BuildAppTouchBar() {
    // A second call keeps the bar already installed.
    if (!platform::TouchBar::isAvailable() || keptTouchBar())
        return;
    auto bar = MakeAppTouchBar();
    bar->AssignToApp();
    // Moving the pointer leaves the bar at the same address, so what was assigned to the
    // application stays valid.
    keptTouchBar() = std::move(bar);
}

// The caller borrows the pointer and must not delete it.
MyNSTouchBarMBS *myTouchBar() {
    return keptTouchBar().get();
}

}  // namespace AppCommands
