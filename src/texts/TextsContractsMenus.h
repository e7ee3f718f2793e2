#pragma once

// Contract fields, attachments, partners and menus.
#define PACTILO_TEXTS_CONTRACTSMENUS(X)                                                   \
    X(LanguageModule, langAbout, "About ")                                                \
    X(LanguageModule, langAgent, "Agent / Contact")                                       \
    X(LanguageModule, langAnlage, " Attachment")                                          \
    X(LanguageModule, langAnlagen, " Attachments")                                        \
    X(LanguageModule, langAutoVerlaengerung, "Automatic renewal")                         \
    X(LanguageModule, langBeginn, "Start Date")                                           \
    X(LanguageModule, langBeitrag, "Fee")                                                 \
    X(LanguageModule, langBemerkung, "Notice")                                            \
    X(LanguageModule, langCancel, "Cancel")                                               \
    X(LanguageModule, langCannotWriteSettings, "Can not write settings")                  \
    X(LanguageModule, langChangesKept,                                                    \
      "They stay in the form. Pactilo tries again when you leave a field, choose "        \
      "another contract or quit.")                                                        \
    X(LanguageModule, langChangesNotSaved, "Your changes to «XX» could not be saved.")    \
    X(LanguageModule, langChangesNotSavedAsk,                                             \
      "Your changes to «XX» could not be saved. Try again, or discard them?")             \
    X(LanguageModule, langClear, "Clear")                                                 \
    X(LanguageModule, langClearFilter, "Clear filter")                                    \
    X(LanguageModule, langColorEven, "Color even rows")                                   \
    X(LanguageModule, langColorOdd, "Color odd rows")                                     \
    X(LanguageModule, langColorText, "Contract title text color")                         \
    X(LanguageModule, langDBError, "Unable to connect to database")                       \
    X(LanguageModule, langDBKategorieAdd, "Category 'XX' added")                          \
    X(LanguageModule, langDBKategorieError, "Error while loading categories")             \
    X(LanguageModule, langDBKategorieNew, "New category: ")                               \
    X(LanguageModule, langDBVPartnerAdd, "Category 'XX' added")                           \
    X(LanguageModule, langDBVPartnerUpdate, "Changes to the contractors 'XX' were saved") \
    X(LanguageModule, langDateiname, "File name")                                         \
    X(LanguageModule, langDelete, "Delete")                                               \
    X(LanguageModule, langDeleteEntryFiles, "All files for item XX deleted. Folder: ")    \
    X(LanguageModule, langDeleteEntryFilesAvailable,                                      \
      "There are files available. Should they be deleted?")                               \
    X(LanguageModule, langDeleteEntryFilesAvailableTitel, "Files to the entry: ")         \
    X(LanguageModule, langDeleteEntryFilesKept,                                           \
      "The files for item XX could not all be deleted. Folder: ")                         \
    X(LanguageModule, langDeleteEntryFilesOne, "Entry number XX was deleted")             \
    X(LanguageModule, langDeleteEntryFirst,                                               \
      "Should the entry for item number XX really be deleted?")                           \
    X(LanguageModule, langDeleteEntryTermin,                                              \
      "Its event for the notice date is removed from the calendar too.")                  \
    X(LanguageModule, langDeleteKategorie, "Delete category")                             \
    X(LanguageModule, langDeleteLineDialogString, "Delete row?")                          \
    X(LanguageModule, langDeleteVPartner, "Should the contractor really be deleted?")     \
    X(LanguageModule, langDiscardChanges, "Discard Changes")                              \
    X(LanguageModule, langEmail, "Email")                                                 \
    X(LanguageModule, langExport, "Export as CSV file")                                   \
    X(LanguageModule, langExportFileSaved, "All data were exported to the file 'XX'")     \
    X(LanguageModule, langFileNotFound, "File not found")                                 \
    X(LanguageModule, langFileString, " File")                                            \
    X(LanguageModule, langFilesAdded, " File(s) added")                                   \
    X(LanguageModule, langFilesClick,                                                     \
      "Drop your attachments here\n"                                                      \
      "\n"                                                                                \
      "⬅ or ⌫  => Delete file\n"                                                      \
      "One Click  => Select line\n"                                                       \
      "Double Click  => Open file\n"                                                      \
      "Spacebar  => Quicklook from file\n"                                                \
      "Right Click  => Rename file")                                                      \
    X(LanguageModule, langFilter, "Filter")                                               \
    X(LanguageModule, langHelp, "Help")                                                   \
    X(LanguageModule, langInfoTextAfterString, " Line removed from list")                 \
    X(LanguageModule, langInfoTextBeforeString, "Remove selected attachment?")            \
    X(LanguageModule, langInfoTextBeforeStringMany1, "Remove ")                           \
    X(LanguageModule, langInfoTextBeforeStringMany2, " selected attachments? ")           \
    X(LanguageModule, langKategorie, "Category")                                          \
    X(LanguageModule, langKategorieFilter, "Filter by category")                          \
    X(LanguageModule, langKontakt, "Contact / Address")                                   \
    X(LanguageModule, langKuendigung, "Period of notice")                                 \
    X(LanguageModule, langLaufzeit, "Period of validity")                                 \
    X(LanguageModule, langLogin, "User")                                                  \
    X(LanguageModule, langLunchSelectedElemet, "Open: ")                                  \
    X(LanguageModule, langManageKategorien, "Manage categories")                          \
    X(LanguageModule, langMnuCopy, "&Copy")                                               \
    X(LanguageModule, langMnuCut, "&Cut")                                                 \
    X(LanguageModule, langMnuDelete, "&Delete")                                           \
    X(LanguageModule, langMnuEdit, "&Edit")                                               \
    X(LanguageModule, langMnuHelpBook, "Pactilo Help")                                    \
    X(LanguageModule, langMnuPaste, "&Paste")                                             \
    X(LanguageModule, langMnuProductPage, "Product information")                          \
    X(LanguageModule, langMnuUndo, "&Undo")                                               \
    X(LanguageModule, langMobil, "Mobile phone")                                          \
    X(LanguageModule, langName, "Name")                                                   \
    X(LanguageModule, langNew, "New")                                                     \
    X(LanguageModule, langNoDialog, "No")                                                 \
    X(LanguageModule, langNotAdded, " already exists and has not been added!")            \
    X(LanguageModule, langNotFound, "' not found")                                        \
    X(LanguageModule, langOFF, "OFF")                                                     \
    X(LanguageModule, langON, "ON")                                                       \
    X(LanguageModule, langOpenQuorvikHomepage, "Open Velmoro homepage")                   \
    X(LanguageModule, langPLZ, "ZIP")                                                     \
    X(LanguageModule, langPassword, "Password")                                           \
    X(LanguageModule, langPortalLogin, "Portal login")                                    \
    X(LanguageModule, langReload, "Reload")                                               \
    X(LanguageModule, langRemoveEntry, "Do you want to remove this entry? ")              \
    X(LanguageModule, langRename, "Rename selected attachment")                           \
    X(LanguageModule, langReport, "Report")                                               \
    X(LanguageModule, langReportHeadline, "Contract\tNumber\tContract Partner\tFee/Year") \
    X(LanguageModule, langReportVertraege, "Report contracts")                            \
    X(LanguageModule, langSaveEntry, "Record number «##» was saved")                      \
    X(LanguageModule, langSearchMenu, "Search menu")                                      \
    X(LanguageModule, langSearchRecent, "Recent Searches")                                \
    X(LanguageModule, langSearchRecentSearches, "Recent")                                 \
    X(LanguageModule, langSelbstbeteiligung, "Deductible")                                \
    X(LanguageModule, langSettings, "Preferences")                                        \
    X(LanguageModule, langSettingsSaved, "The settings was saved")                        \
    X(LanguageModule, langShowPassword, "Show password")                                  \
    X(LanguageModule, langShowURL, "Open the portal address")                             \
    X(LanguageModule, langStartQuickLook, "Starting preview with file: ")                 \
    X(LanguageModule, langStrasse, "Street")                                              \
    X(LanguageModule, langSucheVertrag, "Search Contract")                                \
    X(LanguageModule, langTelefax, "Fax")                                                 \
    X(LanguageModule, langTelefon, "Phone")                                               \
    X(LanguageModule, langTryAgain, "Try Again")                                          \
    X(LanguageModule, langVPartnerFilter, "Filter by contractors")                        \
    X(LanguageModule, langVertrag, "Contract")                                            \
    X(LanguageModule, langVertragAlle, "All contracts")                                   \
    X(LanguageModule, langVertragDetails, "Contracts details")                            \
    X(LanguageModule, langVertragNr, "Contract number")                                   \
    X(LanguageModule, langVertragVisible, "Selected contracts")                           \
    X(LanguageModule, langVertragspartner, "Contractor")                                  \
    X(LanguageModule, langYesDialog, "Yes")                                               \
    X(LanguageModule, langZahlung,                                                        \
      "None\n"                                                                            \
      "Month\n"                                                                           \
      "Quarter\n"                                                                         \
      "Half-year\n"                                                                       \
      "Year")                                                                             \
    X(LanguageModule, langZahlungsweise, "Payment")                                       \
    X(LanguageModule, langAttachmentNotSaved, "The attachment could not be saved: ")     \
    X(LanguageModule, langAttachmentNotDeleted, "The attachment file 'XX' could not be deleted") \
    X(LanguageModule, langAttachmentNotRenamed, "The attachment could not be renamed: ") \
    X(LanguageModule, langOpenWithDefault, "Open with the default application")
