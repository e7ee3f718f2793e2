#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <optional>

namespace platform {
class Database;
}

// The rows of a contract popup: each contract's name, ordered by name, with its id as the
// row's user data; a leading row (the "All" row) has none. Ten thousand contracts cost one
// item object each in a standard item model, several times the statement itself.
class ContractNamesModel : public QAbstractListModel {
    Q_OBJECT
public:
    struct Row {
        QString name;
        std::optional<qint64> id;
    };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Every contract, after firstRow when given. Nothing at all when the statement cannot be
    // made; the rows read so far when a step fails (the caller reports the database's error).
    static QList<Row> read(platform::Database &db, const std::optional<QString> &firstRow);
    // One reset for the whole list.
    void setRows(QList<Row> rows);

private:
    QList<Row> m_rows;
};
