/*
 * Checks the texts that go into a contract mail: the filled-in template, the subject, the accepted
 * recipients, the finished mailto link and the owner's address block. Most slots are table-driven,
 * with the slot ending in _data supplying the rows for the one of the same name. The links are
 * checked in two ways: byte for byte against a written-out link, and by taking them apart again
 * with the small reader below. That reader does its own decoding, so a wrong escape cannot be
 * cancelled out by the same class that wrote it.
 */
#include <QtTest/QtTest>

#include "core/ContractMail.h"
#include "core/SupportMail.h"
#include "support/TestSupport.h"

using ContractMail::Kind;

// Lets the subjects table hold a Kind in one of its columns, which are stored as QVariant. The
// macro has to stand outside every namespace.
Q_DECLARE_METATYPE(ContractMail::Kind)

namespace {

// Percent-decoding as a mail program does it, without Qt's URL classes: %XX to its byte, the
// bytes read as UTF-8. A "%" not followed by two hex digits is a fault of the link.
QString percentDecoded(const QByteArray &text, bool *ok) {
    // The result is gathered as bytes and turned into text only at the end, because one character
    // may take several escapes: "%C3%B6" is two bytes but a single "ö".
    QByteArray bytes;
    *ok = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c != '%') {
            bytes += c;
            continue;
        }
        const auto hex = [](char h) {
            if (h >= '0' && h <= '9')
                return h - '0';
            if (h >= 'A' && h <= 'F')
                return h - 'A' + 10;
            if (h >= 'a' && h <= 'f')
                return h - 'a' + 10;
            return -1;
        };
        // Both digits must lie inside the text. For "%4" the size is 2 and i is 0, so i + 2 is
        // already past the end.
        if (i + 2 >= text.size()) {
            *ok = false;
            return {};
        }
        const int high = hex(text.at(i + 1));
        const int low = hex(text.at(i + 2));
        if (high < 0 || low < 0) {
            *ok = false;
            return {};
        }
        // "%2C" gives 2 * 16 + 12 = 44, the comma. A plus sign is no escape here and stays a plus,
        // as mailto links want it.
        bytes += char(high * 16 + low);
        // Moves to the second digit; the loop's own step then goes past it.
        i += 2;
    }
    return QString::fromUtf8(bytes);
}

// The order list keeps the field names as they come in the link, repeats included. The map alone
// would not do, since it sorts its keys and a second field of the same name replaces the first.
struct Mail {
    QStringList to;
    QMap<QString, QString> fields;
    QStringList order;
};

// Splits the link as RFC 6068 reads it: "mailto:" to, "?", fields joined by "&".
Mail parsed(const QUrl &url) {
    // The encoded form is split first and decoded piece by piece afterwards. Decoding first would
    // turn a "%26" inside a value into a separator.
    const QByteArray text = url.toEncoded();
    Mail mail;
    if (!text.startsWith("mailto:"))
        return mail;
    const QByteArray rest = text.mid(7);
    // Only the first "?" ends the recipients; a later one belongs to a field.
    const qsizetype q = rest.indexOf('?');
    const QByteArray to = q < 0 ? rest : rest.left(q);
    bool ok = true;
    // Splitting an empty text still gives one empty part, so the check below keeps
    // "mailto:?subject=..." from producing a recipient.
    for (const QByteArray &address : to.split(',')) {
        if (!address.isEmpty())
            mail.to << percentDecoded(address, &ok);
    }
    if (q >= 0) {
        for (const QByteArray &field : rest.mid(q + 1).split('&')) {
            // The first "=" parts name from value, so a further "=" stays in the value.
            const qsizetype eq = field.indexOf('=');
            const QString name = QString::fromLatin1(field.left(eq));
            mail.order << name;
            mail.fields.insert(name, percentDecoded(field.mid(eq + 1), &ok));
        }
    }
    if (!ok)
        mail.order << QStringLiteral("<bad encoding>");
    return mail;
}

}  // namespace

