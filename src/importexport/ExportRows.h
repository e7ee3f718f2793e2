#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// Rows of text under column headings: the data of a list handed to the CSV export.
class ExportRows : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Sets the number of columns and their headings.
    void setHeadings(const QStringList &headings);
    QStringList headings() const { return m_headings; }
    // Appends rows behind those already there, in one model change; each row is cut or padded
    // to the columns.
    void appendRows(QList<QStringList> rows);
    void clearRows();
    QString cell(int row, int column) const;

private:
    QStringList m_headings{QString()};
    QList<QStringList> m_rows;
};
