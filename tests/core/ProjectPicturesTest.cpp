/*
 * Checks the pictures and the program icon that the accessor functions hand out: size, pixels,
 * reuse, light and dark variants, theme icons and missing files. One table of accessors feeds most
 * of the data-driven tests, and small helpers draw the expected picture from its SVG file for
 * comparison. Accessors keep a picture once it has been found, so a class sets its theme paths or
 * picture folders in initTestCase, before the first accessor call. ScaledPicturesTest starts this
 * same executable again with another scale factor and names the class to run there, because the
 * scale is fixed when the application starts.
 */
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QResource>
#include <QSet>
#include <QSvgRenderer>
#include <QtTest/QtTest>

#include "core/media/DrawnPictures.h"
#include "core/media/ProjectMedia.h"
#include "core/media/ProjectPictures.h"
#include "platform/SvgModule.h"
#include "support/TestSupport.h"

using Accessor = QPixmap (*)();
// Lets the function pointer type travel through addColumn and QFETCH. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(Accessor)

namespace {

// The name serves as the data tag and as the base name of the SVG file, so it has to match the
// file exactly. Points are device-independent: 16 points are 32 pixels at ratio 2.
struct Named {
    const char *name;
    Accessor accessor;
    int points;
};

// The pictures as the windows ask for them, with their sizes in points.
const QList<Named> &allPictures() {
// P(Plus16, 16) becomes { "Plus16", &Plus16, 16 }, so text and function cannot drift apart. The
// last entry carries its namespace in the text as well, and a file is looked up under that whole
// name.
#define P(name, points) \
    { #name, &name, points }
    static const QList<Named> list{P(BBL_27, 27),
                                   P(IBBL_27, 27),
                                   P(BWL_27, 27),
                                   P(iBWL_27, 27),
                                   P(FWR_27, 27),
                                   P(iFWR_27, 27),
                                   P(FFR_27, 27),
                                   P(iFFR_27, 27),
                                   P(ZoomMinus16, 16),
                                   P(ZoomPlus16, 16),
                                   P(VertragAdd32, 32),
                                   P(VertragCopy32, 32),
                                   P(VertragDelete32, 32),
                                   P(VertragFilter32, 32),
                                   P(VertragFilterOn32, 32),
                                   P(copy16, 16),
                                   P(Delete16, 16),
                                   P(Plus16, 16),
                                   P(Plus_w16, 16),
                                   P(Minus16, 16),
                                   P(Minus_w16, 16),
                                   P(Edit16, 16),
                                   P(edit_w16, 16),
                                   P(Attachment24, 24),
                                   P(Options24, 24),
                                   P(email24, 24),
                                   P(EmailON24, 24),
                                   P(vCard24, 24),
                                   P(vCard_on24, 24),
                                   P(DeleteContact12, 12),
                                   P(QuickLookOff24, 24),
                                   P(QuickLookOn24, 24),
                                   P(OpenURL24, 24),
                                   P(calendar32, 32),
                                   P(calendar16, 16),
                                   P(VertragAdd16, 16),
                                   P(VertragCopy16, 16),
                                   P(VertragDelete16, 16),
                                   P(Print16, 16),
                                   P(Chart16, 16),
                                   P(ChartPDF16, 16),
                                   P(ExportCSV16, 16),
                                   P(xlsx16, 16),
                                   P(ExportCSVrot16, 16),
                                   P(Backup16, 16),
                                   P(Restore16, 16),
                                   P(twitter16, 16),
                                   P(Twitter_dgrau16, 16),
                                   P(facebook16, 16),
                                   P(Facebook_dgrau16, 16),
                                   P(Edit20, 20),
                                   P(EinAusgaben32, 32),
                                   P(Einnahmen32, 32),
                                   P(Ausgaben32, 32),
                                   P(Reload32, 32),
                                   P(Print32, 32),
                                   P(Paste32, 32),
                                   P(csv32, 32),
                                   P(xlsx32, 32),
                                   P(Chart32, 32),
                                   P(PeoplesAdd32, 32),
                                   P(PeoplesAdd_w32, 32),
                                   P(PeoplesCopy32, 32),
                                   P(PeoplesCopy_w32, 32),
                                   P(PeoplesDelete32, 32),
                                   P(PeoplesDelete_w32, 32),
                                   P(Settings32, 32),
                                   P(Settings_weiss32, 32),
                                   P(Pactilo32, 32),
                                   P(calendar17_32, 32),
                                   P(SoundSettings32, 32),
                                   P(SoundON32, 32),
                                   P(SoundOFF32, 32),
                                   P(SpeakerONw32, 32),
                                   P(Speaker_w32, 32),
                                   P(CSVIcon128, 128),
                                   P(CSVIconHighlight128, 128),
                                   P(CSVIconWrong128, 128),
                                   P(AboutPactilo256, 256),
                                   P(Velmorix_white64, 64),
                                   P(ProjectPictures::Pactilo1024, 1024)};
#undef P
    return list;
}

// The row tag is the picture's name. Tests read it back with currentDataTag to find the SVG file,
// so a decorated tag would make them skip the row.
void addPictureRows() {
    QTest::addColumn<Accessor>("accessor");
    QTest::addColumn<int>("points");
    for (const Named &picture : allPictures())
        QTest::newRow(picture.name) << picture.accessor << picture.points;
}

// Only our own files, whatever icon theme the machine has.
void withoutIconTheme() {
    // Both lists have to go: QIcon searches the theme folders first and the fallback paths after
    // them. Call this before the first accessor, since a picture already taken from a theme would
    // be kept.
    QIcon::setThemeSearchPaths({testsupport::freshDir(QStringLiteral("no-icons"))});
    QIcon::setFallbackSearchPaths({});
}

// One common format with four bytes per pixel and alpha not multiplied in, so that colours and raw
// bytes of different pictures can be compared.
QImage imageOf(const QPixmap &pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Relative luminance (0 dark .. 1 light) of the drawn pixels, weighted by their cover.
double luminance(const QPixmap &pixmap) {
    // The three factors add up to 1, so opaque white gives 1. Dividing by the summed alpha takes
    // the cover out again: white at half cover gives 0.5 / 0.5 = 1. A picture with nothing drawn
    // gives -1, outside the normal range, instead of a division by zero.
    const QImage image = imageOf(pixmap);
    double sum = 0, weight = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            sum += c.alphaF() * (0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF());
            weight += c.alphaF();
        }
    }
    return weight > 0 ? sum / weight : -1;
}

// Every pixel with any alpha counts as a whole one, faint edges included: 64 such pixels of 16 x
// 16 give 0.25. The picture must not be null, because its area is the divisor.
double coverage(const QPixmap &pixmap) {
    const QImage image = imageOf(pixmap);
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += qAlpha(image.pixel(x, y)) > 0;
    return double(drawn) / (image.width() * image.height());
}

// An SVG picture as the program draws it, through its SVG module.
QImage drawSvgPicture(const QString &path, int pixels) {
    // Without the SVG module the result is a null image, which then fails the comparison in the
    // calling test.
    const SvgFunctions *svg = SvgModule::functions();
    return svg ? svg->drawPicture(path, pixels) : QImage();
}

// Looks in the resources built into the program, whatever folders setPictureFolders has named.
// Tests use the answer to tell SVG pictures from raster ones.
bool hasSvgFile(const char *name) {
    return QFileInfo(QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(name))).isFile();
}

