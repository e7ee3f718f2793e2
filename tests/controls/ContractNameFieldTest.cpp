/*
 * Drives a contract name field with focus events and keystrokes and checks what reaches the
 * current contract and the field's host. FakeDetailsPane is that host: it logs each call as one
 * string, so a comparison of the list covers the calls, their order and the state at that moment.
 * The record and the loaded flag are globals in Module1, set by init before a test and cleared by
 * cleanup after it. Each test gives the field its host first, then sends focus in, typing and
 * focus out, since the name is stored when the field is left.
 */
#include <QFocusEvent>
#include <QtTest/QtTest>

#include "controls/tfChangeContractBezeichnung.h"
#include "core/Contract.h"
#include "core/Module1.h"
#include "support/FakeMainWindow.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

namespace {

// The details pane as the name field sees it: records what it was asked, with the window's mark
// and the record's name at that moment.
class FakeDetailsPane : public NameFieldHost {
public:
    void setContentsChanged(bool c) override { changed = c; }
    bool SaveVertrag() override {
        // The entry freezes mark and name at call time. "SaveVertrag:changed:Gas" therefore proves
        // that the record already held the new name when the save was asked for, and that the mark
        // had not been cleared before.
        calls << QStringLiteral("SaveVertrag:%1:%2")
                     .arg(changed ? "changed" : "unchanged",
                          Module1::CurrentContract->vbezeichnung);
        // Only a successful save takes the mark away. With saves set to false it stays, which the
        // row with the failed save relies on.
        if (saves)
            changed = false;
        return saves;
    }
    void UpdateTermin() override {
        calls << QStringLiteral("UpdateTermin:") + Module1::CurrentContract->vbezeichnung;
    }
    bool changed = false;
    bool saves = true;
    QStringList calls;
};

// sendEvent delivers at once, so the field's handlers have finished when this returns and the
// event may live on the stack. The application's real focus does not move; leavingByFocusChange
// covers that case.
void sendFocus(QWidget *widget, QEvent::Type type, Qt::FocusReason reason) {
    QFocusEvent event(type, reason);
    QCoreApplication::sendEvent(widget, &event);
}

// The user replaces the whole text by typing (an empty text: deletes it).
void retype(QLineEdit *field, const QString &text) {
    // With the whole text selected, the first key replaces it. keyClicks sends nothing for an
    // empty text, so emptying the field needs the Delete key.
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, text);
}

}  // namespace

class ContractNameFieldTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        // A fresh record per test keeps a name stored by one test or data row out of the next.
        // DataLoaded has to be true for edits to count, as nothingHappensWhileLoading shows.
        Module1::CurrentContract = std::make_shared<Contract>();
        Module1::CurrentContract->vbezeichnung = QStringLiteral("Strom");
        Module1::DataLoaded = true;
    }
    void cleanup() {
        Module1::CurrentContract.reset();
        Module1::DataLoaded = false;
    }

    void leavingSavesAChangedName_data() {
        QTest::addColumn<QString>("typed");
        // What the pane answers to SaveVertrag, not what the test expects.
        QTest::addColumn<bool>("saves");
        QTest::addColumn<QString>("recordName");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("infoLine");
        QTest::addColumn<bool>("markedAfter");
        // The full path: the record takes "Gas", the save sees the mark and clears it, then the
        // appointment is updated with the new name.
        QTest::newRow("rename") << "Gas" << true << "Gas"
                                << QStringList{"SaveVertrag:changed:Gas", "UpdateTermin:Gas"} << ""
                                << false;
        // "strom" and "Strom" count as different names, so the comparison must stay case
        // sensitive.
        QTest::newRow("capitals only are a rename")
            << "strom" << true << "strom"
            << QStringList{"SaveVertrag:changed:strom", "UpdateTermin:strom"} << "" << false;
        // Typing sets the mark even if the text ends up the same. As no save follows, nothing
        // clears it, hence an empty call list together with a mark that stays.
        QTest::newRow("same name stores nothing")
            << "Strom" << true << "Strom" << QStringList{} << "" << true;
        // The record keeps "Strom" and the info line gives the reason. No save runs here that
        // could clear the mark, so the field itself has to take it back through
        // setContentsChanged.
        QTest::newRow("empty name is refused")
            << "" << true << "Strom" << QStringList{} << LanguageModule::langKeinVertrag() << false;
        // The record already carries "Gas" although the save failed. The mark stays so the change
        // still shows as unsaved, and UpdateTermin must not be called.
        QTest::newRow("failed save leaves the appointment")
            << "Gas" << false << "Gas" << QStringList{"SaveVertrag:changed:Gas"} << "" << true;
    }
    void leavingSavesAChangedName() {
        QFETCH(QString, typed);
        QFETCH(bool, saves);
        QFETCH(QString, recordName);
        QFETCH(QStringList, calls);
        QFETCH(QString, infoLine);
        QFETCH(bool, markedAfter);
        // Has to live until the end of the test, as the info line is read from it there.
        testsupport::FakeMainWindow mainWindow;
        FakeDetailsPane pane;
        pane.saves = saves;
        tfChangeContractBezeichnung field;
        field.MyWin = &pane;
        // The text goes in with the flag off, as during loading, so that setText does not mark the
        // window. The later check of pane.changed then speaks for the typing alone.
        Module1::DataLoaded = false;
        field.setText(QStringLiteral("Strom"));
        Module1::DataLoaded = true;

        sendFocus(&field, QEvent::FocusIn, Qt::MouseFocusReason);
        QCOMPARE(field.InitialText, QStringLiteral("Strom"));
        retype(&field, typed);
        // Typing marks the window but leaves the record alone until the field is left.
        QVERIFY(pane.changed);
        QCOMPARE(Module1::CurrentContract->vbezeichnung, QStringLiteral("Strom"));
        sendFocus(&field, QEvent::FocusOut, Qt::TabFocusReason);

        QCOMPARE(Module1::CurrentContract->vbezeichnung, recordName);
        QCOMPARE(pane.calls, calls);
        QCOMPARE(mainWindow.lastInfoLine(), infoLine);
        QCOMPARE(pane.changed, markedAfter);
        // Leaving does not move InitialText on to the new name; it is taken again at the next
        // focus gain.
        QCOMPARE(field.InitialText, QStringLiteral("Strom"));
    }

    // The field starts empty, so "Gas" is a change at the first leaving. The second focus gain
    // must take "Gas" as InitialText, and leaving again must then cause no call.
    void focusGainTakesTheTextAnew() {
        FakeDetailsPane pane;
        tfChangeContractBezeichnung field;
        field.MyWin = &pane;
        sendFocus(&field, QEvent::FocusIn, Qt::MouseFocusReason);
        retype(&field, QStringLiteral("Gas"));
        sendFocus(&field, QEvent::FocusOut, Qt::MouseFocusReason);
        // Drops the calls of the first leaving, so that the empty list at the end speaks for the
        // second round only.
        pane.calls.clear();
        // Back in and out again without a change: nothing more is saved.
        sendFocus(&field, QEvent::FocusIn, Qt::TabFocusReason);
        QCOMPARE(field.InitialText, QStringLiteral("Gas"));
        sendFocus(&field, QEvent::FocusOut, Qt::TabFocusReason);
        QVERIFY(pane.calls.isEmpty());
    }

    // Focus lost to a popup is a pause in the edit, not its end: no call is made. The field gets
    // the focus back with the same reason, and the next loss, here to another window, still has to
    // save "Gas" as a change.
    void contextMenuDoesNotEndTheEdit() {
        FakeDetailsPane pane;
        tfChangeContractBezeichnung field;
        field.MyWin = &pane;
        field.setText(QStringLiteral("Strom"));
        sendFocus(&field, QEvent::FocusIn, Qt::MouseFocusReason);
        retype(&field, QStringLiteral("Gas"));
        sendFocus(&field, QEvent::FocusOut, Qt::PopupFocusReason);
        QVERIFY(pane.calls.isEmpty());
        sendFocus(&field, QEvent::FocusIn, Qt::PopupFocusReason);
        sendFocus(&field, QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCOMPARE(pane.calls, (QStringList{QStringLiteral("SaveVertrag:changed:Gas"),
                                          QStringLiteral("UpdateTermin:Gas")}));
    }

    // While a contract is loaded into the pane, the field is only a text.
    void nothingHappensWhileLoading() {
        FakeDetailsPane pane;
        tfChangeContractBezeichnung field;
        field.MyWin = &pane;
        // This word would complete "Ga" in a loaded contract. The text staying "Ga" shows that
        // proposals are off too.
        field.Words = QStringList{QStringLiteral("Gasanschluss")};
        // Differs from the field's empty text on purpose: a focus gain that took the text would
        // overwrite it and be noticed.
        field.InitialText = QStringLiteral("Strom");
        Module1::DataLoaded = false;
        sendFocus(&field, QEvent::FocusIn, Qt::MouseFocusReason);
        QTest::keyClicks(&field, QStringLiteral("Ga"));
        sendFocus(&field, QEvent::FocusOut, Qt::MouseFocusReason);
        QCOMPARE(field.text(), QStringLiteral("Ga"));
        QCOMPARE(field.InitialText, QStringLiteral("Strom"));
        QVERIFY(!pane.changed);
        QVERIFY(pane.calls.isEmpty());
        QCOMPARE(Module1::CurrentContract->vbezeichnung, QStringLiteral("Strom"));
    }

    // Typing "ga" finds the word despite the capital, and the field completes it. Leaving without
    // touching the completed part accepts it, so the record gets "Gasanschluss" in the word's own
    // spelling.
    void aProposalKeptIsTheName() {
        FakeDetailsPane pane;
        tfChangeContractBezeichnung field;
        field.MyWin = &pane;
        field.Words = QStringList{QStringLiteral("Gasanschluss")};
        sendFocus(&field, QEvent::FocusIn, Qt::MouseFocusReason);
        QTest::keyClicks(&field, QStringLiteral("ga"));
        sendFocus(&field, QEvent::FocusOut, Qt::TabFocusReason);
        QCOMPARE(Module1::CurrentContract->vbezeichnung, QStringLiteral("Gasanschluss"));
    }

    // A real focus change between two fields of a shown window.
    void leavingByFocusChange() {
        // Declared before the window, so it is destroyed after it: the field, a child of the
        // window, holds a pointer to this pane.
        FakeDetailsPane pane;
        QWidget window;
        auto *field = new tfChangeContractBezeichnung(&window);
        auto *other = new QLineEdit(&window);
        other->move(0, 40);
        field->MyWin = &pane;
        field->setText(QStringLiteral("Strom"));
        window.show();
        // A widget gets the keyboard focus only in an active window. Without this and the wait,
        // setFocus would send no focus events.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(field->hasFocus());
        retype(field, QStringLiteral("Wasser"));
        other->setFocus(Qt::TabFocusReason);
        // Polls until the calls have arrived, or fails after a timeout.
        QTRY_COMPARE(pane.calls, (QStringList{QStringLiteral("SaveVertrag:changed:Wasser"),
                                              QStringLiteral("UpdateTermin:Wasser")}));
    }
};

PACTILO_TEST_CLASS(ContractNameFieldTest)
#include "ContractNameFieldTest.moc"
