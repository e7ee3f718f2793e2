// Whatever route a command takes, the field being edited goes into the contract it was typed
// into before the command acts; a new or duplicated contract then has its name field focused,
// its text selected, so that the name typed next is its own.
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>
#include <QUrlQuery>
#include <QtTest/QtTest>

#include "about/wAbout.h"
#include "contracts/ContDetails.h"
#include "contracts/ContMenu.h"
#include "controls/VariableListBox.h"
#include "core/Contract.h"
#include "core/Module1.h"
#include "mainwindow/MainMenuBar.h"
#include "mainwindow/SingleWindow.h"
#include "mainwindow/Toolbar1.h"
#include "mainwindow/TouchBarItems.h"
#include "mainwindow/Window2.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

namespace {

// What each route needs: Shortcut sends the key to the field being edited, while About sends the
// same key to the About window, with the main window no longer the active one. The two menu routes
// differ only in how the menu is opened and its item chosen.
enum class Route { Shortcut, MenuByMouse, MenuByKeyboard, Toolbar, TouchBar, ContextMenu, About };
enum class Command { New, Duplicate };
enum class Field { Name, Fee };

}  // namespace

// QTest::addColumn and QFETCH handle the enums as meta types. The macro must stand at global scope
// and before its first use, so the unnamed namespace is closed for it and opened again below.
Q_DECLARE_METATYPE(Route)
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(Field)

namespace {

// The command's item in each place that offers it.
struct Item {
    // Pressed together with Ctrl, in the field or in the About window.
    Qt::Key key;
    const char *menuItem;
    const char *toolItem;
    // Also the identifier the touch bar makes its item from. It comes from the language module at
    // run time, so it is a QString and not a literal.
    QString touchTitle;
    const char *contextItem;
};

// The values are listed in the order of Item's fields; a field added there must be added at the
// same place in both lists.
Item itemOf(Command command) {
    if (command == Command::New)
        return {Qt::Key_N, "MnuAddVertrag", "tbAdd", LanguageModule::langAddVertrag(),
                "AddVertrag"};
    return {Qt::Key_D, "MnuCopyVertrag", "tbCopy", LanguageModule::langCopyVertrag(),
            "CopyVertrag"};
}

// The highest ID stands for the contract made last. With the rows of init() it is 3 until a
// command adds one, so a result of 3 means that nothing was added.
qint64 newestId() {
    return Module1::db().scalar(QStringLiteral("SELECT max(vID) FROM vertrag")).toLongLong();
}

// Chooses a menu's item with the keys, as a user who opened it from the keyboard does.
void chooseByKeys(QMenu *menu, QAction *item) {
    // Checks before each press, so an item already active needs none. The limit of 20 presses ends
    // the search when the keys can't reach the item; the comparison below then reports it.
    for (int press = 0; press < 20 && menu->activeAction() != item; ++press)
        QTest::keyClick(menu, Qt::Key_Down);
    QCOMPARE(menu->activeAction(), item);
    QTest::keyClick(menu, Qt::Key_Return);
}

}  // namespace

// QtTest calls init() and cleanup() around every data row, so each row has its own three contracts
// and sets both pointers again after the windows were closed. A row selects contract 2, types into
// one field, lets fire() start the command with the cursor still there, and then reads the
// database and the focus.
class CommandsStoreTheEditTest : public QObject {
    Q_OBJECT
    Window2 *w = nullptr;
    ContDetails *d = nullptr;

