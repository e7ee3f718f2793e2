/*
 * Keeps one set of actions, keyed by name, and builds each window's menu bar from it by walking a
 * layout table. A triggered action either edits the focused text control, quits, or goes by its
 * name through dispatch(), which stores the pending edit and then tries the window's handlers
 * before the application's. Opening a menu greys the shared actions for its window, and closing it
 * enables them again. The window list is shared too: a change to its entries renumbers their
 * shortcuts and makes the Window menus refill themselves. The application object must exist before
 * the first call, since the model becomes its child and filters its events.
 */
#include "mainwindow/MainMenuBar.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include "core/media/ProjectPictures.h"
#include "mainwindow/Window2.h"
#include "mainwindow/WindowMenuItem.h"
#include "texts/Texts.h"

namespace {

// A QPointer, because the application object owns the bar: once that deletes it, the pointer reads
// null and instance() builds a new bar instead of returning a dangling one.
QPointer<MainMenuBar> &theBar() {
    static QPointer<MainMenuBar> bar;
    return bar;
}

// The bar's layout: "#Name" starts a top-level menu, ">Name" a submenu of the current menu,
// "<" ends that submenu, "-" is a separator, any other entry names a shared item.
const char *const Layout[] = {
    "#FileMenu",
    "MnuAddVertrag",
    "MnuCopyVertrag",
    "MnuDeleteVertrag",
    "FileQuit",
    ">FileDrucken",
    "DruckenAlleVerträge",
    "MnuPrnSichbarListe",
    "-",
    "DruckenEinVertragproSeiten",
    "MnuPrnVisibleDetails",
    "-",
    "MnuSelectedContract",
    "<",
    ">MnuSaveAsMnu",
    ">MnuPixelFormat",
    "MnuPixelFormatBMP",
    "MnuPixelFormatGIF",
    "MnuPixelFormatJPG",
    "MnuPixelFormatPNG",
    "<",
    ">MnuVectorFormat",
    "MnuVectorFormatPDF",
    "MnuVectorFormatSVG",
    "<",
    "<",
    "-",
    "MnuExport",
    "MnuExportXLSX",
    "MnuImportCSV",
    "-",
    "MnuBackup",
    "MnuRestore",
    "#EditMenu",
    "EditUndo",
    "-",
    "EditCut",
    "EditCopy",
    "EditPaste",
    "EditClear",
    "-",
    "EditSelectAll",
    "#MnuReport",
    "MnuWindowOverview",
    "MnuReportAll",
    "MnuShowPreisHistorie",
    "#MnuExtras",
    "MnuKategrorien",
    "MnuManageVPartner",
    "MnuManageEMailNotification",
    "#WindowMenu",
    "#HelpMenu",
    "MnuHelpBook",
    "MnuNewInThisRelease",
    "MnuShowAccessInformation",
    "-",
    "MnuOpenHomepage",
    "MnuPrivacyPolicy",
    "MnuProductPage",
    "MnuRateOnAppStore",
    "MnuMoreApps",
    ">MnuShareThis",
    "MnuShareTwitter",
    "MnuShareFacebook",
    "-",
    "MnuFollowOnTwitter",
    "MnuLikeOnFacebook",
    "<",
    "-",
    "MnuRequestFeature",
    "MnuReportProblem",
    // What another desktop keeps in its application menu ends the Help menu here.
    "-",
    "MnuAbout",
    "-",
    "MnuSettings",
};

// These names bypass the handlers: the constructor connects them to editFocused(), and enableFor()
// greys them by focus. A name added here also needs its branches in editFocused().
const QStringList &editItems() {
    static const QStringList names{QStringLiteral("EditUndo"),  QStringLiteral("EditCut"),
                                   QStringLiteral("EditCopy"),  QStringLiteral("EditPaste"),
                                   QStringLiteral("EditClear"), QStringLiteral("EditSelectAll")};
    return names;
}

// The editing commands act on the focused text control, as the desktop's own editing would.
void editFocused(const QString &command) {
    // With no focus this is nullptr; qobject_cast passes that on as nullptr, so every test below
    // fails and the command does nothing.
    QWidget *focus = QApplication::focusWidget();
    // A combo or spin box holds the focus for its inner line edit, so the command has to be sent
    // to that one. A combo box that is not editable has no line edit, which leaves focus null. The
    // spin box is searched for its child because its own lineEdit() is protected.
    if (auto *combo = qobject_cast<QComboBox *>(focus))
        focus = combo->lineEdit();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(focus))
        focus = spin->findChild<QLineEdit *>();
    if (auto *line = qobject_cast<QLineEdit *>(focus)) {
        // Without a selection del() removes the character after the cursor, which differs from the
        // larger text controls below.
        if (command == QLatin1String("EditUndo"))
            line->undo();
        else if (command == QLatin1String("EditCut"))
            line->cut();
        else if (command == QLatin1String("EditCopy"))
            line->copy();
        else if (command == QLatin1String("EditPaste"))
            line->paste();
        else if (command == QLatin1String("EditClear"))
            line->del();
        else if (command == QLatin1String("EditSelectAll"))
            line->selectAll();
        return;
    }
    // Generic because QTextEdit and QPlainTextEdit offer the same calls but inherit them from no
    // common class. "EditClear" works through the text cursor, which does not heed the read-only
    // state, hence the explicit check; with nothing selected it removes nothing.
    auto edit = [&command](auto *text) {
        if (command == QLatin1String("EditUndo"))
            text->undo();
        else if (command == QLatin1String("EditCut"))
            text->cut();
        else if (command == QLatin1String("EditCopy"))
            text->copy();
        else if (command == QLatin1String("EditPaste"))
            text->paste();
        else if (command == QLatin1String("EditClear") && !text->isReadOnly())
            text->textCursor().removeSelectedText();
        else if (command == QLatin1String("EditSelectAll"))
            text->selectAll();
    };
    // Item views take "EditSelectAll" only. editTarget() does not count them, so the open Edit
    // menu shows the item greyed over a list and the command gets here by its key.
    if (auto *text = qobject_cast<QTextEdit *>(focus))
        edit(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(focus))
        edit(plain);
    else if (auto *view = qobject_cast<QAbstractItemView *>(focus);
             view && command == QLatin1String("EditSelectAll"))
        view->selectAll();  // the key a list would have taken itself
}

