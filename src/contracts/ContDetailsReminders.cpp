/*
 * Links a contract to its partner, who comes either from the program's own partner table or from
 * the system address book, and writes mails to that partner. The setting for the address book
 * decides which control is shown, which window the partner button opens and where the mail address
 * is looked up. A chosen, dropped or removed partner goes into the shared Module1 value and into
 * the current contract, then the window is marked changed and the form saved. That order matters,
 * because the save does nothing without the mark and an insert reads the shared values.
 */
#include "contracts/ContDetailsReminders.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QSignalBlocker>

#include "contracts/ContMenu.h"
#include "controls/PopupItems.h"
#include "core/Contract.h"
#include "core/ContractMail.h"
#include "core/Dialogs.h"
#include "core/Formatting.h"
#include "core/Module1.h"
#include "core/StatusLine.h"
#include "core/SupportMail.h"
#include "core/media/ProjectPictures.h"
#include "mainwindow/SingleWindow.h"
#include "mainwindow/Window2.h"
#include "partners/WindowVPartner.h"
#include "partners/wABDetails.h"
#include "partners/wVPartnerAB.h"
#include "platform/addressbook/AddressBook.h"
#include "texts/Texts.h"

// The partner box and the person field exclude each other: exactly one of them is visible, and the
// remove icon goes with the person field.
void ContDetails::CheckmacOSContactsUsing() {
    const bool addressBook = Module1::UsemacOSContacts;
    cbVPartner->setVisible(!addressBook);
    tfContractor->setVisible(addressBook);
    cvRemoveContact->setVisible(addressBook);
}

void ContDetails::CheckAllowedElements() {
    const bool allowed = Module1::AllowCalendarAccess;
    cvCalender->setEnabled(allowed);
    // The tooltip gives the reason while access is off. It is emptied when access is on, so an old
    // explanation does not stay behind.
    cvCalender->setToolTip(allowed ? QString() : LanguageModule::langAccessCalendarDisabled());
    lbTermin->setEnabled(allowed);
}

void ContDetails::cbVPartner_Change() {
    if (!Module1::DataLoaded)
        return;
    // With no row selected the shared partner id is left alone, and the contract gets the id that
    // was already there. The first row carries 0, so picking it removes the partner.
    if (cbVPartner->currentIndex() >= 0)
        Module1::VPartnerID = cbVPartner->currentData().toLongLong();
    if (Module1::CurrentContract)
        Module1::CurrentContract->vpartner_id = Module1::VPartnerID;
    if (m_window)
        m_window->setContentsChanged(true);
    SaveVertrag();
}

void ContDetails::cbVPartner_MouseExit() {
    if (m_window && m_window->ContentsChanged())
        SaveVertrag();
}

bool ContDetails::cvRemoveContact_MouseDown(int, int) {
    // The id has to go from both places: an insert takes it from the shared value, an update works
    // with the record.
    Module1::ABid.clear();
    if (Module1::CurrentContract)
        Module1::CurrentContract->abuid.clear();
    tfContractor->clear();
    if (m_window)
        m_window->setContentsChanged(true);
    cvRemoveContact->setVisible(false);
    SaveVertrag();
    return true;
}

// Refills the box without selecting the contract's partner; UpdateVPartnerList does that
// afterwards. If the partners cannot be read, the box still gets its first entry for no partner.
void ContDetails::GetVPartner() {
    if (!ConnectForList())
        return;
    // Rows the main window has already read for the opening are used again, and the database is
    // asked only when there are none.
    const QList<PopupItem> *opening = m_window ? m_window->openingPartners() : nullptr;
    const std::optional<QList<PopupItem>> read =
        opening ? std::nullopt : ContMenu::partnersByName();
    const QList<PopupItem> rows = opening ? *opening : read.value_or(QList<PopupItem>());
    // The entry for no partner comes first with id 0, so two partners make three items.
    QList<PopupItem> items{{LanguageModule::langKeiner(), qint64(0)}};
    items.reserve(rows.size() + 1);
    // A row without an id stands for none.
    for (const PopupItem &row : rows)
        items.append({row.text, row.data.isValid() ? row.data.toLongLong() : qint64(0)});
    // Clearing and filling move the current index. The blocker keeps those moves from being taken
    // for a choice by the user.
    const QSignalBlocker blocker(cbVPartner);
    cbVPartner->clear();
    appendPopupItems(cbVPartner, items);
}