    // Runs the command as the route starts it, the edit typed and the field not left.
    void fire(Route route, Command command) {
        const Item item = itemOf(command);
        // The caller must have left the focus in the edited field; nothing here may move it before
        // the command starts.
        QWidget *field = QApplication::focusWidget();
        // A failed check in here returns from fire() alone, not from the test, which is why the
        // caller asks for currentTestFailed() afterwards.
        QVERIFY(field);
        switch (route) {
            case Route::Shortcut:
                QTest::keyClick(field, item.key, Qt::ControlModifier);
                break;
            case Route::MenuByMouse:
            case Route::MenuByKeyboard: {
                auto *file = w->menuBar()->findChild<QMenu *>(QStringLiteral("FileMenu"));
                QAction *action = MainMenuBar::findItem(w->menuBar(), QLatin1String(item.menuItem));
                QVERIFY(file && action);
                if (route == Route::MenuByMouse)
                    QTest::mouseClick(w->menuBar(), Qt::LeftButton, {},
                                      w->menuBar()->actionGeometry(file->menuAction()).center());
                else
                    QTest::keyClick(field, Qt::Key_F, Qt::AltModifier);
                // The menu must be open before its item's rectangle is clicked or the arrow keys
                // are sent to it.
                QTRY_VERIFY_WITH_TIMEOUT(file->isVisible(), testsupport::WorkTimeoutMs);
                if (route == Route::MenuByMouse)
                    QTest::mouseClick(file, Qt::LeftButton, {},
                                      file->actionGeometry(action).center());
                else
                    chooseByKeys(file, action);
                break;
            }
            case Route::Toolbar: {
                Toolbar1 *toolbar = w->Toolbar11();
                QAction *action = command == Command::New ? toolbar->tbAdd : toolbar->tbCopy;
                // The real button is clicked instead of triggering the action, so whatever a click
                // does to the focus is part of what is tested.
                auto *button = qobject_cast<QToolButton *>(toolbar->widgetForAction(action));
                QVERIFY(button);
                QTest::mouseClick(button, Qt::LeftButton);
                break;
            }
            case Route::TouchBar: {
                MyNSTouchBarMBS bar;
                auto *touch = dynamic_cast<MyNSCustomTouchBarItemMBS *>(
                    bar.makeItemForIdentifier(item.touchTitle));
                QVERIFY(touch);
                // No mouse or key event is sent to the window on this route, so nothing sent from
                // here takes the focus out of the field.
                touch->Button()->press();
                break;
            }
            case Route::ContextMenu: {
                VariableListBox *list = w->ContMenu1()->LBVertrag();
                const QPoint at = list->visualRect(list->currentIndex()).center();
                QTest::mousePress(list->viewport(), Qt::RightButton, {}, at);
                bool chosen = false;
                // Queued before the event is sent, because the open menu runs its own event loop
                // and sendEvent() returns only after it has closed. The timer fires inside that
                // loop and makes the choice there.
                QTimer::singleShot(0, this, [&chosen, name = QLatin1String(item.contextItem)] {
                    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                    // Without an open menu the list is empty, chosen stays false and the check
                    // after sendEvent() fails.
                    for (QAction *action : menu ? menu->actions() : QList<QAction *>()) {
                        if (action->objectName() == name) {
                            chosen = true;
                            QTest::mouseClick(menu, Qt::LeftButton, {},
                                              menu->actionGeometry(action).center());
                        }
                    }
                    // A menu without the item is closed here; left open, it would keep sendEvent()
                    // from returning and the test would hang.
                    if (!chosen && menu)
                        menu->close();
                });
                // On this desktop the menu opens at the press and takes the release itself.
                QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at,
                                            list->viewport()->mapToGlobal(at));
                QApplication::sendEvent(list->viewport(), &menuEvent);
                QVERIFY(chosen);
                break;
            }
            case Route::About: {
                // The About window must already be open. The test closes it for every other route
                // and leaves it for this one.
                wAbout *about = wAbout::existing();
                QVERIFY(about);
                showInFront(about);
                QVERIFY(QTest::qWaitForWindowActive(about));
                QTest::keyClick(about, item.key, Qt::ControlModifier);
                break;
            }
        }
    }

