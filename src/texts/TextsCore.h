#pragma once

// Texts of the application core that no topic table has taken over yet.
#define PACTILO_TEXTS_CORE(X)                                                                       \
    X(LanguageModule, langAllFiles, "All Files")                                                    \
    X(LanguageModule, langAlreadyRunning, "Pactilo is already running with this data folder")      \
    X(LanguageModule, langAlreadyRunningWhere,                                                      \
      "It runs on host «XX» with process ID ##. Switch to it, or quit it before starting "         \
      "Pactilo again.")                                                                             \
    X(LanguageModule, langBackupFailed, "The backup could not be completed:")                       \
    X(LanguageModule, langBackupFileChanged, "«XX» differs from the backup's record")               \
    X(LanguageModule, langBackupFileMissing, "«XX» is missing")                                     \
    X(LanguageModule, langBackupTargetRefused,                                                      \
      "A backup into «XX» would lie in the data folder. Please "                                  \
      "choose a folder outside of it")                                                              \
    X(LanguageModule, langCmdDebug, "Shows a report of every unhandled error")                      \
    X(LanguageModule, langCmdHelp, "Shows these options and ends")                                  \
    X(LanguageModule, langCmdOptions, "Options:")                                                   \
    X(LanguageModule, langCmdSeeHelp, "\"XX --help\" lists the options")                            \
    X(LanguageModule, langCmdUnknownOption, "Unknown option: XX")                                   \
    X(LanguageModule, langCmdUsage, "Usage: XX [options]")                                          \
    X(LanguageModule, langCmdVersion, "Shows the version and ends")                                 \
    X(LanguageModule, langDBDamaged, "The file is damaged. Restore a backup with XX.")             \
    X(LanguageModule, langDBDamagedAtStart,                                                         \
      "The file is damaged. Put contract.rsd from a backup in its place, then start Pactilo "       \
      "again.")                                                                                     \
    X(LanguageModule, langDBForeign,                                                                \
      "The file holds no contracts of Pactilo and belongs to another program. It was left "         \
      "unchanged; move it out of the data folder to start with a new database.")                    \
    X(LanguageModule, langDBFull, "No space is left on the disk that holds the file.")              \
    X(LanguageModule, langDBLocked, "Another program is using the file and holds it locked.")       \
    X(LanguageModule, langDBReadOnly,                                                               \
      "Pactilo cannot keep changes because «XX» is read-only. Make it writable, then start "       \
      "Pactilo again.")                                                                             \
    X(LanguageModule, langFileChangedWhileCopied, "the file changed while it was copied")           \
    X(LanguageModule, langFilesNotMatchingInAll, "In all, ## files are missing or changed.")        \
    X(LanguageModule, langFolderFull,                                                               \
      "Pactilo cannot keep changes because no space is left on the disk that holds «XX». Make "    \
      "room on it, then start Pactilo again.")                                                      \
    X(LanguageModule, langFileNotRegular,                                                           \
      "It is not a regular file but a device, a pipe or a socket")                                  \
    X(LanguageModule, langFileTooLarge, "It is larger than XX")                                     \
    X(LanguageModule, langFolderNotCreated, "The folder «XX» could not be created")                 \
    X(LanguageModule, langItemIsLink, "«XX» is a symbolic link and was not copied")                 \
    X(LanguageModule, langItemNotCopied, "«XX» could not be copied: ")                              \
    X(LanguageModule, langItemsNotCopiedInAll, "In all, ## items could not be copied.")             \
    X(LanguageModule, langPasswordUnreadable,                                                       \
      "The stored password could not be read with the current key")                                 \
    X(LanguageModule, langPrefsDamaged,                                                             \
      "The settings file could not be read and was kept as «XX».")                                  \
    X(LanguageModule, langPrefsDefaults,                                                            \
      "Pactilo uses the default settings and writes them to a new file «XX».")                      \
    X(LanguageModule, langRestoreAsk,                                                               \
      "Replace all contracts, partners, prices and attachments with the backup in «XX»?")           \
    X(LanguageModule, langRestoreAskDated,                                                          \
      "Replace all contracts, partners, prices and attachments with the backup of ## in «XX»?")     \
    X(LanguageModule, langRestoreFailed, "The restore failed. The previous database was kept:")     \
    X(LanguageModule, langRestoreIncomplete,                                                        \
      "The database was restored, but these items could not be copied:")                            \
    X(LanguageModule, langRestoreInterrupted,                                                       \
      "The restore of the backup in «XX» was interrupted before it replaced your data. Nothing "  \
      "was restored; your data is as it was.")                                                      \
    X(LanguageModule, langRestoreInterruptedFinished,                                               \
      "The restore of the backup in «XX» was interrupted after it had replaced your data. "       \
      "Pactilo has now finished it.")                                                               \
    X(LanguageModule, langRestoreInvalid,                                                           \
      "The file «XX» is not a valid contract database. Nothing was "                              \
      "restored")                                                                                   \
    X(LanguageModule, langRestoreKeptOld, "The replaced data was kept in «XX».")                    \
    X(LanguageModule, langRestoreNotComplete,                                                       \
      "The backup in «XX» is not complete: it was interrupted or could not be finished. Nothing " \
      "was restored")                                                                               \
    X(LanguageModule, langRestoreNotMatching,                                                       \
      "The backup in «XX» does not match its record. Nothing was restored. Missing or changed:")    \
    X(LanguageModule, langRestoreNotPutBack,                                                        \
      "The restore failed and the previous database could not be "                                  \
      "put back. It was kept as «XX»:")                                                             \
    X(LanguageModule, langRestoreSourceRefused,                                                     \
      "The restore location «XX» is the data folder, lies in it or "                              \
      "holds it. Please choose the correct backup folder")                                          \
    X(LanguageModule, langRestoreTitle, "Select the backup to restore")
