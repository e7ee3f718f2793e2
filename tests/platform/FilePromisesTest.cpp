/*
 * Checks how files promised in drag or clipboard data are recognised and written, and how the
 * preview panel picks its files and tells their kinds. The promise tests build QMimeData in
 * memory, hand it over with a fresh folder, and compare both the returned status and what then
 * lies on disk. Refusals count as much as successes: a taken or unsafe name must leave the disk as
 * it was. The panel tests need real files, since visibility and kind are asked of paths.
 */
#include <QtTest/QtTest>

#include <QMimeData>

#include "platform/filepromises/FilePromises.h"
#include "platform/preview/MyPreviewPanel.h"
#include "support/TestSupport.h"

namespace {

using Status = filePromises::Written::Status;

// Builds the data a drag source would offer: content under its type, the file name as UTF-8 under
// Mozilla's promise type, and URLs. An empty name or list leaves its format out altogether, so a
// test can tell "no name given" from a name that is given. The caller owns the result and must
// keep it while the functions under test use its plain pointer.
std::unique_ptr<QMimeData> namedData(const QString &type, const QByteArray &bytes,
                                     const QString &name, const QList<QUrl> &urls = {}) {
    auto data = std::make_unique<QMimeData>();
    data->setData(type, bytes);
    if (!name.isEmpty())
        data->setData(QStringLiteral("application/x-moz-file-promise-dest-filename"), name.toUtf8());
    if (!urls.isEmpty())
        data->setUrls(urls);
    return data;
}

}  // namespace

class FilePromisesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A promise needs content of a file type and a name for it, from the name format or from a
    // remote URL. The refused rows each break one condition: the type is text or Qt's own, no name
    // can be found, or a local file is there already.
    void available_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("available");
        QTest::newRow("octet stream with name") << "application/octet-stream" << "a.bin" << "" << true;
        QTest::newRow("pdf with name") << "application/pdf" << "scan.pdf" << "" << true;
        // With no name format, the URL is the one place a name can come from.
        QTest::newRow("picture named by its URL")
            << "image/png" << QString() << "https://x.example/pics/cat.png" << true;
        QTest::newRow("text is no file") << "text/plain" << "a.txt" << "" << false;
        QTest::newRow("qt's own data") << "application/x-qt-windows-mime;value=\"x\"" << "a" << ""
                                       << false;
        QTest::newRow("no name") << "application/pdf" << QString() << "" << false;
        // The same type and name are accepted further up; the file URL alone turns the answer to
        // false.
        QTest::newRow("a local file wins")
            << "application/pdf" << "scan.pdf" << "file:///tmp/scan.pdf" << false;
    }
    void available() {
        QFETCH(QString, type);
        QFETCH(QString, name);
        QFETCH(QString, url);
        QFETCH(bool, available);
        // An empty string must become an empty list. A list holding one empty QUrl would count as
        // URLs in namedData and add a format the row does not mean to offer.
        const auto data = namedData(type, "bytes", name,
                                    url.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(url)});
        QCOMPARE(filePromises::promisedFilesAvailable(data.get()), available);
    }

    void writesOneNewFileAndReplacesNone() {
        const QString folder = testsupport::freshDir(QStringLiteral("promised"));
        // The space and the ampersand belong to the name and must reach the disk unchanged.
        auto data = namedData(QStringLiteral("application/pdf"), "%PDF-1.4 body",
                              QStringLiteral("Car & Co.pdf"));
        QList<filePromises::Written> written =
            filePromises::promisedFilesAtDestination(data.get(), folder);
        QCOMPARE(written.size(), 1);
        QCOMPARE(written.first().status, Status::Written);
        QCOMPARE(written.first().path, folder + QStringLiteral("/Car & Co.pdf"));
        QCOMPARE(testsupport::fileBytes(written.first().path), QByteArray("%PDF-1.4 body"));

        // Same name, other content: "other" must not reach the file, and the caller learns of it
        // through Status::Taken, not through an empty list.
        auto again = namedData(QStringLiteral("application/pdf"), "other",
                               QStringLiteral("Car & Co.pdf"));
        written = filePromises::promisedFilesAtDestination(again.get(), folder);
        QCOMPARE(written.first().status, Status::Taken);
        QCOMPARE(testsupport::fileBytes(folder + QStringLiteral("/Car & Co.pdf")),
                 QByteArray("%PDF-1.4 body"));
    }

    // Each name would lead out of the destination if it were simply appended to the folder's path.
    void unsafeNamesWriteNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("up and out") << "../escape.pdf";
        QTest::newRow("absolute") << "/tmp/escape.pdf";
        QTest::newRow("dot dot") << "..";
    }
    void unsafeNamesWriteNothing() {
        QFETCH(QString, name);
        // The destination is nested so that "../escape.pdf" would land in "unsafe", still inside
        // the test's own area, where the last check can look for it.
        const QString folder = testsupport::freshDir(QStringLiteral("unsafe/inner"));
        auto data = namedData(QStringLiteral("application/octet-stream"), "x", name);
        const QList<filePromises::Written> written =
            filePromises::promisedFilesAtDestination(data.get(), folder);
        // A refused name still yields one entry, so the caller can report it.
        QCOMPARE(written.size(), 1);
        QCOMPARE(written.first().status, Status::Unsafe);
        QVERIFY(QDir(folder).isEmpty());
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/../escape.pdf")));
    }

    // Plain text promises no file, so the result is an empty list, unlike a refused name, which
    // gives an entry with a status.
    void nothingOfferedNothingWritten() {
        QMimeData data;
        data.setText(QStringLiteral("hello"));
        QVERIFY(filePromises::promisedFilesAtDestination(&data, testsupport::homeDir()).isEmpty());
    }

    void panelKeepsVisibleFilesAndAnswers() {
        const QString folder = testsupport::freshDir(QStringLiteral("panel"));
        testsupport::writeFile(folder + QStringLiteral("/a.txt"), "a");
        testsupport::writeFile(folder + QStringLiteral("/.hidden"), "h");
        QDir(folder).mkdir(QStringLiteral("sub"));
        MyPreviewPanel panel;
        QVERIFY(panel.LoadSingleFile(folder + QStringLiteral("/a.txt")));
        // A hidden file and a folder are answered with true yet left out of `files`; an empty path
        // alone gives false here. The return value therefore does not tell whether a file was
        // added, which is why the list is compared afterwards.
        QVERIFY(panel.LoadSingleFile(folder + QStringLiteral("/.hidden")));
        QVERIFY(panel.LoadSingleFile(folder + QStringLiteral("/sub")));
        QVERIFY(!panel.LoadSingleFile(QString()));
        QCOMPARE(panel.files, QStringList{folder + QStringLiteral("/a.txt")});
        QCOMPARE(panel.Event_numberOfPreviewItems(), 1);
        QCOMPARE(panel.Event_previewItemAtIndex(0), folder + QStringLiteral("/a.txt"));
        // One item is held, so index 1 lies just past the end and must give an empty string.
        QCOMPARE(panel.Event_previewItemAtIndex(1), QString());
        QVERIFY(!panel.Event_sourceFrameOnScreenForPreviewItem(panel.files.first()));
        // Even the space key must come back as not handled, which leaves it to the caller.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
        QVERIFY(!panel.Event_handleEvent(&key));
    }

    // The kind goes through the table as int, so the column, the casts and the QFETCH must agree
    // on that type.
    void kinds_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("kind");
        QTest::newRow("pdf") << "a.pdf" << QByteArray("%PDF-1.4\n") << int(MyPreviewPanel::Kind::Pdf);
        QTest::newRow("text") << "a.txt" << QByteArray("hello") << int(MyPreviewPanel::Kind::Text);
        QTest::newRow("csv is text") << "a.csv" << QByteArray("a;b") << int(MyPreviewPanel::Kind::Text);
        QTest::newRow("other") << "a.odt" << QByteArray("PK\x03\x04") << int(MyPreviewPanel::Kind::Other);
        // An empty name means that no file is written; kinds() then asks about "gone.bin", which
        // does not exist.
        QTest::newRow("gone") << "" << QByteArray() << int(MyPreviewPanel::Kind::Missing);
    }
    void kinds() {
        QFETCH(QString, name);
        QFETCH(QByteArray, data);
        QFETCH(int, kind);
        const QString folder = testsupport::freshDir(QStringLiteral("kinds"));
        QString path = folder + QStringLiteral("/gone.bin");
        if (!name.isEmpty()) {
            path = folder + QLatin1Char('/') + name;
            testsupport::writeFile(path, data);
        }
        QCOMPARE(int(MyPreviewPanel::kindOf(path)), kind);
    }
};

PACTILO_TEST_CLASS(FilePromisesTest)
#include "FilePromisesTest.moc"
