/*
 * Checks how the main window, the other windows and the shared menu bar work together: the timed
 * status line, the numbered window entries, the route of a command, and the contract list with its
 * details pane. Window2::instance() makes the window when there is none, while existing() just
 * looks, so the tests use existing() wherever making one would hide a failure. Closed windows are
 * deleted through posted events, which the tests deliver themselves before they check that a
 * window is gone. Timers are mostly fired by hand instead of waited for. cleanup() closes all
 * windows, because the menu bar and the Module1 state are shared between tests.
 */
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QtTest>

#include "about/wAbout.h"
#include "categories/WindowKategorien.h"
#include "contracts/ContDetails.h"
#include "contracts/ContMenu.h"
#include "controls/SegmentedButtons.h"
#include "controls/VariableListBox.h"
#include "core/Failure.h"
#include "core/Module1.h"
#include "core/Preferences.h"
#include "core/StatusLine.h"
#include "core/WebLinks.h"
#include "importexport/wExport.h"
#include "mainwindow/AppCommands.h"
#include "mainwindow/MainMenuBar.h"
#include "mainwindow/SingleWindow.h"
#include "mainwindow/Window2.h"
#include "mainwindow/WindowMenuItem.h"
#include "settings/WindowSettings.h"
#include "support/CategoryList.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

using testsupport::UrlCatcher;

namespace {

MainMenuBar &bar() {
    return *MainMenuBar::instance();
}

using testsupport::closeAllWindows;

// Portable text keeps the result the same on each platform and in each language. An entry without
// a shortcut adds an empty string, so the list still has one item per entry.
QStringList entryShortcuts() {
    QStringList shortcuts;
    for (WindowMenuItem *entry : bar().windowEntries())
        shortcuts << entry->shortcut().toString(QKeySequence::PortableText);
    return shortcuts;
}

// These are menu texts, in which a literal ampersand is doubled: a window titled "Prices & Charts"
// is listed as "Prices && Charts".
QStringList entryTexts() {
    QStringList texts;
    for (WindowMenuItem *entry : bar().windowEntries())
        texts << entry->text();
    return texts;
}

QMenu *windowMenuOf(QMainWindow *w) {
    return w->menuBar()->findChild<QMenu *>(QStringLiteral("WindowMenu"));
}

// QTimer::timeout is a private signal that outside code cannot emit, so it is invoked by name. The
// connected slots run before this returns, and the timer itself is not touched: it stays active
// with its remaining time unless a slot changes that.
void fireTimeout(QTimer *timer) {
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
}

// Records which application handlers ran.
struct AppHandlers {
    QStringList ran;
    void bind(const QStringList &names) {
        for (const QString &name : names)
            MainMenuBar::bindAppHandler(name, [this, name] {
                // The name is captured by copy because the loop variable is gone when the handler
                // runs. Returning true reports the command as handled, which dispatch() passes on
                // to its caller.
                ran << name;
                return true;
            });
    }
};

// Reads the table itself and not the list on screen. Ordered by id, a new category comes last, and
// a renamed one keeps its place: "Auto", "Bank" becomes "Zug", "Bank".
QStringList storedCategories() {
    QStringList names;
    platform::Statement st =
        Module1::db().prepare(QStringLiteral("SELECT kat_name FROM kategorie ORDER BY kat_id"));
    while (st.step())
        names << st.text(0);
    return names;
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Window2::registerAsMainWindow(); }
    void cleanup() { closeAllWindows(); }

    void statusLineShowsEachMessageForItsFullTime() {
        // The test needs to begin without a main window; with one left open the message "lost"
        // would find a status line and the next check would fail.
        QVERIFY(!Window2::existing());
        // Writing the status line makes no main window.
        QVERIFY(!Module1::ShowInfoLine(QStringLiteral("lost")));
        QVERIFY(!Window2::existing());
        Window2 *w = Window2::instance();
        // The ampersand has to come back as written, neither doubled nor dropped as a shortcut
        // mark.
        QVERIFY(Module1::ShowInfoLine(QStringLiteral("Saved «A & B»")));
        QCOMPARE(w->InfoLine()->text(), QStringLiteral("Saved «A & B»"));
        QTimer *timer = w->findChild<QTimer *>(QStringLiteral("TimerInfoLine"));
        QCOMPARE(timer, w->TimerInfoLine());
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 4500);
        QVERIFY(!timer->isSingleShot());

