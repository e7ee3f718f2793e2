#pragma once

#include <QtGlobal>

class QImage;

// The pictures the build draws ahead (src/tools/DrawPictures.cpp) so that a start neither parses
// SVG nor asks an image plugin: each of our SVG pictures at screen ratios 1 and 2, drawn as the
// program draws them (modules/svg/SvgPicture.h), the program icon's PNG files as Qt reads them,
// the picture Fusion frames group boxes with and the About window's QR code. They sit in one
// uncompressed resource,
// :/drawn/pictures.bin, that the program wraps in place: a header, the entries, then each entry's
// pixels from a 16-byte boundary of the file, all in the byte order of the machine that built it
// (a file of another order fails the magic number, and the program draws and reads its files
// itself).
namespace DrawnPictures {

inline constexpr quint32 Magic = 0x31584950;  // "PIX1" in little-endian order
inline constexpr quint32 Version = 1;

struct Header {
    quint32 magic;
    quint32 version;
    quint32 entryCount;
    quint32 entrySize;  // sizeof(Entry)
};

struct Entry {
    char name[40];  // NUL-terminated: the picture's name ("calendar32"), or the PNG file's
    quint32 scale;  // the screen ratio drawn for: 1 or 2 (a PNG file: 1)
    quint32 width;
    quint32 height;
    quint32 bytesPerLine;
    quint32 format;  // QImage::Format, always one of 32 bits per pixel
    // The image's colour space: none (0), or given by its primaries, transfer function and
    // gamma (1). Images of other colour spaces the build leaves to the program.
    quint32 colorSpace;
    quint32 primaries;         // QColorSpace::Primaries
    quint32 transferFunction;  // QColorSpace::TransferFunction
    float gamma;
    quint32 offset;  // of the first pixel, from the start of the file
};

static_assert(sizeof(Header) == 16 && sizeof(Entry) == 80);

inline constexpr char ResourcePath[] = ":/drawn/pictures.bin";

// Qt Widgets' picture of Fusion's group box frame, and the name the build stores it under.
inline constexpr char FusionGroupBoxFile[] =
    ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png";
inline constexpr char FusionGroupBoxName[] = "fusion_groupbox.png";
// The About window's QR code of the product page (Config::ProductInfoURL), one pixel a module.
inline constexpr char ProductInfoCodeName[] = "ProductInfoURL.qr";

// The image the build drew of `name` for the screen ratio `scale`: a read-only image over the
// program's own memory, costing neither a copy nor a decoder. Null when the build drew none.
QImage find(const char *name, int scale);

}  // namespace DrawnPictures
