// Logo files of every picture type the drop takes, written by Pillow and read back by us.
#include <QtTest/QtTest>

#include "controls/FileTypes.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

// A 30 x 20 picture of one colour (or grey) in the format, written by Pillow.
bool writeWithPillow(const QString &path, const QString &format, const QString &mode) {
    // The script gets path, format and mode as sys.argv[1] to [3]. An alpha of 255 is opaque, so
    // the RGBA picture has to read back with the same colour as the RGB one. A mode missing from
    // the table makes the script fail, and the result is false.
    return testsupport::runPython(
               QStringLiteral("import sys\nfrom PIL import Image\n"
                              "mode = sys.argv[3]\n"
                              "colour = {'RGB': (200, 40, 10), 'RGBA': (200, 40, 10, 255),"
                              " 'L': 90}[mode]\n"
                              "Image.new(mode, (30, 20), colour).save(sys.argv[1], sys.argv[2])"),
               {path, format, mode}, 30000)
        .ok;
}

}  // namespace

class DroppedPictureFormatsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The reader is used only after the picture types have been built.
    void initTestCase() { PictureFileTypes::init(); }

    void reads_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QRgb>("pixel");
        QTest::newRow("JPEG 2000 (JP2)") << "logo.jp2"
                                         << "JPEG2000"
                                         << "RGB" << qRgb(200, 40, 10);
        QTest::newRow("JPEG 2000 with alpha") << "alpha.jp2"
                                              << "JPEG2000"
                                              << "RGBA" << qRgb(200, 40, 10);
        // A grey picture has one channel, and reading has to spread it over all three: 90 becomes
        // (90, 90, 90).
        QTest::newRow("JPEG 2000 grey") << "grey.jp2"
                                        << "JPEG2000"
                                        << "L" << qRgb(90, 90, 90);
        QTest::newRow("TIFF") << "logo.tif"
                              << "TIFF"
                              << "RGB" << qRgb(200, 40, 10);
        QTest::newRow("BMP") << "logo.bmp"
                             << "BMP"
                             << "RGB" << qRgb(200, 40, 10);
    }
    void reads() {
        QFETCH(QString, name);
        QFETCH(QString, format);
        QFETCH(QString, mode);
        QFETCH(QRgb, pixel);
        const QString path = testsupport::freshDir(QStringLiteral("formats")) + "/" + name;
        // A failed write fails the row instead of skipping it, so these tests need a Python with
        // Pillow that can write each format.
        QVERIFY(writeWithPillow(path, format, mode));
        QString refusal;
        const QImage picture = PictureFileTypes::ReadDroppedPicture(path, &refusal);
        // A picture that was read must leave no refusal text behind.
        QCOMPARE(refusal, QString());
        QCOMPARE(picture.size(), QSize(30, 20));
        // The mask drops the alpha byte, so only red, green and blue count. They are compared
        // exactly, at the middle of the picture, so a format that altered the colour slightly
        // would fail.
        QCOMPARE(picture.pixel(15, 10) & 0xFFFFFF, pixel & 0xFFFFFF);
    }

    // The file exists and has content, yet it has to be refused with a null image and a message.
    // The message names the file alone, without its folder.
    void pictStaysRefused() {
        const QString path = testsupport::freshDir(QStringLiteral("pict")) + "/old.pict";
        testsupport::writeFile(path, QByteArray(512, '\0') + "PICT data");
        QString refusal;
        QVERIFY(PictureFileTypes::ReadDroppedPicture(path, &refusal).isNull());
        QCOMPARE(refusal, QStringLiteral("This file is not an image file:\n\nold.pict"));
    }
};

PACTILO_TEST_CLASS(DroppedPictureFormatsTest)
#include "DroppedPictureFormatsTest.moc"