// The control the editing items act on, or nullptr when the focus is on none.
QWidget *editTarget(QWidget *focus) {
    // Unwraps combo and spin boxes as editFocused() does. The two must agree, or the menu would
    // offer commands that then find no control. A combo box without a line edit yields nullptr and
    // so greys the items.
    if (auto *combo = qobject_cast<QComboBox *>(focus))
        return combo->lineEdit();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(focus))
        return spin->findChild<QLineEdit *>();
    if (qobject_cast<QLineEdit *>(focus) || qobject_cast<QTextEdit *>(focus) ||
        qobject_cast<QPlainTextEdit *>(focus))
        return focus;
    return nullptr;
}

// A window of ours that the user sees (a minimised one too); menus and tool tips are none.
bool anyWindowOpen() {
    // The type is compared as a whole, not by bits: Qt::Popup is 0x9 and contains the bit of
    // Qt::Window (0x1), so a bit test would count an open menu as a window.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
            return true;
    return false;
}

// Looks, after each window that goes, whether one is left.
class LastWindowWatch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Installed on the application, the filter sees the events of every object, so
        // isWidgetType() has to come before the cast. Menus and tool tips that hide also start a
        // look; it does no harm while a window is left.
        if (event->type() == QEvent::Hide && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isWindow() && !m_looking) {
            // Several windows hiding in one go, as when all are closed, share a single look.
            m_looking = true;
            // Once the window's own closing is done: it may open another first.
            QTimer::singleShot(0, this, [this] {
                // Cleared before the look, so that a window hiding during quitApplication() can
                // ask for another one.
                m_looking = false;
                if (!anyWindowOpen())
                    MainMenuBar::quitApplication();
            });
        }
        // The filter only observes; the Hide event goes on to its window.
        return false;
    }

private:
    // True from the moment a look is scheduled until its timer fires.
    bool m_looking = false;
};

// An empty function stands for the normal end through QCoreApplication::quit(); quitApplication()
// tests for that.
std::function<void()> &quitRunner() {
    static std::function<void()> runner;
    return runner;
}

// Ctrl+Delete deletes a word in a text field; the field's own key wins over "MnuDeleteVertrag".
bool isEditingKey(QObject *target, const QKeyEvent &key) {
    // Both word-deleting keys are left to the field, though only Ctrl+Delete is also the shortcut
    // of an item here. A read-only field cannot use them, so there the key keeps its menu meaning.
    if (!key.matches(QKeySequence::DeleteEndOfWord) &&
        !key.matches(QKeySequence::DeleteStartOfWord))
        return false;
    if (auto *line = qobject_cast<QLineEdit *>(target))
        return !line->isReadOnly();
    if (auto *text = qobject_cast<QTextEdit *>(target))
        return !text->isReadOnly();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(target))
        return !plain->isReadOnly();
    return false;
}

}  // namespace

