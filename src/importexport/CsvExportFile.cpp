/*
 * Writes the rows of an item model to a device as UTF-8 CSV lines. Writer keeps the position and
 * puts out one line per call of next(): the heading if it is due, then row after row until they
 * run out or a write fails. write() drives a Writer to its end in one go. headLine() and the data
 * rows both build their text with appendFields(), so headings and values are quoted alike.
 */
#include "importexport/CsvExportFile.h"

#include <QAbstractItemModel>
#include <QIODevice>
#include <algorithm>

#include "texts/Texts.h"

namespace CsvExportFile {

namespace {

// A short write counts as a failure. The comparison is in bytes, not characters, since a letter
// such as ä takes two bytes in UTF-8.
bool writeLine(QIODevice &device, const QString &line) {
    QByteArray bytes = line.toUtf8();
    bytes.append('\n');
    return device.write(bytes) == bytes.size();
}

// Appends the value between the two quotes, each quote inside it doubled.
void appendEnclosed(QString &line, const QString &value, const QString &quote) {
    line += quote;
    // With the double quote, the value 5" disk becomes "5"" disk". The replacement works on a copy
    // because replace() changes the string it is called on.
    if (value.contains(quote)) {
        QString doubled = value;
        line += doubled.replace(quote, quote + quote);
    } else {
        line += value;
    }
    line += quote;
}

// Appends every column's field, the separator between two fields.
template <class Value>
void appendFields(QString &line, const QList<int> &columns, const QString &separator,
                  const QString &qualifier, Value value) {
    static const QString doubleQuote = QStringLiteral("\"");
    // The separator goes before each field but the first, so a line ends without one and an empty
    // column list gives an empty line.
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (i > 0)
            line += separator;
        const QString text = value(columns.at(i));
        if (!qualifier.isEmpty())
            appendEnclosed(line, text, qualifier);
        else if (needsQuotes(text, separator))
            appendEnclosed(line, text, doubleQuote);
        else
            line += text;
    }
}

}  // namespace

QString settledQualifier(const QString &chosen) {
    // The comparison is with the word of the current language; the same choice worded in another
    // language would be taken as a literal qualifier.
    return chosen == LanguageImport::langNone() ? QString() : chosen;
}

QString headLine(const QAbstractItemModel &model, const QList<int> &columns,
                 const QString &separator, const QString &qualifier) {
    QString line;
    appendFields(line, columns, separator, qualifier, [&model](int column) {
        return model.headerData(column, Qt::Horizontal).toString();
    });
    return line;
}

bool write(const QAbstractItemModel &model, const QList<int> &columns, const Options &options,
           const QString &headingLine, QIODevice &device) {
    Writer writer(model, columns, options, headingLine, device);
    // The loop needs no body, as next() does the writing. It returns false both at the end and on
    // a failure, so failed() has to decide which it was.
    while (writer.next()) {
    }
    return !writer.failed();
}

// The row count is taken once, so rows added to the model later are not written. Model and device
// are held by reference and must outlive the writer.
Writer::Writer(const QAbstractItemModel &model, const QList<int> &columns, const Options &options,
               const QString &headingLine, QIODevice &device)
    : m_model(model),
      m_columns(columns),
      m_options(options),
      m_qualifier(settledQualifier(options.qualifier)),
      m_yes(LanguageImport::langTrue()),
      m_no(LanguageImport::langFalse()),
      m_device(device),
      m_heading(headingLine),
      m_headingDue(options.headline),
      m_rows(model.rowCount()) {}

bool Writer::next() {
    if (m_failed)
        return false;
    // The heading has a call of its own and is not counted by written(). With no rows the call
    // still returns true, and the next one finds the end.
    if (m_headingDue) {
        m_headingDue = false;
        m_failed = !writeLine(m_device, m_heading);
        return !m_failed;
    }
    if (m_row >= m_rows)
        return false;
    const int row = m_row;
    m_line.clear();
    // A checkable cell is written as the yes or no word from its check state, whatever text it
    // shows; a partly checked one counts as no.
    appendFields(m_line, m_columns, m_options.separator, m_qualifier, [&](int column) {
        const QModelIndex cell = m_model.index(row, column);
        if (m_model.flags(cell) & Qt::ItemIsUserCheckable)
            return m_model.data(cell, Qt::CheckStateRole).toInt() == Qt::Checked ? m_yes : m_no;
        // A valid but empty file text is used as it is; the shown text steps in when the variant
        // is invalid.
        const QVariant filed = m_model.data(cell, FileTextRole);
        return filed.isValid() ? filed.toString() : m_model.data(cell).toString();
    });
    m_failed = !writeLine(m_device, m_line);
    if (m_failed)
        return false;
    // Advanced after the line is written whole, so written() leaves out a line that failed.
    ++m_row;
    return true;
}

}  // namespace CsvExportFile