// Fills the box and then looks for the partner by id, not by name. A contract without a partner
// has id 0 and so finds the first row. DataLoaded is on afterwards, whatever it was before the
// call.
void ContDetails::UpdateVPartnerList() {
    Module1::DataLoaded = false;
    GetVPartner();
    const qint64 partner = Module1::CurrentContract ? Module1::CurrentContract->vpartner_id : 0;
    {
        // No row stays selected when none is the contract's partner.
        const QSignalBlocker blocker(cbVPartner);
        cbVPartner->setCurrentIndex(-1);
    }
    for (int i = 0; i < cbVPartner->count(); ++i) {
        if (cbVPartner->itemData(i).toLongLong() == partner) {
            const QSignalBlocker blocker(cbVPartner);
            cbVPartner->setCurrentIndex(i);
            break;
        }
    }
    Module1::DataLoaded = true;
}

// Returns the adviser's address first and the partner's own second, joined by a semicolon: with
// adviser b and partner a the result is b;a. If only one is filled in, it stands alone, and with
// neither the result is empty.
QString ContDetails::GetEmailFromVPartner(qint64 partnerId) {
    if (!ConnectForList())
        return {};
    platform::Statement st = Module1::db().prepare(
        QStringLiteral("SELECT vmail, berater_email FROM vpartner WHERE vpartner_id = ?"));
    if (!st.isValid())
        return {};
    st.bind(1, partnerId);
    QString agent;
    QString own;
    while (st.step()) {
        // Result columns count from 0 in the order of the SELECT, while bound parameters count
        // from 1. Column 1 is therefore berater_email and column 0 vmail.
        if (const QString a = st.text(1); !a.isEmpty())
            agent = a;
        if (const QString o = st.text(0); !o.isEmpty())
            own = o;
    }
    if (!agent.isEmpty() && !own.isEmpty())
        return agent + QLatin1Char(';') + own;
    return own.isEmpty() ? agent : own;
}

// Besides returning the id, this makes it the current partner in Module1. If the statement cannot
// be prepared, the shared value stays unchanged and 0 is returned.
qint64 ContDetails::GetPartnerID(const QString &name) {
    platform::Statement st = Module1::db().prepare(QStringLiteral(
        "SELECT COUNT(*) AS anzahl, vpartner_id FROM vpartner WHERE vpartner_name = ?"));
    if (!st.isValid()) {
        Module1::ShowInfoLine(QStringLiteral("Fehler: Vertragspartner not found"));
        return 0;
    }
    st.bind(1, name);
    // Column 0 is the count, so the id is read from column 1.
    const qint64 id = st.step() ? st.int64(1) : 0;
    Module1::VPartnerID = id;
    return id;
}

void ContDetails::GetVpartnerDetails(const QString &name) {
    if (!ConnectForList())
        return;
    platform::Statement st = Module1::db().prepare(QStringLiteral(
        "SELECT berater, berater_telefon, berater_telefax, vurl, berater_email, "
        "berater_mobiltelefon, vpartner_name FROM vpartner WHERE vpartner_name = ?"));
    if (!st.isValid())
        return;
    st.bind(1, name);
    while (st.step()) {
    }
}

// The partner button

bool ContDetails::cvVPartner_MouseDown(int, int) {
    // The partner windows work on one contract, so the click does nothing with no row or several
    // rows selected.
    if (!m_window || m_window->selectedRowCount() != 1)
        return false;
    // The address book needs both the setting and the permission. Without the permission the
    // program's own partner window opens instead, even if the setting is on.
    if (Module1::UsemacOSContacts && Module1::AllowContactsAccess) {
        if (Module1::ABError)
            Dialogs::showMessage(LanguageModule::langNoPerssionsToAddressbook());
        else
            wVPartnerAB::instance()->Show();
    } else {
        WindowVPartner::instance()->Show();
    }
    return false;
}

