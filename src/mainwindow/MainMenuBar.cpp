#include "mainwindow/MainMenuBar.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "mainwindow/WindowMenuItem.h"
#include "texts/Texts.h"

namespace {
QPointer<MainMenuBar> &theBar() {
    static QPointer<MainMenuBar> bar;
    return bar;
}

QMenu *addMenu(QMenuBar *bar, const QString &name, const QString &title) {
    QMenu *menu = bar->addMenu(title);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}
}  // namespace

MainMenuBar *MainMenuBar::instance() {
    if (!theBar())
        theBar() = new MainMenuBar;
    return theBar();
}

MainMenuBar::MainMenuBar() : QObject(QCoreApplication::instance()) {
    QAction *quit = addItem(QStringLiteral("FileQuit"), QStringLiteral("&Quit"),
                            QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, QCoreApplication::instance(), &QCoreApplication::quit,
            Qt::QueuedConnection);

    addItem(QStringLiteral("MnuBackup"), LanguageModule::langBackup());
    addItem(QStringLiteral("MnuRestore"), LanguageModule::langRestore());
    addItem(QStringLiteral("MnuKategrorien"), LanguageModule::langManageKategorien());
    m_window1 = addItem(QStringLiteral("MnuWindow1"), PrintingLanguage::langAppName(),
                        QKeySequence(Qt::CTRL | Qt::Key_0));
    addItem(QStringLiteral("MnuNewInThisRelease"), LanguageModule::langMnuNewInThisRelease());
    addItem(QStringLiteral("MnuShareTwitter"), LanguageModule::langShareOnTwitter());
    addItem(QStringLiteral("MnuShareFacebook"), LanguageModule::langShareOnFacebook());
    addItem(QStringLiteral("MnuFollowOnTwitter"), LanguageModule::langFollowOnTwitter());
    addItem(QStringLiteral("MnuLikeOnFacebook"), LanguageModule::langLikeOnFacebook());
    addItem(QStringLiteral("MnuAbout"), LanguageModule::langAbout())
        ->setMenuRole(QAction::AboutRole);
    addItem(QStringLiteral("MnuSettings"), LanguageModule::langSettings(),
            QKeySequence(Qt::CTRL | Qt::Key_Comma))
        ->setMenuRole(QAction::PreferencesRole);

    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        if (it.key() == QLatin1String("FileQuit"))
            continue;
        const QString name = it.key();
        connect(it.value(), &QAction::triggered, this, [this, name] { dispatch(name); });
    }
}

QAction *MainMenuBar::addItem(const QString &name, const QString &text,
                              const QKeySequence &shortcut) {
    auto *action = new QAction(text, this);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    m_items.insert(name, action);
    return action;
}

void MainMenuBar::attach(QMainWindow *window) {
    MainMenuBar &model = *instance();
    QMenuBar *bar = window->menuBar();
    bar->clear();

    QMenu *file = addMenu(bar, QStringLiteral("FileMenu"), LanguageModule::langMnuAblage());
    file->addAction(model.item(QStringLiteral("MnuBackup")));
    file->addAction(model.item(QStringLiteral("MnuRestore")));
    file->addSeparator();
    file->addAction(model.item(QStringLiteral("FileQuit")));

    QMenu *extras = addMenu(bar, QStringLiteral("MnuExtras"), QStringLiteral("Extras"));
    extras->addAction(model.item(QStringLiteral("MnuKategrorien")));

    QMenu *windowMenu = addMenu(bar, QStringLiteral("WindowMenu"), LanguageModule::langMnuWindow());
    model.fillWindowMenu(windowMenu);
    connect(&model, &MainMenuBar::windowMenuChanged, windowMenu,
            [windowMenu] { instance()->fillWindowMenu(windowMenu); });

    QMenu *help = addMenu(bar, QStringLiteral("HelpMenu"), LanguageModule::langHelp());
    help->addAction(model.item(QStringLiteral("MnuNewInThisRelease")));
    QMenu *share = help->addMenu(LanguageModule::langShareThis());
    share->setObjectName(QStringLiteral("MnuShareThis"));
    share->menuAction()->setObjectName(QStringLiteral("MnuShareThis"));
    share->addAction(model.item(QStringLiteral("MnuShareTwitter")));
    share->addAction(model.item(QStringLiteral("MnuShareFacebook")));
    share->addSeparator();
    share->addAction(model.item(QStringLiteral("MnuFollowOnTwitter")));
    share->addAction(model.item(QStringLiteral("MnuLikeOnFacebook")));
    help->addSeparator();
    help->addAction(model.item(QStringLiteral("MnuAbout")));
    help->addAction(model.item(QStringLiteral("MnuSettings")));
}