        // A second message gets the whole period again.
        QTest::qWait(1000);
        // At least 1000 of the 4500 ms are gone, which leaves about 3500. A coarse timer may run 5
        // % long, so up to 3725 can remain, still under 3900. This shows that the period was
        // running down before the second message.
        QVERIFY(timer->remainingTime() < 3900);
        QElapsedTimer since;
        // Started before the message is set, so it can overstate the time since the restart but
        // not understate it. That makes the limit below looser, never too strict.
        since.start();
        Module1::ShowInfoLine(QStringLiteral("second"));
        // A coarse timer may be set up to 5 % early; whatever time passed since counts off.
        const qint64 left = timer->remainingTime();
        // 4275 is 4500 less 5 %, and the extra 1 ms covers rounding. If 10 ms have passed, at
        // least 4264 must remain; a timer that had not been restarted would be below 3900.
        QVERIFY2(left >= 4275 - since.elapsed() - 1, qPrintable(QString::number(left)));
        QCOMPARE(w->InfoLine()->text(), QStringLiteral("second"));

        // Stands in for the end of the period, so the test need not wait another 4.5 s.
        fireTimeout(timer);
        QCOMPARE(w->InfoLine()->text(), QString());
        QVERIFY(timer->isActive());  // it goes on repeating

        Module1::ShowInfoLine(QStringLiteral("third"));
        // An empty message clears the line at once and does not stop the timer.
        Module1::ShowInfoLine(QString());
        QCOMPARE(w->InfoLine()->text(), QString());
        QVERIFY(timer->isActive());
        QCOMPARE(Window2::existing(), w);
    }

    void statusTimerIsOffWhenTheWindowOpens() {
        Window2 *w = Window2::instance();
        // The period is already set in a new window, but the timer does not run until a message
        // comes.
        QVERIFY(!w->TimerInfoLine()->isActive());
        QCOMPARE(w->TimerInfoLine()->interval(), 4500);
        QCOMPARE(w->InfoLine()->text(), QString());
    }

    void closedMainWindowComesBackThroughTheWindowMenu() {
        // The menu item reaches the application through this binding; trigger() further down
        // relies on it to make the window again.
        MainMenuBar::bindAppHandler(QStringLiteral("MnuWindow1"), &AppCommands::_MnuWindow1_Action);
        QAction *window1 = bar().MnuWindow1();
        QCOMPARE(window1->text(), QStringLiteral("Pactilo"));
        QCOMPARE(window1->shortcut(), QKeySequence(QStringLiteral("Ctrl+0")));

        // A QPointer turns null when its window is deleted, which tells a deleted window from a
        // hidden one.
        QPointer<Window2> first = Window2::instance();
        QVERIFY(!window1->isVisible());
        QCOMPARE(entryShortcuts(), QStringList{"Ctrl+0"});

        QVERIFY(first->close());
        // The window stops counting as existing as soon as it is closed, before the object itself
        // is deleted by the next step.
        QVERIFY(!Window2::existing());
        // Deferred deletions wait for control to return to the event loop, which does not happen
        // inside a test function, so they are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);  // gone, not just hidden
        // Ctrl+0 changes hands here: the main window's entry is gone, and the application's own
        // item shows again in its place.
        QVERIFY(window1->isVisible());
        QVERIFY(bar().windowEntries().isEmpty());

        window1->trigger();
        // Asks with existing(), because instance() would make the window itself and the test would
        // pass without the command doing anything.
        Window2 *second = Window2::existing();
        QVERIFY(second);
        QVERIFY(second->isVisible());
        QVERIFY(!window1->isVisible());
        QCOMPARE(entryShortcuts(), QStringList{"Ctrl+0"});
    }

    // Only the main window's own commands make it again: what other windows do after it was
    // closed makes no main window and no About window, and their results show in their own
    // status line.
    void closedMainWindowStaysClosed_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("shown");  // in the categories window's status line
        // The settings case opens no categories window, so its expected status text stays empty
        // and is not compared.
        QTest::newRow("settings window loaded") << "settings" << QStringList{"Auto", "Bank"} << "";
        QTest::newRow("category added and named")
            << "add" << QStringList{"Auto", "Bank", "Yacht"} << "Kategorie was renamed to: Yacht";
        QTest::newRow("category renamed")
            << "rename" << QStringList{"Zug", "Bank"} << "Kategorie was renamed to: Zug";
        QTest::newRow("category deleted")
            << "delete" << QStringList{"Bank"} << "Entry number 1 was deleted";
    }
    void closedMainWindowStaysClosed() {
        QFETCH(QString, command);
        QFETCH(QStringList, stored);
        QFETCH(QString, shown);
        QVERIFY(testsupport::freshDatabase(
            {"DELETE FROM vertrag", "DELETE FROM kategorie",
             "INSERT INTO kategorie (kat_id, kat_name) VALUES (1, 'Auto'), (2, 'Bank')"}));
        testsupport::DialogCatcher dialogs;
        dialogs.answers = {Dialogs::Answer::Yes};
        QPointer<Window2> main = Window2::instance();
        QVERIFY(wAbout::existing());  // every opening shows it
        // One of the two pointers is set and the other is null. The later branches rely on this:
        // without a settings window, the categories window is there.
        WindowSettings *settings = command == "settings" ? WindowSettings::instance() : nullptr;
        WindowKategorien *categories = settings ? nullptr : WindowKategorien::instance();
        QWidget *other = settings ? static_cast<QWidget *>(settings) : categories;
        // The other window is in front before the main window closes, so what follows happens in a
        // window that was in use and not in one newly opened.
        showInFront(other);
        QVERIFY(QTest::qWaitForWindowActive(other));

        QVERIFY(main->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!main);
        // The About window goes together with the main window, so finding one at the end would
        // mean that a later step had made it.
        QVERIFY(!wAbout::existing());
        QVERIFY(QTest::qWaitForWindowActive(other));

        if (settings) {
            QVERIFY(settings->TimerSettingsWindowLoading->isActive());
            fireTimeout(settings->TimerSettingsWindowLoading);
            QVERIFY(!Module1::SettingsWindowLoading);
        } else if (command == "add") {
            // Of the segments pressed here, 0 adds a category, 1 deletes the selected one and 2
            // opens the selected name for editing.
            categorylist::pressSegment(categories, 0);
            QLineEdit *field = categorylist::editor(categories);
            QVERIFY(field);
            // A new category comes with its name open for editing; selecting all of the text makes
            // the typing replace it instead of adding to it.
            field->selectAll();
            QTest::keyClicks(field, QStringLiteral("Yacht"));
            QTest::keyClick(field, Qt::Key_Return);
        } else if (command == "rename") {
            categorylist::selectRow(categories, 0);
            categorylist::pressSegment(categories, 2);
            QLineEdit *field = categorylist::editor(categories);
            QVERIFY(field);
            field->selectAll();
            QTest::keyClicks(field, QStringLiteral("Zug"));
            QTest::keyClick(field, Qt::Key_Return);
        } else {
            categorylist::selectRow(categories, 0);
            // The deletion is confirmed by the Yes set above, and with category 1 gone just "Bank"
            // is left.
            categorylist::pressSegment(categories, 1);
        }
        // Lets queued work run first, so that a main window made with a delay would be noticed
        // too.
        QCoreApplication::processEvents();
        QVERIFY(!Window2::existing());
        QVERIFY(!wAbout::existing());
        QCOMPARE(storedCategories(), stored);
        if (categories) {
            QVERIFY(!categorylist::editor(categories));
            QCOMPARE(categories->InfoLine()->text(), shown);
        }
        QVERIFY(dialogs.messages.isEmpty());
    }

    void windowMenuFollowsOpenWindows_data() {
        // A step is a sign and a window name: "-categories" closes the categories window. The
        // other columns give the state after the last step, with titles and shortcuts in the order
        // of the entries.
        QTest::addColumn<QStringList>("steps");  // open +, close -, delete ~
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("shortcuts");
        QTest::addColumn<bool>("appItemVisible");
        const QString main = PrintingLanguage::langAppName();
        const QString categories = LanguageModule::langManageKategorien();
        // The entry is added as "Prices & Charts"; the menu doubles the ampersand so that it shows
        // as a character and does not mark a shortcut letter.
        const QString extra = QStringLiteral("Prices && Charts");
        QTest::newRow("three windows")
            << QStringList{"+main", "+categories", "+extra"} << QStringList{main, categories, extra}
            << QStringList{"Ctrl+0", "Ctrl+1", "Ctrl+2"} << false;
        // The entries behind a closed window move up, so the extra window goes from Ctrl+2 to
        // Ctrl+1 and no number is left out.
        QTest::newRow("middle one closed")
            << QStringList{"+main", "+categories", "+extra", "-categories"}
            << QStringList{main, extra} << QStringList{"Ctrl+0", "Ctrl+1"} << false;
        // A window opened again goes to the end of the list and does not get its old place back.
        QTest::newRow("closed then another opened")
            << QStringList{"+main", "+categories", "+extra", "-categories", "+categories"}
            << QStringList{main, extra, categories} << QStringList{"Ctrl+0", "Ctrl+1", "Ctrl+2"}
            << false;
        // Closing the main window does not bring the application item back while another window
        // still has an entry; that window moves up to Ctrl+0.
        QTest::newRow("main window closed, others stay")
            << QStringList{"+main", "+categories", "-main"} << QStringList{categories}
            << QStringList{"Ctrl+0"} << false;
        // An entry must also go when its window is destroyed without a close, or the menu would
        // keep an entry for a window that is gone. With the last entry gone, the application item
        // shows again.
        QTest::newRow("window deleted without closing")
            << QStringList{"+main", "+extra", "-main", "~extra"} << QStringList{} << QStringList{}
            << true;
        QTest::newRow("last one closed")
            << QStringList{"+main", "+categories", "-main", "-categories"} << QStringList{}
            << QStringList{} << true;
        // While "MnuWindow1" shows it holds Ctrl+0 itself.
        QTest::newRow("window beside the application item")
            << QStringList{"+categories"} << QStringList{categories} << QStringList{""} << true;
        // Numbers follow the order of opening. The main window has no claim to Ctrl+0 and gets
        // Ctrl+1 here, but its opening hides the application item, which frees Ctrl+0 for the
        // categories window.
        QTest::newRow("main window opened after another")
            << QStringList{"+categories", "+main"} << QStringList{categories, main}
            << QStringList{"Ctrl+0", "Ctrl+1"} << false;
    }
    void windowMenuFollowsOpenWindows() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, shortcuts);
        QFETCH(bool, appItemVisible);
        // The steps count on beginning with no window entries and the application item showing, as
        // the closing of all windows after the previous row leaves it.
        QVERIFY(bar().MnuWindow1()->isVisible());

        QPointer<QMainWindow> extra;
        for (const QString &step : steps) {
            const QString which = step.mid(1);
            if (step.startsWith(QLatin1Char('+'))) {
                if (which == QLatin1String("main"))
                    Window2::instance();
                else if (which == QLatin1String("categories"))
                    WindowKategorien::instance();
                else {
                    extra = new QMainWindow;
                    extra->setAttribute(Qt::WA_DeleteOnClose);
                    // A plain QMainWindow does not take part in the shared menus by itself, so it
                    // is given the menu bar and its window entry by hand.
                    MainMenuBar::attach(extra);
                    AppCommands::AppendWindowMenuEntry(extra, QStringLiteral("Prices & Charts"));
                    extra->show();
                }
            } else if (step.startsWith(QLatin1Char('~'))) {
                // The QPointer becomes null with the deletion, so the loop over the open windows
                // below passes this one over.
                delete extra;
            } else if (which == QLatin1String("main")) {
                Window2::existing()->close();
            } else if (which == QLatin1String("categories")) {
                WindowKategorien::existing()->close();
            } else {
                AppCommands::CloseThisWindow(extra);  // closes the window too
            }
        }
        // Windows closed in the steps are still waiting to be deleted; this finishes them before
        // the menu is compared.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QCOMPARE(entryTexts(), titles);
        QCOMPARE(entryShortcuts(), shortcuts);
        QCOMPARE(bar().MnuWindow1()->isVisible(), appItemVisible);
        if (steps.contains(QStringLiteral("-extra")))
            QVERIFY(!extra);

        // Every open window's own Window menu shows the same entries.
        for (QMainWindow *w :
             {static_cast<QMainWindow *>(Window2::existing()),
              static_cast<QMainWindow *>(WindowKategorien::existing()), extra.data()}) {
            if (!w)
                continue;
            QMenu *menu = windowMenuOf(w);
            QVERIFY(menu);
            QCOMPARE(menu->title(), LanguageModule::langMnuWindow());
            // This compares action pointers, not texts: the menus have to hold the very same
            // actions, so a change to one entry shows in each window.
            QCOMPARE(menu->actions(), bar().windowMenuActions());
        }
    }

    void windowEntryBringsItsWindowBack() {
        WindowKategorien *categories = WindowKategorien::instance();
        Window2::instance();
        // Hiding is not closing: the entry has to stay in the menu and lead back to the hidden
        // window.
        categories->hide();
        // The categories window was opened first, so its entry comes before that of the main
        // window.
        WindowMenuItem *entry = bar().windowEntries().first();
        QVERIFY(entry->IsWindow(categories));
        QVERIFY(!entry->IsWindow(Window2::existing()));
        QVERIFY(!entry->IsWindow(nullptr));
        entry->trigger();
        QVERIFY(categories->isVisible());
    }

    void closingAWindowWithoutEntryOnlyRenumbers() {
        WindowKategorien::instance();
        QWidget stranger;
        // This widget never had an entry, so the call must leave the other window and its entry
        // alone. The shortcut stays empty because the application item is showing and holds
        // Ctrl+0.
        AppCommands::CloseThisWindow(&stranger);
        QCOMPARE(entryShortcuts(), QStringList{""});
        QVERIFY(bar().MnuWindow1()->isVisible());
        QVERIFY(WindowKategorien::existing()->isVisible());
    }

    void commandsGoToTheFrontWindowFirst_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("front");    // main, categories or none
        // A command is offered to the front window first, then to the application. The main window
        // takes the settings command itself, while the categories window leaves it to the
        // application.
        QTest::addColumn<QString>("takenBy");  // window, app or nobody
        QTest::newRow("settings, main in front") << "MnuSettings"
                                                 << "main"
                                                 << "window";
        QTest::newRow("settings, categories in front") << "MnuSettings"
                                                       << "categories"
                                                       << "app";
        QTest::newRow("categories, main in front") << "MnuKategrorien"
                                                   << "main"
                                                   << "window";
        QTest::newRow("share, main in front") << "MnuShareTwitter"
                                              << "main"
                                              << "window";
        QTest::newRow("like, no window in front") << "MnuLikeOnFacebook"
                                                  << "none"
                                                  << "app";
        QTest::newRow("window item, main in front") << "MnuWindow1"
                                                    << "main"
                                                    << "app";
        // No application handler is bound for this item and the main window does not take it, so
        // dispatch() has to return false.
        QTest::newRow("item nobody handles") << "MnuPixelFormatPNG"
                                             << "main"
                                             << "nobody";
    }
    void commandsGoToTheFrontWindowFirst() {
        QFETCH(QString, item);
        QFETCH(QString, front);
        QFETCH(QString, takenBy);
        AppHandlers app;
        // Handlers are bound even for commands the main window takes itself. An empty record then
        // proves that the window came first, not that the application had nothing to offer.
        app.bind({"MnuSettings", "MnuKategrorien", "MnuNewInThisRelease", "MnuWindow1",
                  "MnuShareFacebook", "MnuShareTwitter", "MnuFollowOnTwitter",
                  "MnuLikeOnFacebook"});
        UrlCatcher urls;
        Window2 *main = Window2::instance();
        QWidget *frontWindow = nullptr;
        if (front == QLatin1String("main"))
            frontWindow = main;
        else if (front == QLatin1String("categories"))
            frontWindow = WindowKategorien::instance();
        // A null front window is allowed, and the command then goes to the application.
        const bool handled = bar().dispatch(item, frontWindow);
        QCOMPARE(handled, takenBy != QLatin1String("nobody"));
        // Compares the whole list, so a handler that ran twice, or a second one that also ran,
        // fails the test.
        QCOMPARE(app.ran, takenBy == QLatin1String("app") ? QStringList{item} : QStringList{});
        if (item == QLatin1String("MnuShareTwitter"))
            QCOMPARE(urls.urls.size(), 1);
        // The application handler bound here just records its name, so a settings window can come
        // from the main window alone.
        if (item == QLatin1String("MnuSettings"))
            QCOMPARE(bool(WindowSettings::existing()), takenBy == QLatin1String("window"));
    }

    void settingsWindowFlagsAndStatusLine() {
        // Cleared first, so that finding it set below shows that opening the window did it.
        Module1::SettingsWindowLoading = false;
        WindowSettings *settings = WindowSettings::instance();
        QVERIFY(Module1::WindowSettingsOpen);
        QVERIFY(Module1::SettingsWindowLoading);
        QTimer *loading = settings->TimerSettingsWindowLoading;
        QVERIFY(loading->isActive());
        QCOMPARE(loading->interval(), 1500);
        // Ends the loading phase without waiting 1.5 s; the flag is cleared by the timer and not
        // by the opening itself.
        fireTimeout(loading);
        QVERIFY(!Module1::SettingsWindowLoading);

        // The save-all reports in the settings window while it is open.
        Window2 *main = Window2::instance();
        Module1::writePrefs();
        QCOMPARE(settings->InfoLine->text(), LanguageModule::langSettingsSaved());
        QVERIFY(settings->TimerInfoLine->isActive());
        QCOMPARE(settings->TimerInfoLine->interval(), 4500);
        // The message goes to one place: while the settings window is open, the main window's line
        // stays empty.
        QCOMPARE(main->InfoLine()->text(), QString());
        fireTimeout(settings->TimerInfoLine);
        QCOMPARE(settings->InfoLine->text(), QString());

        QVERIFY(settings->close());
        // The flag falls within close(), so the save on the next line already reports in the main
        // window.
        QVERIFY(!Module1::WindowSettingsOpen);
        Module1::writePrefs();
        QCOMPARE(main->InfoLine()->text(), LanguageModule::langSettingsSaved());
        QVERIFY(WindowSettings::instance() != nullptr);
    }

    void contractListShowsActiveContracts() {
        const QString path = testsupport::freshDir(QStringLiteral("list")) + "/contract.rsd";
        // Replaces the shared connection with a small database made by hand, and this has to
        // happen before the main window is made, since the window fills its list as it opens.
        Module1::MyDB = std::make_shared<platform::Database>(path);
        QVERIFY(Module1::MyDB->connect(true));
        QVERIFY(Module1::MyDB->execute(QStringLiteral(
            "CREATE TABLE vertrag (vID integer PRIMARY KEY, vbezeichnung text, vnummer text, "
            "vpartner_id integer, vperson text, isinactive BOOLEAN, abuid text)")));
        QVERIFY(Module1::MyDB->execute(QStringLiteral(
            "CREATE TABLE vpartner (vpartner_id integer PRIMARY KEY, vpartner_name text)")));
        QVERIFY(Module1::MyDB->execute(
            QStringLiteral("INSERT INTO vpartner VALUES (1, 'Power & Light')")));
        // Contract 9 has NULL in isinactive and still counts as active; contract 5 has 1 and is
        // left out. Two of the three rows are listed.
        QVERIFY(Module1::MyDB->execute(
            QStringLiteral("INSERT INTO vertrag VALUES (4, 'Electricity', 'E-1', 1, 'Ann', 0, ''), "
                           "(9, 'Car', 'C-9', 0, '', NULL, ''), (5, 'Old phone', 'P', 0, 'Bob', 1, "
                           "'')")));

        Window2 *w = Window2::instance();
        VariableListBox *list = w->ContMenu1()->LBVertrag();
        QCOMPARE(list->RowCount(), 2);
        // Opening selects the first contract.
        QCOMPARE(w->selectedRow(), 0);
        // Car sorts before Electricity, so the first row holds id 9 although 4 is the lower id:
        // the row number says nothing about the id.
        QCOMPARE(Module1::VertragID, qint64(9));
        // A cell has three parts split by bars: the name, then partner and number, then the
        // person. Car has partner id 0, which matches no partner, and no person, so both places
        // stay empty while the separators remain.
        QCOMPARE(list->Cell(0), QStringLiteral("Car|: C-9|"));
        QCOMPARE(list->Cell(1), QStringLiteral("Electricity|Power & Light: E-1|Ann"));
        QCOMPARE(w->VertragsInfo()->text(), QStringLiteral("2 Contracts"));

        w->SelectVertrag(4);
        QCOMPARE(w->selectedRow(), 1);
        QCOMPARE(w->selectedRowCount(), 1);
        QCOMPARE(Module1::VertragID, qint64(4));
        QVERIFY(w->ContDetails1()->isEnabled());
        w->SelectVertrag(5);  // not listed: the selection stays
        QCOMPARE(w->selectedRow(), 1);

        w->setRowText(1, QStringLiteral("renamed"));
        QCOMPARE(list->Cell(1), QStringLiteral("renamed"));
        // Lets go of this database so that the next test does not run on its cut-down tables.
        Module1::MyDB.reset();
    }

    void detailsPaneStandIn() {
        Window2 *w = Window2::instance();
        ContDetails *details = w->ContDetails1();
        QComboBox *partners = w->findChild<QComboBox *>(QStringLiteral("cbVPartner"));
        // The lookup by object name and the form's own member must give the same widget, as code
        // may reach it either way.
        QCOMPARE(partners, details->cbVPartner);
        QCOMPARE(partners->itemText(0), LanguageModule::langKeiner());
        partners->setCurrentIndex(0);
        QCOMPARE(w->currentPartnerText(), LanguageModule::langKeiner());
        w->setRemoveContactVisible(true);
        // isVisibleTo() asks whether the control would show if the window did, so the answer does
        // not depend on the window being on screen at this moment.
        QVERIFY(details->cvRemoveContact->isVisibleTo(w));
        w->setRemoveContactVisible(false);
        QVERIFY(!details->cvRemoveContact->isVisibleTo(w));
        w->setIdLabel(QStringLiteral("ID: 12"));
        QCOMPARE(details->lbID->text(), QStringLiteral("ID: 12"));
        // Clearing keeps the label's "ID:" and removes just the number; the contractor field is
        // expected to be read-only afterwards.
        w->ClearAllFields();
        QCOMPARE(details->lbID->text(), QStringLiteral("ID:"));
        QVERIFY(details->tfContractor->isReadOnly());
    }
};

PACTILO_TEST_CLASS(MainWindowTest)
#include "MainWindowTest.moc"
