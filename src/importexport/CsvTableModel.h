#pragma once

#include <QAbstractTableModel>
#include <QHeaderView>

#include "importexport/CsvImportReader.h"

class ARListBoxCSVFit;

// Shows a CsvTable that lives elsewhere (read only). The owner changes the table and then calls
// reload(), one reset for the whole change.
class CsvTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    CsvTableModel(const CsvTable *table, QObject *parent);

    void reload();
    const CsvTable &table() const { return *m_table; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const CsvTable *m_table;
};

// The striped, read-only, single-selection list the import windows show rows in ("LBImport").
ARListBoxCSVFit *newImportList(QWidget *parent, QHeaderView::ResizeMode columns);
