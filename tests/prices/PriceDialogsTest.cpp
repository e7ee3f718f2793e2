/*
 * Tests the dialog that edits a price entry and the dialog that adds one, both opened from the
 * price history window. Each test starts from the same small database, selects a row in that
 * window, opens a dialog through it and works its fields. The tests then compare the places that
 * must agree: the row in preise, the entry in Module1::CurrentPH, the dialog's fields and the
 * list's cells. The row has to be selected before the edit dialog opens, because the selection
 * sets CurrentPH. Failing saves are produced by triggers in the database, and a DialogCatcher
 * collects the messages.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QtTest>

#include "PriceFixture.h"
#include "controls/DateControl.h"
#include "mainwindow/WindowState.h"
#include "prices/PriceEntryDialogs.h"
#include "prices/wPreisHistory.h"
#include "support/TestSupport.h"
#include "texts/TextFunctions.h"

namespace {

using testsupport::DialogCatcher;

// One preise row as the database holds it. The date stays text, so a test sees the exact stored
// format.
struct Stored {
    double preis;
    QString datum;
};

Stored stored(qint64 serial) {
    platform::Statement st =
        Module1::db().prepare(QStringLiteral("SELECT preis, datum FROM preise WHERE serial = ?"));
    st.bind(1, serial);
    if (!st.step())
        return {-1, QStringLiteral("<none>")};
    return {st.real(0), st.text(1)};
}

// The row is a position in the unfiltered list, sorted by contract and then date, and not a serial
// or a contract id.
wPreisHistory *historyWith(int row) {
    wPreisHistory *w = wPreisHistory::instance();
    w->Show();
    w->LBVertrag()->selectRow(row);
    return w;
}

wEditVertrag *openEdit(int row) {
    historyWith(row)->EditVertrag();
    return wEditVertrag::existing();
}

// Leaves the fee field as the user does: focus elsewhere.
void leaveFee(wEditVertrag *d) {
    // A widget has keyboard focus only in the active window, so the window is activated before the
    // field is focused.
    d->activateWindow();
    d->tfBeitrag()->setFocus();
    // Activation may arrive later through the event loop, hence the waiting check. Without focus
    // in the field first, moving on to the button would not count as leaving it.
    QTRY_VERIFY(d->tfBeitrag()->hasFocus());
    d->PushButton1()->setFocus();
    QTRY_VERIFY(!d->tfBeitrag()->hasFocus());
}

}  // namespace

// Row numbers used here: 0 is Verona 0.5, 1 is Verona 1234.5, 2 is vertex, 3 is "All", 4 is
// O'Brien & Co without a date, 5 is Zeta_x. A new fixture price that sorts in between shifts them.
class PriceDialogsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { fixture::englishMoney(); }
    void init() { fixture::priceHistory(); }
    void cleanup() {
        // Windows go first, since closing an edit dialog can still save its fee field. The current
        // entry outlives the windows and would otherwise reach into the next test's new database.
        testsupport::closeAllWindows();
        Module1::CurrentPH.reset();
    }

    void editOpensWithTheEntryAndStoresNothing() {
        wEditVertrag *d = openEdit(0);  // Verona, 0.5, 2017-01-02
        QVERIFY(d);
        QCOMPARE(d->windowModality(), Qt::WindowModal);
        QCOMPARE(d->windowTitle(), QStringLiteral("Edit price"));
        QCOMPARE(d->size(), QSize(458, 137));
        QCOMPARE(d->tfVertrag()->text(), QStringLiteral("Verona"));
        QVERIFY(d->tfVertrag()->isReadOnly());
        QCOMPARE(d->tfBeitrag()->text(), QStringLiteral("0.50"));
        QCOMPARE(d->LabelCurrency()->text(), QStringLiteral("€"));
        QCOMPARE(d->DateControl1()->dateValue().date(), QDate(2017, 1, 2));
        QVERIFY(!d->DateControl1()->emptyDates());
        // A changed date is stored at once, so filling the date control while opening must not
        // count as a change.
        QCOMPARE(stored(Module1::CurrentPH->serial).datum, QStringLiteral("2017-01-02 00:00:00"));
        QVERIFY(Module1::DataLoaded);
    }

    // An empty "typed" leaves the field untouched, while "<empty>" clears it. With English numbers
    // the comma groups digits, so "1,234.5" is read as 1234.5 and listed as "1,234.50 €". A
    // cleared field is stored as 0.
    void leavingTheFeeStoresIt_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("fee");
        QTest::addColumn<QString>("cell");
        QTest::newRow("as shown") << "" << 0.5 << "0.50 €";
        QTest::newRow("grouped") << "1,234.5" << 1234.5 << "1,234.50 €";
        QTest::newRow("plain") << "12.5" << 12.5 << "12.50 €";
        QTest::newRow("emptied") << "<empty>" << 0.0 << "0.00 €";
    }
    void leavingTheFeeStoresIt() {
        QFETCH(QString, typed);
        QFETCH(double, fee);
        QFETCH(QString, cell);
        wEditVertrag *d = openEdit(0);
        if (typed == QLatin1String("<empty>"))
            d->tfBeitrag()->clear();
        else if (!typed.isEmpty())
            d->tfBeitrag()->setText(typed);
        leaveFee(d);
        // The same fee has to arrive in the table, in the current entry and, formatted, in the
        // list.
        QCOMPARE(stored(Module1::CurrentPH->serial).preis, fee);
        QCOMPARE(Module1::CurrentPH->preis, fee);
        QCOMPARE(wPreisHistory::existing()->rows()->cell(0, 1), cell);
    }

    void feeThatIsNoNumberIsRefused() {
        DialogCatcher dialogs;
        wEditVertrag *d = openEdit(1);  // 1234.5
        d->tfBeitrag()->setText(QStringLiteral("twelve"));
        // Calls the handler directly, so this test does not depend on window focus. The refused
        // text is replaced by the entry's own fee in display format.
        d->tfBeitrag_LostFocus();
        QCOMPARE(dialogs.messages, QStringList{QStringLiteral("The fee is not a number: twelve")});
        QCOMPARE(d->tfBeitrag()->text(), QStringLiteral("1,234.50"));
        QCOMPARE(stored(Module1::CurrentPH->serial).preis, 1234.5);
    }

    void eachDateChangeIsStored() {
        wEditVertrag *d = openEdit(1);
        // No button and no change of focus follows: setting the value is enough to save. The time
        // of day is kept in the table, though the list shows the date alone.
        d->DateControl1()->setDateValue(QDateTime(QDate(2020, 6, 1), QTime(10, 0)));
        QCOMPARE(stored(Module1::CurrentPH->serial).datum, QStringLiteral("2020-06-01 10:00:00"));
        QCOMPARE(wPreisHistory::existing()->rows()->cell(1, 2),
                 Texts::shortDate(QDate(2020, 6, 1)));
        QCOMPARE(wPreisHistory::existing()->rows()->cell(1, 0), QStringLiteral("Verona"));
    }

    void entryWithoutDateKeepsNone() {
        wEditVertrag *d = openEdit(4);  // O'Brien, empty datum
        QVERIFY(!Module1::CurrentPH->datum.isValid());
        d->tfBeitrag()->setText(QStringLiteral("4"));
        d->tfBeitrag_LostFocus();
        QCOMPARE(stored(Module1::CurrentPH->serial).preis, 4.0);
        QCOMPARE(stored(Module1::CurrentPH->serial).datum, QString());
        QCOMPARE(wPreisHistory::existing()->rows()->cell(4, 2), QString());
    }

    void failedSaveTakesBackTheStoredValues() {
        DialogCatcher dialogs;
        wEditVertrag *d = openEdit(1);
        // The triggers are added after the dialog is open, so loading is undisturbed and just the
        // save fails.
        fixture::refuseWrites();
        d->tfBeitrag()->setText(QStringLiteral("99"));
        d->tfBeitrag_LostFocus();
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY(
            dialogs.messages.first().startsWith(QStringLiteral("Error on database save record: ")));
        QCOMPARE(Module1::CurrentPH->preis, 1234.5);
        QCOMPARE(d->tfBeitrag()->text(), QStringLiteral("1,234.50"));
        QCOMPARE(wPreisHistory::existing()->rows()->cell(1, 1), QStringLiteral("1,234.50 €"));
        // The second refused save goes through the date: the entry returns to 2019-05-03 with its
        // 10:00 time, and both the control and the cell follow.
        d->DateControl1()->setDateValue(QDateTime(QDate(2021, 1, 1), QTime(0, 0)));
        QCOMPARE(Module1::CurrentPH->datum, QDateTime(QDate(2019, 5, 3), QTime(10, 0)));
        QCOMPARE(d->DateControl1()->dateValue().date(), QDate(2019, 5, 3));
        QCOMPARE(wPreisHistory::existing()->rows()->cell(1, 2),
                 Texts::shortDate(QDate(2019, 5, 3)));
    }

    void closingFromTheFeeFieldSavesFirst() {
        wEditVertrag *d = openEdit(0);
        d->activateWindow();
        d->tfBeitrag()->setFocus();
        QTRY_VERIFY(d->tfBeitrag()->hasFocus());
        d->tfBeitrag()->setText(QStringLiteral("8"));
        // Read before closing, so the later lookup does not rely on CurrentPH still being set. The
        // focus stays in the fee field, which leaves the close itself as the cause of the save.
        const qint64 serial = Module1::CurrentPH->serial;
        d->close();
        QCOMPARE(stored(serial).preis, 8.0);
        QVERIFY(!wEditVertrag::existing());
    }

    // Qt's dialogs normally close on Escape; this one has to stay open.
    void escapePressesNoButton() {
        wEditVertrag *d = openEdit(0);
        QTest::keyClick(d, Qt::Key_Escape);
        QVERIFY(d->isVisible());
    }

    void addDialogStates() {
        DialogCatcher dialogs;
        historyWith(0)->AddVertrag();
        wAddVertrag *d = wAddVertrag::existing();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Add price"));
        QCOMPARE(d->size(), QSize(458, 178));
        QStringList names;
        for (int r = 0; r < d->pmContracts()->count(); ++r)
            names << d->pmContracts()->itemText(r);
        // Five contracts and no extra row for "all contracts": "All" here is contract 3. Capitals
        // sort before small letters, which puts vertex last.
        QCOMPARE(names, (QStringList{"All", "O'Brien & Co", "Verona", "Zeta_x", "vertex"}));
        QCOMPARE(d->pmContracts()->currentIndex(), -1);
        QVERIFY(!d->tfBeitrag()->isEnabled());
        QVERIFY(!d->DateControl1()->isEnabled());
        QVERIFY(!d->pbAdd()->isEnabled());
        QCOMPARE(d->DateControl1()->dateValue().date(), QDate::currentDate());

        // The fields unlock in steps. Choosing a contract enables fee and date, and a fee that is
        // more than blanks enables the Add button. NewPH takes the contract's id, here 2 for
        // vertex at index 4.
        d->pmContracts()->setCurrentIndex(4);
        QVERIFY(d->tfBeitrag()->isEnabled());
        QVERIFY(d->DateControl1()->isEnabled());
        QVERIFY(!d->pbAdd()->isEnabled());
        QCOMPARE(d->NewPH.vertrag_id, 2);
        d->tfBeitrag()->setText(QStringLiteral("   "));
        QVERIFY(!d->pbAdd()->isEnabled());
        d->tfBeitrag()->setText(QStringLiteral("1,500.25"));
        QVERIFY(d->pbAdd()->isEnabled());
        d->pmContracts()->setCurrentIndex(2);  // another contract keeps the fee
        QCOMPARE(d->NewPH.vertrag_id, 1);
        QCOMPARE(d->tfBeitrag()->text(), QStringLiteral("1,500.25"));
    }

    void addStoresTheEntryAndRelists() {
        wPreisHistory *w = historyWith(0);
        // Narrows the list to vertex first, so the seven rows at the end show that adding drops
        // this filter: six fixture prices plus the new one.
        w->ShowContractsHistory(QStringLiteral("cnone"), 2);
        w->AddVertrag();
        wAddVertrag *d = wAddVertrag::existing();
        d->pmContracts()->setCurrentIndex(4);  // vertex
        d->tfBeitrag()->setText(QStringLiteral("1,500.25"));
        d->DateControl1()->setDateValue(QDateTime(QDate(2022, 2, 2), QTime(9, 30)));
        QTest::mouseClick(d->pbAdd(), Qt::LeftButton);
        // The order matters: d is looked at only while an instance still exists, as the dialog may
        // already be deleted.
        QVERIFY(!wAddVertrag::existing() || !d->isVisible());
        const QVariant datum = Module1::db().scalar(
            QStringLiteral("SELECT datum FROM preise WHERE vertrag_id = 2 AND preis = 1500.25"));
        QCOMPARE(datum.toString(), QStringLiteral("2022-02-02 09:30:00"));
        QCOMPARE(w->rows()->rowCount(), 7);  // every entry of every contract
    }

    void addRefusesMissingAndWrongFees() {
        DialogCatcher dialogs;
        historyWith(0)->AddVertrag();
        wAddVertrag *d = wAddVertrag::existing();
        d->pmContracts()->setCurrentIndex(2);
        // Called directly because the button is disabled while the fee is blank. The action
        // therefore has to check the fee by itself.
        d->pbAdd_Action();
        QCOMPARE(dialogs.messages, QStringList{QStringLiteral("Kein Preis angegeben!")});
        d->tfBeitrag()->setText(QStringLiteral("abc"));
        d->pbAdd_Action();
        QCOMPARE(dialogs.messages.last(), QStringLiteral("The fee is not a number: abc"));
        QVERIFY(d->isVisible());
        QCOMPARE(Module1::db().scalar(QStringLiteral("SELECT COUNT(*) FROM preise")).toInt(), 6);
    }

    void failedAddKeepsTheDialogOpen() {
        DialogCatcher dialogs;
        historyWith(0)->AddVertrag();
        wAddVertrag *d = wAddVertrag::existing();
        fixture::refuseWrites();
        d->pmContracts()->setCurrentIndex(2);
        d->tfBeitrag()->setText(QStringLiteral("3"));
        d->pbAdd_Action();
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY(
            dialogs.messages.first().startsWith(QStringLiteral("Error on database add record: ")));
        QVERIFY(wAddVertrag::existing());
        QVERIFY(d->isVisible());
        // The typed fee stays, so the user can try again without entering it anew.
        QCOMPARE(d->tfBeitrag()->text(), QStringLiteral("3"));
    }

    void cancelStoresNothing() {
        wPreisHistory *w = historyWith(1);
        // Keeps its own share of the selected entry. The date set in the add dialog belongs to the
        // new entry and must not reach this one.
        const std::shared_ptr<PreisHistorie> selected = Module1::CurrentPH;
        w->AddVertrag();
        wAddVertrag *d = wAddVertrag::existing();
        d->pmContracts()->setCurrentIndex(2);
        d->DateControl1()->setDateValue(QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
        d->pbCancel_Action();
        QVERIFY(!wAddVertrag::existing());
        QCOMPARE(Module1::db().scalar(QStringLiteral("SELECT COUNT(*) FROM preise")).toInt(), 6);
        QCOMPARE(stored(selected->serial).datum, QStringLiteral("2019-05-03 10:00:00"));
    }

    void failedContractQueryLeavesOnlyCancel() {
        DialogCatcher dialogs;
        wPreisHistory *w = historyWith(0);
        // Renamed after the history window has loaded, so the failing query is the dialog's own.
        // With no contract to choose, Add stays disabled.
        QVERIFY(Module1::db().execute(QStringLiteral("ALTER TABLE vertrag RENAME TO gone")));
        w->AddVertrag();
        wAddVertrag *d = wAddVertrag::existing();
        QCOMPARE(d->pmContracts()->count(), 0);
        QCOMPARE(dialogs.messages,
                 QStringList{QStringLiteral(
                     "Error on database get contracts names: no such table: vertrag")});
        QVERIFY(!d->pbAdd()->isEnabled());
        QVERIFY(d->pbCancel()->isEnabled());
    }
};

PACTILO_TEST_CLASS(PriceDialogsTest)
#include "PriceDialogsTest.moc"
