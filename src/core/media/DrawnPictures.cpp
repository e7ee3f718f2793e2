#include "core/media/DrawnPictures.h"

#include <QColorSpace>
#include <QImage>
#include <QResource>
#include <cstring>

namespace {

struct File {
    const uchar *data = nullptr;
    qint64 size = 0;
    const DrawnPictures::Header *header = nullptr;
};

bool valid(const File &file) {
    if (!file.data || file.size < qint64(sizeof(DrawnPictures::Header)))
        return false;
    const auto *header = reinterpret_cast<const DrawnPictures::Header *>(file.data);
    return header->magic == DrawnPictures::Magic && header->version == DrawnPictures::Version &&
           header->entrySize == sizeof(DrawnPictures::Entry) &&
           qint64(sizeof(DrawnPictures::Header)) +
                   qint64(header->entryCount) * qint64(sizeof(DrawnPictures::Entry)) <=
               file.size;
}

}  // namespace

// Outside any namespace, as the resource's own function is: it keeps the linker from leaving the
// resource out of a program that links the library.
static File openFile() {
    Q_INIT_RESOURCE(pactilo_drawn);
    const QResource resource(QString::fromLatin1(DrawnPictures::ResourcePath));
    File file;
    // Stored uncompressed: the resource's bytes are the file's.
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
        file.data = resource.data();
        file.size = resource.size();
    }
    if (!valid(file))
        return {};
    // The entries are read in place, which needs them aligned as the header is.
    if (quintptr(file.data) % alignof(DrawnPictures::Header) != 0)
        return {};
    file.header = reinterpret_cast<const DrawnPictures::Header *>(file.data);
    return file;
}

namespace DrawnPictures {

QImage find(const char *name, int scale) {
    static const File file = openFile();
    if (!file.header)
        return {};
    const auto *entries = reinterpret_cast<const Entry *>(file.data + sizeof(Header));
    for (quint32 i = 0; i < file.header->entryCount; ++i) {
        const Entry &entry = entries[i];
        if (entry.scale != quint32(scale) || std::strncmp(entry.name, name, sizeof entry.name))
            continue;
        const qint64 bytes = qint64(entry.bytesPerLine) * entry.height;
        if (qint64(entry.offset) + bytes > file.size || entry.bytesPerLine < entry.width * 4)
            return {};
        const uchar *pixels = file.data + entry.offset;
        QImage image(pixels, int(entry.width), int(entry.height), qsizetype(entry.bytesPerLine),
                     QImage::Format(entry.format));
        // 32-bit pixels are read in place only from a 4-byte boundary.
        if (quintptr(pixels) % 4 != 0)
            image = image.copy();
        if (entry.colorSpace != 0)
            image.setColorSpace(QColorSpace(QColorSpace::Primaries(entry.primaries),
                                            QColorSpace::TransferFunction(entry.transferFunction),
                                            entry.gamma));
        return image;
    }
    return {};
}

}  // namespace DrawnPictures
