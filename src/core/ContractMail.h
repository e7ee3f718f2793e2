#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include "platform/addressbook/AddressBook.h"

// The mails to a contract's partner: template expansion, subject and the mailto link.
namespace ContractMail {

enum class Kind { Plain, Change, Termination };

// The values that a template's placeholders take.
struct TemplateValues {
    QString kunden_nr;
    QString vnummer;
    QString vbezeichnung;
    QString address;  // the user's own postal address
};

// Replaces the first occurrence of the placeholder, letter case ignored; later ones stay.
QString replaceFirst(const QString &text, const QString &placeholder, const QString &value);

// "[KDNR]", "[VNR]", "[CONTRACT]", then "[YOURADDRESS]", each its first occurrence, each step on
// the result of the one before. Every other text of the template stays as it is.
QString ExpandTemplate(const QString &templateText, const TemplateValues &values);

// Plain: "name - number"; the notices put their localised heading and ": " in front.
QString Subject(Kind kind, const QString &name, const QString &number);

// The recipient text split at ";", each part trimmed and kept when it is one plain address.
QStringList Recipients(const QString &recipientText);

// The mailto link: the checked recipients, the subject and, for the notices, the body.
QUrl Url(Kind kind, const QString &recipientText, const QString &name, const QString &number,
         const QString &body = {});

// The user's own address from the owner card: the name line, then each postal address in card
// order, each line ended by a line break. German languages lay an address out in two lines,
// others add the state and country and an empty line.
QString OwnAddressText(const platform::ContactCard &owner, const QString &language);
bool isGermanLayout(const QString &language);

}  // namespace ContractMail
