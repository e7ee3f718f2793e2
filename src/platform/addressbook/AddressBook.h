#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// One card of the address book, with the properties the program reads.
struct ContactCard {
    struct Value {
        QString value;
        QStringList types;  // lower case, e.g. "home", "work", "cell"
    };
    struct Address {
        QStringList types;
        QString poBox;
        QString extended;
        QString street;
        QString locality;
        QString region;
        QString postalCode;
        QString country;
    };

    QString uid;
    QString formattedName;  // FN
    QString familyName;     // N, first component
    QString givenName;      // N, second component
    QString additionalNames;
    QString honorificPrefixes;
    QString honorificSuffixes;
    QString organization;  // ORG, first component
    QString kind;          // KIND in lower case; empty for an individual
    QList<Value> emails;
    QList<Value> phones;
    QList<Address> addresses;
    QString filePath;

    // Group cards are no persons; organisations are.
    bool isPerson() const { return kind != QLatin1String("group"); }
};

// Reads the cards of vCard text (one or more BEGIN:VCARD ... END:VCARD blocks): unfolds
// continuation lines and resolves the escapes \\ \; \, \n.
QList<ContactCard> parseVCards(const QByteArray &data);

// A read-only address book over a folder of vCard files: *.vcf files in the folder and in its
// sub-folders one level down. The UID index is built on first use and again on reload().
class AddressBook {
public:
    // A book over the folder that contactsFolder() names at each reload.
    AddressBook();
    // A book over a fixed folder.
    explicit AddressBook(const QString &folder);

    // The program's book.
    static AddressBook &shared();
    // PACTILO_CONTACTS_DIR when set, else the setting ContactsFolder of the preference file,
    // else $XDG_DATA_HOME/contacts.
    static QString contactsFolder();

    QString folder();
    // Reads the folder anew at the next lookup.
    void reload();

    std::optional<ContactCard> cardByUid(const QString &uid);
    QList<ContactCard> cards();
    // The card whose UID the setting OwnerCardUID names.
    std::optional<ContactCard> ownerCard();

private:
    void ensureLoaded();  // with m_mutex held

    QMutex m_mutex;
    std::optional<QString> m_fixedFolder;
    QString m_folder;
    bool m_loaded = false;
    QList<ContactCard> m_cards;
    QHash<QString, qsizetype> m_byUid;
};

}  // namespace platform
