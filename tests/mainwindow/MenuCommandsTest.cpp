/*
 * Exercises the application's menu commands through Qt Test: where an item sits and which key it
 * has, which handler a command reaches, and what it leaves behind. A command usually enters
 * through bar().dispatch(item, frontWindow); key presses and trigger() are used where the route
 * through Qt matters. Effects are read back from the database, the window singletons, the Module1
 * and PrintingModule globals, and catchers that record dialogs and opened URLs. These are shared
 * by the whole process, so init() resets globals before a test and cleanup() closes windows and
 * lets go of the database afterwards. Tests that count on particular contracts call
 * freshDatabase() before they open the main window.
 */
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>
#include <QTimer>
#include <QUrlQuery>
#include <QtTest/QtTest>

#include "about/wAbout.h"
#include "categories/WindowKategorien.h"
#include "categories/wNotify.h"
#include "contracts/ContMenu.h"
#include "core/media/ProjectPictures.h"
#include "core/Config.h"
#include "core/Contract.h"
#include "core/DatabaseSetup.h"
#include "core/Failure.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/SupportMail.h"
#include "core/WebLinks.h"
#include "mainwindow/AppCommands.h"
#include "mainwindow/HelpWindow.h"
#include "mainwindow/MainMenuBar.h"
#include "importexport/wCSVImporter.h"
#include "overview/WindowOverview.h"
#include "importexport/wExport.h"
#include "mainwindow/SingleWindow.h"
#include "partners/wAccessInfo.h"
#include "reports/ReportPreviewWindow.h"
#include "partners/WindowVPartner.h"
#include "partners/wABDetails.h"
#include "partners/wVPartnerAB.h"
#include "settings/WindowSettings.h"
#include "reports/ReportJob.h"
#include "reports/WindowReport.h"
#include "mainwindow/Window2.h"
#include "mainwindow/Window2Menu.h"
#include "mainwindow/WindowMenuItem.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

using testsupport::UrlCatcher;

