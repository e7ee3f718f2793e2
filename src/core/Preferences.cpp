#include "core/Preferences.h"

#include <QStandardPaths>

namespace Module1 {

void readPrefs() {}
void writePrefs() {}
QString PreferencesFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Pactilo/preferences.json");
}

}  // namespace Module1