// What the accessors handed out when they drew every SVG file themselves.
QPixmap drawnFromTheFile(const char *name, int points, int pixels) {
    QPixmap pixmap = QPixmap::fromImage(
        drawSvgPicture(QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(name)), pixels));
    // The ratio comes from whole pixels, not from the screen's scale. 27 points at 150 % are 40.5,
    // rounded to 41 pixels, so the ratio is 41 / 27, about 1.519, and the picture still measures
    // 27 points.
    pixmap.setDevicePixelRatio(qreal(pixels) / points);
    return pixmap;
}

// The same pixmap: the same pixels in the same format, for the same ratio.
void compareSamePixmap(const QPixmap &kept, const QPixmap &expected) {
    // A failed check returns from this helper only, not from the test that called it. The callers
    // therefore make it their last step. Ratio, format and size are checked one by one so that a
    // failure names what differs before the pixels are compared.
    QCOMPARE(kept.devicePixelRatio(), expected.devicePixelRatio());
    const QImage a = kept.toImage();
    const QImage b = expected.toImage();
    QCOMPARE(a.format(), b.format());
    QCOMPARE(a.size(), b.size());
    QVERIFY(a == b);
}

// The tests of missing pictures copy this text into their own folder. A file that cannot be opened
// gives an empty array.
QByteArray svgText(const char *name) {
    QFile file(QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class ProjectPicturesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { withoutIconTheme(); }

    void everyPictureAtItsSizeAndKept_data() { addPictureRows(); }
    void everyPictureAtItsSizeAndKept() {
        QFETCH(Accessor, accessor);
        QFETCH(int, points);
        const QPixmap first = accessor();
        QVERIFY(!first.isNull());
        QCOMPARE(first.deviceIndependentSize(), QSizeF(points, points));
        // At 16 x 16 pixels the limit is 5.12, so at least 6 pixels must be drawn.
        QVERIFY2(coverage(first) > 0.02, "the picture draws next to nothing");
        // Equal cache keys mean that both pixmaps share the same data, so the second call did not
        // draw the picture again.
        const QPixmap second = accessor();
        QCOMPARE(second.cacheKey(), first.cacheKey());
    }

    void everyAccessorHasItsOwnPicture() {
        // Maps the content to the first picture that had it, so the failure message can name both.
        // The width goes in front of the raw bytes to make the picture's shape part of the key.
        QHash<QByteArray, QString> seen;
        for (const Named &picture : allPictures()) {
            const QImage image = imageOf(picture.accessor());
            const QByteArray content =
                QByteArray::number(image.width()) +
                QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
            QVERIFY2(!seen.contains(content),
                     qPrintable(QStringLiteral("%1 looks like %2")
                                    .arg(QLatin1String(picture.name), seen.value(content))));
            seen.insert(content, QLatin1String(picture.name));
        }
    }

    void appearanceVariants_data() {
        QTest::addColumn<Accessor>("forLight");
        QTest::addColumn<Accessor>("forDark");
        QTest::newRow("Plus") << &Plus16 << &Plus_w16;
        QTest::newRow("Minus") << &Minus16 << &Minus_w16;
        QTest::newRow("Edit") << &Edit16 << &edit_w16;
        QTest::newRow("PeoplesAdd") << &PeoplesAdd32 << &PeoplesAdd_w32;
        QTest::newRow("PeoplesCopy") << &PeoplesCopy32 << &PeoplesCopy_w32;
        QTest::newRow("PeoplesDelete") << &PeoplesDelete32 << &PeoplesDelete_w32;
        QTest::newRow("Settings") << &Settings32 << &Settings_weiss32;
        QTest::newRow("sound on") << &SoundON32 << &SpeakerONw32;
        QTest::newRow("sound off") << &SoundOFF32 << &Speaker_w32;
        // "_dgrau" is the light-appearance variant; the plain name serves the dark one.
        QTest::newRow("Twitter") << &Twitter_dgrau16 << &twitter16;
        QTest::newRow("Facebook") << &Facebook_dgrau16 << &facebook16;
    }
    void appearanceVariants() {
        QFETCH(Accessor, forLight);
        QFETCH(Accessor, forDark);
        // The picture for a light window has dark strokes and the other way round, so forLight is
        // the one that must measure dark. The gap between 0.45 and 0.6 keeps a medium grey from
        // passing as either.
        const double dark = luminance(forLight());
        const double light = luminance(forDark());
        QVERIFY2(dark < 0.45, qPrintable(QString::number(dark)));
        QVERIFY2(light > 0.6, qPrintable(QString::number(light)));
    }

    void whiteMarkIsWhite() { QVERIFY(luminance(Velmorix_white64()) > 0.8); }

    // The build drew every SVG picture at the ratios 1 and 2 pixel for pixel as the program
    // draws it, and the program reads those pixels in place.
    void drawnAheadAsTheProgramDraws_data() { addPictureRows(); }
    void drawnAheadAsTheProgramDraws() {
        QFETCH(Accessor, accessor);
        QFETCH(int, points);
        const char *name = QTest::currentDataTag();
        if (!hasSvgFile(name))
            QSKIP("a raster picture");
        // The resource is opened here for its address range, which is needed further down. It must
        // be uncompressed, since compressed data would first be unpacked into another buffer and
        // the pixels could not be used where they lie.
        const QResource file(QString::fromLatin1(DrawnPictures::ResourcePath));
        QVERIFY(file.isValid());
        QCOMPARE(file.compressionAlgorithm(), QResource::NoCompression);
        for (const int scale : {1, 2}) {
            // The second argument is the scale, not a size: for a picture of 27 points, scale 2
            // has to give 54 x 54 pixels.
            const QImage drawn = DrawnPictures::find(name, scale);
            QVERIFY(!drawn.isNull());
            const QImage expected = drawSvgPicture(
                QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(name)), points * scale);
            QCOMPARE(drawn.format(), QImage::Format_ARGB32_Premultiplied);
            // The format is checked apart from the pixels because a picture in another format
            // would have to be converted before use.
            QCOMPARE(drawn.format(), expected.format());
            QCOMPARE(drawn.size(), expected.size());
            QVERIFY2(drawn == expected, "other pixels than the program draws");
            // A pixel address inside the resource shows that the image wraps those bytes and holds
            // no copy. constBits is needed here, because bits could detach the image and move it
            // to memory of its own.
            const uchar *begin = file.data();
            QVERIFY(drawn.constBits() >= begin && drawn.constBits() < begin + file.size());
        }
        // At this ratio the accessor hands out that drawing.
        compareSamePixmap(accessor(), drawnFromTheFile(name, points, points));
    }

    // The program icon's files as QIcon::addFile reads them.
    void programIconFilesReadAhead() {
        for (const int size : PactiloIconSizeList) {
            const QString file = QStringLiteral("Pactilo%1.png").arg(size);
            // Icon files are found under their full name with the extension and at scale 1,
            // whereas SVG pictures go by their bare name.
            const QImage drawn = DrawnPictures::find(qPrintable(file), 1);
            QImage expected;
            // The reader hands over the image as the file holds it, so format and colour space can
            // be compared too. Equal pixel values in another colour space would not mean the same
            // colours.
            QVERIFY(QImageReader(QStringLiteral(":/icons/") + file).read(&expected));
            QCOMPARE(drawn.format(), expected.format());
            QCOMPARE(drawn.colorSpace(), expected.colorSpace());
            QVERIFY2(drawn == expected, qPrintable(file));
        }
    }

    // Every picture above came drawn by the build: none from its SVG file.
    void noPictureDrawnFromItsFile() { QCOMPARE(ProjectPictures::svgPicturesDrawn(), 0); }
};