namespace {

// The instance is dereferenced unchecked, so a null pointer would crash the test here instead of
// failing a check.
MainMenuBar &bar() {
    return *MainMenuBar::instance();
}

// Some tests call this without using the result: the call itself opens the main window and binds
// its handlers, after which Window2::existing() can be used and dispatch() can find those
// handlers.
Window2 *mainWindow() {
    Window2 *w = Window2::instance();
    Window2Menu::bind(w);  // the same bindings the window makes for itself
    return w;
}

using testsupport::closeAllWindows;
using testsupport::contractNames;

// The texts keep the order of windowEntries(), so a comparison checks both the titles and the
// order in which windows are listed.
QStringList entryTexts() {
    QStringList texts;
    for (WindowMenuItem *entry : bar().windowEntries())
        texts << entry->text();
    return texts;
}

// Key events sent by a test trigger shortcuts only once the window is active, so this waits for
// activation. QVERIFY returns from this helper alone: on a timeout the failure is recorded, but
// the calling test carries on.
void makeActive(QWidget *w) {
    showInFront(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// A data folder with a fresh database holding the given contracts (name, inactive).
void freshDatabase(const QList<QPair<QString, bool>> &contracts) {
    // The handle is let go before its folder is deleted, so that the deletion does not pull the
    // file from under this reference. StartupDatabase() then has to build the database from
    // nothing.
    Module1::MyDB.reset();
    QDir(Module1::DataFolderPath()).removeRecursively();
    QVERIFY(Module1::StartupDatabase());
    // Whatever rows a new database starts with are removed, so that the ids below can begin at 1
    // and the table holds just the listed contracts.
    QVERIFY(Module1::db().execute(QStringLiteral("DELETE FROM vertrag")));
    // Ids follow the order of the list: {"Gas", "Rent"} gives Gas the id 1 and Rent the id 2.
    // Tests rely on this when they call SelectVertrag(2) and expect Rent.
    qint64 id = 1;
    for (const auto &[name, inactive] : contracts)
        QVERIFY(Module1::db().execute(
            QStringLiteral("INSERT INTO vertrag (vID, vbezeichnung, isinactive) VALUES (?, ?, ?)"),
            {id++, name, inactive ? 1 : 0}));
}

// Fills each XX placeholder of a message with the path in the platform's own separators. The text
// is taken by value, so the caller's string is unchanged.
QString withPath(QString text, const QString &path) {
    return text.replace(QStringLiteral("XX"), QDir::toNativeSeparators(path));
}

// Renders the icon at the picture's logical size, so a 32x32 pixmap with device pixel ratio 2 is
// asked for at 16x16. The fixed ARGB32 format matters because images of different formats do not
// compare equal even when their pixels look the same.
QImage imageOf(const QIcon &icon, const QPixmap &picture) {
    return icon.pixmap(picture.deviceIndependentSize().toSize())
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

// A slot ending in _data fills the table for the slot of the same name, which reads its row with
// QFETCH. Qt Test runs init() and cleanup() around every row, not just around every function, so
// rows cannot build on windows or settings left by the row before.
class MenuCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test. Nothing in cleanup() takes the registration back, so it
    // holds for all tests.
    void initTestCase() { Window2::registerAsMainWindow(); }
    // Clears values that the commands themselves write. An id of 0 means that no contract is
    // selected; a filter or visible-only flag left by one print test would otherwise reach the
    // next.
    void init() {
        Module1::VertragID = 0;
        Module1::ExportFileName.clear();
        PrintingModule::SQLFilter.clear();
        PrintingModule::PrintVisibleItems = false;
    }
    // Also runs after a failed check, which leaves a test at once. The help root and the palette
    // are therefore put back here and not at the end of the tests that change them. Windows are
    // closed first, while the database they may read is still set.
    void cleanup() {
        closeAllWindows();
        Module1::MyDB.reset();
        AppCommands::setHelpRoot({});
        QApplication::setPalette(QPalette());
    }

    // The bar

    void everyWindowShowsTheSameMenus() {
        // The second window gets a bar of its own, but its entries are the same QAction objects
        // that bar() hands out: the pointer comparisons for About and Preferences below depend on
        // that.
        QMainWindow other;
        MainMenuBar::attach(&other);
        const QStringList titles{"&File", "&Edit", "Report", "Extras", "Window", "Help"};
        for (QMenuBar *menuBar : {mainWindow()->menuBar(), other.menuBar()}) {
            QStringList shown;
            for (QAction *menu : menuBar->actions())
                shown << menu->text();
            QCOMPARE(shown, titles);
        }
        // One name, one item: a handler bound to a name belongs to exactly one item.
        QStringList names = bar().itemNames();
        names.sort();
        // removeDuplicates() returns how many entries it dropped, so 0 proves the names unique and
        // leaves the list complete for the loop below.
        QCOMPARE(names.removeDuplicates(), 0);
        for (const QString &name : names)
            QVERIFY2(MainMenuBar::findItem(other.menuBar(), name), qPrintable(name));

        // Help ends with About, a separator and Preferences.
        const QList<QAction *> help =
            MainMenuBar::findItem(other.menuBar(), "HelpMenu")->menu()->actions();
        // Positions are counted from the end, so entries added further up in the Help menu do not
        // disturb the check. With 12 actions, index 7 is the problem report, 9 is About and 11 is
        // Preferences.
        QCOMPARE(help.at(help.size() - 5)->objectName(), QStringLiteral("MnuReportProblem"));
        QVERIFY(help.at(help.size() - 4)->isSeparator());
        QCOMPARE(help.at(help.size() - 3), bar().item("MnuAbout"));
        QVERIFY(help.at(help.size() - 2)->isSeparator());
        QCOMPARE(help.at(help.size() - 1), bar().item("MnuSettings"));
    }

    // Each row names an item, the submenu directly above it, its exact text and its key. An empty
    // shortcut is a claim too: the item must have no key.
    void itemsSitInTheirMenusWithTheirKeys_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("menu");  // the submenu that holds it
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shortcut");
        QTest::newRow("add") << "MnuAddVertrag"
                             << "FileMenu"
                             << "Add contract"
                             << "Ctrl+N";
        QTest::newRow("duplicate") << "MnuCopyVertrag"
                                   << "FileMenu"
                                   << "Duplicate contract"
                                   << "Ctrl+D";
        QTest::newRow("delete") << "MnuDeleteVertrag"
                                << "FileMenu"
                                << "Delete contract"
                                << "Ctrl+Del";
        QTest::newRow("quit") << "FileQuit"
                              << "FileMenu"
                              << "&Quit"
                              << "Ctrl+Q";
        QTest::newRow("all as list") << "DruckenAlleVerträge"
                                     << "FileDrucken"
                                     << "All contracts as a list"
                                     << "";
        QTest::newRow("selected") << "MnuSelectedContract"
                                  << "FileDrucken"
                                  << "Selected contract with details"
                                  << "";
        QTest::newRow("png") << "MnuPixelFormatPNG"
                             << "MnuPixelFormat"
                             << "PNG"
                             << "";
        QTest::newRow("svg") << "MnuVectorFormatSVG"
                             << "MnuVectorFormat"
                             << "SVG"
                             << "";
        QTest::newRow("csv export") << "MnuExport"
                                    << "FileMenu"
                                    << "Export as CSV file"
                                    << "Ctrl+Shift+E";
        QTest::newRow("xlsx export") << "MnuExportXLSX"
                                     << "FileMenu"
                                     << "Export as XLSX file"
                                     << "Ctrl+Shift+X";
        QTest::newRow("csv import") << "MnuImportCSV"
                                    << "FileMenu"
                                    << "Import from CSV file"
                                    << "Ctrl+Shift+I";
        QTest::newRow("undo") << "EditUndo"
                              << "EditMenu"
                              << "&Undo"
                              << "Ctrl+Z";
        QTest::newRow("select all") << "EditSelectAll"
                                    << "EditMenu"
                                    << "&Select all"
                                    << "Ctrl+A";
        QTest::newRow("overview") << "MnuWindowOverview"
                                  << "MnuReport"
                                  << "List of all contracts"
                                  << "";
        // Item names are lookup keys and are matched literally, so this spelling has to agree with
        // the one the menu bar and the handler bindings use.
        QTest::newRow("categories") << "MnuKategrorien"
                                    << "MnuExtras"
                                    << "Manage categories"
                                    << "";
        QTest::newRow("help book") << "MnuHelpBook"
                                   << "HelpMenu"
                                   << "Pactilo Help"
                                   << "Ctrl+?";
        QTest::newRow("share") << "MnuShareTwitter"
                               << "MnuShareThis"
                               << "Share «Pactilo» on Twitter"
                               << "";
        // The text is compared exactly, including the blank at its end.
        QTest::newRow("about") << "MnuAbout"
                               << "HelpMenu"
                               << "About "
                               << "Ctrl+I";
        QTest::newRow("settings") << "MnuSettings"
                                  << "HelpMenu"
                                  << "Preferences"
                                  << "Ctrl+,";
    }
    void itemsSitInTheirMenusWithTheirKeys() {
        QFETCH(QString, item);
        QFETCH(QString, menu);
        QFETCH(QString, text);
        QFETCH(QString, shortcut);
        QMainWindow w;
        MainMenuBar::attach(&w);
        QAction *action = bar().item(item);
        QVERIFY(action);
        // actions() lists only the direct children of a menu. An item in a nested submenu must
        // therefore be looked for there: MnuPixelFormatPNG is found under MnuPixelFormat and would
        // not be found under FileMenu.
        QVERIFY(MainMenuBar::findItem(w.menuBar(), menu)->menu()->actions().contains(action));
        QCOMPARE(action->text(), text);
        // The portable form spells keys the same way on every platform and in every language, so
        // the table can hold plain strings such as Ctrl+N.
        QCOMPARE(action->shortcut().toString(QKeySequence::PortableText), shortcut);
        // With the application-wide context a key works whichever window of the application is
        // active; which window then answers is left to dispatch().
        QCOMPARE(action->shortcutContext(), Qt::ApplicationShortcut);
    }

    // Dispatch

    void commandGoesToTheFrontWindowThenTheApplication_data() {
        // aAnswers counts only where a's handler runs. In the rows for b and none it is true and
        // yet absent from the expected calls, which shows that a is not asked at all.
        QTest::addColumn<QString>("front");    // a, b, a's child, none
        QTest::addColumn<bool>("aAnswers");    // what a's handler returns
        QTest::addColumn<QStringList>("ran");  // handlers that ran, in order
        QTest::addColumn<bool>("handled");
        QTest::newRow("front window takes it") << "a" << true << QStringList{"a"} << true;
        QTest::newRow("front window declines") << "a" << false << QStringList{"a", "app"} << true;
        QTest::newRow("child of the front window") << "a child" << true << QStringList{"a"} << true;
        QTest::newRow("front window binds none") << "b" << true << QStringList{"app"} << true;
        QTest::newRow("no window in front") << "none" << true << QStringList{"app"} << true;
    }
    // The order of calls shows the route. With a in front and declining, calls becomes {"a",
    // "app"}: a is asked first, returns false, and the application's handler takes the command. If
    // a returns true, the application is never asked.
    void commandGoesToTheFrontWindowThenTheApplication() {
        QFETCH(QString, front);
        QFETCH(bool, aAnswers);
        QFETCH(QStringList, ran);
        QFETCH(bool, handled);
        QStringList calls;
        // Neither window gets a menu bar, and the test opens no main window, so the application is
        // the only other place a command can go.
        QMainWindow a, b;
        // The line edit belongs to a and has no binding itself; dispatch() must find its way from
        // the child to the window that holds it.
        auto *child = new QLineEdit(&a);
        MainMenuBar::bindWindowHandler(&a, "MnuTestItem", [&] {
            calls << "a";
            return aAnswers;
        });
        MainMenuBar::bindAppHandler("MnuTestItem", [&] {
            calls << "app";
            return true;
        });
        const QHash<QString, QWidget *> fronts{{"a", &a}, {"b", &b}, {"a child", child}};
        // "none" is not in the table, so value() yields a null pointer, which stands for no window
        // in front.
        QWidget *frontWidget = fronts.value(front);
        QCOMPARE(bar().dispatch("MnuTestItem", frontWidget), handled);
        QCOMPARE(calls, ran);
        // An empty handler takes the binding away. The bound one refers to the local list calls
        // and must not be run once this function has returned. With it gone, the dispatch below
        // has nobody left to ask and has to report false.
        MainMenuBar::bindAppHandler("MnuTestItem", {});
        // Nobody at all: no effect.
        QVERIFY(!bar().dispatch("MnuTestItem", &b));
    }

    // A window without a menu bar of its own shows the user no menu but the main window's: what
    // it does not take goes to the main window, then to the application. A window with a bar of
    // its own keeps the order above.
    void windowWithoutABarPassesOnToTheMainWindow_data() {
        // Columns say whether the front window has a bar, how each handler answers and whether the
        // main window is open. mainAnswers has no bearing in the last two rows, because there the
        // main window is closed or passed over.
        QTest::addColumn<bool>("ownBar");
        QTest::addColumn<bool>("ownAnswers");
        QTest::addColumn<bool>("mainOpen");
        QTest::addColumn<bool>("mainAnswers");
        QTest::addColumn<QStringList>("ran");
        QTest::newRow("its own handler takes it")
            << false << true << true << true << QStringList{"own"};
        QTest::newRow("its own handler declines")
            << false << false << true << true << QStringList{"own", "main"};
        QTest::newRow("the main window declines")
            << false << false << true << false << QStringList{"own", "main", "app"};
        QTest::newRow("the main window is closed")
            << false << false << false << true << QStringList{"own", "app"};
        QTest::newRow("a window with a bar of its own")
            << true << false << true << true << QStringList{"own", "app"};
    }
    // Builds the route from up to three recording handlers. When own and main both return false,
    // calls ends as {"own", "main", "app"}; give the front window a bar and the same refusal leads
    // to {"own", "app"}, although the main window is open and would accept.
    void windowWithoutABarPassesOnToTheMainWindow() {
        QFETCH(bool, ownBar);
        QFETCH(bool, ownAnswers);
        QFETCH(bool, mainOpen);
        QFETCH(bool, mainAnswers);
        QFETCH(QStringList, ran);
        QStringList calls;
        QMainWindow front;
        if (ownBar)
            MainMenuBar::attach(&front);
        // Makes a handler that notes its name and then gives a fixed answer. The name and the
        // answer are copied into it, while calls is held by reference and therefore has to outlive
        // the handler.
        const auto record = [&calls](const char *who, bool answer) {
            return [&calls, who, answer] {
                calls << QString::fromLatin1(who);
                return answer;
            };
        };
        MainMenuBar::bindWindowHandler(&front, "MnuTestItem", record("own", ownAnswers));
        // mainWindow() opens the window as a side effect, so it must not be called in the row that
        // wants it closed.
        if (mainOpen)
            MainMenuBar::bindWindowHandler(mainWindow(), "MnuTestItem",
                                           record("main", mainAnswers));
        MainMenuBar::bindAppHandler("MnuTestItem", record("app", true));
        QVERIFY(bar().dispatch("MnuTestItem", &front));
        QCOMPARE(calls, ran);
        MainMenuBar::bindAppHandler("MnuTestItem", {});
    }

    // Deleting a window must drop its bindings as well. If they stayed stored under the old
    // pointer, a window later allocated at the same address would inherit a handler it never
    // bound, and that handler would write to data of the former owner.
    void bindingsGoWithTheirWindow() {
        auto *w = new QMainWindow;
        bool ran = false;
        // The assignment is also the return value, so the handler records that it ran and answers
        // true in one expression.
        MainMenuBar::bindWindowHandler(w, "MnuTestItem", [&ran] { return ran = true; });
        QVERIFY(MainMenuBar::hasWindowHandler(w, "MnuTestItem"));
        delete w;
        auto *next = new QMainWindow;  // may reuse the address
        QVERIFY(!MainMenuBar::hasWindowHandler(next, "MnuTestItem"));
        QVERIFY(!bar().dispatch("MnuTestItem", next));
        QVERIFY(!ran);
        delete next;
    }

    // The rows with false expect a command to have no effect at all. The main window is open and
    // does take MnuAddVertrag, for instance, but with the partners window in front the command
    // must not fall through to it.
    void itemsOnlyTheMainWindowHandles_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("front");
        QTest::addColumn<bool>("handled");
        // Save-as items belong to the chart windows.
        QTest::newRow("png, main") << "MnuPixelFormatPNG"
                                   << "main" << false;
        QTest::newRow("pdf, main") << "MnuVectorFormatPDF"
                                   << "main" << false;
        QTest::newRow("add, partners") << "MnuAddVertrag"
                                       << "partners" << false;
        QTest::newRow("about, categories") << "MnuAbout"
                                           << "categories" << false;
        QTest::newRow("help book, partners") << "MnuHelpBook"
                                             << "partners" << false;
        QTest::newRow("overview, overview") << "MnuWindowOverview"
                                            << "overview" << false;
        QTest::newRow("settings, partners") << "MnuSettings"
                                            << "partners" << true;
        QTest::newRow("categories, partners") << "MnuKategrorien"
                                              << "partners" << true;
    }
    // An unhandled command is checked for side effects as well as for its result: no new entry in
    // the Window menu, no help window and no dialog.
    void itemsOnlyTheMainWindowHandles() {
        QFETCH(QString, item);
        QFETCH(QString, front);
        QFETCH(bool, handled);
        // The two items that the table expects to be handled from the partners window get their
        // application handlers here, so those rows do not depend on start-up code having bound
        // them.
        MainMenuBar::bindAppHandler("MnuSettings", &AppCommands::_MnuSettings_Action);
        MainMenuBar::bindAppHandler("MnuKategrorien", &AppCommands::_MnuKategrorien_Action);
        freshDatabase({});  // the categories window lists the table
        mainWindow();
        testsupport::DialogCatcher dialogs;
        // Any name other than main, partners and overview selects the categories window.
        QWidget *frontWindow = front == "main"       ? static_cast<QWidget *>(Window2::existing())
                               : front == "partners" ? WindowVPartner::instance()
                               : front == "overview"
                                   ? static_cast<QWidget *>(WindowOverview::instance())
                                   : WindowKategorien::instance();
        // Taken after the front window has been opened, since opening one can add an entry of its
        // own. A difference later on is then due to the command alone.
        const QStringList entriesBefore = entryTexts();
        QCOMPARE(bar().dispatch(item, frontWindow), handled);
        if (!handled) {
            QCOMPARE(entryTexts(), entriesBefore);
            QVERIFY(!HelpWindow::existing());
        }
        QVERIFY(dialogs.messages.isEmpty());
    }

    void overviewWindowsTakeThePrintItems_data() {
        QTest::addColumn<QString>("front");
        QTest::newRow("overview") << "overview";
        QTest::newRow("cost overview") << "report";
    }
    // Runs the print items one after another from the same window, so each must overwrite the
    // print settings of the one before. Selected contract sets PrintVisibleItems and a filter for
    // id 4; all contracts then has to lower the flag again.
    void overviewWindowsTakeThePrintItems() {
        QFETCH(QString, front);
        mainWindow();
        QWidget *w = front == "overview" ? static_cast<QWidget *>(WindowOverview::instance())
                                         : WindowReport::instance();
        // The selected contract is the main window's.
        Module1::VertragID = 4;
        QVERIFY(bar().dispatch("MnuSelectedContract", w));
        QVERIFY(PrintingModule::PrintVisibleItems);
        QCOMPARE(PrintingModule::SQLFilter,
                 (SqlFragment{QStringLiteral(" WHERE vID = ?"), {qint64(4)}}));
        QVERIFY(winPrintVertragDetail::existing());

        QVERIFY(bar().dispatch("DruckenAlleVerträge", w));
        QVERIFY(!PrintingModule::PrintVisibleItems);
        QVERIFY(winPrintAllContracts::existing());

        QVERIFY(bar().dispatch("MnuReportAll", w));
        QVERIFY(WindowReport::existing());
        // The overview does not take the command that would open itself, so dispatch() gives false
        // there; from the cost overview the same command is taken.
        QCOMPARE(bar().dispatch("MnuWindowOverview", w), front == "report");
    }

    // Keys and editing

    void shortcutsReachTheActiveWindow() {
        // One key is pressed in two windows. In the partners window Ctrl+N must add nothing, so
        // the list is still {"Rent"}; in the main window it adds a contract under the default
        // name. The first half would prove little without the second, which shows that the key
        // does work.
        freshDatabase({{"Rent", false}});
        Window2 *main = mainWindow();
        testsupport::DialogCatcher dialogs;
        WindowVPartner *partners = WindowVPartner::instance();

        makeActive(partners);
        QTest::keyClick(partners, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(contractNames(), QStringList{"Rent"});

        makeActive(main);
        QTest::keyClick(main, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(contractNames(), (QStringList{"Rent", LanguageModule::langVertragNeu()}));
        QVERIFY(dialogs.messages.isEmpty());
    }

    // About is in front at every start; Ctrl+N still adds a contract.
    void shortcutsWithAboutInFrontReachTheMainWindow() {
        freshDatabase({{"Rent", false}});
        mainWindow();
        testsupport::DialogCatcher dialogs;
        // existing() is used and not instance(): opening the main window must have brought up
        // About by itself, and the test must not create it.
        wAbout *about = wAbout::existing();
        QVERIFY(about);
        makeActive(about);
        QTest::keyClick(about, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(contractNames(), (QStringList{"Rent", LanguageModule::langVertragNeu()}));
        QVERIFY(dialogs.messages.isEmpty());
    }

    // Ctrl+Del belongs to two parties: a text field deletes the next word with it, and the menu
    // deletes the contract. With the cursor at 0, "one two" becomes "two" and no message appears,
    // so the focused field won.
    void deleteKeyInATextFieldStaysTheField() {
        Window2 *main = mainWindow();
        testsupport::DialogCatcher dialogs;
        // This combination makes the menu command visible without deleting anything. An id with no
        // selected row leads to the message about a missing selection, whereas an id of 0 would
        // leave the command silent and the second half of the test without evidence.
        Module1::VertragID = 5;  // selected once, but no row is selected now
        auto *field = new QLineEdit(QStringLiteral("one two"), main->centralWidget());
        field->show();
        makeActive(main);
        field->setFocus();
        field->setCursorPosition(0);
        QTest::keyClick(field, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("two"));
        QVERIFY(dialogs.messages.isEmpty());

        // Elsewhere the key is the menu's.
        field->clearFocus();
        main->setFocus();
        QTest::keyClick(main, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(dialogs.messages, QStringList{LanguageModule::langNoContractSelected()});
    }

    // The clipboard column tells cut from delete: cut leaves the text there, while delete must
    // keep the "before" that was placed beforehand.
    void editItemsActOnTheFocusedField_data() {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clipboard");
        QTest::newRow("select all, cut") << QStringList{"EditSelectAll", "EditCut"} << ""
                                         << "Gas & Power";
        // The first paste replaces the selection by the same text and puts the cursor at its end;
        // the second one appends, which doubles the text.
        QTest::newRow("select all, copy, paste twice")
            << QStringList{"EditSelectAll", "EditCopy", "EditPaste", "EditPaste"}
            << "Gas & PowerGas & Power"
            << "Gas & Power";
        QTest::newRow("select all, delete") << QStringList{"EditSelectAll", "EditClear"} << ""
                                            << "before";
        QTest::newRow("delete, undo")
            << QStringList{"EditSelectAll", "EditClear", "EditUndo"} << "Gas & Power"
            << "before";
    }
    void editItemsActOnTheFocusedField() {
        QFETCH(QStringList, commands);
        QFETCH(QString, text);
        QFETCH(QString, clipboard);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QMainWindow w;
        MainMenuBar::attach(&w);
        auto *field = new QLineEdit(QStringLiteral("Gas & Power"), &w);
        w.setCentralWidget(field);
        makeActive(&w);
        field->setFocus();
        // The commands look for the focused widget. Checking it first makes a lost focus fail here
        // and not as a puzzling text difference below.
        QCOMPARE(QApplication::focusWidget(), field);
        // trigger() runs the item as a click would, without a front window being named, so the
        // target has to come from the active window and its focus.
        for (const QString &command : commands)
            bar().item(command)->trigger();
        QCOMPARE(field->text(), text);
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
    }

    // Contract commands

    void duplicateAndDeleteNeedOneSelectedContract_data() {
        // The stored id and the selected row are independent. Id 0 does nothing and says nothing,
        // an id without a row brings a message, and only both together let the command act.
        QTest::addColumn<QString>("item");
        QTest::addColumn<qint64>("selectedId");
        QTest::addColumn<bool>("rowSelected");
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        const QStringList noContract{LanguageModule::langNoContractSelected()};
        QTest::newRow("duplicate, nothing selected")
            << "MnuCopyVertrag" << qint64(0) << false << none;
        QTest::newRow("duplicate, id but no row")
            << "MnuCopyVertrag" << qint64(2) << false << noContract;
        QTest::newRow("duplicate, one row") << "MnuCopyVertrag" << qint64(2) << true << none;
        QTest::newRow("delete, nothing selected")
            << "MnuDeleteVertrag" << qint64(0) << false << none;
        QTest::newRow("delete, id but no row")
            << "MnuDeleteVertrag" << qint64(2) << false << noContract;
    }
    // The row count is checked through the names: duplicating id 2 turns {"Gas", "Rent"} into
    // those two plus "Rent" with the copy suffix, and the other rows must leave the table alone.
    void duplicateAndDeleteNeedOneSelectedContract() {
        QFETCH(QString, item);
        QFETCH(qint64, selectedId);
        QFETCH(bool, rowSelected);
        QFETCH(QStringList, messages);
        freshDatabase({{"Gas", false}, {"Rent", false}});
        Window2 *main = mainWindow();
        main->GetAllContracts();
        if (rowSelected)
            main->SelectVertrag(selectedId);
        // Set last, so that the value from the table holds whatever filling the list or selecting
        // a row did to the id.
        Module1::VertragID = selectedId;
        testsupport::DialogCatcher dialogs;
        // True in every row: refusing for want of a selection still counts as taking the command,
        // so it is not passed on.
        QVERIFY(bar().dispatch(item, main));
        QCOMPARE(dialogs.messages, messages);
        const QStringList expected =
            item == "MnuCopyVertrag" && rowSelected
                ? QStringList{"Gas", "Rent", "Rent " + LanguageModule::langCopy()}
                : QStringList{"Gas", "Rent"};
        QCOMPARE(contractNames(), expected);
    }

    // The table starts empty, so the query below can only return the id of the new contract. That
    // id must have become the current one, NewEntry must be down again after the successful
    // insert, and the list must show the contract as its single selected row.
    void addWorksWithoutASelectedContract() {
        freshDatabase({});
        Window2 *main = mainWindow();
        QVERIFY(bar().dispatch("MnuAddVertrag", main));
        QCOMPARE(contractNames(), QStringList{LanguageModule::langVertragNeu()});
        QCOMPARE(Module1::VertragID,
                 Module1::db().scalar(QStringLiteral("SELECT vID FROM vertrag")).toLongLong());
        QVERIFY(!Module1::NewEntry);
        QCOMPARE(main->selectedRowCount(), 1);
    }

    // When the insert fails, the user must be left with an unsaved new contract and not with the
    // one selected before. Otherwise the next save would write the typed data over contract 2.
    void failedAddLeavesAFreshNewEntry() {
        freshDatabase({{"Gas", false}, {"Rent", false}});
        Window2 *main = mainWindow();
        main->GetAllContracts();
        main->SelectVertrag(2);
        // Holding a shared pointer keeps the old object alive, so a new contract cannot be
        // allocated at its address and the pointer comparison below is reliable.
        const std::shared_ptr<Contract> selected = Module1::CurrentContract;
        QCOMPARE(selected->vID, qint64(2));
        // The trigger makes SQLite abort every insert into the table while reads go on working,
        // which produces a failure at just the point under test.
        QVERIFY(Module1::db().execute(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON vertrag BEGIN SELECT RAISE(ABORT, "
            "'inserts are refused'); END")));

        testsupport::DialogCatcher dialogs;
        QVERIFY(bar().dispatch("MnuAddVertrag", main));
        QCOMPARE(dialogs.messages.size(), 1);
        // The message consists of a heading, the path of the database and then the reason, each on
        // a line of its own. The heading and path are compared exactly, the reason only by the
        // text the trigger raised.
        QVERIFY(dialogs.messages.first().startsWith(LanguageModule::langDBError() + "\n" +
                                                     Module1::ShellPath(Module1::db().databaseFile()) +
                                                     "\n"));
        QVERIFY(dialogs.messages.first().contains("inserts are refused"));
        QVERIFY(Module1::NewEntry);
        QVERIFY(Module1::CurrentContract != selected);
        // An id that is not positive marks a contract that has no row yet; the save below
        // therefore adds a third row instead of changing an existing one.
        QVERIFY(Module1::CurrentContract->vID <= 0);
        QCOMPARE(contractNames(), (QStringList{"Gas", "Rent"}));

        // The next save inserts; the contract that was selected stays as it was.
        QVERIFY(Module1::db().execute(QStringLiteral("DROP TRIGGER refuse")));
        Module1::CurrentContract->vbezeichnung = QStringLiteral("Typed");
        Module1::CurrentContract->Save();
        QCOMPARE(contractNames(), (QStringList{"Gas", "Rent", "Typed"}));
    }

    // Print commands

    void listPreviewOpensOrRenews() {
        // Follows one preview through three commands: opened, kept and rebuilt by the visible-only
        // list, then replaced by the list of all contracts. Build counts and pointers tell a
        // rebuild from a replacement.
        freshDatabase({{QStringLiteral("Rent"), false}});  // the partners window reads its list
        mainWindow();
        QVERIFY(bar().dispatch("DruckenAlleVerträge", Window2::existing()));
        // A QPointer becomes null when its window is destroyed, which is how the replacement
        // further down is recognised.
        QPointer<winPrintAllContracts> first = winPrintAllContracts::existing();
        QVERIFY(first);
        QVERIFY(Module1::winPrintAppContractsVisible);
        const QString opened = QStringLiteral("Print: All contracts");
        QCOMPARE(first->windowTitle(), opened);
        // instance() opens the partners window here, which adds an entry behind the preview. The
        // order can then show a replacement: first preview, partners; later partners, preview.
        const QString partners = WindowVPartner::instance()->windowTitle();
        QCOMPARE(entryTexts().mid(1), (QStringList{opened, partners}));

        // The visible-only list keeps the open preview and builds it anew.
        QVERIFY(QTest::qWaitFor([&] { return first->builds() == 1; }));
        QVERIFY(bar().dispatch("MnuPrnSichbarListe", Window2::existing()));
        QCOMPARE(winPrintAllContracts::existing(), first.data());
        QCOMPARE(first->windowTitle(), LanguageModule::langMnuVisibleContractsAsList());
        // The rebuild is put off through a single-shot timer. This has to be checked before the
        // next wait, because that wait runs the event loop and lets the timer fire.
        QVERIFY(first->tmrStartReport->isActive());
        QVERIFY(first->tmrStartReport->isSingleShot());
        QVERIFY(QTest::qWaitFor([&] { return first->builds() == 2; }));
        // The settings are read only after the second build is counted, so they are those of the
        // rebuild and not of the first run.
        QVERIFY(first->Thread1->settings.printVisibleItems);

        // All contracts replaces it by a fresh one, listed last.
        QVERIFY(bar().dispatch("DruckenAlleVerträge", Window2::existing()));
        // Objects given to deleteLater() live on until such events are handled, and no event loop
        // runs at this point. Sending them by hand destroys the old preview now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        winPrintAllContracts *fresh = winPrintAllContracts::existing();
        QVERIFY(fresh);
        // Closing a preview lowers this flag, as the last lines show. After a replacement it must
        // still be up, so the closing of the old window may not have the last word.
        QVERIFY(Module1::winPrintAppContractsVisible);
        QCOMPARE(fresh->windowTitle(), LanguageModule::langMnuAllContractsAsList());
        // The entry keeps the title of the opening.
        QCOMPARE(entryTexts().mid(1),
                 (QStringList{partners, opened}));
        QVERIFY(QTest::qWaitFor([&] { return fresh->builds() >= 1; }));
        QVERIFY(!fresh->Thread1->settings.printVisibleItems);

        fresh->close();
        QVERIFY(!Module1::winPrintAppContractsVisible);
    }

    // Unlike the list preview, an open details preview is neither rebuilt nor retitled by the
    // visible-only command. Only the global PrintVisibleItems changes; the finished build keeps
    // the settings it started with.
    void detailPreviewIsOnlyBroughtToTheFront() {
        mainWindow();
        QVERIFY(bar().dispatch("DruckenEinVertragproSeiten", Window2::existing()));
        winPrintVertragDetail *preview = winPrintVertragDetail::existing();
        QVERIFY(preview);
        QCOMPARE(preview->windowTitle(), QStringLiteral("Pactilo - Print: Contracts details"));
        QVERIFY(QTest::qWaitFor([&] { return preview->builds() == 1; }));
        QVERIFY(!preview->Thread1->settings.printVisibleItems);

        QVERIFY(bar().dispatch("MnuPrnVisibleDetails", Window2::existing()));
        QCOMPARE(winPrintVertragDetail::existing(), preview);
        QVERIFY(PrintingModule::PrintVisibleItems);
        // Absence of a rebuild cannot be waited for as an event, so the loop runs for 150 ms to
        // let a wrongly started one show up in the count.
        QTest::qWait(150);
        QCOMPARE(preview->builds(), 1);
        QCOMPARE(preview->windowTitle(), QStringLiteral("Pactilo - Print: Contracts details"));
    }

    // Both visible-only items run with and without a filter on the list, since an empty filter
    // must also replace what an earlier print command left behind.
    void visibleOnlyPrintsTakeBackTheListFilter_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("filtered");  // the list shows revenues only
        QTest::newRow("visible list, unfiltered") << "MnuPrnSichbarListe" << false;
        QTest::newRow("visible list, filtered") << "MnuPrnSichbarListe" << true;
        QTest::newRow("visible details, unfiltered") << "MnuPrnVisibleDetails" << false;
        QTest::newRow("visible details, filtered") << "MnuPrnVisibleDetails" << true;
    }
    void visibleOnlyPrintsTakeBackTheListFilter() {
        QFETCH(QString, item);
        QFETCH(bool, filtered);
        freshDatabase({{"Rent", false}, {"Salary", false}});
        Window2 *main = mainWindow();
        ContMenu *list = main->ContMenu1();
        if (filtered) {
            // Signals are blocked while the index changes, so the list is filtered by the explicit
            // call below and not by a reaction to the combo box.
            const QSignalBlocker quiet(list->pmEinAusgaben());
            list->pmEinAusgaben()->setCurrentIndex(1);
            list->FilterVertrag();
        } else {
            list->GetAllContracts();
        }
        // Remembered before the next command overwrites the print filter, so that it can be
        // compared at the end.
        const SqlFragment listFilter = list->lastFillFilter();
        QCOMPARE(listFilter.isEmpty(), !filtered);

        // No contract has this id. That does not matter, because only the filter built from it is
        // checked, and 42 cannot be confused with the ids 1 and 2 in the table.
        Module1::VertragID = 42;
        QVERIFY(bar().dispatch("MnuSelectedContract", main));
        QVERIFY(PrintingModule::PrintVisibleItems);
        // The id travels as a bound value, never inside the SQL text.
        QCOMPARE(PrintingModule::SQLFilter,
                 (SqlFragment{QStringLiteral(" WHERE vID = ?"), {qint64(42)}}));
        winPrintVertragDetail *details = winPrintVertragDetail::existing();
        // Waiting for the build ensures that its settings have been filled from the globals before
        // they are compared.
        QVERIFY(QTest::qWaitFor([&] { return details->builds() == 1; }));
        QCOMPARE(details->Thread1->settings.filter, PrintingModule::SQLFilter);
        // Closed so that the visible details item, too, starts without an open details preview.
        details->close();

        QVERIFY(bar().dispatch(item, main));
        QVERIFY(PrintingModule::PrintVisibleItems);
        // The condition on id 42 must be gone. If it stayed, the visible-only print would show at
        // most the contract chosen for the previous print.
        QCOMPARE(PrintingModule::SQLFilter, listFilter);
    }

    // Windows, import, export

    void windowCommandsShowOneWindowEach_data() {
        // The window column holds an object name, and listed says whether the window gets an entry
        // in the Window menu.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("listed");
        QTest::newRow("categories") << "MnuKategrorien"
                                    << "WindowKategorien" << true;
        QTest::newRow("partners") << "MnuManageVPartner"
                                  << "WindowVPartner" << true;
        QTest::newRow("mail templates") << "MnuManageEMailNotification"
                                        << "wNotify" << false;
        QTest::newRow("price history") << "MnuShowPreisHistorie"
                                       << "wPreisHistory" << true;
        QTest::newRow("overview") << "MnuWindowOverview"
                                  << "WindowOverview" << true;
        QTest::newRow("cost overview") << "MnuReportAll"
                                       << "WindowReport" << true;
        QTest::newRow("access information") << "MnuShowAccessInformation"
                                            << "wAccessInfo" << false;
    }
    void windowCommandsShowOneWindowEach() {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(bool, listed);
        freshDatabase({{QStringLiteral("Rent"), false}});  // the real windows read their lists
        Window2 *main = mainWindow();
        // The count includes entries that opening the main window made, so the checks below
        // measure only what the command adds: one entry for a listed window, none for the others.
        const int entries = int(bar().windowEntries().size());
        QVERIFY(bar().dispatch(item, main));
        QWidget *shown = nullptr;
        // The windows have different classes, so the new one is found by object name among the
        // visible top-level widgets.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == window && w->isVisible())
                shown = w;
        QVERIFY(shown);
        QCOMPARE(int(bar().windowEntries().size()), entries + (listed ? 1 : 0));
        // Hidden and not closed, so the pointer stays usable and the second dispatch has something
        // to do: it must show this very window again.
        shown->hide();

        // Again: the same window, in front, with no second entry.
        QVERIFY(bar().dispatch(item, main));
        QVERIFY(shown->isVisible());
        QCOMPARE(int(bar().windowEntries().size()), entries + (listed ? 1 : 0));
        if (listed)
            QVERIFY(bar().windowEntries().last()->IsWindow(shown));
    }

    // The hint must appear whether the command opens About or finds it open, so the dispatch runs
    // twice and the second pass meets the window from the first.
    void aboutLeavesAHintInTheStatusLine() {
        Window2 *main = mainWindow();
        if (wAbout *open = wAbout::existing())
            open->close();
        QLabel *info = main->InfoLine();
        QTimer *timer = main->TimerInfoLine();
        // Stopped here and again after each pass, so that a running timer can only have been
        // started by the dispatch just made.
        timer->stop();
        for (int i = 0; i < 2; ++i) {  // also with the About window open
            info->clear();
            QVERIFY(bar().dispatch("MnuAbout", main));
            QVERIFY(wAbout::existing() && wAbout::existing()->isVisible());
            QCOMPARE(info->text(), QStringLiteral("Click to close window or press ESC"));
            QVERIFY(timer->isActive());
            timer->stop();
        }
    }

    // Two dispatches must leave one importer window but two messages: the advice belongs to the
    // command, not to the creation of the window.
    void importAdvisesABackupEveryTime() {
        Window2 *main = mainWindow();
        testsupport::DialogCatcher dialogs;
        QVERIFY(bar().dispatch("MnuImportCSV", main));
        QPointer<wCSVImporter> importer = wCSVImporter::existing();
        QVERIFY(importer && importer->isVisible());
        QVERIFY(bar().dispatch("MnuImportCSV", main));
        QCOMPARE(wCSVImporter::existing(), importer.data());
        QCOMPARE(dialogs.messages,
                 QStringList(2, QStringLiteral("Before you import any data, you should make a "
                                               "backup of your data")));
    }

    // Only the row in which the settings window does not exist yet expects the flag; showing an
    // open one must leave it down, from whichever window the command comes.
    void settingsCommandRaisesTheLoadingFlagOnlyForANewWindow_data() {
        QTest::addColumn<bool>("settingsOpen");
        QTest::addColumn<QString>("front");
        QTest::addColumn<bool>("loading");
        QTest::newRow("main window, settings closed") << false << "main" << true;
        QTest::newRow("main window, settings open") << true << "main" << false;
        QTest::newRow("another window, settings open") << true << "categories" << false;
    }
    void settingsCommandRaisesTheLoadingFlagOnlyForANewWindow() {
        QFETCH(bool, settingsOpen);
        QFETCH(QString, front);
        QFETCH(bool, loading);
        MainMenuBar::bindAppHandler("MnuSettings", &AppCommands::_MnuSettings_Action);
        Window2 *main = mainWindow();
        if (settingsOpen) {
            // Fires the timer's signal by name instead of waiting for it, so the open settings
            // window already has its loading step behind it when the command arrives.
            QVERIFY(QMetaObject::invokeMethod(
                WindowSettings::instance()->TimerSettingsWindowLoading, "timeout"));
        }
        // Lowered just before the dispatch, so a raised flag afterwards comes from the command and
        // not from opening the window above.
        Module1::SettingsWindowLoading = false;
        QWidget *frontWindow =
            front == "main" ? static_cast<QWidget *>(main) : WindowKategorien::instance();
        QVERIFY(bar().dispatch("MnuSettings", frontWindow));
        QVERIFY(WindowSettings::existing() && WindowSettings::existing()->isVisible());
        QCOMPARE(Module1::SettingsWindowLoading, loading);
    }

    void exportOffersEveryContractWithItsFields() {
        freshDatabase({{"Rent", false}, {"Gym", true}, {"Car", false}});
        Window2 *main = mainWindow();
        // A leftover name from another kind of export, which the command has to clear.
        Module1::ExportFileName = QStringLiteral("Price history");
        QVERIFY(bar().dispatch("MnuExport", main));
        QCOMPARE(Module1::ExportFileName, QString());

        wExport *dialog = wExport::existing();
        QVERIFY(dialog && dialog->isVisible());
        ExportList *data = dialog->LBtoExport();
        // The module's pointer must refer to the list inside this dialog, since code that goes
        // through ModuleCSV reads its rows from there. The list only carries data and stays
        // hidden.
        QCOMPARE(ModuleCSV::LBExport.data(), data);
        QVERIFY(!data->isVisible());
        const QStringList headings = data->rows()->headings();
        QCOMPARE(headings.size(), 16);
        QCOMPARE(headings.first(), LanguageModule::langVertrag());
        // The heading is compared exactly, with the blank at its end.
        QCOMPARE(headings.at(8), QStringLiteral("Termination Date "));
        QCOMPARE(data->rows()->rowCount(), 3);
        QStringList names;
        for (int row = 0; row < 3; ++row)
            names << data->rows()->cell(row, 0);
        // Inserted as Rent, Gym, Car, the contracts come out sorted by name.
        QCOMPARE(names, (QStringList{"Car", "Gym", "Rent"}));  // inactive ones too

        ExportFieldList *fields = dialog->lbAvailableFields();
        QCOMPARE(fields->count(), 16);
        for (int i = 0; i < fields->count(); ++i) {
            QCOMPARE(fields->text(i), headings.at(i));
            // A field's tag is its column number in the export rows: field 8 carries the tag 8 and
            // shows the text of heading 8.
            QCOMPARE(fields->tag(i), i);
        }
    }

    void exportWithoutDatabaseStillOpensTheDialog() {
        // The folder "missing" is never created, so the database file cannot be opened or made
        // there.
        const QString path = testsupport::freshDir("gone") + "/missing/contract.rsd";
        Module1::MyDB = std::make_shared<platform::Database>(path);
        Window2 *main = mainWindow();
        testsupport::DialogCatcher dialogs;
        QVERIFY(bar().dispatch("MnuExport", main));
        // Exactly one message is expected, made of the error heading and the path, however many
        // reads the command attempts.
        QCOMPARE(dialogs.messages,
                 QStringList{LanguageModule::langDBError() + "\n" + Module1::ShellPath(path)});
        wExport *dialog = wExport::existing();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->LBtoExport()->rows()->rowCount(), 0);
        // The fields to choose from follow the columns and not the rows, so they are offered even
        // with no contract read.
        QCOMPARE(dialog->lbAvailableFields()->count(), dialog->LBtoExport()->rows()->columnCount());
    }

    // Backup and restore: every refusal reaches the user, and no success is reported.
    void backupAndRestoreRefusalsReachTheUser_data() {
        // chosen is a keyword that the test turns into a folder. An empty message means that no
        // dialog may appear, which is the rule for a cancelled choice.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("chosen");  // data, empty, broken, cancel
        QTest::addColumn<QString>("message");
        QTest::newRow("restore from a folder without database")
            << "MnuRestore"
            << "empty" << LanguageModule::langRestoreError();
        QTest::newRow("restore from the data folder")
            << "MnuRestore"
            << "data" << LanguageModule::langRestoreSourceRefused();
        QTest::newRow("restore of a broken database")
            << "MnuRestore"
            << "broken" << LanguageModule::langRestoreInvalid();
        QTest::newRow("backup into the data folder")
            << "MnuBackup"
            << "data" << LanguageModule::langBackupTargetRefused();
        QTest::newRow("restore cancelled") << "MnuRestore"
                                           << "cancel" << QString();
        QTest::newRow("backup cancelled") << "MnuBackup"
                                          << "cancel" << QString();
    }
    void backupAndRestoreRefusalsReachTheUser() {
        QFETCH(QString, item);
        QFETCH(QString, chosen);
        QFETCH(QString, message);
        freshDatabase({{"Rent", false}});
        Module1::BackupPfad.clear();
        Window2 *main = mainWindow();
        testsupport::DialogCatcher dialogs;
        // The keyword becomes the answer the folder dialog will give. For cancel no answer is set,
        // and the command has to end quietly.
        if (chosen == "data") {
            dialogs.folderAnswer = Module1::DataFolderPath();
        } else if (chosen == "empty") {
            dialogs.folderAnswer = testsupport::freshDir("empty");
        } else if (chosen == "broken") {
            // The file has the right name but no database content, so looking for the file alone
            // would not be enough to refuse it.
            dialogs.folderAnswer = testsupport::freshDir("broken");
            testsupport::writeFile(dialogs.folderAnswer + "/contract.rsd", "not a database");
        }
        QVERIFY(bar().dispatch(item, main));
        QCOMPARE(dialogs.folderRequests.size(), 1);
        // The message for a broken database names the file, the others name the chosen folder.
        const QString path =
            chosen == "broken" ? dialogs.folderAnswer + "/contract.rsd" : dialogs.folderAnswer;
        QCOMPARE(dialogs.messages,
                 message.isEmpty() ? QStringList() : QStringList{withPath(message, path)});
        // A refused or cancelled folder must not be remembered as the backup path, and the
        // contracts in use must be untouched.
        QCOMPARE(Module1::BackupPfad, QString());
        QCOMPARE(contractNames(), QStringList{"Rent"});
    }

    // Help, web and sharing

    void helpBookOpensInTheHelpWindow_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("page");
        QTest::newRow("help book") << "MnuHelpBook"
                                   << "index.html";
        QTest::newRow("new in this release") << "MnuNewInThisRelease"
                                             << "02.html";
    }
    // The pages come from the application's resources and show in its own window, so the catcher
    // for external URLs must stay empty.
    void helpBookOpensInTheHelpWindow() {
        QFETCH(QString, item);
        QFETCH(QString, page);
        UrlCatcher urls;
        QVERIFY(bar().dispatch(item, mainWindow()));
        HelpWindow *help = HelpWindow::existing();
        QVERIFY(help && help->isVisible());
        QCOMPARE(help->HelpBrowser()->source(), QUrl("qrc:/help/" + page));
        QVERIFY(!help->HelpBrowser()->toPlainText().isEmpty());
        QVERIFY(urls.urls.isEmpty());
    }

    // The two items differ when their page is missing: the help book declines the command, while
    // the release page raises an error. Both must leave no help window behind. cleanup() puts the
    // help root back.
    void missingHelpPages() {
        // A help folder with no pages at all.
        AppCommands::setHelpRoot(testsupport::freshDir("nohelp"));
        Window2 *main = mainWindow();
        // No start page: the help book is not handled and nothing shows.
        QVERIFY(!bar().dispatch("MnuHelpBook", main));
        QVERIFY(!HelpWindow::existing());
        // No release page: a failure naming the page, from the window's and the application's
        // handler alike.
        for (const auto &run :
             {std::function<void()>([main] { bar().dispatch("MnuNewInThisRelease", main); }),
              std::function<void()>(&AppCommands::_MnuNewInThisRelease_Action)}) {
            // The error must travel through dispatch() to the caller. If run() returns normally,
            // QFAIL ends the test.
            try {
                run();
                QFAIL("no failure");
            } catch (const PactiloError &e) {
                QVERIFY(e.message().contains("\"02.html\""));
            }
        }
        QVERIFY(!HelpWindow::existing());
    }

    void helpPagesAreNamedPlainly_data() {
        QTest::addColumn<QString>("page");
        QTest::newRow("missing") << "99.html";
        // Followed as a path, this leads back to 02.html, a page that does exist. The refusal must
        // therefore come from the form of the name and not from a missing file.
        QTest::newRow("outside the help folder") << "../help/02.html";
        QTest::newRow("empty") << "";
    }
    void helpPagesAreNamedPlainly() {
        QFETCH(QString, page);
        try {
            AppCommands::OpenHelpPage(page);
            QFAIL("no failure");
        } catch (const PactiloError &e) {
            // The message quotes the name as it was given, so for the empty name it must contain
            // two quotation marks in a row.
            QVERIFY(e.message().contains('"' + page + '"'));
        }
        QVERIFY(!HelpWindow::existing());
    }

    void helpLinksOpenOnlyWebPagesOutside_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://www.pactilo.example/help" << true;
        QTest::newRow("http") << "http://www.pactilo.example/" << true;
        QTest::newRow("mail") << "mailto:someone@pactilo.example" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
    }
    // Emitting anchorClicked stands in for a click. Web links go out through the URL catcher; mail
    // and file links do nothing, and in no case does the book leave its page.
    void helpLinksOpenOnlyWebPagesOutside() {
        QFETCH(QString, link);
        QFETCH(bool, opened);
        UrlCatcher urls;
        AppCommands::OpenHelpPage("index.html");
        QTextBrowser *browser = HelpWindow::existing()->HelpBrowser();
        Q_EMIT browser->anchorClicked(QUrl(link));
        QCOMPARE(urls.urls, opened ? QList<QUrl>{QUrl(link)} : QList<QUrl>{});
        QCOMPARE(browser->source(), QUrl("qrc:/help/index.html"));

        // A link inside the book turns its page.
        Q_EMIT browser->anchorClicked(QUrl("02.html"));
        // The relative link is resolved against the page being shown, qrc:/help/index.html.
        QCOMPARE(browser->source(), QUrl("qrc:/help/02.html"));
    }

    void webItemsOpenTheConfiguredAddresses_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("address");  // exact, or a prefix ending in "*"
        // Returns a QString, so that a marker can be appended to the share addresses with a plain
        // +.
        const auto cfg = [](const char *value) { return QString::fromLatin1(value); };
        QTest::newRow("home page") << "MnuOpenHomepage" << cfg(Config::HomePageURL);
        QTest::newRow("privacy") << "MnuPrivacyPolicy" << cfg(Config::PrivacyPolicyURL);
        QTest::newRow("product page") << "MnuProductPage" << LanguageModule::langAppInfoURL();
        QTest::newRow("rate") << "MnuRateOnAppStore" << cfg(Config::AppStoreProductURL);
        QTest::newRow("more apps") << "MnuMoreApps" << cfg(Config::AppStoreURL);
        QTest::newRow("follow") << "MnuFollowOnTwitter" << cfg(Config::TwitterPageURL);
        QTest::newRow("like") << "MnuLikeOnFacebook" << LanguageModule::langFacebookURL();
        QTest::newRow("share on twitter")
            << "MnuShareTwitter" << cfg(Config::TwitterShareBase) + "/*";
        QTest::newRow("share on facebook")
            << "MnuShareFacebook" << cfg(Config::FacebookShareBase) + "/*";
    }
    void webItemsOpenTheConfiguredAddresses() {
        QFETCH(QString, item);
        QFETCH(QString, address);
        UrlCatcher urls;
        QVERIFY(bar().dispatch(item, mainWindow()));
        QCOMPARE(urls.urls.size(), 1);
        const QString opened = urls.urls.first().toString(QUrl::FullyEncoded);
        // chopped(1) removes the marker and leaves the prefix, including its slash. A share link
        // carries further text after that, so only its beginning is compared; the other addresses
        // must match as a whole, both sides in the same encoding.
        if (address.endsWith('*'))
            QVERIFY2(opened.startsWith(address.chopped(1)), qPrintable(opened));
        else
            QCOMPARE(opened, QUrl(address).toString(QUrl::FullyEncoded));
        QVERIFY(urls.urls.first().scheme().startsWith("http"));
    }

