/*
 * Drives the category management window through real clicks and key presses and checks the outcome
 * in four places: the rows it shows, the kategorie table, the dialogs asked and the main window's
 * info line. Before a test runs, the database is rebuilt with three known categories and a fake
 * main window is set up to collect info lines; two tests swap that fake for the real main window
 * to watch its combo boxes refill. The current row, current category and old name live in static
 * variables of Module1 and WindowKategorien, so they outlast a window and have to be reset between
 * tests. Afterwards the windows go first, then the fake, then the database.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest/QtTest>

#include "categories/WindowKategorien.h"
#include "contracts/ContDetails.h"
#include "contracts/ContMenu.h"
#include "controls/InfoStrip.h"
#include "controls/SegmentedButtons.h"
#include "controls/VariableListBox.h"
#include "core/DatabaseSetup.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "mainwindow/AppCommands.h"
#include "mainwindow/MainMenuBar.h"
#include "mainwindow/Window2.h"
#include "mainwindow/WindowMenuItem.h"
#include "support/CategoryList.h"
#include "support/FakeMainWindow.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

using categorylist::editor;
using categorylist::pressSegment;
using categorylist::selectRow;

namespace {

using testsupport::DialogCatcher;
using testsupport::FakeMainWindow;

// Categories 1 "Zoo", 2 "Auto" (used by an inactive contract), 3 "bank"; no other rows.
void fillDatabase() {
    // The open database is let go before its folder is removed, so StartupDatabase() builds a new
    // one instead of carrying on with the old. The DELETEs then clear whatever rows the startup
    // put into the two tables, which keeps the ids 1 to 3 free for the fixture.
    Module1::MyDB.reset();
    QDir(Module1::DataFolderPath()).removeRecursively();
    QVERIFY(Module1::StartupDatabase());
    for (const char *sql :
         {"DELETE FROM vertrag", "DELETE FROM kategorie",
          "INSERT INTO kategorie (kat_id, kat_name) VALUES (1, 'Zoo'), (2, 'Auto'), (3, 'bank')",
          "INSERT INTO vertrag (vID, vbezeichnung, kategorie_id, isinactive) VALUES (5, 'Car', 2, "
          "1)"})
        QVERIFY(Module1::db().execute(QString::fromUtf8(sql)));
}

// Gives the table as "id:name" strings in id order, for example "1:Zoo", "2:Auto", "3:bank".
// Because the order is by id and not by name, last() is the row with the highest id, which the add
// test takes as the new one.
QStringList storedNames() {
    QStringList names;
    platform::Statement st = Module1::db().prepare(
        QStringLiteral("SELECT kat_id, kat_name FROM kategorie ORDER BY kat_id"));
    while (st.step())
        names << st.text(0) + QLatin1Char(':') + st.text(1);
    return names;
}

// Uses the same "id:name" form as storedNames(), but reads the list model in display order, with
// the id taken from the item's UserRole. Comparing these strings therefore checks order, ids and
// names at once.
QStringList rowsOf(WindowKategorien *w) {
    QStringList rows;
    for (int r = 0; r < w->rows()->rowCount(); ++r)
        rows << w->rows()->item(r)->data(Qt::UserRole).toString() + QLatin1Char(':') +
                    w->rows()->item(r)->text();
    return rows;
}

// Takes INSERT, UPDATE or DELETE and makes that statement fail on kategorie through a trigger.
// RAISE(ABORT) undoes the statement and hands its text to the caller as the error message. The
// trigger fires per affected row, so a statement that matches no row still succeeds. Its name is
// fixed, so one call per database is the limit; it disappears when fillDatabase() rebuilds the
// folder.
void failStatement(const char *statement) {
    QVERIFY(Module1::db().execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON kategorie BEGIN SELECT RAISE(ABORT, "
                       "'refused by fixture'); END")
            .arg(QString::fromLatin1(statement))));
}

// Returns the single window, shown and, where the platform allows, active. Activation matters for
// keyboard focus, but a timeout only warns, so tests that do not depend on it can still pass.
WindowKategorien *openWindow() {
    WindowKategorien *w = WindowKategorien::instance();
    w->Show();
    if (!QTest::qWaitForWindowActive(w))
        qWarning("the categories window did not become active");
    return w;
}

}  // namespace

// The slots are found and run by Qt Test; a slot ending in _data supplies the rows for the slot of
// the same name without that ending.
class CategoriesWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each data row too, not just once per test function, so no row sees the changes
    // of the one before.
    void init() {
        m_main = std::make_unique<FakeMainWindow>();
        fillDatabase();
        Module1::SelectedLine = 0;
        Module1::KategorieID = 0;
        WindowKategorien::SelCat.clear();
    }
    // Windows are closed while the main window object and the database still exist, since closing
    // may still reach for either. For the tests that already gave up the fake, resetting the empty
    // pointer does nothing.
    void cleanup() {
        testsupport::closeAllWindows();
        m_main.reset();
        Module1::MyDB.reset();
    }

    void opensOnceWithItsListAndEntry() {
        WindowKategorien *w = openWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("Manage categories"));
        QCOMPARE(w->centralWidget()->size(), QSize(288, 418));
        QCOMPARE(w->arlKategorien()->geometry(), QRect(0, 0, 288, 349));
        QCOMPARE(w->SegmentedControl1()->geometry(), QRect(20, 359, 72, 24));
        QCOMPARE(w->PushButton1()->geometry(), QRect(153, 361, 115, 20));
        QCOMPARE(w->cvInfoLine()->geometry(), QRect(0, 393, 288, 25));
        QCOMPARE(w->PushButton1()->text(), QStringLiteral("Close"));
        QCOMPARE(w->arlKategorien()->toolTip(), LanguageModule::langKategorieHT());
        QVERIFY(w->menuBar()->actions().size() == 6);
        // Byte order of the names, the id as text in the row.
        QCOMPARE(rowsOf(w), (QStringList{"2:Auto", "1:Zoo", "3:bank"}));
        QCOMPARE(MainMenuBar::instance()->windowEntries().size(), 1);
        QVERIFY(MainMenuBar::instance()->windowEntries().first()->IsWindow(w));

        // Opening it again neither reloads nor adds an entry.
        QVERIFY(Module1::db().execute(QStringLiteral("INSERT INTO kategorie VALUES (9, 'new')")));
        // Row 9 was written past the window, so a reload would show four rows. Three rows here
        // prove that instance() handed back the window untouched; the fourth appears only in the
        // new window at the end.
        QCOMPARE(WindowKategorien::instance(), w);
        QCOMPARE(rowsOf(w).size(), 3);
        QCOMPARE(MainMenuBar::instance()->windowEntries().size(), 1);

        // The sizes follow the window; a new window loads afresh.
        w->resize(w->width() + 100, w->height() + 50);
        // The button keeps its distance from the right and bottom edges: 153 + 100 = 253 and 361 +
        // 50 = 411, size unchanged. The list grows instead: 288 + 100 = 388 and 349 + 50 = 399.
        // The retry allows for a resize that the platform delivers later.
        QTRY_COMPARE(w->PushButton1()->geometry(), QRect(253, 411, 115, 20));
        QCOMPARE(w->arlKategorien()->geometry(), QRect(0, 0, 388, 399));
        w->PushButton1()->click();
        // Deferred deletions are not carried out by ordinary event processing at this level, so
        // they are flushed by hand. The check then uses existing(), because instance() would
        // create a new window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!WindowKategorien::existing());
        QVERIFY(MainMenuBar::instance()->windowEntries().isEmpty());
        QCOMPARE(rowsOf(openWindow()).size(), 4);
    }

    void addNamesTheNewRowInPlace() {
        FakeMainWindow &main = *m_main;
        WindowKategorien *w = openWindow();
        // Segments count from the left: 0 adds, 1 deletes, 2 renames.
        pressSegment(w, 0);
        QCOMPARE(main.infoLines, QStringList{"Category 'New Category' added"});
        // The id is read back from the table, not assumed, by cutting the "id:name" string at its
        // first colon.
        const QString id = storedNames().last().section(QLatin1Char(':'), 0, 0);
        QCOMPARE(Module1::KategorieID, id.toLongLong());
        QCOMPARE(rowsOf(w).last(), id + QStringLiteral(":New Category"));
        // SelectedLine counts from zero, so the fourth row, appended after the three of the
        // fixture, is 3.
        QCOMPARE(Module1::SelectedLine, qint64(3));
        QLineEdit *field = editor(w);
        QVERIFY(field);
        field->selectAll();
        // The ampersand has to arrive as typed in the table, the row and the info line, with no
        // escaping or shortcut handling on the way.
        QTest::keyClicks(field, QStringLiteral("Haus & Hof"));
        QTest::keyClick(field, Qt::Key_Return);
        // The view releases its editor through the event loop, so its absence is polled for and
        // not checked at once.
        QTRY_VERIFY(!editor(w));
        QCOMPARE(storedNames().last(), id + QStringLiteral(":Haus & Hof"));
        QCOMPARE(main.lastInfoLine(), QStringLiteral("Kategorie was renamed to: Haus & Hof"));
        // The row stays at the end until the list loads again.
        QCOMPARE(rowsOf(w).last(), id + QStringLiteral(":Haus & Hof"));
    }

    // "shown" is the row's text after the edit and "stored" the name in the table; they are
    // separate because the two can differ. "message" tells whether an info line is expected, which
    // goes together with a write to the table.
    void editEnds_data() {
        QTest::addColumn<QString>("typed");  // "" empties the field
        QTest::addColumn<bool>("escape");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("message");
        QTest::newRow("unchanged") << "Zoo" << false << "Zoo" << "Zoo" << false;
        // The names are compared without regard to case, so nothing is written or reported, yet
        // the row keeps the typed "ZOO" while the table still says "Zoo".
        QTest::newRow("only the letter case") << "ZOO" << false << "ZOO" << "Zoo" << false;
        // An empty name is dropped and the row gets its old text back, unlike blanks, which count
        // as a name and are stored.
        QTest::newRow("emptied") << "" << false << "Zoo" << "Zoo" << false;
        QTest::newRow("blanks") << "  " << false << "  " << "  " << true;
        // Names need not be unique: category 1 may take the name that category 2 has, since rows
        // are told apart by id.
        QTest::newRow("another's name") << "Auto" << false << "Auto" << "Auto" << true;
        QTest::newRow("escape") << "Tiere" << true << "Zoo" << "Zoo" << false;
        QTest::newRow("new name") << "Tiere" << false << "Tiere" << "Tiere" << true;
    }
    void editEnds() {
        QFETCH(QString, typed);
        QFETCH(bool, escape);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QFETCH(bool, message);
        FakeMainWindow &main = *m_main;
        WindowKategorien *w = openWindow();
        selectRow(w, 1);
        // Another contract shown meanwhile changes the current category.
        Module1::KategorieID = 3;
        // With the current category at 3, the rename must still go to the row being edited, id 1;
        // the later check on "3:bank" would catch a write to the wrong one. visualRect() is in
        // viewport coordinates, hence the click goes to the viewport.
        QTest::mouseDClick(w->arlKategorien()->viewport(), Qt::LeftButton, {},
                           w->arlKategorien()->visualRect(w->rows()->index(1, 0)).center());
        QLineEdit *field = editor(w);
        QVERIFY(field);
        // SelCat holds the name from before the edit.
        QCOMPARE(WindowKategorien::SelCat, QStringLiteral("Zoo"));
        field->clear();
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, escape ? Qt::Key_Escape : Qt::Key_Return);
        QTRY_VERIFY(!editor(w));
        QCOMPARE(w->rows()->item(1)->text(), shown);
        QVERIFY(storedNames().contains(QStringLiteral("1:") + stored));
        QVERIFY(storedNames().contains(QStringLiteral("3:bank")));
        QCOMPARE(main.infoLines.size(), message ? 1 : 0);
    }

    void renameSegmentEditsTheRememberedRow() {
        Module1::SelectedLine = 2;  // left by an earlier use of the list
        WindowKategorien *w = openWindow();
        // No row is selected first: the rename segment takes its row from SelectedLine, which
        // opening the window leaves alone. Row 2 is "bank", so the current category becomes 3.
        pressSegment(w, 2);
        QLineEdit *field = editor(w);
        QVERIFY(field);
        QCOMPARE(Module1::KategorieID, qint64(3));
        field->setText(QStringLiteral("Bank"));
        w->arlKategorien()->setFocus();  // leaving the cell ends the edit
        QTRY_VERIFY(!editor(w));
        // "Bank" differs from "bank" only in letter case: nothing stored.
        QVERIFY(storedNames().contains(QStringLiteral("3:bank")));
        // Past the end of the list no editor opens.
        Module1::SelectedLine = 9;
        // The list has rows 0 to 2, so index 9 must be turned down before any row is looked up,
        // and the current category stays at 3.
        pressSegment(w, 2);
        QVERIFY(!editor(w));
        QCOMPARE(Module1::KategorieID, qint64(3));
    }

    // "row" is the position in the displayed order, so row 1 is Zoo with id 1 and row 2 is bank
    // with id 3. The number in the info line is the id: row 1 gives "1" and row 2 gives "3".
    void deleteAsksAndRefusesWhatIsUsed_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<int>>("answers");  // 0 = Yes, 1 = No
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("infoLine");
        const QStringList all{"2:Auto", "1:Zoo", "3:bank"};
        QTest::newRow("unused, yes") << 1 << QList<int>{0} << false
                                     << QStringList{"2:Auto", "3:bank"} << QStringList{}
                                     << "Entry number 1 was deleted";
        QTest::newRow("unused, no") << 1 << QList<int>{1} << false << all << QStringList{} << "";
        // The question comes first and the refusal after the Yes, so one answer is used up. An
        // inactive contract counts as a use just like an active one.
        QTest::newRow("used by an inactive contract")
            << 0 << QList<int>{0} << false << all
            << QStringList{"This category has active relations and cannot be deleted"} << "";
        // The key path puts a question of its own before the one the segment asks, so deleting
        // takes two Yes answers, and a No to the first ends it there.
        QTest::newRow("key, yes twice") << 2 << QList<int>{0, 0} << true
                                        << QStringList{"2:Auto", "1:Zoo"} << QStringList{}
                                        << "Entry number 3 was deleted";
        QTest::newRow("key, no first") << 2 << QList<int>{1} << true << all << QStringList{} << "";
    }
    void deleteAsksAndRefusesWhatIsUsed() {
        QFETCH(int, row);
        QFETCH(QList<int>, answers);
        QFETCH(bool, byKey);
        QFETCH(QStringList, left);
        QFETCH(QStringList, messages);
        QFETCH(QString, infoLine);
        FakeMainWindow &main = *m_main;
        DialogCatcher dialogs;
        for (int a : answers)
            dialogs.answers << (a == 0 ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        WindowKategorien *w = openWindow();
        selectRow(w, row);
        // Read before the deletion, because afterwards the row may be gone or hold another
        // category.
        const QString name = w->rows()->item(row)->text();
        if (byKey)
            QTest::keyClick(w->arlKategorien(), Qt::Key_Backspace);
        else
            pressSegment(w, 1);
        QCOMPARE(rowsOf(w), left);
        QCOMPARE(storedNames().size(), left.size());
        QCOMPARE(dialogs.messages, messages);
        QCOMPARE(main.lastInfoLine(), infoLine);
        // Every queued answer must have been asked for, with no further question. As each data row
        // has at least one answer, this also ensures that last() and first() below have an entry
        // to return.
        QCOMPARE(dialogs.askedQuestions.size(), answers.size());
        const Dialogs::Question &confirm = dialogs.askedQuestions.last();
        // With the key and a single No, the last question is the key's own, so the confirmation
        // texts are checked only where the confirmation was reached.
        if (!byKey || answers.size() == 2) {
            QCOMPARE(confirm.title, QStringLiteral("Delete category") + name);
            QCOMPARE(confirm.text, LanguageModule::langRemoveEntry());
            QCOMPARE(confirm.detail, QStringLiteral("Delete category:\n") + name);
        }
        for (const Dialogs::Question &q : dialogs.askedQuestions)
            QCOMPARE(q.icon, Dialogs::Question::Icon::Question);
        if (byKey) {
            QCOMPARE(dialogs.askedQuestions.first().text,
                     LanguageModule::langRemoveEntry() + "'" + name + "'");
            QCOMPARE(dialogs.askedQuestions.first().title, QString());
        }
    }

    // SelectedLine is 0 here, which is an existing row, so silence shows that deleting goes by the
    // list's selection and not by the remembered row. The segment and the key are both tried.
    void deleteWithoutSelectionDoesNothing() {
        DialogCatcher dialogs;
        WindowKategorien *w = openWindow();
        pressSegment(w, 1);
        QTest::keyClick(w->arlKategorien(), Qt::Key_Delete);
        QVERIFY(dialogs.askedQuestions.isEmpty());
        QCOMPARE(rowsOf(w).size(), 3);
    }

    // Each failing statement: its message, and nothing shown as done.
    void failuresReachTheStatusLine_data() {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("infoLine");
        QTest::newRow("insert") << "INSERT" << "Error while loading categories";
        // Not an SQL verb but a marker: renaming the vertrag table breaks the lookup of contracts
        // that use the category, so the deletion stops before it touches kategorie.
        QTest::newRow("count") << "count" << "Error while loading categories";
        QTest::newRow("delete") << "DELETE" << "DB Error:refused by fixture";
        QTest::newRow("rename") << "UPDATE" << "DB Error:refused by fixture";
    }
    void failuresReachTheStatusLine() {
        QFETCH(QString, failing);
        QFETCH(QString, infoLine);
        FakeMainWindow &main = *m_main;
        DialogCatcher dialogs;
        dialogs.answers << Dialogs::Answer::Yes;
        WindowKategorien *w = openWindow();
        // Matches no category, so an insert that fails after changing the current category would
        // be noticed. It is set after opening so that loading the list cannot overwrite it.
        Module1::KategorieID = 42;
        if (failing == "count")
            QVERIFY(Module1::db().execute(QStringLiteral("ALTER TABLE vertrag RENAME TO gone")));
        else
            failStatement(failing.toLatin1().constData());
        // Taken once the fault is in place and before the action, so the comparison below covers
        // the action alone.
        const QStringList before = storedNames();
        if (failing == "INSERT") {
            pressSegment(w, 0);
            QVERIFY(!editor(w));
            QCOMPARE(Module1::KategorieID, qint64(42));
        } else if (failing == "UPDATE") {
            selectRow(w, 1);
            pressSegment(w, 2);
            QLineEdit *field = editor(w);
            QVERIFY(field);
            field->setText(QStringLiteral("Tiere"));
            QTest::keyClick(field, Qt::Key_Return);
            QTRY_VERIFY(!editor(w));
        } else {
            // Serves both "DELETE" and "count". Row 1 is Zoo, which no contract uses; with the
            // table intact the usage check passes and the deletion gets as far as the trigger.
            selectRow(w, 1);
            pressSegment(w, 1);
        }
        // Compares the whole list, so a success message before or after the error would fail the
        // test as well.
        QCOMPARE(main.infoLines, QStringList{infoLine});
        QCOMPARE(storedNames(), before);
        // The rename case is left out because the typed text has already been in the row; there
        // only the table is compared.
        if (failing != "UPDATE")
            QCOMPARE(rowsOf(w), (QStringList{"2:Auto", "1:Zoo", "3:bank"}));
        QVERIFY(dialogs.messages.isEmpty());
    }

    void changesRefillTheMainWindowsLists() {
        // The fake gives way before the real window registers as the main window.
        m_main.reset();
        Window2::registerAsMainWindow();
        Window2 *main = Window2::instance();
        QComboBox *box = main->ContDetails1()->cbKategorie;
        const auto names = [box] {
            QStringList shown;
            for (int i = 0; i < box->count(); ++i)
                shown << box->itemText(i);
            return shown;
        };
        QCOMPARE(names(), (QStringList{"Auto", "Zoo", "bank"}));
        WindowKategorien *w = openWindow();
        pressSegment(w, 0);
        // The combo box is sorted anew on a refill, so the new name lands between "Auto" and
        // "Zoo", whereas the categories window keeps the new row at its end.
        QCOMPARE(names(), (QStringList{"Auto", "New Category", "Zoo", "bank"}));
        QLineEdit *field = editor(w);
        QVERIFY(field);
        field->setText(QStringLiteral("Yacht"));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(!editor(w));
        QCOMPARE(names(), (QStringList{"Auto", "Yacht", "Zoo", "bank"}));
        QCOMPARE(main->InfoLine()->text(), QStringLiteral("Kategorie was renamed to: Yacht"));
    }

    // After a refill both boxes of the main window show what they showed, by id: the filter
    // keeps filtering and the form keeps the contract's category, with nothing saved.
    void mainWindowsBoxesKeepWhatTheyShow_data() {
        // A positive tag is a category id; -2 is the entry for inactive contracts.
        QTest::addColumn<qint64>("filterTag");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("shownName");  // the form's category afterwards
        QTest::addColumn<QString>("filterText");
        QTest::newRow("category filter, add") << qint64(1) << "add" << "Zoo" << "Zoo";
        QTest::newRow("category filter, rename shown") << qint64(1) << "rename" << "Tiere"
                                                       << "Tiere";
        QTest::newRow("category filter, delete another") << qint64(1) << "delete" << "Zoo"
                                                         << "Zoo";
        QTest::newRow("inactive filter, rename shown") << qint64(-2) << "rename" << "Tiere"
                                                       << "Inactive contracts";
        QTest::newRow("inactive filter, delete another") << qint64(-2) << "delete" << "Zoo"
                                                         << "Inactive contracts";
    }
    void mainWindowsBoxesKeepWhatTheyShow() {
        QFETCH(qint64, filterTag);
        QFETCH(QString, change);
        QFETCH(QString, shownName);
        QFETCH(QString, filterText);
        // The shown contract's category is the one renamed: Zoo for the active contract 6, and
        // the inactive contract 5 moved to it.
        for (const char *sql : {"INSERT INTO vertrag (vID, vbezeichnung, kategorie_id, isinactive) "
                                "VALUES (6, 'Lion', 1, 0), (7, 'Bus', 2, 0)",
                                "UPDATE vertrag SET kategorie_id = 1 WHERE vID = 5"})
            QVERIFY(Module1::db().execute(QString::fromUtf8(sql)));
        // The filter leaves exactly one contract: tag 1 shows 6, as 5 is inactive and 7 belongs to
        // Auto, and tag -2 shows 5. A filter lost in the refill would change that row count.
        const qint64 shown = filterTag == -2 ? 5 : 6;
        m_main.reset();
        Window2::registerAsMainWindow();
        Window2 *main = Window2::instance();
        ContMenu *list = main->ContMenu1();
        QComboBox *filter = list->pmKategorie();
        QComboBox *box = main->ContDetails1()->cbKategorie;
        // The filter is set before the contract is selected, since the contract has to be in the
        // filtered list.
        filter->setCurrentIndex(filter->findData(filterTag));
        QCOMPARE(list->LBVertrag()->RowCount(), 1);
        list->SelectVertrag(shown);
        QCOMPARE(Module1::VertragID, shown);
        QCOMPARE(box->currentText(), QStringLiteral("Zoo"));

        DialogCatcher dialogs;
        dialogs.answers << Dialogs::Answer::Yes;
        WindowKategorien *w = openWindow();
        if (change == "add") {
            pressSegment(w, 0);
            QLineEdit *field = editor(w);
            QVERIFY(field);
            // Escape ends only the naming; the category was stored when the segment was pressed
            // and stays as "New Category".
            QTest::keyClick(field, Qt::Key_Escape);
        } else if (change == "rename") {
            selectRow(w, 1);
            pressSegment(w, 2);
            QLineEdit *field = editor(w);
            QVERIFY(field);
            field->setText(QStringLiteral("Tiere"));
            QTest::keyClick(field, Qt::Key_Return);
        } else {
            selectRow(w, 2);  // bank, used by no contract
            pressSegment(w, 1);
        }
        QTRY_VERIFY(!editor(w));

        // Checked by id because positions shift: in the form's box "New Category" sorts before
        // "Zoo" and pushes it from index 1 to 2. A refill that restored the index would show the
        // wrong category.
        QCOMPARE(filter->currentData().toLongLong(), filterTag);
        QCOMPARE(filter->currentText(), filterText);
        QCOMPARE(box->currentData().toLongLong(), qint64(1));
        QCOMPARE(box->currentText(), shownName);
        // The list is as it was, and nothing was saved.
        QCOMPARE(list->LBVertrag()->RowCount(), 1);
        QCOMPARE(list->LBVertrag()->RowTag(0), shown);
        QCOMPARE(Module1::VertragID, shown);
        // Refilling a combo box can emit change signals; they must not be taken for the user's
        // input, or the contract would count as edited.
        QVERIFY(!main->ContentsChanged());
        QCOMPARE(testsupport::storedColumn(shown, QStringLiteral("kategorie_id")).toLongLong(),
                 qint64(1));
    }

    // The control is 72 wide, so three segments of 24 meet at x = 24 and x = 48. Those borders and
    // the left edge at 0 belong to no segment and leave the text alone.
    void segmentsShowTheirHelp_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<QString>("help");  // "keep" leaves the text before
        QTest::newRow("add") << 5 << "Add category";
        QTest::newRow("on the first border") << 24 << "keep";
        QTest::newRow("delete") << 30 << "Delete category";
        QTest::newRow("on the second border") << 48 << "keep";
        QTest::newRow("rename") << 60 << "Rename category";
        QTest::newRow("left edge") << 0 << "keep";
    }
    void segmentsShowTheirHelp() {
        QFETCH(int, x);
        QFETCH(QString, help);
        WindowKategorien *w = openWindow();
        QCOMPARE(w->InfoLine()->text(), QString());
        // A text of its own makes "keep" distinguishable from a line that was cleared.
        w->InfoLine()->setText(QStringLiteral("before"));
        QTest::mouseMove(w->SegmentedControl1(), QPoint(x, 12));
        QTRY_COMPARE(w->InfoLine()->text(), help == "keep" ? QStringLiteral("before") : help);
        // Sent straight to the control, so it is handled before the next line and needs no real
        // pointer movement. Leaving empties the line; it does not bring back the earlier text.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(w->SegmentedControl1(), &leave);
        QCOMPARE(w->InfoLine()->text(), QString());
        QCOMPARE(w->SegmentedControl1()->toolTip(), QStringLiteral("Add, delete or rename category"));
    }

    void rowTextColoursGoByParity() {
        WindowKategorien *w = openWindow();
        // The selected row is the odd one, so its colour has to be the one for odd rows, while
        // rows 0 and 2 share the other.
        selectRow(w, 1);
        for (int row = 0; row < 3; ++row)
            QCOMPARE(w->rows()->index(row, 0).data(Qt::ForegroundRole).value<QColor>(),
                     QColor(row % 2 ? 0xFEDA09 : 0xFFFEFE));
    }

private:
    // Empty in the tests that register the real main window.
    std::unique_ptr<FakeMainWindow> m_main;
};

PACTILO_TEST_CLASS(CategoriesWindowTest)
#include "CategoriesWindowTest.moc"
