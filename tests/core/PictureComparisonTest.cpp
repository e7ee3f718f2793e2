// The comparison the picture tests share: the rounding of another processor's conversion code
// passes, a wrong, shifted or mis-scaled picture does not.
#include <QPainter>
#include <QtTest/QtTest>

#include "core/media/ProjectMedia.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

namespace {

// Opaque, translucent, nearly clear and clear columns, in colours that differ at every pixel.
QImage sample() {
    QImage picture(6, 4, QImage::Format_ARGB32);
    // One alpha for each column. The colour formulas stay within 0 to 255 for this size: red
    // reaches 230 and blue falls to 45, so a larger picture would need other factors.
    const int alphas[] = {255, 255, 0x66, 0x66, 3, 0};
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba(30 + 40 * x, 60 * y, 200 - 25 * x - 10 * y, alphas[x]));
    return picture;
}

// Takes the picture by value, so setPixel() detaches the copy and the caller's picture stays as it
// was.
QImage withPixel(QImage picture, int x, int y, QRgb value) {
    picture.setPixel(x, y, value);
    return picture;
}

QImage oneStraightPixel(QRgb value) {
    QImage picture(1, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, value);
    return picture;
}

// Every colour value a premultiplied round trip can give back, rounded down (or up) from the
// exact value wherever that lies between two: one processor's code rounds the one way, another's
// the other.
QImage roundTripsRounded(bool up) {
    // The column is the premultiplied value and the row is the alpha. Pixels right of the diagonal
    // stay clear, because a premultiplied value cannot exceed its alpha.
    QImage picture(256, 255, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    // Alpha 0 would divide by zero, and at 255 the round trip is exact, so both are left out.
    for (int alpha = 1; alpha < 255; ++alpha) {
        for (int value = 0; value <= alpha; ++value) {
            const int exact = value * 255;
            // For alpha 102 and value 11, 11 * 255 / 102 is 27.5, which gives 27 rounded down and
            // 28 rounded up.
            const int back = std::min(255, exact / alpha + (up && exact % alpha ? 1 : 0));
            // Blue runs against red and green, so a value rounded up there is one step lower here
            // and both directions are compared in one pixel.
            picture.setPixel(value, alpha, qRgba(back, back, 255 - back, alpha));
        }
    }
    return picture;
}

// The strip the picture moves away from stays clear, and what passes the opposite edge is cut off.
// The unnamed painter ends with its statement, before the picture is returned.
QImage shifted(const QImage &picture, int dx, int dy = 0) {
    QImage moved(picture.size(), QImage::Format_ARGB32_Premultiplied);
    moved.fill(Qt::transparent);
    QPainter(&moved).drawImage(dx, dy, picture);
    return moved;
}

// Drawn a little smaller in the same frame.
QImage shrunk(const QImage &picture) {
    QImage smaller(picture.size(), QImage::Format_ARGB32_Premultiplied);
    smaller.fill(Qt::transparent);
    QPainter g(&smaller);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    // The 6x4 sample covers 5.4 x 3.6 pixels, which leaves a partly clear edge at the right and
    // bottom.
    g.drawImage(QRectF(QPointF(0, 0), QSizeF(picture.size()) * 0.9), picture);
    return smaller;
}

}  // namespace

// The rows vary one pixel or the whole picture around sample(). Differences in translucent pixels
// are counted in premultiplied steps, of which one is allowed; opaque pixels have a tolerance of
// their own.
class PictureComparisonTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void samePicture_data() {
        QTest::addColumn<QImage>("actual");
        QTest::addColumn<QImage>("expected");
        QTest::addColumn<int>("opaqueTolerance");
        QTest::addColumn<bool>("same");
        const QImage straight = sample();
        const QImage premultiplied = straight.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QRgb translucent = straight.pixel(2, 1);
        const QRgb opaque = straight.pixel(0, 1);
        // As stored: QImage::pixel() would hand it out unpremultiplied.
        const QRgb rawTranslucent =
            reinterpret_cast<const QRgb *>(premultiplied.constScanLine(1))[2];
        // The rows below subtract up to 2 from the red byte of this raw value; a smaller red would
        // borrow from the alpha byte and change that as well.
        QVERIFY(qAlpha(rawTranslucent) == 0x66 && qRed(rawTranslucent) > 2);
        // Writes into the scan line, so the raw value is stored unchanged. scanLine() detaches the
        // copy and leaves the captured picture untouched.
        const auto premultipliedWith = [&](int x, int y, QRgb rawValue) {
            QImage picture = premultiplied;
            reinterpret_cast<QRgb *>(picture.scanLine(y))[x] = rawValue;
            return picture;
        };

