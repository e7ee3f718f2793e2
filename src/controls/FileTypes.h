#pragma once

#include <QString>
#include <QStringList>

// A file type of the open and save dialogs.
struct FileType {
    QString name;
    QStringList mimeTypes;
    QStringList extensions;  // without the dot; empty = any

    // A QFileDialog name filter such as "Zip archive (*.zip)".
    QString nameFilter() const;
};

// The CSV import's types: application/text, text/plain and tab-separated values.
namespace FileTypesImport {
void init();
QList<FileType> all();
}  // namespace FileTypesImport

// The picture types: JPEG, PNG, GIF, JPEG 2000, PICT, TIFF and BMP.
namespace PictureFileTypes {
void init();
QList<FileType> all();
}  // namespace PictureFileTypes

// General types: any file, zip, bundle, special/any, text, PDF, JPEG, PNG, GIF, SVG, BMP.
namespace FileTypesGM {
void init();
QList<FileType> all();
FileType ApplicationZip();
FileType Any();
}  // namespace FileTypesGM
