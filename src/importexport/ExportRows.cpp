/*
 * Keeps rows of text under headings as a Qt table model. The heading count is the width:
 * setHeadings and appendRows both bring the rows to it. Reads outside the table give empty text.
 */
#include "importexport/ExportRows.h"

int ExportRows::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ExportRows::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_headings.size());
}

QVariant ExportRows::data(const QModelIndex &index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return cell(index.row(), index.column());
}

QVariant ExportRows::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_headings.value(section);
}

// Narrowing loses text for good: from three headings to two and back, the third cells return
// empty.
void ExportRows::setHeadings(const QStringList &headings) {
    beginResetModel();
    m_headings = headings;
    for (QStringList &row : m_rows)
        row.resize(m_headings.size());
    endResetModel();
}

void ExportRows::appendRows(QList<QStringList> rows) {
    if (rows.isEmpty())
        return;
    for (QStringList &row : rows)
        if (row.size() != m_headings.size())
            row.resize(m_headings.size());
    // The end index is inclusive: three rows behind five are announced as 5 to 7. An empty list
    // would give 5 to 4, hence the early return.
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + rows.size() - 1));
    if (m_rows.isEmpty())
        m_rows = std::move(rows);
    else
        m_rows << rows;
    endInsertRows();
}

void ExportRows::clearRows() {
    if (m_rows.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

QString ExportRows::cell(int row, int column) const {
    return m_rows.value(row).value(column);
}
