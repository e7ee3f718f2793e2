/*
 * Drives the contract form's partner and mail features in a live main window, with a small
 * database and a folder of vCards rebuilt before each test. A test opens a contract, may switch
 * the partner source to the address book, acts on widgets or calls the form's methods, and then
 * compares widget text, stored columns and mails. Mail URLs are caught by a replaced opener and
 * taken apart into recipient, subject and body. Much of the state is shared through Module1, so
 * init() sets its flags and cleanup() undoes the hooks. Tests that need a contract's linked person
 * select the contract again after switching the source.
 */
#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QtTest/QtTest>

#include "contracts/ContDetails.h"
#include "contracts/ContMenu.h"
#include "controls/VariableListBox.h"
#include "core/Contract.h"
#include "core/ContractIds.h"
#include "core/DatabaseSetup.h"
#include "core/Dialogs.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/SupportMail.h"
#include "mainwindow/SingleWindow.h"
#include "mainwindow/Window2.h"
#include "partners/WindowVPartner.h"
#include "partners/wABDetails.h"
#include "partners/wVPartnerAB.h"
#include "platform/PrefsStore.h"
#include "platform/addressbook/AddressBook.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

namespace {

// Contracts 1 and 2 point to table partners, while 3 has none there but is linked to the card
// card-1. The names carry &, # and ? because these must survive encoding in a mail URL. The four
// partners cover the combinations of own address and agent address. A failing QVERIFY returns from
// this helper only; the test is still marked as failed.
void freshDatabase() {
    QVERIFY(testsupport::freshDatabase(
        {QStringLiteral("DELETE FROM vertrag"), QStringLiteral("DELETE FROM vpartner"),
         QStringLiteral(
             "INSERT INTO vertrag (vID, vbezeichnung, vnummer, vperson, vpartner_id, kunden_nr, "
             "isinactive, abuid) VALUES (1, 'Water', 'A-1', 'Ann', 11, 'K1', 0, ''), "
             "(2, 'Home & contents', 'H#2?', 'Bob', 12, 'K&2', 0, ''), "
             "(3, 'Rent', 'B-5', 'Ann', 0, '', 0, 'card-1:ABPerson')"),
         QStringLiteral(
             "INSERT INTO vpartner (vpartner_id, vpartner_name, vmail, berater_email) VALUES "
             "(11, 'Water Works', 'info@water.example', ''), "
             "(12, 'Insure & Co', 'info@insure.example', 'agent@broker.example'), "
             "(13, 'Agent only', '', 'agent@only.example'), (14, 'Nobody', '', '')")}));
}

// Takes a contract id and a column name and gives the value stored in that row.
const auto column = &testsupport::storedColumn;

// Percent-decoding without Qt's URL classes.
QString decoded(const QByteArray &text) {
    // Bytes are gathered first and read as UTF-8 at the end, since one character can span several
    // escapes: • is %E2%80%A2.
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Both hex digits must be there, otherwise the percent sign is copied as it stands. In
        // "K%262" the escape at index 1 gives 0x26, which is &, and the scan goes on at index 4,
        // so the result is "K&2".
        if (text.at(i) == '%' && i + 2 < text.size()) {
            out += char(text.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            out += text.at(i);
        }
    }
    return QString::fromUtf8(out);
}

// The body is optional so that a URL without a body field can be told from one with an empty body.
struct Mail {
    QString to;
    QString subject;
    std::optional<QString> body;
};

// Works on the encoded text. In "mailto:a@b?subject=X" the question mark is at 10, so the
// recipient is the 3 characters from 7, the length of "mailto:". An empty URL gives an empty Mail
// without a body.
Mail mailOf(const QUrl &url) {
    const QByteArray text = url.toEncoded();
    Mail mail;
    const qsizetype q = text.indexOf('?');
    mail.to = decoded(text.mid(7, q - 7));
    // Splitting comes before decoding: an ampersand inside a value is still %26 here and cannot be
    // mistaken for a separator.
    for (const QByteArray &field : text.mid(q + 1).split('&')) {
        if (field.startsWith("subject="))
            mail.subject = decoded(field.mid(8));
        else if (field.startsWith("body="))
            mail.body = decoded(field.mid(5));
    }
    return mail;
}

// Fills a menu that is never shown and returns the tags of its actions in menu order. An empty
// list means that the form offers no mail at the moment.
QStringList menuTags(ContDetails *d) {
    QMenu menu;
    d->cvEmail_ConstructContextualMenu(&menu, 0, 0);
    QStringList out;
    for (QAction *a : menu.actions())
        out << a->data().toString();
    return out;
}

}  // namespace

