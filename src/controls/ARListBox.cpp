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
    const int rows = m ? m->rowCount() : 0;
    const int columns = m ? m->columnCount() : 0;
    const QFontMetricsF metrics(font());
    const auto measure = [&metrics](const QString &text) {
        return int(std::trunc(metrics.horizontalAdvance(text)));
    };

    QString widths;
    for (int c = 0; c < columns; ++c) {
        if (!widths.isEmpty())
            widths += QLatin1Char(',');
        const QString heading = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        if (heading == QLatin1String(":")) {
            widths += QLatin1Char('0');
            continue;
        }
        int w = measure(heading);
        for (int r = 0; r < rows; ++r)
            w = std::max(w, measure(m->index(r, c).data(Qt::DisplayRole).toString()));
        widths += QString::number(std::max(w, 25) + 15);
    }
    setColumnWidths(widths);
}

QString ARListBoxCSVFit::ColumnWidths() const {
    return columnWidthsOf(*this);
}
void ARListBoxCSVFit::setColumnWidths(const QString &widths) {
    setColumnWidthsOf(*this, widths);
}
