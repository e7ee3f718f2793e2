#pragma once

#include <QList>
#include <QString>

class QMimeData;
class QObject;

// Drops of files that do not exist yet as local files. Linux has no file promises the dragging
// program writes at the drop (X11's direct save needs a property exchange Qt does not expose,
// Wayland has none); what arrives instead is file data with a name: bytes under a non-text type
// (application/octet-stream, application/pdf, image/...) without a local file URL. This module
// takes such drops and writes their data into the destination folder.
namespace filePromises {

// Lets the control (a widget) take drops; done through its "acceptDrops" property, so this
// layer needs no widget library.
void acceptPromisedFiles(QObject *control);

// True when the drop offers named file data and no local file.
bool promisedFilesAvailable(const QMimeData *data);

// The name the data is offered under: the dragging program's file name, else the last part of
// its first URL; "" when it gives none.
QString promisedName(const QMimeData *data);

struct Written {
    enum class Status { Written, Taken, Unsafe, Failed };
    Status status = Status::Failed;
    QString name;
    QString path;  // the file in the destination folder (also when it was not written)
    QString reason;  // why it Failed, in the system's words
};

// Writes the offered data into the destination folder as one new file (atomically); an
// existing file is never replaced and a name that would leave the folder is refused.
QList<Written> promisedFilesAtDestination(const QMimeData *data, const QString &destination);

}  // namespace filePromises
