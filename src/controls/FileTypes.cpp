/*
 * Turns constant tables of file types into registered objects, then answers dialogs and drops by
 * looking those objects up by name. Each init() fills its namespace's static set through build,
 * which registers the rows, and the accessors hand out rows by index, null before init().
 * TypesNamed is the step under both NameFilter and TypeOfFile, so their answers depend on which
 * sets were initialised and in what order. Dropped pictures are judged by content first and by
 * registered extension second, and only then decoded.
 */
#include "controls/FileTypes.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <array>
#include <memory>
#include <vector>

#include "core/Logo.h"
#include "platform/Jpeg2000.h"
#include "platform/RegularFile.h"
#include "texts/Texts.h"

namespace {

// Types of any file are told by this name alone, so both special/any rows of FileTypesGM accept
// any file, the one that lists .csv too.
const QString AnyFileName = QStringLiteral("special/any");

struct TypeSpec {
    const char *name;
    const char *extensions;
    const char *macType;
    const char *macCreator;
    bool imported;
    const char *conformsTo;
    const char *uti;
};

// The set owns its types, while the registry keeps bare pointers to them. Those stay valid because
// each type is allocated on its own and the sets are function statics that last until the program
// ends.
template <std::size_t N>
using TypeSet = std::array<std::unique_ptr<FileType>, N>;

// Creates each type in the order of the table and registers it before the next one. A set is
// built once; later calls leave it as it is.
template <std::size_t N>
void build(TypeSet<N> &set, const std::array<TypeSpec, N> &specs) {
    if (set[0])
        return;
    for (std::size_t i = 0; i < N; ++i) {
        const TypeSpec &spec = specs[i];
        auto type = std::make_unique<FileType>();
        type->Name = QString::fromLatin1(spec.name);
        type->Extensions = QString::fromLatin1(spec.extensions);
        type->MacType = QString::fromLatin1(spec.macType);
        type->MacCreator = QString::fromLatin1(spec.macCreator);
        type->Imported = spec.imported;
        type->ConformsTo = QString::fromLatin1(spec.conformsTo);
        type->UTI = QString::fromLatin1(spec.uti);
        // The pointer is moved first, so type is null from here on and the call must go through
        // set[i]. That call is made for its registration; the name it returns is dropped.
        set[i] = std::move(type);
        (void)set[i]->toString();
    }
}

std::vector<const FileType *> &registry() {
    static std::vector<const FileType *> types;
    return types;
}

// The lists end in ";", which would otherwise add an empty name. Blanks are not trimmed: "a; b"
// yields "a" and " b", and the latter finds no type called b.
QStringList splitNames(const QString &names) {
    return names.split(u';', Qt::SkipEmptyParts);
}

QString patterns(const FileType &type) {
    QStringList list;
    for (const QString &extension : type.extensionList())
        list << QStringLiteral("*.") + extension;
    return list.join(u' ');
}

// What a dialog shows for a type: the desktop's description of it, else its extensions; its
// name only when it has neither.
QString describe(const FileType &type) {
    const QMimeDatabase mimes;
    QMimeType mime = mimes.mimeTypeForName(type.Name);
    const QStringList extensions = type.extensionList();
    // A type whose name is no MIME name, such as svg, is looked up by its first extension as
    // x.svg. MatchExtension judges the name alone, so no such file need exist.
    if (!mime.isValid() && !extensions.isEmpty())
        mime = mimes.mimeTypeForFile(QStringLiteral("x.") + extensions.first(),
                                     QMimeDatabase::MatchExtension);
    if (mime.isValid() && !mime.isDefault() && !mime.comment().isEmpty())
        return mime.comment();
    return extensions.isEmpty() ? type.Name : patterns(type);
}

}  // namespace

QStringList FileType::extensionList() const {
    QStringList list;
    for (QString extension : Extensions.split(u';', Qt::SkipEmptyParts)) {
        extension = extension.trimmed().toLower();
        if (extension.startsWith(u'.'))
            extension.remove(0, 1);
        if (!extension.isEmpty() && !list.contains(extension))
            list << extension;
    }
    return list;
}

bool FileType::isAnyFile() const {
    return Name == AnyFileName;
}

bool FileType::matchesFileName(const QString &fileName) const {
    if (isAnyFile())
        return true;
    // Only the part after the last dot counts: a.tar.gz is matched by gz. A name without a dot has
    // no suffix and matches no listed extension.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return !suffix.isEmpty() && extensionList().contains(suffix);
}

QString FileType::toString() const {
    FileTypeRegistry::Register(this);
    return Name;
}

