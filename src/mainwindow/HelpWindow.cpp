/*
 * Shows help pages in a text browser and decides itself what a clicked link does. The browser's
 * own navigation is switched off, so each click arrives in followLink, which passes web addresses
 * to Module1 and loads pages of the book into the same browser. Closing the window deletes it and
 * gives up its place as the single instance.
 */
#include "mainwindow/HelpWindow.h"

#include <QCloseEvent>
#include <QTextBrowser>

#include "core/WebLinks.h"
#include "mainwindow/MainMenuBar.h"
#include "texts/Texts.h"

HelpWindow::HelpWindow() {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(LanguageModule::langMnuHelpBook());
    resize(760, 640);
    MainMenuBar::attach(this);
    auto *browser = new QTextBrowser(this);
    browser->setObjectName(QStringLiteral("HelpBrowser"));
    // Every link comes to us, so no address of another kind reaches the desktop.
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);
    connect(browser, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    setCentralWidget(browser);
}

QTextBrowser *HelpWindow::HelpBrowser() const {
    // Finds the browser by the object name given in the constructor; the two names must stay
    // equal.
    return findChild<QTextBrowser *>(QStringLiteral("HelpBrowser"));
}

void HelpWindow::ShowPage(const QUrl &page) {
    HelpBrowser()->setSource(page, QTextDocument::HtmlResource);
    showInFront(this);
}

void HelpWindow::followLink(const QUrl &link) {
    const QString scheme = link.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        Module1::OpenWebAddress(link);
        return;
    }
    // A page of the book itself: relative, or in the same folder.
    const QUrl target = HelpBrowser()->source().resolved(link);
    // From "qrc:/help/index.html" the link "02.html" resolves to "qrc:/help/02.html" and is shown,
    // while a "mailto:" link differs in scheme and is ignored. The ".." test reads the link as
    // written, because resolving folds such parts away.
    if (target.scheme() == HelpBrowser()->source().scheme() &&
        !link.path().contains(QLatin1String("..")))
        HelpBrowser()->setSource(target, QTextDocument::HtmlResource);
}

// The base class runs first, since a refused close must leave the window registered.
void HelpWindow::closeEvent(QCloseEvent *event) {
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        SingleWindow<HelpWindow>::release(this);
}
