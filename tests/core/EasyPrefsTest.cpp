/*
 * Checks how a preference file is loaded into, and written back from, the static members of
 * EasyPrefs. A test puts bytes at prefPath() or fills prefFile, prefNames and prefItems itself,
 * calls the load or the rewrite, then compares the lists, the bytes on disk and the permission
 * bits. The two lists run in parallel, so name i belongs to item i. This state is static and
 * outlives a test; init() resets the file and prefFile but leaves both lists as they are.
 */
#include <sys/stat.h>
#include <QStandardPaths>
#include <QtTest/QtTest>

#include "core/EasyPrefs.h"
#include "core/Failure.h"
#include "support/SpecialFiles.h"
#include "support/TestSupport.h"

namespace {

QString prefPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/org.pactilo.Pactilo");
}

// Gives the permission bits of a path, or -1 when stat fails; -1 equals no mode, so a missing file
// fails the comparison with 0600.
int modeOf(const QString &path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // The mask drops the file type and keeps setuid, setgid and sticky, so a result of 0600 also
    // shows that none of those is set.
    return int(st.st_mode & 07777);
}

}  // namespace

class EasyPrefsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test and each data row.
    void init() {
        QFile::remove(prefPath());
        EasyPrefs::prefFile.clear();
    }

    void missingFileIsCreatedEmptyAndPrivate() {
        // The leftover entry makes the empty list below prove that loading clears old names.
        EasyPrefs::prefNames = {QStringLiteral("stale")};
        EasyPrefs::InitPrefFile();
        QCOMPARE(EasyPrefs::prefFile, prefPath());
        QVERIFY(EasyPrefs::prefNames.isEmpty());
        QVERIFY(EasyPrefs::prefItems.isEmpty());
        QCOMPARE(testsupport::fileBytes(prefPath()), QByteArray());
        QCOMPARE(modeOf(prefPath()), 0600);

        // With no entries the rewrite must give zero bytes, not a lone line feed or =.
        EasyPrefs::WritePrefFile();
        QCOMPARE(testsupport::fileBytes(prefPath()), QByteArray());
        QCOMPARE(modeOf(prefPath()), 0600);
    }

    void readAndRewrite_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QByteArray>("rewritten");

        QTest::newRow("same bytes back")
            << QByteArray("ColorEven=&h00666666\nTitle=Verträge und Kündigung\n")
            << QStringList{"ColorEven", "Title"}
            << QStringList{"&h00666666", "Verträge und Kündigung"}
            << QByteArray("ColorEven=&h00666666\nTitle=Verträge und Kündigung\n");
        // The line is cut at each =, and only fields 0 and 1 count: a and b are kept, c and d are
        // lost on the rewrite.
        QTest::newRow("second = and the rest dropped")
            << QByteArray("a=b=c=d\n") << QStringList{"a"} << QStringList{"b"}
            << QByteArray("a=b\n");
        QTest::newRow("no = gives an empty value")
            << QByteArray("lonely\n") << QStringList{"lonely"} << QStringList{""}
            << QByteArray("lonely=\n");
        // The empty line takes a slot in both lists, which puts a at 0 and b at 2 and makes the
        // rewrite print an empty name, = and an empty value.
        QTest::newRow("empty line becomes =")
            << QByteArray("a=1\n\nb=2\n") << QStringList{"a", "", "b"} << QStringList{"1", "", "2"}
            << QByteArray("a=1\n=\nb=2\n");
        QTest::newRow("empty name and empty value")
            << QByteArray("=v\nk=\n") << QStringList{"", "k"} << QStringList{"v", ""}
            << QByteArray("=v\nk=\n");
        // A final line feed ends a line and starts no new one, so two entries come out with or
        // without it; the rewrite adds it.
        QTest::newRow("last line without line feed")
            << QByteArray("a=1\nb=2") << QStringList{"a", "b"} << QStringList{"1", "2"}
            << QByteArray("a=1\nb=2\n");
        QTest::newRow("CR LF line ends") << QByteArray("a=1\r\nb=2\r\n") << QStringList{"a", "b"}
                                         << QStringList{"1", "2"} << QByteArray("a=1\nb=2\n");
        QTest::newRow("empty file")
            << QByteArray("") << QStringList{} << QStringList{} << QByteArray("");
    }
    void readAndRewrite() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, names);
        QFETCH(QStringList, items);
        QFETCH(QByteArray, rewritten);

        testsupport::writeFile(prefPath(), file);
        // Starts from 0644, so the 0600 at the end must come from the rewrite.
        QFile(prefPath())
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ReadGroup | QFileDevice::ReadOther);
        EasyPrefs::InitPrefFile();
        QCOMPARE(EasyPrefs::prefNames, names);
        QCOMPARE(EasyPrefs::prefItems, items);
        QCOMPARE(testsupport::fileBytes(prefPath()), file);  // reading changes nothing

        EasyPrefs::WritePrefFile();
        QCOMPARE(testsupport::fileBytes(prefPath()), rewritten);
        QCOMPARE(modeOf(prefPath()), 0600);
    }

    void failedFileOperationsAreFailures() {
        // A folder where the file should be cannot be read.
        const QString folderName = QStringLiteral("org.pactilo.Folder");
        QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                      QLatin1Char('/') + folderName);
        QVERIFY_THROWS_EXCEPTION(PactiloError, EasyPrefs::InitPrefFolderFileMac(folderName));
        QVERIFY_THROWS_EXCEPTION(PactiloError,
                                 EasyPrefs::InitPrefFolderFileMac(QStringLiteral("../outside")));

        // A rewrite below a plain file cannot be made.
        const QString blocker = testsupport::freshDir(QStringLiteral("blocked")) + "/file";
        testsupport::writeFile(blocker, "x");
        EasyPrefs::prefFile = blocker + QStringLiteral("/prefs");
        EasyPrefs::prefNames = {QStringLiteral("a")};
        EasyPrefs::prefItems = {QStringLiteral("b")};
        QVERIFY_THROWS_EXCEPTION(PactiloError, EasyPrefs::WritePrefFile());
        QCOMPARE(testsupport::fileBytes(blocker), QByteArray("x"));
    }

    // What stands at the file's name but a regular file within the bound is not read: a
    // failure, and nothing waits for a FIFO.
    void onlyARegularFileIsRead_data() { testsupport::addSpecialFileRows(); }
    void onlyARegularFileIsRead() {
        PACTILO_SPECIAL_FILE(special, prefPath(), QByteArray("Name=Value\n"), 1024 * 1024);
        QVERIFY_THROWS_EXCEPTION(PactiloError, EasyPrefs::InitPrefFile());
        // The preceding test leaves the name a behind, so an empty list shows that the load clears
        // it even when it fails.
        QVERIFY(EasyPrefs::prefNames.isEmpty());
    }

    // A full disk leaves the file a rewrite would replace and the failure names the system's
    // reason, whether the disk refuses the bytes as they are written or as they are flushed.
    void fullDiskKeepsTheFileAndSaysWhy_data() {
        QTest::addColumn<int>("valueLength");
        // The rewrite is 103 bytes here, a= plus 100 characters and a line feed, and 100003 in the
        // next row.
        QTest::newRow("flushed at the end") << 100;
        QTest::newRow("written at once") << 100000;
    }
    void fullDiskKeepsTheFileAndSaysWhy() {
        QFETCH(int, valueLength);
        const testsupport::FailingTarget target(testsupport::FailingTarget::Fault::DiskFull,
                                                QStringLiteral("org.pactilo.Pactilo"));
        EasyPrefs::prefFile = target.path;
        EasyPrefs::prefNames = {QStringLiteral("a")};
        EasyPrefs::prefItems = {QString(valueLength, u'x')};
        QString failure;
        // The exception is caught inside the callback, so it does not pass through save(). Without
        // an exception failure stays empty and the comparison below fails.
        target.save([&] {
            try {
                EasyPrefs::WritePrefFile();
            } catch (const PactiloError &error) {
                failure = error.message();
            }
        });
        QCOMPARE(failure, QStringLiteral("Can not write ") + target.path + QStringLiteral(": ") +
                              testsupport::FailingTarget::diskFullReason());
        QCOMPARE(target.contents(), target.before);
    }
};

PACTILO_TEST_CLASS(EasyPrefsTest)
#include "EasyPrefsTest.moc"