namespace FileTypeRegistry {

// Identity is the address, not the name. FileTypesImport and FileTypesGM each bring a text/plain,
// and both stay in the list.
void Register(const FileType *type) {
    if (type && !IsRegistered(type))
        registry().push_back(type);
}

bool IsRegistered(const FileType *type) {
    const auto &types = registry();
    return std::find(types.begin(), types.end(), type) != types.end();
}

QList<const FileType *> RegisteredTypes() {
    return QList<const FileType *>(registry().begin(), registry().end());
}

// The result follows the registration order, not the order in names, and a name given twice still
// yields its type once.
QList<const FileType *> TypesNamed(const QString &names) {
    const QStringList wanted = splitNames(names);
    QList<const FileType *> found;
    for (const FileType *type : registry()) {
        if (wanted.contains(type->Name))
            found << type;
    }
    return found;
}

QString NameFilter(const QString &names) {
    const QList<const FileType *> types = TypesNamed(names);
    if (types.isEmpty())
        return {};
    QStringList labels;
    QStringList all;
    for (const FileType *type : types) {
        // One such type settles the filter: the labels and patterns gathered so far are dropped,
        // because (*) covers them.
        if (type->isAnyFile())
            return LanguageModule::langAllFiles() + QStringLiteral(" (*)");
        const QString label = describe(*type);
        if (!labels.contains(label))
            labels << label;
        for (const QString &extension : type->extensionList()) {
            const QString pattern = QStringLiteral("*.") + extension;
            if (!all.contains(pattern))
                all << pattern;
        }
    }
    return labels.join(QStringLiteral(", ")) + QStringLiteral(" (") + all.join(u' ') + u')';
}

QString TypeOfFile(const QString &path, const QString &names) {
    const QString fileName = QFileInfo(path).fileName();
    // Where types share an extension, the one registered earlier wins: for x.txt with
    // FileTypesImport::All() that is text/plain, not text/tab-separated-values.
    for (const FileType *type : TypesNamed(names)) {
        if (type->matchesFileName(fileName))
            return type->Name;
    }
    return {};
}

}  // namespace FileTypeRegistry

namespace FileTypesImport {

namespace {
TypeSet<3> &set() {
    static TypeSet<3> types;
    return types;
}
}  // namespace

void init() {
    // The row order is fixed by the accessors below: set()[1] is right for TextPlain() only while
    // text/plain is the second row.
    build<3>(set(),
             {{
                 {"application/text", ".1st;.nfo;.readme;readme", "TEXT", "text", true, "",
                  "public.text"},
                 {"text/plain",
                  ".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;"
                  ".text;.txt",
                  "TEXT", "????", true, "", "public.text"},
                 {"text/tab-separated-values", ".csv;.tsv;.asc;.txt", "TEXT", "XCEL", true, "", ""},
             }});
}

FileType *ApplicationText() {
    return set()[0].get();
}
FileType *TextPlain() {
    return set()[1].get();
}
FileType *TextTabSeparatedValues() {
    return set()[2].get();
}

QString All() {
    return QStringLiteral("application/text;text/plain;text/tab-separated-values;");
}

}  // namespace FileTypesImport