// The window pointers are set by open(), so a test has to call it before using w, d or any helper
// built on them.
class ContDetailsContactsTest : public QObject {
    Q_OBJECT
    Window2 *w = nullptr;
    ContDetails *d = nullptr;
    // URLs caught by the opener that init() installs, oldest first; emptied before each test.
    QList<QUrl> m_mails;
    QString m_contacts;

    // The wait for activation matters because focus and key events go to the active window. The
    // form is then put on the source named by the flags, which init() has set to the partners
    // table.
    void open(qint64 id) {
        w = Window2::instance();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        d = w->ContDetails1();
        d->CheckmacOSContactsUsing();
        select(id);
    }
    // DataLoaded is off while the list and the form are refilled, so that these program changes
    // are not taken for edits by the user, and on again for what the test does next.
    void select(qint64 id) {
        Module1::DataLoaded = false;
        w->ContMenu1()->GetAllContracts();
        w->ContMenu1()->SelectVertrag(id);
        Module1::DataLoaded = true;
        QCOMPARE(Module1::VertragID, id);
    }
    // Plays a drag by sending the two events straight to the field. The enter event has to be
    // accepted for any text used here; whether the text is a person is decided only at the drop.
    void drop(const QString &text) {
        QMimeData data;
        data.setText(text);
        const QPoint at(5, 5);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(d->tfContractor, &enter);
        QVERIFY(enter.isAccepted());
        QCOMPARE(enter.dropAction(), Qt::CopyAction);
        QDropEvent dropEvent(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(d->tfContractor, &dropEvent);
    }
    // Needs open() first, as it works on d. It switches the form over but does not select the
    // contract again.
    void useAddressBook() {
        Module1::UsemacOSContacts = true;
        Module1::AllowContactsAccess = true;
        d->CheckmacOSContactsUsing();
    }
    // An index without a mail yields an empty URL and so an empty Mail, which then fails the
    // comparison of an expected address or subject.
    Mail sent(int index = 0) { return mailOf(m_mails.value(index)); }

private Q_SLOTS:
    void initTestCase() { Window2::registerAsMainWindow(); }
    // Runs before each test and each data row. The card files and the environment variable have to
    // be in place before the address book reloads, or it would read another folder.
    void init() {
        Module1::UsemacOSContacts = false;
        Module1::AllowContactsAccess = false;
        Module1::AllowCalendarAccess = false;
        Module1::ABError = false;
        Module1::NewEntry = false;
        // Empty templates are a case of their own: the change mail falls back to a default text,
        // the termination mail does not.
        Module1::EmailBody.clear();
        Module1::EmailBodyTermination.clear();
        Module1::CurrentCountry = QStringLiteral("en-US");
        Module1::SQLOrderString = QStringLiteral("ORDER BY vertrag.vbezeichnung ASC");
        m_mails.clear();
        SupportMail::setUrlOpener([this](const QUrl &url) { m_mails << url; });
        m_contacts = testsupport::freshDir(QStringLiteral("contacts"));
        qputenv("PACTILO_CONTACTS_DIR", QFile::encodeName(m_contacts));
        // The preferred address is the second one, so code that simply took the first would be
        // noticed. ORG and FN together give the shown "Doe Ltd • Jane Doe".
        testsupport::writeFile(m_contacts + "/card-1.vcf",
                               "BEGIN:VCARD\nVERSION:3.0\nUID:card-1\nN:Doe;Jane;;;\nFN:Jane Doe\n"
                               "ORG:Doe Ltd\nEMAIL:other@doe.example\n"
                               "EMAIL;TYPE=pref:jane@doe.example\nEND:VCARD\n");
        // FN holds only "John", while the expected letter has "John Smith", so the name has to
        // come from the N field.
        testsupport::writeFile(m_contacts + "/me.vcf",
                               "BEGIN:VCARD\nVERSION:3.0\nUID:me\nN:Smith;John;;;\nFN:John\n"
                               "ADR;TYPE=home:;;Main St 1;Town;Bavaria;12345;Germany\n"
                               "END:VCARD\n");
        platform::AddressBook::shared().reload();
        platform::PrefsStore prefs;
        prefs.load();
        // Preferences are kept beyond one test, so an owner card set by a test that stopped early
        // must not reach the next one.
        prefs.remove(QStringLiteral("OwnerCardUID"));
        QVERIFY(prefs.sync());
        freshDatabase();
    }
    // Windows are closed while the opener and the contacts folder are still in place. The opener
    // refers to this object and its list, so it is taken out as well.
    void cleanup() {
        testsupport::closeAllWindows();
        SupportMail::setUrlOpener({});
        qunsetenv("PACTILO_CONTACTS_DIR");
        Module1::UsemacOSContacts = false;
        Module1::AllowContactsAccess = false;
    }

    void partnerPopupStoresTheChoiceAndFollowsThePartnersTable() {
        open(1);
        QCOMPARE(d->cbVPartner->itemText(0), LanguageModule::langKeiner());
        QCOMPARE(d->cbVPartner->currentText(), QStringLiteral("Water Works"));
        // The choice is stored as soon as the index changes, with no need to leave the popup.
        d->cbVPartner->setCurrentIndex(d->cbVPartner->findText(QStringLiteral("Insure & Co")));
        QCOMPARE(column(1, "vpartner_id").toLongLong(), 12);
        QVERIFY(Module1::db().execute(QStringLiteral(
            "UPDATE vpartner SET vpartner_name = 'Insurers' WHERE vpartner_id = 12")));
        // The name was changed behind the form's back. Refilling keeps the selection by partner id
        // 12, not by text, so the new name shows as current.
        d->UpdateVPartnerList();
        QCOMPARE(d->cbVPartner->currentText(), QStringLiteral("Insurers"));
        // The refill has to leave DataLoaded on, or later choices would no longer count as edits.
        QVERIFY(Module1::DataLoaded);
        QVERIFY(
            Module1::db().execute(QStringLiteral("DELETE FROM vpartner WHERE vpartner_id = 12")));
        d->UpdateVPartnerList();
        QCOMPARE(d->cbVPartner->findText(QStringLiteral("Insurers")), -1);
        // The first entry stands for no partner and is stored as id 0.
        d->cbVPartner->setCurrentIndex(0);
        QCOMPARE(column(1, "vpartner_id").toLongLong(), 0);
    }

    // The addresses are joined with a semicolon, the agent's first; a missing one leaves no
    // separator behind. Id 0 and a partner without addresses both give an empty text.
    void partnersMailAddresses_data() {
        QTest::addColumn<qint64>("partner");
        QTest::addColumn<QString>("expected");
        QTest::newRow("partner only") << qint64(11) << "info@water.example";
        QTest::newRow("agent first, then partner")
            << qint64(12) << "agent@broker.example;info@insure.example";
        QTest::newRow("agent only") << qint64(13) << "agent@only.example";
        QTest::newRow("neither") << qint64(14) << "";
        QTest::newRow("no partner") << qint64(0) << "";
    }
    void partnersMailAddresses() {
        QFETCH(qint64, partner);
        open(1);
        QTEST(d->GetEmailFromVPartner(partner), "expected");
    }

    void partnerButtonOpensTheWindowOfTheSource() {
        testsupport::DialogCatcher catcher;
        open(1);
        d->cvVPartner_MouseDown(0, 0);
        QVERIFY(WindowVPartner::existing() && WindowVPartner::existing()->isVisible());
        useAddressBook();
        d->cvVPartner_MouseDown(0, 0);
        QVERIFY(wVPartnerAB::existing() && wVPartnerAB::existing()->isVisible());
        // Closed here so that the visibility check further down proves that the refused click did
        // not open it again.
        wVPartnerAB::existing()->close();
        // The error flag wins even with both address book flags on: a message appears in place of
        // the window.
        Module1::ABError = true;
        d->cvVPartner_MouseDown(0, 0);
        QCOMPARE(catcher.messages, QStringList{LanguageModule::langNoPerssionsToAddressbook()});
        QVERIFY(!wVPartnerAB::existing() || !wVPartnerAB::existing()->isVisible());
        // Nothing without exactly one selected contract.
        catcher.messages.clear();
        w->ContMenu1()->LBVertrag()->clearSelection();
        d->cvVPartner_MouseDown(0, 0);
        QVERIFY(catcher.messages.isEmpty());
    }

    // isVisible() is true only for widgets whose parents are shown too, so this works because
    // open() has brought up the window.
    void sourceSwitchSwapsPopupAndPersonField() {
        open(1);
        QVERIFY(d->cbVPartner->isVisible());
        QVERIFY(!d->tfContractor->isVisible());
        useAddressBook();
        QVERIFY(!d->cbVPartner->isVisible());
        QVERIFY(d->tfContractor->isVisible());
        QVERIFY(d->cvVPartner->isVisible());
    }

    // The delete question names the selected contract's own partner, from the source in use,
    // also after the other source showed another contract's partner.
    void deleteQuestionNamesTheContractsPartner_data() {
        // In the last row contract 3 has no table partner: the name is empty, but the colon and
        // the line break stay.
        QTest::addColumn<bool>("addressBook");
        QTest::addColumn<qint64>("contract");
        QTest::addColumn<QString>("detail");
        QTest::newRow("address book") << true << qint64(3) << "Doe Ltd • Jane Doe:\nB-5";
        QTest::newRow("table after the address book") << false << qint64(2) << "Insure & Co:\nH#2?";
        QTest::newRow("table, no partner") << false << qint64(3) << ":\nB-5";
    }
    void deleteQuestionNamesTheContractsPartner() {
        QFETCH(bool, addressBook);
        QFETCH(qint64, contract);
        QFETCH(QString, detail);
        open(1);
        useAddressBook();
        // The person of contract 3 is shown first in all rows. If the question used a name left
        // over from that, the two table rows would get "Doe Ltd • Jane Doe".
        select(3);
        QCOMPARE(d->tfContractor->text(), QStringLiteral("Doe Ltd • Jane Doe"));
        if (!addressBook) {
            Module1::UsemacOSContacts = false;
            d->CheckmacOSContactsUsing();
        }
        select(contract);
        testsupport::DialogCatcher dialogs;
        dialogs.answers = {Dialogs::Answer::No};
        // With the focus on the window itself, the key is not consumed by an edit field.
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(dialogs.askedQuestions.size(), 1);
        QCOMPARE(dialogs.askedQuestions.first().detail, detail);
        // The answer was No, so the row must still be there.
        QCOMPARE(column(contract, "vID").toLongLong(), contract);
    }

    // The dropped text is a list parted by |: the first part is the id to link, the second the
    // text to show, and further parts are ignored.
    void droppingAPersonLinksIt_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("contacts row") << "card-1:ABPerson|Doe Ltd • Jane Doe"
                                      << "Doe Ltd • Jane Doe";
        QTest::newRow("further parts dropped") << "card-1:ABPerson|Jane|extra|more"
                                               << "Jane";
        QTest::newRow("suffix in other letter case") << "card-1:abperson|Jane"
                                                     << "Jane";
    }
    void droppingAPersonLinksIt() {
        QFETCH(QString, text);
        open(1);
        useAddressBook();
        drop(text);
        QTEST(d->tfContractor->text(), "shown");
        // The id is stored exactly as dropped, so "card-1:abperson" keeps its small letters
        // although the suffix is matched without regard to case.
        QCOMPARE(column(1, "abuid").toString(), text.section('|', 0, 0));
        QCOMPARE(Module1::ABid, text.section('|', 0, 0));
        QVERIFY(d->cvRemoveContact->isVisible());
    }

