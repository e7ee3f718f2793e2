/*
 * Recognises JPEG 2000 data by its first bytes and decodes it from memory into a QImage. The
 * reader picks the codec from the signature, gives the library three callbacks that move a
 * position through the byte array, then reads the header, decodes, and scales the samples to 8
 * bits. The library's objects belong to one guard, so an early return releases what was made up to
 * then. A failure at a checked step gives a null picture.
 */
#include "platform/Jpeg2000.h"

#include <openjpeg.h>
#include <algorithm>
#include <cstring>

#include "platform/OnUseLibrary.h"

namespace platform {

namespace {

enum class Kind { None, Jp2, J2k };

// libopenjp2 is opened on the first JPEG 2000 picture.
// clang-format off
#define PACTILO_OPENJP2_FUNCTIONS(X) \
    X(opj_create_decompress) \
    X(opj_set_default_decoder_parameters) \
    X(opj_setup_decoder) \
    X(opj_stream_default_create) \
    X(opj_stream_set_read_function) \
    X(opj_stream_set_skip_function) \
    X(opj_stream_set_seek_function) \
    X(opj_stream_set_user_data) \
    X(opj_stream_set_user_data_length) \
    X(opj_read_header) \
    X(opj_decode) \
    X(opj_end_decompress) \
    X(opj_image_destroy) \
    X(opj_stream_destroy) \
    X(opj_destroy_codec)
// clang-format on

PACTILO_ON_USE_LIBRARY(OpenJpeg, PACTILO_OPENJP2_FUNCTIONS, PACTILO_OPENJP2_SONAME);

const OpenJpeg &openJpeg() {
    // Built on the first call and kept for the rest of the program, so a failed load is not tried
    // again.
    static const OpenJpeg functions;
    return functions;
}

Kind kindOf(const QByteArray &bytes) {
    const QByteArray head = bytes.left(12);
    // The length is given because the literal starts with zero bytes, at which a plain C string
    // would end. Input shorter than a signature simply does not match.
    static const QByteArray jp2("\x00\x00\x00\x0CjP  \r\n\x87\n", 12);
    if (head == jp2)
        return Kind::Jp2;
    if (head.startsWith(QByteArray("\xFF\x4F\xFF\x51", 4)))
        return Kind::J2k;
    return Kind::None;
}

// The decoder reads the file's bytes from memory, as it would read the file.
struct Source {
    // A reference, not a copy: the array must outlive the decoding.
    const QByteArray &bytes;
    qint64 at = 0;
};

OPJ_SIZE_T readSource(void *buffer, OPJ_SIZE_T count, void *data) {
    Source &source = *static_cast<Source *>(data);
    const qint64 left = source.bytes.size() - source.at;
    // The library takes (OPJ_SIZE_T)-1 as the end of the stream; 0 would not say so. A short read
    // is fine: with 2 bytes left and 100 asked for, 2 are returned.
    if (left <= 0)
        return OPJ_SIZE_T(-1);
    const qint64 n = std::min(left, qint64(count));
    std::memcpy(buffer, source.bytes.constData() + source.at, size_t(n));
    source.at += n;
    return OPJ_SIZE_T(n);
}

OPJ_OFF_T skipSource(OPJ_OFF_T count, void *data) {
    Source &source = *static_cast<Source *>(data);
    if (source.at + count < 0)
        return -1;
    // The position may go past the end; the next read then finds nothing left and reports the end.
    source.at += count;
    return count;
}

OPJ_BOOL seekSource(OPJ_OFF_T to, void *data) {
    if (to < 0)
        return OPJ_FALSE;
    static_cast<Source *>(data)->at = to;
    return OPJ_TRUE;
}

// Decoder and stream freed on every path.
struct Decoding {
    const OpenJpeg &lib;
    opj_codec_t *codec = nullptr;
    opj_stream_t *stream = nullptr;
    opj_image_t *image = nullptr;
    ~Decoding() {
        if (image)
            lib.opj_image_destroy(image);
        if (stream)
            lib.opj_stream_destroy(stream);
        if (codec)
            lib.opj_destroy_codec(codec);
    }
};

// Brings one sample to 0..255. Signed values are first shifted up by half their range, so 8-bit
// -128 becomes 0. Higher precision drops low bits (12-bit 4095 >> 4 is 255), and lower precision
// is stretched so that its maximum becomes 255: a 4-bit 7 gives 7 * 255 / 15 = 119.
int sample(const opj_image_comp_t &comp, qsizetype index) {
    int v = comp.data[index];
    if (comp.sgnd)
        v += 1 << (comp.prec - 1);
    if (comp.prec > 8)
        v >>= comp.prec - 8;
    else if (comp.prec < 8)
        v = (v * 255) / ((1 << comp.prec) - 1);
    return qBound(0, v, 255);
}

}  // namespace

bool isJpeg2000(const QByteArray &bytes) {
    return kindOf(bytes) != Kind::None;
}

QImage readJpeg2000(const QByteArray &bytes) {
    const Kind kind = kindOf(bytes);
    if (kind == Kind::None)
        return {};
    const OpenJpeg &lib = openJpeg();
    // Without the decoder the file reads as a file that cannot be decoded.
    if (!lib.error.isEmpty())
        return {};
    Decoding d{lib};
    d.codec = lib.opj_create_decompress(kind == Kind::Jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    if (!d.codec)
        return {};
    opj_dparameters_t parameters;
    lib.opj_set_default_decoder_parameters(&parameters);
    if (!lib.opj_setup_decoder(d.codec, &parameters))
        return {};
    Source source{bytes};
    d.stream = lib.opj_stream_default_create(OPJ_TRUE);
    if (!d.stream)
        return {};
    lib.opj_stream_set_read_function(d.stream, readSource);
    lib.opj_stream_set_skip_function(d.stream, skipSource);
    lib.opj_stream_set_seek_function(d.stream, seekSource);
    // The null free function leaves Source with this function, on whose stack it lives.
    lib.opj_stream_set_user_data(d.stream, &source, nullptr);
    // With callbacks in place of a file, the library learns the total length only from here.
    lib.opj_stream_set_user_data_length(d.stream, OPJ_UINT64(bytes.size()));
    // The image goes straight into the guard, so it is freed also when the header fails after
    // creating it.
    if (!lib.opj_read_header(d.stream, d.codec, &d.image) || !d.image)
        return {};
    if (!lib.opj_decode(d.codec, d.stream, d.image) || !lib.opj_end_decompress(d.codec, d.stream))
        return {};

    const opj_image_t &img = *d.image;
    if (img.numcomps < 1 || img.numcomps > 4)
        return {};
    const int width = int(img.comps[0].w);
    const int height = int(img.comps[0].h);
    if (width <= 0 || height <= 0)
        return {};
    for (OPJ_UINT32 c = 0; c < img.numcomps; ++c) {
        const opj_image_comp_t &comp = img.comps[c];
        // One index serves all components below, so they must share one size; pictures with
        // subsampled components are refused. The precision limits keep the shifts in sample()
        // within an int.
        if (int(comp.w) != width || int(comp.h) != height || !comp.data || comp.prec < 1 ||
            comp.prec > 31)
            return {};
    }
    // Two components are grey and alpha, four are RGB and alpha; the alpha is the last one. ARGB32
    // holds colours not multiplied by alpha, so the samples go in as they are.
    const bool alpha = img.numcomps == 2 || img.numcomps == 4;
    QImage out(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (out.isNull())
        return {};
    const bool grey = img.numcomps < 3;
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Samples lie row by row without padding, unlike QImage lines, which scanLine() finds.
            // The product is widened first so that it cannot overflow an int.
            const qsizetype i = qsizetype(y) * width + x;
            const int r = sample(img.comps[0], i);
            const int g = grey ? r : sample(img.comps[1], i);
            const int b = grey ? r : sample(img.comps[2], i);
            const int a = alpha ? sample(img.comps[img.numcomps - 1], i) : 255;
            line[x] = qRgba(r, g, b, a);
        }
    }
    return out;
}

}  // namespace platform