// Creates the model on first use, so the static functions may be called in whatever order once the
// application object exists.
MainMenuBar *MainMenuBar::instance() {
    if (!theBar())
        theBar() = new MainMenuBar;
    return theBar();
}

// Creates the command actions and only notes the menu titles, since the menus themselves are built
// per window by attach(). Texts are fetched once, here, so a later change of language would not
// reach existing actions. The items must be added before the pictures and connections below look
// them up.
MainMenuBar::MainMenuBar() : QObject(QCoreApplication::instance()) {
    const auto ctrl = [](int key) { return QKeySequence(Qt::CTRL | Qt::Key(key)); };
    const auto ctrlShift = [](int key) {
        return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key(key));
    };
    const auto fixed = [](const char *text) { return QString::fromLatin1(text); };

    // File
    addMenuItem(QStringLiteral("FileMenu"), LanguageModule::langMnuAblage());
    addItem(QStringLiteral("MnuAddVertrag"), LanguageModule::langAddVertrag(), ctrl(Qt::Key_N));
    addItem(QStringLiteral("MnuCopyVertrag"), LanguageModule::langCopyVertrag(), ctrl(Qt::Key_D));
    addItem(QStringLiteral("MnuDeleteVertrag"), LanguageModule::langDeleteVertrag(),
            ctrl(Qt::Key_Delete));
    // Qt's own word for the item, in the user's language when Qt's translation is loaded.
    const QString qtQuit = QCoreApplication::translate("QCocoaMenuItem", "Quit");
    // translate() returns its source text when it finds no translation, so a result other than
    // "Quit" is a translated word. A German "Beenden" becomes "&Beenden"; otherwise "&Quit" stays.
    QString quitText = fixed("&Quit");
    if (qtQuit != QLatin1String("Quit"))
        quitText = QLatin1Char('&') + qtQuit;
    QAction *quit = addItem(QStringLiteral("FileQuit"), quitText, ctrl(Qt::Key_Q));
    // On macOS the role moves the item into the application menu; elsewhere it stays where Layout
    // puts it.
    quit->setMenuRole(QAction::QuitRole);
    addMenuItem(QStringLiteral("FileDrucken"), PrintingLanguage::langPrint());
    addItem(QStringLiteral("DruckenAlleVerträge"), LanguageModule::langMnuAllContractsAsList());
    addItem(QStringLiteral("MnuPrnSichbarListe"), LanguageModule::langMnuVisibleContractsAsList());
    addItem(QStringLiteral("DruckenEinVertragproSeiten"),
            LanguageModule::langMnuAllContractsDetails());
    addItem(QStringLiteral("MnuPrnVisibleDetails"),
            LanguageModule::langMnuVisibleContractsDetails());
    addItem(QStringLiteral("MnuSelectedContract"),
            LanguageModule::langMnuSelectedContractsDetails());
    addMenuItem(QStringLiteral("MnuSaveAsMnu"), LanguageModule::langSaveAsGfxMnu());
    addMenuItem(QStringLiteral("MnuPixelFormat"), LanguageModule::langPixelFormat());
    // The name is put together from both parts: "MnuPixelFormat" and "BMP" give
    // "MnuPixelFormatBMP", which must match the entries in Layout and in the picture table. The
    // format alone is the visible text.
    for (const char *format : {"BMP", "GIF", "JPG", "PNG"})
        addItem(QStringLiteral("MnuPixelFormat") + fixed(format), fixed(format));
    addMenuItem(QStringLiteral("MnuVectorFormat"), LanguageModule::langVectorFormat());
    for (const char *format : {"PDF", "SVG"})
        addItem(QStringLiteral("MnuVectorFormat") + fixed(format), fixed(format));
    addItem(QStringLiteral("MnuExport"), LanguageModule::langExport(), ctrlShift(Qt::Key_E));
    addItem(QStringLiteral("MnuExportXLSX"), LanguageModule::langExportAsXLSX(),
            ctrlShift(Qt::Key_X));
    addItem(QStringLiteral("MnuImportCSV"), LanguageImport::langImportCSV(), ctrlShift(Qt::Key_I));
    addItem(QStringLiteral("MnuBackup"), LanguageModule::langBackup());
    addItem(QStringLiteral("MnuRestore"), LanguageModule::langRestore());

    // Edit
    addMenuItem(QStringLiteral("EditMenu"), LanguageModule::langMnuEdit());
    addItem(QStringLiteral("EditUndo"), LanguageModule::langMnuUndo(), ctrl(Qt::Key_Z));
    addItem(QStringLiteral("EditCut"), LanguageModule::langMnuCut(), ctrl(Qt::Key_X));
    addItem(QStringLiteral("EditCopy"), LanguageModule::langMnuCopy(), ctrl(Qt::Key_C));
    addItem(QStringLiteral("EditPaste"), LanguageModule::langMnuPaste(), ctrl(Qt::Key_V));
    // Has no shortcut, so a plain Delete key stays with the focused control.
    addItem(QStringLiteral("EditClear"), LanguageModule::langMnuDelete());
    addItem(QStringLiteral("EditSelectAll"), LanguageModule::langMnuSelectAll(), ctrl(Qt::Key_A));

    // Report
    addMenuItem(QStringLiteral("MnuReport"), LanguageModule::langReport());
    addItem(QStringLiteral("MnuWindowOverview"), LanguageModule::langListOfAllContracts());
    addItem(QStringLiteral("MnuReportAll"), LanguageModule::langReportVertraege());
    addItem(QStringLiteral("MnuShowPreisHistorie"), LanguageModule::langShowPreisHistory());

    // Extras
    addMenuItem(QStringLiteral("MnuExtras"), fixed("Extras"));
    addItem(QStringLiteral("MnuKategrorien"), LanguageModule::langManageKategorien());
    addItem(QStringLiteral("MnuManageVPartner"), LanguageModule::langMnuManageVPartner());
    addItem(QStringLiteral("MnuManageEMailNotification"),
            LanguageModule::langMnuManagerNotification());

    // Window
    addMenuItem(QStringLiteral("WindowMenu"), LanguageModule::langMnuWindow());
    // Not in Layout: fillWindowMenu() puts it at the head of each Window menu. It is still a named
    // item and so goes through dispatch() like the others. Its Ctrl+0 is shared with the first
    // window entry, see renumber().
    m_window1 =
        addItem(QStringLiteral("MnuWindow1"), PrintingLanguage::langAppName(), ctrl(Qt::Key_0));

    // Help
    addMenuItem(QStringLiteral("HelpMenu"), LanguageModule::langHelp());
    addItem(QStringLiteral("MnuHelpBook"), LanguageModule::langMnuHelpBook(),
            ctrl(Qt::Key_Question));
    addItem(QStringLiteral("MnuNewInThisRelease"), LanguageModule::langMnuNewInThisRelease());
    addItem(QStringLiteral("MnuShowAccessInformation"),
            LanguageModule::langShowAccessInformation());
    addItem(QStringLiteral("MnuOpenHomepage"), LanguageModule::langOpenQuorvikHomepage());
    addItem(QStringLiteral("MnuPrivacyPolicy"), LanguageModule::langPrivacyPolicy());
    addItem(QStringLiteral("MnuProductPage"), LanguageModule::langMnuProductPage());
    addItem(QStringLiteral("MnuRateOnAppStore"), LanguageModule::langMnuRate());
    addItem(QStringLiteral("MnuMoreApps"), LanguageModule::langMnuMoreApps());
    addMenuItem(QStringLiteral("MnuShareThis"), LanguageModule::langShareThis());
    addItem(QStringLiteral("MnuShareTwitter"), LanguageModule::langShareOnTwitter());
    addItem(QStringLiteral("MnuShareFacebook"), LanguageModule::langShareOnFacebook());
    addItem(QStringLiteral("MnuFollowOnTwitter"), LanguageModule::langFollowOnTwitter());
    addItem(QStringLiteral("MnuLikeOnFacebook"), LanguageModule::langLikeOnFacebook());
    addItem(QStringLiteral("MnuRequestFeature"), LanguageModule::langMnuRequestFeature());
    addItem(QStringLiteral("MnuReportProblem"), LanguageModule::langMnuReportProblem());
    addItem(QStringLiteral("MnuAbout"), LanguageModule::langAbout(), ctrl(Qt::Key_I))
        ->setMenuRole(QAction::AboutRole);
    addItem(QStringLiteral("MnuSettings"), LanguageModule::langSettings(), ctrl(Qt::Key_Comma))
        ->setMenuRole(QAction::PreferencesRole);

    // The pictures of the items; the format items and the submenus carry theirs too.
    const std::pair<const char *, QPixmap (*)()> pictures[] = {
        {"MnuAddVertrag", &VertragAdd16},
        {"MnuCopyVertrag", &VertragCopy16},
        {"MnuDeleteVertrag", &VertragDelete16},
        {"DruckenAlleVerträge", &Print16},
        {"MnuPrnSichbarListe", &Print16},
        {"DruckenEinVertragproSeiten", &Print16},
        {"MnuPrnVisibleDetails", &Print16},
        {"MnuSelectedContract", &Print16},
        {"MnuExport", &ExportCSV16},
        {"MnuExportXLSX", &xlsx16},
        {"MnuImportCSV", &ExportCSVrot16},
        {"MnuBackup", &Backup16},
        {"MnuRestore", &Restore16},
        {"MnuShareTwitter", &twitter16},
        {"MnuShareFacebook", &facebook16},
        {"MnuFollowOnTwitter", &twitter16},
        {"MnuLikeOnFacebook", &facebook16},
        {"MnuPixelFormatBMP", &Chart16},
        {"MnuPixelFormatGIF", &Chart16},
        {"MnuPixelFormatJPG", &Chart16},
        {"MnuPixelFormatPNG", &Chart16},
        {"MnuVectorFormatPDF", &ChartPDF16},
        {"MnuVectorFormatSVG", &Chart16},
    };
    // Each name in the table must have been added above, as value() gives nullptr for an unknown
    // one and setIcon() would be called on it. The names are read as UTF-8 because of the umlaut
    // in "DruckenAlleVerträge".
    for (const auto &[name, picture] : pictures)
        m_items.value(QString::fromUtf8(name))->setIcon(ProjectPictures::lazyIcon(picture));
    // Submenus have no shared action to carry an icon, so the picture function is kept by menu
    // name until attach() builds the menu.
    m_menuIcons.insert(QStringLiteral("FileDrucken"), &Print16);
    m_menuIcons.insert(QStringLiteral("MnuSaveAsMnu"), &Chart16);
    m_menuIcons.insert(QStringLiteral("MnuPixelFormat"), &Chart16);
    m_menuIcons.insert(QStringLiteral("MnuVectorFormat"), &ChartPDF16);
    // Pressing F1 opens the help book as well.
    m_items.value(QStringLiteral("MnuHelpBook"))
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Question), QKeySequence(Qt::Key_F1)});

    // Quit gets its own connection and is skipped in the loop below; through dispatch() it would
    // look for a handler by name instead.
    connect(quit, &QAction::triggered, this, [] { quitApplication(); });
    // On the application object, so that eventFilter() sees key events before whichever field they
    // are meant for.
    QCoreApplication::instance()->installEventFilter(this);
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        // Copied into the lambdas below, which outlive the loop and its iterator.
        const QString name = it.key();
        if (name == QLatin1String("FileQuit"))
            continue;
        if (editItems().contains(name))
            connect(it.value(), &QAction::triggered, this, [name] { editFocused(name); });
        else
            connect(it.value(), &QAction::triggered, this, [this, name] { dispatch(name); });
    }
}

