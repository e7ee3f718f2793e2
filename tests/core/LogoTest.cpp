/*
 * Checks which picture ends up in PrintingModule::LogoPicture: a custom file from the data folder
 * or the built-in Pactilo1024(). The tests put files into the folder init() has just emptied and
 * set the names the module reads. They then call either Check4CustomLogo(), which chooses again,
 * or CurrentLogo(), which chooses when LogoPicture is still null. Size mostly tells the pictures
 * apart: 2x2 is the one init() sets, 3x2 a custom one.
 */
#include <QImageReader>
#include <QStandardPaths>
#include <QtTest/QtTest>

#include "core/Logo.h"
#include "core/Module1.h"
#include "core/media/ProjectMedia.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

// init() deletes this folder with everything in it, so the generic data location must be one the
// tests may empty.
QString dataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Pactilo");
}

QImage solid(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

}  // namespace

// The module's values are static and outlive a test. init() resets LogoPicture and UseDefaultLogo;
// a test that depends on CustomLogo or PictureFolder has to set it itself.
class LogoTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A null built-in picture would equal a null LogoPicture, and the fallback tests would then
    // pass with no logo at all.
    void initTestCase() { QVERIFY(!Pactilo1024().isNull()); }

    void init() {
        QDir(dataFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(dataFolder()));
        PrintingModule::LogoPicture = solid(2, 2, qRgb(1, 2, 3));  // what start-up chose
        PrintingModule::UseDefaultLogo = false;
    }

    void customLogoIsUsed() {
        QVERIFY(solid(3, 2, qRgb(255, 0, 0)).save(dataFolder() + "/CustomLogo.png"));
        PrintingModule::CustomLogo = QStringLiteral("CustomLogo.png");
        PrintingModule::UseDefaultLogo = true;  // not this operation's business
        PrintingModule::Check4CustomLogo();
        QCOMPARE(PrintingModule::LogoPicture.size(), QSize(3, 2));
        QCOMPARE(PrintingModule::LogoPicture.pixel(1, 1), qRgb(255, 0, 0));
    }

    void otherwiseTheApplicationPicture_data() {
        QTest::addColumn<QString>("customLogo");
        // CustomLogo.png exists in this row, so the result shows that the stored name decides and
        // not the mere presence of the file.
        QTest::newRow("none stored, file present") << "";
        QTest::newRow("file removed") << "Missing.png";
        QTest::newRow("not a picture") << "Broken.png";
        // This resolves to the readable picture saved one folder up, so the name is refused for
        // leaving the data folder and not because the file is absent.
        QTest::newRow("parent folder") << "../Outside.png";
        QTest::newRow("sub-folder") << "sub/Inner.png";
        QTest::newRow("link pointing outside") << "Link.png";
        QTest::newRow("folder, not a file") << "sub";
    }
    void otherwiseTheApplicationPicture() {
        QFETCH(QString, customLogo);
        const QImage red = solid(3, 2, qRgb(255, 0, 0));
        QVERIFY(red.save(dataFolder() + "/CustomLogo.png"));
        testsupport::writeFile(dataFolder() + "/Broken.png", "this is no picture");
        QVERIFY(QDir().mkpath(dataFolder() + "/sub"));
        QVERIFY(red.save(dataFolder() + "/sub/Inner.png"));
        const QString outside = testsupport::freshDir(QStringLiteral("outside"));
        QVERIFY(red.save(outside + "/Outside.png"));
        QVERIFY(red.save(QFileInfo(dataFolder()).path() + "/Outside.png"));
        QVERIFY(QFile::link(outside + "/Outside.png", dataFolder() + "/Link.png"));

        PrintingModule::CustomLogo = customLogo;
        PrintingModule::Check4CustomLogo();
        QCOMPARE(PrintingModule::LogoPicture, Pactilo1024());
    }

    // Nothing chose a logo yet (as after the start): the first use reads the start's choice.
    void firstUseReadsTheStartLogo_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("size");
        QTest::newRow("custom logo") << QByteArray("red") << QSize(3, 2);
        QTest::newRow("no custom logo") << QByteArray() << Pactilo1024().size();
        QTest::newRow("not a picture") << QByteArray("this is no picture") << Pactilo1024().size();
    }
    void firstUseReadsTheStartLogo() {
        QFETCH(QByteArray, file);
        QFETCH(QSize, size);
        const QString path = dataFolder() + "/CustomLogo.png";
        if (file == "red")
            QVERIFY(solid(3, 2, qRgb(255, 0, 0)).save(path));
        else if (!file.isEmpty())
            testsupport::writeFile(path, file);
        Module1::PictureFolder = dataFolder();
        // The null picture makes CurrentLogo() read the folder; the 2x2 picture from init() would
        // be returned as it is.
        PrintingModule::LogoPicture = QImage();
        QCOMPARE(PrintingModule::CurrentLogo().size(), size);
        QCOMPARE(PrintingModule::LogoPicture.size(), size);
        // Read once: a later change of the file is the print settings' business.
        QFile::remove(path);
        // The file is gone by now, so the same size can only come from the picture kept in
        // LogoPicture.
        QCOMPARE(PrintingModule::CurrentLogo().size(), size);
    }

    // A logo kept at its full size by an older version passes Qt's own allocation limit when
    // read whole (12,000 x 6,000 as 32-bit pixels is 288 MB); it is read scaled and printed.
    void aLogoSavedLargerIsReadScaled_data() {
        QTest::addColumn<bool>("firstUse");
        QTest::newRow("a preview opens") << false;
        QTest::newRow("first use after the start") << true;
    }
    void aLogoSavedLargerIsReadScaled() {
        QFETCH(bool, firstUse);
        const QString path = dataFolder() + "/CustomLogo.png";
        QVERIFY(testsupport::runPythonFile(
                    QStringLiteral(PACTILO_SOURCE_DIR) + "/tests/fixtures/write_large_picture.py",
                    {path, QStringLiteral("png8"), QStringLiteral("12000"), QStringLiteral("6000"),
                     QStringLiteral("77")})
                    .ok);
        // The limit counts megabytes. If it were higher, reading the picture whole would succeed
        // and the scaled path would go untested.
        QVERIFY(QImageReader::allocationLimit() < 288);
        PrintingModule::CustomLogo = QStringLiteral("CustomLogo.png");
        Module1::PictureFolder = dataFolder();
        if (firstUse) {
            PrintingModule::LogoPicture = QImage();
            PrintingModule::CurrentLogo();
        } else {
            PrintingModule::Check4CustomLogo();
        }
        // The long side becomes 4096 and the ratio is kept: 6000 * 4096 / 12000 = 2048. The 77
        // given to the script returns as the grey value.
        QCOMPARE(PrintingModule::LogoPicture.size(), QSize(4096, 2048));
        QCOMPARE(PrintingModule::LogoPicture.pixel(2000, 1000), qRgb(77, 77, 77));
    }

    void aChosenLogoIsKept() {
        QVERIFY(solid(3, 2, qRgb(255, 0, 0)).save(dataFolder() + "/CustomLogo.png"));
        Module1::PictureFolder = dataFolder();
        QCOMPARE(PrintingModule::CurrentLogo(), solid(2, 2, qRgb(1, 2, 3)));
    }

    // With the folder gone neither an empty nor a set name changes the picture, whereas an empty
    // name with the folder present selects the built-in one.
    void missingDataFolderKeepsTheLogo() {
        QVERIFY(QDir(dataFolder()).removeRecursively());
        const QImage before = PrintingModule::LogoPicture;
        for (const QString &name : {QString(), QStringLiteral("CustomLogo.png")}) {
            PrintingModule::CustomLogo = name;
            PrintingModule::Check4CustomLogo();
            QCOMPARE(PrintingModule::LogoPicture, before);
        }
    }
};

PACTILO_TEST_CLASS(LogoTest)
#include "LogoTest.moc"
