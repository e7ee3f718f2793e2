/*
 * Compares pictures for tests, either pixel by pixel with a tolerance or by their mean difference,
 * and single colours as well. Both picture comparisons return an empty string when the pictures
 * agree and otherwise say what differs. They check the sizes first and then read both pictures in
 * the same premultiplied format.
 */
#include "support/Pictures.h"

#include <algorithm>
#include <cstdlib>

namespace testsupport {

namespace {

// Premultiplying is exact integer arithmetic on every processor; only the way back rounds.
QImage premultiplied(const QImage &picture) {
    // The common format also makes each pixel one QRgb, which the casts of the scan lines rely on.
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

int channelDifference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

QString sizeDifference(const QImage &actual, const QImage &expected) {
    return QStringLiteral("size %1x%2 against %3x%4")
        .arg(actual.width())
        .arg(actual.height())
        .arg(expected.width())
        .arg(expected.height());
}

}  // namespace

QString pictureDifference(const QImage &actual, const QImage &expected,
                          PictureTolerance tolerance) {
    // The loops below use the size of one picture for both, so unequal sizes must end here.
    if (actual.size() != expected.size())
        return sizeDifference(actual, expected);
    const QImage a = premultiplied(actual);
    const QImage b = premultiplied(expected);
    for (int y = 0; y < a.height(); ++y) {
        const auto *mine = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *theirs = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            // The opaque tolerance applies only if both pixels are opaque. A difference equal to
            // the tolerance still passes.
            const bool opaque = qAlpha(mine[x]) == 255 && qAlpha(theirs[x]) == 255;
            if (channelDifference(mine[x], theirs[x]) >
                (opaque ? tolerance.opaque : tolerance.translucent)) {
                // Only the first difference is told, row by row from the top, as eight hex digits
                // with alpha first: opaque red is ffff0000.
                return QStringLiteral("pixel %1,%2: %3 against %4 (premultiplied)")
                    .arg(x)
                    .arg(y)
                    .arg(mine[x], 8, 16, QLatin1Char('0'))
                    .arg(theirs[x], 8, 16, QLatin1Char('0'));
            }
        }
    }
    return {};
}

QString meanPictureDifference(const QImage &actual, const QImage &expected) {
    if (actual.size() != expected.size())
        return sizeDifference(actual, expected);
    const QImage a = premultiplied(actual);
    const QImage b = premultiplied(expected);
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *mine = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *theirs = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            sum += std::abs(qRed(mine[x]) - qRed(theirs[x])) +
                   std::abs(qGreen(mine[x]) - qGreen(theirs[x])) +
                   std::abs(qBlue(mine[x]) - qBlue(theirs[x])) +
                   std::abs(qAlpha(mine[x]) - qAlpha(theirs[x]));
        }
    }
    const qint64 channels = 4 * qint64(a.width()) * a.height();
    // Passes up to a mean of one half, without dividing, so empty pictures pass too. A 10x10
    // picture has 400 channels: a sum of 200 passes, 201 does not.
    if (2 * sum <= channels)
        return {};
    return QStringLiteral("mean difference %1 per channel (premultiplied)")
        .arg(double(sum) / double(channels));
}

// Alpha is left out of the comparison.
bool nearColour(QRgb actual, QRgb expected, int tolerance) {
    return std::abs(qRed(actual) - qRed(expected)) <= tolerance &&
           std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           std::abs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

}  // namespace testsupport