        QTest::newRow("the same") << straight << straight << 0 << true;
        QTest::newRow("premultiplied against straight") << premultiplied << straight << 0 << true;
        QTest::newRow("in another format")
            << straight.convertToFormat(QImage::Format_RGBA8888) << straight << 0 << true;
        // At alpha 0x66 (102) red 0x1b (27) premultiplies to 10.8 and 0x1c (28) to 11.2; both
        // round to 11, so no difference remains.
        QTest::newRow("the round trip measured on another processor")
            << oneStraightPixel(0x661b5fbe) << oneStraightPixel(0x661c5fbe) << 0 << true;
        QTest::newRow("round trips rounded either way")
            << roundTripsRounded(false) << roundTripsRounded(true) << 0 << true;
        // With alpha 0 each colour premultiplies to 0, so the white hidden in a clear pixel does
        // not count.
        QTest::newRow("a clear pixel of another colour")
            << withPixel(straight, 5, 2, qRgba(255, 255, 255, 0)) << straight << 0 << true;
        // 0x010000 is one step of red in an ARGB value; 0x01000000 in the next row is one step of
        // alpha.
        QTest::newRow("translucent pixel a step off")
            << premultipliedWith(2, 1, rawTranslucent - 0x010000) << straight << 0 << true;
        QTest::newRow("translucent alpha a step off")
            << premultipliedWith(2, 1, rawTranslucent + 0x01000000) << straight << 0 << true;
        QTest::newRow("translucent pixel two steps off")
            << premultipliedWith(2, 1, rawTranslucent - 0x020000) << straight << 0 << false;
        // Red and blue change places: 110 and 140 premultiply to 44 and 56, which is 12 steps
        // apart and far beyond the one allowed.
        QTest::newRow("translucent pixel of another colour")
            << withPixel(straight, 2, 1,
                         qRgba(qBlue(translucent), qGreen(translucent), qRed(translucent),
                               qAlpha(translucent)))
            << straight << 0 << false;
        // Premultiplying leaves an opaque pixel exact, so rounding cannot excuse even one step of
        // blue here; the next row allows it through the opaque tolerance.
        QTest::newRow("opaque pixel a step off")
            << withPixel(straight, 0, 1, opaque + 1) << straight << 0 << false;
        QTest::newRow("opaque pixel a step off, allowed")
            << withPixel(straight, 0, 1, opaque + 1) << straight << 1 << true;
        QTest::newRow("shifted by a pixel") << shifted(straight, 1) << straight << 0 << false;
        QTest::newRow("mirrored") << straight.mirrored(true, false) << straight << 0 << false;
        QTest::newRow("drawn smaller") << shrunk(straight) << straight << 0 << false;
        QTest::newRow("another size")
            << straight.scaled(12, 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) << straight
            << 0 << false;
        QTest::newRow("nothing against a picture") << QImage() << straight << 0 << false;
    }
    void samePicture() {
        QFETCH(QImage, actual);
        QFETCH(QImage, expected);
        QFETCH(int, opaqueTolerance);
        QFETCH(bool, same);
        const QString difference =
            testsupport::pictureDifference(actual, expected, {1, opaqueTolerance});
        QVERIFY2(difference.isEmpty() == same, qPrintable(difference));
        // Swapping the two pictures must not change the verdict, so the comparison may not lean on
        // the alpha of one side.
        QCOMPARE(testsupport::pictureDifference(expected, actual, {1, opaqueTolerance}).isEmpty(),
                 same);
    }

    void differenceNamesThePixel() {
        const QImage straight = sample();
        // Both pictures come from the same sample and differ only in the blue of this pixel, 3
        // against 9, so exactly that pixel has to be named.
        QCOMPARE(testsupport::pictureDifference(withPixel(straight, 1, 3, qRgb(1, 2, 3)),
                                                withPixel(straight, 1, 3, qRgb(1, 2, 9))),
                 QStringLiteral("pixel 1,3: ff010203 against ff010209 (premultiplied)"));
        QCOMPARE(testsupport::pictureDifference(straight, straight.copy(0, 0, 6, 3)),
                 QStringLiteral("size 6x4 against 6x3"));
    }

    // The program icon against the large picture scaled down, as the window icon test compares
    // them: its own file is the same picture at every size, a file shifted by a pixel, turned
    // round or drawn smaller is not, at 256 pixels too.
    void scaledPictureTellsTheIconFromAShiftedOne_data() {
        QTest::addColumn<int>("size");
        for (const int size : PactiloIconSizes())
            QTest::addRow("%d", size) << size;
    }
    void scaledPictureTellsTheIconFromAShiftedOne() {
        QFETCH(int, size);
        const QImage file(QStringLiteral(":/icons/Pactilo%1.png").arg(size));
        const QImage large = Pactilo1024()
                                 .convertToFormat(QImage::Format_ARGB32)
                                 .scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const QString same = testsupport::meanPictureDifference(file, large);
        QVERIFY2(same.isEmpty(), qPrintable(same));
        // Counterparts to the match above: if the mean comparison were too lenient, one of these
        // would pass as the same icon.
        for (const QImage &wrong : {shifted(file, 1), shifted(file, -1), shifted(file, 0, 1),
                                    file.mirrored(true, true), shrunk(file)})
            QVERIFY(!testsupport::meanPictureDifference(wrong, large).isEmpty());
        // The first arg() fills all three %1 places: for size 16 the text is "size 16x16 against
        // 16x15".
        QCOMPARE(testsupport::meanPictureDifference(file, large.copy(0, 0, size, size - 1)),
                 QStringLiteral("size %1x%1 against %1x%2").arg(size).arg(size - 1));
    }
};

PACTILO_TEST_CLASS(PictureComparisonTest)
#include "PictureComparisonTest.moc"
