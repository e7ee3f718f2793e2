#include "core/EasyPrefs.h"

namespace EasyPrefs {

void InitPrefFile() {}
void InitPrefFolderFileMac(const QString &) {}
void WritePrefFile() {}

}  // namespace EasyPrefs
