#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A CSV file as the import reads it: the headings of the first record and one row of exactly
// headings.size() cells per further, non-blank record.
struct CsvTable {
    QStringList headings{QString()};
    QList<QStringList> rows;

    int columnCount() const { return int(headings.size()); }
    int rowCount() const { return int(rows.size()); }
    // The cell's text; "" outside the table.
    QString cell(int row, int column) const;
    bool operator==(const CsvTable &) const = default;
};

namespace CsvImportReader {

// Reads the bytes as UTF-8 (bad bytes become U+FFFD, a leading byte-order mark is dropped) in one
// pass, by RFC 4180 with the given separator and qualifier:
// - a record ends at LF, CR or CR LF outside a qualified field; a final line break makes no record;
// - the qualifier opens a field only as its first character; inside, a doubled qualifier is one,
//   a line break belongs to the field, and an unterminated field takes the rest of the bytes;
//   text after the closing qualifier is kept up to the separator;
// - blanks belong to the fields; a separator of several characters matches whole; an empty
//   separator gives one field per record; a qualifier that is not one character, or that the
//   separator contains, counts as none;
// - the first record always gives the headings (one empty heading for empty bytes); a later
//   record whose raw text is blank is skipped; cells beyond the headings are dropped and missing
//   ones are empty.
CsvTable read(const QByteArray &bytes, const QString &separator, const QString &qualifier);
CsvTable read(const QString &text, const QString &separator, const QString &qualifier);

}  // namespace CsvImportReader
