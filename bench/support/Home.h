#pragma once

#include <QFile>
#include <QString>

namespace benchsupport {

// A home of the bench's own, so that it touches no user's files: HOME, and below it the data
// folder (`data`) and the settings folder.
inline void useHome(const QString &home, const QString &data = QStringLiteral("/data")) {
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + data));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/config")));
}

}  // namespace benchsupport
