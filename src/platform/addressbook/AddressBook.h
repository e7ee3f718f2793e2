#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace platform {

// One card of the address book, with the properties the program reads.
struct ContactCard {
    struct Value {
        QString value;
        QStringList types;  // lower case, e.g. "home", "work", "cell"
        int pref = 0;       // PREF=n; TYPE=pref or a bare PREF is 1; 0 when not marked
        QString group;      // the line's group ("item1"), as written
        QString label;      // the group's X-ABLabel, "_$!<Home>!$_" unwrapped to "Home"
    };
    struct Address {
        QStringList types;
        QString group;
        QString label;
        QString poBox;
        QString extended;
        QString street;
        QString locality;
        QString region;
        QString postalCode;
        QString country;
    };

    QString uid;
    QString personId;       // the UID (or the file's base name) ending in ":ABPerson"
    QString formattedName;  // FN
    QString familyName;     // N, first component
    QString givenName;      // N, second component
    QString additionalNames;
    QString honorificPrefixes;
    QString honorificSuffixes;
    QString organization;           // ORG, first component
    QStringList organizationUnits;  // ORG, the further components
    QString title;                  // TITLE
    QString role;                   // ROLE
    QString kind;                   // KIND in lower case; empty for an individual
    QList<Value> emails;            // in file order, no empty values
    QList<Value> phones;
    QList<Address> addresses;
    QList<Value> urls;
    QList<Value> impps;
    QList<Value> related;
    QString birthday;     // BDAY as written
    QString anniversary;  // ANNIVERSARY (or X-ANNIVERSARY) as written
    QString note;         // NOTE, plain text
    QByteArray photo;     // an inline PHOTO (base64 or data: URI), decoded
    QString photoUri;     // a PHOTO that names an address; never fetched
    QString filePath;

    // Group cards are no persons; organisations are.
    bool isPerson() const { return kind != QLatin1String("group"); }
};

// The card's primary mail address: the lowest PREF, ties to the first; when none is marked, the
// first address. Empty for a card without mail addresses.
QString primaryEmail(const ContactCard &card);

// Reads the cards of vCard text (one or more BEGIN:VCARD ... END:VCARD blocks): unfolds
// continuation lines and resolves the escapes \\ \; \, \n; values of version 2.1 may be
// quoted-printable in their CHARSET. Text that is not UTF-8, and an unknown charset, read as
// Latin-1. A card nested in another (a 2.1 AGENT) is skipped whole. A card without END is
// dropped.
QList<ContactCard> parseVCards(const QByteArray &data);

// The id the program stores for a person: the UID, trimmed, with "%", "|" and control
// characters written as %XX (a "|" would split the drag text), and ":ABPerson" appended. A text
// that already ends in ":ABPerson" is an id and passes unchanged; empty for an empty text.
QString personIdFor(const QString &uid);

// Photos larger than this are left out.
constexpr qsizetype MaxPhotoSize = 4 * 1024 * 1024;

// What the program shows for a person: "first last", the company alone, or
// "company • first last". Nothing is trimmed.
QString personDisplayText(const ContactCard &card);

// Card files larger than this are not read (cards with photos are large).
constexpr qint64 MaxCardFileSize = 16 * 1024 * 1024;

// A read-only address book over a folder of vCard files: *.vcf files in the folder and in its
// sub-folders one level down, hidden ones skipped. Every open re-stats the folders and
// re-reads only the files whose time or size changed; the result is an immutable snapshot, so
// threads can read names while the main thread opens the book again.
class AddressBook {
public:
    struct Snapshot {
        QList<ContactCard> cards;
        QHash<QString, qsizetype> byPersonId;
        // The card of a person id (or of a bare UID).
        const ContactCard *find(const QString &uid) const;
    };
    struct Opened {
        std::shared_ptr<const Snapshot> book;  // never null
        bool refused = false;                  // the folder exists but cannot be read
    };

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
    // The book as it is on disk now. Thread-safe.
    Opened open();
    // Lists the folder anew at the next open, whatever its times say.
    void reload();

    std::optional<ContactCard> cardByUid(const QString &uid);
    QList<ContactCard> cards();
    // The card whose UID the setting OwnerCardUID names.
    std::optional<ContactCard> ownerCard();
    // That setting ("" when not set); the preference file is parsed again only when it changed.
    static QString ownerCardUid();

private:
    struct FileEntry {
        QDateTime modified;
        qint64 size = -1;
        QList<ContactCard> cards;
    };

    Opened openLocked();  // with m_mutex held
    void relist();

    QMutex m_mutex;
    std::optional<QString> m_fixedFolder;
    QString m_folder;
    bool m_refused = false;
    QHash<QString, QDateTime> m_folderTimes;  // the folder and its sub-folders
    QHash<QString, FileEntry> m_files;
    QElapsedTimer m_lastFullCheck;
    QDateTime m_lastListing;
    std::shared_ptr<const Snapshot> m_snapshot;
};

}  // namespace platform
