#pragma once

#include <QString>
#include <functional>

namespace Module1 {

// Copies the data folder into "<chosen folder>/Pactilo" (the database through SQLite's online
// backup) with a record of every file's size and SHA-256, and remembers that copy in
// BackupPfad. The copy is written as "Pactilo.part" and takes its name, in place of an earlier
// copy, only once it is whole.
void OneClickBackup();
// Takes a chosen backup copy: checks it against its record (copies of earlier versions have
// none) and its database, puts the whole new set together beside the data folder and swaps it
// in, so that the data folder always holds either set whole. The replaced set is kept in
// "Pactilo.before-restore" beside it with its password key; the main window reloads.
void OneClickRestore();
// Part of the start, once the preferences are read and before the database opens: a restore that
// was interrupted is finished when its new set had the data folder's place already, else what it
// had put together goes. A message says which, and where the replaced data is kept.
void FinishInterruptedRestore();
// True when a regular file "contract.rsd" lies directly in the folder (no link, no sub-folder).
bool FindDBFile(const QString &folder);
// A new connection in MyDB to the data folder's database, migrated and with the contract id
// floor read anew. False after its message box when there is no file or it cannot be opened.
bool ReConnectDatabase();

// For tests: `step` runs after each step of a backup or a restore that leaves something on disk
// (a test ends the process there); with `noExchange` both work as on a file system that cannot
// swap two names in one step.
struct BackupTestHooks {
    std::function<void()> step;
    bool noExchange = false;
};
void setBackupTestHooks(BackupTestHooks hooks);

}  // namespace Module1
