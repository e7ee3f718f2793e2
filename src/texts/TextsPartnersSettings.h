#pragma once

// Partners, contacts, backup, settings and sharing.
#define PACTILO_TEXTS_PARTNERSSETTINGS(X)                                                        \
    X(LanguageModule, langAccess, "Access to your addressbock and calendar")                     \
    X(LanguageModule, langAccessCalendar, "Access to calendar and reminders")                    \
    X(LanguageModule, langAccessCalendarDisabled,                                                \
      "Access to calendar and reminders is disabled. Enable it in the preferences")              \
    X(LanguageModule, langAccessContacts, "Allowing access to desktop contacs")                  \
    X(LanguageModule, langActivate, "Activate")                                                  \
    X(LanguageModule, langAddTerminManual, "Date in the calendar must be created manually")      \
    X(LanguageModule, langAll, "All")                                                            \
    X(LanguageModule, langAlle, "Active contracts")                                              \
    X(LanguageModule, langAusgaben, "Expenses")                                                  \
    X(LanguageModule, langAuthor, "Author")                                                      \
    X(LanguageModule, langBackup, "Backup all data")                                             \
    X(LanguageModule, langBackupCreated, "Backup file «XX» has been created")                    \
    X(LanguageModule, langBeides, "Revenue and expenses")                                        \
    X(LanguageModule, langBold, "Bold")                                                          \
    X(LanguageModule, langCannotUseSearch, "You can't use this search if filter is switched on") \
    X(LanguageModule, langChartColor, "Chart color")                                             \
    X(LanguageModule, langColorTextDetails, "Contract details text color")                       \
    X(LanguageModule, langColorTextName, "Contract person text color")                           \
    X(LanguageModule, langContact, " Contact")                                                   \
    X(LanguageModule, langContacts, " Contacts")                                                 \
    X(LanguageModule, langContractorAdd, "Add contractor")                                       \
    X(LanguageModule, langContractorDuplicate, "Duplicate contractor")                           \
    X(LanguageModule, langContractTextParameter, "Contract text parameter")                      \
    X(LanguageModule, langCreatedWith, "Created with «Pactilo»")                                 \
    X(LanguageModule, langDetails, "Details")                                                    \
    X(LanguageModule, langDontShowThis, "Don't show this on startup")                            \
    X(LanguageModule, langDropApp, "You can't drop an application")                              \
    X(LanguageModule, langDropBundle, "You can't drop a bundle file")                            \
    X(LanguageModule, langDropFolder, "You can't drop a folder")                                 \
    X(LanguageModule, langEinnahmen, "Revenues")                                                 \
    X(LanguageModule, langEmailBodyTermination,                                                  \
      "Hello customer support team,\n\nhereby I quit following contract agreement:\n\n"          \
      "[CONTRACT TERMINATION]\nContract; [CONTRACT]\nContract number: [VNR]\n"                   \
      "Customer number: [KDNR]\n\n[YOURADDRESS]")                                                \
    X(LanguageModule, langExportAsXLSX, "Export as XLSX file")                                   \
    X(LanguageModule, langExportData, "Export data")                                             \
    X(LanguageModule, langExportXLSX, "Export XLSX")                                             \
    X(LanguageModule, langFilterByType, "By revenue or expenses")                                \
    X(LanguageModule, langFinanzen, "Finances")                                                  \
    X(LanguageModule, langFirma, "Company")                                                      \
    X(LanguageModule, langFirstBackup,                                                           \
      "Before you import any data, you should make a backup of your data")                       \
    X(LanguageModule, langFirstName, "First name")                                               \
    X(LanguageModule, langFitPage, "Fit Page")                                                   \
    X(LanguageModule, langFollowOnTwitter, "Follow Velmoro on Twitter")                          \
    X(LanguageModule, langGridLineVisible, "Grid line visible")                                  \
    X(LanguageModule, langHWDetails, "My Hardware details:")                                     \
    X(LanguageModule, langInactiveContract, "Inactive contracts")                                \
    X(LanguageModule, langIsInactive, "Contract is inactive:")                                   \
    X(LanguageModule, langItalic, "Italic")                                                      \
    X(LanguageModule, langKeiner, "None")                                                        \
    X(LanguageModule, langLand, "Country")                                                       \
    X(LanguageModule, langLastName, "Last name")                                                 \
    X(LanguageModule, langLaufzeiten7, "Months to the end of contract")                          \
    X(LanguageModule, langLikeOnFacebook, "Like Velmoro on Facebook")                            \
    X(LanguageModule, langListboxABHT,                                                           \
      "Drag an entry to the contractors field \nor double click to see details")                 \
    X(LanguageModule, langMailBody, "&body=Hello Velmoro,")                                      \
    X(LanguageModule, langMailTo, "Send e-mail")                                                 \
    X(LanguageModule, langMnuManageVPartner, "Manage contractors")                               \
    X(LanguageModule, langNewFeature, "I would like to have this new feature in «")              \
    X(LanguageModule, langNewZipArchive, "Select a backup folder")                               \
    X(LanguageModule, langNoContactFound, "No contact found")                                    \
    X(LanguageModule, langNoContractorSelected, "No contractor selected")                        \
    X(LanguageModule, langNoContractSelected, "No contract selected")                            \
    X(LanguageModule, langNotAddressbookEntry, "This is not an Addressbook entry!")              \
    X(LanguageModule, langNotes, "Notes")                                                        \
    X(LanguageModule, langOpenApp, "«XX» is an application and is not started")                  \
    X(LanguageModule, langPreisAddedToHistory, "Price was added to the history")                 \
    X(LanguageModule, langPrivacyPolicy, "Privacy Policy")                                       \
    X(LanguageModule, langProblem, "I have this problem with «")                                 \
    X(LanguageModule, langProblemBeschreibung, "<Describe your problem here>")                   \
    X(LanguageModule, langProductive, "Productive")                                              \
    X(LanguageModule, langRemoveContact, "Remove contact")                                       \
    X(LanguageModule, langRestore, "Restore all data")                                           \
    X(LanguageModule, langRestoreComplete, "All files restored to: ")                            \
    X(LanguageModule, langRestoreError,                                                          \
      "The restore location «XX» doesn't contains the database file «contract». Please "     \
      "choose the correct backup folder")                                                        \
    X(LanguageModule, langScrollToBottom, "Scroll to bottom")                                    \
    X(LanguageModule, langScrollToTop, "Scroll to top")                                          \
    X(LanguageModule, langSelectDataSeries, "Select data series")                                \
    X(LanguageModule, langSendEmail, "Send e-mail notification to contractor")                   \
    X(LanguageModule, langSendEmailChange, "Send contract change notification to contractor")    \
    X(LanguageModule, langSendEmailTermination,                                                  \
      "Send contract termination notification to contractor")                                    \
    X(LanguageModule, langShareOnFacebook, "Share «Pactilo» on Facebook")                        \
    X(LanguageModule, langShareOnTwitter, "Share «Pactilo» on Twitter")                          \
    X(LanguageModule, langShowAccessInformation, "Show access information")                      \
    X(LanguageModule, langShowContact,                                                           \
      "Please drop an Addressbook entry here\n- or - \nClick to see contacts details")           \
    X(LanguageModule, langSorting, "Sorting")                                                    \
    X(LanguageModule, langSound, "Sound")                                                        \
    X(LanguageModule, langSucheContact, "Search Contact")                                        \
    X(LanguageModule, langSummeEinnahmenPerYear, "Total revenues per year")                      \
    X(LanguageModule, langTitle, "Title")                                                        \
    X(LanguageModule, langUseApplication, "I use your application:")                             \
    X(LanguageModule, langVerstanden, "I understand")                                            \
    X(LanguageModule, langVertragKuendigung, "Terminate Contract")                               \
    X(LanguageModule, langVertragspartnerAB, "Contractor Address Book")                          \
    X(LanguageModule, langVolume, "Volume")                                                      \
    X(LanguageModule, langWithmacOSContacts, "With desktop contracts")                           \
    X(LanguageModule, langWithPactilo, "With «Pactilo»")                                         \
    X(LanguageModule, VertragspartnerVerwaltung, "Manage contractor")                            \
    X(PersonCardLanguage, langAddress, "address")                                                \
    X(PersonCardLanguage, langAnniversary, "anniversary")                                        \
    X(PersonCardLanguage, langAssistant, "assistant")                                            \
    X(PersonCardLanguage, langBirthday, "birthday")                                              \
    X(PersonCardLanguage, langChild, "child")                                                    \
    X(PersonCardLanguage, langEmail, "email")                                                    \
    X(PersonCardLanguage, langFather, "father")                                                  \
    X(PersonCardLanguage, langFriend, "friend")                                                  \
    X(PersonCardLanguage, langHome, "home")                                                      \
    X(PersonCardLanguage, langHomeFax, "home fax")                                               \
    X(PersonCardLanguage, langHomePage, "home page")                                             \
    X(PersonCardLanguage, langInstantMessage, "instant message")                                 \
    X(PersonCardLanguage, langMain, "main")                                                      \
    X(PersonCardLanguage, langManager, "manager")                                                \
    X(PersonCardLanguage, langMobile, "mobile")                                                  \
    X(PersonCardLanguage, langMother, "mother")                                                  \
    X(PersonCardLanguage, langNote, "note")                                                      \
    X(PersonCardLanguage, langOther, "other")                                                    \
    X(PersonCardLanguage, langPager, "pager")                                                    \
    X(PersonCardLanguage, langParent, "parent")                                                  \
    X(PersonCardLanguage, langPhone, "phone")                                                    \
    X(PersonCardLanguage, langRelated, "related name")                                           \
    X(PersonCardLanguage, langSpouse, "spouse")                                                  \
    X(PersonCardLanguage, langWork, "work")                                                      \
    X(PersonCardLanguage, langWorkFax, "work fax")
