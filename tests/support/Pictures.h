#pragma once

#include <QImage>
#include <QString>

// Pictures compared as they look, not bit for bit. Qt picks its image conversion, scaling and
// blending code by the processor it runs on, and that code rounds differently from one
// processor to the next: a premultiplied round trip gives a pixel that is not opaque one step
// off in a colour channel on some processors, a smooth scaling or antialiased edge its own
// last bit. Pictures are therefore compared premultiplied, where such a step stays a step
// however clear the pixel, and with room for it where a pixel is not opaque.
namespace testsupport {

// How far apart, per channel and premultiplied, the pixels of the same picture may lie.
struct PictureTolerance {
    int translucent = 1;  // where a pixel is not opaque in both pictures
    int opaque = 0;       // where it is opaque in both
};

// "" when `actual` is `expected` within the tolerance at every pixel, whatever their formats;
// otherwise what differs, for a failure message: the size, or the first pixel that lies further
// apart, with both values.
QString pictureDifference(const QImage &actual, const QImage &expected,
                          PictureTolerance tolerance = {});

// "" when `actual` lies on average within half a step per channel (premultiplied) of
// `expected`, as a picture scaled smoothly on another processor does with a few pixels a step
// off; otherwise the size or the mean difference, for a failure message. A picture with edges
// lies further apart shifted by a pixel or drawn at another size.
QString meanPictureDifference(const QImage &actual, const QImage &expected);

// Whether red, green and blue of two colours lie at most `tolerance` apart; alpha aside.
bool nearColour(QRgb actual, QRgb expected, int tolerance);

}  // namespace testsupport
