#pragma once

// Texts of the application core that no topic table has taken over yet.
#define PACTILO_TEXTS_CORE(X)                                                                       \
    X(LanguageModule, langBackupFailed, "The backup could not be completed:")                       \
    X(LanguageModule, langBackupTargetRefused,                                                      \
      "A backup into «XX» would lie in the data folder. Please "                                  \
      "choose a folder outside of it")                                                              \
    X(LanguageModule, langFolderNotCreated, "The folder «XX» could not be created")                 \
    X(LanguageModule, langItemIsLink, "«XX» is a symbolic link and was not copied")                 \
    X(LanguageModule, langItemNotCopied, "«XX» could not be copied: ")                              \
    X(LanguageModule, langRestoreFailed, "The restore failed. The previous database was kept:")     \
    X(LanguageModule, langRestoreIncomplete,                                                        \
      "The database was restored, but these items could not be copied:")                            \
    X(LanguageModule, langRestoreInvalid,                                                           \
      "The file «XX» is not a valid contract database. Nothing was "                              \
      "restored")                                                                                   \
    X(LanguageModule, langRestoreNotPutBack,                                                        \
      "The restore failed and the previous database could not be "                                  \
      "put back. It was kept as «XX»:")                                                             \
    X(LanguageModule, langRestoreSourceRefused,                                                     \
      "The restore location «XX» is the data folder, lies in it or "                              \
      "holds it. Please choose the correct backup folder")
