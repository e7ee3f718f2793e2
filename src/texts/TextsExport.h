#pragma once

// LanguageExport texts of the export dialog.
#define PACTILO_TEXTS_EXPORT(X)                                                    \
    X(LanguageExport, langDragToExport, "Drag Row to <Export Fields> Listbox")     \
    X(LanguageExport, langExportFields, "Export Fields")                           \
    X(LanguageExport, langExportFileError, "Export file could not be saved!")      \
    X(LanguageExport, langExportFileSuccess, "Data was seved to export file <XX>") \
    X(LanguageExport, langExportParameter, "Export Parameter")                     \
    X(LanguageExport, langExportTitle, "Export as CSV file")                       \
    X(LanguageExport, langExportToCSV, "Export as CSV")                            \
    X(LanguageExport, langMoveAllFields, "Move all fields ->")                     \
    X(LanguageExport, langNoFieldsSelected, "No fields for export selected")       \
    X(LanguageExport, langRemoveAllFields, "<- Remove all fields")

namespace LanguageExport {
// While false the export writes every row of the list it was handed. Nothing sets it true.
inline bool ExportSelected = false;
}  // namespace LanguageExport