// Its own process: the pictures are kept per run, here looked for in a folder the test fills.
class MissingPictureTest : public QObject {
    Q_OBJECT
    QString folder;

private Q_SLOTS:
    void initTestCase() {
        withoutIconTheme();
        folder = testsupport::freshDir(QStringLiteral("pictures"));
        // From here on the accessors find only what a test has written to this folder, which
        // starts out empty. The SVG texts that the tests write there still come from the built-in
        // resources.
        ProjectPictures::setPictureFolders({folder});
    }

    void missingPictureIsLookedForAgain() {
        // Asked twice so that a null result kept from the first call would show: only pictures
        // that were found may be kept.
        QVERIFY(Plus16().isNull());
        QVERIFY(Plus16().isNull());
        // Names are exact: another case is another picture.
        testsupport::writeFile(folder + QStringLiteral("/plus16.svg"), svgText("Plus16"));
        QVERIFY(Plus16().isNull());
        testsupport::writeFile(folder + QStringLiteral("/Plus16.svg"), svgText("Plus16"));
        // The pixmap is held until the end of the test, so that its key can be compared after the
        // file is gone.
        const QPixmap found = Plus16();
        QVERIFY(!found.isNull());
        QCOMPARE(found.deviceIndependentSize(), QSizeF(16, 16));
        // Kept: the file is not read again.
        QVERIFY(QFile::remove(folder + QStringLiteral("/Plus16.svg")));
        QCOMPARE(Plus16().cacheKey(), found.cacheKey());
    }

