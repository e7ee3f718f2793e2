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

enum class Encoding { Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE, Windows1252 };

struct Decoded {
    QString text;
    Encoding encoding = Encoding::Utf8;
};

// The bytes as text: a byte-order mark picks UTF-8, UTF-16 or UTF-32 (LE or BE) and is dropped;
// without one, bytes that are valid UTF-8 are UTF-8 and any others Windows-1252, which holds
// Latin-1's letters. A file with a mark is taken as the mark says, bad sequences and all.
Decoded decode(const QByteArray &bytes);

enum class Trouble { None, NulCharacter, UnclosedQualifier };

// A reading, or the trouble that refused it: then the table is empty and line is the line of
// the text (1 for the first; CR LF, CR and LF each end one) where the trouble starts.
struct Reading {
    CsvTable table;
    Encoding encoding = Encoding::Utf8;
    Trouble trouble = Trouble::None;
    int line = 0;

    bool refused() const { return trouble != Trouble::None; }
};

// Reads the text in one pass, by RFC 4180 with the given separator and qualifier:
// - a record ends at LF, CR or CR LF outside a qualified field; a final line break makes no record;
// - the qualifier opens a field only as its first character; inside, a doubled qualifier is one
//   and a line break belongs to the field; text after the closing qualifier is kept up to the
//   separator; a field left open refuses the text;
// - no qualifier (empty, or not one character such as the "None" text) means RFC 4180's double
//   quote, which is how the export encloses values that need it; a qualifier that the separator
//   contains counts as none at all;
// - blanks belong to the fields; a separator of several characters matches whole; an empty
//   separator gives one field per record;
// - the first record always gives the headings (one empty heading for empty text); a later
//   record whose raw text is blank is skipped; cells beyond the headings are dropped and missing
//   ones are empty;
// - a NUL character anywhere refuses the text; a leading byte-order mark is dropped.
Reading read(const QString &text, const QString &separator, const QString &qualifier);
// Decodes the bytes, then reads the text.
Reading read(const QByteArray &bytes, const QString &separator, const QString &qualifier);

}  // namespace CsvImportReader
