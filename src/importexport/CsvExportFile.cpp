#include "importexport/CsvExportFile.h"

#include <QAbstractItemModel>
#include <QIODevice>
#include <algorithm>

#include "texts/Texts.h"

namespace CsvExportFile {

namespace {

bool writeLine(QIODevice &device, const QString &line) {
    QByteArray bytes = line.toUtf8();
    bytes.append('\n');
    return device.write(bytes) == bytes.size();
}

// Appends the value between the two quotes, each quote inside it doubled.
void appendEnclosed(QString &line, const QString &value, const QString &quote) {
    line += quote;
    if (value.contains(quote)) {
        QString doubled = value;
        line += doubled.replace(quote, quote + quote);
    } else {
        line += value;
    }
    line += quote;
}

// Whether a bare value would not read back whole: it holds a double quote, a line break or the
// separator, or its end and the separator make one sooner ("a:" before "::").
bool needsQuotes(const QString &value, const QString &separator) {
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

// Appends every column's field, the separator between two fields.
template <class Value>
void appendFields(QString &line, const QList<int> &columns, const QString &separator,
                  const QString &qualifier, Value value) {
    static const QString doubleQuote = QStringLiteral("\"");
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
    if (options.headline && !writeLine(device, headingLine))
        return false;
    const QString qualifier = settledQualifier(options.qualifier);
    const QString yes = LanguageImport::langTrue();
    const QString no = LanguageImport::langFalse();
    const int rows = model.rowCount();
    QString line;
    for (int row = 0; row < rows; ++row) {
        line.clear();
        appendFields(line, columns, options.separator, qualifier, [&](int column) {
            const QModelIndex cell = model.index(row, column);
            if (model.flags(cell) & Qt::ItemIsUserCheckable)
                return model.data(cell, Qt::CheckStateRole).toInt() == Qt::Checked ? yes : no;
            return model.data(cell).toString();
        });
        if (!writeLine(device, line))
            return false;
    }
    return true;
}

}  // namespace CsvExportFile
