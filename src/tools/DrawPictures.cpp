// Build tool: draws our SVG pictures at screen ratios 1 and 2 with the program's own drawing code
// and reads the program icon's PNG files and Fusion's group box frame as Qt reads them, makes the
// About window's QR code with zint, and writes all of them into one file of raw pixels
// (core/media/DrawnPictures.h) that the program wraps in place.
//   DrawPictures <output file> <folder of the SVG pictures> <folder of the PNG icons>
#include <QColorSpace>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QLoggingCategory>
#include <cstdio>
#include <cstring>

#include "core/Config.h"
#include "core/media/DrawnPictures.h"
#include "core/media/ProjectMedia.h"
#include "core/media/ProjectPictures.h"
#include "core/media/QRCodeBitmap.h"
#include "modules/svg/SvgPicture.h"

namespace {

struct Drawn {
    QByteArray name;
    quint32 scale;
    QImage image;
};

// The entry's colour space as the program makes it again; false when it cannot be.
bool describeColorSpace(const QColorSpace &space, DrawnPictures::Entry &entry) {
    if (!space.isValid())
        return true;
    if (space.primaries() == QColorSpace::Primaries::Custom ||
        space.transferFunction() == QColorSpace::TransferFunction::Custom)
        return false;
    entry.colorSpace = 1;
    entry.primaries = quint32(space.primaries());
    entry.transferFunction = quint32(space.transferFunction());
    entry.gamma = space.gamma();
    return QColorSpace(space.primaries(), space.transferFunction(), space.gamma()) == space;
}

int fail(const QString &what) {
    std::fprintf(stderr, "DrawPictures: %s\n", qPrintable(what));
    return 1;
}

}  // namespace

int main(int argc, char **argv) {
    // Drawn as in the program, which has a QGuiApplication; no display is needed for it, nor
    // the runtime folder that a build's environment may lack (Qt would say so in the build log).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("default.warning=false"));
    QGuiApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QString());
    if (argc != 4)
        return fail(QStringLiteral("usage: DrawPictures <output> <svg folder> <icon folder>"));
    const QString output = QFile::decodeName(argv[1]);
    const QString svgFolder = QFile::decodeName(argv[2]);
    const QString iconFolder = QFile::decodeName(argv[3]);

    QList<Drawn> drawn;
#define PACTILO_DRAW_PICTURE(name, points, themeIcon, hover) \
    for (const quint32 scale : {1u, 2u})                     \
        drawn.append(                                        \
            {#name, scale,                                   \
             drawSvgPicture(svgFolder + QStringLiteral("/" #name ".svg"), int(points * scale))});
    PACTILO_PROJECT_PICTURES(PACTILO_DRAW_PICTURE)
#undef PACTILO_DRAW_PICTURE
    for (const int size : PactiloIconSizeList) {
        // As QIcon::addFile reads them.
        const QString file = QStringLiteral("Pactilo%1.png").arg(size);
        QImageReader reader(iconFolder + QLatin1Char('/') + file);
        QImage image;
        if (!reader.read(&image) || image.size() != QSize(size, size))
            return fail(file + QStringLiteral(" is no PNG file of %1 pixels").arg(size));
        drawn.append({file.toLatin1(), 1, image});
    }

    // Fusion draws a group box's frame from a PNG file of Qt Widgets' own, read when the first
    // group box is painted; as it reads it. A Qt without the file leaves the frame to Fusion.
    {
        QImageReader reader(QString::fromLatin1(DrawnPictures::FusionGroupBoxFile));
        QImage image;
        if (reader.read(&image))
            drawn.append({DrawnPictures::FusionGroupBoxName, 1, image});
        else
            std::printf("DrawPictures: no %s in this Qt\n", DrawnPictures::FusionGroupBoxFile);
    }

    // The About window's code of the product page, as the program has zint make it.
    {
        struct Zint {
            decltype(&::ZBarcode_Create) ZBarcode_Create = &::ZBarcode_Create;
            decltype(&::ZBarcode_Encode_and_Buffer) ZBarcode_Encode_and_Buffer =
                &::ZBarcode_Encode_and_Buffer;
            decltype(&::ZBarcode_Delete) ZBarcode_Delete = &::ZBarcode_Delete;
        };
        const std::optional<QImage> code =
            QRCodeBitmap::make(Zint(), QByteArray(Config::ProductInfoURL));
        if (!code || code->isNull())
            return fail(QStringLiteral("no QR code of ") + QLatin1String(Config::ProductInfoURL));
        drawn.append(
            {DrawnPictures::ProductInfoCodeName, 1, code->convertToFormat(QImage::Format_RGB32)});
    }

    // An image whose colour space the file cannot hold is read by the program itself.
    for (qsizetype i = drawn.size() - 1; i >= 0; --i) {
        DrawnPictures::Entry probe{};
        if (!describeColorSpace(drawn.at(i).image.colorSpace(), probe)) {
            std::printf("DrawPictures: %s is left to the program (its colour space)\n",
                        drawn.at(i).name.constData());
            drawn.removeAt(i);
        }
    }

    const quint32 count = quint32(drawn.size());
    QByteArray file(qsizetype(sizeof(DrawnPictures::Header) + count * sizeof(DrawnPictures::Entry)),
                    '\0');
    const DrawnPictures::Header header{DrawnPictures::Magic, DrawnPictures::Version, count,
                                       quint32(sizeof(DrawnPictures::Entry))};
    std::memcpy(file.data(), &header, sizeof header);
    for (quint32 i = 0; i < count; ++i) {
        const Drawn &picture = drawn.at(i);
        const QImage &image = picture.image;
        if (image.isNull())
            return fail(QString::fromLatin1(picture.name) + QStringLiteral(" could not be drawn"));
        if (image.depth() != 32)
            return fail(QString::fromLatin1(picture.name) +
                        QStringLiteral(" has no 32-bit pixels"));
        if (picture.name.size() >= qsizetype(sizeof(DrawnPictures::Entry::name)))
            return fail(QString::fromLatin1(picture.name) + QStringLiteral(": name too long"));
        // Each picture's pixels from a 16-byte boundary.
        file.append((16 - file.size() % 16) % 16, '\0');
        DrawnPictures::Entry entry{};
        std::memcpy(entry.name, picture.name.constData(), size_t(picture.name.size()));
        entry.scale = picture.scale;
        entry.width = quint32(image.width());
        entry.height = quint32(image.height());
        entry.bytesPerLine = quint32(image.width() * 4);
        entry.format = quint32(image.format());
        describeColorSpace(image.colorSpace(), entry);
        entry.offset = quint32(file.size());
        for (int y = 0; y < image.height(); ++y)
            file.append(reinterpret_cast<const char *>(image.constScanLine(y)),
                        qsizetype(entry.bytesPerLine));
        std::memcpy(file.data() + sizeof header + i * sizeof entry, &entry, sizeof entry);
    }

    QFile out(output);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(file) != file.size() ||
        !out.flush())
        return fail(output + QStringLiteral(": ") + out.errorString());
    return 0;
}
