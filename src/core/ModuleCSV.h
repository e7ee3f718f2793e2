#pragma once

#include <QString>

// The CSV choices of the run, shared by the export dialog and the CSV import; never saved.
namespace ModuleCSV {

inline QString CSVFieldSeperator = QStringLiteral(";");
// Written around every value; empty, or the "None" text, writes values bare.
inline QString CSVTextSeperator;
inline bool ExportHeadline = true;
// The heading line last built for an export, without its line end.
inline QString OutputHeadLine;
// The column index of the export field last clicked; a drop gives it to the row it makes.
inline qint64 ItemID = 0;

}  // namespace ModuleCSV