void ContDetails::cvVPartner_MouseEnter() {
    cvVPartner->setPicture(vCard_on24());
}

void ContDetails::cvVPartner_MouseExit() {
    cvVPartner->setPicture(vCard24());
}

// The person field

void ContDetails::tfContractor_Open() {
    tfContractor->setAcceptDrops(true);
}

bool ContDetails::tfContractor_DragOver(int, int, const QString &, Qt::DropAction) {
    // Whether the text is a person is decided by the drop alone.
    return true;
}

// Expects the text as an id, a bar and a name, such as X1:ABPerson|Name: X1:ABPerson becomes the
// stored id and Name the text of the field. Anything else is refused with a sound and a message
// before any value is changed.
void ContDetails::tfContractor_DropObject(const QString &item, Qt::DropAction) {
    if (!isEnabled())
        return;
    const auto refuse = [&item] {
        Module1::SoundPlay(QStringLiteral("Wrong"));
        Dialogs::showMessage(LanguageModule::langVertragspartner() + QLatin1Char('\n') +
                             LanguageModule::langNotAddressbookEntry() + QLatin1Char('\n') +
                             QStringLiteral("«") + item + QStringLiteral("»"));
    };
    if (!item.contains(QLatin1Char('|'))) {
        refuse();
        return;
    }
    const QStringList parts = item.split(QLatin1Char('|'));
    const QString personId = parts.at(0);
    // The ending marks the id as that of a person, so other kinds of address book entries are
    // refused.
    if (!personId.endsWith(QLatin1String(":ABPerson"), Qt::CaseInsensitive)) {
        refuse();
        return;
    }
    // Written to the shared value for a later insert and to the record for an update.
    Module1::ABid = personId;
    if (Module1::CurrentContract)
        Module1::CurrentContract->abuid = personId;
    tfContractor->setText(parts.value(1));
    if (m_window)
        m_window->setContentsChanged(true);
    SaveVertrag();
}

bool ContDetails::tfContractor_MouseDown(int, int) {
    if (tfContractor->text().isEmpty() || Module1::ABid.isEmpty())
        return false;
    // The card gets its person through this shared value, so it has to be set before the card is
    // created.
    Module1::ABuidToShow = Module1::ABid;
    auto *card = new wABDetails();
    card->show();
    return false;
}

void ContDetails::tfContractor_MouseEnter() {
    tfContractor->setCursor(QCursor(vCard_on24(), 0, 0));
}

void ContDetails::tfContractor_MouseExit() {
    tfContractor->setCursor(Qt::ArrowCursor);
}

// The e-mail button

void ContDetails::cvEmail_MouseEnter() {
    cvEmail->setPicture(EmailON24());
}

void ContDetails::cvEmail_MouseExit() {
    cvEmail->setPicture(email24());
}

// Adds its entries when a contract is selected and a partner is present; otherwise the menu stays
// empty. Each entry carries a fixed tag for the action handler.
bool ContDetails::cvEmail_ConstructContextualMenu(QMenu *menu, int, int) {
    if (!m_window || m_window->selectedRowCount() <= 0)
        return true;
    const bool partner = Module1::UsemacOSContacts ? !tfContractor->text().isEmpty()
                                                   : cbVPartner->currentIndex() >= 0;
    if (!partner)
        return true;
    const QIcon icon(email24());
    const auto add = [&](const QString &text, const QString &tag) {
        menu->addAction(icon, text)->setData(tag);
    };
    add(LanguageModule::langSendEmail(), QStringLiteral("Email"));
    add(LanguageModule::langSendEmailChange(), QStringLiteral("EMailChange"));
    add(LanguageModule::langSendEmailTermination(), QStringLiteral("EmailTermination"));
    return true;
}

