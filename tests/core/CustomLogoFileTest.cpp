// The logo fit rule and the custom logo file as another program reads it.
#include <QBuffer>
#include <QImageWriter>
#include <QStandardPaths>
#include <QtTest/QtTest>

#include "core/Failure.h"
#include "core/Logo.h"
#include "core/Module1.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

// Mode, size and the pixel at (0, 0) as Pillow reads the file, and the PNG header fields.
QStringList readWithPillow(const QString &path) {
    // IHDR data starts at byte 16 of a PNG, after the 8-byte signature and the chunk's length and
    // type. Width and height fill bytes 16 to 23, so 24 is the bit depth, 25 the colour type and
    // 28 the interlace method. The blanks that print puts between its values are what split cuts
    // at; a pixel with alpha would give one entry more.
    return testsupport::readWithPillow(
               path, QStringLiteral("raw = open(sys.argv[1], 'rb').read()\n"
                                    "print(im.mode, im.size[0], im.size[1], *im.getpixel((0, 0)),"
                                    " raw[24], raw[25], raw[28])"))
        .split(QLatin1Char(' '));
}

// A file that cannot be opened gives an empty array, which fails a comparison with the bytes of a
// real PNG.
QByteArray bytesOf(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// The tests that save share the global Module1::PictureFolder, under which WriteCustomLogo puts
// CustomLogo.png. They then judge the file from outside: through Pillow, byte for byte, or by what
// is left in the folder.
class CustomLogoFileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test and each data row, so no logo from an earlier row is
    // found and the folder that noDataFolderIsAFailure clears is set again.
    void init() { Module1::PictureFolder = testsupport::freshDir(QStringLiteral("data")); }

    // The expected values follow one rule: scale by 128 over the longer side if that side exceeds
    // 128, never enlarge, then centre. The corner is cut to a whole point, the size is not. For
    // 300 x 200 the height is 85.33 and (128 - 85.33) / 2 = 21.33 gives y = 21.
    void fit_data() {
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("128 x 128") << QSizeF(128, 128) << QRectF(0, 0, 128, 128);
        QTest::newRow("127 x 127, half point cut") << QSizeF(127, 127) << QRectF(0, 0, 127, 127);
        QTest::newRow("64 x 32") << QSizeF(64, 32) << QRectF(32, 48, 64, 32);
        QTest::newRow("100 x 50") << QSizeF(100, 50) << QRectF(14, 39, 100, 50);
        // Both margins end in a half: 27 / 2 = 13.5 becomes 13 and 77 / 2 = 38.5 becomes 38.
        QTest::newRow("101 x 51") << QSizeF(101, 51) << QRectF(13, 38, 101, 51);
        QTest::newRow("256 x 128") << QSizeF(256, 128) << QRectF(0, 32, 128, 64);
        QTest::newRow("300 x 200") << QSizeF(300, 200) << QRectF(0, 21, 128, 200 * 128.0 / 300);
        QTest::newRow("64 x 300") << QSizeF(64, 300) << QRectF(50, 0, 64 * 128.0 / 300, 128);
        QTest::newRow("100 x 300") << QSizeF(100, 300) << QRectF(42, 0, 100 * 128.0 / 300, 128);
        // The height would fit, but it shrinks with the width to 9.92; the margin of 59.04 is cut
        // to 59.
        QTest::newRow("129 x 10, only too wide")
            << QSizeF(129, 10) << QRectF(0, 59, 128, 10 * 128.0 / 129);
    }
    void fit() {
        QFETCH(QSizeF, picture);
        QFETCH(QRectF, expected);
        const QRectF got = PrintingModule::LogoFit(QSizeF(128, 128), picture);
        QCOMPARE(got.x(), expected.x());
        QCOMPARE(got.y(), expected.y());
        // Scaled sides are fractions whose last bits depend on the order of multiplying and
        // dividing, hence the tolerant comparison.
        QVERIFY(qFuzzyCompare(got.width(), expected.width()));
        QVERIFY(qFuzzyCompare(got.height(), expected.height()));
    }

    // Transparency is dropped; the file keeps the picture's own size.
    void savedFileIsTruecolourWithoutAlpha() {
        QImage picture(300, 170, QImage::Format_ARGB32);
        picture.fill(qRgba(10, 200, 30, 255));
        // One fully transparent pixel gives the alpha channel something to lose. It lies away from
        // (0, 0), where readWithPillow takes its colour.
        picture.setPixel(5, 5, qRgba(0, 0, 0, 0));
        QString error;
        QVERIFY(PrintingModule::WriteCustomLogo(picture, &error));
        // In a PNG, colour type 2 is truecolour without alpha, and interlace 0 means none.
        const QStringList read = readWithPillow(Module1::PictureFolder + "/CustomLogo.png");
        // mode, width, height, r, g, b, bit depth, colour type, interlace
        QCOMPARE(read, (QStringList{"RGB", "300", "170", "10", "200", "30", "8", "2", "0"}));
    }

    // The file holds what the PNG writer makes of the picture converted to RGB888: colours
    // kept under any alpha, resolution, offset and texts included.
    void savedFileIsThePictureConvertedToRgb_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("withMetadata");
        QTest::newRow("ARGB32") << int(QImage::Format_ARGB32) << false;
        QTest::newRow("ARGB32 with resolution, offset, text") << int(QImage::Format_ARGB32) << true;
        QTest::newRow("RGB32 with resolution, offset, text") << int(QImage::Format_RGB32) << true;
        QTest::newRow("premultiplied ARGB32") << int(QImage::Format_ARGB32_Premultiplied) << false;
        QTest::newRow("RGBA8888") << int(QImage::Format_RGBA8888) << true;
    }
    void savedFileIsThePictureConvertedToRgb() {
        QFETCH(int, format);
        QFETCH(bool, withMetadata);
        // With 256 rows and alpha set to y, every alpha from 0 to 255 occurs; x * 7 reaches 252
        // and stays within a byte. At 37 pixels an RGB888 line has 111 bytes and is padded to 112,
        // so code that ignores the line padding would show.
        QImage source(37, 256, QImage::Format_ARGB32);
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                source.setPixel(x, y, qRgba(x * 7, 255 - y, (x * y) & 255, y));
        // The reference below is made from this picture, not from source: premultiplying rounds
        // colours and loses them altogether in row 0, where alpha is 0.
        QImage picture = source.convertToFormat(QImage::Format(format));
        if (withMetadata) {
            picture.setDotsPerMeterX(3000);
            picture.setDotsPerMeterY(4500);
            picture.setOffset(QPoint(3, 4));
            picture.setText(QStringLiteral("Description"), QStringLiteral("Logo & more"));
        }
        // The reference is encoded in memory by Qt's PNG writer with its default settings. The
        // byte comparison holds only as long as WriteCustomLogo encodes the same way.
        QBuffer expected;
        expected.open(QIODevice::WriteOnly);
        QVERIFY(
            QImageWriter(&expected, "png").write(picture.convertToFormat(QImage::Format_RGB888)));
        QString error;
        QVERIFY(PrintingModule::WriteCustomLogo(picture, &error));
        QCOMPARE(bytesOf(Module1::PictureFolder + "/CustomLogo.png"), expected.data());
        QImage read(Module1::PictureFolder + "/CustomLogo.png");
        QVERIFY(!read.hasAlphaChannel());
        // For ARGB32 this pixel is (70, 155, 232) with alpha 100, as 10 * 100 & 255 is 232. The
        // colour must come back as it was, not blended with a background.
        QCOMPARE(read.pixel(10, 100),
                 picture.convertToFormat(QImage::Format_RGB888).pixel(10, 100));
        QCOMPARE(read.text(QStringLiteral("Description")),
                 withMetadata ? QStringLiteral("Logo & more") : QString());
    }

    void failedSaveKeepsTheOldFile_data() {
        QTest::addColumn<bool>("folderAtFileName");
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("a folder stands at the file's name") << true << false;
        QTest::newRow("the encoder fails over an existing logo") << false << false;
        QTest::newRow("the disk fills over an existing logo") << false << true;
    }
    void failedSaveKeepsTheOldFile() {
        QFETCH(bool, folderAtFileName);
        QFETCH(bool, diskFull);
        const QString path = Module1::PictureFolder + "/CustomLogo.png";
        QByteArray before;
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        if (folderAtFileName) {
            QVERIFY(QDir().mkpath(path));
        } else {
            // Differs from the new picture in size and colour, so an overwritten file could not
            // have the same bytes.
            QImage old(4, 4, QImage::Format_RGB32);
            old.fill(Qt::red);
            QVERIFY(old.save(path));
            before = bytesOf(path);
            if (!diskFull)
                picture = QImage();  // nothing the PNG encoder can write
        }
        QString error;
        // Starts as true, so the test also fails if the lambda is never run.
        bool written = true;
        // Wrapped in a lambda so that the same call can run directly or inside FailingTarget,
        // which simulates the full disk around it.
        const auto save = [&] { written = PrintingModule::WriteCustomLogo(picture, &error); };
        if (diskFull)
            testsupport::FailingTarget(testsupport::FailingTarget::Fault::DiskFull,
                                       QStringLiteral("unused"))
                .save(save);
        else
            save();
        QVERIFY(!written);
        QVERIFY(!error.isEmpty());
        if (folderAtFileName)
            QVERIFY(QFileInfo(path).isDir());
        else
            QCOMPARE(bytesOf(path), before);
        // No temporary file is left behind.
        QCOMPARE(QDir(Module1::PictureFolder).entryList(QDir::Files | QDir::NoDotAndDotDot).size(),
                 folderAtFileName ? 0 : 1);
    }

    // With an empty folder, plain joining would give /CustomLogo.png at the root of the file
    // system; an exception is expected instead of a path.
    void noDataFolderIsAFailure() {
        Module1::PictureFolder.clear();
        QVERIFY_THROWS_EXCEPTION(PactiloError, PrintingModule::CustomLogoPath());
    }
};

PACTILO_TEST_CLASS(CustomLogoFileTest)
#include "CustomLogoFileTest.moc"
