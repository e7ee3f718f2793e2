#include "core/Logo.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>

#include "controls/media/ProjectMedia.h"
#include "core/Failure.h"
#include "core/Module1.h"

namespace PrintingModule {

namespace {

// The logo name comes from the preferences: only a plain name of a file that really lies in
// the data folder is read.
QString logoFileInside(const QDir &folder, const QString &name) {
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1String("..")) ||
        name.contains(QChar(0)))
        return {};
    const QFileInfo file(folder.filePath(name));
    if (!file.exists())
        return {};
    const QString resolved = file.canonicalFilePath();
    const QString root = folder.canonicalPath();
    if (resolved.isEmpty() || root.isEmpty() || QFileInfo(resolved).path() != root)
        return {};
    if (!QFileInfo(resolved).isFile())
        return {};
    return resolved;
}

}  // namespace

void Check4CustomLogo() {
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (appData.isEmpty())
        throw PactiloError(QStringLiteral("No application-data folder"));
    const QDir folder(appData + QLatin1Char('/') + Module1::ApplicationName);
    if (!folder.exists())
        return;

    if (CustomLogo.isEmpty()) {
        LogoPicture = Pactilo1024();
        return;
    }
    const QString path = logoFileInside(folder, CustomLogo);
    QImage picture;
    if (!path.isEmpty())
        picture.load(path);
    // A logo that cannot be read prints as the application picture.
    LogoPicture = picture.isNull() ? Pactilo1024() : picture;
}

}  // namespace PrintingModule
