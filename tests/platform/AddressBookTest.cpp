#include <QtTest/QtTest>

#include "platform/PrefsStore.h"
#include "platform/addressbook/AddressBook.h"
#include "support/TestSupport.h"

using platform::AddressBook;
using platform::ContactCard;

namespace {

QByteArray simpleCard(const QByteArray &uid, const QByteArray &fn) {
    return "BEGIN:VCARD\nVERSION:4.0\nUID:" + uid + "\nFN:" + fn + "\nEND:VCARD\n";
}

QStringList uids(const QList<ContactCard> &cards) {
    QStringList out;
    for (const ContactCard &c : cards)
        out << c.uid;
    return out;
}

void writeSetting(const QString &key, const QString &value) {
    platform::PrefsStore prefs;
    prefs.load();
    if (value.isEmpty())
        prefs.remove(key);
    else
        prefs.setString(key, value);
    QVERIFY(prefs.sync());
}

}  // namespace

class AddressBookTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        qunsetenv("PACTILO_CONTACTS_DIR");
        QFile::remove(platform::PrefsStore::defaultPath());
    }

    void readsTheCardsProperties() {
        // Folded lines (blank and tab), escapes, groups, parameters with a quoted colon,
        // lower-case names and two cards in one file.
        const QByteArray data =
            "BEGIN:VCARD\r\n"
            "VERSION:3.0\r\n"
            "UID:card-1\r\n"
            "FN:Doe\\, Jane\\nSecond line\r\n"
            "N:Doe\\;Smith;Ja\r\n"
            " ne;Maria;Dr.;PhD\r\n"
            "ORG:Smith\\, Jones\\; Partners;Sales\r\n"
            "item1.EMAIL;TYPE=work,INTERNET:jane@\r\n"
            "\texample.org\r\n"
            "EMAIL;X-LABEL=\"a:b\";TYPE=home:jane@home.example\r\n"
            "TEL;TYPE=\"cell,voice\":+41 79 000 00 00\r\n"
            "TEL;HOME:+41 44 000 00 00\r\n"
            "ADR;TYPE=home:;Apt 2;Hauptstrasse 1\\nHof;Zürich;ZH;8000;Schweiz\r\n"
            "END:VCARD\r\n"
            "begin:vcard\n"
            "uid:card-2\n"
            "kind:group\n"
            "fn:Team\n"
            "end:vcard\n";
        const QList<ContactCard> cards = platform::parseVCards(data);
        QCOMPARE(uids(cards), (QStringList{QStringLiteral("card-1"), QStringLiteral("card-2")}));
        const ContactCard &c = cards.first();
        QCOMPARE(c.formattedName, QStringLiteral("Doe, Jane\nSecond line"));
        QCOMPARE(c.familyName, QStringLiteral("Doe;Smith"));
        QCOMPARE(c.givenName, QStringLiteral("Jane"));
        QCOMPARE(c.additionalNames, QStringLiteral("Maria"));
        QCOMPARE(c.honorificPrefixes, QStringLiteral("Dr."));
        QCOMPARE(c.honorificSuffixes, QStringLiteral("PhD"));
        QCOMPARE(c.organization, QStringLiteral("Smith, Jones; Partners"));
        QVERIFY(c.isPerson());
        QCOMPARE(c.emails.size(), 2);
        QCOMPARE(c.emails.at(0).value, QStringLiteral("jane@example.org"));
        QCOMPARE(c.emails.at(0).types,
                 (QStringList{QStringLiteral("work"), QStringLiteral("internet")}));
        QCOMPARE(c.emails.at(1).value, QStringLiteral("jane@home.example"));
        QCOMPARE(c.emails.at(1).types, QStringList{QStringLiteral("home")});
        QCOMPARE(c.phones.size(), 2);
        QCOMPARE(c.phones.at(0).types,
                 (QStringList{QStringLiteral("cell"), QStringLiteral("voice")}));
        QCOMPARE(c.phones.at(1).value, QStringLiteral("+41 44 000 00 00"));
        QCOMPARE(c.phones.at(1).types, QStringList{QStringLiteral("home")});
        QCOMPARE(c.addresses.size(), 1);
        const ContactCard::Address &a = c.addresses.first();
        QCOMPARE(a.types, QStringList{QStringLiteral("home")});
        QCOMPARE(a.poBox, QString());
        QCOMPARE(a.extended, QStringLiteral("Apt 2"));
        QCOMPARE(a.street, QStringLiteral("Hauptstrasse 1\nHof"));
        QCOMPARE(a.locality, QStringLiteral("Zürich"));
        QCOMPARE(a.region, QStringLiteral("ZH"));
        QCOMPARE(a.postalCode, QStringLiteral("8000"));
        QCOMPARE(a.country, QStringLiteral("Schweiz"));
        QVERIFY(!cards.at(1).isPerson());
        QCOMPARE(cards.at(1).formattedName, QStringLiteral("Team"));
    }

    void folderLayoutAndIndex() {
        const QString folder = testsupport::freshDir(QStringLiteral("book"));
        testsupport::writeFile(folder + QStringLiteral("/a.vcf"), simpleCard("a", "Anna"));
        testsupport::writeFile(folder + QStringLiteral("/B.VCF"), simpleCard("b", "Ben"));
        testsupport::writeFile(folder + QStringLiteral("/work/c.vcf"), simpleCard("c", "Carla"));
        testsupport::writeFile(folder + QStringLiteral("/work/deeper/d.vcf"),
                               simpleCard("d", "Dora"));
        testsupport::writeFile(folder + QStringLiteral("/notes.txt"), simpleCard("e", "Emil"));
        testsupport::writeFile(folder + QStringLiteral("/broken.vcf"), "no card here\n");

        AddressBook book(folder);
        QStringList found = uids(book.cards());
        found.sort();
        QCOMPARE(found,
                 (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        QCOMPARE(book.cardByUid(QStringLiteral("c"))->formattedName, QStringLiteral("Carla"));
        QCOMPARE(book.cardByUid(QStringLiteral("c"))->filePath,
                 folder + QStringLiteral("/work/c.vcf"));
        QVERIFY(!book.cardByUid(QStringLiteral("d")));
        QVERIFY(!book.cardByUid(QString()));

        // The index stays as built until it is rebuilt.
        testsupport::writeFile(folder + QStringLiteral("/f.vcf"), simpleCard("f", "Fritz"));
        QVERIFY(!book.cardByUid(QStringLiteral("f")));
        book.reload();
        QCOMPARE(book.cardByUid(QStringLiteral("f"))->formattedName, QStringLiteral("Fritz"));

        QVERIFY(AddressBook(folder + QStringLiteral("/missing")).cards().isEmpty());
    }

    void folderChoice_data() {
        QTest::addColumn<QString>("env");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("expected");
        const QString fallback =
            qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/contacts");
        QTest::newRow("default") << ""
                                 << "" << fallback;
        QTest::newRow("setting") << ""
                                 << "/srv/setting"
                                 << "/srv/setting";
        QTest::newRow("environment wins") << "/srv/env"
                                          << "/srv/setting"
                                          << "/srv/env";
    }
    void folderChoice() {
        QFETCH(QString, env);
        QFETCH(QString, setting);
        QFETCH(QString, expected);
        if (!env.isEmpty())
            qputenv("PACTILO_CONTACTS_DIR", QFile::encodeName(env));
        writeSetting(QStringLiteral("ContactsFolder"), setting);
        QCOMPARE(AddressBook::contactsFolder(), expected);
        AddressBook book;
        QCOMPARE(book.folder(), expected);
    }

    void ownerCardNamedBySetting() {
        const QString folder = testsupport::freshDir(QStringLiteral("owner"));
        testsupport::writeFile(folder + QStringLiteral("/me.vcf"), simpleCard("me-1", "Me"));
        testsupport::writeFile(folder + QStringLiteral("/other.vcf"), simpleCard("other", "Other"));
        AddressBook book(folder);
        QVERIFY(!book.ownerCard());
        writeSetting(QStringLiteral("OwnerCardUID"), QStringLiteral("me-1"));
        QCOMPARE(book.ownerCard()->formattedName, QStringLiteral("Me"));
        writeSetting(QStringLiteral("OwnerCardUID"), QStringLiteral("gone"));
        QVERIFY(!book.ownerCard());
    }
};

PACTILO_TEST_CLASS(AddressBookTest)
#include "AddressBookTest.moc"