// Has no fields, so nothing passes from one slot to the next and each row can be run by itself.
class ContractMailTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void expandsFirstOccurrencesInOrder_data() {
        QTest::addColumn<QString>("templateText");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all four") << "[KDNR]|[VNR]|[CONTRACT]|[YOURADDRESS]"
                                  << "K-1|V-2|Home & contents|Street 1\n12345 Town\n";
        // Every placeholder is replaced once, so the second [KDNR] and the second [VNR] are left
        // standing.
        QTest::newRow("only the first of each") << "[KDNR] [KDNR] [VNR] [VNR]"
                                                << "K-1 [KDNR] V-2 [VNR]";
        QTest::newRow("letter case ignored") << "[kdnr] [Vnr] [contract] [yourAddress]"
                                             << "K-1 V-2 Home & contents Street 1\n12345 Town\n";
        QTest::newRow("headings and the editor's own placeholders stay")
            << "[CONTRACT CHANGE] [CONTRACT TERMINATION] [YOURNAME] [YOURZIP] [YOURCITY]"
            << "[CONTRACT CHANGE] [CONTRACT TERMINATION] [YOURNAME] [YOURZIP] [YOURCITY]";
        // "[CONTRACT CHANGE]" starts like the placeholder but lacks the bracket right after the
        // word, so the match must cover "[CONTRACT]" as a whole.
        QTest::newRow("the contract placeholder inside a heading is not the first")
            << "[CONTRACT CHANGE]\nContract; [CONTRACT]"
            << "[CONTRACT CHANGE]\nContract; Home & contents";
        QTest::newRow("empty template") << "" << "";
        QTest::newRow("no placeholders") << "Dear Sirs,\n\nregards" << "Dear Sirs,\n\nregards";
    }
    void expandsFirstOccurrencesInOrder() {
        QFETCH(QString, templateText);
        // The values are set by position: customer number, contract number, contract name,
        // address. All are strings, so a swapped pair would still compile.
        const ContractMail::TemplateValues values{QStringLiteral("K-1"), QStringLiteral("V-2"),
                                                  QStringLiteral("Home & contents"),
                                                  QStringLiteral("Street 1\n12345 Town\n")};
        QTEST(ContractMail::ExpandTemplate(templateText, values), "expected");
    }

    void laterStepsWorkOnWhatEarlierStepsPutIn() {
        // The customer number itself holds a placeholder; the next step finds it first.
        const ContractMail::TemplateValues values{QStringLiteral("[VNR]"), QStringLiteral("V-2"),
                                                  QString(), QString()};
        // The steps run [KDNR] before [VNR]: "[KDNR] / [VNR]" becomes "[VNR] / [VNR]", and then
        // the first [VNR] becomes "V-2" while the template's own one is left.
        QCOMPARE(ContractMail::ExpandTemplate(QStringLiteral("[KDNR] / [VNR]"), values),
                 QStringLiteral("V-2 / [VNR]"));
        // Empty values empty the placeholder.
        QCOMPARE(ContractMail::ExpandTemplate(QStringLiteral("no. [KDNR]."), {}),
                 QStringLiteral("no. ."));
    }

    void subjects_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << Kind::Plain << "Car" << "A-7" << "Car - A-7";
        QTest::newRow("change") << Kind::Change << "Car" << "A-7" << "Contract Change: Car - A-7";
        QTest::newRow("termination")
            << Kind::Termination << "Car" << "A-7" << "Contract Termination: Car - A-7";
        // With both fields empty, the blank after the colon meets the blank before the dash, hence
        // the two blanks in a row.
        QTest::newRow("empty fields keep the separators")
            << Kind::Change << "" << "" << "Contract Change:  - ";
    }
    void subjects() {
        QFETCH(Kind, kind);
        QFETCH(QString, name);
        QFETCH(QString, number);
        QTEST(ContractMail::Subject(kind, name, number), "expected");
    }

    // Semicolons separate the addresses in the input. A part is either kept as typed, apart from
    // blanks around it, or dropped whole; no row expects a repaired address.
    void keepsOnlyCheckedRecipients_data() {
        QTest::addColumn<QString>("recipientText");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("agent and partner") << "agent@broker.example;info@insurer.example"
                                           << QStringList{"agent@broker.example",
                                                          "info@insurer.example"};
        QTest::newRow("trimmed, empty parts dropped") << " a@x.example ; ;b@y.example "
                                                      << QStringList{"a@x.example", "b@y.example"};
        QTest::newRow("plus and unicode kept") << "jörg+mail@müller.example"
                                               << QStringList{"jörg+mail@müller.example"};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("no at sign") << "info.example" << QStringList{};
        QTest::newRow("two at signs") << "a@b@c.example" << QStringList{};
        QTest::newRow("nothing before the at sign") << "@x.example" << QStringList{};
        QTest::newRow("nothing after the at sign") << "a@" << QStringList{};
        // "?", "&", "," and "%" have a meaning of their own in a mailto link, so an address
        // holding one is dropped and not escaped.
        QTest::newRow("smuggled field") << "a@x.example?cc=b@y.example" << QStringList{};
        QTest::newRow("smuggled second recipient") << "a@x.example,b@y.example" << QStringList{};
        QTest::newRow("ampersand") << "a&b@x.example" << QStringList{};
        QTest::newRow("hash") << "a#b@x.example" << QStringList{};
        QTest::newRow("per cent") << "a%0Ab@x.example" << QStringList{};
        QTest::newRow("angle brackets") << "Jane <jane@x.example>" << QStringList{};
        QTest::newRow("quote") << "\"jane\"@x.example" << QStringList{};
        QTest::newRow("inner blank") << "ja ne@x.example" << QStringList{};
        QTest::newRow("line break") << "a@x.example\nBcc: b@y.example" << QStringList{};
        QTest::newRow("control character") << QString("a\u0001@x.example") << QStringList{};
        // A rejected part does not take its neighbours with it.
        QTest::newRow("one bad, one good") << "bad;good@x.example" << QStringList{"good@x.example"};
    }
    void keepsOnlyCheckedRecipients() {
        QFETCH(QString, recipientText);
        QTEST(ContractMail::Recipients(recipientText), "expected");
    }

    void buildsTheThreeLinks() {
        const QUrl plain = ContractMail::Url(Kind::Plain, QStringLiteral("a@x.example"),
                                             QStringLiteral("Car"), QStringLiteral("A 7"));
        // A plain mail is asked for without a body and gets no body field at all. Blanks are
        // "%20", because a "+" in a mailto link would be read as a plus.
        QCOMPARE(plain.toEncoded(), QByteArray("mailto:a@x.example?subject=Car%20-%20A%207"));

        // The body mixes "\n", "\r\n" and "\r", and each must come out as exactly one "%0D%0A".
        // The "~", "_", "-" and "." at its end need no escape and stay as they are.
        const QUrl change = ContractMail::Url(
            Kind::Change, QStringLiteral("agent@b.example;info@i.example"),
            QStringLiteral("Home & contents"), QStringLiteral("#1?"),
            QStringLiteral("line 1\nline 2\r\nline 3\rend 100% ~ok_-."));
        QCOMPARE(change.toEncoded(),
                 QByteArray("mailto:agent@b.example,info@i.example?subject=Contract%20Change%3A%20"
                            "Home%20%26%20contents%20-%20%231%3F&body=line%201%0D%0Aline%202%0D%0A"
                            "line%203%0D%0Aend%20100%25%20~ok_-."));

        // No recipient leaves "mailto:" directly before the "?", and the empty body still gets its
        // field, unlike in the plain link.
        const QUrl termination =
            ContractMail::Url(Kind::Termination, QString(), QStringLiteral("Car"),
                              QStringLiteral("A-7"), QString());
        QCOMPARE(termination.toEncoded(),
                 QByteArray("mailto:?subject=Contract%20Termination%3A%20Car%20-%20A-7&body="));
    }

    void linksReadBackAsTheyWereMeant_data() {
        QTest::addColumn<QString>("recipientText");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("body");
        // Name and body hold the very marks the reader splits at. If the "&" of "A&B" were left
        // bare, a third field name would turn up in the order list.
        QTest::newRow("every mark that could split a link")
            << "jörg+mail@müller.example" << "A&B=C?D#E%F+G" << "x&body=y\n?subject=z";
        QTest::newRow("umlauts and symbols") << "a@x.example" << "Hausrat «Müller» € ½"
                                             << "Grüße\n\n— Jörg";
        QTest::newRow("bad recipient left out") << "a@x.example?bcc=evil@y.example" << "n" << "b";
    }
    void linksReadBackAsTheyWereMeant() {
        QFETCH(QString, recipientText);
        QFETCH(QString, name);
        QFETCH(QString, body);
        const Mail mail = parsed(ContractMail::Url(Kind::Change, recipientText, name,
                                                   QStringLiteral("N-1"), body));
        // Exactly two fields in this order; an extra, missing or repeated one fails here before
        // the contents are compared.
        QCOMPARE(mail.order, (QStringList{"subject", "body"}));
        QCOMPARE(mail.to, ContractMail::Recipients(recipientText));
        QCOMPARE(mail.fields.value("subject"), "Contract Change: " + name + " - N-1");
        QString expectedBody = body;
        // The rows write line breaks as "\n" alone, so this plain replacement gives the CRLF form
        // the link carries. A row with "\r\n" would be doubled to "\r\r\n" here.
        expectedBody.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        QCOMPARE(mail.fields.value("body"), expectedBody);
    }

    void ownAddressLayout_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("withState");
        QTest::addColumn<QString>("expected");
        // Name, street and town open the text in every row. The rows differ only in whether a
        // state and country line and an empty line follow.
        const QString german = "Jane Doe\nMain St 1\n12345 Town\n";
        QTest::newRow("German of Germany") << "de-DE" << true << german;
        QTest::newRow("German, letter case ignored") << "DE-at" << true << german;
        QTest::newRow("bare German") << "de" << false << german;
        // The short form is tied to certain language codes and not to a leading "de": "de_DE" gets
        // it, while "de_AT" and "de-LU" get the country line.
        QTest::newRow("underscore form listed") << "de_DE" << false << german;
        QTest::newRow("Austrian with underscore")
            << "de_AT" << false << german + "Germany\n\n";
        QTest::newRow("German of another country")
            << "de-LU" << false << german + "Germany\n\n";
        QTest::newRow("English with state")
            << "en-US" << true << german + "Bavaria, Germany\n\n";
        QTest::newRow("no language") << "" << false << german + "Germany\n\n";
    }
    void ownAddressLayout() {
        QFETCH(QString, language);
        QFETCH(bool, withState);
        platform::ContactCard owner;
        owner.givenName = QStringLiteral("Jane");
        owner.familyName = QStringLiteral("Doe");
        platform::ContactCard::Address address;
        address.street = QStringLiteral("Main St 1");
        address.postalCode = QStringLiteral("12345");
        address.locality = QStringLiteral("Town");
        address.country = QStringLiteral("Germany");
        // Without a region the country stands alone, with no comma before it.
        if (withState)
            address.region = QStringLiteral("Bavaria");
        owner.addresses << address;
        QTEST(ContractMail::OwnAddressText(owner, language), "expected");
    }

    void ownAddressWithMissingParts() {
        platform::ContactCard owner;
        owner.familyName = QStringLiteral("Doe");
        // A missing given name leaves the blank that would have followed it, and without an
        // address the text ends after the name line.
        QCOMPARE(ContractMail::OwnAddressText(owner, "en"), QStringLiteral(" Doe\n"));
        platform::ContactCard::Address first;
        first.street = QStringLiteral("A 1");
        first.postalCode = QStringLiteral("1");
        first.locality = QStringLiteral("X");
        platform::ContactCard::Address second;  // no street, no country
        second.locality = QStringLiteral("Y");
        owner.addresses << first << second;
        // Missing parts keep their line ends. The first address gives "A 1\n1 X\n" and "\n\n" for
        // its absent country; the second gives "\n" for the street, " Y\n" for the town and again
        // "\n\n".
        QCOMPARE(ContractMail::OwnAddressText(owner, "en"),
                 QStringLiteral(" Doe\nA 1\n1 X\n\n\n\n Y\n\n\n"));
        // The short form has no country line, so only the second address's empty street line
        // remains between "1 X" and " Y".
        QCOMPARE(ContractMail::OwnAddressText(owner, "de"), QStringLiteral(" Doe\nA 1\n1 X\n\n Y\n"));
    }
};

// The class is defined in a .cpp file, so the moc output has to be included after it, at the end
// of the file.
PACTILO_TEST_CLASS(ContractMailTest)
#include "ContractMailTest.moc"
