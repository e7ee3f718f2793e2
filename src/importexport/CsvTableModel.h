#pragma once

#include <QAbstractTableModel>
#include <QHeaderView>
#include <functional>

#include "importexport/CsvImportReader.h"

class ARListBoxCSVFit;
class QFont;
namespace platform {
class LongWork;
}

// Shows a CsvTable that lives elsewhere (read only), its columns as they are or picked anew. The
// owner changes the table and then calls reload(), one reset for the whole change.
class CsvTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    CsvTableModel(const CsvTable *table, QObject *parent);

    void reload();
    // From now on column j shows the table's column columns[j] under headings[j], and nothing
    // for -1 or a column the table lacks; then reloads.
    void pick(const QStringList &headings, const QList<int> &columns);
    const CsvTable &table() const { return *m_table; }
    // The text the model shows in the cell; "" outside.
    QString text(int row, int column) const;
    // Marks each shown cell that the check has a word on (not ""): a reddish background and
    // the word as its tooltip. Asked only for the cells the list paints or points at.
    using Check = std::function<QString(int column, const QString &text)>;
    void setCheck(Check check);

private:
    // The table's columns as they are, or the picked ones under their headings.
    struct Columns {
        bool picked = false;
        QStringList headings;
        QList<int> columns;

        int count(const CsvTable &table) const;
        QString heading(const CsvTable &table, int column) const;
        QString text(const CsvTable &table, int row, int column) const;
    };

public:
    // What the model shows, as a value that another thread may read while the model goes on:
    // its table is a copy that shares the table's memory.
    class Shown {
    public:
        explicit Shown(CsvTable table) : m_table(std::move(table)) {}
        Shown(CsvTable table, Columns columns)
            : m_table(std::move(table)), m_columns(std::move(columns)) {}
        int rowCount() const { return m_table.rowCount(); }
        int columnCount() const { return m_columns.count(m_table); }
        QString heading(int column) const { return m_columns.heading(m_table, column); }
        QString text(int row, int column) const { return m_columns.text(m_table, row, column); }
        // The list's FitColumns widths in the font, telling `work` the rows measured; empty
        // once it is cancelled.
        QList<int> fitWidths(const QFont &font, platform::LongWork &work) const;

    private:
        CsvTable m_table;
        Columns m_columns;
    };
    Shown shown() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const CsvTable *m_table;
    Columns m_columns;
    Check m_check;
};

// The striped, read-only, single-selection list the import windows show rows in ("LBImport").
ARListBoxCSVFit *newImportList(QWidget *parent, QHeaderView::ResizeMode columns);