bool ContDetails::cvEmail_ContextualMenuAction(QAction *item) {
    // The tag is compared and not the visible text, which depends on the language. The tags must
    // match those set when the menu was built; a missing item gives an empty tag, which matches
    // nothing.
    const QString tag = item ? item->data().toString() : QString();
    const auto is = [&tag](const char *name) {
        return tag.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (is("Email"))
        SendEmail();
    else if (is("EMailChange"))
        SendEmailChange();
    else if (is("EmailTermination"))
        SendEmailTermination();
    return false;
}

// The partner mails

namespace {

// The mail address of the linked person: the last card with this id that has one. Texts of
// another length never compare equal, whatever their letter case, so most cards need no
// comparison.
QString linkedPersonMail(const platform::AddressBook::Snapshot &book) {
    const QString &id = Module1::ABid;
    const auto same = [&id](const QString &text) {
        return text.size() == id.size() && text.compare(id, Qt::CaseInsensitive) == 0;
    };
    QString recipient;
    for (const platform::ContactCard &card : book.cards) {
        if (!same(card.personId) && !same(card.uid))
            continue;
        // A matching card without an address is passed over, so it cannot wipe out one found
        // earlier.
        if (const QString primary = platform::primaryEmail(card); !primary.isEmpty())
            recipient = primary;
    }
    return recipient;
}

// The owner card's address as a mail shows it.
QString ownAddress(const platform::AddressBook::Snapshot &book) {
    const QString uid = platform::AddressBook::ownerCardUid();
    // Without an owner card the mail text gets a fixed note in place of the address.
    const platform::ContactCard *owner = uid.isEmpty() ? nullptr : book.find(uid);
    if (!owner)
        return QStringLiteral("me not set.");
    return ContractMail::OwnAddressText(*owner, Module1::CurrentCountry);
}

}  // namespace

// The common path of the three mails. It finds the recipient, expands the template for the change
// and termination kinds, and hands the finished mail URL over to be opened. The kind arrives as an
// int and is cast back, so callers must pass a value of ContractMail::Kind.
void ContDetails::sendPartnerMail(int kind) {
    const std::shared_ptr<Contract> contract = Module1::CurrentContract;
    if (!contract)
        return;
    // One mail reads the address book once, for its recipient and for the owner's address.
    std::shared_ptr<const platform::AddressBook::Snapshot> book;
    // A null book also serves as the switch further down: the recipient then comes from the
    // partner table, and the owner's address stays empty.
    if (Module1::AllowContactsAccess && Module1::UsemacOSContacts)
        book = platform::AddressBook::shared().open().book;
    const qint64 partner = contract->vpartner_id;
    const QString recipient = book ? linkedPersonMail(*book) : GetEmailFromVPartner(partner);
    const auto mailKind = static_cast<ContractMail::Kind>(kind);
    QString body;
    if (mailKind != ContractMail::Kind::Plain) {
        // The text for a change is rebuilt before EmailBody is read, or the mail would use the one
        // from an earlier call.
        if (mailKind == ContractMail::Kind::Change)
            Module1::MakeBodyText();
        const QString templateText = mailKind == ContractMail::Kind::Change
                                         ? Module1::EmailBody
                                         : Module1::EmailBodyTermination;
        // The values go in by position: customer number, contract number, contract name, own
        // address. Changing their order would put them in the wrong places of the template.
        body = ContractMail::ExpandTemplate(
            templateText, {contract->kunden_nr, contract->vnummer, contract->vbezeichnung,
                           book ? ownAddress(*book) : QString()});
    }
    SupportMail::openMailUrl(
        ContractMail::Url(mailKind, recipient, contract->vbezeichnung, contract->vnummer, body));
}

void ContDetails::SendEmail() {
    sendPartnerMail(int(ContractMail::Kind::Plain));
}

void ContDetails::SendEmailChange() {
    sendPartnerMail(int(ContractMail::Kind::Change));
}

void ContDetails::SendEmailTermination() {
    sendPartnerMail(int(ContractMail::Kind::Termination));
}

// Gives an empty text when contacts are switched off or not allowed, as sendPartnerMail does; a
// missing owner card gives the fixed note instead.
QString ContDetails::GetMyAddress() {
    if (!Module1::AllowContactsAccess || !Module1::UsemacOSContacts)
        return {};
    return ownAddress(*platform::AddressBook::shared().open().book);
}

void ContDetails::cvCalender_MouseExit() {}
