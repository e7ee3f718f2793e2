/*
 * Types, clicks and tabs through the contract form as a user would and checks what reaches the
 * database, the contract list and the status line. Typing raises the window's changed mark, and
 * leaving the field writes the row, clears the mark and reports the save; popups, check boxes and
 * the type switch store at once. Module1::DataLoaded decides whether a change counts as an edit,
 * and Module1::NewEntry stays set while a new contract still has no row. Each test starts from
 * three seeded contracts, and open() has to come before anything that uses the window. Failures of
 * the database are brought about by triggers that abort the statement.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTreeWidget>
#include <QtTest/QtTest>

#include "attachments/WindowAttachments.h"
#include "contracts/ContDetails.h"
#include "contracts/ContMenu.h"
#include "controls/VariableListBox.h"
#include "core/Contract.h"
#include "core/ContractEditing.h"
#include "core/ContractIds.h"
#include "core/DatabaseSetup.h"
#include "core/Dialogs.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/StatusLine.h"
#include "core/WebLinks.h"
#include "core/media/ProjectPictures.h"
#include "mainwindow/SingleWindow.h"
#include "mainwindow/Window2.h"
#include "platform/Blowfish.h"
#include "support/TestSupport.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {

// Contract 2 is the one most tests edit; its name holds an ampersand, which has to arrive
// unchanged in messages and the list. Contract 3 has an empty customer number. Ids above 3
// therefore belong to rows made by a test.
void freshDatabase() {
    QVERIFY(testsupport::freshDatabase(
        {QStringLiteral("DELETE FROM vertrag"),
         QStringLiteral(
             "INSERT INTO vertrag (vID, vbezeichnung, vnummer, vperson, vpartner_id, kunden_nr, "
             "isinactive) VALUES (1, 'Water', 'A-1', 'Ann', 0, 'K1', 0), "
             "(2, 'Car & Co', 'C-9', 'Bob', 0, 'K2', 0), (3, 'Rent', 'B-5', 'Ann', 0, '', 0)")}));
}

using testsupport::closeAllWindows;

// Reads the file through a connection of its own, as another program would see it.
QVariant stored(const QString &sql, const QVariantList &values = {}) {
    platform::Database other;
    other.setDatabaseFile(Module1::DatabaseFilePath());
    // The marker text turns up in the failed comparison, so a missing connection is not taken for
    // an empty column.
    if (!other.connect())
        return QStringLiteral("<no connection>");
    return other.scalar(sql, values);
}

// Takes a contract id and a column name, like the helper of the same name in the contacts test.
const auto column = &testsupport::storedColumn;

// A cell holds several parts separated by |, and the first is the contract's name. The result
// follows the order of the rows shown.
QStringList listedNames(Window2 *w) {
    QStringList names;
    VariableListBox *list = w->ContMenu1()->LBVertrag();
    for (int row = 0; row < list->RowCount(); ++row)
        names << list->Cell(row).section(QLatin1Char('|'), 0, 0);
    return names;
}

using Answers = QList<Dialogs::Answer>;

}  // namespace

// Lets a list of answers be a column of test data. It specialises a Qt template and so has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Answers)

class ContDetailsEditingTest : public QObject {
    Q_OBJECT
    Window2 *w = nullptr;
    // Set by open(), and usable only after it.
    ContDetails *d = nullptr;

    // The main window made active, with the contract of this id selected in the list.
    void open(qint64 id = 2) {
        w = Window2::instance();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        d = w->ContDetails1();
        select(id);
    }
    // init() leaves DataLoaded off, so the first fill after opening does not count as editing. It
    // is switched on only once the contract is shown, because the tests' own changes have to
    // count.
    void select(qint64 id) {
        w->ContMenu1()->GetAllContracts();
        w->ContMenu1()->SelectVertrag(id);
        Module1::DataLoaded = true;
        QCOMPARE(Module1::VertragID, id);
    }
    QString status() const { return w->InfoLine()->text(); }
    // On the indicator: a wide box takes clicks only on its indicator and caption.
    static void clickBox(QCheckBox *box) {
        // 6 pixels from the left edge and halfway down lies on the indicator, however wide the box
        // is stretched.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }

private Q_SLOTS:
    void initTestCase() { Window2::registerAsMainWindow(); }
    // The locale is fixed because typed numbers are read by its rules; a test that needs German
    // numbers sets its own before opening the window. Calendar access is off, which also keeps
    // calendar remarks out of the status line.
    void init() {
        Module1::AllowCalendarAccess = false;
        Module1::CreateTerminAuto = false;
        Module1::NewEntry = false;
        Module1::DataLoaded = false;
        Module1::SQLOrderString = QStringLiteral("ORDER BY vertrag.vbezeichnung ASC");
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        freshDatabase();
    }
    // Windows go first, then the locale returns to Qt's C locale, so that a German one does not
    // leak into the next test.
    void cleanup() {
        closeAllWindows();
        QLocale::setDefault(QLocale::c());
    }

    // Each row names a control by its object name, the text typed, the column it belongs to and
    // the text expected there.
    void typedFieldStoresOnLeaving_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("columnName");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("locale");
        QTest::newRow("number") << "tfVNummer"
                                << "N-77"
                                << "vnummer"
                                << "N-77"
                                << "en_US";
        QTest::newRow("term") << "tfLaufzeit"
                              << "12"
                              << "laufzeit"
                              << "12"
                              << "en_US";
        QTest::newRow("notice") << "tfKuendigungsfrist"
                                << "3"
                                << "kuendigungsfrist"
                                << "3"
                                << "en_US";
        // Under de_DE the comma is the decimal sign, so "12,5" is stored as 12.5.
        QTest::newRow("fee, decimal comma") << "tfBeitrag"
                                            << "12,5"
                                            << "beitrag"
                                            << "12.5"
                                            << "de_DE";
        // The dot groups thousands and the comma starts the decimals: "1.234,50" becomes 1234.5.
        QTest::newRow("deductible, grouped") << "tfSelbstbeteiligung"
                                             << "1.234,50"
                                             << "selbstbeteiligung"
                                             << "1234.5"
                                             << "de_DE";
        QTest::newRow("user") << "tfBenutzer"
                              << "me & you"
                              << "benutzer"
                              << "me & you"
                              << "en_US";
        QTest::newRow("address") << "tfPortalURL"
                                 << "portal.example"
                                 << "portal_url"
                                 << "portal.example"
                                 << "en_US";
        QTest::newRow("notes") << "taBemerkung"
                               << "first"
                               << "bemerkung"
                               << "first"
                               << "en_US";
        QTest::newRow("customer number") << "cbKundenNR"
                                         << "K-55"
                                         << "kunden_nr"
                                         << "K-55"
                                         << "en_US";
        QTest::newRow("person") << "cbVPerson"
                                << "Carla"
                                << "vperson"
                                << "Carla"
                                << "en_US";
    }
    void typedFieldStoresOnLeaving() {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(QString, columnName);
        QFETCH(QString, expected);
        QFETCH(QString, locale);
        // Set before open(), so that the form is filled under the same locale in which the number
        // is typed.
        QLocale::setDefault(QLocale(locale));
        open(2);
        QWidget *field = d->findChild<QWidget *>(control);
        QVERIFY(field);
        // In an editable box the keys have to go to its inner line edit. In both branches the old
        // text is selected first, so that typing replaces it.
        if (auto *box = qobject_cast<QComboBox *>(field)) {
            box->setFocus();
            QTRY_VERIFY(box->hasFocus());
            box->lineEdit()->selectAll();
            QTest::keyClicks(box->lineEdit(), typed);
        } else {
            field->setFocus();
            QTRY_VERIFY(field->hasFocus());
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, typed);
        }
        const QVariant before = column(2, columnName);
        QVERIFY(w->ContentsChanged());
        QCOMPARE(column(2, columnName), before);  // nothing stored while typing

        // Leaving by a click elsewhere stores the field.
        d->tfVNummer->setFocus();
        // Focusing the field that already has the focus is no leaving, so this row needs another
        // target.
        if (control == QLatin1String("tfVNummer"))
            d->tfBenutzer->setFocus();
        QTRY_COMPARE(column(2, columnName).toString(), expected);
        // The save takes the changed mark away again, and the message names the id and the
        // contract.
        QVERIFY(!w->ContentsChanged());
        QVERIFY(status().startsWith(QStringLiteral("Record number «2 • Car & Co» was saved")));
    }

    void typedNumberLeftByTabUpdatesTheListRow() {
        open(2);
        d->tfVNummer->setFocus();
        QTRY_VERIFY(d->tfVNummer->hasFocus());
        QTest::keyClick(d->tfVNummer, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d->tfVNummer, QStringLiteral("Z-1"));
        QTest::keyClick(d->tfVNummer, Qt::Key_Tab);
        QCOMPARE(column(2, QStringLiteral("vnummer")).toString(), QStringLiteral("Z-1"));
        // The row in the list has to follow the saved number without a reload by the test; the
        // number stands after a colon in the cell.
        const int row = w->ContMenu1()->selectedRow();
        QVERIFY(w->ContMenu1()->LBVertrag()->Cell(row).contains(QStringLiteral(": Z-1")));
    }

    // Covers the controls that have no leaving step: one choice or click is one save.
    void choicesStoreAtOnce() {
        open(2);
        // The index itself is stored here, as number 4.
        d->pmLaufzeit->setCurrentIndex(4);
        QCOMPARE(column(2, QStringLiteral("laufzeit_units")).toInt(), 4);
        // The last entry of the notice popup has to store 7.
        d->pmKuendigungsfrist->setCurrentIndex(d->pmKuendigungsfrist->count() - 1);
        QCOMPARE(column(2, QStringLiteral("kfrist_units")).toInt(), 7);
        // This popup stores the text of its entry rather than a number.
        d->pmZahlungsweise->setCurrentIndex(d->pmZahlungsweise->findText(QStringLiteral("Year")));
        QCOMPARE(column(2, QStringLiteral("zahlungsweise")).toString(), QStringLiteral("Year"));
        QTest::mouseClick(d->cbVerlaengerung, Qt::LeftButton);
        QCOMPARE(column(2, QStringLiteral("auto_verlaengerung")).toInt(), 1);
        QTest::mouseClick(d->cbVerlaengerung, Qt::LeftButton);
        QCOMPARE(column(2, QStringLiteral("auto_verlaengerung")).toInt(), 0);

        // Setting a value from code counts as an edit as long as DataLoaded is on. The date is
        // stored as year, month and day without a time.
        d->DateControlBeginnDate->setDateValue(QDate(2024, 3, 1).startOfDay());
        QCOMPARE(column(2, QStringLiteral("beginn")).toString(), QStringLiteral("2024-03-01"));
        // Unticking the box of the date control empties the column instead of keeping the old
        // date.
        QTest::mouseClick(d->DateControlBeginnDate->checkBox(), Qt::LeftButton);
        QCOMPARE(column(2, QStringLiteral("beginn")).toString(), QString());

        // The switch stores at once, without the changed mark.
        QTest::mouseClick(d->SegmentedControl1->segment(0), Qt::LeftButton);
        QCOMPARE(column(2, QStringLiteral("vtype")).toString(), QStringLiteral("Einnahmen"));
        // The stored words are German although init() has set an English locale: they are values,
        // not captions.
        QTest::mouseClick(d->SegmentedControl1->segment(1), Qt::LeftButton);
        QCOMPARE(column(2, QStringLiteral("vtype")).toString(), QStringLiteral("Ausgaben"));
    }

    void programFillsStoreNothing() {
        open(2);
        // With the flag off, changes to a text, a popup and even a check box that normally stores
        // at once must neither raise the mark nor touch the row or the list.
        Module1::DataLoaded = false;
        d->tfVNummer->setText(QStringLiteral("program"));
        d->pmLaufzeit->setCurrentIndex(2);
        d->CheckBoxInactive->setChecked(true);
        Module1::DataLoaded = true;
        QVERIFY(!w->ContentsChanged());
        QCOMPARE(column(2, QStringLiteral("vnummer")).toString(), QStringLiteral("C-9"));
        QCOMPARE(column(2, QStringLiteral("isinactive")).toInt(), 0);
        QVERIFY(listedNames(w).contains(QStringLiteral("Car & Co")));
    }

    void passwordEditIsStoredEnciphered() {
        open(2);
        d->tfKennwort->setFocus();
        QTRY_VERIFY(d->tfKennwort->hasFocus());
        QTest::keyClicks(d->tfKennwort, QStringLiteral("s3cret"));
        d->tfBenutzer->setFocus();
        // The column holds enciphered bytes, so they are compared by deciphering them with the
        // same key.
        const QByteArray bytes = column(2, QStringLiteral("kennwort")).toByteArray();
        QCOMPARE(platform::Blowfish::decrypt(Module1::PortalPasswordKey(), bytes),
                 std::optional<QString>(QStringLiteral("s3cret")));
        // The status line reports the save, but must not repeat the typed password.
        QVERIFY(!status().contains(QStringLiteral("s3cret")));
    }

    // A password stored under another key shows empty and says why; its bytes stay until the
    // user types a new one.
    void unreadablePasswordIsSaidAndKept_data() {
        QTest::addColumn<QVariant>("bytes");
        QTest::addColumn<bool>("unreadable");
        const QByteArray otherKey =
            platform::Blowfish::encrypt(QStringLiteral("another key"), QStringLiteral("s3cret"));
        QTest::newRow("enciphered under another key") << QVariant(otherKey) << true;
        // Four bytes are less than one Blowfish block of eight and cannot be deciphered.
        QTest::newRow("damaged bytes") << QVariant(QByteArray::fromHex("DEADBEEF")) << true;
        QTest::newRow("readable") << QVariant(platform::Blowfish::encrypt(
                                         Module1::PortalPasswordKey(), QStringLiteral("pw")))
                                  << false;
        // An empty value and NULL both mean that no password is stored, so no message may appear
        // for them.
        QTest::newRow("empty") << QVariant(QByteArray("")) << false;
        QTest::newRow("NULL") << QVariant() << false;
    }
    void unreadablePasswordIsSaidAndKept() {
        QFETCH(QVariant, bytes);
        QFETCH(bool, unreadable);
        QVERIFY(Module1::db().execute(
            QStringLiteral("UPDATE vertrag SET kennwort = ? WHERE vID = 2"), {bytes}));
        // quote() writes the bytes out as hex and renders NULL and an empty value differently, so
        // comparing the texts shows any change of the stored value.
        const QString storedBefore =
            stored(QStringLiteral("SELECT quote(kennwort) FROM vertrag WHERE vID = 2")).toString();
        open(2);
        // Compared as two truth values, so the message must appear for the unreadable rows and
        // must be absent for the others.
        QCOMPARE(status() == LanguageModule::langPasswordUnreadable(), unreadable);
        if (unreadable)
            QCOMPARE(d->tfKennwort->text(), QString());

        // Leaving the password field and editing another one writes the row, not the bytes.
        d->tfKennwort->setFocus();
        QTRY_VERIFY(d->tfKennwort->hasFocus());
        d->tfVNummer->setFocus();
        QTRY_VERIFY(d->tfVNummer->hasFocus());
        // The field is entered with the cursor at its end, so the typed text is added: "C-9"
        // becomes "C-9-2". This saves the row while the password field shows something other than
        // the stored bytes.
        QTest::keyClicks(d->tfVNummer, QStringLiteral("-2"));
        d->tfBenutzer->setFocus();
        QTRY_COMPARE(column(2, QStringLiteral("vnummer")).toString(), QStringLiteral("C-9-2"));
        // Holds for the readable password too: it is not enciphered anew when another field is
        // saved.
        QCOMPARE(
            stored(QStringLiteral("SELECT quote(kennwort) FROM vertrag WHERE vID = 2")).toString(),
            storedBefore);

        // The next showing says it again; a typed password replaces the bytes.
        select(3);
        select(2);
        QCOMPARE(status() == LanguageModule::langPasswordUnreadable(), unreadable);
        d->tfKennwort->setFocus();
        QTRY_VERIFY(d->tfKennwort->hasFocus());
        QTest::keyClick(d->tfKennwort, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d->tfKennwort, QStringLiteral("n3u"));
        d->tfBenutzer->setFocus();
        // Once the user has typed a password, it is stored under the current key, also over bytes
        // that could not be read.
        QCOMPARE(platform::Blowfish::decrypt(Module1::PortalPasswordKey(),
                                             column(2, QStringLiteral("kennwort")).toByteArray()),
                 std::optional<QString>(QStringLiteral("n3u")));
        select(3);
        select(2);
        // The new bytes can be read, so showing the contract again has nothing to complain about.
        QVERIFY(status() != LanguageModule::langPasswordUnreadable());
    }

    void emptyNameIsRefusedAndTheStoredNameComesBack() {
        open(2);
        d->tfVertrag->setFocus();
        QTRY_VERIFY(d->tfVertrag->hasFocus());
        QTest::keyClick(d->tfVertrag, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(d->tfVertrag, Qt::Key_Delete);
        QTest::keyClick(d->tfVertrag, Qt::Key_Tab);
        // Leaving the emptied field gives this message in place of a save. The form then shows the
        // stored name again and is no longer marked as changed.
        QCOMPARE(status(), QStringLiteral("No contract specified"));
        QCOMPARE(column(2, QStringLiteral("vbezeichnung")).toString(), QStringLiteral("Car & Co"));
        QCOMPARE(d->tfVertrag->text(), QStringLiteral("Car & Co"));
        QCOMPARE(d->tfVertrag->InitialText, QStringLiteral("Car & Co"));
        QVERIFY(!w->ContentsChanged());

        // The next edit of the same contract saves as usual, and so does a new name.
        d->tfVNummer->setFocus();
        QTRY_VERIFY(d->tfVNummer->hasFocus());
        // End puts the cursor behind "C-9", so the typed X makes "C-9X".
        QTest::keyClick(d->tfVNummer, Qt::Key_End);
        QTest::keyClicks(d->tfVNummer, QStringLiteral("X"));
        QTest::keyClick(d->tfVNummer, Qt::Key_Tab);
        // A refused name must not block later saves of the same contract.
        QCOMPARE(column(2, QStringLiteral("vnummer")).toString(), QStringLiteral("C-9X"));
        QVERIFY(status().startsWith(QStringLiteral("Record number «2 • Car & Co» was saved")));
        d->tfVertrag->setFocus();
        QTRY_VERIFY(d->tfVertrag->hasFocus());
        QTest::keyClick(d->tfVertrag, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d->tfVertrag, QStringLiteral("Car Two"));
        QTest::keyClick(d->tfVertrag, Qt::Key_Tab);
        QCOMPARE(column(2, QStringLiteral("vbezeichnung")).toString(), QStringLiteral("Car Two"));
        QVERIFY(!w->ContentsChanged());

        // Selecting another contract and coming back shows the stored names.
        select(1);
        // Going to another contract and back refills the form, so the texts compared here are the
        // stored ones and not leftovers of typing.
        select(2);
        QCOMPARE(d->tfVertrag->text(), QStringLiteral("Car Two"));
        QCOMPARE(d->tfVNummer->text(), QStringLiteral("C-9X"));
    }

    void switchRefusesAnEmptyName() {
        open(2);
        // Emptied as a program change, so no edit is noted and the refusal on leaving the field
        // does not come into play. The click on the switch then has to check the name itself.
        Module1::DataLoaded = false;
        d->tfVertrag->clear();
        Module1::DataLoaded = true;
        QTest::mouseClick(d->SegmentedControl1->segment(0), Qt::LeftButton);
        // The value the row had before: the seed names no type, and the refused click must not
        // write the other one.
        QCOMPARE(column(2, QStringLiteral("vtype")).toString(), QStringLiteral("Ausgaben"));
        QCOMPARE(status(), QStringLiteral("No contract specified"));
    }

    // The editable boxes pick the row matching their text when they are left; only what the
    // user did there is an edit.
    void leavingABoxByTab_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("storedPerson");  // set in the row after the window opened
        QTest::addColumn<int>("key");               // pressed in the box; 0 for none
        QTest::addColumn<QString>("columnName");
        QTest::addColumn<QString>("expected");  // "" when nothing may be saved
        QTest::newRow("person untouched") << "cbVPerson"
                                          << "" << 0 << "vperson"
                                          << "";
        QTest::newRow("customer number untouched") << "cbKundenNR"
                                                   << "" << 0 << "kunden_nr"
                                                   << "";
        QTest::newRow("person of a listed name in other case") << "cbVPerson"
                                                               << "bob" << 0 << "vperson"
                                                               << "";
        // One press of the down key moves from "Bob" to "Ann", which counts as a choice by the
        // user and is saved.
        QTest::newRow("person picked by arrow key") << "cbVPerson"
                                                    << "" << int(Qt::Key_Down) << "vperson"
                                                    << "Ann";
        QTest::newRow("customer number picked by arrow key")
            << "cbKundenNR"
            << "" << int(Qt::Key_Down) << "kunden_nr"
            << "K1";
    }
    void leavingABoxByTab() {
        QFETCH(QString, control);
        QFETCH(QString, storedPerson);
        QFETCH(int, key);
        QFETCH(QString, columnName);
        QFETCH(QString, expected);
        open(2);
        if (!storedPerson.isEmpty()) {
            QVERIFY(Module1::db().execute(
                QStringLiteral("UPDATE vertrag SET vperson = ? WHERE vID = 2"), {storedPerson}));
            // The name was written straight to the database, so the contract is selected again to
            // bring it into the form.
            select(2);
        }
        auto *box = d->findChild<QComboBox *>(control);
        QVERIFY(box);
        const QString shown = box->currentText();
        const QVariant before = column(2, columnName);
        // A marker in the status line: any save while the box is entered and left would replace
        // it.
        Module1::ShowInfoLine(QStringLiteral("before"));

        box->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(box->hasFocus());
        if (key)
            QTest::keyClick(box, Qt::Key(key));
        QTest::keyClick(box, Qt::Key_Tab);
        QVERIFY(!box->hasFocus());
        // Has to hold in both cases: with no key nothing was edited, and a picked entry is already
        // saved once the box is left.
        QVERIFY(!w->ContentsChanged());
        if (expected.isEmpty()) {
            QCOMPARE(status(), QStringLiteral("before"));
            QCOMPARE(box->currentText(), shown);
            QCOMPARE(column(2, columnName), before);
            // The contract held in memory must keep its spelling as well, or the next save of
            // another field would write the changed one.
            QCOMPARE(Module1::CurrentContract->vperson,
                     storedPerson.isEmpty() ? "Bob" : storedPerson);
        } else {
            QCOMPARE(column(2, columnName).toString(), expected);
            QVERIFY(status().startsWith(QStringLiteral("Record number «2")));
        }
    }

    // Closing the main window while a field holds the focus: the field's save goes to the
    // closing window, and no new main window appears.
    void closingWithAFocusedField_data() {
        // The query is part of the data because a category is stored as an id in the contract, and
        // its name has to be fetched from a table of its own.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");  // "" for none
        QTest::addColumn<QString>("sql");    // what is stored afterwards
        QTest::addColumn<QString>("expected");
        QTest::newRow("person untouched") << "cbVPerson"
                                          << ""
                                          << "SELECT vperson FROM vertrag WHERE vID = 2"
                                          << "Bob";
        QTest::newRow("person typed") << "cbVPerson"
                                      << "Dora"
                                      << "SELECT vperson FROM vertrag WHERE vID = 2"
                                      << "Dora";
        QTest::newRow("customer number typed") << "cbKundenNR"
                                               << "K-7"
                                               << "SELECT kunden_nr FROM vertrag WHERE vID = 2"
                                               << "K-7";
        QTest::newRow("category typed")
            << "cbKategorie"
            << "Garden"
            << "SELECT k.kat_name FROM vertrag v JOIN kategorie k ON k.kat_id = v.kategorie_id "
               "WHERE v.vID = 2"
            << "Garden";
        QTest::newRow("name typed") << "tfVertrag"
                                    << "Van"
                                    << "SELECT vbezeichnung FROM vertrag WHERE vID = 2"
                                    << "Van";
    }
    void closingWithAFocusedField() {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        open(2);
        auto *field = d->findChild<QWidget *>(control);
        QVERIFY(field);
        field->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(field->hasFocus());
        if (!typed.isEmpty()) {
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, typed);
        }
        // A QPointer turns null when its object is deleted, which allows both checks: that no
        // other window came up and that this one is gone.
        const QPointer<Window2> closing = w;
        QVERIFY(w->close());
        // Lets the event loop run, so that deferred deletion and anything set off by the closing
        // can take place before the checks.
        QTest::qWait(50);
        QVERIFY(!Window2::existing());
        // Searches all top level widgets by type, so a second main window is found even if
        // existing() does not know of it.
        for (QWidget *top : QApplication::topLevelWidgets())
            QVERIFY2(!qobject_cast<Window2 *>(top) || top == closing,
                     "closing made a new main window");
        QVERIFY(!closing);
        // Read through a separate connection after the window is gone, so the value must have
        // reached the file.
        QCOMPARE(stored(sql).toString(), expected);
        // The window it pointed to has been deleted.
        w = nullptr;
    }

    void failedUpdateIsShownNotReportedAsSaved() {
        open(2);
        // Makes every update of a contract fail with the text "locked", which has to show up in
        // the status line.
        QVERIFY(Module1::db().execute(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE ON vertrag BEGIN SELECT RAISE(ABORT, 'locked'); "
            "END")));
        d->tfVNummer->setFocus();
        QTRY_VERIFY(d->tfVNummer->hasFocus());
        QTest::keyClicks(d->tfVNummer, QStringLiteral("X"));
        d->tfBenutzer->setFocus();
        QCOMPARE(status(), QStringLiteral("DB Error:locked"));
        // The mark stays, since the typed value is in the form only and is still waiting to be
        // saved.
        QVERIFY(w->ContentsChanged());
        QCOMPARE(column(2, QStringLiteral("vnummer")).toString(), QStringLiteral("C-9"));
    }

    void menuAddInsertsAndSelectsTheNewRow() {
        open(2);
        // The menu's way of adding: a row is inserted at once, with a default name.
        d->AddVertrag();
        const qint64 id = Module1::VertragID;
        QVERIFY(id > 3);
        QCOMPARE(column(id, QStringLiteral("vbezeichnung")).toString(),
                 QStringLiteral("New contract"));
        QCOMPARE(status(), QStringLiteral("Record number «%1» was saved").arg(id));
        QCOMPARE(d->lbID->text(), QStringLiteral("ID: %1").arg(id));
        // The tag of a list row is the contract id, so this proves that the new row is the
        // selected one.
        QCOMPARE(w->ContMenu1()->LBVertrag()->RowTag(w->ContMenu1()->selectedRow()), id);
        QVERIFY(!Module1::NewEntry);
        // The mark stays on after this way of adding, unlike after AddNewVertrag().
        QVERIFY(w->ContentsChanged());
    }

    void failedInsertKeepsNewEntryAndTheFirstSaveInserts() {
        open(2);
        QVERIFY(Module1::db().execute(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON vertrag BEGIN SELECT RAISE(ABORT, 'full'); "
            "END")));
        testsupport::DialogCatcher dialogs;
        // The insert fails, and that is told in a message box. NewEntry staying on is what makes
        // the next save try an insert again instead of an update.
        d->AddVertrag();
        QCOMPARE(dialogs.messages.size(), 1);
        // The database's own words, after the file it names.
        QVERIFY(dialogs.messages.first().endsWith(QStringLiteral("full")));
        QVERIFY(Module1::NewEntry);
        QVERIFY(w->ContentsChanged());

        // Saving the form while the insert still fails keeps everything as it is.
        d->tfVNummer->setFocus();
        QTRY_VERIFY(d->tfVNummer->hasFocus());
        QTest::keyClicks(d->tfVNummer, QStringLiteral("NEW-1"));
        d->tfBenutzer->setFocus();
        // Leaving the field tried the insert a second time, hence the second message.
        QCOMPARE(dialogs.messages.size(), 2);
        QVERIFY(Module1::NewEntry);
        QVERIFY(w->ContentsChanged());
        // Still the three seeded rows, and contract 2, which was shown before, has not taken over
        // the typed number.
        QCOMPARE(stored(QStringLiteral("SELECT count(*) FROM vertrag")).toInt(), 3);
        QCOMPARE(column(2, QStringLiteral("vnummer")).toString(), QStringLiteral("C-9"));

        // Once it works, the next leave inserts the form as a row of its own; the contract shown
        // before is untouched.
        QVERIFY(Module1::db().execute(QStringLiteral("DROP TRIGGER refuse")));
        // The field left here is tfBenutzer, in which nothing was typed. The save happens because
        // the form is still marked as changed.
        d->tfVNummer->setFocus();
        const qint64 id = Module1::VertragID;
        QVERIFY(id > 3);
        QCOMPARE(column(id, QStringLiteral("vbezeichnung")).toString(),
                 QStringLiteral("New contract"));
        // Typed while the insert was failing, so the form has kept the text up to the save that
        // worked.
        QCOMPARE(column(id, QStringLiteral("vnummer")).toString(), QStringLiteral("NEW-1"));
        QCOMPARE(column(2, QStringLiteral("vnummer")).toString(), QStringLiteral("C-9"));
        QVERIFY(!Module1::NewEntry);
        QVERIFY(!w->ContentsChanged());
        // Calendar access is off: the save says nothing of an event to make by hand.
        QCOMPARE(status(), QStringLiteral("Record number «%1» was saved").arg(id));
        QCOMPARE(w->ContMenu1()->LBVertrag()->RowTag(w->ContMenu1()->selectedRow()), id);

        // Later edits update that row.
        d->tfVNummer->setFocus();
        QTRY_VERIFY(d->tfVNummer->hasFocus());
        QTest::keyClick(d->tfVNummer, Qt::Key_End);
        // Added at the end, so "NEW-1" becomes "NEW-12". The count of 4 below shows that this was
        // an update and not another insert.
        QTest::keyClicks(d->tfVNummer, QStringLiteral("2"));
        d->tfBenutzer->setFocus();
        QCOMPARE(column(id, QStringLiteral("vnummer")).toString(), QStringLiteral("NEW-12"));
        QCOMPARE(stored(QStringLiteral("SELECT count(*) FROM vertrag")).toInt(), 4);
    }

    void toolbarAddAppendsAtTheEnd() {
        open(2);
        QVERIFY(d->AddNewVertrag());
        QVERIFY(d->AddNewVertrag());
        const QStringList names = listedNames(w);
        // The list is ordered by name, where "New contract" would come before "Rent". Both new
        // rows stand at the end all the same, so they are appended without sorting again.
        QCOMPARE(names.mid(names.size() - 2),
                 (QStringList{QStringLiteral("New contract"), QStringLiteral("New contract")}));
        QCOMPARE(w->ContMenu1()->selectedRow(), names.size() - 1);
        QCOMPARE(Module1::VertragID,
                 stored(QStringLiteral("SELECT max(vID) FROM vertrag")).toLongLong());
        // Here the mark is off after adding, unlike after AddVertrag().
        QVERIFY(!w->ContentsChanged());
    }

    void copyMakesANewRow() {
        open(2);
        // Gives the contract a calendar id and a notice date, to see which of the two a copy takes
        // over.
        QVERIFY(Module1::db().execute(
            QStringLiteral("UPDATE vertrag SET terminUID = 'T-9', k_termin = '2025-01-31' "
                           "WHERE vID = 2")));
        select(2);
        Module1::NewEntry = true;  // as the list's copy command leaves it
        d->CopyContract();
        const qint64 id = Module1::VertragID;
        QVERIFY(id > 3);
        QCOMPARE(column(id, QStringLiteral("vbezeichnung")).toString(),
                 QStringLiteral("Car & Co Copy"));
        QCOMPARE(column(id, QStringLiteral("vnummer")).toString(), QStringLiteral("C-9"));
        QCOMPARE(column(id, QStringLiteral("k_termin")).toString(), QStringLiteral("2025-01-31"));
        // The date is copied but the calendar id is not: the original and its copy must not refer
        // to the same entry.
        QVERIFY(column(id, QStringLiteral("terminUID")).toString().isEmpty());
        QVERIFY(!Module1::NewEntry);
    }

    void failedCopyLeavesADuplicateWithoutRow() {
        open(2);
        QVERIFY(
            Module1::db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON vertrag "
                                                 "BEGIN SELECT RAISE(ABORT, 'no'); END")));
        testsupport::DialogCatcher dialogs;
        Module1::NewEntry = true;
        d->CopyContract();
        QVERIFY(Module1::NewEntry);
        // An id of 0 says that the copy shown in the form has no row yet.
        QCOMPARE(Module1::CurrentContract->vID, 0);
        // An edit now can never land in the contract the copy came from.
        QTest::mouseClick(d->SegmentedControl1->segment(0), Qt::LeftButton);
        QCOMPARE(column(2, QStringLiteral("vtype")).toString(), QStringLiteral("Ausgaben"));
        // The click has led to no new row either, as the trigger is still refusing inserts.
        QCOMPARE(stored(QStringLiteral("SELECT count(*) FROM vertrag")).toInt(), 3);
    }

    // The data covers a refusal, a contract without files, and both answers to the question about
    // files. Only when that second question comes up is the attachments window opened.
    void deleteAsksAndRemovesTheRow_data() {
        QTest::addColumn<bool>("withFiles");
        QTest::addColumn<Answers>("answers");
        QTest::addColumn<bool>("rowGone");
        QTest::addColumn<bool>("folderGone");
        QTest::addColumn<int>("attachmentRows");  // -1: the attachments window is closed
        const auto yes = Dialogs::Answer::Yes;
        const auto no = Dialogs::Answer::No;
        QTest::newRow("no") << true << Answers{no} << false << false << -1;
        QTest::newRow("yes, no files") << false << Answers{yes} << true << false << -1;
        QTest::newRow("yes, keep files") << true << Answers{yes, no} << true << false << 2;
        // The window stays open after the files are gone and then shows no rows.
        QTest::newRow("yes, delete files") << true << Answers{yes, yes} << true << true << 0;
    }
    void deleteAsksAndRemovesTheRow() {
        QFETCH(bool, withFiles);
        QFETCH(Answers, answers);
        QFETCH(bool, rowGone);
        QFETCH(bool, folderGone);
        QFETCH(int, attachmentRows);
        const QString folder = ContractEditing::contractFolderPath(2);
        if (withFiles) {
            // One file lies in a subfolder, so deleting has to take the folder with all that is in
            // it.
            testsupport::writeFile(folder + QStringLiteral("/a.pdf"), "a");
            testsupport::writeFile(folder + QStringLiteral("/sub/b.txt"), "b");
        }
        open(2);
        // A price recorded for the contract, to see what becomes of it when the contract goes.
        QVERIFY(Module1::db().execute(
            QStringLiteral("INSERT INTO preise (vertrag_id, preis) VALUES (2, 9)")));
        testsupport::DialogCatcher dialogs;
        dialogs.answers = answers;
        d->DeleteVertrag();
        QStringList questions{
            QStringLiteral("Should the entry for item number Car & Co really be deleted?")};
        // The files are asked about only after the first question was answered with Yes, and only
        // if there are some.
        if (withFiles && rowGone)
            questions << QStringLiteral("There are files available. Should they be deleted?");
        QCOMPARE(dialogs.questions, questions);
        // Titled with the contract id, Yes chosen by Return.
        QStringList titles{QStringLiteral("Delete contract2")};
        if (withFiles && rowGone)
            titles << QStringLiteral("Files to the entry: 2");
        QStringList askedTitles;
        for (const Dialogs::Question &q : dialogs.askedQuestions) {
            askedTitles << q.title;
            QCOMPARE(q.defaultAnswer, Dialogs::Answer::Yes);
            QCOMPARE(q.icon, Dialogs::Question::Icon::Question);
        }
        QCOMPARE(askedTitles, titles);

        QCOMPARE(stored(QStringLiteral("SELECT count(*) FROM vertrag WHERE vID = 2")).toInt(),
                 rowGone ? 0 : 1);
        QCOMPARE(listedNames(w).contains(QStringLiteral("Car & Co")), !rowGone);
        // Deleting a contract leaves its price rows in place, whatever the answers were.
        QCOMPARE(stored(QStringLiteral("SELECT count(*) FROM preise")).toInt(), 1);
        QCOMPARE(QFileInfo::exists(folder), withFiles && !folderGone);
        WindowAttachments *attachments = WindowAttachments::existing();
        // A window that does not exist counts as -1, which keeps it apart from an open window
        // without rows.
        QCOMPARE(attachments ? attachments->ListboxAnlagen()->model()->rowCount() : -1,
                 attachmentRows);
        QCOMPARE(Module1::WindowAttachmentsOpen, attachmentRows >= 0);
        // After a deletion the form is emptied and locked, as no contract is selected any more;
        // after a No it still shows the contract.
        if (rowGone) {
            QCOMPARE(status(), QStringLiteral("Entry number 2 was deleted"));
            QVERIFY(d->tfVertrag->text().isEmpty());
            QVERIFY(!d->tfVertrag->isEnabled());
        } else {
            QCOMPARE(d->tfVertrag->text(), QStringLiteral("Car & Co"));
        }
    }

    void failedDeleteKeepsRowAndFiles() {
        const QString folder = ContractEditing::contractFolderPath(2);
        testsupport::writeFile(folder + QStringLiteral("/a.pdf"), "a");
        open(2);
        QVERIFY(
            Module1::db().execute(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON vertrag "
                                                 "BEGIN SELECT RAISE(ABORT, 'kept'); END")));
        testsupport::DialogCatcher dialogs;
        dialogs.answers = {Dialogs::Answer::Yes, Dialogs::Answer::Yes};
        d->DeleteVertrag();
        // Both questions are asked before anything is deleted.
        QCOMPARE(dialogs.questions.size(), 2);
        QCOMPARE(status(), QStringLiteral("DB Error:kept"));
        // Deleting the files was agreed to, but it must not happen when the row could not be
        // deleted, or the contract would remain without its files.
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/a.pdf")));
        QCOMPARE(stored(QStringLiteral("SELECT count(*) FROM vertrag WHERE vID = 2")).toInt(), 1);
        QVERIFY(listedNames(w).contains(QStringLiteral("Car & Co")));
        QCOMPARE(d->tfVertrag->text(), QStringLiteral("Car & Co"));
    }

    void inactiveSwitchStoresAndLeavesTheList() {
        open(2);
        clickBox(d->CheckBoxInactive);
        QCOMPARE(column(2, QStringLiteral("isinactive")).toInt(), 1);
        // The list shows active contracts at this point, so the row disappears and the form is
        // emptied with it.
        QVERIFY(!listedNames(w).contains(QStringLiteral("Car & Co")));
        QVERIFY(d->tfVertrag->text().isEmpty());
        QVERIFY(!d->CheckBoxInactive->isChecked());
        QVERIFY(status().startsWith(QStringLiteral("Record number «2")));
        // Emptying the form unticks the box. Checked once more here, because this must not be
        // taken for an edit that writes 0 back to the row.
        QCOMPARE(column(2, QStringLiteral("isinactive")).toInt(), 1);
    }

    void inactiveSwitchWithoutNameStoresNothing() {
        open(2);
        // The name is emptied as a program change, so the click on the box is the first thing that
        // can notice that it is missing.
        Module1::DataLoaded = false;
        d->tfVertrag->clear();
        Module1::DataLoaded = true;
        clickBox(d->CheckBoxInactive);
        QCOMPARE(status(), QStringLiteral("No contract specified"));
        QCOMPARE(column(2, QStringLiteral("isinactive")).toInt(), 0);
        // The click has already ticked the box, so the refusal has to undo it, in the widget as
        // well as in the contract held in memory.
        QVERIFY(!d->CheckBoxInactive->isChecked());
        QVERIFY(!Module1::CurrentContract->isinactive);
        QVERIFY(listedNames(w).contains(QStringLiteral("Car & Co")));
    }

    void portalButtonOpensTheTypedAddress_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("opened");  // "" when nothing opens
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blanks only") << "  "
                                     << "";
        QTest::newRow("no scheme") << "portal.example/login"
                                   << "http://portal.example/login";
        QTest::newRow("scheme in capitals") << "HTTPS://secure.example"
                                            << "HTTPS://secure.example";
        QTest::newRow("leading blank") << " example.org"
                                       << "http://example.org";
        QTest::newRow("blanks around a full address") << "  https://example.org/a  "
                                                      << "https://example.org/a";
    }
    void portalButtonOpensTheTypedAddress() {
        QFETCH(QString, typed);
        QFETCH(QString, opened);
        QList<QUrl> urls;
        // Returning true reports the address as opened. The function holds a reference to the
        // local list, so it is taken out again before the test ends.
        Module1::setUrlOpener([&](const QUrl &url) {
            urls << url;
            return true;
        });
        open(2);
        // Only set in the field, not saved: the button goes by what is typed there.
        d->tfPortalURL->setText(typed);
        testsupport::DialogCatcher dialogs;
        QTest::mouseClick(d->cvOpenURL, Qt::LeftButton);
        Module1::setUrlOpener({});
        QCOMPARE(urls, opened.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(opened)});
        // An empty address is passed over without a word.
        QCOMPARE(dialogs.messages, QStringList());
    }

    void portalAddressNoProgramTakesIsReported() {
        // Returning false stands for a system that has no program for the address.
        Module1::setUrlOpener([](const QUrl &) { return false; });
        open(2);
        d->tfPortalURL->setText(QStringLiteral("portal.example"));
        testsupport::DialogCatcher dialogs;
        QTest::mouseClick(d->cvOpenURL, Qt::LeftButton);
        Module1::setUrlOpener({});
        QCOMPARE(dialogs.messages,
                 QStringList{
                     QStringLiteral("No program could be found to open «http://portal.example»")});
    }

    void passwordButton() {
        open(2);
        QTest::mouseClick(d->cvShowPW, Qt::LeftButton);  // empty: stays masked
        QCOMPARE(d->tfKennwort->echoMode(), QLineEdit::Password);
        d->tfKennwort->setText(QStringLiteral("pw"));
        QTest::mouseClick(d->cvShowPW, Qt::LeftButton);
        QCOMPARE(d->tfKennwort->echoMode(), QLineEdit::Normal);
        QCOMPARE(d->cvShowPW->toolTip(), QStringLiteral("Hide password"));
        QTest::mouseClick(d->cvShowPW, Qt::LeftButton);
        QCOMPARE(d->tfKennwort->echoMode(), QLineEdit::Password);
        QCOMPARE(d->cvShowPW->toolTip(), QStringLiteral("Show password"));
        // Equal cache keys mean that the same picture is shown, with no need to compare pixels.
        QCOMPARE(d->cvShowPW->picture().cacheKey(), QuickLookOff24().cacheKey());

        // In the dark appearance a click leaves the picture as it is; only the help tag follows.
        Window2::setDarkAppearanceOverride(true);
        QTest::mouseClick(d->cvShowPW, Qt::LeftButton);
        QCOMPARE(d->tfKennwort->echoMode(), QLineEdit::Normal);
        QCOMPARE(d->cvShowPW->picture().cacheKey(), QuickLookOff24().cacheKey());
        QCOMPARE(d->cvShowPW->toolTip(), QStringLiteral("Hide password"));
        // The override applies to the whole program, so it is lifted for the tests that follow.
        Window2::setDarkAppearanceOverride(std::nullopt);
    }

    void feeMenuRecordsAPriceRow() {
        // Needed for typing "12,50" with a comma and for the price text in the status line.
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        Module1::DefaultCurrency = QStringLiteral("€");
        open(2);
        // Opens the field's context menu with a posted mouse position, finds it among the visible
        // top level widgets and returns its named actions. They are used after the menu is closed,
        // so they have to outlive close().
        const auto menuActions = [this]() {
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                    d->tfBeitrag->mapToGlobal(QPoint(5, 5)));
            QCoreApplication::sendEvent(d->tfBeitrag, &event);
            QMenu *menu = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *m = qobject_cast<QMenu *>(top); m && m->isVisible())
                    menu = m;
            QHash<QString, QAction *> actions;
            if (menu) {
                for (QAction *a : menu->actions())
                    if (!a->objectName().isEmpty())
                        actions.insert(a->objectName(), a);
                menu->close();
            }
            return actions;
        };
        d->tfBeitrag->clear();
        // With no fee in the field there is nothing to record, so the entry is missing.
        QVERIFY(!menuActions().contains(QStringLiteral("AddPreisHistory")));

        d->tfBeitrag->setFocus();
        QTRY_VERIFY(d->tfBeitrag->hasFocus());
        QTest::keyClicks(d->tfBeitrag, QStringLiteral("12,50"));
        const auto actions = menuActions();
        QVERIFY(actions.contains(QStringLiteral("ShowPreisHistory")));
        QVERIFY(actions.contains(QStringLiteral("AddPreisHistory")));
        actions.value(QStringLiteral("AddPreisHistory"))->trigger();
        // The amount is stored as the number 12.5, while the status line shows it in the format of
        // the locale with the currency set above.
        QCOMPARE(stored(QStringLiteral("SELECT preis FROM preise WHERE vertrag_id = 2")).toDouble(),
                 12.5);
        QCOMPARE(status(), QStringLiteral("Price was added to the history: «12,50 €» ") +
                               Texts::shortDate(QDate::currentDate()));
        // A date such as 2025-01-31 has 10 characters, so anything longer shows that the time is
        // stored with it.
        QVERIFY(stored(QStringLiteral("SELECT datum FROM preise")).toString().size() > 10);
    }
};

PACTILO_TEST_CLASS(ContDetailsEditingTest)
#include "ContDetailsEditingTest.moc"
