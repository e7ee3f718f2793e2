#pragma once

// Texts of the application core that no topic table has taken over yet.
#define PACTILO_TEXTS_CORE(X)                                                                       \
    X(LanguageModule, langAbout, "About ")                                                          \
    X(LanguageModule, langAddTerminManual, "Date in the calendar must be created manually")         \
    X(LanguageModule, langAddVertrag, "Add contract")                                               \
    X(LanguageModule, langAll, "All")                                                               \
    X(LanguageModule, langBackup, "Backup all data")                                                \
    X(LanguageModule, langBackupCreated, "Backup file «XX» has been created")                       \
    X(LanguageModule, langBackupFailed, "The backup could not be completed:")                       \
    X(LanguageModule, langBackupTargetRefused,                                                      \
      "A backup into «XX» would lie in the data folder. Please "                                  \
      "choose a folder outside of it")                                                              \
    X(LanguageModule, langCannotWriteSettings, "Can not write settings")                            \
    X(LanguageModule, langCopy, "Copy")                                                             \
    X(LanguageModule, langCopyVertrag, "Duplicate contract")                                        \
    X(LanguageModule, langDBError, "Unable to connect to database")                                 \
    X(LanguageModule, langDeleteVertrag, "Delete contract")                                         \
    X(LanguageModule, langEmailBody,                                                                \
      "Hello customer support team,\n\nmy address changed for following contract:\n\n"              \
      "[CONTRACT CHANGE]\nContract; [CONTRACT]\nContract number: [VNR]\n"                           \
      "Customer number: [KDNR]\n\n[YOURADDRESS]")                                                   \
    X(LanguageModule, langFolderNotCreated, "The folder «XX» could not be created")                 \
    X(LanguageModule, langFollowOnTwitter, "Follow Velmoro on Twitter")                             \
    X(LanguageModule, langHWDetails, "My Hardware details:")                                        \
    X(LanguageModule, langHelp, "Help")                                                             \
    X(LanguageModule, langItemIsLink, "«XX» is a symbolic link and was not copied")                 \
    X(LanguageModule, langItemNotCopied, "«XX» could not be copied: ")                              \
    X(LanguageModule, langKeiner, "None")                                                           \
    X(LanguageModule, langLaufzeitEinheiten,                                                        \
      "None\nWeeks\nWeeks to the end of quarter\nMonths\nQuarter\nQuarter to the end of year\n"     \
      "Years\nMonths to the end of contract")                                                       \
    X(LanguageModule, langLaufzeiten,                                                               \
      "None\nWeeks\nWeeks to the end of quarter\nMonths\nQuarter\nQuarter to the end of year\n"     \
      "Years")                                                                                      \
    X(LanguageModule, langLikeOnFacebook, "Like Velmoro on Facebook")                               \
    X(LanguageModule, langMailBody, "&body=Hello Velmoro,")                                         \
    X(LanguageModule, langManageKategorien, "Manage categories")                                    \
    X(LanguageModule, langMnuAblage, "&File")                                                       \
    X(LanguageModule, langMnuNewInThisRelease, "New in this release")                               \
    X(LanguageModule, langMnuWindow, "Window")                                                      \
    X(LanguageModule, langNewFeature, "I would like to have this new feature in «")                 \
    X(LanguageModule, langNewVPartner, "New contractor")                                            \
    X(LanguageModule, langNewZipArchive, "Select a backup folder")                                  \
    X(LanguageModule, langNoContractorSelected, "No contractor selected")                           \
    X(LanguageModule, langProblem, "I have this problem with «")                                    \
    X(LanguageModule, langProblemBeschreibung, "<Describe your problem here>")                      \
    X(LanguageModule, langRestore, "Restore all data")                                              \
    X(LanguageModule, langRestoreComplete, "All files restored to: ")                               \
    X(LanguageModule, langRestoreError,                                                             \
      "The restore location «XX» doesn't contains the database file «contract». Please choose " \
      "the correct backup folder")                                                                  \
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
      "holds it. Please choose the correct backup folder")                                          \
    X(LanguageModule, langSaveEntry, "Record number «##» was saved")                                \
    X(LanguageModule, langSettings, "Preferences")                                                  \
    X(LanguageModule, langSettingsSaved, "The settings was saved")                                  \
    X(LanguageModule, langShareOnFacebook, "Share «Pactilo» on Facebook")                           \
    X(LanguageModule, langShareOnTwitter, "Share «Pactilo» on Twitter")                             \
    X(LanguageModule, langShareThis, "Share a link to this app on...")                              \
    X(LanguageModule, langUseApplication, "I use your application:")                                \
    X(LanguageModule, langVertragNeu, "New contract")                                               \
    X(PrintingLanguage, langAppName, "Pactilo")