private Q_SLOTS:
    void initTestCase() {
        testsupport::setUpMainWindowTests();
        Module1::PlaySound = false;
    }
    void init() {
        // Contract 2 is the one edited, with a neighbour on either side. The fixed IDs let the
        // test recognise a new contract by an ID above 3.
        QVERIFY(testsupport::freshDatabase(
            {QStringLiteral("DELETE FROM vertrag"),
             QStringLiteral("INSERT INTO vertrag (vID, vbezeichnung, beitrag, isinactive) VALUES "
                            "(1, 'Car', '10', 0), (2, 'Rent', '500', 0), (3, 'Water', '30', 0)")}));
        w = Window2::instance();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        d = w->ContDetails1();
    }
    void cleanup() { testsupport::closeAllWindows(); }

    // Seven routes, two commands and two fields give 28 rows, named like "touch bar, duplicate,
    // fee".
    void commandStoresTheEditFirst_data() {
        QTest::addColumn<Route>("route");
        QTest::addColumn<Command>("command");
        QTest::addColumn<Field>("field");
        const std::pair<const char *, Route> routes[] = {
            {"key", Route::Shortcut},
            {"menu by mouse", Route::MenuByMouse},
            {"menu by keyboard", Route::MenuByKeyboard},
            {"toolbar", Route::Toolbar},
            {"touch bar", Route::TouchBar},
            {"context menu", Route::ContextMenu},
            {"key in About", Route::About}};
        for (const auto &[routeName, route] : routes) {
            for (const Command command : {Command::New, Command::Duplicate}) {
                for (const Field field : {Field::Name, Field::Fee}) {
                    QTest::addRow("%s, %s, %s", routeName,
                                  command == Command::New ? "new" : "duplicate",
                                  field == Field::Name ? "name" : "fee")
                        << route << command << field;
                }
            }
        }
    }
    void commandStoresTheEditFirst() {
        QFETCH(Route, route);
        QFETCH(Command, command);
        QFETCH(Field, field);
        testsupport::DialogCatcher dialogs;
        if (route != Route::About)
            if (wAbout *about = wAbout::existing())
                about->close();
        showInFront(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->SelectVertrag(2);
        QCOMPARE(Module1::VertragID, qint64(2));

        // Typed, and the field not left.
        QLineEdit *typedInto = field == Field::Name ? static_cast<QLineEdit *>(d->tfVertrag)
                                                    : static_cast<QLineEdit *>(d->tfBeitrag);
        // A window manager may still be handing the focus back from the windows of the row
        // before: the field is clicked into until its window keeps it.
        const auto clickedInto = [&] {
            if (!typedInto->hasFocus()) {
                showInFront(w);
                typedInto->setFocus(Qt::MouseFocusReason);
            }
            return typedInto->hasFocus();
        };
        QTRY_VERIFY_WITH_TIMEOUT(clickedInto(), testsupport::WorkTimeoutMs);
        // With everything selected the typed text replaces the old: "Rent" becomes "Flat", not
        // "RentFlat".
        typedInto->selectAll();
        // No Return or Tab follows. QLineEdit reports an edit as finished only on Return or when
        // it loses the focus, so storing the text is left to the command.
        QTest::keyClicks(typedInto,
                         field == Field::Name ? QStringLiteral("Flat") : QStringLiteral("99"));
        fire(route, command);
        if (QTest::currentTestFailed())
            return;

        // The original holds the edit.
        const QString name = field == Field::Name ? QStringLiteral("Flat") : QStringLiteral("Rent");
        // Only the edited field differs from the row in init(): a name edit expects "Flat" and
        // 500, a fee edit "Rent" and 99.
        const double fee = field == Field::Fee ? 99 : 500;
        QCOMPARE(testsupport::storedColumn(2, QStringLiteral("vbezeichnung")).toString(), name);
        QCOMPARE(testsupport::storedColumn(2, QStringLiteral("beitrag")).toDouble(), fee);
        // The new contract: named "New contract", or a copy of the stored original.
        const qint64 made = newestId();
        QVERIFY(made > 3);
        // The copy's name shows the order of steps: after a name edit it must start with "Flat".
        // Had the copy been made before the edit was stored, it would start with "Rent".
        QCOMPARE(testsupport::storedColumn(made, QStringLiteral("vbezeichnung")).toString(),
                 command == Command::New ? LanguageModule::langVertragNeu()
                                         : name + u' ' + LanguageModule::langCopy());
        QCOMPARE(testsupport::storedColumn(made, QStringLiteral("beitrag")).toDouble(),
                 command == Command::New ? 0.0 : fee);
        QCOMPARE(Module1::CurrentContract->vID, made);

        // Its name field has the keys, its text selected, in the front window.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget *>(w),
                                  testsupport::WorkTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(d->tfVertrag),
                                  testsupport::WorkTimeoutMs);
        // Checked first because two empty strings would pass the comparison below without anything
        // being selected.
        QVERIFY(!d->tfVertrag->text().isEmpty());
        QCOMPARE(d->tfVertrag->selectedText(), d->tfVertrag->text());
        // So the name typed next is the new contract's.
        QTest::keyClicks(d->tfVertrag, QStringLiteral("Gym"));
        // Tab leaves the field, which ends the edit and lets the name be stored.
        QTest::keyClick(d->tfVertrag, Qt::Key_Tab);
        QCOMPARE(testsupport::storedColumn(made, QStringLiteral("vbezeichnung")).toString(),
                 QStringLiteral("Gym"));
        // Contract 2 is read again: a name stored under the wrong ID would have turned it into
        // "Gym".
        QCOMPARE(testsupport::storedColumn(2, QStringLiteral("vbezeichnung")).toString(), name);
        QCOMPARE(dialogs.messages, QStringList());
    }

    // The form's icons take no focus: a mail about the contract, sent from its icon while the
    // name is being typed, names the contract as typed, and so does the file.
    void formIconStoresTheEditFirst() {
        // Offscreen the icon's menu takes the window's focus, which ends the edit by itself.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("only an X server keeps the focus in the field while a menu is open");
        testsupport::DialogCatcher dialogs;
        testsupport::UrlCatcher urls;
        if (wAbout *about = wAbout::existing())
            about->close();
        showInFront(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->SelectVertrag(2);
        d->tfVertrag->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(d->tfVertrag->hasFocus());
        d->tfVertrag->selectAll();
        QTest::keyClicks(d->tfVertrag, QStringLiteral("Flat"));

        bool chosen = false;
        // Queued ahead of the event for the same reason as in fire(): the menu's own loop has to
        // run it. The first item is taken, whatever it is, and an empty menu is closed so that
        // sendEvent() returns.
        QTimer::singleShot(0, this, [&chosen] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            const QList<QAction *> items = menu ? menu->actions() : QList<QAction *>();
            if (!items.isEmpty()) {
                chosen = true;
                QTest::mouseClick(menu, Qt::LeftButton, {},
                                  menu->actionGeometry(items.first()).center());
            } else if (menu) {
                menu->close();
            }
        });
        const QPoint at = d->cvEmail->rect().center();
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, d->cvEmail->mapToGlobal(at));
        QApplication::sendEvent(d->cvEmail, &menuEvent);
        QVERIFY(chosen);

        QCOMPARE(testsupport::storedColumn(2, QStringLiteral("vbezeichnung")).toString(),
                 QStringLiteral("Flat"));
        // Checked before first() is called, which needs a list that isn't empty; it also rules out
        // a second mail.
        QCOMPARE(urls.urls.size(), 1);
        // Fully decoded, so that percent-encoded characters in the link are compared as plain
        // text.
        const QString subject = QUrlQuery(urls.urls.first())
                                    .queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded);
        QVERIFY2(subject.contains(QStringLiteral("Flat")), qPrintable(subject));
        QCOMPARE(dialogs.messages, QStringList());
    }
};

// The class has Q_OBJECT but is declared in a .cpp file, so moc's output has to be included after
// it, as below.
PACTILO_TEST_CLASS(CommandsStoreTheEditTest)
#include "CommandsStoreTheEditTest.moc"
