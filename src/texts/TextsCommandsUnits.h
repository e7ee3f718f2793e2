#pragma once

// Menus, contract commands, calendar events, units and sorting.
#define PACTILO_TEXTS_COMMANDSUNITS(X)                                                             \
    X(LanguageModule, langAddAnlagen, "Add attachment")                                            \
    X(LanguageModule, langAddFiles, "Add files")                                                   \
    X(LanguageModule, langAddOrDeleteAnlagen, "Add, delete or rename attachment")                  \
    X(LanguageModule, langAddOrDeleteKategorien, "Add, delete or rename category")                 \
    X(LanguageModule, langAddVertrag, "Add contract")                                              \
    X(LanguageModule, langAllDataLoaded, "All data were reloaded")                                 \
    X(LanguageModule, langAllgemein, "Generally")                                                  \
    X(LanguageModule, langAndMore, "and XX more")                                                  \
    X(LanguageModule, langApplicationName, "Pactilo")                                              \
    X(LanguageModule, langAttachmentDeleted, "The attachment file 'XX' was deleted")               \
    X(LanguageModule, langAV, "AR")                                                                \
    X(LanguageModule, langCalendar, "Calendar")                                                    \
    X(LanguageModule, langCalendarID, "Calendar ID")                                               \
    X(LanguageModule, langCannotDeleteVPartner,                                                    \
      "The contractor <XX> cannot be deleted!\nThis contractor partner is contained in "           \
      "other contracts")                                                                           \
    X(LanguageModule, langCannotWriteFile, "Can not write file")                                   \
    X(LanguageModule, langClickForMoreInfo, "Click for more information")                          \
    X(LanguageModule, langCloseWindow, "Click to close window or press ESC")                       \
    X(LanguageModule, langContract, " Contract")                                                   \
    X(LanguageModule, langContractorDelete, "Delete contractor")                                   \
    X(LanguageModule, langContracts, " Contracts")                                                 \
    X(LanguageModule, langCopy, "Copy")                                                            \
    X(LanguageModule, langCopy2Clipboard, "Copy all")                                              \
    X(LanguageModule, langCopy2ClipboardHT, "Copy all contracts to clipboard")                     \
    X(LanguageModule, langCopyAll2Clipbaord, "All data were copied to the clipboard")              \
    X(LanguageModule, langCopyVertrag, "Duplicate contract")                                       \
    X(LanguageModule, langCreateTerminAuto, "Generate event automatically")                        \
    X(LanguageModule, langCustomLogoExists,                                                        \
      "Custom logo already exists. Should it be overwritten?")                                     \
    X(LanguageModule, langCustomLogoExistsTitle, "Custom logo already exists")                     \
    X(LanguageModule, langDeleteAnlagen, "Delete attachment")                                      \
    X(LanguageModule, langDeleteVertrag, "Delete contract")                                        \
    X(LanguageModule, langEmailSenden, "Send mail")                                                \
    X(LanguageModule, langExportCSV, "Export CSV")                                                 \
    X(LanguageModule, langFilterByPerson, "Filter by person")                                      \
    X(LanguageModule, langIncorrectDateValue, "Incorrect date format in field\n«XX» ")             \
    X(LanguageModule, langIOError,                                                                 \
      "An IO exception occurred. File is open by another application")                             \
    X(LanguageModule, langJahr, "Year")                                                            \
    X(LanguageModule, langKategorieAdd, "Add category")                                            \
    X(LanguageModule, langKategorieDelete, "Delete category")                                      \
    X(LanguageModule, langKategorieDeleteNo,                                                       \
      "This category has active relations and cannot be deleted")                                  \
    X(LanguageModule, langKategorieHT, "Double click to rename a category")                        \
    X(LanguageModule, langKategorieNew, "New Category")                                            \
    X(LanguageModule, langKategorieRename, "Rename category")                                      \
    X(LanguageModule, langKDNR, "Cust. no.")                                                       \
    X(LanguageModule, langKeinVertrag, "No contract specified")                                    \
    X(LanguageModule, langKFrist, "PN")                                                            \
    X(LanguageModule, langKuendigungAm, "Termination Date: ")                                      \
    X(LanguageModule, langKundenNR, "Customer number")                                             \
    X(LanguageModule, langLaufzeitEinheiten,                                                       \
      "None\nWeeks\nWeeks to the end of quarter\nMonths\n"                                         \
      "Quarter\nQuarter to the end of year\nYears\nMonths to the end of contract")                 \
    X(LanguageModule, langLaufzeiten,                                                              \
      "None\nWeeks\nWeeks to the end of quarter\nMonths\n"                                         \
      "Quarter\nQuarter to the end of year\nYears")                                                \
    X(LanguageModule, langLaufzeiten1, "Weeks")                                                    \
    X(LanguageModule, langLaufzeiten2, "Weeks to the end of quarter")                              \
    X(LanguageModule, langLaufzeiten3, "Months")                                                   \
    X(LanguageModule, langLaufzeiten5, "Quarter to the end of year")                               \
    X(LanguageModule, langLaufzeiten6, "Years")                                                    \
    X(LanguageModule, langLinkNotOpened, "No program could be found to open «XX»")                 \
    X(LanguageModule, langListOfAllContracts, "List of all contracts")                             \
    X(LanguageModule, langMarginBottom, "Bottom margin")                                           \
    X(LanguageModule, langMarginLeft, "Left margin")                                               \
    X(LanguageModule, langMarginRight, "Right margin")                                             \
    X(LanguageModule, langMarkAsInactive, "Mark contract as inactive")                             \
    X(LanguageModule, langMnuAblage, "&File")                                                      \
    X(LanguageModule, langMnuAllContractsAsList, "All contracts as a list")                        \
    X(LanguageModule, langMnuAllContractsDetails,                                                  \
      "All contracts with details (One contract per page)")                                        \
    X(LanguageModule, langMnuAnlagen, "Attachments")                                               \
    X(LanguageModule, langMnuMoreApps, "More apps")                                                \
    X(LanguageModule, langMnuNewInThisRelease, "New in this release")                              \
    X(LanguageModule, langMnuRate, "Rate Pactilo")                                                 \
    X(LanguageModule, langMnuReportProblem, "Report Problem")                                      \
    X(LanguageModule, langMnuRequestFeature, "Feature Request")                                    \
    X(LanguageModule, langMnuSelectAll, "&Select all")                                             \
    X(LanguageModule, langMnuSelectedContractsDetails, "Selected contract with details")           \
    X(LanguageModule, langMnuVisibleContractsAsList, "Visible contracts as a list")                \
    X(LanguageModule, langMnuVisibleContractsDetails,                                              \
      "Visible contracts with details (One contract per page)")                                    \
    X(LanguageModule, langMnuWindow, "Window")                                                     \
    X(LanguageModule, langNewVPartner, "New contractor")                                           \
    X(LanguageModule, langNoContracts, "No contracts")                                             \
    X(LanguageModule, langNotAPicture, "This file is not an image file")                           \
    X(LanguageModule, langOpenCalendar, "Open calendar")                                           \
    X(LanguageModule, langOrt, "City")                                                             \
    X(LanguageModule, langPerson, "Person")                                                        \
    X(LanguageModule, langPictureTooLarge, "This picture is too large")                            \
    X(LanguageModule, langPMSort,                                                                  \
      "Select Sorting...\nContract Name\nContract Number\n"                                        \
      "Contracted for person\nStart Date\nTermination Date")                                       \
    X(LanguageModule, langSavedAttachment, "Attachment was saved: ")                               \
    X(LanguageModule, langSelectAnlagen, "Select an Attachment")                                   \
    X(LanguageModule, langSelectContract, "Select contract to show details")                       \
    X(LanguageModule, langSelectOneOrMoreFiles, "Select one or more files:")                       \
    X(LanguageModule, langSelectSorting, "Select Sorting...")                                      \
    X(LanguageModule, langShareThis, "Share a link to this app on...")                             \
    X(LanguageModule, langShowAttachment, "Show attachments")                                      \
    X(LanguageModule, langShowHomepage, "Show URL")                                                \
    X(LanguageModule, langShowTermin, "Show event in calendar")                                    \
    X(LanguageModule, langShowVPartner, "Show contacts")                                           \
    X(LanguageModule, langSumme, "Total")                                                          \
    X(LanguageModule, langCalendarEndBeforeStart, "The event ends before it starts")               \
    X(LanguageModule, langCalendarEventGone, "The event no longer exists")                         \
    X(LanguageModule, langCalendarInvalidTimes, "The event has no valid start or end")             \
    X(LanguageModule, langCalendarNoCalendar,                                                      \
      "The calendar for events does not exist. Choose one in the preferences")                     \
    X(LanguageModule, langCalendarReadOnly, "The calendar for events cannot be written")           \
    X(LanguageModule, langCalendarRemoveFailed,                                                    \
      "The event could not be removed from the calendar")                                          \
    X(LanguageModule, langCalendarWriteFailed, "The event could not be written to the calendar")   \
    X(LanguageModule, langCalendarEventUnreadable, "The event's file cannot be read")              \
    X(LanguageModule, langCalendarCreated, "A calendar for the events was created: XX")            \
    X(LanguageModule, langCalendarNotCreated, "No calendar for the events could be created in XX") \
    X(LanguageModule, langCalendarsFolder, "Calendars folder: XX")                                 \
    X(LanguageModule, langTerminCreateFailed,                                                      \
      "The event for the notice date could not be created in «XX».")                               \
    X(LanguageModule, langTerminUpdateFailed,                                                      \
      "The event for the notice date could not be updated in «XX».")                               \
    X(LanguageModule, langTerminRemoveFailed,                                                      \
      "The event for the notice date could not be removed from «XX».")                             \
    X(LanguageModule, langTermin, "Event")                                                         \
    X(LanguageModule, langTerminAdd, "Add event")                                                  \
    X(LanguageModule, langTerminAdded, "New event created «XX»")                                   \
    X(LanguageModule, langTerminDeleted, "Event was deleted")                                      \
    X(LanguageModule, langTerminInfo, "Click with right mouse button for event menu")              \
    X(LanguageModule, langTerminVorhanden, "Event is already there: ")                             \
    X(LanguageModule, langUnits, "inches")                                                         \
    X(LanguageModule, langVertragNeu, "New contract")                                              \
    X(LanguageModule, langVertragsPerson, "Contracted for")
