/*
 * Drives the main window through its own list, toolbar, menu command and form, and checks what its
 * status line and category filter then show. Each test begins with a new database of three active
 * contracts and with shared Module1 flags set to known values, since those flags outlive a window.
 * Tests that need a contract go through openOn(), which activates the window before it selects.
 * The count and the message are compared right after an action, so both have to change within the
 * call itself; the clearing of a message is waited for.
 */
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QtTest/QtTest>

#include "about/wAbout.h"
#include "contracts/ContDetails.h"
#include "contracts/ContMenu.h"
#include "controls/VariableListBox.h"
#include "core/ContractIds.h"
#include "core/DatabaseSetup.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/StatusLine.h"
#include "mainwindow/MainMenuBar.h"
#include "mainwindow/SingleWindow.h"
#include "mainwindow/Toolbar1.h"
#include "mainwindow/Window2.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

namespace {

void freshDatabase() {
    // A failed QVERIFY leaves just this helper, but the failure is recorded during init(), so
    // QtTest skips the test function that would have followed.
    QVERIFY(testsupport::freshDatabase(
        {QStringLiteral("DELETE FROM vertrag"),
         QStringLiteral("INSERT INTO vertrag (vID, vbezeichnung, vperson, isinactive) VALUES "
                        "(1, 'Water', 'Ann', 0), (2, 'Car', 'Bob', 0), (3, 'Rent', 'Ann', 0)")}));
}

// The main window made active, with the contract of this id selected in the list.
Window2 *openOn(qint64 id) {
    // Returns null when the window does not become active or when the selection did not reach
    // Module1::VertragID, so callers check the result before using it.
    Window2 *w = Window2::instance();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w))
        return nullptr;
    w->ContMenu1()->SelectVertrag(id);
    return Module1::VertragID == id ? w : nullptr;
}

}  // namespace

class MainWindowStatusTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Window2::registerAsMainWindow(); }
    void init() {
        Module1::AllowCalendarAccess = false;
        Module1::CreateTerminAuto = false;
        Module1::NewEntry = false;
        Module1::DataLoaded = false;
        // In this order the three contracts sort as Car (2), Rent (3), Water (1).
        Module1::SQLOrderString = QStringLiteral("ORDER BY vertrag.vbezeichnung ASC");
        freshDatabase();
    }
    void cleanup() { testsupport::closeAllWindows(); }

    // Every change of the list's rows shows in the count at once.
    void countFollowsTheListRows_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("count");
        // Three contracts are listed at the start, so a deletion leaves 2, an addition makes 4,
        // and a contract made inactive drops out of the list, which leaves 2 again.
        QTest::newRow("Ctrl+Delete") << "delete key"
                                     << "2 Contracts";
        QTest::newRow("toolbar add") << "add"
                                     << "4 Contracts";
        QTest::newRow("made inactive") << "inactive"
                                       << "2 Contracts";
    }
    void countFollowsTheListRows() {
        QFETCH(QString, change);
        QFETCH(QString, count);
        Window2 *w = openOn(2);
        QVERIFY(w);
        QCOMPARE(w->VertragsInfo()->text(), QStringLiteral("3 Contracts"));
        testsupport::DialogCatcher dialogs;
        // Deleting asks for confirmation; without this answer the row would not go.
        dialogs.answers = {Dialogs::Answer::Yes};
        ContDetails *d = w->ContDetails1();
        if (change == QLatin1String("delete key")) {
            w->ContMenu1()->LBVertrag()->setFocus();
            QTest::keyClick(w, Qt::Key_Delete, Qt::ControlModifier);
            QCOMPARE(dialogs.questions.size(), 1);
            QCOMPARE(w->InfoLine()->text(), QStringLiteral("Entry number 2 was deleted"));
        } else if (change == QLatin1String("add")) {
            w->Toolbar11_Action(w->Toolbar11(), w->Toolbar11()->tbAdd);
        } else {
            // Clicks 6 points from the left edge, on the box itself. The default click position is
            // the middle of the widget, which can lie past the end of the label, where a check box
            // does not react.
            QTest::mouseClick(d->CheckBoxInactive, Qt::LeftButton, {},
                              QPoint(6, d->CheckBoxInactive->height() / 2));
        }
        QCOMPARE(w->VertragsInfo()->text(), count);
        // The number is cut from the expected text, "2 Contracts" giving 2, so the label and the
        // list are held to the same figure.
        QCOMPARE(w->ContMenu1()->LBVertrag()->RowCount(), count.section(' ', 0, 0).toInt());
    }

    // Each message goes after 4.5 s, whichever way it came and whatever window is in front.
    void everyMessageClearsAfterItsTime_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("text");
        QTest::newRow("About command") << "about" << LanguageModule::langCloseWindow();
        QTest::newRow("toolbar delete without a row")
            << "toolbar delete" << LanguageModule::langNoContractSelected();
        QTest::newRow("message of another window") << "message"
                                                   << "Record number «2» was saved";
    }
    void everyMessageClearsAfterItsTime() {
        QFETCH(QString, source);
        QFETCH(QString, text);
        Window2 *w = openOn(2);
        QVERIFY(w);
        // The About window is put in front so that the message has to appear and clear while the
        // main window is inactive.
        wAbout *about = wAbout::instance();
        about->Show();
        QTRY_VERIFY(about->isActiveWindow());

        // Started before the message is set, so the measured time is never shorter than the time
        // the message stood.
        QElapsedTimer clock;
        clock.start();
        if (source == QLatin1String("about")) {
            QVERIFY(MainMenuBar::instance()->dispatch(QStringLiteral("MnuAbout"), w));
        } else if (source == QLatin1String("toolbar delete")) {
            // With no row selected, the delete command reports that no contract is selected
            // instead of asking to delete one.
            w->ContMenu1()->LBVertrag()->clearSelection();
            w->Toolbar11_Action(w->Toolbar11(), w->Toolbar11()->tbDelete);
        } else {
            Module1::ShowInfoLine(text);
        }
        QCOMPARE(w->InfoLine()->text(), text);
        QVERIFY(QApplication::activeWindow() != w);
        QTRY_COMPARE_WITH_TIMEOUT(w->InfoLine()->text(), QString(), testsupport::WorkTimeoutMs);
        // A coarse timer may fire up to 5 % early.
        QVERIFY2(clock.elapsed() >= 4250, qPrintable(QString::number(clock.elapsed())));
    }

    // At start the category filter stands on its "All" row, in either language.
    void categoryFilterStartsOnAll() {
        Window2 *w = Window2::instance();
        QComboBox *filter = w->ContMenu1()->pmKategorie();
        QCOMPARE(filter->currentIndex(), 0);
        QCOMPARE(filter->currentText(), LanguageModule::langAll());
        QCOMPARE(filter->itemData(0).toLongLong(), qint64(-1));
        // The handler is called directly, not by a click, so the button's checked state has to be
        // set by hand first.
        w->Toolbar11()->tbFilter->setChecked(true);
        w->Toolbar11_Action(w->Toolbar11(), w->Toolbar11()->tbFilter);
        QVERIFY(w->ContMenu1()->gbFilter()->isVisible());
        QCOMPARE(filter->currentText(), LanguageModule::langAll());
        QCOMPARE(w->ContMenu1()->LBVertrag()->RowCount(), 3);

        // A category typed into the form is created; the filter still stands on "All".
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->ContMenu1()->SelectVertrag(2);
        QCOMPARE(Module1::VertragID, qint64(2));
        ContDetails *d = w->ContDetails1();
        d->cbKategorie->setFocus();
        QTRY_VERIFY(d->cbKategorie->hasFocus());
        QTest::keyClicks(d->cbKategorie, QStringLiteral("Garden"));
        // Tab moves the focus out of the box, which is what makes the form take the typed name as
        // a new category.
        QTest::keyClick(d->cbKategorie, Qt::Key_Tab);
        // findText() gives -1 for a missing text, so this one check proves both that the category
        // was added and that it stands below the first two rows.
        QVERIFY(filter->findText(QStringLiteral("Garden")) > 1);
        QCOMPARE(filter->currentIndex(), 0);
        QCOMPARE(filter->currentText(), LanguageModule::langAll());
        QCOMPARE(w->ContMenu1()->LBVertrag()->RowCount(), 3);
    }
};

PACTILO_TEST_CLASS(MainWindowStatusTest)
#include "MainWindowStatusTest.moc"
