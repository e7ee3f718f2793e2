#include "importexport/CsvTableModel.h"

CsvTableModel::CsvTableModel(const CsvTable *table, QObject *parent)
    : QAbstractTableModel(parent), m_table(table) {}

void CsvTableModel::reload() {
    beginResetModel();
    endResetModel();
}

int CsvTableModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_table->rowCount();
}

int CsvTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_table->columnCount();
}

QVariant CsvTableModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return m_table->rows.at(index.row()).at(index.column());
}

QVariant CsvTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= m_table->columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_table->headings.at(section);
}
