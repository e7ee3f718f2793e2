#include "platform/ScaledPng.h"

#include <png.h>
#include <stdio.h>
#include <QByteArray>
#include <csetjmp>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/OnUseLibrary.h"

namespace platform {

namespace {

// libpng is opened with the first large PNG; Qt reads every other picture.
// clang-format off
#define PACTILO_PNG_FUNCTIONS(X) \
    X(png_create_read_struct) \
    X(png_create_info_struct) \
    X(png_destroy_read_struct) \
    X(png_get_error_ptr) \
    X(png_init_io) \
    X(png_read_info) \
    X(png_get_IHDR) \
    X(png_set_palette_to_rgb) \
    X(png_set_expand_gray_1_2_4_to_8) \
    X(png_set_strip_16) \
    X(png_set_strip_alpha) \
    X(png_read_update_info) \
    X(png_get_rowbytes) \
    X(png_read_row)
// clang-format on

PACTILO_ON_USE_LIBRARY(PngLibrary, PACTILO_PNG_FUNCTIONS, PACTILO_PNG_SONAME);

const PngLibrary &libpng() {
    static const PngLibrary functions;
    return functions;
}

// Where the rows go: plain pointers only, since libpng leaves a failing read by longjmp.
struct Rows {
    png_uint_32 width;
    png_uint_32 height;
    int targetWidth;
    int targetHeight;
    unsigned char *row;          // one decoded row, grey or RGB
    const int *column;           // the target column of each source column
    const quint32 *columnCount;  // source columns per target column
    quint64 *sums;               // the target row being summed, grey or RGB
    unsigned char *out;          // the target picture, RGB
    qsizetype outBytesPerLine;
};

void flush(const Rows &r, int channels, int targetRow, quint32 rowCount) {
    unsigned char *line = r.out + targetRow * r.outBytesPerLine;
    for (int x = 0; x < r.targetWidth; ++x) {
        const quint64 n = quint64(r.columnCount[x]) * rowCount;
        for (int c = 0; c < 3; ++c) {
            quint64 &sum = r.sums[x * channels + (channels == 1 ? 0 : c)];
            line[x * 3 + c] = static_cast<unsigned char>((sum + n / 2) / n);
        }
        for (int c = 0; c < channels; ++c)
            r.sums[x * channels + c] = 0;
    }
}

template <int Channels>
void addRow(const Rows &r) {
    for (png_uint_32 x = 0; x < r.width; ++x) {
        quint64 *sum = r.sums + r.column[x] * Channels;
        for (int c = 0; c < Channels; ++c)
            sum[c] += r.row[x * Channels + c];
    }
}

// Decodes the rows into the target. Only plain data lives here: a longjmp skips no destructor.
bool decode(const PngLibrary &lib, std::FILE *file, const Rows &r) {
    std::jmp_buf failed;
    png_structp png = lib.png_create_read_struct(
        PNG_LIBPNG_VER_STRING, &failed,
        [](png_structp p, png_const_charp) {
            std::longjmp(*static_cast<std::jmp_buf *>(libpng().png_get_error_ptr(p)), 1);
        },
        [](png_structp, png_const_charp) {});
    if (!png)
        return false;
    png_infop info = lib.png_create_info_struct(png);
    if (!info) {
        lib.png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(failed)) {
        lib.png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    lib.png_init_io(png, file);
    lib.png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colour = 0;
    int interlace = 0;
    lib.png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    if (width != r.width || height != r.height || interlace != PNG_INTERLACE_NONE) {
        lib.png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    if (colour == PNG_COLOR_TYPE_PALETTE)
        lib.png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8)
        lib.png_set_expand_gray_1_2_4_to_8(png);
    if (depth == 16)
        lib.png_set_strip_16(png);
    if (colour & PNG_COLOR_MASK_ALPHA)
        lib.png_set_strip_alpha(png);
    // Grey is summed as one channel and written as three.
    const int channels = (colour & PNG_COLOR_MASK_COLOR) ? 3 : 1;
    lib.png_read_update_info(png, info);
    if (lib.png_get_rowbytes(png, info) != png_size_t(width) * png_size_t(channels)) {
        lib.png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }

    int targetRow = 0;
    quint32 rowCount = 0;
    for (png_uint_32 y = 0; y < height; ++y) {
        const auto to = int(quint64(y) * quint64(r.targetHeight) / height);
        if (to != targetRow) {
            flush(r, channels, targetRow, rowCount);
            targetRow = to;
            rowCount = 0;
        }
        lib.png_read_row(png, r.row, nullptr);
        if (channels == 1)
            addRow<1>(r);
        else
            addRow<3>(r);
        ++rowCount;
    }
    flush(r, channels, targetRow, rowCount);
    // What follows the rows is not needed.
    lib.png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

quint32 bigEndian(const unsigned char *bytes) {
    return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | bytes[3];
}

// What the header of a PNG file says; nullopt for a file that does not begin as a PNG.
struct PngHeader {
    QSize size;
    bool interlaced = false;
};

std::optional<PngHeader> readPngHeader(const QByteArray &png) {
    // Signature, then the IHDR chunk: length, type, width, height, depth, colour, compression,
    // filter, interlace.
    const QByteArray head = png.left(29);
    if (head.size() < 29 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR")
        return std::nullopt;
    const auto *bytes = reinterpret_cast<const unsigned char *>(head.constData());
    const quint32 width = bigEndian(bytes + 16);
    const quint32 height = bigEndian(bytes + 20);
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return std::nullopt;
    return PngHeader{QSize(int(width), int(height)), bytes[28] != 0};
}

}  // namespace

QImage readPngScaledDown(const QByteArray &png, QSize target) {
    const std::optional<PngHeader> header = readPngHeader(png);
    if (!header || header->interlaced || target.isEmpty() ||
        target.width() > header->size.width() || target.height() > header->size.height())
        return {};
    const PngLibrary &lib = libpng();
    if (!lib.error.isEmpty())
        return {};

    const int width = header->size.width();
    QImage out(target, QImage::Format_RGB888);
    if (out.isNull())
        return {};
    const auto columns = static_cast<std::size_t>(width);
    const auto targetColumns = static_cast<std::size_t>(target.width());
    std::vector<unsigned char> row(columns * 3);
    std::vector<int> column(columns);
    std::vector<quint32> columnCount(targetColumns);
    for (std::size_t x = 0; x < columns; ++x) {
        column[x] = int(qint64(x) * target.width() / width);
        ++columnCount[static_cast<std::size_t>(column[x])];
    }
    std::vector<quint64> sums(targetColumns * 3);
    const Rows rows{png_uint_32(width), png_uint_32(header->size.height()),
                    target.width(),     target.height(),
                    row.data(),         column.data(),
                    columnCount.data(), sums.data(),
                    out.bits(),         out.bytesPerLine()};

    // libpng reads the bytes as a stream, as it would read the file.
    std::FILE *file = ::fmemopen(const_cast<char *>(png.constData()), size_t(png.size()), "rb");
    if (!file)
        return {};
    const bool decoded = decode(lib, file, rows);
    std::fclose(file);
    return decoded ? out : QImage();
}

}  // namespace platform