void MainMenuBar::bindAppHandler(const QString &itemName, std::function<bool()> handler) {
    instance()->m_appHandlers.insert(itemName, std::move(handler));
}

bool MainMenuBar::dispatch(const QString &itemName, QWidget *front) {
    if (auto *own = dynamic_cast<MenuCommandHandler *>(front ? front->window() : nullptr))
        if (own->handleMenuCommand(itemName))
            return true;
    const auto handler = m_appHandlers.value(itemName);
    return handler && handler();
}

bool MainMenuBar::dispatch(const QString &itemName) {
    return dispatch(itemName, QApplication::activeWindow());
}

QAction *MainMenuBar::item(const QString &name) const {
    return m_items.value(name);
}

QList<QAction *> MainMenuBar::windowMenuActions() const {
    QList<QAction *> actions{m_window1};
    for (WindowMenuItem *entry : windowEntries())
        actions << entry;
    return actions;
}

QList<WindowMenuItem *> MainMenuBar::windowEntries() const {
    QList<WindowMenuItem *> entries;
    for (const auto &entry : m_entries)
        if (entry)
            entries << entry;
    return entries;
}

void MainMenuBar::fillWindowMenu(QMenu *menu) const {
    menu->clear();
    menu->addActions(windowMenuActions());
}

void MainMenuBar::appendWindowEntry(WindowMenuItem *entry) {
    entry->setParent(this);
    m_entries << entry;
    // A window that goes away without closing (deleted) takes its entry along.
    if (entry->mWindow)
        connect(entry->mWindow, &QObject::destroyed, this, [this, e = QPointer(entry)] {
            if (e)
                takeEntry(e);
        });
    renumber();
    Q_EMIT windowMenuChanged();
}

bool MainMenuBar::removeWindowEntry(QWidget *window) {
    for (const auto &entry : std::as_const(m_entries)) {
        if (entry && entry->IsWindow(window)) {
            takeEntry(entry);
            return true;
        }
    }
    renumber();
    return false;
}

void MainMenuBar::takeEntry(WindowMenuItem *entry) {
    m_entries.removeAll(entry);
    entry->deleteLater();
    // With the last entry gone, "MnuWindow1" is the way back to the main window.
    if (windowEntries().isEmpty())
        m_window1->setVisible(true);
    renumber();
    Q_EMIT windowMenuChanged();
}

void MainMenuBar::setAppItemVisible(bool visible) {
    m_window1->setVisible(visible);
    renumber();
    Q_EMIT windowMenuChanged();
}

// The entry at position p (1 and up) gets Ctrl+(p-1). While "MnuWindow1" shows it holds Ctrl+0
// itself, so the first entry then gets none. Only one digit makes a key, so entries past the tenth
// get none.
void MainMenuBar::renumber() {
    m_entries.removeIf([](const QPointer<WindowMenuItem> &e) { return e.isNull(); });
    for (int i = 0; i < m_entries.size(); ++i) {
        const bool taken = i == 0 && m_window1->isVisible();
        m_entries.at(i)->setShortcut(
            taken || i > 9 ? QKeySequence() : QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + i)));
    }
}
