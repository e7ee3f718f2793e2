#pragma once

// PrintingLanguage texts of reports and printing, and the product name.
#define PACTILO_TEXTS_PRINTING(X)                                                    \
    X(PrintingLanguage, langAppName, "Pactilo")                                      \
    X(PrintingLanguage, langClose, "Close")                                          \
    X(PrintingLanguage, langDate, "Date")                                            \
    X(PrintingLanguage, langDropLogo, "Drop your logo here")                         \
    X(PrintingLanguage, langFooter, "Print footer")                                  \
    X(PrintingLanguage, langGeneratingReport, "Generating Report...")                \
    X(PrintingLanguage, langNoLogo, "Print logo")                                    \
    X(PrintingLanguage, langOptions, "Options")                                      \
    X(PrintingLanguage, langPage, "Page ")                                           \
    X(PrintingLanguage, langPageFormat, "US Letter (8.5x11\")\nDIN A4 (210x297 mm)") \
    X(PrintingLanguage, langPageSize, "")                                            \
    X(PrintingLanguage, langPrint, "Print")                                          \
    X(PrintingLanguage, langPrintDefaultLogo, "Use default logo")                    \
    X(PrintingLanguage, langRefresh, "Refresh")                                      \
    X(PrintingLanguage, langSaveHTML, "Save HTML")                                   \
    X(PrintingLanguage, langScale, "Scale:")                                         \
    X(PrintingLanguage, langShowGrid, "Show Grid")                                   \
    X(PrintingLanguage, langSubTitel, "Subtitle")                                    \
    X(PrintingLanguage, langTitel, "Title")                                          \
    X(PrintingLanguage, langType, "Description")                                     \
    X(mStrings, Save_PDF, "Save PDF")
