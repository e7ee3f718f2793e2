/*
 * Checks that the bounded file reader returns the bytes of regular files and refuses everything
 * else with the fitting outcome. Tables cover special files, sizes around the limit, and links
 * that are followed or refused; each row makes its file in a fresh folder and reads it by path.
 * Outcome, bytes and reason are checked together, because a refusal must not hand out part of a
 * file. The last test looks at the memory a result keeps.
 */
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QFile>
#include <QtTest/QtTest>
#include <cstring>

#include "platform/RegularFile.h"
#include "support/SpecialFiles.h"
#include "support/TestSupport.h"

using platform::FileRead;

// Lets the two enums be used as columns and fetched again in the data-driven tests; the macro has
// to stand outside any class or namespace.
Q_DECLARE_METATYPE(platform::FileRead)
Q_DECLARE_METATYPE(platform::Links)

class RegularFileTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Whatever stands at the name instead of a regular file is refused unread, whole and head
    // reads alike, and nothing waits for a FIFO's writer.
    void onlyRegularFilesWithinTheLimitAreRead_data() { testsupport::addSpecialFileRows(); }
    void onlyRegularFilesWithinTheLimitAreRead() {
        const qint64 limit = 64 * 1024;
        const QString path =
            testsupport::freshDir(QStringLiteral("special")) + QStringLiteral("/file");
        PACTILO_SPECIAL_FILE(special, path, QByteArray("the bytes of a file"), limit);
        const platform::FileBytes whole = platform::readRegularFile(path, limit);
        // The sparse file is a regular one, just larger than the limit, so it is refused for its
        // size. The other kinds are refused for what they are, whatever their size.
        QCOMPARE(whole.outcome, special.kind == testsupport::SpecialFile::SparseLarger
                                    ? FileRead::TooLarge
                                    : FileRead::NotRegular);
        QVERIFY(whole.bytes.isEmpty());
        // A head read takes the first bytes, however large the file is: 8 bytes of "the bytes of a
        // file" give "the byte". Files of the wrong kind are refused here too.
        const platform::FileBytes head = platform::readRegularFileHead(path, 8);
        if (special.kind == testsupport::SpecialFile::SparseLarger) {
            QCOMPARE(head.outcome, FileRead::Read);
            QCOMPARE(head.bytes, QByteArray("the byte"));
        } else {
            QCOMPARE(head.outcome, FileRead::NotRegular);
            QVERIFY(head.bytes.isEmpty());
        }
    }

    void aSocketIsRefused() {
        const QString path =
            testsupport::freshDir(QStringLiteral("socket")) + QStringLiteral("/socket");
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // Strictly smaller, so that at least one zero byte of the cleared address remains behind
        // the copied name and ends it.
        QVERIFY(size_t(name.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        // The socket is still open during the read, and it is closed before the comparison so that
        // a failing check leaves no descriptor behind.
        const platform::FileBytes read = platform::readRegularFile(path, 1024);
        ::close(fd);
        QCOMPARE(read.outcome, FileRead::NotRegular);
    }

    // A regular file reads whole up to its limit, also through a link unless links are refused;
    // one byte more is too large; a missing one says so with the system's words.
    void regularFilesReadUpToTheLimit_data() {
        // A size of -1 means that no file is made, while 0 makes an empty one, which has to read
        // successfully with no bytes.
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("link");
        QTest::addColumn<platform::Links>("links");
        QTest::addColumn<platform::FileRead>("outcome");
        const platform::Links follow = platform::Links::Follow;
        const platform::Links refuse = platform::Links::Refuse;
        QTest::newRow("empty") << qint64(0) << false << follow << FileRead::Read;
        QTest::newRow("below the limit") << qint64(1000) << false << follow << FileRead::Read;
        QTest::newRow("at the limit") << qint64(4096) << false << follow << FileRead::Read;
        QTest::newRow("at the limit, through a link")
            << qint64(4096) << true << follow << FileRead::Read;
        QTest::newRow("at the limit, links refused")
            << qint64(4096) << false << refuse << FileRead::Read;
        // The target would fit the limit exactly, so the link alone causes the refusal, and it
        // counts as NotRegular rather than Missing.
        QTest::newRow("a link, links refused")
            << qint64(4096) << true << refuse << FileRead::NotRegular;
        QTest::newRow("one byte more") << qint64(4097) << false << follow << FileRead::TooLarge;
        QTest::newRow("missing") << qint64(-1) << false << follow << FileRead::Missing;
        QTest::newRow("missing, links refused")
            << qint64(-1) << false << refuse << FileRead::Missing;
    }
    void regularFilesReadUpToTheLimit() {
        QFETCH(qint64, size);
        QFETCH(bool, link);
        QFETCH(platform::Links, links);
        QFETCH(platform::FileRead, outcome);
        const QString folder = testsupport::freshDir(QStringLiteral("regular"));
        const QString file = folder + QStringLiteral("/data.bin");
        QByteArray bytes;
        // The letters run from a to z and start again at index 26, so lost or shifted bytes show
        // up in the comparison. For -1 and 0 the loop does not run.
        for (qint64 i = 0; i < size; ++i)
            bytes += char('a' + i % 26);
        if (size >= 0)
            testsupport::writeFile(file, bytes);
        QString path = file;
        if (link) {
            path = folder + QStringLiteral("/link");
            // Makes a symbolic link at `path` that points to `file`; the read below then goes
            // through the link's name.
            QVERIFY(QFile::link(file, path));
        }
        const platform::FileBytes read = platform::readRegularFile(path, 4096, links);
        QCOMPARE(read.outcome, outcome);
        // Bytes are expected with the outcome Read and no other, so a file of 4097 bytes gives
        // none, not its first 4096.
        QCOMPARE(read.bytes, outcome == FileRead::Read ? bytes : QByteArray());
        // Among these rows a reason comes with Missing alone; TooLarge and NotRegular speak for
        // themselves and leave it empty.
        QCOMPARE(read.reason.isEmpty(), outcome != FileRead::Missing);
    }

    // What a read keeps is about the file's size, whatever limit it was read under: thousands of
    // small files (an address book's cards) are read one after another.
    void aReadTakesTheRoomOfTheFile_data() {
        QTest::addColumn<qint64>("size");
        QTest::newRow("empty") << qint64(0);
        QTest::newRow("a card") << qint64(500);
        // The 7 bytes keep the size off any round block, so the end of the file falls inside one.
        QTest::newRow("a large file") << qint64(3 * 1024 * 1024 + 7);
    }
    void aReadTakesTheRoomOfTheFile() {
        QFETCH(qint64, size);
        const QString file = testsupport::freshDir(QStringLiteral("room")) + QStringLiteral("/f");
        testsupport::writeFile(file, QByteArray(qsizetype(size), 'x'));
        // The limit is far above each size in the table, so a buffer reserved for the limit and
        // then kept would stand out.
        const platform::FileBytes read = platform::readRegularFile(file, 64 * 1024 * 1024);
        QVERIFY(read.ok());
        QCOMPARE(read.bytes.size(), size);
        // Capacity counts what is held, not what is used: the 500-byte card may keep at most 500 +
        // 65536 = 66036 bytes, where a buffer as large as the limit would keep 64 MiB.
        QVERIFY2(read.bytes.capacity() <= size + 64 * 1024,
                 qPrintable(QStringLiteral("%1 bytes held").arg(read.bytes.capacity())));
    }
};

// The class with Q_OBJECT is declared in this source file, so moc's output has to be included at
// its end, after the class.
PACTILO_TEST_CLASS(RegularFileTest)
#include "RegularFileTest.moc"
