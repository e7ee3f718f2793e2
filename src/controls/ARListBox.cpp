#include "controls/ARListBox.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <cmath>
#include <functional>

#include "controls/Appearance.h"

namespace {

using Background = std::function<bool(QPainter &, const QRect &, int, int)>;

// Paints a cell's background through its list, then the cell's content. When the list paints
// the selection itself, the style draws neither the highlight nor the focus frame, and the text
// is bold exactly in the rows the background reports as complete.
class StripedRowDelegate : public QStyledItemDelegate {
public:
    StripedRowDelegate(QObject *parent, Background background, bool ownSelection)
        : QStyledItemDelegate(parent),
          m_background(std::move(background)),
          m_ownSelection(ownSelection) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        const bool complete = m_background(*painter, option.rect, index.row(), index.column());
        if (!m_ownSelection) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        opt.font.setBold(complete);
        opt.fontMetrics = QFontMetrics(opt.font);
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    }

private:
    Background m_background;
    bool m_ownSelection;
};

bool rowSelected(const QAbstractItemView &view, int row) {
    const QItemSelectionModel *selection = view.selectionModel();
    return selection && selection->rowIntersectsSelection(row, view.rootIndex());
}

void paintStripe(QPainter &g, const QRect &cell, const QWidget &list, int row, bool on,
                 const QColor &first, const QColor &second, const QColor &firstDark,
                 const QColor &secondDark) {
    if (!on)
        return;
    const bool dark = isDarkMode(&list);
    if (row % 2 == 1)
        g.fillRect(cell, dark ? firstDark : first);
    else
        g.fillRect(cell, dark ? secondDark : second);
}

// A list box look: whole rows are selected, one line per cell, no row numbers, no grid. Tab
// leaves the list for the next control, as it leaves any list box, instead of walking its cells.
void setUpList(QTableView &list, Background background, bool ownSelection) {
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setTabKeyNavigation(false);
    list.setWordWrap(false);
    list.setShowGrid(false);
    list.verticalHeader()->hide();
    list.setItemDelegate(new StripedRowDelegate(&list, std::move(background), ownSelection));
}

QString columnWidthsOf(const QTableView &list) {
    const QHeaderView *header = list.horizontalHeader();
    QStringList widths;
    for (int c = 0; c < header->count(); ++c)
        widths << QString::number(header->sectionSize(c));
    return widths.join(QLatin1Char(','));
}

void setColumnWidthsOf(QTableView &list, const QString &text) {
    QHeaderView *header = list.horizontalHeader();
    const QStringList widths = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (int c = 0; c < widths.size() && c < header->count(); ++c) {
        bool ok = false;
        const int width = widths.at(c).trimmed().toInt(&ok);
        if (ok && width >= 0)
            header->resizeSection(c, width);
    }
}

}  // namespace

ARListBox::ARListBox(QWidget *parent) : QTableView(parent) {
    setUpList(
        *this,
        [this](QPainter &g, const QRect &cell, int row, int column) {
            return CellBackgroundPaint(g, cell, row, column);
        },
        true);
}

bool ARListBox::CellBackgroundPaint(QPainter &g, const QRect &cell, int row, int) {
    paintStripe(g, cell, *this, row, bAlternateRows, FirstLineColor, SecondLineColor,
                FirstLineColorDark, SecondLineColorDark);
    if (rowSelected(*this, row)) {
        g.fillRect(cell, SelectedLineColor);
        return true;
    }
    return false;
}

QString ARListBox::ColumnWidths() const {
    return columnWidthsOf(*this);
}
void ARListBox::setColumnWidths(const QString &widths) {
    setColumnWidthsOf(*this, widths);
}

ARListBoxCSVImport::ARListBoxCSVImport(QWidget *parent) : QTableView(parent) {
    setUpList(
        *this,
        [this](QPainter &g, const QRect &cell, int row, int column) {
            return CellBackgroundPaint(g, cell, row, column);
        },
        true);
}

bool ARListBoxCSVImport::CellBackgroundPaint(QPainter &g, const QRect &cell, int row, int) {
    paintStripe(g, cell, *this, row, bAlternateRows, FirstLineColor, SecondLineColor,
                FirstLineColorDark, SecondLineColorDark);
    if (rowSelected(*this, row)) {
        g.fillRect(cell, QColor(SelectedLineColor));
        return true;
    }
    return false;
}

QString ARListBoxCSVImport::ColumnWidths() const {
    return columnWidthsOf(*this);
}
void ARListBoxCSVImport::setColumnWidths(const QString &widths) {
    setColumnWidthsOf(*this, widths);
}

ARListBoxCSVFit::ARListBoxCSVFit(QWidget *parent) : QTableView(parent) {
    setUpList(
        *this,
        [this](QPainter &g, const QRect &cell, int row, int column) {
            return CellBackgroundPaint(g, cell, row, column);
        },
        false);
}

bool ARListBoxCSVFit::CellBackgroundPaint(QPainter &g, const QRect &cell, int row, int) {
    paintStripe(g, cell, *this, row, bAlternateRows, FirstLineColor, SecondLineColor,
                FirstLineColorDark, SecondLineColorDark);
    return false;
}

void ARListBoxCSVFit::FitColumns() {
    const QAbstractItemModel *m = model();
    if (!m)
        return;
    const QList<int> widths = FitWidths(
        font(), m->rowCount(), m->columnCount(),
        [m](int c) { return m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(); },
        [m](int r, int c) { return m->index(r, c).data(Qt::DisplayRole).toString(); });
    QHeaderView *header = horizontalHeader();
    for (int c = 0; c < widths.size() && c < header->count(); ++c)
        header->resizeSection(c, widths.at(c));
}

QList<int> ARListBoxCSVFit::FitWidths(const QFont &font, int rows, int columns,
                                      const std::function<QString(int column)> &heading,
                                      const std::function<QString(int row, int column)> &text,
                                      const std::function<bool(qint64, qint64)> &progress) {
    const QFontMetricsF metrics(font);
    const auto measure = [&metrics](const QString &t) {
        return int(std::trunc(metrics.horizontalAdvance(t)));
    };
    QList<int> widest(columns, 0);
    QList<bool> hidden(columns, false);
    for (int c = 0; c < columns; ++c) {
        const QString h = heading(c);
        hidden[c] = h == QLatin1String(":");
        if (!hidden[c])
            widest[c] = measure(h);
    }
    constexpr int Slice = 1024;
    for (int r = 0; r < rows; ++r) {
        if (progress && r % Slice == 0 && r > 0 && !progress(r, rows))
            return {};
        for (int c = 0; c < columns; ++c)
            if (!hidden.at(c))
                widest[c] = std::max(widest.at(c), measure(text(r, c)));
    }
    if (progress && !progress(rows, rows))
        return {};
    for (int c = 0; c < columns; ++c)
        widest[c] = hidden.at(c) ? 0 : std::max(widest.at(c), 25) + 15;
    return widest;
}

QString ARListBoxCSVFit::ColumnWidths() const {
    return columnWidthsOf(*this);
}
void ARListBoxCSVFit::setColumnWidths(const QString &widths) {
    setColumnWidthsOf(*this, widths);
}