    void droppingOtherTextIsRefused_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("a word from an editor") << "hello";
        // Has the shape of an address book entry, but its suffix is not the one for persons.
        QTest::newRow("not a person id") << "card-1:ABGroup|Group";
    }
    void droppingOtherTextIsRefused() {
        QFETCH(QString, text);
        testsupport::DialogCatcher catcher;
        open(1);
        useAddressBook();
        drop(text);
        QCOMPARE(catcher.messages,
                 QStringList{"Contractor\nThis is not an Addressbook entry!\n«" + text + "»"});
        QCOMPARE(column(1, "abuid").toString(), QString());
        QVERIFY(d->tfContractor->text().isEmpty());
    }

    void clickingThePersonOpensACardEachTime() {
        open(1);
        useAddressBook();
        drop(QStringLiteral("card-1:ABPerson|Jane"));
        // Counts the visible card windows; each match adds 1.
        const auto cards = [] {
            int n = 0;
            for (QWidget *top : QApplication::topLevelWidgets())
                n += qobject_cast<wABDetails *>(top) && top->isVisible();
            return n;
        };
        QTest::mouseClick(d->tfContractor, Qt::LeftButton);
        QTest::mouseClick(d->tfContractor, Qt::LeftButton);
        // Two clicks give two windows: an open card is not reused.
        QCOMPARE(cards(), 2);
        QCOMPARE(Module1::ABuidToShow, QStringLiteral("card-1:ABPerson"));
    }

    void removingThePersonUnlinksIt() {
        open(3);
        useAddressBook();
        // The first selection was made with the table as source; this one loads the linked person.
        select(3);
        QCOMPARE(Module1::ABid, QStringLiteral("card-1:ABPerson"));
        d->cvRemoveContact_MouseDown(0, 0);
        QCOMPARE(column(3, "abuid").toString(), QString());
        QVERIFY(!d->cvRemoveContact->isVisible());
        QVERIFY(d->tfContractor->text().isEmpty());
    }

    void mailMenuFollowsThePartnerSource() {
        open(1);
        QCOMPARE(menuTags(d), (QStringList{"Email", "EMailChange", "EmailTermination"}));
        d->cbVPartner->setCurrentIndex(0);  // "None" counts as chosen
        QCOMPARE(menuTags(d).size(), 3);
        useAddressBook();
        // In address book mode the text of the person field decides. Contract 1 has no linked id,
        // yet setting a text is enough to bring the entries back.
        d->tfContractor->clear();
        QVERIFY(menuTags(d).isEmpty());
        d->tfContractor->setText(QStringLiteral("Jane"));
        QCOMPARE(menuTags(d).size(), 3);
        w->ContMenu1()->LBVertrag()->clearSelection();
        QVERIFY(menuTags(d).isEmpty());
    }

    void plainMailToTheTablePartner() {
        open(2);
        QAction item;
        item.setData(QStringLiteral("email"));  // tags compare without letter case
        // The handler returns false although it has dealt with the tag and sent the mail.
        QVERIFY(!d->cvEmail_ContextualMenuAction(&item));
        QCOMPARE(m_mails.size(), 1);
        // GetEmailFromVPartner() joins addresses with a semicolon; in the URL they are parted by a
        // comma.
        QCOMPARE(sent().to, QStringLiteral("agent@broker.example,info@insure.example"));
        QCOMPARE(sent().subject, QStringLiteral("Home & contents - H#2?"));
        // A plain mail has no body field at all, unlike the termination mail with an empty
        // template.
        QVERIFY(!sent().body);
    }

    void changeMailFillsTheDefaultTemplate() {
        open(2);
        d->SendEmailChange();
        // The default text is also left in Module1, where the template was empty before.
        QCOMPARE(Module1::EmailBody, LanguageModule::langEmailBody());
        QCOMPARE(sent().subject, QStringLiteral("Contract Change: Home & contents - H#2?"));
        QCOMPARE(
            *sent().body,
            QStringLiteral("Hello customer support team,\r\n\r\nmy address changed for "
                           "following contract:\r\n\r\n[CONTRACT CHANGE]\r\nContract; Home & "
                           "contents\r\nContract number: H#2?\r\nCustomer number: K&2\r\n\r\n"));
    }

    void terminationMailWithEmptyTemplateHasAnEmptyBody() {
        open(2);
        d->SendEmailTermination();
        // The field is present with nothing after it, and the template is not replaced by a
        // default.
        QVERIFY(m_mails.first().toEncoded().endsWith("&body="));
        QVERIFY(Module1::EmailBodyTermination.isEmpty());
    }

    // Ids match without regard to case and with or without the suffix, but not by their beginning
    // alone. Among several cards of one id, the last one that has a mail address wins.
    void mailGoesToTheLinkedPersonsPrimaryAddress_data() {
        QTest::addColumn<QString>("linked");
        QTest::addColumn<QByteArray>("laterCard");  // a further file sorted after card-1.vcf
        QTest::addColumn<QString>("to");
        QTest::newRow("id as stored") << "card-1:ABPerson" << QByteArray() << "jane@doe.example";
        QTest::newRow("id in other letter case")
            << "CARD-1:abperson" << QByteArray() << "jane@doe.example";
        QTest::newRow("bare uid") << "Card-1" << QByteArray() << "jane@doe.example";
        QTest::newRow("card without mail") << "me:ABPerson" << QByteArray() << "";
        QTest::newRow("no such card") << "card-9:ABPerson" << QByteArray() << "";
        QTest::newRow("longer id with the same start") << "card-1:ABPersons" << QByteArray() << "";
        QTest::newRow("a later card of the id with a mail")
            << "card-1:ABPerson"
            << QByteArray(
                   "BEGIN:VCARD\nVERSION:3.0\nUID:card-1\nFN:Again\n"
                   "EMAIL:later@doe.example\nEND:VCARD\n")
            << "later@doe.example";
        QTest::newRow("a later card of the id without a mail")
            << "card-1:ABPerson"
            << QByteArray("BEGIN:VCARD\nVERSION:3.0\nUID:CARD-1\nFN:Again\nEND:VCARD\n")
            << "jane@doe.example";
    }
    void mailGoesToTheLinkedPersonsPrimaryAddress() {
        QFETCH(QString, linked);
        QFETCH(QByteArray, laterCard);
        if (!laterCard.isEmpty()) {
            testsupport::writeFile(m_contacts + "/card-1x.vcf", laterCard);
            // init() has already read the folder, so the added card is seen only after another
            // reload.
            platform::AddressBook::shared().reload();
        }
        open(3);
        useAddressBook();
        select(3);
        // Set after select(), which loads the stored id into ABid and would overwrite it. Sending
        // goes by this value.
        Module1::ABid = linked;
        d->SendEmailChange();
        // A mail is opened even when no address was found; its recipient is then empty.
        QCOMPARE(m_mails.size(), 1);
        QTEST(sent().to, "to");
    }

    void mailsToTheLinkedPersonWithTheOwnAddress() {
        platform::PrefsStore prefs;
        prefs.load();
        prefs.setString(QStringLiteral("OwnerCardUID"), QStringLiteral("me"));
        QVERIFY(prefs.sync());
        // Only the first placeholder is filled in; [YOURNAME] comes through unchanged in all four
        // mails.
        Module1::EmailBodyTermination = QStringLiteral("[yourAddress]|[YOURNAME]");
        open(3);
        useAddressBook();
        select(3);
        d->SendEmailTermination();
        QCOMPARE(sent().to, QStringLiteral("jane@doe.example"));
        // Under en-US the letter has a line for region and country and a blank line after it;
        // under de-DE both are left out.
        QCOMPARE(*sent().body,
                 QStringLiteral("John Smith\r\nMain St 1\r\n12345 Town\r\nBavaria, Germany\r\n\r\n|"
                                "[YOURNAME]"));
        Module1::CurrentCountry = QStringLiteral("de-DE");
        d->SendEmailTermination();
        QCOMPARE(*sent(1).body,
                 QStringLiteral("John Smith\r\nMain St 1\r\n12345 Town\r\n|[YOURNAME]"));
        // Without the owner card, and with the address book off.
        prefs.remove(QStringLiteral("OwnerCardUID"));
        QVERIFY(prefs.sync());
        d->SendEmailTermination();
        QCOMPARE(*sent(2).body, QStringLiteral("me not set.|[YOURNAME]"));
        // Taking away access is enough, though UsemacOSContacts is still on: the placeholder
        // becomes empty and the recipient comes from the partners table.
        Module1::AllowContactsAccess = false;
        d->SendEmailTermination();
        QCOMPARE(*sent(3).body, QStringLiteral("|[YOURNAME]"));
        QCOMPARE(sent(3).to, QString());  // the table partner of contract 3: none
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp file.
PACTILO_TEST_CLASS(ContDetailsContactsTest)
#include "ContDetailsContactsTest.moc"
