#pragma once

// LanguageExport texts of the export dialog.
#define PACTILO_TEXTS_EXPORT(X)                                                    \
    X(LanguageExport, langContractsRead, "%1 contracts read")                      \
    X(LanguageExport, langDragToExport, "Drag Row to <Export Fields> Listbox")     \
    X(LanguageExport, langExportFields, "Export Fields")                           \
    X(LanguageExport, langExportFileError, "Export file could not be saved!")      \
    X(LanguageExport, langExportFileSuccess, "Data was seved to export file <XX>") \
    X(LanguageExport, langExportParameter, "Export Parameter")                     \
    X(LanguageExport, langExportTitle, "Export as CSV file")                       \
    X(LanguageExport, langExportToCSV, "Export as CSV")                            \
    X(LanguageExport, langFinishingFile, "Finishing the file")                     \
    X(LanguageExport, langMoveAllFields, "Move all fields ->")                     \
    X(LanguageExport, langNoFieldsSelected, "No fields for export selected")       \
    X(LanguageExport, langRemoveAllFields, "<- Remove all fields")                 \
    X(LanguageExport, langSavingPage, "Saving page %1 of %2")                      \
    X(LanguageExport, langWritingRow, "Writing row %1 of %2")

namespace LanguageExport {
// While false the export writes every row of the list it was handed. Nothing sets it true.
inline bool ExportSelected = false;
}  // namespace LanguageExport
