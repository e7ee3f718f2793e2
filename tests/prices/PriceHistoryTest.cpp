#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest/QtTest>

#include "PriceFixture.h"
#include "controls/SegmentedButtons.h"
#include "importexport/wExport.h"
#include "mainwindow/WindowState.h"
#include "mainwindow/WindowToolbar.h"
#include "prices/PriceEntryDialogs.h"
#include "prices/wPreisGrafik.h"
#include "prices/wPreisHistory.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {

using testsupport::DialogCatcher;
using testsupport::FakeMainWindow;

wPreisHistory *openWindow() {
    wPreisHistory *w = wPreisHistory::instance();
    w->Show();
    return w;
}

// The contract column from top to bottom. Comparing it with a list checks the content, the order
// and the number of rows in one step.
QStringList names(wPreisHistory *w) {
    QStringList out;
    for (int r = 0; r < w->rows()->rowCount(); ++r)
        out << w->rows()->cell(r, 0);
    return out;
}

// Includes the first row "All", so a contract's position here is one higher than its place among
// the sorted names.
QStringList popup(wPreisHistory *w) {
    QStringList out;
    for (int r = 0; r < w->pmContracts()->count(); ++r)
        out << w->pmContracts()->itemText(r);
    return out;
}

// Selects through the view, so the window reacts as it does to a user's click and sets
// Module1::CurrentPH.
void select(wPreisHistory *w, int row) {
    w->LBVertrag()->selectRow(row);
}

// Charts are found among the application's top-level widgets, as several can be open at once.
// Hidden ones are left out.
QList<wPreisGrafik *> chartWindows() {
    QList<wPreisGrafik *> out;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *c = qobject_cast<wPreisGrafik *>(top); c && c->isVisible())
            out << c;
    return out;
}

// Expected dates come from the program's own function, so the tests do not fix the look of a short
// date.
QString shortDate(int y, int m, int d) {
    return Texts::shortDate(QDate(y, m, d));
}

}  // namespace

