/*
 * Drives the main window's toolbar against a small, freshly built contract database and checks
 * what the user would then see: the list, the info line, sounds, dialogs and stored rows. Before a
 * test runs, init() sets the shared Module1 values back and rebuilds the database; the test then
 * takes the window from Window2::instance(), and cleanup() closes the windows. Most actions go
 * through click(), which calls the window's toolbar handler directly, while the search field and
 * the sort popup are worked through their own controls. Expected names and counts come from the
 * Sample rows, so a change there must be carried into the tests.
 */
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QTimer>
#include <QWidgetAction>
#include <QtTest/QtTest>

#include "contracts/ContMenu.h"
#include "controls/SearchField.h"
#include "controls/SortPopup.h"
#include "controls/VariableListBox.h"
#include "core/DatabaseSetup.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/media/ProjectMedia.h"
#include "core/media/ProjectPictures.h"
#include "mainwindow/Toolbar1.h"
#include "mainwindow/Window2.h"
#include "mainwindow/WindowState.h"
#include "support/TestSupport.h"
#include "support/TextRoom.h"
#include "texts/Texts.h"

namespace {

// One contract to insert. Partner 0 matches neither of the two inserted partners, and an empty
// termination is stored as NULL rather than as an empty text.
struct Row {
    qint64 id;
    QString name, number, person;
    qint64 partner = 0;
    bool inactive = false;
    QString termination;  // k_termin
};

// A database of these contracts and two partners in the data folder.
void freshDatabase(const QList<Row> &rows) {
    // The database object is let go before its file is removed, so that StartupDatabase() opens a
    // new file and not one still held by the former connection.
    Module1::MyDB.reset();
    QFile::remove(Module1::DatabaseFilePath());
    // A failing QVERIFY marks the test as failed but leaves just this function; the calling test
    // goes on.
    QVERIFY(Module1::StartupDatabase());
    platform::Database &db = Module1::db();
    // Whatever the startup put into these tables is removed, so that the counts in the tests
    // depend on the given rows alone.
    QVERIFY(db.execute(QStringLiteral("DELETE FROM vertrag")));
    QVERIFY(db.execute(QStringLiteral("DELETE FROM kategorie")));
    QVERIFY(db.execute(QStringLiteral(
        "INSERT INTO vpartner (vpartner_id, vpartner_name) VALUES (1, 'Power'), (2, 'Safe')")));
    // The termination is bound as a null QVariant when empty. Sorting by date relies on it: NULL
    // comes before the dates in ascending order, which puts "Cover" first.
    for (const Row &r : rows)
        QVERIFY(
            db.execute(QStringLiteral("INSERT INTO vertrag (vID, vbezeichnung, vnummer, vperson, "
                                      "vpartner_id, isinactive, k_termin) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {r.id, r.name, r.number, r.person, r.partner, r.inactive ? 1 : 0,
                        r.termination.isEmpty() ? QVariant() : QVariant(r.termination)}));
}

// The values are chosen to overlap. "ver" begins the name of contract 1, the person of 2 and the
// numbers of 3 and 4; contract 3 is inactive and so stays off the list. The table therefore counts
// five rows where the unfiltered list shows four.
const QList<Row> Sample = {{1, "Vertigo", "N-3", "Ann", 1, false, "2026-05-01"},
                           {2, "Car", "A-9", "verena", 2, false, "2025-01-01"},
                           {3, "Old phone", "VER-1", "Bob", 1, true, ""},
                           {4, "Rent", "ver-7", "Bob", 2, false, "2027-02-01"},
                           {5, "Cover", "B-2", "Ann", 1, false, ""}};

using testsupport::closeAllWindows;

// The names of the listed contracts, in list order.
QStringList listed(Window2 *w) {
    // A cell holds several parts divided by '|'; the name is what stands before the first one, so
    // "New contract|" gives "New contract".
    QStringList names;
    VariableListBox *list = w->ContMenu1()->LBVertrag();
    for (int row = 0; row < list->RowCount(); ++row)
        names << list->Cell(row).section(QLatin1Char('|'), 0, 0);
    return names;
}

// Counts inactive contracts too, so it gives 5 for Sample while the list has 4 rows.
qint64 contractCount() {
    return Module1::db().scalar(QStringLiteral("SELECT count(*) FROM vertrag")).toLongLong();
}

// Records which sounds would play.
class SoundRecorder {
public:
    SoundRecorder() {
        Module1::PlaySound = true;
        // The player keeps a pointer to this recorder, so the destructor has to take it out again;
        // otherwise a later sound would write into a destroyed object. PlaySound is not set back.
        ProjectMedia::setSoundPlayer([this](ProjectSound &sound) { played << sound.fileName(); });
    }
    ~SoundRecorder() { ProjectMedia::setSoundPlayer({}); }
    QStringList played;
};

const QString WrongSound = QStringLiteral("SoundWrong.wav");
const QString AddSound = QStringLiteral("sound_Add.wav");

// Stands in for a mouse click without sending an event. A checkable item is toggled first because
// a real click has changed its state by the time the action is reported; the handler then sees the
// new state.
void click(Window2 *w, QAction *item) {
    if (item->isCheckable())
        item->toggle();
    w->Toolbar11_Action(w->Toolbar11(), item);
}

// Searches the descendants of the item's widget, not that widget itself. The result is null when
// the item has no widget or holds no T, so callers check it before use.
template <class T>
T *itemControl(QWidgetAction *item) {
    return item->defaultWidget() ? item->defaultWidget()->findChild<T *>() : nullptr;
}

}  // namespace