    void mailItemsWriteToSupport_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("subject");
        QTest::newRow("feature request") << "MnuRequestFeature"
                                         << "Feature Request: ";
        QTest::newRow("problem report") << "MnuReportProblem"
                                        << "Error Report: ";
    }
    void mailItemsWriteToSupport() {
        QFETCH(QString, item);
        QFETCH(QString, subject);
        UrlCatcher urls;
        QVERIFY(bar().dispatch(item, mainWindow()));
        QCOMPARE(urls.urls.size(), 1);
        const QUrl mail = urls.urls.first();
        QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
        QCOMPARE(mail.path(), QString::fromLatin1(Config::SupportMailAddress));
        // The subject is decoded before the comparison, as blanks and colons may be encoded in the
        // URL. Only its beginning is fixed: "Feature Request: " followed by the application name,
        // with room for more.
        QVERIFY(QUrlQuery(mail)
                    .queryItemValue("subject", QUrl::FullyDecoded)
                    .startsWith(subject + Module1::ApplicationName));
    }

    void socialItemsTakeIconsForTheAppearance_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    // The palette is set before the main window opens, so the whole test runs in one appearance.
    // The window colour alone makes the difference: 0x20 per channel for dark, 0xEE for light.
    void socialItemsTakeIconsForTheAppearance() {
        QFETCH(bool, dark);
        QPalette palette;
        palette.setColor(QPalette::Window,
                         dark ? QColor(0x20, 0x20, 0x20) : QColor(0xEE, 0xEE, 0xEE));
        QApplication::setPalette(palette);
        Window2 *main = mainWindow();
        // The accessors must give the very actions that the bar knows by name, so an icon set
        // through them shows in every window's menu.
        QAction *items[] = {
            Window2Menu::MnuShareTwitter(*main), Window2Menu::MnuShareFacebook(*main),
            Window2Menu::MnuFollowOnTwitter(*main), Window2Menu::MnuLikeOnFacebook(*main)};
        const char *names[] = {"MnuShareTwitter", "MnuShareFacebook", "MnuFollowOnTwitter",
                               "MnuLikeOnFacebook"};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(items[i], bar().item(names[i]));  // inside the sharing submenu

        // Chooses the icons from the palette in force at this moment.
        Window2Menu::SetMenuItems(*main);
        const QPixmap twitter = dark ? twitter16() : Twitter_dgrau16();
        const QPixmap facebook = dark ? facebook16() : Facebook_dgrau16();
        QVERIFY(!twitter.isNull() && !facebook.isNull());
        // The expected picture goes through a QIcon as well, so both sides are scaled and
        // converted in the same way and only the choice of picture can differ.
        QCOMPARE(imageOf(items[0]->icon(), twitter), imageOf(QIcon(twitter), twitter));
        QCOMPARE(imageOf(items[1]->icon(), facebook), imageOf(QIcon(facebook), facebook));
        QCOMPARE(imageOf(items[2]->icon(), twitter), imageOf(QIcon(twitter), twitter));
        QCOMPARE(imageOf(items[3]->icon(), facebook), imageOf(QIcon(facebook), facebook));
        // The counter-check: the other variant must look different, or the comparisons above would
        // pass with either icon.
        QVERIFY(imageOf(items[0]->icon(), twitter) !=
                imageOf(QIcon(dark ? Twitter_dgrau16() : twitter16()), twitter));

        // A later change of the appearance leaves them.
        const qint64 before = items[0]->icon().cacheKey();
        // The new palette is the opposite of the current one, white after dark and black after
        // light. An icon's cache key changes when the icon is altered or replaced, so an equal key
        // shows that it was left alone.
        QApplication::setPalette(QPalette(dark ? Qt::white : Qt::black));
        QCOMPARE(items[0]->icon().cacheKey(), before);
    }
};

// The class with Q_OBJECT is defined in a source file and not in a header, so its moc output has
// to be included after it.
PACTILO_TEST_CLASS(MenuCommandsTest)
#include "MenuCommandsTest.moc"
