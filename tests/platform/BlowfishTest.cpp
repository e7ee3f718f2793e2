#include <QtTest/QtTest>

#include "platform/Blowfish.h"
#include "support/TestSupport.h"

namespace Blowfish = platform::Blowfish;

namespace {
const QString Key = QStringLiteral("Qk2Lm9R");
}

class BlowfishTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data() {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<int>("cipherSize");  // IV + padded blocks
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("one byte") << QStringLiteral("a") << 16;
        QTest::newRow("seven bytes") << QStringLiteral("secret7") << 16;
        QTest::newRow("full block gets a padding block") << QStringLiteral("secret88") << 24;
        QTest::newRow("non-ASCII") << QStringLiteral("Pässwörd € 😀") << 32;
        QTest::newRow("leading byte-order mark") << QStringLiteral("\uFEFFx") << 16;
        QTest::newRow("long") << QStringLiteral("x").repeated(1000) << 8 + 1008;
    }
    void roundTrip() {
        QFETCH(QString, plain);
        QFETCH(int, cipherSize);
        const QByteArray bytes = Blowfish::encrypt(Key, plain);
        QCOMPARE(bytes.size(), cipherSize);
        const std::optional<QString> back = Blowfish::decrypt(Key, bytes);
        QVERIFY(back.has_value());
        QCOMPARE(*back, plain);
        if (!plain.isEmpty()) {
            // Random cipher bytes hold a one- or two-byte string by chance, so only
            // longer plain texts say anything here.
            if (plain.toUtf8().size() >= 4)
                QVERIFY(!bytes.contains(plain.toUtf8()));
            // A fresh IV each time: the same password never gives the same bytes.
            QVERIFY(Blowfish::encrypt(Key, plain) != bytes);
        }
    }

    // Blowfish's published vector (zero key, zero block -> 4EF997456198DD78), read in CBC with
    // an IV chosen so that the plain block is seven zero bytes and one padding byte.
    void knownAnswer() {
        const QString zeroKey(8, QChar(0));
        const QByteArray bytes = QByteArray::fromHex(
            "0000000000000001"
            "4EF997456198DD78");
        const std::optional<QString> plain = Blowfish::decrypt(zeroKey, bytes);
        QVERIFY(plain.has_value());
        QCOMPARE(*plain, QString(7, QChar(0)));
    }

    void undecipherable_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = Blowfish::encrypt(Key, QStringLiteral("abc"));
        QTest::newRow("IV only") << good.left(8);
        QTest::newRow("not whole blocks") << good.left(15);
        QTest::newRow("plain text in the column") << QByteArray("geheim");
        // Flipping IV bits flips the same bits of the first plain block (CBC).
        QByteArray badPadding = good;
        badPadding[7] = char(badPadding[7] ^ (0x05 ^ 0x09));  // padding byte 5 -> 9
        QTest::newRow("bad padding") << badPadding;
        QByteArray mixedPadding = good;
        mixedPadding[4] = char(mixedPadding[4] ^ 0x01);  // one of the five padding bytes
        QTest::newRow("inconsistent padding") << mixedPadding;
        QByteArray notUtf8 = good;
        notUtf8[0] = char(notUtf8[0] ^ ('a' ^ 0xFF));  // 'a' -> 0xFF
        QTest::newRow("not UTF-8") << notUtf8;
    }
    void undecipherable() {
        QFETCH(QByteArray, bytes);
        QVERIFY(!Blowfish::decrypt(Key, bytes).has_value());
    }

    void otherKeyNeverGivesThePassword() {
        const QString plain = QStringLiteral("my portal password");
        for (int i = 0; i < 20; ++i) {
            const std::optional<QString> back =
                Blowfish::decrypt(QStringLiteral("Other12"), Blowfish::encrypt(Key, plain));
            QVERIFY(!back.has_value() || *back != plain);
        }
    }

    void emptyKeyStillCiphers() {
        const QByteArray bytes = Blowfish::encrypt(QString(), QStringLiteral("pw"));
        QCOMPARE(bytes.size(), 16);
        QCOMPARE(Blowfish::decrypt(QString(), bytes).value_or(QString()), QStringLiteral("pw"));
    }
};

PACTILO_TEST_CLASS(BlowfishTest)
#include "BlowfishTest.moc"