    void unreadablePictureIsTriedAgain() {
        testsupport::writeFile(folder + QStringLiteral("/Minus16.svg"), "<svg broken");
        // Has to come before the call that warns. The test also fails if no warning naming the
        // picture appears, so a broken file cannot pass unnoticed.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Minus16")));
        QVERIFY(Minus16().isNull());
        testsupport::writeFile(folder + QStringLiteral("/Minus16.svg"), svgText("Minus16"));
        // The failed attempt must leave nothing behind, or the repaired file would not be read.
        QVERIFY(!Minus16().isNull());
    }

    void rasterPictureKeepsItsSize_data() {
        QTest::addColumn<int>("filePixels");
        QTest::newRow("larger file") << 64;
        QTest::newRow("smaller file") << 8;
    }
    void rasterPictureKeepsItsSize() {
        QFETCH(int, filePixels);
        // Each row asks for a picture not asked for before.
        const bool larger = filePixels > 16;
        const QString name = larger ? QStringLiteral("Edit16") : QStringLiteral("edit_w16");
        QImage image(filePixels, filePixels, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
        const QPixmap picture = larger ? Edit16() : edit_w16();
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.deviceIndependentSize(), QSizeF(16, 16));
        // Pixel (8, 8) lies outside an 8-pixel image. The small file must therefore have been
        // enlarged; giving it a ratio of 0.5 would yield the right size in points but no such
        // pixel.
        QCOMPARE(imageOf(picture).pixelColor(8, 8), QColor(Qt::red));
    }
};

