#pragma once

#include <QList>
#include <QString>
#include <algorithm>

class QAbstractItemModel;
class QIODevice;

// The CSV file of an export: a heading line (when asked for) and one line per row of the list's
// model, fields joined by the separator, every line ended by a line feed. As RFC 4180 has it, so
// that any reader gets the values back: with a qualifier every field is the value between two
// qualifiers, a qualifier inside it doubled; without one a value stands bare unless it holds the
// separator, a double quote, CR or LF, and is then enclosed in double quotes, its own doubled.
namespace CsvExportFile {

// The text a list's model gives for a cell of a file where it differs from the one shown (the
// amounts, see Module1::AmountAsExported); the shown text where the model gives none.
constexpr int FileTextRole = Qt::UserRole + 0x7e;

struct Options {
    QString separator;
    QString qualifier;  // as chosen: the "None" text or "" writes values bare
    bool headline = true;
};

// Whether a bare value would not read back whole: it holds a double quote, a line break or the
// separator, or its end and the separator make one sooner ("a:" before "::"). Such a value is
// written in double quotes.
inline bool needsQuotes(const QString &value, const QString &separator) {
    for (const QChar c : value)
        if (c == u'"' || c == u'\n' || c == u'\r')
            return true;
    if (separator.isEmpty())
        return false;
    if (value.contains(separator))
        return true;
    const qsizetype tail = std::min(value.size(), separator.size() - 1);
    return tail > 0 && QString(value.right(tail) + separator).indexOf(separator) < tail;
}

// The qualifier to write: "" when the chosen one is empty or the "None" text.
QString settledQualifier(const QString &chosen);
// The heading line of the columns, without its line end; the qualifier as settled.
QString headLine(const QAbstractItemModel &model, const QList<int> &columns,
                 const QString &separator, const QString &qualifier);
// Writes the file into the device, one line at a time, the heading line given as it is. False
// as soon as a write fails; the lines written before it stay.
bool write(const QAbstractItemModel &model, const QList<int> &columns, const Options &options,
           const QString &headingLine, QIODevice &device);

// The same a line at a time, for an export that runs in slices between the window's events.
class Writer {
public:
    Writer(const QAbstractItemModel &model, const QList<int> &columns, const Options &options,
           const QString &headingLine, QIODevice &device);
    // Writes the next line, the heading line first when asked for; false once every line is
    // written or a write failed.
    bool next();
    bool failed() const { return m_failed; }
    // Data lines written so far, of rows().
    int written() const { return m_row; }
    int rows() const { return m_rows; }

private:
    const QAbstractItemModel &m_model;
    const QList<int> m_columns;
    const Options m_options;
    const QString m_qualifier;
    const QString m_yes;
    const QString m_no;
    QIODevice &m_device;
    QString m_line;
    QString m_heading;
    bool m_headingDue;
    bool m_failed = false;
    int m_row = 0;
    int m_rows;
};

}  // namespace CsvExportFile
