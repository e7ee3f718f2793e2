#include "controls/ARListBox.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFontMetricsF>
#include <QHash>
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
    applyWidths(FitWidths(
        font(), m->rowCount(), m->columnCount(),
        [m](int c) { return m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(); },
        [m](int r, int c) { return m->index(r, c).data(Qt::DisplayRole).toString(); }));
}

void ARListBoxCSVFit::applyWidths(const QList<int> &widths) {
    QHeaderView *header = horizontalHeader();
    for (int c = 0; c < widths.size() && c < header->count(); ++c)
        header->resizeSection(c, widths.at(c));
}

namespace {

// Measures texts as QFontMetricsF does, but each only when it can widen its column: a text
// already measured in the column is looked up, and a short text of plain Latin-1 characters of
// the font, whose advance cannot pass its length times the font's widest advance, is skipped.
class ColumnMeasure {
public:
    explicit ColumnMeasure(const QFont &font) : m_font(ownCopy(font)), m_metrics(m_font) {
        m_widestAdvance = m_metrics.maxWidth();
        for (char16_t c = 0; c < 256; ++c)
            m_plain[c] = ((c >= 0x20 && c < 0x7F) || c >= 0xA0) && m_metrics.inFont(QChar(c));
    }

    // The text's truncated advance when it could be wider than `widest`, else `widest`.
    int widened(QHash<QString, int> &seen, const QString &text, int widest) {
        if ((text.size() + 1) * m_widestAdvance <= widest && plain(text))
            return widest;
        const auto found = seen.constFind(text);
        if (found != seen.constEnd())
            return std::max(widest, found.value());
        const int width = measure(text);
        // Enough for the texts a column repeats; a column of unique texts stops growing here.
        if (seen.size() < 4096)
            seen.insert(text, width);
        return std::max(widest, width);
    }
    int measure(const QString &text) const {
        return int(std::trunc(m_metrics.horizontalAdvance(text)));
    }

private:
    // A font of its own: a plain copy would share its engine cache with the list's painting on
    // the main thread.
    static QFont ownCopy(const QFont &font) {
        QFont own = font;
        own.setStrikeOut(!font.strikeOut());
        own.setStrikeOut(font.strikeOut());
        return own;
    }
    // Tabs, line breaks and other scripts take room a character count cannot tell.
    bool plain(const QString &text) const {
        for (const QChar c : text)
            if (c.unicode() > 0xFF || !m_plain[c.unicode()])
                return false;
        return true;
    }

    const QFont m_font;
    const QFontMetricsF m_metrics;
    qreal m_widestAdvance = 0;
    bool m_plain[256] = {};
};

}  // namespace

QList<int> ARListBoxCSVFit::FitWidths(const QFont &font, int rows, int columns,
                                      const std::function<QString(int column)> &heading,
                                      const std::function<QString(int row, int column)> &text,
                                      const std::function<bool(qint64, qint64)> &progress) {
    ColumnMeasure measure(font);
    QList<int> widest(columns, 0);
    QList<bool> hidden(columns, false);
    QList<QHash<QString, int>> seen(columns);
    for (int c = 0; c < columns; ++c) {
        const QString h = heading(c);
        hidden[c] = h == QLatin1String(":");
        if (!hidden[c])
            widest[c] = measure.measure(h);
    }
    constexpr int Slice = 1024;
    for (int r = 0; r < rows; ++r) {
        if (progress && r % Slice == 0 && r > 0 && !progress(r, rows))
            return {};
        for (int c = 0; c < columns; ++c)
            if (!hidden.at(c))
                widest[c] = measure.widened(seen[c], text(r, c), widest.at(c));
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
