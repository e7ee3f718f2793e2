#pragma once

// Mail templates, price history, charts and calendar settings.
#define PACTILO_TEXTS_MAILPRICESCHARTS(X)                                                           \
    X(LanguageModule, landCannotUndo, "This action can not be undone!")                             \
    X(LanguageModule, langAddPrice, "Add price")                                                   \
    X(LanguageModule, langAddToPreisHistory, "Add to the price history")                            \
    X(LanguageModule, langBlue, "Blue")                                                             \
    X(LanguageModule, langChartNotSaved, "The chart could not be saved as ")                        \
    X(LanguageModule, langCharts, "Charts")                                                         \
    X(LanguageModule, langClickToViewGraphics,                                                      \
      "Double-click opens the graphical \n"                                                         \
      "overview of the selected contract")                                                          \
    X(LanguageModule, langContractChange, "Contract Change")                                        \
    X(LanguageModule, langContractTermination, "Contract Termination")                              \
    X(LanguageModule, langDarstellung, "View")                                                      \
    X(LanguageModule, langDeleteEntryReally, "Should the entry be deleted?")                        \
    X(LanguageModule, langEditPrice, "Edit price")                                                 \
    X(LanguageModule, langEmailBody,                                                                \
      "Hello customer support team,\n"                                                              \
      "\n"                                                                                          \
      "my address changed for following contract:\n"                                                \
      "\n"                                                                                          \
      "[CONTRACT CHANGE]\n"                                                                         \
      "Contract; [CONTRACT]\n"                                                                      \
      "Contract number: [VNR]\n"                                                                    \
      "Customer number: [KDNR]\n"                                                                   \
      "\n"                                                                                          \
      "[YOURADDRESS]")                                                                              \
    X(LanguageModule, langEntryAdd, "Add entry")                                                    \
    X(LanguageModule, langEntryDelete, "Delete entry")                                              \
    X(LanguageModule, langEntryEdit, "Edit entry")                                                  \
    X(LanguageModule, langEventDuration, "Event duration in minutes")                               \
    X(LanguageModule, langEventHeinweis, "Note prior to the event in days")                         \
    X(LanguageModule, langEventStartTime, "Event start time")                                       \
    X(LanguageModule, langFeeNotANumber, "The fee is not a number: ")                               \
    X(LanguageModule, langFieldsToInsert, "Available fields to insert")                             \
    X(LanguageModule, langGreen, "Green")                                                           \
    X(LanguageModule, langGrey, "Grey")                                                             \
    X(LanguageModule, langHidePassword, "Hide password")                                            \
    X(LanguageModule, langLaunchAfterSave, "After saving, open the file")                           \
    X(LanguageModule, langMnuManagerNotification, "Manage e-mail notification")                     \
    X(LanguageModule, langNoPerssionsToAddressbook,                                                 \
      "«Pactilo» can't access your desktop address book. Please allow to read your address book " \
      "in the Pactilo preferences")                                                                 \
    X(LanguageModule, langPixelFormat, "Pixel Format")                                              \
    X(LanguageModule, langPreisHistory, "Price history")                                            \
    X(LanguageModule, langPreview, "Preview")                                                       \
    X(LanguageModule, langSaveAsGfxMnu, "Save graphics as")                                         \
    X(LanguageModule, langSaveGfxAs, "Save graphics as...")                                         \
    X(LanguageModule, langSelectBGColor, "Select background color")                                 \
    X(LanguageModule, langSelectFile, "Enter a file name or select a file")                         \
    X(LanguageModule, langSelectVertrag, "Select contract")                                         \
    X(LanguageModule, langSendEmailNotificationHT, "Right click to show menu")                      \
    X(LanguageModule, langShowPreisHistory, "Show price history")                                   \
    X(LanguageModule, langSummePerYear, "Total spent per year")                                     \
    X(LanguageModule, langTakeOverContractor, "Take over contractor")                               \
    X(LanguageModule, langTerminUpdated, "Event was updated")                                       \
    X(LanguageModule, langVectorFormat, "Vector Format")                                            \
    X(LanguageModule, langVertragsEnde, "End of contract")                                          \
    X(LanguageModule, langWhite, "White")                                                           \
    X(LanguageModule, langYearOverview, "Year Overview")                                            \
    X(LanguageModule, langYourAddress, "Your address")                                              \
    X(LanguageModule, langYourName, "Your name")                                                    \
    X(LanguageModule, langZIPCity, "ZIP / City")
