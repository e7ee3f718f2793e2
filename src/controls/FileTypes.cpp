#include "controls/FileTypes.h"

QString FileType::nameFilter() const {
    if (extensions.isEmpty())
        return name + QStringLiteral(" (*)");
    QStringList patterns;
    for (const QString &ext : extensions)
        patterns << QStringLiteral("*.") + ext;
    return name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

namespace {
QList<FileType> &importTypes() {
    static QList<FileType> types;
    return types;
}
QList<FileType> &pictureTypes() {
    static QList<FileType> types;
    return types;
}
QList<FileType> &generalTypes() {
    static QList<FileType> types;
    return types;
}
FileType type(const char *name, std::initializer_list<const char *> mimes,
              std::initializer_list<const char *> exts) {
    FileType t;
    t.name = QString::fromUtf8(name);
    for (const char *m : mimes)
        t.mimeTypes << QString::fromLatin1(m);
    for (const char *e : exts)
        t.extensions << QString::fromLatin1(e);
    return t;
}
}  // namespace

namespace FileTypesImport {
void init() {
    importTypes() = {type("Text", {"application/text"}, {"csv", "txt"}),
                     type("Plain text", {"text/plain"}, {"txt", "csv"}),
                     type("Tab-separated values", {"text/tab-separated-values"}, {"tsv", "tab"})};
}
QList<FileType> all() {
    return importTypes();
}
}  // namespace FileTypesImport

namespace PictureFileTypes {
void init() {
    pictureTypes() = {type("JPEG", {"image/jpeg"}, {"jpg", "jpeg"}),
                      type("PNG", {"image/png"}, {"png"}),
                      type("GIF", {"image/gif"}, {"gif"}),
                      type("JPEG 2000", {"image/jp2"}, {"jp2"}),
                      type("PICT", {"image/x-pict"}, {"pict", "pct"}),
                      type("TIFF", {"image/tiff"}, {"tif", "tiff"}),
                      type("BMP", {"image/bmp"}, {"bmp"})};
}
QList<FileType> all() {
    return pictureTypes();
}
}  // namespace PictureFileTypes

namespace FileTypesGM {
void init() {
    generalTypes() = {Any(),
                      ApplicationZip(),
                      type("Bundle", {"inode/directory"}, {}),
                      type("Special/Any", {"application/octet-stream"}, {}),
                      type("Text", {"text/plain"}, {"txt"}),
                      type("PDF", {"application/pdf"}, {"pdf"}),
                      type("JPEG", {"image/jpeg"}, {"jpg", "jpeg"}),
                      type("PNG", {"image/png"}, {"png"}),
                      type("GIF", {"image/gif"}, {"gif"}),
                      type("SVG", {"image/svg+xml"}, {"svg"}),
                      type("BMP", {"image/bmp"}, {"bmp"})};
}
QList<FileType> all() {
    return generalTypes();
}
FileType ApplicationZip() {
    return type("Zip archive", {"application/zip"}, {"zip"});
}
FileType Any() {
    return type("Any file", {"application/octet-stream"}, {});
}
}  // namespace FileTypesGM
