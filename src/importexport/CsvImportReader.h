#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace CsvImportReader {
class Parser;
}

// A CSV file as the import reads it: the headings of the first record and one row of exactly
// columnCount() cells per further, non-blank record. The cells are kept as one run of UTF-8, one
// cell after the other, so a table takes about the file's own size; copies share it.
class CsvTable {
public:
    int columnCount() const { return m_columns; }
    int rowCount() const { return int(m_ends.size() / m_columns) - 1; }
    // The cell's text; "" outside the table.
    QString cell(int row, int column) const;
    QString heading(int column) const { return cell(-1, column); }
    QStringList headings() const;
    QStringList row(int row) const;
    // The line of the text where the row's record starts (1 for the first); 0 outside.
    int line(int row) const;
    // Drops the rows; the headings stay.
    void clearRows();
    // Tells a table's contents from another's without comparing them: each reading and each
    // clearRows() takes a new one, a copy keeps it; every empty table made anew has 0.
    quint64 serial() const { return m_serial; }
    // By contents, whatever the serials.
    bool operator==(const CsvTable &other) const {
        return m_columns == other.m_columns && m_ends == other.m_ends && m_lines == other.m_lines &&
               m_text == other.m_text;
    }

private:
    friend class CsvImportReader::Parser;
    QByteArray m_text;
    // Where each cell ends in m_text, headings first; a cell starts where the one before ends.
    QList<qsizetype> m_ends{0};
    int m_columns = 1;
    QList<int> m_lines;  // by row
    quint64 m_serial = 0;
};

namespace CsvImportReader {

enum class Encoding { Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE, Windows1252 };

struct Decoded {
    QByteArray text;  // UTF-8
    Encoding encoding = Encoding::Utf8;
    // UTF-16 or UTF-32 whose bytes end part-way into a unit: the text has U+FFFD for it.
    bool cutShort = false;
};

// The bytes as UTF-8 text: a byte-order mark picks UTF-8, UTF-16 or UTF-32 (LE or BE) and is
// dropped; without one, bytes that are valid UTF-8 are UTF-8 and kept as they are, and any others
// Windows-1252, which holds Latin-1's letters. A file with a mark is taken as the mark says, bad
// sequences and all.
Decoded decode(QByteArray bytes);

enum class Trouble { None, NulCharacter, UnclosedQualifier, CutCharacter, Stopped };

// A reading, or the trouble that refused it: then the table is empty and line is the line of
// the text (1 for the first; CR LF, CR and LF each end one) where the trouble starts.
struct Reading {
    CsvTable table;
    Encoding encoding = Encoding::Utf8;
    Trouble trouble = Trouble::None;
    int line = 0;

    bool refused() const { return trouble != Trouble::None; }
};

// The largest file the import reads: its text and table are held whole.
inline constexpr qint64 MaxFileSize = 256 * 1024 * 1024;

// Told now and then how far a reading is (done of total, in bytes of text); false stops it, and
// the reading ends as Trouble::Stopped. It runs on the thread that reads.
using Progress = std::function<bool(qint64 done, qint64 total)>;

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
// Bytes under a UTF-16 or UTF-32 mark that end part-way into a character are refused too, at the
// line where they end (CutCharacter).
Reading read(const QString &text, const QString &separator, const QString &qualifier);
// Decodes the bytes, then reads the text. The table is made in the bytes' own memory, so pass
// them moved when they are not needed afterwards.
Reading read(QByteArray bytes, const QString &separator, const QString &qualifier,
             const Progress &progress = {});

}  // namespace CsvImportReader