bool MainMenuBar::eventFilter(QObject *watched, QEvent *event) {
    // The type is tested first, since only then is the cast to QKeyEvent valid. Qt asks with
    // ShortcutOverride before it matches shortcuts; accepting it keeps Ctrl+Delete from triggering
    // "MnuDeleteVertrag" while a text is being edited.
    if (event->type() == QEvent::ShortcutOverride &&
        isEditingKey(watched, *static_cast<QKeyEvent *>(event)))
        event->accept();  // delivered to the field as its own key press
    return false;
}

// The object name ties an action back to its handlers: enableFor() and findItem() read it from the
// action. It must be unique, because a second item of the same name would take the first one's
// place in m_items.
QAction *MainMenuBar::addItem(const QString &name, const QString &text,
                              const QKeySequence &shortcut) {
    auto *action = new QAction(text, this);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    // Every window carries its own copy of the bar, so a key must work from any of them.
    action->setShortcutContext(Qt::ApplicationShortcut);
    m_items.insert(name, action);
    return action;
}

void MainMenuBar::addMenuItem(const QString &name, const QString &title) {
    m_menuTitles.insert(name, title);
}

// May be called again for the same window: the bar is emptied and built anew. Menus are made for
// each window, while the command actions in them are the model's own.
void MainMenuBar::attach(QMainWindow *window) {
    MainMenuBar &model = *instance();
    QMenuBar *bar = window->menuBar();
    bar->clear();
    // Connects once per window, however often it is attached. The entry has to go with the window,
    // or a later window at the same address would be taken for one with a bar.
    if (!model.m_barWindows.contains(window)) {
        model.m_barWindows.insert(window);
        connect(window, &QObject::destroyed, &model,
                [&model, window] { model.m_barWindows.remove(window); });
    }

    // Works as a stack. "#FileMenu" makes it [FileMenu], ">MnuSaveAsMnu" and ">MnuPixelFormat" add
    // two levels, and each "<" takes one off. Items go into the last menu, so Layout must begin
    // with a "#" entry and must not close more submenus than it opened.
    QList<QMenu *> open;  // the current menu and the submenus opened in it
    for (const char *entry : Layout) {
        const QString token = QString::fromUtf8(entry);
        const QChar kind = token.at(0);
        if (kind == QLatin1Char('#') || kind == QLatin1Char('>')) {
            const QString name = token.mid(1);
            QMenu *menu = kind == QLatin1Char('#')
                              ? bar->addMenu(model.m_menuTitles.value(name))
                              : open.last()->addMenu(model.m_menuTitles.value(name));
            // The menu's action is named as well, since findItem() compares the names of actions,
            // not of menus.
            menu->setObjectName(name);
            menu->menuAction()->setObjectName(name);
            if (model.m_menuIcons.contains(name))
                menu->menuAction()->setIcon(
                    ProjectPictures::lazyIcon(model.m_menuIcons.value(name)));
            // The lambda keeps a guarded pointer, so a menu shown while its window is going away
            // does not touch it.
            const QPointer<QMainWindow> owner(window);
            connect(menu, &QMenu::aboutToShow, menu, [menu, owner] {
                if (owner)
                    instance()->enableFor(menu, owner);
            });
            // The actions are shared, so what is greyed for this window is greyed in the others
            // too, and its key is dead. That may last only while the menu is open.
            connect(menu, &QMenu::aboutToHide, menu, [menu] { enableAll(menu); });
            // A top-level menu starts the stack afresh; a submenu goes on top of its parent.
            if (kind == QLatin1Char('#'))
                open = {menu};
            else
                open << menu;
            // Layout lists nothing under this menu; its content comes from the model. The menu is
            // the connection's context object, so refilling ends when the menu is deleted.
            if (name == QLatin1String("WindowMenu")) {
                model.fillWindowMenu(menu);
                connect(&model, &MainMenuBar::windowMenuChanged, menu,
                        [menu] { instance()->fillWindowMenu(menu); });
            }
        } else if (token == QLatin1String("<")) {
            open.removeLast();
        } else if (token == QLatin1String("-")) {
            open.last()->addSeparator();
        } else {
            // Every plain name in Layout needs an addItem() call in the constructor; item()
            // returns nullptr for others.
            open.last()->addAction(model.item(token));
        }
    }
}

