#include <sys/stat.h>
#include <unistd.h>
#include <QDirIterator>
#include <QImage>
#include <QtTest/QtTest>
#include <thread>

#include "platform/PrefsStore.h"
#include "platform/addressbook/AddressBook.h"
#include "support/RunProgram.h"
#include "support/SpecialFiles.h"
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

        // A new file changes the folder, and the next lookup sees it.
        testsupport::writeFile(folder + QStringLiteral("/f.vcf"), simpleCard("f", "Fritz"));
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

    void fixtureCards_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("person");
        QTest::newRow("3.0 with ORG and N, BOM and CRLF") << "card-30:ABPerson"
                                                          << "Acme & Co"
                                                          << "Jane"
                                                          << "Doe" << true;
        QTest::newRow("4.0 ORG only, id already ending so") << "org-40:ABPerson"
                                                            << "Globex"
                                                            << ""
                                                            << "" << true;
        QTest::newRow("KIND group") << "team-1:ABPerson"
                                    << "Acme"
                                    << ""
                                    << "" << false;
        QTest::newRow("server kind group") << "team-2:ABPerson"
                                           << ""
                                           << ""
                                           << "Team" << false;
        QTest::newRow("folded, escaped ; and ,") << "folded-1:ABPerson"
                                                 << "Smith, Jones; Partners"
                                                 << "Ann,Marie"
                                                 << "M;ller" << true;
        QTest::newRow("2.1 quoted-printable Latin-1")
            << "qp-21:ABPerson" << QStringLiteral("B\u00E4ckerei") << QStringLiteral("J\u00FCrgen")
            << QStringLiteral("M\u00FCller") << true;
        QTest::newRow("no UID: the file name") << "no-uid:ABPerson"
                                               << ""
                                               << "No"
                                               << "Nobody" << true;
    }
    void fixtureCards() {
        QFETCH(QString, id);
        QFETCH(QString, company);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(bool, person);
        AddressBook book(fixtureFolder());
        const AddressBook::Opened opened = book.open();
        QVERIFY(!opened.refused);
        const ContactCard *card = opened.book->find(id);
        QVERIFY(card);
        QCOMPARE(card->personId, id);
        QCOMPARE(card->organization, company);
        QCOMPARE(card->givenName, first);
        QCOMPARE(card->familyName, last);
        QCOMPARE(card->isPerson(), person);
        // The bare UID finds the same card.
        if (id != QLatin1String("org-40:ABPerson"))
            QCOMPARE(opened.book->find(id.chopped(9)), card);
    }

    void brokenFileIsSkipped() {
        AddressBook book(fixtureFolder());
        QVERIFY(!book.open().book->find(QStringLiteral("broken-1")));
        QCOMPARE(book.cards().size(), 24);
    }

    void displayText_data() {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("expected");
        const QString bullet = QStringLiteral(" \u2022 ");
        QTest::newRow("names only") << ""
                                    << "Jane"
                                    << "Doe"
                                    << "Jane Doe";
        QTest::newRow("first only") << ""
                                    << "Jane"
                                    << ""
                                    << "Jane ";
        QTest::newRow("last only") << ""
                                   << ""
                                   << "Doe"
                                   << " Doe";
        QTest::newRow("nothing") << ""
                                 << ""
                                 << ""
                                 << " ";
        QTest::newRow("company alone") << "Acme"
                                       << ""
                                       << ""
                                       << "Acme";
        QTest::newRow("company and first") << "Acme"
                                           << "Jane"
                                           << ""
                                           << "Acme" + bullet + "Jane ";
        QTest::newRow("company and both") << "Acme"
                                          << "Jane"
                                          << "Doe"
                                          << "Acme" + bullet + "Jane Doe";
        QTest::newRow("nothing trimmed") << " Acme "
                                         << ""
                                         << ""
                                         << " Acme ";
    }
    void displayText() {
        QFETCH(QString, company);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, expected);
        ContactCard card;
        card.organization = company;
        card.givenName = first;
        card.familyName = last;
        QCOMPARE(platform::personDisplayText(card), expected);
        QCOMPARE(platform::personDisplayText(card).toUtf8().contains("\x20\xE2\x80\xA2\x20"),
                 !company.isEmpty() && !QString(first + last).isEmpty());
    }

    void cardsAddedEditedRemovedBetweenLoads() {
        const QString folder = testsupport::freshDir(QStringLiteral("changes"));
        testsupport::writeFile(folder + QStringLiteral("/a.vcf"), simpleCard("a", "Anna"));
        AddressBook book(folder);
        const auto first = book.open().book;
        QCOMPARE(first->cards.size(), 1);

        testsupport::writeFile(folder + QStringLiteral("/sub/b.vcf"), simpleCard("b", "Ben"));
        QVERIFY(book.open().book->find(QStringLiteral("b")));

        // An edit in place leaves the folder's time; it is seen once a second has passed.
        QTest::qWait(1100);
        testsupport::writeFile(folder + QStringLiteral("/a.vcf"), simpleCard("a", "Annette"));
        QCOMPARE(book.open().book->find(QStringLiteral("a"))->formattedName,
                 QStringLiteral("Annette"));

        QVERIFY(QFile::remove(folder + QStringLiteral("/sub/b.vcf")));
        QVERIFY(!book.open().book->find(QStringLiteral("b")));
        // A snapshot handed out before stays as it was.
        QCOMPARE(first->find(QStringLiteral("a"))->formattedName, QStringLiteral("Anna"));
        // Nothing changed: the same snapshot again.
        const auto again = book.open().book;
        QCOMPARE(book.open().book, again);
    }

    void hiddenAndOversizedFilesAreSkipped() {
        const QString folder = testsupport::freshDir(QStringLiteral("skipped"));
        testsupport::writeFile(folder + QStringLiteral("/.hidden.vcf"), simpleCard("h1", "H"));
        testsupport::writeFile(folder + QStringLiteral("/.sync/x.vcf"), simpleCard("h2", "H"));
        QByteArray big = simpleCard("big", "Big");
        big.append(QByteArray(platform::MaxCardFileSize, '\n'));
        testsupport::writeFile(folder + QStringLiteral("/big.vcf"), big);
        testsupport::writeFile(folder + QStringLiteral("/ok.vcf"), simpleCard("ok", "Ok"));
        QCOMPARE(uids(AddressBook(folder).cards()), QStringList{QStringLiteral("ok")});
    }

    void unreadableFolderIsRefused() {
        if (geteuid() == 0)
            QSKIP("root reads every folder");
        const QString folder = testsupport::freshDir(QStringLiteral("locked"));
        testsupport::writeFile(folder + QStringLiteral("/a.vcf"), simpleCard("a", "Anna"));
        QVERIFY(QFile::setPermissions(folder, QFileDevice::WriteOwner));
        AddressBook book(folder);
        const AddressBook::Opened opened = book.open();
        QFile::setPermissions(
            folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(opened.refused);
        QVERIFY(opened.book->cards.isEmpty());
        QVERIFY(!AddressBook(folder + QStringLiteral("/missing")).open().refused);
    }

    void opensFromSeveralThreads() {
        AddressBook book(fixtureFolder());
        std::vector<std::thread> threads;
        std::atomic<int> found{0};
        for (int i = 0; i < 4; ++i)
            threads.emplace_back([&] {
                for (int k = 0; k < 50; ++k) {
                    book.reload();
                    if (book.open().book->find(QStringLiteral("card-30")))
                        ++found;
                }
            });
        for (std::thread &t : threads)
            t.join();
        QCOMPARE(found.load(), 200);
    }

    void primaryMailInEachForm_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QStringList>("emails");
        QTest::newRow("3.0 TYPE=pref")
            << "pref-30"
            << "pia@work.example" << QStringList{"pia@home.example", "pia@work.example"};
        QTest::newRow("4.0 PREF=1")
            << "pref-40"
            << "paul@work.example" << QStringList{"paul@home.example", "paul@work.example"};
        QTest::newRow("2.1 bare PREF")
            << "pref-21"
            << "otto@two.example" << QStringList{"otto@one.example", "otto@two.example"};
        QTest::newRow("none marked, an empty EMAIL")
            << "pref-none"
            << "nina@first.example" << QStringList{"nina@first.example", "nina@second.example"};
    }
    void primaryMailInEachForm() {
        QFETCH(QString, id);
        QFETCH(QStringList, emails);
        AddressBook book(fixtureFolder());
        const std::optional<ContactCard> card = book.cardByUid(id);
        QVERIFY(card);
        QTEST(platform::primaryEmail(*card), "primary");
        QStringList values;
        for (const ContactCard::Value &v : card->emails)
            values << v.value;
        QCOMPARE(values, emails);
    }

    void everyPersonFieldWithItsLabel() {
        AddressBook book(fixtureFolder());
        const std::optional<ContactCard> c = book.cardByUid(QStringLiteral("labels-1"));
        QVERIFY(c);
        QCOMPARE(c->title, QStringLiteral("Head of Purchasing"));
        QCOMPARE(c->role, QStringLiteral("Buyer"));
        QCOMPARE(c->organization, QStringLiteral("Label & Sons"));
        QCOMPARE(c->organizationUnits, (QStringList{"Purchasing", "Europe"}));
        QCOMPARE(c->honorificPrefixes, QStringLiteral("Dr."));
        QCOMPARE(c->additionalNames, QStringLiteral("Maria"));
        // X-ABLabel of the line's group, the built-in form unwrapped.
        QCOMPARE(c->emails.size(), 2);
        QCOMPARE(c->emails.at(0).label, QStringLiteral("Home"));
        QCOMPARE(c->emails.at(1).label, QStringLiteral("Tennis club"));
        QCOMPARE(c->phones.size(), 3);
        QCOMPARE(c->phones.at(0).types, QStringList{"cell"});
        QCOMPARE(c->phones.at(0).label, QString());
        QCOMPARE(c->phones.at(1).label, QStringLiteral("Main"));
        QCOMPARE(c->phones.at(2).types, (QStringList{"work", "fax"}));
        QCOMPARE(c->addresses.size(), 1);
        const ContactCard::Address &a = c->addresses.first();
        QCOMPARE(QStringList({a.poBox, a.extended, a.street, a.locality, a.region, a.postalCode,
                              a.country}),
                 (QStringList{"PO Box 7", "Building B", "Hauptstrasse 1", "Berlin", "BE", "10115",
                              "Germany"}));
        QCOMPARE(c->urls.size(), 1);
        QCOMPARE(c->urls.first().value, QStringLiteral("https://label.example"));
        QCOMPARE(c->urls.first().label, QStringLiteral("HomePage"));
        QCOMPARE(c->impps.size(), 1);
        QCOMPARE(c->impps.first().value, QStringLiteral("xmpp:lena@chat.example"));
        QCOMPARE(c->birthday, QStringLiteral("1980-04-12"));
        QCOMPARE(c->anniversary, QStringLiteral("2005-06-30"));
        QCOMPARE(c->related.size(), 1);
        QCOMPARE(c->related.first().value, QStringLiteral("Max Label"));
        QCOMPARE(c->related.first().label, QStringLiteral("Spouse"));
        // The note as written: markup is text.
        QCOMPARE(c->note, QStringLiteral("<b>Bold</b> & <i>not</i> markup\nsecond line"));
    }

    void idsOrderAndLookups() {
        AddressBook book(fixtureFolder());
        const AddressBook::Opened opened = book.open();
        QStringList multi;
        QStringList paths;
        for (const ContactCard &c : opened.book->cards) {
            if (c.filePath.endsWith(QLatin1String("/multi.vcf")))
                multi << c.personId;
            paths << c.filePath;
        }
        // Cards in file order; the second card without UID takes "-2"; the UID trimmed; a "|"
        // cannot split a drag text.
        QCOMPARE(multi, (QStringList{"multi:ABPerson", "multi%7Cpipe:ABPerson", "multi-2:ABPerson",
                                     "spaced-uid:ABPerson"}));
        // Files in path order.
        QStringList sorted = paths;
        std::stable_sort(sorted.begin(), sorted.end());
        QCOMPARE(paths, sorted);
        // One UID in two files: the first in book order answers.
        QCOMPARE(book.cardByUid(QStringLiteral("dup-1"))->formattedName, QStringLiteral("Dup A"));
        QCOMPARE(book.cardByUid(QStringLiteral("dup-1:ABPerson"))->formattedName,
                 QStringLiteral("Dup A"));
        // By the bare UID and by the id.
        QCOMPARE(book.cardByUid(QStringLiteral("multi|pipe"))->formattedName,
                 QStringLiteral("Piper"));
        QCOMPARE(book.cardByUid(QStringLiteral("multi%7Cpipe:ABPerson"))->formattedName,
                 QStringLiteral("Piper"));
        for (const char *owner : {"multi|pipe", "multi%7Cpipe:ABPerson"}) {
            writeSetting(QStringLiteral("OwnerCardUID"), QString::fromUtf8(owner));
            QVERIFY(book.ownerCard());
            QCOMPARE(book.ownerCard()->formattedName, QStringLiteral("Piper"));
        }
    }

    void personIds_data() {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("id");
        QTest::newRow("plain") << "abc"
                               << "abc:ABPerson";
        QTest::newRow("trimmed") << " abc	"
                                 << "abc:ABPerson";
        QTest::newRow("pipe and percent") << "a|b%c"
                                          << "a%7Cb%25c:ABPerson";
        QTest::newRow("control character") << QStringLiteral("ab") << "a%01b:ABPerson";
        QTest::newRow("already an id") << "x%7C:ABPerson"
                                       << "x%7C:ABPerson";
        QTest::newRow("empty") << "  "
                               << "";
    }
    void personIds() {
        QFETCH(QString, uid);
        QTEST(platform::personIdFor(uid), "id");
    }

    void photosDecodedNeverFetched() {
        AddressBook book(fixtureFolder());
        for (const char *id : {"photo-inline", "photo-data"}) {
            const std::optional<ContactCard> c = book.cardByUid(QString::fromUtf8(id));
            QVERIFY(c);
            const QImage image = QImage::fromData(c->photo);
            QCOMPARE(image.size(), QSize(8, 8));
        }
        const std::optional<ContactCard> uri = book.cardByUid(QStringLiteral("photo-uri"));
        QVERIFY(uri);
        QVERIFY(uri->photo.isEmpty());
        QCOMPARE(uri->photoUri, QStringLiteral("https://photos.example/uri.jpg"));
        // A photo above the bound is left out; the card is read.
        const QByteArray big = QByteArray(platform::MaxPhotoSize + 3, 'x').toBase64();
        const QList<ContactCard> cards = platform::parseVCards(
            "BEGIN:VCARD\nVERSION:3.0\nUID:big\nPHOTO;ENCODING=b:" + big + "\nEND:VCARD\n");
        QCOMPARE(cards.size(), 1);
        QVERIFY(cards.first().photo.isEmpty());
    }

    void charsetsAndNesting() {
        AddressBook book(fixtureFolder());
        const std::optional<ContactCard> qp = book.cardByUid(QStringLiteral("qp-utf8"));
        QVERIFY(qp);
        QCOMPARE(qp->organization, QStringLiteral("Café Straße GmbH"));
        QCOMPARE(qp->familyName, QStringLiteral("Straße"));
        QCOMPARE(qp->givenName, QStringLiteral("Zoë"));
        // A nested AGENT card is skipped whole; its END ends nothing.
        const std::optional<ContactCard> boss = book.cardByUid(QStringLiteral("agent-owner"));
        QVERIFY(boss);
        QCOMPARE(boss->emails.size(), 1);
        QCOMPARE(boss->emails.first().value, QStringLiteral("bea@boss.example"));
        QVERIFY(!book.cardByUid(QStringLiteral("agent-inner")));
        // Bytes that are no UTF-8, and an unknown charset, read as Latin-1.
        QCOMPARE(platform::parseVCards("BEGIN:VCARD\nN:M\xFC"
                                       "ller;\nEND:VCARD\n")
                     .first()
                     .familyName,
                 QStringLiteral("Müller"));
        QCOMPARE(platform::parseVCards("BEGIN:VCARD\nORG;CHARSET=X-UNKNOWN;ENCODING=QUOTED-"
                                       "PRINTABLE:B=E4r\nEND:VCARD\n")
                     .first()
                     .organization,
                 QStringLiteral("Bär"));
        // Quoted parameter values keep their separators.
        const QList<ContactCard> quoted = platform::parseVCards(
            "BEGIN:VCARD\nEMAIL;X-NOTE=\"a;b,c\";TYPE=\"home,work\":q@x.example\nEND:VCARD\n");
        QCOMPARE(quoted.first().emails.first().types, (QStringList{"home", "work"}));
    }

    void subFoldersHiddenAndOtherFiles() {
        AddressBook book(fixtureFolder());
        QCOMPARE(book.cardByUid(QStringLiteral("colleague-1"))->organization,
                 QStringLiteral("Acme"));
        for (const char *id : {"hidden-1", "hidden-2", "not-a-card-file"})
            QVERIFY2(!book.cardByUid(QString::fromUtf8(id)), id);
    }

    // What is not a regular file within the bound is passed over; the other cards are read,
    // a card with a photo well inside the bound too.
    void specialFilesAreSkipped_data() { testsupport::addSpecialFileRows(); }
    void specialFilesAreSkipped() {
        const QString folder = testsupport::freshDir(QStringLiteral("special"));
        testsupport::writeFile(folder + QStringLiteral("/ok.vcf"), simpleCard("ok", "Ok"));
        testsupport::writeFile(folder + QStringLiteral("/photo.vcf"),
                               "BEGIN:VCARD\nVERSION:3.0\nUID:large\nPHOTO;ENCODING=b:" +
                                   QByteArray(3 * 1024 * 1024, 'A').toBase64() + "\nEND:VCARD\n");
        PACTILO_SPECIAL_FILE(special, folder + QStringLiteral("/special.vcf"),
                             simpleCard("special", "Special"), platform::MaxCardFileSize);
        QStringList found = uids(AddressBook(folder).cards());
        found.sort();
        QCOMPARE(found, (QStringList{"large", "ok"}));
    }

    void fixturesParseWithAnotherReader() {
        if (!testsupport::runPython(QStringLiteral("import vobject")).ok)
            QSKIP("python3-vobject is not installed");
        // broken.vcf has a line without colon; quoted-printable-21.vcf breaks a value softly
        // onto an unindented line, which that reader does not join.
        const QString script = QStringLiteral(
            "import sys, glob, os, vobject\n"
            "bad = []\n"
            "for f in sorted(glob.glob(sys.argv[1] + '/**/*.vcf', recursive=True)):\n"
            "    if os.path.basename(f) in ('broken.vcf', 'quoted-printable-21.vcf'): continue\n"
            "    try:\n"
            "        n = len(list(vobject.readComponents(open(f, encoding='utf-8-sig').read())))\n"
            "        if n == 0: bad.append(f)\n"
            "    except Exception as e: bad.append(f + ': ' + str(e))\n"
            "print('\\n'.join(bad))\n"
            "sys.exit(1 if bad else 0)\n");
        const testsupport::ProgramRun python = testsupport::runPython(script, {fixtureSource()});
        QVERIFY2(python.ok, python.output.constData());
    }

