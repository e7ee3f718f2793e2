/*
 * Drives the contractor window as a user would, with focus changes, key clicks and toolbar
 * actions, and checks the result in the widgets as well as in the database file. Before each test
 * init() rebuilds the rows and resets the globals in Module1. openWindow() then sets w, on which
 * select(), typeAndLeave() and press() depend, so a test calls it before any of them. Stored
 * values are read back over a second connection, so a comparison shows what reached the file
 * rather than what the window believes. Failing writes come from triggers set by refuse(), and
 * messages, questions and their answers pass through DialogCatcher.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>
#include <QStyle>
#include <QSyntaxHighlighter>
#include <QTextLayout>
#include <QtTest/QtTest>
#include "controls/Canvas.h"
#include "controls/SmallSplitter.h"
#include "controls/SystemBeep.h"

#include "contracts/ContDetails.h"
#include "contracts/ContMenu.h"
#include "controls/VariableListBox.h"
#include "core/DatabaseSetup.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/SupportMail.h"
#include "core/WebLinks.h"
#include "mainwindow/Window2.h"
#include "mainwindow/WindowToolbar.h"
#include "partners/WindowVPartner.h"
#include "platform/Database.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

namespace {

using testsupport::DialogCatcher;

// Partners 1 "Zeta", 2 "alpha & co", 3 "Acme" (every field), 4 with an empty name; contract 5
// (inactive) uses Acme, contract 6 uses Zeta.
void fillDatabase() {
    // Contracts are emptied before the partners and inserted after them, so no contract names a
    // partner that is not there. QVERIFY inside a helper like this ends only the helper; the
    // caller runs on, although the test is already marked as failed.
    QVERIFY(testsupport::freshDatabase(
        {"DELETE FROM vertrag", "DELETE FROM vpartner",
         "INSERT INTO vpartner (vpartner_id, vpartner_name, vort) VALUES (1, 'Zeta', 'Bern')",
         "INSERT INTO vpartner (vpartner_id, vpartner_name, vort) VALUES (2, 'alpha & co', "
         "'Berlin')",
         "INSERT INTO vpartner (vpartner_id, vpartner_name, vstrasse, vplz, vort, vland, "
         "vtelefon, vfax, vmail, vurl, berater, berater_telefon, berater_telefax, "
         "berater_email, berater_mobiltelefon, notes) VALUES (3, 'Acme', 'Main St 1', '10115', "
         "'Aachen', 'Germany', '030 1', '030 2', 'info@acme.example', 'acme.example', 'Ann', "
         "'030 3', '030 4', 'ann@acme.example', '0170 5', 'Line one\nLine \"two\" & more')",
         "INSERT INTO vpartner (vpartner_id, vpartner_name) VALUES (4, '')",
         "INSERT INTO vertrag (vID, vbezeichnung, vpartner_id, isinactive) VALUES (5, 'Old', 3, "
         "1)",
         "INSERT INTO vertrag (vID, vbezeichnung, vpartner_id, isinactive) VALUES (6, 'Power', "
         "1, 0)"}));
}

// A partner column as the file holds it, read over a connection of its own.
QVariant stored(qint64 id, const QString &column) {
    // A connection that fails yields a text no test expects, so the comparison breaks visibly
    // instead of passing on an empty value. Callers also rely on a null result, which
    // deleteAsksAndIsRefusedWhileUsed() takes to mean that the row is gone.
    platform::Database other;
    other.setDatabaseFile(Module1::DatabaseFilePath());
    if (!other.connect())
        return QStringLiteral("<no connection>");
    // SQL placeholders can bind values but not column names, so the column is put into the text
    // and only the id is bound. Pass fixed column names here.
    return other.scalar(QStringLiteral("SELECT %1 FROM vpartner WHERE vpartner_id = ?").arg(column),
                        {id});
}

// Counts rows in the file rather than in the list, so comparing it before and after an action
// catches a row that was written but not shown.
qint64 partnerCount() {
    platform::Database other;
    other.setDatabaseFile(Module1::DatabaseFilePath());
    other.connect();
    return other.scalar(QStringLiteral("SELECT COUNT(*) FROM vpartner")).toLongLong();
}

// Makes each later write of one kind on vpartner fail. refuse("UPDATE") creates refuse_UPDATE,
// which fires before an UPDATE and aborts it with a text the tests can look for. The statement is
// part of the trigger's name, so INSERT and DELETE can be refused side by side, but asking twice
// for the same one in a database would clash.
void refuse(const char *statement) {
    QVERIFY(Module1::db().execute(
        QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON vpartner BEGIN SELECT RAISE(ABORT, "
                       "'refused by fixture'); END")
            .arg(QString::fromLatin1(statement))));
}

// Keeps the order of the rows, so a comparison checks the sorting along with the names.
QStringList listed(WindowVPartner *w) {
    QStringList names;
    for (int r = 0; r < w->rows()->rowCount(); ++r)
        names << w->rows()->CellText(r);
    return names;
}

// Goes by the id in the row's tag, because names may repeat: two added partners are both called
// "New contractor". Gives -1 when no row has the id, which select() checks before it builds an
// index.
int rowOf(WindowVPartner *w, qint64 id) {
    for (int r = 0; r < w->rows()->rowCount(); ++r)
        if (w->rows()->RowTag(r)->VpartnerID == id)
            return r;
    return -1;
}

// Underlines every word, as the spell check does with the words it does not know.
class Underliner : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    // Formats set here go to the layout of the block and leave the text itself alone. That is the
    // case under test: the document is redrawn and may announce a change although nobody edited
    // it.
    void highlightBlock(const QString &text) override {
        QTextCharFormat underlined;
        underlined.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
        setFormat(0, int(text.size()), underlined);
    }
};

// Looks at the layouts, since a highlighter's formats do not appear in the character formats of
// the document. An empty block has none, so only an area with some text can give true.
bool underlined(QPlainTextEdit *area) {
    for (QTextBlock block = area->document()->begin(); block.isValid(); block = block.next())
        if (block.layout() && !block.layout()->formats().isEmpty())
            return true;
    return false;
}

// The list sits behind a function so that the opener in init(), a lambda without captures, can
// reach it. It lives for the whole run, hence the clear() before each test.
QList<QUrl> &opened() {
    static QList<QUrl> urls;
    return urls;
}

}  // namespace

// Qt Test runs init() and cleanup() around each test slot, and once per data row where a slot has
// a _data partner. The pointer w is set by openWindow() and not reset afterwards, so a slot that
// skipped the opening would work with the window of an earlier test.
class PartnersWindowTest : public QObject {
    Q_OBJECT
    WindowVPartner *w = nullptr;

    // Waits until the window is active because Qt gives a widget keyboard focus only in the active
    // window; the leave-saves and the tab tests depend on real focus changes.
    void openWindow() {
        Window2::instance();  // the details pane's partner popup follows every write
        w = WindowVPartner::instance();
        w->Show();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    // Replaces the selection with one whole row through the selection model, which tells the
    // window just as a click would. Selecting a row that is already selected changes nothing and
    // sends no signal, so clear the selection first to force another fill.
    void select(qint64 id) {
        const int row = rowOf(w, id);
        QVERIFY(row >= 0);
        w->ARListBoxVPartner->selectionModel()->select(
            w->rows()->index(row, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Types into a field as the user does, then leaves it for the list.
    void typeAndLeave(QWidget *field, const QString &text) {
        // The mouse reason matters: on Tab focus a QLineEdit selects its whole text and the typed
        // keys would replace it. This way they are added at the cursor, so "Road" followed by " 2"
        // becomes "Road 2".
        field->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, text);
        // Moving the focus to the list is what triggers the save. It runs within the focus change,
        // so callers can read the file on the next line.
        w->ARListBoxVPartner->setFocus(Qt::MouseFocusReason);
    }
    // Calls the window's handler directly, so the focus stays where it was and an edit in a field
    // is still pending when the action starts. Several tests need just that.
    void press(QAction *item) { w->ToolbarVPartner1_Action(item); }

private Q_SLOTS:
    // Runs once, ahead of the first openWindow(), which asks for the main window's instance.
    void initTestCase() { Window2::registerAsMainWindow(); }
    // The rows must be in place before a window opens and reads them. DataLoaded goes on because
    // neither a fill nor a save on leaving runs without it, and CurrentVPartner is cleared because
    // it is global and outlives the window.
    void init() {
        fillDatabase();
        Module1::DataLoaded = true;
        Module1::CurrentVPartner.reset();
        opened().clear();
        // Collects the addresses instead of starting a browser or mail program; returning true
        // reports to the caller that the opening worked.
        Module1::setUrlOpener([](const QUrl &url) {
            opened() << url;
            return true;
        });
    }
    // The windows close first, since closing can still store a pending edit: it then lands in the
    // database of the test that made it, before the next init() replaces the rows.
    void cleanup() {
        testsupport::closeAllWindows();
        Module1::setUrlOpener({});
    }

    void opensWithTheListInByteOrder() {
        Module1::CurrentVPartner = std::make_shared<VPartner>();  // left from an earlier opening
        openWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("Contractor"));
        QCOMPARE(w->centralWidget()->size(), QSize(790, 616));
        // Byte order puts capitals before small letters: 'A' is 65, 'Z' is 90 and 'a' is 97, so
        // "alpha & co" comes after "Zeta", and the empty name comes before them all. A sort that
        // ignores case would put "alpha & co" between "Acme" and "Zeta".
        QCOMPARE(listed(w), (QStringList{"", "Acme", "Zeta", "alpha & co"}));
        QVERIFY(w->ARListBoxVPartner->selectionModel()->selectedRows().isEmpty());
        QVERIFY(!w->CanvasDetails->isEnabled());
        QVERIFY(!w->GroupBoxAgent->isEnabled());
        QVERIFY(!w->GroupBoxNotes->isEnabled());
        QVERIFY(!Module1::CurrentVPartner);
        // The first two rows have different text colours. QColor built from a plain number ignores
        // the alpha part, so both values stand for opaque colours.
        QCOMPARE(w->rows()->data(w->rows()->index(0, 0), Qt::ForegroundRole).value<QColor>(),
                 QColor(0xFFFEFE));
        QCOMPARE(w->rows()->data(w->rows()->index(1, 0), Qt::ForegroundRole).value<QColor>(),
                 QColor(0xFEDA09));
        // Opening again brings the same window; no reload.
        QVERIFY(WindowVPartner::instance() == w);
    }

    void selectingShowsThePartner() {
        openWindow();
        Module1::DataLoaded = false;
        select(3);
        QCOMPARE(w->tfName->text(), QString());  // a fill runs only while DataLoaded is on
        Module1::DataLoaded = true;
        // Row 3 is already selected from the attempt with the flag off. Without this step the next
        // select(3) would change nothing and the partner would never be filled in.
        w->ARListBoxVPartner->clearSelection();
        select(3);
        // A fill has to leave the flag on; otherwise the following saves on leaving a field would
        // be skipped.
        QVERIFY(Module1::DataLoaded);
        QVERIFY(w->CanvasDetails->isEnabled() && w->GroupBoxAgent->isEnabled() &&
                w->GroupBoxNotes->isEnabled());
        QCOMPARE(Module1::VPartnerID, 3);
        // Compares pointers, not contents: the current partner must be the very object the list
        // row holds, so that an edit to one is seen in the other.
        QCOMPARE(Module1::CurrentVPartner, w->rows()->RowTag(rowOf(w, 3)));
        const QStringList shown{
            w->tfName->text(),        w->tfStrasse->text(),      w->tfPLZ->text(),
            w->tfOrt->text(),         w->tfLand->text(),         w->tfPhone->text(),
            w->tfFax->text(),         w->tfMail->text(),         w->tfURL->text(),
            w->tfBeraterName->text(), w->tfTelefon->text(),      w->tfTelefax->text(),
            w->tfBeraterMail->text(), w->tfMobiltelefon->text(), w->taNotes->toPlainText()};
        // Both lists follow the same order of fields, so a value shown in the wrong field fails as
        // well. Quotes, the ampersand and the line break in the notes must come through unchanged.
        QCOMPARE(shown,
                 (QStringList{"Acme", "Main St 1", "10115", "Aachen", "Germany", "030 1", "030 2",
                              "info@acme.example", "acme.example", "Ann", "030 3", "030 4",
                              "ann@acme.example", "0170 5", "Line one\nLine \"two\" & more"}));
        // Filling set no changed mark and completed nothing.
        QVERIFY(!w->ContentsChanged());
        // Clicking into the empty part of the list keeps the partner on show.
        w->ARListBoxVPartner->clearSelection();
        QCOMPARE(w->tfName->text(), QStringLiteral("Acme"));
        QCOMPARE(Module1::VPartnerID, 3);
        // The next partner keeps the country and notes until its own fill overwrites them.
        select(1);
        // Partner 1 was inserted without a country or notes, so both fields must turn blank;
        // leftovers would be "Germany" and the notes of Acme.
        QCOMPARE(w->tfLand->text(), QString());
        QCOMPARE(w->taNotes->toPlainText(), QString());
    }

    // The dictionary may come, or check again, while a partner is on show: no edit, no write.
    void spellCheckOfTheNotesMarksNothing() {
        openWindow();
        select(3);
        QVERIFY(!w->ContentsChanged());
        // A new highlighter does its first pass later, from the event loop, so the test has to
        // wait for the underlines. Checking the changed mark at once would prove nothing.
        auto *check = new Underliner(w->taNotes->document());
        QTRY_VERIFY_WITH_TIMEOUT(underlined(w->taNotes), testsupport::WorkTimeoutMs);
        QVERIFY(!w->ContentsChanged());
        // Unlike the first pass, this one runs before the call returns, so the mark can be checked
        // directly afterwards.
        check->rehighlight();
        QVERIFY(!w->ContentsChanged());
        // Emptied so that any message from a save caused by the focus passing through the notes
        // would show up in the comparison below.
        w->InfoLine->clear();
        w->taNotes->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(w->taNotes->hasFocus());
        w->ARListBoxVPartner->setFocus(Qt::MouseFocusReason);
        QCOMPARE(w->InfoLine->text(), QString());
        QCOMPARE(stored(3, "notes").toString(), QStringLiteral("Line one\nLine \"two\" & more"));
        QVERIFY(!w->ContentsChanged());
        // Typing still marks the partner changed.
        w->taNotes->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(w->taNotes, QStringLiteral("x"));
        QVERIFY(w->ContentsChanged());
        // The highlighter has the document as its parent and would otherwise go with it; deleting
        // it here takes it off the document while the window is still open.
        delete check;
    }

    // Each pair joins a control's object name, which findChild() looks up and which also names the
    // data row, with the column that must receive its text. A new stored field needs its pair here
    // and a place in the lists of selectingShowsThePartner().
    void leavingAFieldStoresIt_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("column");
        const char *table[][2] = {{"tfName", "vpartner_name"},
                                  {"tfStrasse", "vstrasse"},
                                  {"tfPLZ", "vplz"},
                                  {"tfOrt", "vort"},
                                  {"tfLand", "vland"},
                                  {"tfPhone", "vtelefon"},
                                  {"tfFax", "vfax"},
                                  {"tfMail", "vmail"},
                                  {"tfURL", "vurl"},
                                  {"tfBeraterName", "berater"},
                                  {"tfTelefon", "berater_telefon"},
                                  {"tfTelefax", "berater_telefax"},
                                  {"tfBeraterMail", "berater_email"},
                                  {"tfMobiltelefon", "berater_mobiltelefon"},
                                  {"taNotes", "notes"}};
        for (const auto &row : table)
            QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1]);
    }
    // Uses partner 2 because it has just a name and a city: for those the typed text follows
    // existing text, for the other fields it is the whole value. In the name field "alpha & co"
    // becomes "alpha & coZq&9", which also shows that the ampersand is stored as typed.
    void leavingAFieldStoresIt() {
        QFETCH(QString, field);
        QFETCH(QString, column);
        openWindow();
        select(2);
        QWidget *control = w->findChild<QWidget *>(field);
        QVERIFY(control);
        // Has to be read before the typing, as the check afterwards wants the old text still at
        // the start of the stored one.
        const QString before = stored(2, column).toString();
        // Leaving without an edit writes nothing.
        control->setFocus(Qt::MouseFocusReason);
        w->ARListBoxVPartner->setFocus(Qt::MouseFocusReason);
        QVERIFY(!w->ContentsChanged());
        typeAndLeave(control, QStringLiteral("Zq&9"));
        QVERIFY(stored(2, column).toString().endsWith(QLatin1String("Zq&9")));
        QVERIFY(stored(2, column).toString().startsWith(before));
        QVERIFY(!w->ContentsChanged());
        // The other columns keep their values.
        QCOMPARE(stored(2, field == QLatin1String("tfOrt") ? "vpartner_name" : "vort").toString(),
                 field == QLatin1String("tfOrt") ? QStringLiteral("alpha & co")
                                                 : QStringLiteral("Berlin"));
        // A name edit shows in the details pane's popup at once.
        if (field == QLatin1String("tfName")) {
            // The list row must change along with the popup, without the window being opened
            // again.
            QCOMPARE(w->rows()->CellText(rowOf(w, 2)), QStringLiteral("alpha & coZq&9"));
            ContDetails *d = Window2::instance()->ContDetails1();
            QVERIFY(d->cbVPartner->findText(QStringLiteral("alpha & coZq&9")) >= 0);
        }
    }

    void leaveSaveNeedsDataLoadedAndAStore() {
        openWindow();
        select(1);
        // With the flag off the leave saves nothing, but the text stays in the field and the
        // partner stays marked. The next leave, with the flag on, therefore stores "Road" and " 2"
        // together.
        Module1::DataLoaded = false;
        typeAndLeave(w->tfStrasse, QStringLiteral("Road"));
        QCOMPARE(stored(1, "vstrasse").toString(), QString());
        QVERIFY(w->ContentsChanged());
        Module1::DataLoaded = true;
        typeAndLeave(w->tfStrasse, QStringLiteral(" 2"));
        QCOMPARE(stored(1, "vstrasse").toString(), QStringLiteral("Road 2"));

        // A failed write says so and keeps the mark.
        refuse("UPDATE");
        // Must exist before the field is left, because the save runs inside the focus change and
        // reports its error there.
        DialogCatcher catcher;
        typeAndLeave(w->tfPLZ, QStringLiteral("999"));
        QCOMPARE(catcher.messages.size(), 1);
        QVERIFY(catcher.messages.first().startsWith(QLatin1String("Error: ")));
        QVERIFY(catcher.messages.first().contains(QLatin1String("refused by fixture")));
        QVERIFY(w->ContentsChanged());
        // Partner 1 has no postal code in the fixture, so an empty value means that nothing of
        // "999" got through.
        QCOMPARE(stored(1, "vplz").toString(), QString());
        // The full-row save fails the same way: no message in the status line.
        QTest::mouseMove(w->taNotes);
        w->Save();
        QCOMPARE(w->InfoLine->text(), QString());
        QVERIFY(w->ContentsChanged());
    }

    void completionOnTypingOnly() {
        openWindow();
        select(2);  // its city "Berlin" is shown by the program: nothing completes or marks
        QCOMPARE(w->tfOrt->text(), QStringLiteral("Berlin"));
        QVERIFY(!w->ContentsChanged());
        select(4);
        w->tfOrt->setFocus(Qt::MouseFocusReason);
        // After "b" both Berlin and Bern match, whatever the case, and Berlin comes first because
        // 'l' sorts before 'n'. The "E" replaces the selected rest, matches again, and the field
        // takes the stored spelling, "Berlin" rather than "bErlin".
        QTest::keyClicks(w->tfOrt, QStringLiteral("bE"));
        // The first word in the database's order, the untyped rest selected.
        QCOMPARE(w->tfOrt->text(), QStringLiteral("Berlin"));
        QCOMPARE(w->tfOrt->selectedText(), QStringLiteral("rlin"));
        QVERIFY(w->ContentsChanged());
        // Backspace removes the selected "rlin" and leaves "Be". Completing at that point would
        // put the rest straight back, and the user could never shorten the word.
        QTest::keyClick(w->tfOrt, Qt::Key_Backspace);
        QCOMPARE(w->tfOrt->text(), QStringLiteral("Be"));  // no completion after Backspace
        // The "r" completes to "Berlin" again with "lin" selected; the "n" then replaces that
        // rest, which gives "Bern", a full match with nothing left to add.
        QTest::keyClicks(w->tfOrt, QStringLiteral("rn"));
        QCOMPARE(w->tfOrt->text(), QStringLiteral("Bern"));
        // The name field and the notes have no words.
        w->tfName->setFocus(Qt::MouseFocusReason);
        // "Acme" is in the list and would be the obvious completion, so a lone "A" shows that
        // names are not offered.
        QTest::keyClicks(w->tfName, QStringLiteral("A"));
        QCOMPARE(w->tfName->text(), QStringLiteral("A"));
    }

    void notesMouseExitStoresTheRowAndRefreshesTheMainWindow() {
        Window2 *main = Window2::instance();
        Module1::DataLoaded = false;
        main->ContMenu1()->GetAllContracts();
        // Contract 6 belongs to partner 1, the one renamed below, so the contract list has a name
        // to refresh and a selection that the refresh could lose.
        main->ContMenu1()->SelectVertrag(6);
        Module1::DataLoaded = true;
        QCOMPARE(main->ContMenu1()->selectedRowCount(), 1);
        openWindow();
        select(1);
        // Typed, not left: the pointer leaving the notes stores everything.
        w->tfName->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(w->tfName, QStringLiteral("AAA"));
        // Set by code and never focused, as are the notes on the next line. Both must still be
        // stored, because this save writes the whole row and not just the field with the focus.
        w->tfStrasse->setText(QStringLiteral("Set Street"));
        w->taNotes->setPlainText(QStringLiteral("<b>notes</b>"));
        // Sending the event by hand stands in for the pointer, so the test does not depend on
        // where the real one is. sendEvent() delivers it before returning, which lets the object
        // live on the stack and be used again further down.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(w->taNotes, &leave);
        QCOMPARE(stored(1, "vpartner_name").toString(), QStringLiteral("ZetaAAA"));
        QCOMPARE(stored(1, "vstrasse").toString(), QStringLiteral("Set Street"));
        QCOMPARE(stored(1, "notes").toString(), QStringLiteral("<b>notes</b>"));
        QCOMPARE(w->InfoLine->text(),
                 QStringLiteral("Changes to the contractors 'ZetaAAA' were saved"));
        QVERIFY(!w->ContentsChanged());
        // The contract list shows the new name and keeps the contract chosen.
        QCOMPARE(main->ContMenu1()->selectedRowCount(), 1);
        QCOMPARE(Module1::VertragID, 6);
        // Checks the id behind the selected row as well as the number of selected rows: a refresh
        // that rebuilt the list and selected some other contract would still leave one row
        // selected.
        QCOMPARE(main->ContMenu1()->LBVertrag()->RowTag(main->ContMenu1()->selectedRow()), 6);
        QVERIFY(Module1::DataLoaded);
        // A later leave-save writes nothing older than the full save.
        typeAndLeave(w->tfPLZ, QStringLiteral("1"));
        QCOMPARE(stored(1, "notes").toString(), QStringLiteral("<b>notes</b>"));
        QCOMPARE(stored(1, "vstrasse").toString(), QStringLiteral("Set Street"));
        // Without a change the pointer leaving the notes does nothing.
        w->InfoLine->clear();
        QApplication::sendEvent(w->taNotes, &leave);
        QCOMPARE(w->InfoLine->text(), QString());
    }

    // The focus is still in the fax field when the window closes. The file is read as soon as
    // close() returns, so the edit has to be stored during the close and not later from the event
    // loop.
    void closingStoresAPendingEdit() {
        openWindow();
        select(1);
        w->tfFax->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(w->tfFax, QStringLiteral("12"));
        w->close();
        QCOMPARE(stored(1, "vfax").toString(), QStringLiteral("12"));
    }

    void linkIcons_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");  // "" = nothing opens
        QTest::addColumn<int>("beeps");         // a refused address beeps, an empty one does not
        QTest::newRow("empty web address") << "tfURL"
                                           << ""
                                           << "" << 0;
        QTest::newRow("bare host") << "tfURL"
                                   << "acme.example/a"
                                   << "http://acme.example/a" << 0;
        QTest::newRow("https in capitals") << "tfURL"
                                           << "HTTPS://Acme.example/x"
                                           << "https://acme.example/x" << 0;
        QTest::newRow("http kept") << "tfURL"
                                   << "http://acme.example"
                                   << "http://acme.example" << 0;
        QTest::newRow("a space in the address") << "tfURL"
                                                << "acme.example/a b"
                                                << "" << 1;
        QTest::newRow("other scheme") << "tfURL"
                                      << "javascript:alert(1)"
                                      << "" << 1;
        QTest::newRow("mail") << "tfMail"
                              << "info@acme.example"
                              << "mailto:info@acme.example" << 0;
        // In a mailto address a question mark starts header fields such as a subject, so text
        // after it would fill in more than the recipient.
        QTest::newRow("mail with a query") << "tfMail"
                                           << "a@b.example?subject=x"
                                           << "" << 1;
        // A comma separates recipients in a mailto address; the field stands for one address only.
        QTest::newRow("two addresses") << "tfMail"
                                       << "a@b.example,c@d.example"
                                       << "" << 1;
        QTest::newRow("empty mail") << "tfMail"
                                    << ""
                                    << "" << 0;
        // A plus sign is ordinary in the part before the @ and must reach the mail program as it
        // is, neither refused nor encoded.
        QTest::newRow("agent mail") << "tfBeraterMail"
                                    << "ann+x@acme.example"
                                    << "mailto:ann+x@acme.example" << 0;
    }
    void linkIcons() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(int, beeps);
        openWindow();
        select(3);
        int beeped = 0;
        SystemBeep::setHandler([&beeped] { ++beeped; });
        // The handler refers to the local counter, so it has to be taken out before the counter
        // goes. The guard is declared after the counter and is therefore destroyed first, also
        // when a failed check leaves the test early.
        const auto restoreBeep = qScopeGuard([] { SystemBeep::setHandler({}); });
        auto *line = w->findChild<QLineEdit *>(field);
        // Setting the text by code is enough, as the icon handlers read what the field shows. The
        // stored address is compared at the end to prove that a click on an icon saves nothing.
        line->setText(text);
        if (field == QLatin1String("tfURL"))
            w->cvURL_MouseDown();
        else if (field == QLatin1String("tfMail"))
            w->cvMail_MouseDown();
        else
            w->cvMail1_MouseDown();
        if (expected.isEmpty()) {
            QVERIFY(opened().isEmpty());
        } else {
            QCOMPARE(opened().size(), 1);
            QCOMPARE(opened().first().toString(QUrl::FullyEncoded), expected);
        }
        QCOMPARE(beeped, beeps);
        QCOMPARE(stored(3, "vurl").toString(), QStringLiteral("acme.example"));  // nothing saved
    }

    void addTwiceAndAfterAnUnleftEdit() {
        openWindow();
        select(1);
        w->tfOrt->setFocus(Qt::MouseFocusReason);
        // No city starts with "Bernx", so nothing is completed and the field holds exactly
        // "Bernxq". The focus stays in it, and Add has to store the edit before it moves to the
        // new partner.
        QTest::keyClicks(w->tfOrt, QStringLiteral("xq"));
        w->InfoLine->setText(QStringLiteral("old"));
        press(w->ToolbarVPartner1->tbContractorAdd);
        QCOMPARE(stored(1, "vort").toString(), QStringLiteral("Bernxq"));  // stored first
        const qint64 first = Module1::VPartnerID;
        // The fixture's highest id is 4, so a larger one can only come from the row just added.
        QVERIFY(first > 4);
        QCOMPARE(stored(first, "vpartner_name").toString(), QStringLiteral("New contractor"));
        QCOMPARE(w->InfoLine->text(), QString());
        press(w->ToolbarVPartner1->tbContractorAdd);
        const qint64 second = Module1::VPartnerID;
        QVERIFY(second != first);
        // Both new partners have the same name. Selecting by name could pick the first one, which
        // is why the selected row is compared with the one found by id.
        QCOMPARE(listed(w).count(QStringLiteral("New contractor")), 2);
        // The row just added is selected, found by its id.
        QCOMPARE(w->ARListBoxVPartner->selectionModel()->selectedRows().first().row(),
                 rowOf(w, second));
        QCOMPARE(Module1::CurrentVPartner->VpartnerID, second);
        QCOMPARE(w->tfName->text(), QStringLiteral("New contractor"));
        // The partner popup offers it.
        QVERIFY(Window2::instance()->ContDetails1()->cbVPartner->findData(second) >= 0);
    }

    // The copy is made from the fields on show, so the street with its edit still pending goes in
    // as "Main St 1 b". Country and notes are not taken over; Acme has both, so the empty columns
    // of the copy show this.
    void duplicateCopiesWhatIsShown() {
        openWindow();
        select(3);
        w->tfStrasse->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(w->tfStrasse, QStringLiteral(" b"));  // not left
        const qint64 before = partnerCount();
        press(w->ToolbarVPartner1->tbContractorCopy);
        QCOMPARE(partnerCount(), before + 1);
        const int row = rowOf(w, Module1::CurrentVPartner->VpartnerID);
        QCOMPARE(w->rows()->CellText(row), QStringLiteral("Acme Copy"));
        const qint64 copy = Module1::CurrentVPartner->VpartnerID;
        QCOMPARE(stored(copy, "vstrasse").toString(), QStringLiteral("Main St 1 b"));
        QCOMPARE(stored(copy, "berater_mobiltelefon").toString(), QStringLiteral("0170 5"));
        QCOMPARE(stored(copy, "vmail").toString(), QStringLiteral("info@acme.example"));
        QVERIFY(stored(copy, "vland").toString().isEmpty());
        QVERIFY(stored(copy, "notes").toString().isEmpty());
        // The message names the partner that was copied, "Acme", and not the new "Acme Copy".
        QCOMPARE(w->InfoLine->text(), QStringLiteral("Category 'Acme' added"));
        QCOMPARE(w->ARListBoxVPartner->selectionModel()->selectedRows().first().row(), row);
        QVERIFY(!w->ContentsChanged());
        // An empty name gives " Copy".
        select(4);
        press(w->ToolbarVPartner1->tbContractorCopy);
        QCOMPARE(Module1::CurrentVPartner->Name, QStringLiteral(" Copy"));
    }

    // The values are the object names of the toolbar actions, by which the test finds them.
    void refusalsWithoutASelection_data() {
        QTest::addColumn<QString>("item");
        QTest::newRow("copy") << "tbContractorCopy";
        QTest::newRow("delete") << "tbContractorDelete";
    }
    void refusalsWithoutASelection() {
        QFETCH(QString, item);
        openWindow();
        select(2);
        // Clearing the selection leaves the partner's fields and Module1::VPartnerID as they were.
        // The refusal must therefore go by the selected row; going by the id would copy or delete
        // partner 2.
        w->ARListBoxVPartner->clearSelection();
        const qint64 before = partnerCount();
        int beeps = 0;
        SystemBeep::setHandler([&beeps] { ++beeps; });
        const auto restoreBeep = qScopeGuard([] { SystemBeep::setHandler({}); });
        DialogCatcher catcher;
        press(w->ToolbarVPartner1->findChild<QAction *>(item));
        QCOMPARE(beeps, 1);
        QCOMPARE(w->InfoLine->text(), QStringLiteral("No contractor selected"));
        QCOMPARE(partnerCount(), before);
        // Both refusals stay out of the user's way: one beep and a line of status text, with no
        // dialog to close.
        QVERIFY(catcher.messages.isEmpty() && catcher.questions.isEmpty());
    }

    // Goes through the three outcomes in turn: refused because a contract uses the partner,
    // declined by the user, and carried out. A partner in use is turned down before the question
    // is asked, and inactive contracts count as use.
    void deleteAsksAndIsRefusedWhileUsed() {
        openWindow();
        {
            // Used by an inactive contract: refused.
            select(3);
            DialogCatcher catcher;
            press(w->ToolbarVPartner1->tbContractorDelete);
            QCOMPARE(catcher.messages,
                     QStringList{"The contractor <Acme> cannot be deleted!\nThis contractor "
                                 "partner is contained in other contracts"});
            QVERIFY(catcher.questions.isEmpty());
            QCOMPARE(stored(3, "vpartner_name").toString(), QStringLiteral("Acme"));
        }
        select(2);
        // The main window wrote another id meanwhile: the partner on show is deleted.
        Module1::VPartnerID = 1;
        {
            DialogCatcher catcher;
            // Answers are queued before the press, because the question is asked and answered
            // while press() is still running.
            catcher.answers = {Dialogs::Answer::No};
            press(w->ToolbarVPartner1->tbContractorDelete);
            QCOMPARE(catcher.askedQuestions.size(), 1);
            QCOMPARE(catcher.askedQuestions.first().text,
                     QStringLiteral("Should the contractor really be deleted?"));
            QCOMPARE(catcher.askedQuestions.first().detail, QStringLiteral("alpha & co"));
            QCOMPARE(catcher.askedQuestions.first().title,
                     QStringLiteral("Should the contractor really be deleted?"));
            QCOMPARE(catcher.askedQuestions.first().icon, Dialogs::Question::Icon::Question);
            QCOMPARE(stored(2, "vpartner_name").toString(), QStringLiteral("alpha & co"));
        }
        {
            DialogCatcher catcher;
            catcher.answers = {Dialogs::Answer::Yes};
            press(w->ToolbarVPartner1->tbContractorDelete);
        }
        // Null means that the row is gone. Partner 1, whose id stands in Module1::VPartnerID, must
        // still be there, and the status text names id 2.
        QVERIFY(stored(2, "vpartner_name").isNull());
        QCOMPARE(stored(1, "vpartner_name").toString(), QStringLiteral("Zeta"));
        QCOMPARE(w->InfoLine->text(), QStringLiteral("Entry number 2 was deleted"));
        QVERIFY(!Module1::CurrentVPartner);
        QVERIFY(w->ARListBoxVPartner->selectionModel()->selectedRows().isEmpty());
        QVERIFY(!listed(w).contains(QStringLiteral("alpha & co")));
        QCOMPARE(Window2::instance()->ContDetails1()->cbVPartner->findData(qint64(2)), -1);

        // With no partner on show nothing can be typed that no partner would keep.
        const QList<QWidget *> parts{w->CanvasDetails, w->GroupBoxAgent, w->GroupBoxNotes};
        for (QWidget *part : parts)
            QVERIFY(!part->isEnabled());
        // The keys are sent straight to the controls without giving them the focus. As the parts
        // around them are disabled, both must drop the keys and stay empty.
        QTest::keyClicks(w->tfName, QStringLiteral("typed"));
        QTest::keyClicks(w->taNotes, QStringLiteral("typed"));
        QCOMPARE(w->tfName->text(), QString());
        QCOMPARE(w->taNotes->toPlainText(), QString());
        select(1);
        for (QWidget *part : parts)
            QVERIFY(part->isEnabled());
    }

    void failedWritesChangeNothing() {
        openWindow();
        select(1);
        const qint64 before = partnerCount();
        // This one trigger covers both actions below, since Add and Copy each insert a row. They
        // report the failure with different openings, "Error: " and "Database error: ".
        refuse("INSERT");
        {
            DialogCatcher catcher;
            press(w->ToolbarVPartner1->tbContractorAdd);
            QCOMPARE(catcher.messages.size(), 1);
            QVERIFY(catcher.messages.first().startsWith(QLatin1String("Error: ")));
        }
        // The form still shows Zeta and the id is still 1, so nothing may be switched to the new
        // partner until its insert has succeeded.
        QCOMPARE(w->tfName->text(), QStringLiteral("Zeta"));
        QCOMPARE(Module1::VPartnerID, 1);
        {
            DialogCatcher catcher;
            press(w->ToolbarVPartner1->tbContractorCopy);
            QCOMPARE(catcher.messages.size(), 1);
            QVERIFY(catcher.messages.first().startsWith(QLatin1String("Database error: ")));
        }
        QCOMPARE(partnerCount(), before);
        QCOMPARE(w->tfName->text(), QStringLiteral("Zeta"));
        // Copy announces its success in this line, so it must stay empty after a failure.
        QCOMPARE(w->InfoLine->text(), QString());
        QCOMPARE(Module1::CurrentVPartner->VpartnerID, 1);

        // Delete: unused partner 2, the delete refused by the database.
        select(2);
        refuse("DELETE");
        {
            DialogCatcher catcher;
            // Saying Yes is needed to reach the database at all; with No the trigger would never
            // be tested. This failure is reported in the status line.
            catcher.answers = {Dialogs::Answer::Yes};
            press(w->ToolbarVPartner1->tbContractorDelete);
        }
        QVERIFY(w->InfoLine->text().startsWith(QLatin1String("DB Error:")));
        QVERIFY(w->InfoLine->text().contains(QLatin1String("refused by fixture")));
        QCOMPARE(stored(2, "vpartner_name").toString(), QStringLiteral("alpha & co"));
        QCOMPARE(w->tfName->text(), QStringLiteral("alpha & co"));
        QCOMPARE(w->ARListBoxVPartner->selectionModel()->selectedRows().first().row(), rowOf(w, 2));
        // A count that cannot be read refuses too.
        QVERIFY(Module1::db().execute(QStringLiteral("ALTER TABLE vertrag RENAME TO vertrag_old")));
        {
            // Partner 2 is unused, but with the contract table renamed that cannot be found out,
            // and the answer must be treated as a refusal. The DELETE trigger is still active and
            // would keep the row in any case, so it is the missing question that shows the action
            // stopped at the count.
            DialogCatcher catcher;
            catcher.answers = {Dialogs::Answer::Yes};
            press(w->ToolbarVPartner1->tbContractorDelete);
            QVERIFY(catcher.questions.isEmpty());
        }
        QVERIFY(w->InfoLine->text().startsWith(QLatin1String("DB Error:")));
        QCOMPARE(stored(2, "vpartner_name").toString(), QStringLiteral("alpha & co"));
    }

    // Compares nothing: it writes pictures for a person to look at and is skipped unless the
    // environment variable names a folder.
    void screenshots() {
        const QString dir = qEnvironmentVariable("PACTILO_SCREENSHOTS");
        if (dir.isEmpty())
            QSKIP("PACTILO_SCREENSHOTS names no folder");
        // Thirty long lines here and forty more partners below overfill the notes and the list, so
        // the pictures show both with more content than fits.
        QString notes;
        for (int i = 0; i < 30; ++i)
            notes +=
                QStringLiteral("Line %1 of long notes & more text that wraps around the area. ")
                    .arg(i);
        QVERIFY(Module1::db().execute(
            QStringLiteral("UPDATE vpartner SET notes = ? WHERE vpartner_id = 3"), {notes}));
        for (int i = 0; i < 40; ++i)
            QVERIFY(Module1::db().execute(
                QStringLiteral("INSERT INTO vpartner (vpartner_name) VALUES (?)"),
                {QStringLiteral("Partner %1 & Co").arg(i)}));
        // The palette is set before the window opens, and the window is closed at the end of each
        // pass so that the dark pass opens it afresh.
        for (const bool dark : {false, true}) {
            QPalette palette = QApplication::style()->standardPalette();
            if (dark) {
                palette.setColor(QPalette::Window, QColor(0x202020));
                palette.setColor(QPalette::WindowText, Qt::white);
                palette.setColor(QPalette::Base, QColor(0x2a2a2a));
                palette.setColor(QPalette::Text, Qt::white);
                palette.setColor(QPalette::Button, QColor(0x303030));
                palette.setColor(QPalette::ButtonText, Qt::white);
            }
            QApplication::setPalette(palette);
            openWindow();
            select(3);
            // Gives the event loop time to lay out and paint the window before it is grabbed.
            QTest::qWait(100);
            w->grab().save(dir + (dark ? "/partners-dark.png" : "/partners.png"));
            w->close();
        }
        // The palette belongs to the whole application and would stay dark for the tests that
        // follow.
        QApplication::setPalette(QApplication::style()->standardPalette());
    }

    // Walks Qt's focus chain by hand, passing over widgets at which Tab would not stop: those
    // without the tab bit in their policy, disabled ones and hidden ones. Fifteen stops are noted
    // but just the first fourteen compared. The agent's fax field comes after the mobile number,
    // unlike in the column table above.
    void tabChainAndFocus() {
        openWindow();
        select(1);
        QStringList order;
        w->tfName->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 15; ++i) {
            order << QApplication::focusWidget()->objectName();
            QWidget *next = QApplication::focusWidget()->nextInFocusChain();
            while (!(next->focusPolicy() & Qt::TabFocus) || !next->isEnabled() ||
                   !next->isVisible())
                next = next->nextInFocusChain();
            next->setFocus(Qt::TabFocusReason);
        }
        QCOMPARE(order.mid(0, 14),
                 (QStringList{"tfName", "tfStrasse", "tfPLZ", "tfOrt", "tfLand", "tfPhone", "tfFax",
                              "tfMail", "tfURL", "tfBeraterName", "tfTelefon", "tfBeraterMail",
                              "tfMobiltelefon", "tfTelefax"}));
        // The link icons and the splitter do not accept focus themselves, neither by Tab nor by
        // click. The casts give the list one common pointer type, without which it would not
        // compile.
        for (QWidget *noFocus :
             {static_cast<QWidget *>(w->cvURL), static_cast<QWidget *>(w->cvMail),
              static_cast<QWidget *>(w->cvMail1), static_cast<QWidget *>(w->SmallSplitter1)})
            QCOMPARE(noFocus->focusPolicy(), Qt::NoFocus);
    }

    // Tab and Shift+Tab, as the keyboard sends them, pass through the list without moving its
    // selection: from the notes, which type no tab, to the list, on to the name field, and back.
    void tabKeyPassesThroughTheList() {
        openWindow();
        select(1);
        const int row = rowOf(w, 1);
        w->taNotes->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w->taNotes->hasFocus());
        // Hides the member press() within this test. It sends the key to whichever widget has the
        // focus and returns the name of the one that has it afterwards, or an empty text if none
        // does. Shift+Tab has a key code of its own in Qt, Key_Backtab, and comes with the Shift
        // modifier.
        const auto press = [](int key) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                            key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            return QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                               : QString();
        };
        // Kept to show that Tab moved the focus and put no tab character into the notes.
        const QString notes = w->taNotes->toPlainText();
        QCOMPARE(press(Qt::Key_Tab), QStringLiteral("ARListBoxVPartner"));
        QCOMPARE(w->taNotes->toPlainText(), notes);
        QCOMPARE(press(Qt::Key_Tab), QStringLiteral("tfName"));
        QCOMPARE(press(Qt::Key_Backtab), QStringLiteral("ARListBoxVPartner"));
        QCOMPARE(press(Qt::Key_Backtab), QStringLiteral("taNotes"));
        // The list had the focus twice on the way, once in each direction, and either visit could
        // have moved the selection or filled in another partner.
        const QModelIndexList selected = w->ARListBoxVPartner->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().row(), row);
        QCOMPARE(w->tfName->text(), QStringLiteral("Zeta"));
    }

    // Every field and the notes are in the desktop's font, also inside the group boxes, whose
    // captions are 10 points and whose labels 11.
    void fieldsTakeTheDesktopFont() {
        const QFont before = QApplication::font();
        // The font applies to the whole application, so it is put back even when a check fails and
        // leaves the test early.
        const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
        QFont desktop = before;
        // 13 differs from the 10 points of the group boxes and the 11 of their labels, so a field
        // that inherited its box's font would be noticed. It must be set before the window is
        // built to count as the desktop's font.
        desktop.setPointSize(13);
        QApplication::setFont(desktop);
        openWindow();
        for (QWidget *field : w->findChildren<QWidget *>()) {
            if (!qobject_cast<QLineEdit *>(field) && !qobject_cast<QPlainTextEdit *>(field))
                continue;
            if (field->objectName().isEmpty())
                continue;  // inside another control
            QVERIFY2(field->font().pointSizeF() == 13.0,
                     qPrintable(field->objectName() + QStringLiteral(": ") +
                                QString::number(field->font().pointSizeF())));
        }
        QCOMPARE(w->GroupBoxAgent->font().pointSizeF(), 10.0);
        QCOMPARE(w->GroupBoxNotes->font().pointSizeF(), 10.0);
        QCOMPARE(w->lbAgentMobil->font().pointSizeF(), 11.0);
        // This label has no size of its own and follows the desktop font, in contrast to
        // lbAgentMobil above.
        QCOMPARE(w->lbStrasse->font().pointSizeF(), 13.0);
    }
};

PACTILO_TEST_CLASS(PartnersWindowTest)
#include "PartnersWindowTest.moc"
