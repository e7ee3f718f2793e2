#pragma once

#include <QDateTime>
#include <QString>

namespace Module1 {

// Version text: mode 0 the short form, any other mode the long form with build date and
// toolchain. Stored in Module1::BuildString.
void MakeBuildString(qint64 mode);
// "Platform: Linux " and the kernel's major.minor.patch, stored in Module1::PlatformString.
void MakePlatformString();

// The parts the texts are made of, for the About window and tests.
QDateTime BuildDate();
QString ToolchainText();
QString BuildStringFor(qint64 mode, const QString &version, const QDateTime &buildDate,
                       const QString &toolchain);
QString PlatformStringFor(const QString &kernelVersion);

}  // namespace Module1
