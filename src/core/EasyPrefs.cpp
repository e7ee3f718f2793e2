/*
 * Loads the preference file into two parallel global lists, names and values, and writes them back
 * as UTF-8 lines of name=value. An Init call has to come first: it sets the path that
 * WritePrefFile needs, then reads the file or creates an empty one. What the lists hold at the
 * time of the write is what the file gets. Failures are thrown as PactiloError.
 */
#include "core/EasyPrefs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

#include "core/Config.h"
#include "core/Failure.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

namespace EasyPrefs {

namespace {

// The file holds a few names and values; it is read whole.
constexpr qint64 MaxFileSize = 1024 * 1024;

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

[[noreturn]] void fail(const QString &what, const QFileDevice &file) {
    throw PactiloError(what + QStringLiteral(" ") + file.fileName() + QStringLiteral(": ") +
                       file.errorString());
}

void restrictToOwner(QFile &file) {
    if (!file.setPermissions(kOwnerOnly))
        fail(QStringLiteral("Can not protect"), file);
}

// The name is the text before the first "=", the value the text up to a second "=".
void appendEntry(const QString &line) {
    // "a=b=c" gives first 1 and second 3, so the name is "a", the value "b", and the rest is
    // dropped. A line without "=" is a name with an empty value. Both lists grow by one in either
    // branch, which keeps their indexes matched.
    const qsizetype first = line.indexOf(QLatin1Char('='));
    if (first < 0) {
        prefNames.append(line);
        prefItems.append(QString());
        return;
    }
    const qsizetype second = line.indexOf(QLatin1Char('='), first + 1);
    prefNames.append(line.left(first));
    prefItems.append(second < 0 ? line.mid(first + 1) : line.mid(first + 1, second - first - 1));
}

}  // namespace

void InitPrefFile() {
    InitPrefFolderFileMac(QString::fromLatin1(Config::BundleId));
}

void InitPrefFolderFileMac(const QString &name) {
    prefNames.clear();
    prefItems.clear();
    // The name must stay one path component, or the file would land outside the preferences
    // folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".") ||
        name == QLatin1String(".."))
        throw PactiloError(QStringLiteral("Not a preference file name: ") + name);

    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty())
        throw PactiloError(QStringLiteral("No preferences folder"));
    prefFile = folder + QLatin1Char('/') + name;

    QFile file(prefFile);
    if (QFileInfo::exists(prefFile)) {
        const platform::FileBytes read = platform::readRegularFile(prefFile, MaxFileSize);
        if (!read.ok())
            throw PactiloError(QStringLiteral("Can not read ") + prefFile + QStringLiteral(": ") +
                               (read.outcome == platform::FileRead::NotRegular
                                    ? QStringLiteral("not a regular file")
                                : read.outcome == platform::FileRead::TooLarge
                                    ? QStringLiteral("larger than %1 bytes").arg(MaxFileSize)
                                    : read.reason));
        QTextStream in(read.bytes);
        while (!in.atEnd())
            appendEntry(in.readLine());
        return;
    }

    if (!QDir().mkpath(folder))
        throw PactiloError(QStringLiteral("Can not make ") + folder);
    // NewOnly makes the open fail if the file has appeared since the check above, instead of
    // emptying it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
        fail(QStringLiteral("Can not create"), file);
    file.close();
    restrictToOwner(file);
}

void WritePrefFile() {
    if (prefFile.isEmpty())
        throw PactiloError(QStringLiteral("The preference file is not open"));
    QByteArray bytes;
    for (qsizetype i = 0; i < prefNames.size(); ++i) {
        // The lists are public and may differ in length: a name without a value is written as
        // "name=", a surplus value is left out.
        const QString value = i < prefItems.size() ? prefItems.at(i) : QString();
        bytes += prefNames.at(i).toUtf8() + '=' + value.toUtf8() + '\n';
    }
    // Written beside and renamed over, so a failed write leaves the old file whole.
    QString error;
    if (!platform::writeWholeFile(prefFile, bytes, &error))
        throw PactiloError(QStringLiteral("Can not write ") + prefFile + QStringLiteral(": ") +
                           error);
    QFile written(prefFile);
    // The rename put a new file in place, so its permissions are set again; a failure here comes
    // after the new content is already saved.
    restrictToOwner(written);
}

}  // namespace EasyPrefs
