/*
 * Serves a contract popup from a plain list: read collects names and ids with one statement,
 * setRows swaps them in, and rowCount and data answer from them.
 */
#include "prices/ContractNames.h"

#include "platform/Database.h"

int ContractNamesModel::rowCount(const QModelIndex &parent) const {
    // The list is flat: a row has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ContractNamesModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return row.name;
    // The leading row has no id and yields an invalid QVariant, which tells it from a contract.
    if (role == Qt::UserRole && row.id)
        return *row.id;
    return {};
}

QList<ContractNamesModel::Row> ContractNamesModel::read(platform::Database &db,
                                                        const std::optional<QString> &firstRow) {
    QList<Row> rows;
    platform::Statement st =
        db.prepare(QStringLiteral("SELECT vID, vbezeichnung FROM vertrag ORDER BY vbezeichnung"));
    if (!st.isValid())
        return rows;
    if (firstRow)
        rows.append({*firstRow, std::nullopt});
    // The name is column 1 and the id column 0.
    while (st.step())
        rows.append({st.text(1), st.int64(0)});
    return rows;
}

void ContractNamesModel::setRows(QList<Row> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}