void MainMenuBar::bindAppHandler(const QString &itemName, Handler handler) {
    // Not tied to the life of an object as window handlers are: whatever the handler captures must
    // stay valid for as long as the bar may call it.
    instance()->m_appHandlers.insert(itemName, std::move(handler));
}

void MainMenuBar::bindWindowHandler(QWidget *window, const QString &itemName, Handler handler) {
    MainMenuBar &model = *instance();
    // Tested before operator[] below creates the window's entry, so the connection is made with
    // the first binding only. Dropping the handlers with the window also keeps a new window at the
    // same address from inheriting them.
    if (!model.m_windowHandlers.contains(window))
        connect(window, &QObject::destroyed, &model,
                [&model, window] { model.m_windowHandlers.remove(window); });
    model.m_windowHandlers[window].insert(itemName, std::move(handler));
}

bool MainMenuBar::hasWindowHandler(const QWidget *window, const QString &itemName) {
    // Tells whether a handler is bound, not whether it will take the command: one that returns
    // false still leaves its item enabled.
    return instance()->m_windowHandlers.value(window).contains(itemName);
}

bool MainMenuBar::hasAppHandler(const QString &itemName) {
    // An unknown name yields an empty function, which converts to false, as does an empty handler
    // that was bound.
    return bool(instance()->m_appHandlers.value(itemName));
}