// Its own process: a small icon theme that has some of the freedesktop names, each a 16-pixel
// icon with a magenta square in its middle.
class ThemePicturesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The index file and the icons are written before the theme is named, so that they are there
    // when QIcon loads it.
    void initTestCase() {
        const QString root = testsupport::freshDir(QStringLiteral("icons"));
        testsupport::writeFile(root + QStringLiteral("/probe/index.theme"),
                               "[Icon Theme]\nName=probe\nDirectories=16x16/actions\n\n"
                               "[16x16/actions]\nSize=16\nContext=Actions\nType=Fixed\n");
        QImage square(16, 16, QImage::Format_ARGB32);
        square.fill(Qt::transparent);
        QVERIFY(QDir().mkpath(root + QStringLiteral("/probe/16x16/actions")));
        // The square covers pixels 4 to 11 both ways: the centre is magenta and the border stays
        // transparent, and the tests rely on both. The temporary painter ends with this statement,
        // before the image is saved.
        QPainter(&square).fillRect(4, 4, 8, 8, Qt::magenta);
        // "zoom-out" is left out on purpose, so that one picture has to fall back on its own file.
        // "list-add" is present, yet Plus16 must not use it.
        for (const char *icon : {"go-next", "document-print", "list-add", "zoom-in"})
            QVERIFY(square.save(
                root + QStringLiteral("/probe/16x16/actions/%1.png").arg(QLatin1String(icon))));
        QIcon::setThemeSearchPaths({root});
        QIcon::setFallbackSearchPaths({});
        QIcon::setThemeName(QStringLiteral("probe"));
        // Stops here if the theme was not loaded. Otherwise the rows that expect a theme icon
        // would fail without showing why.
        QVERIFY(QIcon::hasThemeIcon(QStringLiteral("go-next")));
    }

    void themeIconsStandInAtThePictureSize_data() {
        QTest::addColumn<Accessor>("accessor");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("fromTheme");
        // The theme offers 16 pixels and the accessor promises 27 points, so the icon has to be
        // brought to the larger size.
        QTest::newRow("next page, larger than the theme has") << &FWR_27 << 27 << true;
        QTest::newRow("print menu") << &Print16 << 16 << true;
        QTest::newRow("print toolbar") << &Print32 << 32 << true;
        QTest::newRow("zoom in") << &ZoomPlus16 << 16 << true;
        QTest::newRow("theme lacks it") << &ZoomMinus16 << 16 << false;
        QTest::newRow("light and dark variants stay ours") << &Plus16 << 16 << false;
    }
    void themeIconsStandInAtThePictureSize() {
        QFETCH(Accessor, accessor);
        QFETCH(int, points);
        QFETCH(bool, fromTheme);
        const QPixmap picture = accessor();
        QCOMPARE(picture.deviceIndependentSize(), QSizeF(points, points));
        const QImage image = imageOf(picture);
        const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
        // Works both ways: rows marked true must show the theme's magenta in the middle, and rows
        // marked false must not.
        QCOMPARE(middle == QColor(Qt::magenta), fromTheme);
    }

    void mouseOverLookPutsThemeIconOnAPlate() {
        const QImage normal = imageOf(FWR_27());
        const QImage over = imageOf(iFWR_27());
        QCOMPARE(over.size(), normal.size());
        QCOMPARE(over.pixelColor(over.width() / 2, over.height() / 2), QColor(Qt::magenta));
        // For 27 pixels this is the point (3, 13), at half height near the left edge. The enlarged
        // square begins at about 27 * 4 / 16 = 6.75, so the point is clear in the normal picture,
        // and cover there in the other one can only come from the plate.
        const QPoint nearCorner(over.width() / 8, over.height() / 2);
        QCOMPARE(normal.pixelColor(nearCorner).alpha(), 0);
        QVERIFY(over.pixelColor(nearCorner).alpha() > 0);
    }
};

