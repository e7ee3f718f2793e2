#pragma once

// Every localised text: module, getter (the key is "Module.getter") and built-in English text.
// Addresses are no translation: they come from the build configuration.
#define PACTILO_TEXTS(X)                                                                         \
    X(LanguageModule, langAddTerminManual, "Date in the calendar must be created manually")       \
    X(LanguageModule, langAddVertrag, "Add contract")                                             \
    X(LanguageModule, langAll, "All")                                                             \
    X(LanguageModule, langBackup, "Backup all data")                                              \
    X(LanguageModule, langBackupCreated, "Backup file «XX» has been created")                     \
    X(LanguageModule, langCannotWriteSettings, "Can not write settings")                          \
    X(LanguageModule, langCopy, "Copy")                                                           \
    X(LanguageModule, langCopyVertrag, "Duplicate contract")                                      \
    X(LanguageModule, langDBError, "Unable to connect to database")                               \
    X(LanguageModule, langDeleteVertrag, "Delete contract")                                       \
    X(LanguageModule, langEmailBody,                                                              \
      "Hello customer support team,\n\nmy address changed for following contract:\n\n"           \
      "[CONTRACT CHANGE]\nContract; [CONTRACT]\nContract number: [VNR]\n"                         \
      "Customer number: [KDNR]\n\n[YOURADDRESS]")                                                 \
    X(LanguageModule, langHWDetails, "My Hardware details:")                                      \
    X(LanguageModule, langKeiner, "None")                                                         \
    X(LanguageModule, langLaufzeitEinheiten,                                                      \
      "None\nWeeks\nWeeks to the end of quarter\nMonths\nQuarter\nQuarter to the end of year\n"   \
      "Years\nMonths to the end of contract")                                                     \
    X(LanguageModule, langLaufzeiten,                                                             \
      "None\nWeeks\nWeeks to the end of quarter\nMonths\nQuarter\nQuarter to the end of year\n"   \
      "Years")                                                                                    \
    X(LanguageModule, langMailBody, "&body=Hello Velmoro,")                                       \
    X(LanguageModule, langMnuWindow, "Window")                                                    \
    X(LanguageModule, langNewFeature, "I would like to have this new feature in «")               \
    X(LanguageModule, langNewVPartner, "New contractor")                                          \
    X(LanguageModule, langNewZipArchive, "Select a backup folder")                                \
    X(LanguageModule, langNoContractorSelected, "No contractor selected")                         \
    X(LanguageModule, langProblem, "I have this problem with «")                                  \
    X(LanguageModule, langProblemBeschreibung, "<Describe your problem here>")                    \
    X(LanguageModule, langRestore, "Restore all data")                                            \
    X(LanguageModule, langRestoreComplete, "All files restored to: ")                             \
    X(LanguageModule, langRestoreError,                                                           \
      "The restore location «XX» doesn't contains the database file «contract». Please choose "  \
      "the correct backup folder")                                                                \
    X(LanguageModule, langSaveEntry, "Record number «##» was saved")                              \
    X(LanguageModule, langSettingsSaved, "The settings was saved")                                \
    X(LanguageModule, langUseApplication, "I use your application:")                             \
    X(LanguageModule, langVertragNeu, "New contract")                                             \
    X(PrintingLanguage, langAppName, "Pactilo")