void MainMenuBar::setQuitRunner(std::function<void()> runner) {
    quitRunner() = std::move(runner);
}

void MainMenuBar::quitApplication() {
    // Before any window closes, so that staying with a refused edit leaves every window open.
    if (Window2 *main = Window2::existing(); main && !main->commitEdit())
        return;
    // Success is judged by the windows left afterwards. That covers one that refused to close as
    // well as one opened by another's closing.
    QApplication::closeAllWindows();
    if (anyWindowOpen())
        return;
    // The default quit is queued because quit() has no effect before the event loop runs; a posted
    // call waits for the loop.
    if (quitRunner())
        quitRunner()();
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
}

void MainMenuBar::endWithTheLastWindow() {
    static QPointer<LastWindowWatch> watch;
    // Further calls change nothing. The application owns the watch, and the QPointer turns null
    // when it is deleted.
    if (!watch) {
        watch = new LastWindowWatch(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watch);
    }
}

void MainMenuBar::enableFor(QMenu *menu, QWidget *window) {
    // Asks the window for its focus widget, not the application: the window remembers which child
    // had the focus even while a menu is open.
    const bool editing = editTarget(window ? window->focusWidget() : nullptr) != nullptr;
    // Covers this menu's own entries only; a submenu calls here itself when it is about to show.
    for (QAction *action : menu->actions()) {
        const QString name = action->objectName();
        // Separators, submenus, the window entries (they have no name) and Quit stay as they are.
        if (action->isSeparator() || action->menu() || name.isEmpty() ||
            name == QLatin1String("FileQuit"))
            continue;
        // The detour of dispatch() through the main window needs no test here, because the menus
        // built by attach() pass a window that has its own bar.
        if (editItems().contains(name))
            action->setEnabled(editing);
        else
            action->setEnabled(hasWindowHandler(window, name) || hasAppHandler(name));
    }
}

