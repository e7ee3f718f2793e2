/*
 * Answers a view's questions about size, cells and headings straight from the owner's table,
 * translating columns on each request through one column mapping. The model and its snapshot share
 * that mapping code, so widths measured from a snapshot fit the text the view shows. Changes to
 * the mapping or the check happen inside a model reset, which makes attached views ask for
 * everything again.
 */
#include "importexport/CsvTableModel.h"

#include <QBrush>

#include "controls/ARListBox.h"
#include "platform/LongWork.h"
#include "texts/Texts.h"

CsvTableModel::CsvTableModel(const CsvTable *table, QObject *parent)
    : QAbstractTableModel(parent), m_table(table) {}

void CsvTableModel::reload() {
    beginResetModel();
    endResetModel();
}

void CsvTableModel::pick(const QStringList &headings, const QList<int> &columns) {
    beginResetModel();
    m_columns = {true, headings, columns};
    endResetModel();
}

// Once columns are picked, the headings alone decide the count; the list of source columns may be
// shorter.
int CsvTableModel::Columns::count(const CsvTable &table) const {
    return picked ? int(headings.size()) : table.columnCount();
}

QString CsvTableModel::Columns::heading(const CsvTable &table, int column) const {
    return picked ? headings.value(column) : table.heading(column);
}

QString CsvTableModel::Columns::text(const CsvTable &table, int row, int column) const {
    if (!picked)
        return table.cell(row, column);
    // Bounds come from the headings, so a surplus entry in columns never shows.
    if (column < 0 || column >= headings.size())
        return {};
    // A heading without a source falls back to -1, for which the table gives an empty text. With
    // three headings and columns {2, 0}, column 0 reads table column 2, column 1 reads 0, and
    // column 2 stays empty.
    return table.cell(row, columns.value(column, -1));
}

QString CsvTableModel::text(int row, int column) const {
    return m_columns.text(*m_table, row, column);
}

// Both parts are implicitly shared Qt containers, so this is cheap, and a later change to the
// owner's table detaches and leaves the snapshot as it was.
CsvTableModel::Shown CsvTableModel::shown() const {
    return Shown(*m_table, m_columns);
}

// Works only on the snapshot's own members, never on the model or the owner's table.
QList<int> CsvTableModel::Shown::fitWidths(const QFont &font, platform::LongWork &work) const {
    work.setText(LanguageImport::langFittingColumns(), rowCount());
    return ARListBoxCSVFit::FitWidths(
        font, rowCount(), columnCount(), [this](int c) { return heading(c); },
        [this](int r, int c) { return text(r, c); },
        [&work](qint64 done, qint64 total) {
            work.progress(done, total);
            return !work.cancelled();
        });
}

int CsvTableModel::rowCount(const QModelIndex &parent) const {
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : m_table->rowCount();
}

int CsvTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_columns.count(*m_table);
}

void CsvTableModel::setCheck(Check check) {
    beginResetModel();
    m_check = std::move(check);
    endResetModel();
}

QVariant CsvTableModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return text(index.row(), index.column());
    // The check gets the shown column, not the table's, and runs again for each request because
    // its answer is not kept.
    if ((role == Qt::BackgroundRole || role == Qt::ToolTipRole) && m_check) {
        const QString word = m_check(index.column(), text(index.row(), index.column()));
        if (word.isEmpty())
            return {};
        // Half transparent over the stripes, so that it reads in light and dark lists alike.
        if (role == Qt::BackgroundRole)
            return QBrush(QColor(230, 40, 40, 110));
        return word;
    }
    return {};
}

QVariant CsvTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Row headers and other roles keep Qt's defaults, such as row numbers counted from 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_columns.heading(*m_table, section);
}

ARListBoxCSVFit *newImportList(QWidget *parent, QHeaderView::ResizeMode columns) {
    auto *list = new ARListBoxCSVFit(parent);
    list->setObjectName(QStringLiteral("LBImport"));
    list->bAlternateRows = true;
    list->FirstLineColor = QColor(0xE6E6E6);
    list->SecondLineColor = QColor(0xC0C0C0);
    list->FirstLineColorDark = QColor(0x3E3E3E);
    list->SecondLineColorDark = QColor(0x666666);
    list->verticalHeader()->setDefaultSectionSize(25);
    list->horizontalHeader()->setSectionResizeMode(columns);
    list->horizontalHeader()->setStretchLastSection(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return list;
}
