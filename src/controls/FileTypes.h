#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// A file type that open and save dialogs and drop targets name. Linux knows files by name and
// content, so the type and creator codes, the UTI, ConformsTo and Imported are kept as data only;
// dialogs and drops use Name and Extensions.
class FileType {
public:
    QString Name;
    QString Extensions;  // separated by ";"
    QString MacType;
    QString MacCreator;
    QString MimeType;
    bool Imported = false;
    QString ConformsTo;
    QString UTI;

    // The extensions without their dots and in lower case, in their order: ".jfif" and "jfif"
    // alike.
    QStringList extensionList() const;
    // The type of files of any kind, whatever its extensions.
    bool isAnyFile() const;
    // Whether the file's name carries one of the extensions (any name for a type of any file).
    bool matchesFileName(const QString &fileName) const;
    // The name, as dialogs and drop targets take it; the first conversion registers the type.
    QString toString() const;
};

// The types that dialogs and drop targets find by name, in the order they were registered.
namespace FileTypeRegistry {

// Registers the type once; later calls change nothing.
void Register(const FileType *type);
bool IsRegistered(const FileType *type);
QList<const FileType *> RegisteredTypes();
// The registered types a filter text names: one name or several, each followed by ";".
QList<const FileType *> TypesNamed(const QString &names);
// A file dialog name filter for the filter text, such as "PNG image (*.png)", a type that the
// desktop does not describe named by its extensions. A type of any file makes it "All Files (*)"
// in the user's language; names that no registered type bears give "".
QString NameFilter(const QString &names);
// The name of the first registered type among the named ones whose extensions the file's name
// carries; "" when there is none.
QString TypeOfFile(const QString &path, const QString &names);

}  // namespace FileTypeRegistry

// The CSV import's types: application/text, text/plain and tab-separated values.
namespace FileTypesImport {
// Builds and registers the set; only the first call does anything.
void init();
FileType *ApplicationText();
FileType *TextPlain();
FileType *TextTabSeparatedValues();
QString All();
}  // namespace FileTypesImport

// The picture types that the logo area of the page options takes.
namespace PictureFileTypes {
void init();
FileType *Jpeg();
FileType *Png();
FileType *ImageGif();
FileType *ImageJp2();
FileType *ImageJpeg2000();
FileType *ImagePict();
FileType *ImageTiff();
FileType *ImageXBmp();
QString All();

// Whether a dragged file is one of the picture types, known by its content or by its name.
bool IsPictureFile(const QString &path);
// A dropped picture file read as a logo, scaled down to the logo's largest size (JPEG 2000
// through libopenjp2). PICT, which cannot be read here, a damaged file or one too large to read
// gives a null picture and, in *refusal, the message for the user.
QImage ReadDroppedPicture(const QString &path, QString *refusal);
}  // namespace PictureFileTypes

// The types of the backup and restore dialogs, the CSV export and the chart exports.
namespace FileTypesGM {
void init();
FileType *Any();
FileType *ApplicationZip();
FileType *Bundle();
FileType *SpecialAny();
FileType *TextPlain();
FileType *Pdf();
FileType *Jpeg();
FileType *Png();
FileType *ImageGif();
FileType *SVG();
FileType *ImageXBmp();
}  // namespace FileTypesGM