// Qt Test runs initTestCase() once, and init() and cleanup() around each test, for data-driven
// tests around each data row. Rows therefore don't see one another's contracts.
class ToolbarTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        Window2::registerAsMainWindow();
        // Closes a window that would run modally at once, since nobody is there to end it and the
        // test would wait forever.
        Window2::setModalRunner([](QWidget *window) { window->close(); });
    }
    void init() {
        // The state file and the Module1 values outlive a window. They are set back before the
        // test asks for its window, so that a filter, search or sort order from the test before
        // does not shape the first list.
        QFile::remove(WindowState::StateFilePath());
        Module1::FilterContracts = false;
        Module1::SearchFilter.clear();
        Module1::SQLOrderString = QStringLiteral("ORDER BY vertrag.vbezeichnung ASC");
        freshDatabase(Sample);
    }
    void cleanup() { closeAllWindows(); }

    void itemsStandInTheirOrder() {
        Toolbar1 *toolbar = Window2::instance()->Toolbar11();
        // The whole list is compared, so an added, missing or moved item fails here as well.
        QStringList names;
        for (QAction *item : toolbar->actions())
            names << item->objectName();
        // The spaces are named like their items.
        QCOMPARE(names, (QStringList{"tbAdd", "tbCopy", "ToolItem1", "tbDelete", "tbFilter",
                                     "ToolItem3", "tbSort", "ToolItem2", "tbSearch"}));
        QCOMPARE(toolbar->tbAdd->text(), LanguageModule::langAddVertrag());
        QCOMPARE(toolbar->tbCopy->text(), LanguageModule::langCopyVertrag());
        QCOMPARE(toolbar->tbDelete->text(), LanguageModule::langDeleteVertrag());
        QCOMPARE(toolbar->tbFilter->text(), LanguageModule::langFilter());
        // click() toggles checkable items alone, so the filter tests depend on this property.
        QVERIFY(toolbar->tbFilter->isCheckable());
        QVERIFY(!toolbar->tbFilter->isChecked());
        QCOMPARE(toolbar->tbSort->text(), LanguageModule::langSorting());
        QCOMPARE(toolbar->tbSearch->text(), LanguageModule::langSucheVertrag());
    }

    void addInsertsAndSelectsANewContract_data() {
        QTest::addColumn<bool>("emptyList");
        QTest::addColumn<bool>("refused");  // the database aborts every insert
        QTest::newRow("into an empty list") << true << false;
        QTest::newRow("behind the listed ones") << false << false;
        QTest::newRow("insert refused") << false << true;
    }
    void addInsertsAndSelectsANewContract() {
        QFETCH(bool, emptyList);
        QFETCH(bool, refused);
        if (emptyList)
            freshDatabase({});
        // The trigger makes the insert itself fail inside the database, which brings the handler
        // onto its error path without touching the window.
        if (refused)
            QVERIFY(Module1::db().execute(QStringLiteral(
                "CREATE TRIGGER refuse BEFORE INSERT ON vertrag BEGIN SELECT RAISE(ABORT, "
                "'refused'); END")));
        Window2 *w = Window2::instance();
        const int rowsBefore = w->ContMenu1()->LBVertrag()->RowCount();
        const qint64 before = contractCount();
        // Catcher and recorder have to be in place before the click, as dialogs and sounds come up
        // during it.
        testsupport::DialogCatcher dialogs;
        SoundRecorder sounds;
        click(w, w->Toolbar11()->tbAdd);

        VariableListBox *list = w->ContMenu1()->LBVertrag();
        // A refused insert must leave no trace: no sound, no extra row in list or table, just one
        // message that begins with the database error text.
        if (refused) {
            QCOMPARE(sounds.played, QStringList());
            QCOMPARE(list->RowCount(), rowsBefore);
            QCOMPARE(contractCount(), before);
            QCOMPARE(dialogs.messages.size(), 1);
            QVERIFY(dialogs.messages.first().startsWith(LanguageModule::langDBError()));
            return;
        }
        QCOMPARE(sounds.played, QStringList{AddSound});
        QCOMPARE(list->RowCount(), rowsBefore + 1);
        // The new contract goes to the end and is not sorted in. With Sample there are four rows,
        // so it takes index 4, though by name it would stand between "Cover" and "Rent".
        QCOMPARE(w->selectedRow(), rowsBefore);
        QCOMPARE(list->Cell(rowsBefore), QStringLiteral("New contract|"));
        const qint64 id = Module1::VertragID;
        QCOMPARE(list->RowTag(rowsBefore), id);
        // 5 is the highest id in Sample, so the bound has a meaning only when those rows were
        // inserted.
        if (!emptyList)
            QVERIFY(id > 5);  // ids are never reused
        QCOMPARE(Module1::db()
                     .scalar(QStringLiteral("SELECT vbezeichnung FROM vertrag WHERE vID = ?"), {id})
                     .toString(),
                 QStringLiteral("New contract"));
        // The new contract is already stored, so adding it must not leave the window with changes
        // to save.
        QVERIFY(!w->ContentsChanged());
    }

    void copyNeedsOneSelectedRow() {
        Window2 *w = Window2::instance();
        SoundRecorder sounds;
        w->ContMenu1()->LBVertrag()->clearSelection();
        click(w, w->Toolbar11()->tbCopy);
        QCOMPARE(sounds.played, QStringList{WrongSound});
        QCOMPARE(w->InfoLine()->text(), QStringLiteral("No contractor selected"));
        QVERIFY(w->TimerInfoLine()->isActive());
        QCOMPARE(contractCount(), qint64(5));

        sounds.played.clear();
        // SelectVertrag() takes the contract id, not the row: id 4 is "Rent", which stands at
        // index 2 of the sorted list.
        w->SelectVertrag(4);
        click(w, w->Toolbar11()->tbCopy);
        QCOMPARE(sounds.played, QStringList());
        QCOMPARE(contractCount(), qint64(6));
        // The copy is the selected row afterwards, and its name is the old one with " Copy" added.
        QCOMPARE(w->ContMenu1()->LBVertrag()->Cell(w->selectedRow()).section('|', 0, 0),
                 QStringLiteral("Rent Copy"));
    }

    void deleteNeedsASelectedContract_data() {
        QTest::addColumn<qint64>("select");  // 0: no row
        QTest::addColumn<qint64>("vertragId");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("sound");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("left");
        QTest::newRow("no row selected") << qint64(0) << qint64(4) << true << WrongSound << 0 << 5;
        // A selected row is not enough. With the contract id at 0 the handler stops silently: no
        // sound, no question and nothing deleted.
        QTest::newRow("row but no contract id")
            << qint64(4) << qint64(0) << true << QString() << 0 << 5;
        QTest::newRow("answered No") << qint64(4) << qint64(4) << false << QString() << 1 << 5;
        QTest::newRow("answered Yes") << qint64(4) << qint64(4) << true << QString() << 1 << 4;
    }
    void deleteNeedsASelectedContract() {
        QFETCH(qint64, select);
        QFETCH(qint64, vertragId);
        QFETCH(bool, confirmed);
        QFETCH(QString, sound);
        QFETCH(int, questions);
        QFETCH(int, left);
        Window2 *w = Window2::instance();
        if (select)
            w->SelectVertrag(select);
        else
            w->ContMenu1()->LBVertrag()->clearSelection();
        // Set after the selection, so that the value from the data row holds whatever selecting
        // has left there.
        Module1::VertragID = vertragId;
        testsupport::DialogCatcher dialogs;
        // The answer is laid ready even where no question is expected; the number of questions
        // shows whether it was asked for.
        dialogs.answers = {confirmed ? Dialogs::Answer::Yes : Dialogs::Answer::No};
        SoundRecorder sounds;
        click(w, w->Toolbar11()->tbDelete);

        QCOMPARE(sounds.played, sound.isEmpty() ? QStringList() : QStringList{sound});
        QCOMPARE(dialogs.questions.size(), questions);
        QCOMPARE(contractCount(), qint64(left));
        if (!select) {
            // A status message like any other: it clears after its time.
            QCOMPARE(w->InfoLine()->text(), QStringLiteral("No contract selected"));
            QVERIFY(w->TimerInfoLine()->isActive());
        }
        // Holds for the "answered Yes" row alone. The 4 in the message is the id of "Rent" and has
        // nothing to do with the four contracts left.
        if (left == 4) {
            QVERIFY(!listed(w).contains(QStringLiteral("Rent")));
            QCOMPARE(w->InfoLine()->text(), QStringLiteral("Entry number 4 was deleted"));
        }
    }

    void filterItemShowsAndHidesTheFilterGroup() {
        Window2 *w = Window2::instance();
        Toolbar1 *toolbar = w->Toolbar11();
        ContMenu *pane = w->ContMenu1();
        VariableListBox *list = pane->LBVertrag();
        // Taken from the surrounding canvas because the list's own height changes with the filter.
        const int fullHeight = w->cvLeft()->height();
        QVERIFY(!pane->gbFilter()->isVisible());
        QCOMPARE(list->geometry(), QRect(0, 0, pane->width(), fullHeight));

        click(w, toolbar->tbFilter);
        QVERIFY(Module1::FilterContracts);
        QVERIFY(pane->gbFilter()->isVisible());
        // The group takes the upper 208 pixels and the list gives up just as many: at a full
        // height of 600 it would start at 208 and be 392 high.
        QCOMPARE(list->geometry(), QRect(0, 208, pane->width(), fullHeight - 208));
        // QIcon has no comparison, so both icons are drawn at the same size and their images
        // compared.
        QCOMPARE(toolbar->tbFilter->icon().pixmap(32).toImage(),
                 QIcon(VertragFilterOn32()).pixmap(32).toImage());

        // A partner chosen while the group shows filters at once.
        pane->pmVPartner()->setCurrentIndex(pane->pmVPartner()->findText(QStringLiteral("Safe")));
        // "Safe" is partner 2, to whom contracts 2 and 4 belong.
        QCOMPARE(listed(w), (QStringList{"Car", "Rent"}));
        QVERIFY(!PrintingModule::SQLFilter.isEmpty());

        // Hidden: all active contracts, the full height, the choice kept.
        click(w, toolbar->tbFilter);
        QVERIFY(!Module1::FilterContracts);
        QVERIFY(!pane->gbFilter()->isVisible());
        QCOMPARE(list->geometry(), QRect(0, 0, pane->width(), fullHeight));
        QCOMPARE(listed(w), (QStringList{"Car", "Cover", "Rent", "Vertigo"}));
        QCOMPARE(pane->pmVPartner()->currentText(), QStringLiteral("Safe"));
        QCOMPARE(toolbar->tbFilter->icon().pixmap(32).toImage(),
                 QIcon(VertragFilter32()).pixmap(32).toImage());

        // Shown again: the kept choice filters without being chosen anew.
        click(w, toolbar->tbFilter);
        QCOMPARE(listed(w), (QStringList{"Car", "Rent"}));
    }

    void clearFilterPutsEveryPopupOnItsFirstRow_data() {
        QTest::addColumn<bool>("loaded");
        QTest::newRow("data loaded: one refill") << true;
        QTest::newRow("data not loaded: no refill") << false;
    }
    void clearFilterPutsEveryPopupOnItsFirstRow() {
        QFETCH(bool, loaded);
        Window2 *w = Window2::instance();
        ContMenu *pane = w->ContMenu1();
        click(w, w->Toolbar11()->tbFilter);
        // The persons come once the window has drawn its first frame.
        QTRY_VERIFY(pane->pmPerson()->count() > 1);
        // findText() gives -1 for a missing entry, which would leave the popup without a choice;
        // hence the wait for the persons before this line.
        pane->pmPerson()->setCurrentIndex(pane->pmPerson()->findText(QStringLiteral("Ann")));
        pane->pmEinAusgaben()->setCurrentIndex(2);
        QCOMPARE(listed(w), (QStringList{"Cover", "Vertigo"}));
        // Written past the window, so the list can show this contract only if it is read from the
        // database again. That makes the refill visible.
        QVERIFY(Module1::db().execute(
            QStringLiteral("INSERT INTO vertrag (vID, vbezeichnung) VALUES (40, 'Added')")));

        Module1::DataLoaded = loaded;
        w->ClearFilter();
        for (QComboBox *popup :
             {pane->pmKategorie(), pane->pmVPartner(), pane->pmPerson(), pane->pmEinAusgaben()})
            QCOMPARE(popup->currentIndex(), 0);
        QVERIFY(PrintingModule::SQLFilter.isEmpty());
        QCOMPARE(listed(w).contains(QStringLiteral("Added")), loaded);
        // After a refill the four active contracts and "Added" are listed; without one the two of
        // "Ann" remain, although the filter is already empty.
        QCOMPARE(listed(w).size(), loaded ? 5 : 2);
        // The group and the item stay as they were.
        QVERIFY(pane->gbFilter()->isVisible());
        QVERIFY(Module1::FilterContracts);
        // init() does not touch DataLoaded, so it is put back here for the tests that follow.
        Module1::DataLoaded = true;
    }

    void sortSearchAndSpacingItemsDoNothing() {
        Window2 *w = Window2::instance();
        const QStringList before = listed(w);
        SoundRecorder sounds;
        // Five of the nine items are left: the three ToolItems, tbSort and tbSearch. Sorting and
        // searching start from the controls inside the last two, not from the toolbar handler.
        for (QAction *item : w->Toolbar11()->actions())
            if (item->objectName() != QLatin1String("tbAdd") &&
                !item->objectName().startsWith(QLatin1String("tbCopy")) &&
                item->objectName() != QLatin1String("tbDelete") &&
                item->objectName() != QLatin1String("tbFilter"))
                click(w, item);
        QCOMPARE(listed(w), before);
        QCOMPARE(sounds.played, QStringList());
        QCOMPARE(w->InfoLine()->text(), QString());
    }

    void searchFieldListsWhatBeginsWithTheText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("condition");
        const QStringList all{"Car", "Cover", "Rent", "Vertigo"};
        // "Old phone" (number "VER-1") is inactive.
        QTest::newRow("name, number or person, any case")
            << "ver" << QStringList{"Car", "Rent", "Vertigo"} << true;
        // The bound value is "tig%", with no percent sign in front, so "Vertigo" does not match
        // although it contains the text.
        QTest::newRow("only at the beginning") << "tig" << QStringList{} << true;
        QTest::newRow("apostrophe is a character") << "O'" << QStringList{} << true;
        // The text becomes "%o%", which finds an "o" anywhere: in the names "Cover" and "Vertigo"
        // and in "Bob", the person of "Rent". "Car" has none in its name, number or person.
        QTest::newRow("percent matches any run")
            << "%o" << QStringList{"Cover", "Rent", "Vertigo"} << true;
        QTest::newRow("the caption counts as empty") << "search contract" << all << false;
        QTest::newRow("empty") << "" << all << false;
    }
    void searchFieldListsWhatBeginsWithTheText() {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QFETCH(bool, condition);
        Window2 *w = Window2::instance();
        auto *field = itemControl<NSToolbarSearchField>(w->Toolbar11()->tbSearch);
        QVERIFY(field);
        // A search for "x" first, so that what the text below does shows.
        field->setText(QStringLiteral("x"));
        // Return searches without waiting for the pause, so the filter can be checked in the very
        // next line.
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(!Module1::SearchFilter.isEmpty());
        field->setText(text);
        // Typing searches after the pause. The text is bound at the three places, never part
        // of the statement.
        const QVariantList bound =
            condition ? QVariantList(3, QVariant(text + QStringLiteral("%"))) : QVariantList();
        // Waits in the event loop until the pause has run out, as Return is not pressed this time.
        // For "ver" the values are "ver%" three times; an empty text or the caption leaves none.
        QTRY_COMPARE(Module1::SearchFilter.values, bound);
        QCOMPARE(listed(w), names);
    }

    void searchFieldAtOpeningAndWhileTheFilterIsOn() {
        Window2 *w = Window2::instance();
        auto *field = itemControl<NSToolbarSearchField>(w->Toolbar11()->tbSearch);
        QVERIFY(field);
        QCOMPARE(field->text(), QString());
        QCOMPARE(field->minimumWidth(), 140);
        QCOMPARE(field->maximumWidth(), 300);
        // 20 high at least, as high as its text needs in the font in force.
        QVERIFY(field->height() >= std::max(20, field->minimumSizeHint().height()));

        click(w, w->Toolbar11()->tbFilter);
        const QStringList filtered = listed(w);
        SoundRecorder sounds;
        field->setText(QStringLiteral("ver"));
        QTest::keyClick(field, Qt::Key_Return);
        // The search is refused while the filter is on: the sound and the message tell the user,
        // and the list stays as filtered.
        QCOMPARE(sounds.played, QStringList{WrongSound});
        QCOMPARE(w->InfoLine()->text(), LanguageModule::langCannotUseSearch());
        QCOMPARE(listed(w), filtered);
        // Emptied while the filter is on: nothing is refilled, nothing said.
        sounds.played.clear();
        // The refusal's message may still be standing, so it is cleared by hand; a text found
        // below could then come only from the emptied field.
        w->InfoLine()->clear();
        field->clear();
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(Module1::SearchFilter.isEmpty());
        QCOMPARE(listed(w), filtered);
        QCOMPARE(sounds.played, QStringList());
        QCOMPARE(w->InfoLine()->text(), QString());
        // The refused search is remembered all the same, while the empty one adds nothing.
        QCOMPARE(field->recentSearches(), QStringList{"ver"});
    }

    void sortPopupOrdersTheList_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("Contract Name") << 1 << " ORDER BY vertrag.vbezeichnung ASC"
                                       << QStringList{"Car", "Cover", "Rent", "Vertigo"};
        // The numbers run A-9, B-2, N-3, ver-7; VER-1 belongs to the inactive contract.
        QTest::newRow("Contract Number") << 2 << " ORDER BY vertrag.vnummer ASC"
                                         << QStringList{"Car", "Cover", "Vertigo", "Rent"};
        // The dates are texts in year-month-day form, so text order is date order. "Cover" has
        // none and comes first as NULL.
        QTest::newRow("Termination Date") << 5 << " ORDER BY vertrag.k_termin ASC"
                                          << QStringList{"Cover", "Car", "Vertigo", "Rent"};
        // The caption row takes the ordering away. The contracts are then expected by id: 1, 2, 4
        // and 5.
        QTest::newRow("Select Sorting...")
            << 0 << "" << QStringList{"Vertigo", "Car", "Rent", "Cover"};
    }
    void sortPopupOrdersTheList() {
        QFETCH(int, entry);
        QFETCH(QString, order);
        QFETCH(QStringList, names);
        Window2 *w = Window2::instance();
        myNSPopUpButtonMBSSort *popup = w->myPopUpSort();
        QVERIFY(popup);
        QCOMPARE(itemControl<myNSPopUpButtonMBSSort>(w->Toolbar11()->tbSort), popup);
        QCOMPARE(popup->count(), 6);
        QCOMPARE(popup->currentText(), QStringLiteral("Select Sorting..."));
        // The tag equals the index, so the row numbers in the data stand for either.
        for (int j = 0; j < 6; ++j)
            QCOMPARE(popup->tag(j), qint64(j));
        QCOMPARE(popup->itemText(3), QStringLiteral("Contracted for person"));
        // Between 50 and 200 wide, and never narrower than its longest row needs, which
        // it shows whole whichever row is shown.
        QVERIFY(popup->minimumWidth() >= 50);
        // The upper limit gives way to the lower one: a minimum of 120 leaves 200, a minimum of
        // 230 raises it to 230.
        QCOMPARE(popup->maximumWidth(), std::max(200, popup->minimumWidth()));
        QVERIFY(popup->height() >= 20);
        for (int j = 0; j < 6; ++j) {
            // Changing the index in code does not emit activated(), so this walk through the rows
            // does not sort the list.
            popup->setCurrentIndex(j);
            const QStringList faults = testsupport::textRoomFaults(w, {"cvRemoveContact"});
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
        }

        popup->setCurrentIndex(entry);
        // Emitted by hand, because QComboBox sends it by itself only when a user chooses an entry.
        Q_EMIT popup->activated(entry);
        QCOMPARE(Module1::SQLOrderString, order);
        QCOMPARE(listed(w), names);
    }

    void itemsWithoutTheirCaptionGetNoControl() {
        Window2 *w = Window2::instance();
        Toolbar1 *toolbar = w->Toolbar11();
        myNSPopUpButtonMBSSort *popup = w->myPopUpSort();
        // The widget and the popup are remembered as pointers, so that a control built anew would
        // show, even one that looks the same.
        QWidget *searchPlace = toolbar->tbSearch->defaultWidget();
        toolbar->tbSearch->setText(QStringLiteral("elsewhere"));
        toolbar->tbSort->setText(QStringLiteral("elsewhere"));
        // Both calls find their item by its caption. As the captions have just been changed, they
        // must leave the items as they are.
        w->AddSearchField();
        w->AddPopUpSort();
        QCOMPARE(toolbar->tbSearch->defaultWidget(), searchPlace);
        QCOMPARE(w->myPopUpSort(), popup);
    }
};

// The moc file is included after the class because a Q_OBJECT class defined in a source file needs
// its generated code in the same translation unit.
PACTILO_TEST_CLASS(ToolbarTest)
#include "ToolbarTest.moc"