void MainMenuBar::enableAll(QMenu *menu) {
    // Quit and the window entries are enabled too. A disabled state set on a shared action
    // elsewhere therefore does not survive the closing of a menu that holds it.
    for (QAction *action : menu->actions())
        if (!action->isSeparator() && !action->menu())
            action->setEnabled(true);
}

bool MainMenuBar::runWindowHandler(const QWidget *window, const QString &itemName) const {
    // A copy, so that the function being run stays alive even if it deletes its window and thereby
    // removes the binding. An empty handler counts as declining.
    const Handler own = m_windowHandlers.value(window).value(itemName);
    return own && own();
}

// True means that the command is finished, not that something ran: a refused edit also returns
// true, so the caller does not treat the command as unhandled.
bool MainMenuBar::dispatch(const QString &itemName, QWidget *front) {
    // Whatever route the command took (a key, a menu, another window's key), the field being
    // edited is stored in its contract before anything acts; staying with a refused edit ends
    // the command.
    if (Window2 *main = Window2::existing(); main && !main->commitEdit())
        return true;
    // The front widget may be a child; handlers are bound to its top-level window. With no front
    // window, the application's handler is next.
    if (QWidget *window = front ? front->window() : nullptr) {
        if (runWindowHandler(window, itemName))
            return true;
        // A window with its own bar that declines goes straight to the application's handler. For
        // others the main window is asked, unless it is the front window and has just been asked.
        if (!m_barWindows.contains(window)) {
            Window2 *main = Window2::existing();
            if (main && main != window && runWindowHandler(main, itemName))
                return true;
        }
    }
    const Handler handler = m_appHandlers.value(itemName);
    return handler && handler();
}

bool MainMenuBar::dispatch(const QString &itemName) {
    // activeWindow() is nullptr while no window of the program is active; then only the
    // application's handlers are tried.
    return dispatch(itemName, QApplication::activeWindow());
}

QAction *MainMenuBar::item(const QString &name) const {
    return m_items.value(name);
}

QStringList MainMenuBar::itemNames() const {
    // Comes from two hashes, so the order within each part is arbitrary. "MnuWindow1" is included
    // although Layout does not name it.
    return m_menuTitles.keys() + m_items.keys();
}

