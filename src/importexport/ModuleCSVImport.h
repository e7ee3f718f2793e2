#pragma once

#include <QString>
#include <QStringList>

#include "importexport/CsvImportReader.h"

// The state the three CSV import windows share for the run; never saved.
namespace ModuleCSVImport {

// The raw-list column index of the item last pressed in the column assignment window.
inline qint64 CVSItemID = 0;
// The file taken last; empty while none was taken.
inline QString ImportFile;
// What the file window's list shows: the last reading of ImportFile.
inline CsvTable RawTable;

}  // namespace ModuleCSVImport

namespace CsvImport {

// The sixteen contract fields columns are assigned to, in their fixed order, in the user's
// language ("Termination Date: " without its colon).
QStringList ImportFieldNames();
inline constexpr int FieldCount = 16;

}  // namespace CsvImport