namespace PictureFileTypes {

namespace {
TypeSet<8> &set() {
    static TypeSet<8> types;
    return types;
}
}  // namespace

void init() {
    build<8>(set(),
             {{
                 {"image/jpeg", ".jfif;.jpe;.jpeg;.jpg", "JPEG", "prvw", true, "", "public.jpeg"},
                 {"image/png", ".png", "PNGf", "ogle", true, "", "public.png"},
                 {"image/gif", ".gif", "GIFf", "prvw", true, "", "com.compuserve.gif"},
                 {"image/jp2", ".jp2", "jp2 ", "ogle", true, "", ""},
                 {"image/jpeg2000", ".jp2", "jp2 ", "ogle", true, "", "public.jpeg-2000"},
                 {"image/pict", ".pict;.pic;.pct", "PICT", "ttxt", true, "", "com.apple.pict"},
                 {"image/tiff", ".jfx;.tif;.tiff", "TIFF", "????", true, "", "public.tiff"},
                 {"image/x-bmp", ".bmp;.dib", "BMPf", "ogle", true, "", "com.microsoft.bmp"},
             }});
}

FileType *Jpeg() {
    return set()[0].get();
}
FileType *Png() {
    return set()[1].get();
}
FileType *ImageGif() {
    return set()[2].get();
}
FileType *ImageJp2() {
    return set()[3].get();
}
FileType *ImageJpeg2000() {
    return set()[4].get();
}
FileType *ImagePict() {
    return set()[5].get();
}
FileType *ImageTiff() {
    return set()[6].get();
}
FileType *ImageXBmp() {
    return set()[7].get();
}

// isPicture walks this list, not the table, so the name of a new row is tried only once it is
// added here.
QString All() {
    return QStringLiteral(
        "image/jpeg;image/png;image/gif;image/jp2;image/jpeg2000;image/pict;image/tiff;"
        "image/x-bmp;");
}

namespace {

// The first bytes tell a picture's type; its name is asked when they do not.
constexpr qint64 TypeHead = 16 * 1024;

bool isPicture(const QString &path, const QByteArray &head) {
    // The content first, so that a picture with a wrong or missing extension is still taken.
    const QMimeDatabase mimes;
    const QMimeType found = mimes.mimeTypeForFileNameAndData(QFileInfo(path).fileName(), head);
    for (const QString &name : splitNames(All())) {
        const QMimeType wanted = mimes.mimeTypeForName(name);  // resolves aliases
        // inherits is true for the type itself and for its descendants, so a format derived from a
        // listed one passes too.
        if (wanted.isValid() && found.inherits(wanted.name()))
            return true;
    }
    // This step needs the types registered by init(); the content test above works without them.
    return !FileTypeRegistry::TypeOfFile(path, All()).isEmpty();
}

}  // namespace

bool IsPictureFile(const QString &path) {
    const platform::FileBytes head = platform::readRegularFileHead(path, TypeHead);
    return head.ok() && isPicture(path, head.bytes);
}

QImage ReadDroppedPicture(const QString &path, QString *refusal) {
    QImage picture;
    const platform::FileBytes file = platform::readRegularFile(path, PrintingModule::LogoFileLimit);
    // Set here by the file's size, and handed to ReadLogoPicture to set as well; it chooses the
    // message below and stops the second decoder.
    bool tooLarge = file.outcome == platform::FileRead::TooLarge;
    // The same head length as in IsPictureFile, so a file is judged alike while dragged and when
    // dropped. The allocation limit set below is in megabytes and static: it applies to later
    // image readers in the whole program.
    if (file.ok() && isPicture(path, file.bytes.left(TypeHead))) {
        // Logos from cameras and scanners are large; Qt's default limit is 128 MB.
        QImageReader::setAllocationLimit(1024);
        picture = PrintingModule::ReadLogoPicture(file.bytes, nullptr, &tooLarge);
        // JPEG 2000 is tried when the first reader gave nothing, but not when size was the reason.
        if (picture.isNull() && !tooLarge && platform::isJpeg2000(file.bytes))
            picture = PrintingModule::LogoSized(platform::readJpeg2000(file.bytes));
    }
    // *refusal is written only on failure, so after a success it keeps whatever the caller had
    // there; test the picture, not the text.
    if (picture.isNull() && refusal)
        *refusal =
            (tooLarge ? LanguageModule::langPictureTooLarge() : LanguageModule::langNotAPicture()) +
            QStringLiteral(":\n\n") + QFileInfo(path).fileName();
    return picture;
}

}  // namespace PictureFileTypes

namespace FileTypesGM {

namespace {
TypeSet<11> &set() {
    static TypeSet<11> types;
    return types;
}
}  // namespace

void init() {
    // The size 11 stands here and in set(). Were it larger than the number of rows, the spare
    // specs would hold null strings and be registered as nameless types.
    build<11>(set(),
              {{
                  {"special/any", "", "????", "????", true, "", ""},
                  {"application/zip", ".zip", "ZIP ", "SITx", true, "", ""},
                  {"application/bundle", ".bundle", "????", "????", true, "", ""},
                  {"special/any", ".csv", "????", "????", false, "", ""},
                  {"text/plain",
                   ".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;"
                   ".text;.txt",
                   "TEXT", "????", false, "", "public.text"},
                  {"application/pdf", ".pdf", "PDF ", "prvw", false,
                   "public.data, public.composite-content", "com.adobe.pdf"},
                  {"image/jpeg", ".jpg;.jpeg;jfif;.jpe", "JPEG", "prvw", false, "public.image",
                   "public.jpeg"},
                  {"image/png", ".png", "PNGf", "ogle", false, "public.image", "public.png"},
                  {"image/gif", ".gif", "GIFf", "prvw", false, "", "com.compuserve.gif"},
                  {"svg", ".svg", "SVGf", "", false, "", "public.svg"},
                  {"image/x-bmp", ".bmp;.dib", "BMPf", "ogle", true, "", "com.microsoft.bmp"},
              }});
}

FileType *Any() {
    return set()[0].get();
}
FileType *ApplicationZip() {
    return set()[1].get();
}
FileType *Bundle() {
    return set()[2].get();
}
// Returns the row with .csv, a different object from Any() though both bear the same name.
FileType *SpecialAny() {
    return set()[3].get();
}
FileType *TextPlain() {
    return set()[4].get();
}
FileType *Pdf() {
    return set()[5].get();
}
FileType *Jpeg() {
    return set()[6].get();
}
FileType *Png() {
    return set()[7].get();
}
FileType *ImageGif() {
    return set()[8].get();
}
FileType *SVG() {
    return set()[9].get();
}
FileType *ImageXBmp() {
    return set()[10].get();
}

}  // namespace FileTypesGM