private:
    static QString fixtureSource() {
        return QDir(QStringLiteral(PACTILO_SOURCE_DIR "/tests/fixtures/contacts")).absolutePath();
    }

    // The fixtures, copied into the temporary data folder.
    static QString fixtureFolder() {
        const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/contacts");
        if (!QFileInfo::exists(folder)) {
            QDir().mkpath(folder);
            const QString source = fixtureSource();
            QDirIterator it(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString from = it.next();
                const QString to = folder + from.mid(source.size());
                QDir().mkpath(QFileInfo(to).absolutePath());
                QFile::copy(from, to);
            }
        }
        return folder;
    }

    void primaryMailAddress_data() {
        QTest::addColumn<QByteArray>("emails");
        QTest::addColumn<QString>("primary");
        QTest::addColumn<int>("kept");
        QTest::newRow("none marked: the first")
            << QByteArray("EMAIL:a@x.example\nEMAIL:b@x.example\n") << "a@x.example" << 2;
        QTest::newRow("lowest PREF") << QByteArray(
                                            "EMAIL;PREF=3:a@x.example\nEMAIL;PREF=2:b@x.example\n"
                                            "EMAIL:c@x.example\n")
                                     << "b@x.example" << 3;
        QTest::newRow("ties to the first")
            << QByteArray("EMAIL;PREF=2:a@x.example\nEMAIL;PREF=2:b@x.example\n") << "a@x.example"
            << 2;
        QTest::newRow("TYPE=pref counts as 1")
            << QByteArray("EMAIL;PREF=2:a@x.example\nEMAIL;TYPE=INTERNET,pref:b@x.example\n")
            << "b@x.example" << 2;
        QTest::newRow("bare PREF of version 2.1")
            << QByteArray("EMAIL;INTERNET:a@x.example\nEMAIL;PREF;INTERNET:b@x.example\n")
            << "b@x.example" << 2;
        QTest::newRow("empty addresses dropped")
            << QByteArray("EMAIL;PREF=1:\nEMAIL:b@x.example\n") << "b@x.example" << 1;
        QTest::newRow("no address") << QByteArray() << "" << 0;
    }
    void primaryMailAddress() {
        QFETCH(QByteArray, emails);
        const QList<ContactCard> cards = platform::parseVCards(
            "BEGIN:VCARD\nVERSION:3.0\nUID:p\nFN:P\n" + emails + "END:VCARD\n");
        QCOMPARE(cards.size(), 1);
        QTEST(platform::primaryEmail(cards.first()), "primary");
        QTEST(int(cards.first().emails.size()), "kept");
    }
};

PACTILO_TEST_CLASS(AddressBookTest)
#include "AddressBookTest.moc"