// Run by ScaledPicturesTest in a process at twice the scale; not a ctest entry of its own.
class SharpPicturesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        withoutIconTheme();
        // Makes sure that the scale factor set by the parent process has arrived; at ratio 1 the
        // checks below would be meaningless.
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
    }

    void picturesHaveThePixelsOfTheScreen_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Accessor>("accessor");
        QTest::addColumn<int>("points");
        // Fills its own rows instead of using addPictureRows, because the test takes the picture's
        // name as a column too.
        for (const Named &picture : allPictures()) {
            QTest::newRow(picture.name)
                << QString::fromLatin1(picture.name) << picture.accessor << picture.points;
        }
    }
    void picturesHaveThePixelsOfTheScreen() {
        QFETCH(QString, name);
        QFETCH(Accessor, accessor);
        QFETCH(int, points);
        const QPixmap picture = accessor();
        QCOMPARE(picture.deviceIndependentSize(), QSizeF(points, points));
        // Reads the file with Qt's own renderer and not through the program's SVG module, so the
        // sharpness check does not rest on the code that made the picture.
        QSvgRenderer file(QStringLiteral(":/pictures/%1.svg").arg(name));
        if (!file.isValid()) {
            // The raster product picture is not blown up beyond its own 1024 pixels.
            QCOMPARE(picture.width(), 1024);
            return;
        }
        QCOMPARE(picture.devicePixelRatio(), 2.0);
        QCOMPARE(picture.size(), QSize(2 * points, 2 * points));

        // Drawn at full resolution, not a half-size picture enlarged.
        auto render = [&file](int pixels) {
            QImage image(pixels, pixels, QImage::Format_ARGB32);
            // A new QImage has undefined content, so it is cleared before anything is drawn over
            // it.
            image.fill(Qt::transparent);
            QPainter painter(&image);
            file.render(&painter, QRectF(0, 0, pixels, pixels));
            return image;
        };
        const QImage sharp = render(2 * points);
        // The counterexample: for 27 points, a drawing of 27 pixels blown up to 54. A picture made
        // that way has the right size but soft edges.
        const QImage enlarged =
            render(points).scaled(sharp.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Mean difference in alpha per pixel, on a scale from 0 to 255; colour is left out. If 256
        // of 1024 pixels differ by 4, the result is 1. Both images must have the same size,
        // because b is read at the coordinates of a.
        auto distance = [](const QImage &a, const QImage &b) {
            qint64 sum = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x)
                    sum += qAbs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y)));
            return double(sum) / (a.width() * a.height());
        };
        const QImage kept = imageOf(picture);
        QVERIFY(distance(kept, sharp) < 0.5);
        // Being close to the sharp drawing is not enough, since a picture of plain shapes could be
        // close to both. The enlarged one must be further away by a clear margin.
        QVERIFY(distance(kept, enlarged) > distance(kept, sharp) + 0.5);
        // Pixel for pixel what the program drew from the file at this ratio.
        compareSamePixmap(picture, drawnFromTheFile(qPrintable(name), points, 2 * points));
    }

    // Qt Test runs the slots in the order they are declared, so this count covers the accessors
    // called above. Moved to the front, it would prove nothing.
    void noPictureDrawnFromItsFile() { QCOMPARE(ProjectPictures::svgPicturesDrawn(), 0); }

    // The deferred program icon draws as the icon of its files does, at this ratio too.
    void programIconAsItsFiles() {
        QIcon files;
        for (const int size : PactiloIconSizeList)
            files.addFile(QStringLiteral(":/icons/Pactilo%1.png").arg(size), QSize(size, size));
        const QIcon icon = PactiloIcon();
        // At this ratio the sizes ask for 32 to 256 pixels. QIcon may hand out fewer pixels than
        // asked for, so the ratio is compared as well as the image.
        for (const int size : {16, 20, 24, 32, 48, 64, 100, 128}) {
            const QPixmap a = icon.pixmap(QSize(size, size));
            const QPixmap b = files.pixmap(QSize(size, size));
            QCOMPARE(a.devicePixelRatio(), b.devicePixelRatio());
            QCOMPARE(a.toImage(), b.toImage());
        }
    }
};

