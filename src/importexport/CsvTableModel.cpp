#include "importexport/CsvTableModel.h"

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
    m_picked = true;
    m_headings = headings;
    m_columns = columns;
    endResetModel();
}

namespace {

QString shownText(const CsvTable &table, bool picked, const QStringList &headings,
                  const QList<int> &columns, int row, int column) {
    if (!picked)
        return table.cell(row, column);
    if (column < 0 || column >= headings.size())
        return {};
    return table.cell(row, columns.value(column, -1));
}

}  // namespace

QString CsvTableModel::text(int row, int column) const {
    return shownText(*m_table, m_picked, m_headings, m_columns, row, column);
}

CsvTableModel::Shown CsvTableModel::shown() const {
    return m_picked ? Shown(*m_table, m_headings, m_columns) : Shown(*m_table);
}

CsvTableModel::Shown::Shown(CsvTable table, const QStringList &headings, const QList<int> &columns)
    : m_table(std::move(table)), m_picked(true), m_headings(headings), m_columns(columns) {}

int CsvTableModel::Shown::columnCount() const {
    return m_picked ? int(m_headings.size()) : m_table.columnCount();
}

QString CsvTableModel::Shown::heading(int column) const {
    return m_picked ? m_headings.value(column) : m_table.heading(column);
}

QString CsvTableModel::Shown::text(int row, int column) const {
    return shownText(m_table, m_picked, m_headings, m_columns, row, column);
}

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
    return parent.isValid() ? 0 : m_table->rowCount();
}

int CsvTableModel::columnCount(const QModelIndex &parent) const {
    if (parent.isValid())
        return 0;
    return m_picked ? int(m_headings.size()) : m_table->columnCount();
}

QVariant CsvTableModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return text(index.row(), index.column());
}

QVariant CsvTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_picked ? m_headings.at(section) : m_table->heading(section);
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
