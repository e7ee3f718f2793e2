#pragma once

#include <QString>
#include <QStringList>

// The legacy name=value preference file, named by the bundle id in the preferences folder.
namespace EasyPrefs {

inline QString prefFile;
inline QStringList prefNames;
inline QStringList prefItems;

void InitPrefFile();
void InitPrefFolderFileMac(const QString &name);
void WritePrefFile();

}  // namespace EasyPrefs