// Run by ScaledPicturesTest in a process at 150 %; not a ctest entry of its own. The build drew
// nothing for this ratio: the pictures are drawn from their files, as ever.
class OtherRatioPicturesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        withoutIconTheme();
        // Guards the rows below: at ratio 1 or 2 the pictures would come drawn ahead and the count
        // would not move.
        QCOMPARE(qApp->devicePixelRatio(), 1.5);
    }

    void picturesDrawnFromTheirFiles_data() { addPictureRows(); }
    void picturesDrawnFromTheirFiles() {
        QFETCH(Accessor, accessor);
        QFETCH(int, points);
        const char *name = QTest::currentDataTag();
        if (!hasSvgFile(name))
            QSKIP("a raster picture");
        // The counter runs on for the whole process, so only the step around this one accessor
        // call is checked. It rises by one because each row asks for a picture not asked for
        // before; a kept picture would leave it unchanged.
        const int before = ProjectPictures::svgPicturesDrawn();
        const QPixmap picture = accessor();
        QCOMPARE(ProjectPictures::svgPicturesDrawn(), before + 1);
        // Rounds to whole pixels as the accessor must: 16 points give 24 pixels, 27 points give
        // 41.
        compareSamePixmap(picture, drawnFromTheFile(name, points, qRound(points * 1.5)));
    }
};

// Each slot runs one test class in a child process and passes or fails with it.
class ScaledPicturesTest : public QObject {
    Q_OBJECT

    static void runAtScale(const QString &scale, const QString &testClass) {
        QProcess child;
        // Starts from a copy of the current environment, because setProcessEnvironment replaces
        // all of it and the child would otherwise lose variables such as its library paths.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
        // The offscreen platform lets the child run without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        // Puts error output and normal output in one stream, so that readAll below returns both
        // for the failure message.
        child.setProcessChannelMode(QProcess::MergedChannels);
        // The child is this same executable, and its only argument is the name of the class to
        // run.
        child.start(QCoreApplication::applicationFilePath(), {testClass});
        // Waits two minutes at most. If the time runs out the check fails, and the QProcess
        // destructor then kills the child.
        QVERIFY(child.waitForFinished(120000));
        const QByteArray output = child.readAll();
        // Both conditions are needed, as the exit code means nothing after a crash. The child's
        // whole output becomes the message, so its failed checks can be read in the parent's log.
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 output.constData());
    }

private Q_SLOTS:
    void picturesAreSharpAtTwiceTheScale() {
        runAtScale(QStringLiteral("2"), QStringLiteral("SharpPicturesTest"));
    }
    void picturesAtOtherScalesAreDrawnFromTheirFiles() {
        runAtScale(QStringLiteral("1.5"), QStringLiteral("OtherRatioPicturesTest"));
    }
};

PACTILO_TEST_CLASS(ProjectPicturesTest)
PACTILO_TEST_CLASS(MissingPictureTest)
PACTILO_TEST_CLASS(ThemePicturesTest)
PACTILO_TEST_CLASS(ScaledPicturesTest)
static testsupport::Registrar sharpPicturesRegistrar("SharpPicturesTest", [] {
    // Creates the object only when the class is asked for by name.
    return std::unique_ptr<QObject>(new SharpPicturesTest);
});
// The name must equal the text that runAtScale passes to the child, or the class will not be found
// there.
static testsupport::Registrar otherRatioPicturesRegistrar("OtherRatioPicturesTest", [] {
    return std::unique_ptr<QObject>(new OtherRatioPicturesTest);
});
#include "ProjectPicturesTest.moc"