// Unless a test filters the list, row 0 is Verona 0.50 of 2017, row 1 Verona 1,234.50 of 2019, row
// 2 vertex, row 3 "All", row 4 O'Brien & Co and row 5 Zeta_x. Popup positions differ: 0 is the
// "All" row, 1 contract 3, 2 O'Brien & Co, 3 Verona, 4 Zeta_x, 5 vertex.
class PriceHistoryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { fixture::englishMoney(); }
    void init() { fixture::priceHistory(); }
    void cleanup() {
        testsupport::closeAllWindows();
        // Without this, a test that expects no current entry, such as the first double click
        // below, would find the previous test's entry.
        Module1::CurrentPH.reset();
    }

    void opensWithEveryEntryAndEveryContract() {
        wPreisHistory *w = openWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("Price history"));
        // Grouped by contract id, then by date; entries of contracts without a row are left out.
        QCOMPARE(names(w),
                 (QStringList{"Verona", "Verona", "vertex", "All", "O'Brien & Co", "Zeta_x"}));
        QCOMPARE(w->rows()->headings(), (QStringList{"Contract", "Fee", "Date"}));
        // The popup: "All", then the names in the database's text order, inactive ones too.
        QCOMPARE(popup(w),
                 (QStringList{"All", "All", "O'Brien & Co", "Verona", "Zeta_x", "vertex"}));
        QCOMPARE(w->pmContracts()->currentIndex(), 0);
        // The popup rows carry the contract id as item data. The first row has none, which tells
        // it apart from contract 3 of the same name.
        QCOMPARE(w->pmContracts()->itemData(3).toLongLong(), 1);
        QVERIFY(!w->pmContracts()->itemData(0).isValid());
        QVERIFY(Module1::DataLoaded);
    }

    void priceAndDateCells() {
        wPreisHistory *w = openWindow();
        PriceListModel *rows = w->rows();
        QCOMPARE(rows->cell(0, 1), QStringLiteral("0.50 €"));
        QCOMPARE(rows->cell(0, 2), shortDate(2017, 1, 2));
        QCOMPARE(rows->cell(1, 1), QStringLiteral("1,234.50 €"));
        QCOMPARE(rows->cell(1, 2), shortDate(2019, 5, 3));
        // An empty or unreadable datum: an empty cell, and an entry without a date.
        QCOMPARE(rows->cell(4, 2), QString());
        QCOMPARE(rows->cell(5, 2), QString());
        QVERIFY(!rows->entry(5)->datum.isValid());
        // The fee column alone is tested for right alignment; the contract column gives no value
        // and so leaves the choice to the view.
        QCOMPARE(rows->data(rows->index(0, 1), Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignRight | Qt::AlignVCenter));
        QVERIFY(!rows->data(rows->index(0, 0), Qt::TextAlignmentRole).isValid());
        const std::shared_ptr<PreisHistorie> first = rows->entry(1);
        QCOMPARE(first->vertrag_id, 1);
        QCOMPARE(first->preis, 1234.5);
        QCOMPARE(first->vertrag_name, QStringLiteral("Verona"));
        // The entry keeps the time of day that the cell leaves out, so it is not lost when the
        // entry is saved again.
        QCOMPARE(first->datum, QDateTime(QDate(2019, 5, 3), QTime(10, 0)));
    }

    // Stored datums as the list reads them: the local date and time they name, or no date.
    void storedDatums_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDateTime>("datum");
        QTest::newRow("date and time")
            << "2019-05-03 10:20:30" << QDateTime(QDate(2019, 5, 3), QTime(10, 20, 30));
        // The fraction is dropped and not rounded: 30.250 seconds become 30.
        QTest::newRow("fraction of a second after it")
            << "2019-05-03 10:20:30.250" << QDateTime(QDate(2019, 5, 3), QTime(10, 20, 30));
        // startOfDay() and not 00:00, because in some time zones a clock change skips midnight.
        QTest::newRow("date only") << "2020-02-29" << QDate(2020, 2, 29).startOfDay();
        QTest::newRow("empty") << "" << QDateTime();
        // Impossible dates and times are refused and not carried over: February 30 does not become
        // March 2, and hour 24 does not become the next day.
        QTest::newRow("no day like it") << "2019-02-30 10:00:00" << QDateTime();
        QTest::newRow("hour 24") << "2019-05-03 24:00:00" << QDateTime();
        QTest::newRow("cut time") << "2019-05-03 10:00" << QDateTime();
        QTest::newRow("T between") << "2019-05-03T10:00:00" << QDateTime();
        QTest::newRow("letters") << "2019-05-03 1a:00:00" << QDateTime();
        // Arabic-Indic digits for 10. Qt counts them as digits as well, so the reader has to
        // accept 0 to 9 alone.
        QTest::newRow("other digits")
            << QString::fromUtf8("2019-05-03 \u0661\u0660:00:00") << QDateTime();
        QTest::newRow("other order") << "03.05.2019" << QDateTime();
    }
    void storedDatums() {
        QFETCH(QString, stored);
        QFETCH(QDateTime, datum);
        const QDateTime read = PriceCells::parseStored(stored);
        QCOMPARE(read.isValid(), datum.isValid());
        // The list's reader gives the same date, its cell the date's text.
        QString text = QStringLiteral("left from before");
        // The text starts with old content on purpose: for an unreadable datum the reader must
        // clear it, or a row could show the date of the row before.
        const QDateTime listed = PriceCells::StoredDatums(QLocale()).read(stored, text);
        QCOMPARE(listed.isValid(), datum.isValid());
        QCOMPARE(text, datum.isValid() ? Texts::shortDate(datum.date()) : QString());
        if (!datum.isValid())
            return;
        // Equal QDateTime values name the same moment, even in different time zones. Date and time
        // are compared too, so that a value held in UTC would be noticed.
        QCOMPARE(listed, datum);
        QCOMPARE(listed.date(), datum.date());
        QCOMPARE(listed.time(), datum.time());
        QCOMPARE(read, datum);
        QCOMPARE(read.date(), datum.date());
        QCOMPARE(read.time(), datum.time());
        // Saved back, it is the same text.
        QCOMPARE(read.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                 datum.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }

    // The prefix "cnone" and an empty prefix both mean no name filter, and id 0 means no contract
    // filter. With both set, an entry has to meet both: "All" with contract 1 lists nothing, as
    // contract 1 is Verona.
    void filterForms_data() {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("all") << "cnone" << qint64(0)
                             << QStringList{"Verona", "Verona",       "vertex",
                                            "All",    "O'Brien & Co", "Zeta_x"};
        QTest::newRow("one contract") << "cnone" << qint64(2) << QStringList{"vertex"};
        QTest::newRow("prefix any case")
            << "ver" << qint64(0) << QStringList{"Verona", "Verona", "vertex"};
        QTest::newRow("prefix and contract")
            << "VER" << qint64(1) << QStringList{"Verona", "Verona"};
        QTest::newRow("prefix not of contract") << "All" << qint64(1) << QStringList{};
        QTest::newRow("empty prefix") << "" << qint64(2) << QStringList{"vertex"};
        QTest::newRow("apostrophe") << "O'B" << qint64(0) << QStringList{"O'Brien & Co"};
        // The prefix works as a LIKE pattern: "_" stands for one character and "%" for any run of
        // them. So "%x" finds names that contain an x, here vertex and Zeta_x.
        QTest::newRow("wildcard") << "_eta" << qint64(0) << QStringList{"Zeta_x"};
        QTest::newRow("percent") << "%x" << qint64(0) << QStringList{"vertex", "Zeta_x"};
        QTest::newRow("no name") << "Q" << qint64(0) << QStringList{};
        QTest::newRow("no prices") << "cnone" << qint64(99) << QStringList{};
    }
    void filterForms() {
        QFETCH(QString, prefix);
        QFETCH(qint64, id);
        QFETCH(QStringList, listed);
        DialogCatcher dialogs;
        wPreisHistory *w = openWindow();
        w->ShowContractsHistory(prefix, id);
        QCOMPARE(names(w), listed);
        // An empty result is a normal answer and brings no message.
        QVERIFY(dialogs.messages.isEmpty());
    }

    void popupChoicesKeepTheNameFilter() {
        wPreisHistory *w = openWindow();
        // The contract named "All" filters: row 0 is "All" by its place.
        w->pmContracts()->setCurrentIndex(1);
        QCOMPARE(names(w), QStringList{"All"});
        w->pmContracts()->setCurrentIndex(3);
        QCOMPARE(names(w), (QStringList{"Verona", "Verona"}));
        // Setting the text does not search yet; the popup's handler reads it when the choice
        // changes. No name starts with "x", so even vertex disappears. No event loop runs between
        // these steps, so a search timer cannot have caused the result.
        w->SearchControl1()->setText(QStringLiteral("x"));
        w->pmContracts()->setCurrentIndex(5);
        QCOMPARE(names(w), QStringList{});
        w->pmContracts()->setCurrentIndex(0);
        QCOMPARE(names(w), QStringList{});
        w->SearchControl1()->setText(QStringLiteral("v"));
        w->pmContracts()->setCurrentIndex(5);
        QCOMPARE(names(w), QStringList{"vertex"});
    }

    void searchWaitsForAPauseAndReturnSearchesAtOnce() {
        wPreisHistory *w = openWindow();
        w->SearchControl1()->setFocus();
        // Typing restarts the wait, so the full list of six is still there right after the keys.
        // QTRY_COMPARE then runs the event loop until the timer has fired and the search is done.
        QTest::keyClicks(w->SearchControl1(), QStringLiteral("ver"));
        QVERIFY(w->SearchTimer()->isActive());
        QCOMPARE(names(w).size(), 6);  // not yet
        QTRY_COMPARE(names(w), (QStringList{"Verona", "Verona", "vertex"}));
        QTest::keyClicks(w->SearchControl1(), QStringLiteral("o"));
        // Return searches for "vero" at once and must also stop the timer, or the same search
        // would run a second time.
        QTest::keyClick(w->SearchControl1(), Qt::Key_Return);
        QCOMPARE(names(w), (QStringList{"Verona", "Verona"}));
        QVERIFY(!w->SearchTimer()->isActive());
    }

    void cancelListsEverythingAndKeepsThePopup() {
        wPreisHistory *w = openWindow();
        w->pmContracts()->setCurrentIndex(3);
        w->SearchControl1()->setText(QStringLiteral("zzz"));
        w->SearchControl1_Search();
        QCOMPARE(names(w), QStringList{});
        // Cancel clears the text and lists all six entries while the popup still shows Verona. The
        // popup and the list may therefore disagree until the next choice.
        w->SearchCancel()->trigger();
        QCOMPARE(names(w).size(), 6);
        QCOMPARE(w->pmContracts()->currentIndex(), 3);
        QVERIFY(w->SearchControl1()->text().isEmpty());
    }

    void failedStatementKeepsTheRows() {
        DialogCatcher dialogs;
        wPreisHistory *w = openWindow();
        // Renaming the table makes the next query fail. The old rows have to stay, so the list is
        // not emptied before the new result is there.
        QVERIFY(Module1::db().execute(QStringLiteral("ALTER TABLE preise RENAME TO gone")));
        w->ShowContractsHistory(QStringLiteral("cnone"), 0);
        QCOMPARE(names(w).size(), 6);
        QCOMPARE(dialogs.messages,
                 QStringList{QStringLiteral(
                     "Error on database show contracts history: no such table: preise")});
    }

    void selectionSetsTheCurrentEntry() {
        wPreisHistory *w = openWindow();
        select(w, 2);
        QCOMPARE(Module1::CurrentPH, w->rows()->entry(2));
        // Neither clearing the selection nor refilling the list resets the current entry. After
        // the refill with Verona's prices it is still the vertex entry, kept alive by the shared
        // pointer. Code that needs a selected row has to ask the list and not CurrentPH.
        w->LBVertrag()->clearSelection();
        QCOMPARE(Module1::CurrentPH, w->rows()->entry(2));
        w->ShowContractsHistory(QStringLiteral("cnone"), 1);
        QCOMPARE(Module1::CurrentPH->vertrag_name, QStringLiteral("vertex"));
    }

    // The control is split into thirds of its width, with the border belonging to the left part.
    // At 120 wide, 40 is still the first part, 41 to 80 the second and 81 the third. At 100 wide
    // the borders lie near 33.3 and 66.7, so 66 is in the second part and 67 in the third. A
    // position left of the control gives no text.
    void segmentHelpByThirds_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("x");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 120 << 0 << "Add entry";
        QTest::newRow("40") << 120 << 40 << "Add entry";
        QTest::newRow("41") << 120 << 41 << "Delete entry";
        QTest::newRow("80") << 120 << 80 << "Delete entry";
        QTest::newRow("81") << 120 << 81 << "Edit entry";
        QTest::newRow("100 wide, 33") << 100 << 33 << "Add entry";
        QTest::newRow("100 wide, 66") << 100 << 66 << "Delete entry";
        QTest::newRow("100 wide, 67") << 100 << 67 << "Edit entry";
        QTest::newRow("negative") << 120 << -1 << "";
    }
    void segmentHelpByThirds() {
        QFETCH(int, width);
        QFETCH(int, x);
        QFETCH(QString, text);
        FakeMainWindow main;
        wPreisHistory *w = openWindow();
        // The data rows for 120 rely on this being the control's normal width.
        QCOMPARE(w->SegmentedControlPlusMinus()->width(), 120);
        w->SegmentedControlPlusMinus()->setFixedSize(width,
                                                     w->SegmentedControlPlusMinus()->height());
        w->SegmentedControlPlusMinus_MouseMove(x, 5);
        QCOMPARE(main.lastInfoLine(), text);
        w->SegmentedControlPlusMinus_MouseExit();
        QCOMPARE(main.infoLines.last(), QString());
    }

    void deleteAndEditNeedASelectedRow() {
        FakeMainWindow main;
        fixture::Beeps beeps;
        wPreisHistory *w = openWindow();
        // Segment 0 adds, 1 deletes and 2 edits. Delete and edit without a selected row beep and
        // write an info line, each with its own wording; adding needs no row.
        Q_EMIT w->SegmentedControlPlusMinus()->Action(1);
        QCOMPARE(beeps.count, 1);
        QCOMPARE(main.lastInfoLine(), QStringLiteral("No contract selected"));
        Q_EMIT w->SegmentedControlPlusMinus()->Action(2);
        QCOMPARE(beeps.count, 2);
        QCOMPARE(main.lastInfoLine(), QStringLiteral("No contractor selected"));
        QVERIFY(!wEditVertrag::existing());
        Q_EMIT w->SegmentedControlPlusMinus()->Action(0);
        QVERIFY(wAddVertrag::existing());
    }

    void deleteAsksAndRemovesTheRow() {
        DialogCatcher dialogs;
        wPreisHistory *w = openWindow();
        select(w, 2);
        // Read before deleting, because row 2 belongs to another entry afterwards.
        const qint64 serial = w->rows()->entry(2)->serial;
        // With no answer prepared, the catcher declines the question.
        Q_EMIT w->SegmentedControlPlusMinus()->Action(1);  // No: Cancel
        QCOMPARE(names(w).size(), 6);
        QCOMPARE(dialogs.askedQuestions.size(), 1);
        const Dialogs::Question asked = dialogs.askedQuestions.first();
        QCOMPARE(asked.text, QStringLiteral("Should the entry be deleted?"));
        QCOMPARE(asked.title, QString());
        QCOMPARE(asked.icon, Dialogs::Question::Icon::Warning);
        QCOMPARE(asked.detail, QStringLiteral("This action can not be undone!"));
        QCOMPARE(asked.yesText, QStringLiteral("Delete"));
        QCOMPARE(asked.noText, QStringLiteral("Cancel"));
        QCOMPARE(asked.defaultAnswer, Dialogs::Answer::Yes);

        dialogs.answers = {Dialogs::Answer::Yes};
        Q_EMIT w->SegmentedControlPlusMinus()->Action(1);
        QCOMPARE(names(w), (QStringList{"Verona", "Verona", "All", "O'Brien & Co", "Zeta_x"}));
        QCOMPARE(
            Module1::db()
                .scalar(QStringLiteral("SELECT COUNT(*) FROM preise WHERE serial = ?"), {serial})
                .toInt(),
            0);
        QCOMPARE(Module1::db().scalar(QStringLiteral("SELECT COUNT(*) FROM preise")).toInt(), 5);
        QCOMPARE(Module1::CurrentPH->serial, serial);  // keeps the deleted entry
    }

    void failedDeleteKeepsTheRow() {
        DialogCatcher dialogs;
        dialogs.answers = {Dialogs::Answer::Yes};
        wPreisHistory *w = openWindow();
        // Blocks the DELETE as well, so the confirmed deletion fails in the database. The row may
        // leave the list only after the table has let go of it.
        fixture::refuseWrites();
        select(w, 0);
        w->DeleteVertrag();
        QCOMPARE(names(w).size(), 6);
        QCOMPARE(dialogs.messages,
                 QStringList{QStringLiteral(
                     "Error on database delete record: attempt to write a readonly database")});
        QCOMPARE(Module1::db().scalar(QStringLiteral("SELECT COUNT(*) FROM preise")).toInt(), 6);
    }

    void updateEntryRewritesTheSelectedRowOnly() {
        wPreisHistory *w = openWindow();
        // Neither a selection nor a current entry exists at this point, and the call has to cope
        // with both.
        w->UpdateEntry();  // no row selected: nothing
        select(w, 1);
        // Changes the entry in memory alone. The cells hold their own text, so the list shows the
        // new values after UpdateEntry() has written them into the selected row.
        Module1::CurrentPH->preis = 12.5;
        Module1::CurrentPH->datum = QDateTime(QDate(2020, 2, 29), QTime(8, 0));
        w->UpdateEntry();
        QCOMPARE(w->rows()->cell(1, 1), QStringLiteral("12.50 €"));
        QCOMPARE(w->rows()->cell(1, 2), shortDate(2020, 2, 29));
        QCOMPARE(w->rows()->cell(0, 1), QStringLiteral("0.50 €"));
        QCOMPARE(names(w).at(1), QStringLiteral("Verona"));
    }

    void doubleClickOpensOneChartEachTime() {
        fixture::Beeps beeps;
        wPreisHistory *w = openWindow();
        w->LBVertrag_DoubleClick();  // nothing current yet
        QCOMPARE(beeps.count, 1);
        QVERIFY(chartWindows().isEmpty());
        select(w, 0);
        w->LBVertrag_DoubleClick();
        w->LBVertrag_DoubleClick();
        const QList<wPreisGrafik *> charts = chartWindows();
        // Two double clicks on the same entry give two windows; an open chart is not brought back
        // to the front instead.
        QCOMPARE(charts.size(), 2);
        for (wPreisGrafik *c : charts) {
            QCOMPARE(c->windowTitle(), QStringLiteral("Verona"));
            QCOMPARE(c->contractId(), 1);
        }
    }

    void cellActionStoresTypedPriceAndDate() {
        DialogCatcher dialogs;
        wPreisHistory *w = openWindow();
        // Puts the text into the cell as typing would; the cell action then reads it from there.
        // No row is selected, so the action has to go by the row and column it is given.
        w->rows()->setData(w->rows()->index(2, 1), QStringLiteral("1,000.25"));
        w->LBVertrag_CellAction(2, 1);
        // After the save the cell is written anew, with the currency added to the typed number.
        QCOMPARE(w->rows()->cell(2, 1), QStringLiteral("1,000.25 €"));
        const qint64 serial = w->rows()->entry(2)->serial;
        QCOMPARE(Module1::db()
                     .scalar(QStringLiteral("SELECT preis FROM preise WHERE serial = ?"), {serial})
                     .toDouble(),
                 1000.25);
        w->rows()->setData(w->rows()->index(2, 2), QStringLiteral("nonsense"));
        w->LBVertrag_CellAction(2, 2);
        QCOMPARE(dialogs.messages,
                 QStringList{QStringLiteral("Error in date format. Entry was not saved!")});
        // A typed date has no time, so it is stored with 00:00:00.
        w->rows()->setData(w->rows()->index(2, 2), shortDate(2021, 3, 4));
        w->LBVertrag_CellAction(2, 2);
        QCOMPARE(Module1::db()
                     .scalar(QStringLiteral("SELECT datum FROM preise WHERE serial = ?"), {serial})
                     .toString(),
                 QStringLiteral("2021-03-04 00:00:00"));
    }

    // Rows 2 and 3 were stored with the same datum text: each entry still has its own date.
    void entriesSharingADatumKeepTheirOwn() {
        DialogCatcher dialogs;
        wPreisHistory *w = openWindow();
        PriceListModel *rows = w->rows();
        QCOMPARE(rows->cell(2, 2), rows->cell(3, 2));
        // Equal datum texts must not lead to a shared entry object, or changing row 2 would change
        // row 3 as well.
        QVERIFY(rows->entry(2) != rows->entry(3));
        rows->setData(rows->index(2, 2), shortDate(2021, 3, 4));
        w->LBVertrag_CellAction(2, 2);
        QCOMPARE(rows->entry(2)->datum, QDateTime(QDate(2021, 3, 4), QTime(0, 0)));
        QCOMPARE(rows->entry(3)->datum, QDateTime(QDate(2018, 7, 1), QTime(0, 0)));
        QCOMPARE(rows->cell(3, 2), shortDate(2018, 7, 1));
        const qint64 other = rows->entry(3)->serial;
        QCOMPARE(Module1::db()
                     .scalar(QStringLiteral("SELECT datum FROM preise WHERE serial = ?"), {other})
                     .toString(),
                 QStringLiteral("2018-07-01 00:00:00"));
        // Loads the list again, which shows that the table holds the new date and not just the
        // cell. The order goes by contract first, so vertex stays in row 2 despite its later date.
        w->ShowContractsHistory(QStringLiteral("cnone"), 0);
        QCOMPARE(rows->cell(2, 2), shortDate(2021, 3, 4));
        QCOMPARE(rows->cell(3, 2), shortDate(2018, 7, 1));
        QVERIFY(dialogs.messages.isEmpty());
    }

    // A refill shows the contracts as stored now, on "All", without running the popup's handler.
    void popupRefillShowsTheContractsOnAll() {
        wPreisHistory *w = openWindow();
        w->pmContracts()->setCurrentIndex(3);
        QCOMPARE(names(w), (QStringList{"Verona", "Verona"}));
        // Changes the contracts behind the window's back: one is added and one removed, while the
        // popup still holds the old names.
        fixture::contract({{"vID", 6}, {"vbezeichnung", "Amber"}});
        QVERIFY(Module1::db().execute(QStringLiteral("DELETE FROM vertrag WHERE vID = 4")));
        w->GetContractNames();
        QCOMPARE(popup(w), (QStringList{"All", "All", "Amber", "Verona", "Zeta_x", "vertex"}));
        QCOMPARE(w->pmContracts()->currentIndex(), 0);
        QVERIFY(!w->pmContracts()->itemData(0).isValid());
        QCOMPARE(w->pmContracts()->itemData(1).toLongLong(), 3);
        QCOMPARE(w->pmContracts()->itemData(2).toLongLong(), 6);
        // The list still shows Verona's prices although the popup is back on "All": had the
        // handler run, all remaining entries would be listed.
        QCOMPARE(names(w), (QStringList{"Verona", "Verona"}));
        QVERIFY(Module1::DataLoaded);
    }

    void reloadListsEverythingAndChoosesAll() {
        wPreisHistory *w = openWindow();
        w->SearchControl1()->setText(QStringLiteral("ver"));
        // Both filters are in force before the reload: "ver" fits three entries, and the popup
        // narrows them to vertex.
        w->pmContracts()->setCurrentIndex(5);
        QCOMPARE(names(w), QStringList{"vertex"});
        fixture::item(w->tbPreise1(), "tbReload")->trigger();
        QCOMPARE(w->pmContracts()->currentIndex(), 0);
        QCOMPARE(w->SearchControl1()->text(), QStringLiteral("ver"));
        // Choosing "All" ran the popup's handler with the kept search text.
        QCOMPARE(names(w), (QStringList{"Verona", "Verona", "vertex"}));
    }

    void clipboardHoldsTheListAsShown() {
        FakeMainWindow main;
        wPreisHistory *w = openWindow();
        w->ShowContractsHistory(QStringLiteral("cnone"), 1);
        fixture::item(w->tbPreise1(), "tbCopy")->trigger();
        // One heading line, then one line per entry, with tabs between the cells and a line break
        // after each line, the last one included. The cells are copied as shown, with grouping and
        // currency.
        const QString expected = QStringLiteral("Contract\tFee\tDate\n") +
                                 QStringLiteral("Verona\t0.50 €\t") + shortDate(2017, 1, 2) +
                                 QStringLiteral("\nVerona\t1,234.50 €\t") + shortDate(2019, 5, 3) +
                                 QStringLiteral("\n");
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        QCOMPARE(main.lastInfoLine(),
                 QStringLiteral("Alle Daten wurden in die Zwischenablage kopiert"));

        // An empty list: the export items do nothing at all.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        w->ShowContractsHistory(QStringLiteral("nobody"), 0);
        DialogCatcher dialogs;
        // Each item would leave its own trace: new clipboard text, a file request or an export
        // window. The checks below look for all three.
        for (const char *name : {"tbCopy", "tbXLSX", "tbExport"})
            fixture::item(w->tbPreise1(), name)->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QVERIFY(dialogs.fileRequests.isEmpty());
        QVERIFY(!wExport::existing());
    }

    void csvExportOffersTheThreeColumns() {
        wPreisHistory *w = openWindow();
        w->ShowContractsHistory(QStringLiteral("cnone"), 2);
        fixture::item(w->tbPreise1(), "tbExport")->trigger();
        QCOMPARE(Module1::ExportFileName, QStringLiteral("Price history Export"));
        // The export works on the window's own table view. The cast gives both sides of the
        // comparison the same pointer type.
        QCOMPARE(ModuleCSV::LBExport.data(), static_cast<QTableView *>(w->LBVertrag()));
        wExport *dialog = wExport::existing();
        QVERIFY(dialog);
        QCOMPARE(dialog->lbAvailableFields()->count(), 3);
        QCOMPARE(dialog->lbAvailableFields()->text(1), QStringLiteral("Fee"));
        // The tag holds the column number, which links a field in the dialog to its column in the
        // list.
        QCOMPARE(dialog->lbAvailableFields()->tag(2), 2);
    }

    void workbookHoldsTheListAsText() {
        DialogCatcher dialogs;
        QList<QUrl> opened;
        // The replaced opener records the address and opens nothing on the test machine. It refers
        // to a local list, so it is taken out again before the test ends.
        Module1::setUrlOpener([&](const QUrl &url) {
            opened << url;
            return true;
        });
        wPreisHistory *w = openWindow();
        w->ShowContractsHistory(QStringLiteral("ver"), 0);
        // Cancelled: nothing written, nothing opened.
        fixture::item(w->tbPreise1(), "tbXLSX")->trigger();
        // No file answer is prepared, so this first request counts as cancelled.
        QCOMPARE(dialogs.fileRequests.size(), 1);
        QVERIFY(dialogs.fileRequests.first().start.endsWith(
            QStringLiteral("Pactilo Price history Export.xlsx")));
        QVERIFY(opened.isEmpty());

        const QString path =
            testsupport::freshDir(QStringLiteral("xlsx")) + QStringLiteral("/prices.xlsx");
        dialogs.fileAnswers = {path};
        fixture::item(w->tbPreise1(), "tbXLSX")->trigger();
        Module1::setUrlOpener({});
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(path)});
        // Reads the workbook with a separate library, so the check does not rest on the program's
        // own idea of the format. The script prints JSON, which is compared below.
        const QString script = QStringLiteral(R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
print(json.dumps({"sheets": wb.sheetnames, "freeze": ws.freeze_panes,
  "cells": [[c.value for c in row] for row in ws.iter_rows()],
  "types": [c.data_type for row in ws.iter_rows() for c in row],
  "bold": bool(ws.cell(1, 1).font.b), "fill": ws.cell(1, 1).fill.fgColor.rgb,
  "title": wb.properties.title, "footer": ws.oddFooter.center.text or ""}))
)");
        const QJsonObject book = testsupport::runPython(script, {path}).json().object();
        QCOMPARE(book[QStringLiteral("sheets")].toArray().first().toString(),
                 QStringLiteral("Price history"));
        // Freezing at A2 keeps the heading row in view while the list scrolls.
        QCOMPARE(book[QStringLiteral("freeze")].toString(), QStringLiteral("A2"));
        QCOMPARE(book[QStringLiteral("title")].toString(),
                 QStringLiteral("Pactilo Price history Export"));
        QCOMPARE(book[QStringLiteral("footer")].toString(),
                 QString(PrintingLanguage::langPage() + QStringLiteral(" &P of &N")));
        QVERIFY(book[QStringLiteral("bold")].toBool());
        QCOMPARE(book[QStringLiteral("fill")].toString(), QStringLiteral("FF7DBC6C"));
        const QJsonArray cells = book[QStringLiteral("cells")].toArray();
        // The heading and three entries: the filter "ver" leaves two Verona rows and vertex, and
        // the export follows the filtered list.
        QCOMPARE(cells.size(), 4);
        QCOMPARE(cells.at(0).toArray().at(2).toString(), QStringLiteral("Date"));
        QCOMPARE(cells.at(2).toArray().at(1).toString(), QStringLiteral("1,234.50 €"));
        QCOMPARE(cells.at(3).toArray().at(0).toString(), QStringLiteral("vertex"));
        // openpyxl reports text cells as "s". Fees and dates are exported as the shown text, so a
        // spreadsheet cannot add them up as numbers.
        for (const QJsonValue &type : book[QStringLiteral("types")].toArray())
            QCOMPARE(type.toString(), QStringLiteral("s"));
    }

    void closingEndsTheInstance() {
        wPreisHistory *first = openWindow();
        QVERIFY(wPreisHistory::existing());
        QPointer<wPreisHistory> guard(first);
        first->close();
        // The guard turns null once the window is deleted. Deletion may follow the close through
        // the event loop, so the check waits for it.
        QTRY_VERIFY(!guard);
        QVERIFY(!wPreisHistory::existing());
    }
};

PACTILO_TEST_CLASS(PriceHistoryTest)
#include "PriceHistoryTest.moc"
