#include "platform/Jpeg2000.h"

#include <openjpeg.h>
#include <QFile>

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
    X(opj_stream_create_default_file_stream) \
    X(opj_read_header) \
    X(opj_decode) \
    X(opj_end_decompress) \
    X(opj_image_destroy) \
    X(opj_stream_destroy) \
    X(opj_destroy_codec)
// clang-format on

PACTILO_ON_USE_LIBRARY(OpenJpeg, PACTILO_OPENJP2_FUNCTIONS, PACTILO_OPENJP2_SONAME);

const OpenJpeg &openJpeg() {
    static const OpenJpeg functions;
    return functions;
}

Kind kindOf(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Kind::None;
    const QByteArray head = file.read(12);
    static const QByteArray jp2("\x00\x00\x00\x0CjP  \r\n\x87\n", 12);
    if (head == jp2)
        return Kind::Jp2;
    if (head.startsWith(QByteArray("\xFF\x4F\xFF\x51", 4)))
        return Kind::J2k;
    return Kind::None;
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

bool isJpeg2000File(const QString &path) {
    return kindOf(path) != Kind::None;
}

QImage readJpeg2000(const QString &path) {
    const Kind kind = kindOf(path);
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
    d.stream =
        lib.opj_stream_create_default_file_stream(QFile::encodeName(path).constData(), OPJ_TRUE);
    if (!d.stream)
        return {};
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
        if (int(comp.w) != width || int(comp.h) != height || !comp.data || comp.prec < 1 ||
            comp.prec > 31)
            return {};
    }
    const bool alpha = img.numcomps == 2 || img.numcomps == 4;
    QImage out(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (out.isNull())
        return {};
    const bool grey = img.numcomps < 3;
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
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
