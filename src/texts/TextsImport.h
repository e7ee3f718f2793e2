#pragma once

// LanguageImport texts of the CSV import windows. The separator and qualifier texts and the
// words for true and false also serve the export.
#define PACTILO_TEXTS_IMPORT(X)                                                                    \
    X(LanguageImport, langAllFieldsAssigned, "All fields assigned")                                \
    X(LanguageImport, langAssignAllNeedsColumns,                                                   \
      "Assign all fields 1:1 needs a file of %1 columns, one per import field; this file has %2")  \
    X(LanguageImport, langAssignedField, "Assigned Field")                                         \
    X(LanguageImport, langAvailableFields, "Available Fields")                                     \
    X(LanguageImport, langCellUnreadable,                                                          \
      "This cell cannot be read as %1: the import leaves it empty")                                \
    X(LanguageImport, langCellsUnreadable,                                                         \
      "%1 cells cannot be read for their field: the preview marks them, and the import leaves "    \
      "them empty")                                                                                \
    X(LanguageImport, langCheckingCells, "Checking the cells: row %1 of %2")                       \
    X(LanguageImport, langCSVht, "Drop CSV file here or click to open file")                       \
    X(LanguageImport, langCutInLine, "A character is cut off in line XX")                          \
    X(LanguageImport, langDragToAvailable, "Drag Row to <Available Fields Listbox>")               \
    X(LanguageImport, langDragToImport, "Drag Row to <Import Fields> Listbox")                     \
    X(LanguageImport, langEntriesImported, " Entries imported succesfull")                         \
    X(LanguageImport, langEntriesNotImported, " Entries could not be imported")                    \
    X(LanguageImport, langFalse, "FALSE")                                                          \
    X(LanguageImport, langFieldSeperator, "Field Separator")                                       \
    X(LanguageImport, langFileReadError, "File could not be read")                                 \
    X(LanguageImport, langFields, "Fields")                                                        \
    X(LanguageImport, langFittingColumns, "Fitting the columns: row %1 of %2")                     \
    X(LanguageImport, langIPreviewCSV, "Preview CSV Import")                                       \
    X(LanguageImport, langImportCSV, "Import from CSV file")                                       \
    X(LanguageImport, langImportFields, "Import Fields")                                           \
    X(LanguageImport, langImportParameter, "Import Parameter")                                     \
    X(LanguageImport, langImportTitle, "Import from CSV file")                                     \
    X(LanguageImport, langImportToDB, "Import into database")                                      \
    X(LanguageImport, langImportingRow, "Importing row %1 of %2")                                  \
    X(LanguageImport, langMoveAllFieldsImport, "Assign all fields 1:1 ->")                         \
    X(LanguageImport, langMoreLeftEmpty, "and %1 more")                                            \
    X(LanguageImport, langNoFieldSeperator, "No field seperator given")                            \
    X(LanguageImport, langNoFieldsSelectedImport, "No fields for import selected")                 \
    X(LanguageImport, langNoColumnsEmptyFile, "The file is empty: there are no columns to assign") \
    X(LanguageImport, langNoColumnsNoFile,                                                         \
      "No file has been read: there are no columns to assign")                                     \
    X(LanguageImport, langNone, "None")                                                            \
    X(LanguageImport, langNotAssignedField, "not assigned field")                                  \
    X(LanguageImport, langNotAssignedFields, "not assigned fields")                                \
    X(LanguageImport, langNulInLine, "The file holds a NUL character in line XX")                  \
    X(LanguageImport, langOwn, "Own")                                                              \
    X(LanguageImport, langReadAsWestern, "read as Western European")                               \
    X(LanguageImport, langReadingFile, "Reading the file")                                         \
    X(LanguageImport, langRemoveAllFieldsImport, "<- Remove all assigned fields")                  \
    X(LanguageImport, langSpace, "Space")                                                          \
    X(LanguageImport, langTexterkennungszeichen, "Text Recognition Sign")                          \
    X(LanguageImport, langTrue, "TRUE")                                                            \
    X(LanguageImport, langUnclosedInLine, "A quote opened in line XX is not closed")               \
    X(LanguageImport, langValueLeftEmpty, "Line %1, %2: “%3”")                                     \
    X(LanguageImport, langValuesLeftEmpty, "%1 values could not be read and were left empty:")     \
    X(LanguageImport, langWithHeadline, "With Headline")
