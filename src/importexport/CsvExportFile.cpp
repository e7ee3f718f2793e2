#include "importexport/CsvExportFile.h"

#include <QAbstractItemModel>
#include <QIODevice>

#include "texts/Texts.h"

namespace CsvExportFile {

namespace {

bool writeLine(QIODevice &device, const QString &line) {
    QByteArray bytes = line.toUtf8();
    bytes.append('\n');
    return device.write(bytes) == bytes.size();
}

// Appends qualifier, value, qualifier for every column, the separator between two fields.
template <class Value>
void appendFields(QString &line, const QList<int> &columns, const QString &separator,
                  const QString &qualifier, Value value) {
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (i > 0)
            line += separator;
        line += qualifier;
        line += value(columns.at(i));
        line += qualifier;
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
