#include <QFile>
#include <QtTest/QtTest>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/PrefsStore.h"
#include "support/SpecialFiles.h"
#include "support/TestSupport.h"

using platform::FileStamp;
using platform::PrefsStore;

class PrefsStoreTest : public QObject {
    Q_OBJECT

    static bool store(const QString &path, const QString &value) {
        PrefsStore prefs(path);
        prefs.setString(QStringLiteral("OwnerCardUID"), value);
        return prefs.sync();
    }

private Q_SLOTS:
    // A stamp changes with every write of a store, also with a write of the same size within one
    // tick of the file clock (made here by giving the new file the old one's time), and it stays
    // while nothing writes.
    void stampChangesWithEveryWrite_data() {
        QTest::addColumn<QString>("next");  // empty: the file is removed
        QTest::addColumn<bool>("sameTime");
        QTest::addColumn<bool>("changed");
        QTest::newRow("not written") << QStringLiteral("me-1") << false << false;
        QTest::newRow("same size, same time") << QStringLiteral("gone") << true << true;
        QTest::newRow("same text, same time") << QStringLiteral("me-1") << true << true;
        QTest::newRow("longer") << QStringLiteral("someone") << false << true;
        QTest::newRow("removed") << QString() << false << true;
    }
    void stampChangesWithEveryWrite() {
        QFETCH(QString, next);
        QFETCH(bool, sameTime);
        QFETCH(bool, changed);
        const QString path =
            testsupport::freshDir(QStringLiteral("stamps")) + QStringLiteral("/preferences.json");
        QVERIFY(store(path, QStringLiteral("me-1")));
        const FileStamp before = FileStamp::of(path);
        QVERIFY(before.size > 0);
        QCOMPARE(FileStamp::of(path), before);

        if (next.isEmpty()) {
            QVERIFY(QFile::remove(path));
        } else if (changed) {
            QVERIFY(store(path, next));
        }
        if (sameTime) {
            const timespec times[2] = {{0, UTIME_OMIT},
                                       {time_t(before.modifiedNs / 1'000'000'000),
                                        long(before.modifiedNs % 1'000'000'000)}};
            QCOMPARE(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
            QCOMPARE(FileStamp::of(path).modifiedNs, before.modifiedNs);
        }
        const FileStamp after = FileStamp::of(path);
        QCOMPARE(after != before, changed);
        QCOMPARE(after.size, next.isEmpty() ? qint64(-1) : before.size - 4 + next.size());
    }

    // A write the disk takes only in part replaces nothing.
    void aFullDiskLeavesTheFileItWouldReplace() {
        const testsupport::FailingTarget target(testsupport::FailingTarget::Fault::DiskFull,
                                                QStringLiteral("preferences.json"));
        PrefsStore prefs(target.path);
        prefs.setString(QStringLiteral("OwnerCardUID"), QString(4096, u'x'));
        bool synced = true;
        target.save([&] { synced = prefs.sync(); });
        QVERIFY(!synced);
        QCOMPARE(target.contents(), target.before);
    }

    // A preferences file (the program's own, or a backup's) that is no regular file within the
    // bound fails to load, unread, with a reason; nothing waits for a FIFO.
    void onlyARegularFileLoads_data() { testsupport::addSpecialFileRows(); }
    void onlyARegularFileLoads() {
        const QString path =
            testsupport::freshDir(QStringLiteral("special")) + QStringLiteral("/preferences.json");
        PACTILO_SPECIAL_FILE(special, path, QByteArray("{\"OwnerCardUID\": \"special\"}"),
                             PrefsStore::MaxFileSize);
        PrefsStore prefs(path);
        QVERIFY(!prefs.load());
        QVERIFY(!prefs.errorString().isEmpty());
        QVERIFY(prefs.keys().isEmpty());
    }
};

PACTILO_TEST_CLASS(PrefsStoreTest)
#include "PrefsStoreTest.moc"
