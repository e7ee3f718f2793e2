/*
 * Checks that file names which are not valid UTF-8 survive the way from bytes to QString and back,
 * and that the platform's file calls accept them. One test runs a table of names through the
 * conversions alone and touches no disk. The other makes such a file with a raw system call, lists
 * its folder and passes the listed name on to status, read, rename and removal. Its steps build on
 * each other, so their order matters.
 */
#include <fcntl.h>
#include <unistd.h>
#include <QFile>
#include <QtTest/QtTest>

#include "platform/FileNames.h"
#include "platform/RegularFile.h"
#include "support/TestSupport.h"

class FileNamesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every name goes back to its own bytes; one that is not UTF-8 shows each byte that does not
    // decode as a replacement character, a valid one reads as Qt reads it.
    void namesKeepTheirBytes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("raw");
        QTest::newRow("plain") << QByteArray("notes.txt") << QStringLiteral("notes.txt") << false;
        // The literal is split because a hex escape takes in all hex digits that follow: unsplit,
        // \x9F and the e of "e.pdf" would be read as one number.
        QTest::newRow("UTF-8") << QByteArray(
                                      "Gr\xC3\xBC\xC3\x9F"
                                      "e.pdf")
                               << QStringLiteral("Grüße.pdf") << false;
        // Its low surrogate lies where the kept bytes do.
        QTest::newRow("beyond the first plane")
            << QByteArray("\xF0\x9F\x92\x80.png") << QStringLiteral("\U0001F480.png") << false;
        // An octal escape ends after three digits, so \377 is the one byte 0xFF and the b after it
        // needs no split.
        QTest::newRow("a byte that is no UTF-8")
            << QByteArray("bad\377byte.txt") << QStringLiteral("bad\uFFFDbyte.txt") << true;
        QTest::newRow("Latin-1") << QByteArray(
                                        "M\xFC"
                                        "ller.doc")
                                 << QStringLiteral("M\uFFFDller.doc") << true;
        QTest::newRow("cut short at the end")
            << QByteArray("end\xC3") << QStringLiteral("end\uFFFD") << true;
        // A decoder that took overlong forms would turn 0xC0 0xAF into 0x2F, a slash, and so make
        // a path out of a name. Both bytes must show as replacement characters instead.
        QTest::newRow("overlong slash") << QByteArray(
                                               "a\xC0\xAF"
                                               "b")
                                        << QStringLiteral("a\uFFFD\uFFFDb") << true;
        QTest::newRow("encoded surrogate")
            << QByteArray("s\xED\xA0\x80") << QStringLiteral("s\uFFFD\uFFFD\uFFFD") << true;
        QTest::newRow("valid and not, mixed")
            << QByteArray("\xC3\xA4\377\xC3\xB6") << QStringLiteral("ä\uFFFDö") << true;
    }
    void namesKeepTheirBytes() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QFETCH(bool, raw);
        const QString name = platform::decodeFileName(bytes);
        QCOMPARE(platform::encodeFileName(name), bytes);
        QCOMPARE(platform::shownFileName(name), shown);
        QCOMPARE(platform::holdsRawBytes(name), raw);
        // Qt's own decoding serves as the yardstick for the valid names, where both must give the
        // same string.
        if (!raw)
            QCOMPARE(name, QFile::decodeName(bytes));
    }

    // The system's calls reach such a file: listed, read, renamed and removed by its bytes.
    void theSystemsCallsReachTheFile() {
        const QString folder = testsupport::freshDir(QStringLiteral("names"));
        // The folder is encoded first and the odd name added as bytes, so the name on disk does
        // not depend on the conversion under test.
        const QByteArray bytes = QFile::encodeName(folder) + "/bad\377byte.txt";
        const int fd = ::open(bytes.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "content", 7), ssize_t(7));
        ::close(fd);
        QDir(folder).mkdir(QStringLiteral("sub"));
        const QStringList names = platform::folderEntries(folder);
        // The listing is expected in order, with "bad" before "sub"; first() and last() below rely
        // on it.
        QCOMPARE(names.size(), 2);
        QCOMPARE(platform::shownFileName(names.first()), QStringLiteral("bad\uFFFDbyte.txt"));
        QCOMPARE(names.last(), QStringLiteral("sub"));
        const QString path = folder + QLatin1Char('/') + names.first();
        const platform::PathStatus status = platform::pathStatus(path);
        QVERIFY(status.exists && status.regular && !status.link && !status.folder);
        QCOMPARE(status.size, 7);
        QCOMPARE(platform::readRegularFile(path, 100).bytes, QByteArray("content"));
        // The folder's own path may lead through a link, so the expected value takes its canonical
        // form and adds the listed name unchanged.
        QCOMPARE(platform::canonicalPath(path),
                 QFileInfo(folder).canonicalFilePath() + QLatin1Char('/') + names.first());
        const QString moved = folder + QStringLiteral("/sub/") + names.first();
        QVERIFY(platform::renameWithoutReplacing(path, moved));
        QVERIFY(!platform::pathStatus(path).exists);
        testsupport::writeFile(folder + QStringLiteral("/taken.txt"), "taken");
        int error = 0;
        // The target exists, so the rename has to fail with EEXIST and leave the target's five
        // bytes as they were.
        QVERIFY(!platform::renameWithoutReplacing(moved, folder + QStringLiteral("/taken.txt"),
                                                  &error));
        QCOMPARE(error, EEXIST);
        QCOMPARE(testsupport::fileBytes(folder + QStringLiteral("/taken.txt")),
                 QByteArray("taken"));
        // The folder still holds the oddly named file, so its removal has to go through the
        // contents first.
        QVERIFY(platform::removePath(folder + QStringLiteral("/sub")));
        QVERIFY(!platform::pathStatus(moved).exists);
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/sub")));
    }
};

PACTILO_TEST_CLASS(FileNamesTest)
#include "FileNamesTest.moc"
