#pragma once

#include <QString>

namespace Module1 {

// Copies the data folder into "<chosen folder>/Pactilo" (the database through SQLite's online
// backup) and remembers that copy in BackupPfad.
void OneClickBackup();
// Takes a chosen backup copy: checks its database, puts it in place of the current one (kept
// until the new one opens), copies the other items into the data folder and reloads the main
// window.
void OneClickRestore();
// True when a regular file "contract.rsd" lies directly in the folder (no link, no sub-folder).
bool FindDBFile(const QString &folder);
// A new connection in MyDB to the data folder's database, migrated and with the contract id
// floor read anew. False after its message box when there is no file or it cannot be opened.
bool ReConnectDatabase();

}  // namespace Module1
