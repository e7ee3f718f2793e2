/*
 * Tests the contract details pane twice over: alone, with a fake main window behind it, and inside
 * the real main window. Each test sets the global Module1 state, drives the pane by its own
 * methods or by mouse and key events, then reads back the controls, the database, the current
 * record or the lines the fake host collected. Module1 holds the shared state (connection, loaded
 * flag, current contract, chosen ids), so the set-up code resets it and the pane goes before the
 * things it works on. Several tests place a stock QComboBox beside a form box and compare the two.
 * The dictionary test has a class to itself because it depends on what a fresh process has not yet
 * done.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QEnterEvent>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include "attachments/WindowAttachments.h"
#include "categories/WindowKategorien.h"
#include "contracts/ContDetails.h"
#include "contracts/ContMenu.h"
#include "controls/SpellHighlighter.h"
#include "controls/VariableListBox.h"
#include "core/Contract.h"
#include "core/DatabaseSetup.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/media/ProjectPictures.h"
#include "mainwindow/SingleWindow.h"
#include "mainwindow/Window2.h"
#include "platform/Database.h"
#include "support/FakeMainWindow.h"
#include "support/TestSupport.h"
#include "support/TextRoom.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

// The details pane's form on its own: its controls, the category box, the person and
// customer-number lists, clearing and enabling, and the scroll labels.
class ContDetailsFormTest : public QObject {
    Q_OBJECT

private:
    // Declared in the order they are made. C++ destroys members in reverse, which is also the
    // order cleanup uses: pane first, host last.
    std::unique_ptr<testsupport::FakeMainWindow> host;
    std::unique_ptr<testsupport::DialogCatcher> dialogs;
    std::unique_ptr<ContDetails> pane;

    // The position of a control in the pane's coordinates.
    QRect paneRect(const QWidget *w) const {
        // Most controls sit in a group box, so their own geometry counts from that box. Mapping to
        // the pane puts controls of different parents into one coordinate system.
        return QRect(w->mapTo(pane.get(), QPoint(0, 0)), w->size());
    }

    // Opens a new database file with just the tables and columns these tests read. The three
    // category names mix upper and lower case so that sorting by bytes and sorting without regard
    // to case give different results. init leaves the connection unset, so a test that needs data
    // calls this first.
    void openDatabase() {
        const QString path = testsupport::freshDir(QStringLiteral("db")) + "/contract.rsd";
        Module1::MyDB = std::make_shared<platform::Database>(path);
        QVERIFY(Module1::MyDB->connect(true));
        QVERIFY(
            Module1::MyDB->execute(QStringLiteral("CREATE TABLE kategorie (kat_id integer NOT "
                                                  "NULL, kat_name text, PRIMARY KEY(kat_id))")));
        QVERIFY(Module1::MyDB->execute(QStringLiteral(
            "CREATE TABLE vertrag (vID integer PRIMARY KEY, vbezeichnung text, vperson text, "
            "kunden_nr text)")));
        QVERIFY(Module1::MyDB->execute(QStringLiteral(
            "INSERT INTO kategorie VALUES (1, 'Zoo'), (2, 'bank'), (3, 'Car insurance')")));
    }

    // Returns the row texts in list order, so one comparison checks content, order and number of
    // rows together.
    QStringList rows(const QComboBox *box) const {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }

    // Counts in the table itself, which keeps the check apart from whatever the category box
    // happens to show.
    qint64 categoryCount() const {
        return Module1::MyDB->scalar(QStringLiteral("SELECT COUNT(*) FROM kategorie")).toLongLong();
    }

private Q_SLOTS:
    // Runs before every test function and every data row. The Module1 members outlive a single
    // test, so each one used here is put back to a known value, and the pane is made last so that
    // it meets these values from the start.
    void init() {
        host = std::make_unique<testsupport::FakeMainWindow>();
        dialogs = std::make_unique<testsupport::DialogCatcher>();
        Module1::DataLoaded = false;
        Module1::UsemacOSContacts = false;
        Module1::AllowCalendarAccess = false;
        Module1::CurrentContract = std::make_shared<Contract>();
        Module1::KategorieID = 0;
        pane = std::make_unique<ContDetails>(nullptr, nullptr);
    }
    // The pane goes first, while the connection, the record and the host still exist for anything
    // it does on its way out. The host, made first, goes last.
    void cleanup() {
        pane.reset();
        Module1::MyDB.reset();
        Module1::CurrentContract.reset();
        dialogs.reset();
        host.reset();
    }

    // Other panes fill and read the controls by these names.
    void controlsByNameInTheirGroups_data() {
        // The row tag, the object name and the failure message are the same text, so a failing row
        // names its control at once. The place is in pane coordinates, whatever the parent is.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("place");
        const QString canvas = QStringLiteral("CanvasDetails");
        const QString details = QStringLiteral("gbDetails");
        const QString general = QStringLiteral("gbGenerally");
        const QString portal = QStringLiteral("gbPortal");
        const QString notes = QStringLiteral("gbNotes");
        const QString paneName = QStringLiteral("ContDetails");
        // Uses the control's name as the row tag. The bytes from qPrintable live only to the end
        // of the statement, which is enough because QTest copies the tag.
        auto row = [](const QString &name, const char *cls, const QString &parent, QRect r) {
            QTest::newRow(qPrintable(name)) << name << QString::fromLatin1(cls) << parent << r;
        };
        row("CanvasDetails", "QWidget", paneName, {0, 0, 553, 827});
        row("gbGenerally", "QGroupBox", canvas, {0, 12, 528, 230});
        row("gbDetails", "QGroupBox", canvas, {0, 254, 528, 207});
        row("gbPortal", "QGroupBox", canvas, {0, 473, 528, 120});
        row("gbNotes", "QGroupBox", canvas, {0, 636, 528, 185});
        // Positions count from the pane, not from the group box: this field's y of 345 in a group
        // starting at 254 means 91 pixels below the group's top edge.
        row("tfKuendigungsfrist", "DetailsTextField", details, {155, 345, 30, 22});
        row("tfSelbstbeteiligung", "DetailsTextField", details, {413, 345, 73, 22});
        row("pmZahlungsweise", "QComboBox", details, {195, 393, 200, 20});
        row("tfBeitrag", "DetailsNumberField", details, {413, 295, 73, 22});
        row("tfLaufzeit", "DetailsTextField", details, {155, 295, 30, 22});
        row("cvCalender", "IconCanvas", details, {413, 385, 32, 32});
        row("pmLaufzeit", "QComboBox", details, {195, 295, 200, 20});
        row("pmKuendigungsfrist", "QComboBox", details, {195, 345, 200, 20});
        row("lbKTermin", "QLabel", details, {10, 373, 123, 20});
        row("lbTermin", "QLabel", details, {457, 391, 66, 20});
        row("cbVerlaengerung", "QCheckBox", details, {10, 429, 175, 20});
        row("DateControlBeginnDate", "DateControl", details, {10, 295, 123, 23});
        row("DateControlEndeDate", "DateControl", details, {10, 345, 123, 23});
        row("DateControlKDate", "DateControl", details, {10, 393, 123, 23});
        row("SegmentedControl1", "SegmentedControl", details, {193, 425, 196, 24});
        row("PushButton2", "QPushButton", details, {423, 428, 80, 20});
        row("taBemerkung", "DetailsTextArea", notes, {10, 660, 508, 152});
        row("cvVPartner", "IconCanvas", general, {490, 203, 24, 24});
        row("cbKundenNR", "DetailsComboBox", general, {274, 155, 201, 20});
        row("cbVPerson", "DetailsComboBox", general, {10, 155, 245, 20});
        row("lbID", "QLabel", general, {401, 31, 77, 20});
        row("cbKategorie", "DetailsComboBox", general, {274, 103, 201, 20});
        row("tfVertrag", "tfChangeContractBezeichnung", general, {10, 51, 465, 22});
        row("tfVNummer", "DetailsTextField", general, {10, 103, 245, 22});
        row("cvAttachment", "IconCanvas", general, {490, 50, 24, 24});
        row("tfContractor", "DetailsTextField", general, {10, 205, 468, 22});
        row("cvKategorien", "IconCanvas", general, {490, 102, 24, 24});
        row("cvRemoveContact", "IconCanvas", general, {470, 200, 12, 12});
        row("cvEmail", "IconCanvas", general, {490, 154, 24, 24});
        row("tfBenutzer", "DetailsTextField", portal, {10, 511, 245, 22});
        row("tfKennwort", "DetailsTextField", portal, {267, 511, 210, 22});
        row("cvShowPW", "IconCanvas", portal, {489, 509, 24, 24});
        row("tfPortalURL", "DetailsTextField", portal, {10, 555, 467, 22});
        row("cvOpenURL", "IconCanvas", portal, {489, 553, 24, 24});
        row("CheckBoxInactive", "QCheckBox", canvas, {10, 607, 518, 20});
        row("PushButton1", "QPushButton", canvas, {349, 618, 172, 20});
        row("lbDown", "ScrollHintLabel", canvas, {533, 3, 16, 20});
        row("lbUp", "ScrollHintLabel", canvas, {533, 801, 16, 20});
        row("lbDown1", "ScrollHintLabel", canvas, {533, 20, 16, 20});
        // The one control here whose parent is the pane itself and not the canvas. Its place
        // nearly matches that of tfContractor at 10, 205; only one of the two is visible at a
        // time, as openingChoosesPartnerWayAndCalendar checks.
        row("cbVPartner", "DetailsComboBox", paneName, {10, 206, 465, 20});
    }
    void controlsByNameInTheirGroups() {
        QFETCH(QString, name);
        QFETCH(QString, className);
        QFETCH(QString, parent);
        QFETCH(QRect, place);
        // Exactly one match is required: with two controls of the same name a lookup by name would
        // return just one of them. The class name comes from the meta object, so it is the class
        // that was really created and not the type of the pointer.
        const QList<QWidget *> found = pane->findChildren<QWidget *>(name);
        QCOMPARE(found.size(), 1);
        QCOMPARE(QString::fromLatin1(found[0]->metaObject()->className()), className);
        QCOMPARE(found[0]->parentWidget()->objectName(), parent);
        QCOMPARE(paneRect(found[0]), place);
    }

    // Looks at the pane before it is ever shown, so these are the values the constructor leaves
    // behind, without anything that opening adds.
    void stateAtCreation() {
        QCOMPARE(pane->lbID->text(), QStringLiteral("ID:"));
        QCOMPARE(pane->pmLaufzeit->count(), 7);
        QCOMPARE(pane->pmKuendigungsfrist->count(), 8);
        QCOMPARE(pane->pmKuendigungsfrist->itemText(7),
                 QStringLiteral("Months to the end of contract"));
        QCOMPARE(pane->pmZahlungsweise->count(), 5);
        for (QComboBox *popup : {pane->pmLaufzeit, pane->pmKuendigungsfrist, pane->pmZahlungsweise})
            QCOMPARE(popup->currentText(), QStringLiteral("None"));
        for (DateControl *picker :
             {pane->DateControlBeginnDate, pane->DateControlEndeDate, pane->DateControlKDate}) {
            // An unchecked picker stands for "no date": dateValue is invalid even though the
            // control has a date to display.
            QVERIFY(!picker->isChecked());
            QVERIFY(!picker->dateValue().isValid());
        }
        QCOMPARE(pane->SegmentedControl1->selectedIndex(), -1);
        QCOMPARE(pane->tfKennwort->echoMode(), QLineEdit::Password);
        QVERIFY(pane->tfContractor->isReadOnly());
        // isHidden tells whether a widget was hidden on its own account. isVisible would be false
        // for every control here, because the pane has not been shown.
        for (QWidget *hidden : std::initializer_list<QWidget *>{pane->cbVPartner, pane->PushButton1,
                                                                pane->PushButton2, pane->lbDown,
                                                                pane->lbUp, pane->lbDown1})
            QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
        QVERIFY(!pane->Timer1->isActive());
        QCOMPARE(pane->Timer1->interval(), 5000);
        // U+FE0E after the arrow is the Unicode variation selector that asks for the plain text
        // form instead of a coloured emoji. Without it the label's colour might not reach the
        // glyph.
        QCOMPARE(pane->lbDown->text(), QString(QChar(0x2B07)) + QChar(0xFE0E));
        QCOMPARE(pane->lbUp->text(), QString(QChar(0x2B06)) + QChar(0xFE0E));
        QVERIFY(!pane->Cal);
        for (QComboBox *box : {static_cast<QComboBox *>(pane->cbKategorie),
                               static_cast<QComboBox *>(pane->cbVPerson),
                               static_cast<QComboBox *>(pane->cbKundenNR)}) {
            QVERIFY(box->isEditable());
            QCOMPARE(box->count(), 0);
            // NoInsert keeps the Enter key from turning typed text into a row. Rows come from the
            // database instead, and a new category takes the way through Check4NewKategorie.
            QCOMPARE(box->insertPolicy(), QComboBox::NoInsert);
        }
    }

    // The date pickers show their design date greyed and hold it once checked.
    void pickersHoldTheirDesignDateOnceChecked() {
        const QDateTime design(QDate(2018, 2, 12), QTime(0, 0));
        pane->show();
        QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
        // Two values are kept apart here: shownDate is what the field displays, dateValue is what
        // counts. The text has the palette's disabled colour while the box is unchecked, and one
        // click on the check box turns the displayed date into the value.
        for (DateControl *picker :
             {pane->DateControlBeginnDate, pane->DateControlEndeDate, pane->DateControlKDate}) {
            QCOMPARE(picker->shownDate(), design);
            QCOMPARE(picker->field()->text(), Texts::shortDate(design.date()));
            QCOMPARE(picker->field()->palette().color(QPalette::Text),
                     picker->palette().color(QPalette::Disabled, QPalette::Text));
            QVERIFY(!picker->checkBox()->isChecked());
            QTest::mouseClick(picker->checkBox(), Qt::LeftButton);
            QCOMPARE(picker->dateValue(), design);
        }
    }

    // Count fields take two digits; the deductible takes any text.
    void countFieldsTakeTwoDigits_data() {
        // Each row gives the keys pressed and the text that should remain. A third digit is
        // dropped ("123" leaves "12"), and a letter is refused without ending the input ("9x9"
        // leaves "99").
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("term") << "tfLaufzeit"
                              << "123"
                              << "12";
        QTest::newRow("term letters") << "tfLaufzeit"
                                      << "a7"
                                      << "7";
        QTest::newRow("notice") << "tfKuendigungsfrist"
                                << "9x9"
                                << "99";
        QTest::newRow("deductible") << "tfSelbstbeteiligung"
                                    << "1.000,50 a"
                                    << "1.000,50 a";
    }
    void countFieldsTakeTwoDigits() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        auto *edit = pane->findChild<QLineEdit *>(field);
        // Sends single key events because setText does not pass through a validator; only typed
        // input shows what the field refuses.
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), kept);
    }

    void tabRunsThroughTheGroups() {
        pane->show();
        QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
        // The order Tab should follow, from the first field on. cbVPartner is in it because the
        // address book flag is off here, so the partner box is the visible one.
        const QList<QWidget *> expected = {pane->tfVertrag,
                                           pane->tfVNummer,
                                           pane->cbKategorie,
                                           pane->cbVPerson,
                                           pane->cbKundenNR,
                                           pane->cbVPartner,
                                           pane->DateControlBeginnDate,
                                           pane->tfLaufzeit,
                                           pane->pmLaufzeit,
                                           pane->tfBeitrag,
                                           pane->DateControlEndeDate,
                                           pane->tfKuendigungsfrist,
                                           pane->pmKuendigungsfrist,
                                           pane->tfSelbstbeteiligung,
                                           pane->DateControlKDate,
                                           pane->pmZahlungsweise,
                                           pane->cbVerlaengerung};
        // Without an active window QApplication::focusWidget returns null, and there would be
        // nothing to send the Tab key to.
        pane->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(pane.get()));
        // The partner popup shows (own partner table) in the hidden contact field's place.
        pane->tfVertrag->setFocus();
        // Starts at 1 because the first control already has the focus: seventeen entries need
        // sixteen Tab presses.
        for (qsizetype i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focused = QApplication::focusWidget();
            // A DateControl is made of parts, and the focus lands on one of its children, so an
            // ancestor counts as well. Each control in the list takes exactly one stop: a second
            // one inside a picker would put the rest of the run out of step.
            QVERIFY2(focused == expected[i] || expected[i]->isAncestorOf(focused),
                     qPrintable(expected[i]->objectName()));
        }
        // With NoFocus the icons are passed over by Tab, and a click on one leaves the focus in
        // the field being edited.
        for (QWidget *icon : std::initializer_list<QWidget *>{
                 pane->cvCalender, pane->cvAttachment, pane->cvKategorien, pane->cvVPartner,
                 pane->cvRemoveContact, pane->cvEmail, pane->cvShowPW, pane->cvOpenURL})
            QCOMPARE(icon->focusPolicy(), Qt::NoFocus);
    }

    void openingChoosesPartnerWayAndCalendar_data() {
        QTest::addColumn<bool>("addressBook");
        QTest::addColumn<bool>("calendar");
        QTest::newRow("own partners, no calendar") << false << false;
        QTest::newRow("address book, calendar") << true << true;
    }
    void openingChoosesPartnerWayAndCalendar() {
        QFETCH(bool, addressBook);
        QFETCH(bool, calendar);
        // The flags change after init has built the pane and before it is shown. The test
        // therefore holds only if the pane reads them when it opens and not once in its
        // constructor.
        Module1::UsemacOSContacts = addressBook;
        Module1::AllowCalendarAccess = calendar;
        pane->show();
        QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
        QCOMPARE(pane->cbVPartner->isVisible(), !addressBook);
        QCOMPARE(pane->tfContractor->isVisible(), addressBook);
        QCOMPARE(pane->cvRemoveContact->isVisible(), addressBook);
        QCOMPARE(pane->cvCalender->isEnabled(), calendar);
        QCOMPARE(pane->lbTermin->isEnabled(), calendar);
        // The tooltip gives the reason for a disabled calendar icon, so it has to be empty when
        // access is allowed.
        QCOMPARE(pane->cvCalender->toolTip(),
                 calendar ? QString() : LanguageModule::langAccessCalendarDisabled());
    }

    // Gives nearly every control a value first, so that both halves mean something: what should be
    // emptied was not empty before, and what should stay has a value that could have been lost.
    void clearingEmptiesDataFieldsOnly() {
        openDatabase();
        pane->GetKategorien();
        pane->tfVertrag->setText(QStringLiteral("Car"));
        pane->tfVNummer->setText(QStringLiteral("7"));
        // Row 1 is "Zoo", since the list is in byte order: "Car insurance", "Zoo", "bank".
        pane->cbKategorie->setCurrentIndex(1);
        pane->tfBeitrag->setText(QStringLiteral("12,50"));
        pane->tfBenutzer->setText(QStringLiteral("me"));
        pane->tfKennwort->setText(QStringLiteral("secret"));
        pane->tfKuendigungsfrist->setText(QStringLiteral("3"));
        pane->tfLaufzeit->setText(QStringLiteral("2"));
        pane->tfSelbstbeteiligung->setText(QStringLiteral("150"));
        pane->pmZahlungsweise->setCurrentIndex(2);
        pane->taBemerkung->setPlainText(QStringLiteral("two\nlines"));
        pane->cbVerlaengerung->setChecked(true);
        pane->lbID->setText(QStringLiteral("ID: 7"));
        pane->cbVPerson->addItems({QStringLiteral("Ann"), QStringLiteral("Bob")});
        pane->cbVPerson->setEditText(QStringLiteral("Bob"));
        pane->cbKundenNR->addItem(QStringLiteral("K-1"));
        pane->cbKundenNR->setEditText(QStringLiteral("K-1"));
        pane->tfContractor->setText(QStringLiteral("Ann Smith"));
        pane->CheckBoxInactive->setChecked(true);
        const QDateTime start(QDate(2024, 1, 1), QTime(0, 0));
        pane->DateControlBeginnDate->setDateValue(start);
        pane->pmLaufzeit->setCurrentIndex(3);
        pane->SegmentedControl1->setSelectedIndex(1);
        pane->tfPortalURL->setText(QStringLiteral("https://portal.example"));
        // Any day other than 0 will do. ClearAllFields has to set it back to 0, the value at which
        // the calendar icon draws without a day.
        Module1::CurrentTerminDay = 17;
        // Set beforehand to show that clearing does not take back the host's mark of a change.
        host->changed = true;
        // A second owner of the same record. The comparison after clearing is between pointers, so
        // it shows that the record was not exchanged for a new one; the check of vbezeichnung
        // shows that it was not emptied either.
        auto record = Module1::CurrentContract;
        record->vbezeichnung = QStringLiteral("Car");

        pane->ClearAllFields();

        for (QLineEdit *field : std::initializer_list<QLineEdit *>{
                 pane->tfVertrag, pane->tfVNummer, pane->tfBeitrag, pane->tfBenutzer,
                 pane->tfKennwort, pane->tfKuendigungsfrist, pane->tfLaufzeit,
                 pane->tfSelbstbeteiligung, pane->tfContractor})
            QVERIFY2(field->text().isEmpty(), qPrintable(field->objectName()));
        QCOMPARE(pane->cbKategorie->currentIndex(), -1);
        QCOMPARE(pane->cbKategorie->currentText(), QString());
        // Clearing leaves no row chosen, which differs from the state at creation, where the popup
        // stands on "None".
        QCOMPARE(pane->pmZahlungsweise->currentIndex(), -1);
        QVERIFY(pane->taBemerkung->toPlainText().isEmpty());
        QVERIFY(!pane->cbVerlaengerung->isChecked());
        QVERIFY(!pane->CheckBoxInactive->isChecked());
        QCOMPARE(pane->lbID->text(), QStringLiteral("ID:"));
        QCOMPARE(pane->cbVPerson->currentText(), QString());
        // Only the typed text goes. The rows offered for persons, customer numbers and categories
        // stay, so no list has to be read again after clearing.
        QCOMPARE(pane->cbVPerson->count(), 2);
        QCOMPARE(pane->cbKundenNR->currentText(), QString());
        QCOMPARE(pane->cbKundenNR->count(), 1);
        QCOMPARE(pane->cbKategorie->count(), 3);
        QCOMPARE(Module1::CurrentTerminDay, qint64(0));
        // Left as they were.
        QCOMPARE(pane->DateControlBeginnDate->dateValue(), start);
        QCOMPARE(pane->pmLaufzeit->currentIndex(), 3);
        QCOMPARE(pane->SegmentedControl1->selectedIndex(), 1);
        QCOMPARE(pane->tfPortalURL->text(), QStringLiteral("https://portal.example"));
        QVERIFY(host->changed);
        QCOMPARE(Module1::CurrentContract, record);
        QCOMPARE(record->vbezeichnung, QStringLiteral("Car"));
    }

    void enablingTouchesTwelveFields() {
        pane->EnableAllFields(false);
        // The switch has to work on single controls. tfLaufzeit and pmLaufzeit share the group box
        // gbDetails; disabling the group would take both, because a widget counts as disabled when
        // its parent is.
        const QList<QWidget *> switched = {
            pane->tfVertrag,          pane->tfVNummer,   pane->cbKategorie,
            pane->tfBeitrag,          pane->tfBenutzer,  pane->tfKennwort,
            pane->tfKuendigungsfrist, pane->tfLaufzeit,  pane->tfSelbstbeteiligung,
            pane->pmZahlungsweise,    pane->taBemerkung, pane->cbVerlaengerung};
        for (QWidget *w : switched)
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        // Controls that stay usable while the twelve are off. A control moved from one list to the
        // other changes what a user can do in a disabled form.
        for (QWidget *w : std::initializer_list<QWidget *>{
                 pane->DateControlBeginnDate, pane->DateControlKDate, pane->pmLaufzeit,
                 pane->pmKuendigungsfrist, pane->cbVPerson, pane->cbKundenNR,
                 pane->CheckBoxInactive, pane->tfPortalURL, pane->SegmentedControl1})
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        pane->EnableAllFields(true);
        // Switching on again must bring back the same controls that were switched off, so the same
        // list is used for both directions.
        for (QWidget *w : switched)
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    }

    void countText_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << "No contracts";
        QTest::newRow("one") << 1 << "1 Contract";
        QTest::newRow("many") << 25 << "25 Contracts";
    }
    // countText is called on the class without a pane. Zero has a wording of its own, 1 takes the
    // singular and 25 stands for the plural.
    void countText() {
        QFETCH(int, rows);
        QFETCH(QString, text);
        QCOMPARE(ContDetails::countText(rows), text);
    }

    // Categories in the database's byte order, tagged by id, none chosen.
    void categoriesFillInByteOrder() {
        openDatabase();
        pane->cbKategorie->setEditText(QStringLiteral("typed"));
        pane->GetKategorien();
        // By bytes every capital comes before every small letter: C is 0x43, Z is 0x5A and b is
        // 0x62. Sorting without regard to case would put "bank" first.
        QCOMPARE(rows(pane->cbKategorie), QStringList({"Car insurance", "Zoo", "bank"}));
        // The item data holds kat_id, so a chosen row leads to its id without a search by name.
        // "Zoo" was inserted with id 1.
        QCOMPARE(pane->cbKategorie->itemData(1).toLongLong(), qint64(1));
        QCOMPARE(pane->cbKategorie->currentIndex(), -1);
    }

    // infoLines lists exactly what the host should be told: nothing for an empty box, the bare
    // name for a category that exists, and two lines for a new one, before and after it is added.
    void categoryCheck_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("created");
        QTest::addColumn<QStringList>("infoLines");
        QTest::newRow("empty box") << "" << false << QStringList();
        QTest::newRow("existing name") << "bank" << false << QStringList({"bank"});
        // Names are compared exactly. "Bank" beside the stored "bank" becomes a category of its
        // own, and so does "bank " with its trailing blank, which is not trimmed.
        QTest::newRow("other case")
            << "Bank" << true << QStringList({"New category: Bank", "Category 'Bank' added"});
        QTest::newRow("trailing blank")
            << "bank " << true << QStringList({"New category: bank ", "Category 'bank ' added"});
        // An apostrophe ends a text literal in SQL, so this name is only stored whole if it is not
        // pasted raw into the statement.
        QTest::newRow("apostrophe")
            << "Kid's toys" << true
            << QStringList({"New category: Kid's toys", "Category 'Kid's toys' added"});
    }
    void categoryCheck() {
        QFETCH(QString, typed);
        QFETCH(bool, created);
        QFETCH(QStringList, infoLines);
        openDatabase();
        pane->GetKategorien();
        // Two markers that the check should overwrite or leave alone. No category has the id 99,
        // so a value that was never set cannot pass for a found one.
        Module1::KategorieID = 99;
        Module1::CurrentContract->kategorie_id = 3;
        pane->cbKategorie->setEditText(typed);

        pane->Check4NewKategorie();

        QCOMPARE(host->infoLines, infoLines);
        QCOMPARE(categoryCount(), created ? 4 : 3);
        // An empty box means there is nothing to check: the global id and the record's category
        // both keep their old values and are not set to 0.
        if (typed.isEmpty()) {
            QCOMPARE(Module1::KategorieID, qint64(99));
            QCOMPARE(Module1::CurrentContract->kategorie_id, qint64(3));
            return;
        }
        // Reads the id back from the table by the typed name. The global id, the record and the
        // row data are then all measured against the database and not against each other.
        const qint64 id = Module1::MyDB
                              ->scalar(QStringLiteral("SELECT kat_id FROM kategorie WHERE "
                                                      "kat_name = ?"),
                                       {typed})
                              .toLongLong();
        QVERIFY(id > 0);
        QCOMPARE(Module1::KategorieID, id);
        QCOMPARE(Module1::CurrentContract->kategorie_id, id);
        QCOMPARE(pane->cbKategorie->currentText(), typed);
        // After an insert the box is filled again, so it has 3 + 1 = 4 rows, and the typed text is
        // still the current one.
        QCOMPARE(pane->cbKategorie->count(), created ? 4 : 3);
        if (created) {
            // findText matches the whole text and its case by default, so "Bank" finds the new row
            // and not the old "bank".
            const int row = pane->cbKategorie->findText(typed);
            QCOMPARE(pane->cbKategorie->itemData(row).toLongLong(), id);
        }
    }

    void failedCategoryInsertChangesNothing() {
        openDatabase();
        // The trigger aborts each insert into kategorie while reading still works. That makes a
        // failing insert without closing the connection or damaging the table.
        QVERIFY(Module1::MyDB->execute(
            QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON kategorie "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        pane->GetKategorien();
        Module1::CurrentContract->kategorie_id = 3;
        pane->cbKategorie->setEditText(QStringLiteral("Pets"));
        pane->Check4NewKategorie();
        // The first line is reported before the insert is tried, so it appears although the insert
        // fails; the second tells of the failure. Table, record and list all stay at their old
        // state.
        QCOMPARE(host->infoLines,
                 QStringList({"New category: Pets", "Error while loading categories"}));
        QCOMPARE(categoryCount(), 3);
        QCOMPARE(Module1::CurrentContract->kategorie_id, qint64(3));
        QCOMPARE(pane->cbKategorie->count(), 3);
    }

    // GetKategorieID returns the id and also stores it in Module1::KategorieID. An unknown name
    // gives 0 in both places, so the global goes from 5 to 1 to 0 here and never keeps the id of
    // an earlier search. "zoo" is unknown because case counts.
    void categoryIdByName() {
        openDatabase();
        Module1::KategorieID = 5;
        QCOMPARE(pane->GetKategorieID(QStringLiteral("Zoo")), qint64(1));
        QCOMPARE(Module1::KategorieID, qint64(1));
        QCOMPARE(pane->GetKategorieID(QStringLiteral("zoo")), qint64(0));
        QCOMPARE(Module1::KategorieID, qint64(0));
    }

    // The seven contracts cover what the lists have to sort out: "Ann" and "10" occur twice and
    // are listed once, empty and NULL values are dropped, and a name of two blanks is not empty
    // and therefore stays. That leaves four persons and four customer numbers.
    void personAndCustomerLists() {
        openDatabase();
        QVERIFY(Module1::MyDB->execute(
            QStringLiteral("INSERT INTO vertrag (vID, vperson, kunden_nr) VALUES "
                           "(1, 'bob', '9'), (2, 'Ann', '10'), (3, 'Bob', 'a1'), (4, 'Ann', 'B2'), "
                           "(5, '', ''), (6, NULL, NULL), (7, '  ', '10')")));
        pane->cbVPerson->setEditText(QStringLiteral("typed"));
        pane->cbKundenNR->setEditText(QStringLiteral("K"));
        Module1::DataLoaded = false;

        pane->GetVPerson();
        QStringList persons = rows(pane->cbVPerson);
        // Case-insensitive order; "Bob" and "bob" are two rows side by side.
        QCOMPARE(persons.size(), 4);
        QCOMPARE(persons[0], QStringLiteral("  "));
        QCOMPARE(persons[1], QStringLiteral("Ann"));
        // "Bob" and "bob" are equal in an order that ignores case, so either may come first. The
        // expected text follows whichever came first and still requires that both are there.
        QCOMPARE(QStringList(persons.mid(2)).join(u','), persons[2] == QStringLiteral("Bob")
                                                             ? QStringLiteral("Bob,bob")
                                                             : QStringLiteral("bob,Bob"));
        // Both refills leave the loaded flag as they found it: one inside a fill stays a fill.
        QVERIFY(!Module1::DataLoaded);
        QCOMPARE(pane->cbVPerson->currentText(), QStringLiteral("typed"));
        // The same call once more with the flag set. A refill that ended by simply writing true or
        // false would fail one of the two halves.
        Module1::DataLoaded = true;
        pane->GetVPerson();
        QVERIFY(Module1::DataLoaded);

        Module1::DataLoaded = false;
        pane->GetKundenNR();
        // Customer numbers are text and are sorted by bytes, unlike the persons: "10" comes before
        // "9" because 1 is less than 9, and "B2" before "a1" because capitals come first.
        QCOMPARE(rows(pane->cbKundenNR), QStringList({"10", "9", "B2", "a1"}));
        QCOMPARE(pane->cbKundenNR->currentIndex(), -1);
        // The typed text is kept although no row is chosen; filling a list must not replace what
        // the user has already entered.
        QCOMPARE(pane->cbKundenNR->currentText(), QStringLiteral("K"));
        QVERIFY(!Module1::DataLoaded);
    }

    void listsWithoutConnectionSayWhy() {
        // Starts the list of messages empty, so that the two expected ones come from the two calls
        // below, one from each.
        dialogs->messages.clear();
        Module1::MyDB.reset();
        pane->cbVPerson->addItem(QStringLiteral("kept"));
        pane->GetVPerson();
        pane->GetKundenNR();
        QCOMPARE(dialogs->messages.size(), 2);
        // The message begins with the general error text on a line of its own; the reason follows
        // after the line break and is not compared.
        QVERIFY(dialogs->messages[0].startsWith(LanguageModule::langDBError() + u'\n'));
        // Without a connection the old rows stay. The box is not emptied before it is certain that
        // new rows can be read.
        QCOMPARE(rows(pane->cbVPerson), QStringList({"kept"}));
        QVERIFY(!Module1::DataLoaded);
    }

    // Choosing a partner, removing the linked contact and the notice date reach the record.
    void partnerContactAndNoticeDateReachTheRecord() {
        Module1::UsemacOSContacts = true;
        pane->show();
        QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
        // The partner's id travels as item data, so the record gets the 7 stored here and not the
        // row number.
        pane->cbVPartner->addItem(QStringLiteral("Power & Light"), qint64(7));
        Module1::ABid = QStringLiteral("card-1");
        pane->tfContractor->setText(QStringLiteral("Ann Smith"));
        // From here on a change in a control counts as an edit by the user and is written to the
        // record. The contact and its name were set before this, so setting them up is no edit.
        Module1::DataLoaded = true;

        // Row 1 is the partner just added; a row 0 stands before it and is chosen at the end of
        // the test.
        pane->cbVPartner->setCurrentIndex(1);
        QCOMPARE(Module1::VPartnerID, qint64(7));
        QCOMPARE(Module1::CurrentContract->vpartner_id, qint64(7));

        QVERIFY(pane->cvRemoveContact->isVisible());
        // The icon acts on the press, so no release is sent. One press empties the linked id and
        // the name shown, and then hides the icon, since there is no contact left to remove.
        QTest::mousePress(pane->cvRemoveContact, Qt::LeftButton);
        QVERIFY(Module1::ABid.isEmpty());
        QVERIFY(pane->tfContractor->text().isEmpty());
        QVERIFY(!pane->cvRemoveContact->isVisible());

        const QDateTime notice(QDate(2025, 9, 30), QTime(0, 0));
        pane->DateControlKDate->setDateValue(notice);
        // The picked day, at the event's own time of day.
        QCOMPARE(Module1::CurrentContract->KterminDate.date(), notice.date());
        // Unchecking the picker is how a user takes the notice date away, and the record then
        // holds an invalid date and not the last one picked.
        pane->DateControlKDate->setChecked(false);
        QVERIFY(!Module1::CurrentContract->KterminDate.isValid());

        // Filling from the program is no edit.
        Module1::DataLoaded = false;
        // The box moves to row 0, yet the record keeps partner 7, because the cleared flag marks
        // this as filling. Code that loads a contract relies on this to avoid writing back while
        // it sets the controls.
        pane->cbVPartner->setCurrentIndex(0);
        QCOMPARE(Module1::CurrentContract->vpartner_id, qint64(7));
    }

    // At any desktop font size the form's captions, check boxes, popups and date fields keep
    // that font and show their texts whole, each row of a popup while it is the one shown: the
    // form makes room for them, the controls beside a widened one move along. Open, a popup's
    // list shows every row whole.
    void textsShowWholeInTheDesktopFont_data() {
        QTest::addColumn<int>("pixels");
        for (int pixels : {11, 13, 16, 19, 23})
            QTest::addRow("%d px", pixels) << pixels;
    }
    void textsShowWholeInTheDesktopFont() {
        QFETCH(int, pixels);
        const QFont before = QApplication::font();
        QFont desktop = before;
        // The application font is changed before the form is built, so the form has to lay itself
        // out for this size. The pane from init was made with the old font and is not used here.
        desktop.setPixelSize(pixels);
        QApplication::setFont(desktop);
        // A failing check returns from the test at once. The guard still puts the font back, which
        // the later tests need because it belongs to the whole application.
        const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
        ContDetails form(nullptr, nullptr);
        // A day and a month of two digits each make the date text long, so the fields are measured
        // with about the widest content they have to show.
        for (DateControl *date : form.findChildren<DateControl *>())
            date->setDateValue(QDateTime(QDate(2027, 11, 30), QTime(0, 0)));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The form may grow with the font but not become narrower than the 553 pixels its canvas
        // has by design.
        QVERIFY(form.width() >= 553);
        for (QWidget *w : form.findChildren<QWidget *>())
            if (!qobject_cast<ScrollHintLabel *>(w))
                QVERIFY2(w->font().pixelSize() == pixels, qPrintable(w->objectName()));
        QStringList faults = testsupport::textRoomFaults(&form, {"cvRemoveContact"});
        int popups = 0;
        for (QComboBox *popup : form.findChildren<QComboBox *>()) {
            // Typed boxes are left to tests of their own, and a hidden box has no place on the
            // form in which its text could be cut.
            if (popup->isEditable() || !popup->isVisible())
                continue;
            ++popups;
            for (int i = 0; i < popup->count(); ++i) {
                // Each row is made the current one in turn, because the row texts differ in length
                // and a box that fits "None" may still cut "Months to the end of contract".
                popup->setCurrentIndex(i);
                QVERIFY2(popup->font().pixelSize() == pixels, qPrintable(popup->itemText(i)));
                faults << testsupport::textRoomFaults(&form, {"cvRemoveContact"});
            }
            popup->showPopup();
            QAbstractItemView *view = popup->view();
            // Waits for the list, since the window system may take a moment to show it, and the
            // viewport's width is only meaningful once it is laid out.
            QTRY_VERIFY(view->isVisible());
            for (int i = 0; i < popup->count(); ++i) {
                const QModelIndex row = view->model()->index(i, 0);
                // A row whose size hint is wider than the viewport would be cut or shortened with
                // dots.
                QVERIFY2(view->sizeHintForIndex(row).width() <= view->viewport()->width(),
                         qPrintable(popup->itemText(i)));
            }
            popup->hidePopup();
        }
        // Guards the loop itself: if the popups were hidden or renamed into another type, it would
        // pass over them all and find no faults. The form has three such popups.
        QVERIFY(popups >= 3);
        // The faults are gathered anew for each chosen row, so one narrow caption would otherwise
        // be listed once for every row of every popup.
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // A typed box makes its list when it first opens; then it is the list setEditable(true)
    // gives a stock box: the same rows, scrolling, drawing, colours and line edit.
    void typedBoxesOpenAsEditableBoxes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<bool>("viewFirst");
        // Three rows fit into a list without scrolling, while forty are well beyond the ten that a
        // QComboBox shows by default. The last variant asks for the view before the list is
        // opened, which is a second way for it to come into being.
        for (const char *name : {"cbKategorie", "cbVPerson", "cbKundenNR"}) {
            QTest::addRow("%s, few rows", name) << QString::fromLatin1(name) << 3 << false;
            QTest::addRow("%s, many rows", name) << QString::fromLatin1(name) << 40 << false;
            QTest::addRow("%s, list asked first", name) << QString::fromLatin1(name) << 40 << true;
        }
    }
    void typedBoxesOpenAsEditableBoxes() {
        QFETCH(QString, name);
        QFETCH(int, rowCount);
        QFETCH(bool, viewFirst);
        ContDetails form(nullptr, nullptr);
        auto *box = form.findChild<QComboBox *>(name);
        QVERIFY(box);
        QWidget holder;
        holder.resize(600, 300);
        // The yardstick: a plain box made editable by Qt, with the same rows and the same
        // geometry, since the width of a list follows from its box. It needs a window of its own
        // to open its list from.
        QComboBox stock(&holder);
        stock.setEditable(true);
        stock.setInsertPolicy(QComboBox::NoInsert);
        QStringList texts;
        for (int i = 0; i < rowCount; ++i)
            texts << QStringLiteral("Row %1").arg(i);
        box->addItems(texts);
        stock.addItems(texts);
        stock.setGeometry(box->geometry());

        // These checks run before either list has been opened, so they show that the line edit and
        // the completer are complete without the list having been made.
        QLineEdit *edit = box->lineEdit();
        QVERIFY(edit);
        QCOMPARE(edit->parent(), box);
        QCOMPARE(edit->hasFrame(), stock.lineEdit()->hasFrame());
        QCOMPARE(edit->contextMenuPolicy(), stock.lineEdit()->contextMenuPolicy());
        QCOMPARE(edit->focusProxy(), box);
        QCOMPARE(edit->palette(), box->palette());
        QVERIFY(box->testAttribute(Qt::WA_InputMethodEnabled));
        QCOMPARE(box->completer()->completionMode(), QCompleter::InlineCompletion);
        QCOMPARE(box->completer()->caseSensitivity(), Qt::CaseSensitive);

        // Asking for the view here must give the same list as opening the box does; everything
        // after this point is the same for both variants.
        if (viewFirst)
            QVERIFY(box->view());
        form.show();
        holder.show();
        box->showPopup();
        stock.showPopup();
        QAbstractItemView *view = box->view();
        QTRY_VERIFY(view->isVisible());
        QTRY_VERIFY(stock.view()->isVisible());
        // Compares the two open lists in what can be seen or felt: scroll bars, delegate,
        // shortening of texts, mouse tracking, size, colour and opacity. It runs after the first
        // opening and again after the change of colours.
        const auto sameList = [&] {
            QCOMPARE(view->verticalScrollBarPolicy(), stock.view()->verticalScrollBarPolicy());
            QCOMPARE(view->horizontalScrollBarPolicy(), stock.view()->horizontalScrollBarPolicy());
            QCOMPARE(view->verticalScrollBar()->isVisible(),
                     stock.view()->verticalScrollBar()->isVisible());
            QCOMPARE(view->itemDelegate()->metaObject()->className(),
                     stock.view()->itemDelegate()->metaObject()->className());
            QCOMPARE(view->textElideMode(), stock.view()->textElideMode());
            QCOMPARE(view->hasMouseTracking(), stock.view()->hasMouseTracking());
            QCOMPARE(view->model()->rowCount(), rowCount);
            QCOMPARE(view->window()->size(), stock.view()->window()->size());
            QCOMPARE(view->window()->palette().color(QPalette::Base),
                     stock.view()->window()->palette().color(QPalette::Base));
            QCOMPARE(view->window()->windowOpacity(), stock.view()->window()->windowOpacity());
        };
        sameList();
        box->hidePopup();
        stock.hidePopup();
        // The list has to be gone before the palette changes, so that the second comparison is
        // about a list opened again and not one left open.
        QTRY_VERIFY(!view->isVisible());
        // New colours for the boxes reach their lists; opened again, the lists stay alike.
        QPalette boxColours = box->palette();
        boxColours.setColor(QPalette::Base, QColor(0x65, 0x43, 0x21));
        box->setPalette(boxColours);
        stock.setPalette(boxColours);
        box->showPopup();
        stock.showPopup();
        QTRY_VERIFY(view->isVisible());
        QTRY_VERIFY(stock.view()->isVisible());
        sameList();
        box->hidePopup();
        stock.hidePopup();
    }

    // A unit popup given a smaller font before it shows makes its list when it first opens;
    // the list then has the popup's font and rows, as the list of a stock popup given the font.
    void unitPopupsOpenWithTheirFont_data() {
        QTest::addColumn<QString>("name");
        for (const char *name : {"pmZahlungsweise", "pmLaufzeit", "pmKuendigungsfrist"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void unitPopupsOpenWithTheirFont() {
        QFETCH(QString, name);
        ContDetails form(nullptr, nullptr);
        // The stock box takes its rows, its current row and its geometry from the popup, so the
        // font is the one thing the comparison turns on.
        auto *popup = form.findChild<QComboBox *>(name);
        QVERIFY(popup);
        QWidget holder;
        holder.resize(600, 300);
        QComboBox stock(&holder);
        for (int i = 0; i < popup->count(); ++i)
            stock.addItem(popup->itemText(i));
        stock.setCurrentIndex(popup->currentIndex());
        stock.setGeometry(popup->geometry());
        QFont small = popup->font();
        // The font is set before the form is shown, when the popup's list does not need to exist
        // yet. A list made later must pick this size up and not the one the popup was built with.
        small.setPixelSize(9);
        popup->setFont(small);
        stock.setFont(small);
        form.show();
        holder.show();
        QCOMPARE(popup->sizeHint(), stock.sizeHint());
        popup->showPopup();
        stock.showPopup();
        QAbstractItemView *view = popup->view();
        QTRY_VERIFY(view->isVisible());
        QTRY_VERIFY(stock.view()->isVisible());
        QCOMPARE(view->font(), stock.view()->font());
        QCOMPARE(view->window()->font(), stock.view()->window()->font());
        QCOMPARE(view->model()->rowCount(), stock.count());
        QCOMPARE(view->window()->size(), stock.view()->window()->size());
        // Comparing the place of the second row catches a difference in row height or in the
        // margin above the rows, which the size of the whole window might hide.
        QCOMPARE(view->visualRect(view->model()->index(1, 0)),
                 stock.view()->visualRect(stock.view()->model()->index(1, 0)));
        popup->hidePopup();
        stock.hidePopup();
        // A font given once shown reaches the list at once, as with any popup.
        small.setPixelSize(10);
        popup->setFont(small);
        stock.setFont(small);
        QCOMPARE(view->font(), stock.view()->font());
        QCOMPARE(popup->sizeHint(), stock.sizeHint());
    }

    // A style that shows even an editable box's list as a popup: the list scrolls as one made
    // by setEditable(true).
    void typedBoxInAPopupStyle() {
        // Answers the one hint in question with 1 for every widget and passes all the others on,
        // so the boxes otherwise look and measure as under the usual style.
        class PopupStyle : public QProxyStyle {
        public:
            int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                          QStyleHintReturn *returned) const override {
                if (hint == SH_ComboBox_Popup)
                    return 1;
                return QProxyStyle::styleHint(hint, option, widget, returned);
            }
        };
        // setStyle does not take ownership. The style is declared before the holder and the boxes
        // and is therefore destroyed after them, so no widget is left with a style that is gone.
        PopupStyle style;
        style.setParent(this);
        QWidget holder;
        DetailsComboBox box(&holder);
        QComboBox stock(&holder);
        box.setStyle(&style);
        stock.setStyle(&style);
        // The two ways to an editable box, side by side. Both get the style first, because the
        // style's hint bears on how the list is set up.
        box.makeEditable();
        stock.setEditable(true);
        QStringList texts;
        for (int i = 0; i < 40; ++i)
            texts << QString::number(i);
        box.addItems(texts);
        stock.addItems(texts);
        holder.show();
        box.showPopup();
        stock.showPopup();
        QTRY_VERIFY(box.view()->isVisible());
        QCOMPARE(box.view()->verticalScrollBarPolicy(), stock.view()->verticalScrollBarPolicy());
        // Being equal is not enough, as both could have their scroll bar switched off. With forty
        // rows the list has to be able to scroll, so the policy itself is named.
        QCOMPARE(box.view()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        box.hidePopup();
        stock.hidePopup();
    }

    // Typing in a typed box completes from its rows, case and all, as in a stock editable box
    // given the same completion: with rows there before the first key, rows that come after
    // it, and keys typed before the box had the focus; also with the completers the start
    // makes ahead of the form.
    void typedBoxesCompleteAsTheyType_data() {
        // rowsLate adds the rows after the first key, keysFirst types into the line edit before
        // the box has the focus, and prepared makes the completers before the form exists. Each
        // changes the moment at which the completer meets the rows or the keys, which should make
        // no difference to the result.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("rowsLate");
        QTest::addColumn<bool>("keysFirst");
        QTest::addColumn<bool>("prepared");
        for (const char *name : {"cbKategorie", "cbVPerson", "cbKundenNR"}) {
            QTest::addRow("%s, rows first", name)
                << QString::fromLatin1(name) << false << false << false;
            QTest::addRow("%s, rows after a key", name)
                << QString::fromLatin1(name) << true << false << false;
            QTest::addRow("%s, keys before the focus", name)
                << QString::fromLatin1(name) << false << true << false;
            QTest::addRow("%s, completer made ahead", name)
                << QString::fromLatin1(name) << true << false << true;
        }
    }
    void typedBoxesCompleteAsTheyType() {
        QFETCH(QString, name);
        QFETCH(bool, rowsLate);
        QFETCH(bool, keysFirst);
        QFETCH(bool, prepared);
        if (prepared) {
            // The pane from init already has its completers. It goes first, so that the form made
            // below is the one that takes the prepared ones.
            pane.reset();
            // Completers waiting for a box are direct children of the application object. A box
            // that takes one gives it a new parent, so this count falls as boxes are made.
            const auto waiting = [] {
                return qApp->findChildren<QCompleter *>(Qt::FindDirectChildrenOnly).size();
            };
            const qsizetype before = waiting();
            // TypedBoxes has to match the number of boxes that take a completer: the two counts
            // around the new form fail if completers are left over or if too few were made.
            DetailsComboBox::prepareCompleters(ContDetails::TypedBoxes);
            QCOMPARE(waiting(), before + ContDetails::TypedBoxes);
            pane = std::make_unique<ContDetails>(nullptr, nullptr);
            // The form's boxes took them all.
            QCOMPARE(waiting(), before);
        }
        auto *box = pane->findChild<QComboBox *>(name);
        QVERIFY(box);
        auto *stock = new QComboBox(pane.get());
        // Qt's own editable box completes without regard to case by default, so the case rule is
        // set here to match the form's boxes. It is a child of the pane and goes with it.
        stock->setEditable(true);
        stock->setInsertPolicy(QComboBox::NoInsert);
        stock->completer()->setCaseSensitivity(Qt::CaseSensitive);
        stock->completer()->setCompletionMode(QCompleter::InlineCompletion);
        // Moved 600 pixels down, away from the box it is compared with.
        stock->setGeometry(box->geometry().translated(0, 600));
        pane->show();
        pane->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(pane.get()));

        // The order and the case are chosen on purpose. "Ca" fits "Car insurance" and "Cable", and
        // the first one wins; "Cab" leaves only "Cable"; "ca" must find "car" and not one of the
        // capitalised rows.
        const QStringList rows{"Car insurance", "Cable", "car", "bank"};
        // As the form fills a box: the typed text stays and no row is chosen.
        const auto fill = [&rows](QComboBox *b) {
            // The text is saved first, because adding rows to an empty QComboBox makes the first
            // row current and writes it into the line edit.
            const QString text = b->currentText();
            b->addItems(rows);
            b->setCurrentIndex(-1);
            b->setEditText(text);
        };
        // Plays the same keys into either box and returns a record of what was seen after each
        // step. Comparing the two records then compares every stage of the typing and not just its
        // end.
        const auto typeInto = [&](QComboBox *b) {
            QStringList seen;
            const auto see = [&seen, b] {
                // Text and selection together show what was typed and what was completed. "Car
                // insurance|r insurance" means that "Ca" was typed and the selected rest was
                // added.
                seen << b->lineEdit()->text() + QLatin1Char('|') + b->lineEdit()->selectedText();
            };
            if (!rowsLate)
                fill(b);
            if (keysFirst) {
                // Goes straight to the line edit, which does not have the focus yet. The text is
                // emptied again so that the run after it starts like the others.
                QTest::keyClicks(b->lineEdit(), QStringLiteral("Ca"));
                see();
                b->setEditText(QString());
            }
            b->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("C"));
            see();
            if (rowsLate)
                fill(b);
            // The completed rest is selected, so the next key replaces it. After "Ca" the field
            // shows "Car insurance" with "r insurance" selected; typing b makes "Cab", which is
            // completed to "Cable".
            for (const QString &key : {QStringLiteral("a"), QStringLiteral("b")}) {
                QTest::keyClicks(QApplication::focusWidget(), key);
                see();
            }
            // With everything selected the next key replaces the whole text, so the small "ca"
            // starts afresh and does not run on from "Cable".
            b->lineEdit()->selectAll();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ca"));
            see();
            return seen;
        };
        const QStringList typed = typeInto(box);
        // Checked by name before the comparison, since two boxes that both completed nothing would
        // also be equal.
        QVERIFY2(typed.contains(QStringLiteral("Car insurance|r insurance")),
                 qPrintable(typed.join(QStringLiteral(", "))));
        QVERIFY2(typed.contains(QStringLiteral("car|r")),
                 qPrintable(typed.join(QStringLiteral(", "))));
        QCOMPARE(typed, typeInto(stock));
        QCOMPARE(box->completer()->model(), box->model());
        // Each box has a completer of its own, which goes with it.
        QCOMPARE(box->completer()->parent(), box->lineEdit());
        // A completer holds the line edit and the rows of one box, so sharing one would offer the
        // rows of one field in another. The stock box is not a DetailsComboBox and so is not among
        // those found.
        for (QComboBox *other : pane->findChildren<DetailsComboBox *>()) {
            if (other != box)
                QVERIFY(other->completer() != box->completer());
        }
    }

    // The password icon opens with the picture of the appearance.
    void passwordIconFollowsTheAppearance_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void passwordIconFollowsTheAppearance() {
        QFETCH(bool, dark);
        // Set before the form is made, as the test is about the picture it opens with. The guard
        // takes the override away even when the check fails, so the next test does not run under a
        // forced appearance.
        Window2::setDarkAppearanceOverride(dark);
        const auto restore = qScopeGuard([] { Window2::setDarkAppearanceOverride(std::nullopt); });
        ContDetails form(nullptr, nullptr);
        // cacheKey is equal only for pixmaps that share their data, so this compares which picture
        // is in use and not how it looks. It relies on the picture functions handing out the same
        // stored picture on each call.
        QCOMPARE(form.cvShowPW->picture().cacheKey(),
                 (dark ? QuickLookOn24() : QuickLookOff24()).cacheKey());
    }

    void scrollLabelColours() {
        // Sends the enter and leave events directly, so the result does not depend on where the
        // real pointer is. sendEvent returns after the label has handled the event, and the colour
        // can be read at once.
        auto colourAfter = [](ScrollHintLabel *label, QEvent::Type type) {
            if (type == QEvent::Enter) {
                QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
                QCoreApplication::sendEvent(label, &enter);
            } else if (type == QEvent::Leave) {
                QEvent leave(QEvent::Leave);
                QCoreApplication::sendEvent(label, &leave);
            } else {
                QTest::mousePress(label, Qt::LeftButton);
            }
            return label->colour().name();
        };
        // The two labels at the ends go through the whole cycle: grey at rest, red under the
        // pointer, light grey when pressed and back to the first grey on leaving.
        for (ScrollHintLabel *label : {pane->lbDown, pane->lbUp}) {
            QCOMPARE(label->colour().name(), QStringLiteral("#666666"));
            QCOMPARE(colourAfter(label, QEvent::Enter), QStringLiteral("#ff2305"));
            QCOMPARE(colourAfter(label, QEvent::MouseButtonPress), QStringLiteral("#999999"));
            QCOMPARE(colourAfter(label, QEvent::Leave), QStringLiteral("#666666"));
        }
        // This label follows colours of its own. It starts in the red that the others have only
        // under the pointer, and on leaving it goes to light grey and not back to its first
        // colour.
        QCOMPARE(pane->lbDown1->colour().name(), QStringLiteral("#ff2305"));
        QCOMPARE(colourAfter(pane->lbDown1, QEvent::Enter), QStringLiteral("#000000"));
        QCOMPARE(colourAfter(pane->lbDown1, QEvent::Leave), QStringLiteral("#999999"));
    }

    // The arrows are drawn as glyphs, not as empty boxes or nothing at all.
    void arrowsAreDrawn() {
        for (ScrollHintLabel *label : {pane->lbDown, pane->lbUp}) {
            // Black on a fixed size makes the count below independent of the label's usual grey
            // and of the layout.
            label->setColour(Qt::black);
            label->resize(16, 20);
            const QImage image = label->grab().toImage();
            int dark = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    dark += qGray(image.pixel(x, y)) < 100;
            QVERIFY2(dark > 8, qPrintable(label->objectName()));
        }
    }

    void notesUnderlineUnknownWords() {
        // Needs both the dictionary file and English as the user's language, since the expected
        // result rests on which words the English dictionary knows.
        if (!QFile::exists(QStringLiteral("/usr/share/hunspell/en_US.dic")) ||
            Texts::userLanguage() != QLatin1String("en"))
            QSKIP("no English dictionary");
        pane->taBemerkung->setPlainText(QStringLiteral("The contract qwzrtx ends"));
        const auto underlined = [&] {
            QStringList words;
            // The highlighter puts its marks into the formats of the block's layout and leaves the
            // document's own character formats alone, so this is where the underlines can be
            // found.
            const QTextBlock block = pane->taBemerkung->document()->firstBlock();
            for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
                if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                    words << block.text().mid(range.start, range.length);
            }
            return words;
        };
#ifdef PACTILO_HAVE_HUNSPELL
        // The dictionary loads in the background; the text typed before it came is checked too.
        QTRY_COMPARE_WITH_TIMEOUT(underlined(), QStringList({"qwzrtx"}),
                                  testsupport::WorkTimeoutMs);
#else
        // Without the spelling library the same call has to work and mark nothing.
        QVERIFY(underlined().isEmpty());
#endif
    }

    void notesSelectionShowsOnlyWithFocus() {
        pane->show();
        QVERIFY(QTest::qWaitForWindowActive(pane.get()));
        QPlainTextEdit *notes = pane->taBemerkung;
        notes->setPlainText(QStringLiteral("A note with a selected part"));
        notes->selectAll();
        // Taken from the active colour group, the one used while the notes have the focus. The
        // search goes for exactly this colour in the picture of the viewport.
        const QColor highlight = notes->palette().color(QPalette::Active, QPalette::Highlight);
        const auto shows = [&] {
            const QImage shot = notes->viewport()->grab().toImage();
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    if (shot.pixelColor(x, y) == highlight)
                        return true;
            return false;
        };
        notes->setFocus();
        QTRY_VERIFY(notes->hasFocus());
        QVERIFY(shows());
        // Only the focus moves; the test does not touch the selection. If the colour is gone
        // afterwards, that comes from how a field without the focus is drawn.
        pane->tfVertrag->setFocus();
        QTRY_VERIFY(!notes->hasFocus());
        QVERIFY(!shows());
    }

    void calendarIconShowsTheDay() {
        // A fixed size makes the pictures comparable, since images of different sizes are never
        // equal.
        pane->cvCalender->resize(32, 32);
        Module1::CurrentTerminDay = 0;
        const QImage empty = pane->cvCalender->grab().toImage();
        // Only the global changes between the two pictures, so the icon has to read it while
        // painting. grab paints anew, and no update call is needed here.
        Module1::CurrentTerminDay = 23;
        const QImage day = pane->cvCalender->grab().toImage();
        QVERIFY(empty != day);
        // Clearing sets the day back to 0, and the icon must then match the first picture pixel
        // for pixel.
        pane->ClearAllFields();
        QCOMPARE(pane->cvCalender->grab().toImage(), empty);
    }
};

// Its own process: a start holds the notes' dictionary back until the main window's first frame.
class NotesDictionaryAtStartTest : public QObject {
    Q_OBJECT

    static QStringList underlined(const QTextDocument *document) {
        QStringList words;
        const QTextBlock block = document->firstBlock();
        for (const QTextLayout::FormatRange &range : block.layout()->formats())
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                words << block.text().mid(range.start, range.length);
        return words;
    }

private Q_SLOTS:
    void initTestCase() {
        Window2::registerAsMainWindow();
        // Dialogs that would wait for a user are closed at once; otherwise the test would stand
        // still at the first one.
        Window2::setModalRunner([](QWidget *window) { window->close(); });
        Window2::setKeepInsideScreen(false);
        QVERIFY(Module1::StartupDatabase());
        // Leaves a single contract whose note has one word unknown to the dictionary, so that the
        // main window has a known note to show when it opens.
        QVERIFY(Module1::db().execute(QStringLiteral("DELETE FROM vertrag")));
        QVERIFY(Module1::db().execute(
            QStringLiteral("INSERT INTO vertrag (vID, vbezeichnung, bemerkung) "
                           "VALUES (1, 'Rent', 'The contract qwzrtx ends')")));
    }
    void cleanup() { testsupport::closeAllWindows(); }

    void dictionaryLoadsAfterTheFirstFrame() {
#ifndef PACTILO_HAVE_HUNSPELL
        QSKIP("built without hunspell");
#endif
        if (!QFile::exists(QStringLiteral("/usr/share/hunspell/en_US.dic")) ||
            Texts::userLanguage() != QLatin1String("en"))
            QSKIP("no English dictionary");
        // Has to come before the first addSpellCheck: a document added earlier could already set
        // the loading going.
        holdSpellDictionary();
        QPlainTextEdit early;
        // The text is there before the spelling check is attached and does not change later. Its
        // underline can only come from a check made once the dictionary has arrived.
        early.setPlainText(QStringLiteral("An early qwzrtx note"));
        addSpellCheck(early.document());
        // A document closed while it waits is passed over at the release.
        auto *gone = new QTextDocument;
        addSpellCheck(gone);
        delete gone;
        // Held: no window has been painted, so nothing loads however long it waits.
        QTest::qWait(300);
        QVERIFY(underlined(early.document()).isEmpty());

        // Making the main window leads to its first painted frame, which ends the holding back.
        // The first contract is shown on opening, so its note is in the pane before the dictionary
        // is.
        Window2 *window = Window2::instance();
        const QTextDocument *notes = window->ContDetails1()->taBemerkung->document();
        QCOMPARE(notes->toPlainText(), QStringLiteral("The contract qwzrtx ends"));
        QTRY_COMPARE_WITH_TIMEOUT(underlined(notes), QStringList({"qwzrtx"}),
                                  testsupport::WorkTimeoutMs);
        // A document that has nothing to do with the main window is waiting too, and the release
        // has to reach it as well as the window's notes.
        QTRY_COMPARE_WITH_TIMEOUT(underlined(early.document()), QStringList({"qwzrtx"}),
                                  testsupport::WorkTimeoutMs);
    }
};

PACTILO_TEST_CLASS(ContDetailsFormTest)

// The form inside the main window: its icons, the scroll labels and the category filter.
class ContDetailsInWindowTest : public QObject {
    Q_OBJECT

private:
    void closeAllWindows() { testsupport::closeAllWindows(); }

private Q_SLOTS:
    // Settings for the whole process, made once before the first window: which class is the main
    // window, dialogs that close themselves, and no moving or shrinking to fit the test screen.
    void initTestCase() {
        Window2::registerAsMainWindow();
        Window2::setModalRunner([](QWidget *window) { window->close(); });
        Window2::setKeepInsideScreen(false);
    }
    // Each data row starts from a new database. The connection is dropped before the file is
    // removed, so that no open handle keeps the old content alive, and the rows that a new
    // database brings along are deleted to leave two categories with one contract each.
    void init() {
        Module1::MyDB.reset();
        QFile::remove(Module1::DatabaseFilePath());
        QVERIFY(Module1::StartupDatabase());
        platform::Database &db = Module1::db();
        QVERIFY(db.execute(QStringLiteral("DELETE FROM vertrag")));
        QVERIFY(db.execute(QStringLiteral("DELETE FROM kategorie")));
        QVERIFY(
            db.execute(QStringLiteral("INSERT INTO kategorie (kat_id, kat_name) VALUES "
                                      "(1, 'Home'), (2, 'Car')")));
        QVERIFY(
            db.execute(QStringLiteral("INSERT INTO vertrag (vID, vbezeichnung, kategorie_id) "
                                      "VALUES (1, 'Rent', 1), (2, 'Insurance', 2)")));
    }
    // The windows go before the next init drops the connection and removes the file they were
    // reading from.
    void cleanup() { closeAllWindows(); }

    void scrollLabelsScrollToEndAndStart() {
        Window2 *w = Window2::instance();
        // A height of 500 is less than the pane needs (its canvas is 827 high), so there is
        // something to scroll. The pending events are handled first, because the scroll bar and
        // labels adjust to the new size.
        w->resize(w->width(), 500);
        QCoreApplication::processEvents();
        ContDetails *pane = w->ContDetails1();
        QScrollBar *bar = w->ScrollBar1();
        QVERIFY(bar->isVisible());
        QVERIFY(pane->lbDown->isVisible());
        QVERIFY(pane->lbUp->isVisible());
        QTest::mousePress(pane->lbDown, Qt::LeftButton);
        QCOMPARE(bar->value(), bar->maximum());
        // Scrolling moves the whole pane: its y is the negative of the bar's value, so both have
        // to change together.
        QCOMPARE(pane->y(), -bar->maximum());
        QCOMPARE(pane->lbDown->colour().name(), QStringLiteral("#999999"));
        // A second press at the end must not run past the maximum or jump back.
        QTest::mousePress(pane->lbDown, Qt::LeftButton);
        QCOMPARE(bar->value(), bar->maximum());
        QTest::mousePress(pane->lbUp, Qt::LeftButton);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(pane->y(), 0);
    }

    void attachmentIconNeedsASelectedContract_data() {
        QTest::addColumn<bool>("selected");
        QTest::newRow("selected") << true;
        QTest::newRow("none selected") << false;
    }
    void attachmentIconNeedsASelectedContract() {
        QFETCH(bool, selected);
        Window2 *w = Window2::instance();
        if (selected)
            w->SelectVertrag(1);
        else
            w->ContMenu1()->LBVertrag()->clearSelection();
        // As after the inactive switch took the selected row away: the pane is still enabled.
        w->ContDetails1()->setEnabled(true);
        // Confirms the starting point, so that the check below is about the icon and not about a
        // selection that failed.
        QCOMPARE(w->selectedRowCount() > 0, selected);
        QTest::mousePress(w->ContDetails1()->cvAttachment, Qt::LeftButton);
        // existing returns null when no such window was made, hence the test before isVisible.
        // Both sides are then plain booleans that have to agree.
        QCOMPARE(
            WindowAttachments::existing() != nullptr && WindowAttachments::existing()->isVisible(),
            selected);
        // The categories window opens either way.
        QTest::mousePress(w->ContDetails1()->cvKategorien, Qt::LeftButton);
        QVERIFY(WindowKategorien::existing() && WindowKategorien::existing()->isVisible());
    }

    // A category filter the user chose stays chosen when the categories are read again.
    void refillKeepsTheChosenFilter_data() {
        // The values are the item data of the filter: a positive number is a category's id, while
        // -1 and -2 stand for the entries "all" and "inactive".
        QTest::addColumn<qint64>("chosen");
        QTest::addColumn<qint64>("after");
        QTest::newRow("category") << qint64(1) << qint64(1);
        QTest::newRow("inactive") << qint64(-2) << qint64(-2);
        QTest::newRow("all stays all") << qint64(-1) << qint64(-1);
    }
    void refillKeepsTheChosenFilter() {
        QFETCH(qint64, chosen);
        QFETCH(qint64, after);
        Window2 *w = Window2::instance();
        QComboBox *filter = w->ContMenu1()->pmKategorie();
        filter->setCurrentIndex(filter->findData(chosen));
        // Written straight to the table, so the boxes do not know of the new category until
        // GetKategorien reads the list again.
        QVERIFY(Module1::db().execute(
            QStringLiteral("INSERT INTO kategorie (kat_id, kat_name) VALUES (3, 'Animals')")));
        w->ContDetails1()->GetKategorien();
        // Three categories and the two special entries make five. The new one lands at row 2 and
        // moves the rows behind it along, so the choice has to be found again by its id; a kept
        // row number could point to another filter.
        QCOMPARE(filter->count(), 5);
        QCOMPARE(filter->itemText(2), QStringLiteral("Animals"));
        // With no row chosen the result is 0, which is none of the expected values, so a lost
        // choice fails the test.
        QCOMPARE(filter->currentIndex() < 0 ? qint64(0) : filter->currentData().toLongLong(),
                 after);
        // The same call fills the box on the form, but with the categories alone and none of them
        // chosen.
        QCOMPARE(w->ContDetails1()->cbKategorie->count(), 3);
        QCOMPARE(w->ContDetails1()->cbKategorie->currentIndex(), -1);
    }
};

// The include that follows brings in the code moc makes for the Q_OBJECT classes. They are defined
// in this source file and not in a header, so it has to come after all of them.
PACTILO_TEST_CLASS(ContDetailsInWindowTest)
PACTILO_TEST_CLASS(NotesDictionaryAtStartTest)
#include "ContDetailsFormTest.moc"