QAction *MainMenuBar::findItem(QMenuBar *bar, const QString &name) {
    // Searches level by level: the top-level menus first, then their entries, then those of
    // submenus. "MnuPixelFormatBMP" is found after "MnuPixelFormat" and its parents have been
    // opened up. A null bar gives an empty list and thus nullptr.
    QList<QAction *> pending = bar ? bar->actions() : QList<QAction *>();
    while (!pending.isEmpty()) {
        QAction *action = pending.takeFirst();
        if (action->objectName() == name)
            return action;
        if (QMenu *menu = action->menu())
            pending << menu->actions();
    }
    return nullptr;
}

QList<QAction *> MainMenuBar::windowMenuActions() const {
    // "MnuWindow1" stays in the list while hidden; its visibility is a state of the action, so the
    // menus need no case for it.
    QList<QAction *> actions{m_window1};
    for (WindowMenuItem *entry : windowEntries())
        actions << entry;
    return actions;
}

QList<WindowMenuItem *> MainMenuBar::windowEntries() const {
    QList<WindowMenuItem *> entries;
    // Passes over entries deleted elsewhere, whose pointers have turned null but which renumber()
    // has not yet dropped.
    for (const auto &entry : m_entries)
        if (entry)
            entries << entry;
    return entries;
}

void MainMenuBar::fillWindowMenu(QMenu *menu) const {
    // QMenu::clear() deletes only actions that the menu owns. These belong to the model, so they
    // survive and can be added again, here and in other windows.
    menu->clear();
    menu->addActions(windowMenuActions());
}

// Takes ownership of the entry. "MnuWindow1" is left as it is; hiding it is up to
// setAppItemVisible().
void MainMenuBar::appendWindowEntry(WindowMenuItem *entry) {
    entry->setParent(this);
    entry->setShortcutContext(Qt::ApplicationShortcut);
    m_entries << entry;
    // A window that goes away without closing (deleted) takes its entry along.
    if (entry->mWindow)
        connect(entry->mWindow, &QObject::destroyed, this, [this, e = QPointer(entry)] {
            // Null when the window was closed first and its entry has already been taken out and
            // deleted.
            if (e)
                takeEntry(e);
        });
    // The keys are set before the signal, so the menus refill with the final shortcuts.
    renumber();
    Q_EMIT windowMenuChanged();
}

bool MainMenuBar::removeWindowEntry(QWidget *window) {
    for (const auto &entry : std::as_const(m_entries)) {
        if (entry && entry->IsWindow(window)) {
            // Changes the list being walked, so the loop must end right after it.
            takeEntry(entry);
            return true;
        }
    }
    // Reached without a match; entries that died on their own are still cleared out and the rest
    // move up.
    renumber();
    return false;
}

void MainMenuBar::takeEntry(WindowMenuItem *entry) {
    // Out of the list first, so the test for the last entry below no longer counts it. Deletion is
    // deferred because the call may run inside a signal of the entry itself.
    m_entries.removeAll(entry);
    entry->deleteLater();
    // With the last entry gone, "MnuWindow1" is the way back to the main window.
    if (windowEntries().isEmpty())
        m_window1->setVisible(true);
    // Has to follow setVisible(), as the numbering depends on whether "MnuWindow1" shows.
    renumber();
    Q_EMIT windowMenuChanged();
}

void MainMenuBar::setAppItemVisible(bool visible) {
    // Showing or hiding the item moves Ctrl+0 between it and the first entry, hence the new
    // numbering.
    m_window1->setVisible(visible);
    renumber();
    Q_EMIT windowMenuChanged();
}

// The entry at position p (1 and up) gets Ctrl+(p-1). While "MnuWindow1" shows it holds Ctrl+0
// itself, so the first entry then gets none. Only one digit makes a key, so entries past the tenth
// get none.
void MainMenuBar::renumber() {
    // Dead entries go first, so that they use up no digit: of three entries whose second is gone,
    // the third moves to index 1 and gets Ctrl+1.
    m_entries.removeIf([](const QPointer<WindowMenuItem> &e) { return e.isNull(); });
    for (int i = 0; i < m_entries.size(); ++i) {
        // With "MnuWindow1" showing, index 0 gets an empty sequence, which also clears an earlier
        // Ctrl+0, while index 1 keeps Ctrl+1. Index 9 gets Ctrl+9 and index 10 none.
        const bool taken = i == 0 && m_window1->isVisible();
        m_entries.at(i)->setShortcut(
            taken || i > 9 ? QKeySequence() : QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + i)));
    }
}
