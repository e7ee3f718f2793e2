#pragma once

// Texts of the application core that no topic table has taken over yet.
#define PACTILO_TEXTS_CORE(X)                                                                       \
    X(LanguageModule, langAllFiles, "All Files")                                                    \
    X(LanguageModule, langAlreadyRunning, "Pactilo is already running with this data folder")      \
    X(LanguageModule, langAlreadyRunningWhere,                                                      \
      "It runs on host «XX» with process ID ##. Switch to it, or quit it before starting "         \
      "Pactilo again.")                                                                             \
    X(LanguageModule, langBackupFailed, "The backup could not be completed:")                       \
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
    X(LanguageModule, langDBReadOnly,                                                               \
      "Pactilo cannot keep changes because «XX» is read-only. Make it writable, then start "       \
      "Pactilo again.")                                                                             \
    X(LanguageModule, langFileNotRegular,                                                           \
      "It is not a regular file but a device, a pipe or a socket")                                  \
    X(LanguageModule, langFileTooLarge, "It is larger than XX")                                     \
    X(LanguageModule, langFolderNotCreated, "The folder «XX» could not be created")                 \
    X(LanguageModule, langItemIsLink, "«XX» is a symbolic link and was not copied")                 \
    X(LanguageModule, langItemNotCopied, "«XX» could not be copied: ")                              \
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
    X(LanguageModule, langRestoreInvalid,                                                           \
      "The file «XX» is not a valid contract database. Nothing was "                              \
      "restored")                                                                                   \
    X(LanguageModule, langRestoreKeptOld, "The replaced database was kept as «XX».")                \
    X(LanguageModule, langRestoreNotPutBack,                                                        \
      "The restore failed and the previous database could not be "                                  \
      "put back. It was kept as «XX»:")                                                             \
    X(LanguageModule, langRestoreSourceRefused,                                                     \
      "The restore location «XX» is the data folder, lies in it or "                              \
      "holds it. Please choose the correct backup folder")                                          \
    X(LanguageModule, langRestoreTitle, "Select the backup to restore")
