/*
 * Composes the version and platform lines kept in BuildString and PlatformString. BuildStringFor
 * and PlatformStringFor work from their arguments alone, while the two Make functions feed them
 * the running program's values and store the result. Both Make functions must have run before a
 * text that uses these strings, such as a support mail, is built.
 */
#include "core/VersionText.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSysInfo>

#include "BuildConfig.h"
#include "core/Module1.h"

namespace Module1 {

namespace {
QString twoDigits(int value) {
    return value < 10 ? QLatin1Char('0') + QString::number(value) : QString::number(value);
}
}  // namespace

QDateTime BuildDate() {
    // The build's text must have exactly this form; any other gives an invalid date-time.
    return QDateTime::fromString(QStringLiteral(PACTILO_BUILD_DATE),
                                 QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString ToolchainText() {
    // The pieces are joined at compile time, so the compiler macro must be a string literal. The
    // Qt version is the one built against, not the one loaded.
    return QStringLiteral(PACTILO_CXX_COMPILER ", Qt " QT_VERSION_STR);
}

QString BuildStringFor(qint64 mode, const QString &version, const QDateTime &buildDate,
                       const QString &toolchain) {
    const QString head = QStringLiteral("Version: ") + version;
    // Returns before the date is read, which is why the short form can be given an invalid one.
    if (mode == 0)
        return head + QStringLiteral("  64 Bit");
    const QDate d = buildDate.date();
    const QTime t = buildDate.time();
    // Day and month stay unpadded while the time is padded: day 5, month 3, 9:07 gives "5.3."
    // before the year and "09:07" after it.
    return head + QStringLiteral("    Builddate: ") + QString::number(d.day()) + QLatin1Char('.') +
           QString::number(d.month()) + QLatin1Char('.') + QString::number(d.year()) +
           QStringLiteral("  ") + twoDigits(t.hour()) + QLatin1Char(':') + twoDigits(t.minute()) +
           QStringLiteral("  ") + toolchain;
}

void MakeBuildString(qint64 mode) {
    // The application object carries the version; fall back to the build's own.
    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        version = QStringLiteral(PACTILO_VERSION);
    // Only the long form shows the date, whose parsing costs the short form of every start.
    BuildString =
        BuildStringFor(mode, version, mode == 0 ? QDateTime() : BuildDate(), ToolchainText());
}

QString PlatformStringFor(const QString &kernelVersion) {
    // "6.1.0-18-amd64" -> 6.1.0; missing parts count as 0.
    int parts[3] = {0, 0, 0};
    // The example splits into "6", "1" and "0-18-amd64". "5.15-rc2" gives 5.15.0, as the loop
    // stops after a piece with more than digits.
    const QStringList pieces = kernelVersion.split(QLatin1Char('.'));
    static const QRegularExpression leadingDigits(QStringLiteral("^\\d+"));
    for (int i = 0; i < 3 && i < pieces.size(); ++i) {
        const auto m = leadingDigits.match(pieces.at(i));
        if (!m.hasMatch())
            break;
        parts[i] = m.captured(0).toInt();
        if (m.capturedLength(0) != pieces.at(i).size())
            break;  // "0-18-amd64" ends the version
    }
    return QStringLiteral("Platform: Linux %1.%2.%3").arg(parts[0]).arg(parts[1]).arg(parts[2]);
}

void MakePlatformString() {
    PlatformString = PlatformStringFor(QSysInfo::kernelVersion());
}

}  // namespace Module1
