#include "controls/VariableListBox.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>

#include "core/Module1.h"

namespace {

// Space the name leaves to the list's right edge, and the extra room for the scroll bar.
constexpr int NameMargin = 10;
constexpr int ScrollAllowance = 15;
const QColor GridLineColor(0xA0A0A0);

// Hands each row to the list's background and text painting; every row has the list's default
// height, so no row is measured.
class VariableRowDelegate : public QStyledItemDelegate {
public:
    explicit VariableRowDelegate(VariableListBox *list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        const int row = index.row();
        const int column = index.column();
        m_list->CellBackgroundPaint(*painter, option.rect, row, column);
        const int x =
            m_list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_list) + 1;
        m_list->CellTextPaint(*painter, option.rect, row, column, x, 0);
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override {
        return {1, m_list->DefaultRowHeight()};
    }

private:
    VariableListBox *m_list;
};

QFont partFont(const QFont &base, int size, bool bold, bool italic) {
    QFont font(base);
    font.setPixelSize(std::max(size, 1));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QColor rgb(Module1::Color color) {
    return QColor(QRgb(color));
}

}  // namespace

int VariableListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QModelIndex VariableListModel::index(int row, int column, const QModelIndex &parent) const {
    return row >= 0 && row < m_rows.size() && column == 0 && !parent.isValid()
               ? createIndex(row, column)
               : QModelIndex();
}

QVariant VariableListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const VariableListRow &row = m_rows.at(index.row());
    if (role == Qt::DisplayRole)
        return row.text;
    if (role == TagRole)
        return row.tag;
    return {};
}

void VariableListModel::setRows(QList<VariableListRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void VariableListModel::setRowText(int row, const QString &text) {
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row].text = text;
    const QModelIndex changed = index(row);
    Q_EMIT dataChanged(changed, changed, {Qt::DisplayRole});
}

VariableListBox::VariableListBox(QWidget *parent)
    : QListView(parent), m_rows(new VariableListModel(this)) {
    setModel(m_rows);
    setItemDelegate(new VariableRowDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    InitDefaultRowHeight();
}

int VariableListBox::RowCount() const {
    return model() ? model()->rowCount() : 0;
}

QString VariableListBox::Cell(int row) const {
    return model() ? model()->index(row, 0).data(Qt::DisplayRole).toString() : QString();
}

qint64 VariableListBox::RowTag(int row) const {
    return model() ? model()->index(row, 0).data(VariableListModel::TagRole).toLongLong() : 0;
}

void VariableListBox::InitDefaultRowHeight() {
    m_rowHeight = TextSizeTitle + std::max(TextSizeSubTitle, TextSizeName) + 16;
    setUniformItemSizes(true);
    doItemsLayout();
}

void VariableListBox::setGridLinesHorizontal(int style) {
    m_gridStyle = style;
    viewport()->update();
}

void VariableListBox::changeEvent(QEvent *event) {
    if (event->type() == QEvent::FontChange)
        m_fontsValid = false;
    QListView::changeEvent(event);
}

const VariableListBox::Fonts &VariableListBox::fonts() {
    const int sizes[3] = {TextSizeTitle, TextSizeSubTitle, TextSizeName};
    const bool bold[3] = {TextBoldTitle, TextBoldSubTitle, TextBoldName};
    const bool italic[3] = {TextItalicTitle, TextItalicSubTitle, TextItalicName};
    Fonts &f = m_fonts;
    if (m_fontsValid && std::equal(sizes, sizes + 3, f.sizes) &&
        std::equal(bold, bold + 3, f.bold) && std::equal(italic, italic + 3, f.italic))
        return f;
    const QFont base = font();
    std::copy(sizes, sizes + 3, f.sizes);
    std::copy(bold, bold + 3, f.bold);
    std::copy(italic, italic + 3, f.italic);
    f.title = partFont(base, sizes[0], bold[0], italic[0]);
    f.subtitle = partFont(base, sizes[1], bold[1], italic[1]);
    f.name = partFont(base, sizes[2], bold[2], italic[2]);
    f.nameMeasure = QFontMetricsF(partFont(base, sizes[2], base.bold(), base.italic()));
    f.subtitleAscent = QFontMetricsF(f.subtitle).ascent();
    m_fontsValid = true;
    return f;
}

bool VariableListBox::CellBackgroundPaint(QPainter &g, const QRect &cell, int row, int) {
    if (bAlternateRows) {
        // Module1's line colours never change; black there would mean "unset".
        if (row % 2 == 1)
            g.fillRect(cell, Module1::FirstLineColor == 0 ? QColor(Qt::white) : ColorOdd);
        else
            g.fillRect(cell, Module1::SecondLineColor == 0 ? QColor(0xC4E4F7) : ColorEven);
    }
    const QItemSelectionModel *selection = selectionModel();
    const bool selected =
        selection && model() && selection->isSelected(model()->index(row, 0, rootIndex()));
    if (selected)
        g.fillRect(cell, SelectedLineColor);
    if (m_gridStyle == GridLineThinDotted) {
        g.save();
        g.setPen(QPen(GridLineColor, 0, Qt::DotLine));
        g.drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
        g.restore();
    }
    return selected;
}

bool VariableListBox::CellTextPaint(QPainter &g, const QRect &cell, int row, int, int x, int) {
    const QString text = Cell(row);
    const qsizetype bars = text.count(QLatin1Char('|'));
    if (bars == 0)
        return true;
    const QList<QStringView> parts = QStringView(text).split(QLatin1Char('|'));
    const Fonts &f = fonts();

    int w = NameMargin;
    if (parts.size() >= 3)
        w += int(f.nameMeasure.horizontalAdvance(parts.at(2).toString()));
    if (height() < RowCount() * m_rowHeight)
        w += ScrollAllowance;

    g.save();
    g.setClipRect(cell, Qt::IntersectClip);
    const int left = cell.left();
    const int top = cell.top();

    g.setFont(f.title);
    g.setPen(ColorTitle);
    g.drawText(QPointF(left + x, top + TextSizeTitle + 4), parts.at(0).toString());

    const int nameX = width() - w;
    if (parts.size() >= 3) {
        g.setFont(f.subtitle);
        g.setPen(ColorSubtitle);
        // Also kept left of the name, which starts within the text margin of the wrap width.
        const int wrapWidth = std::max(std::min(cell.width() - w, nameX - x), 0);
        const qreal lineTop = top + TextSizeTitle + TextSizeSubTitle + 8 - f.subtitleAscent;
        g.drawText(QRectF(left + x, lineTop, wrapWidth, cell.bottom() + 1 - lineTop),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, parts.at(1).toString());
    }
    if (parts.size() == 3) {
        g.setFont(f.name);
        g.setPen(ColorName);
        g.drawText(QPointF(left + nameX, top + TextSizeTitle + TextSizeName + 8),
                   parts.at(2).toString());
    }
    g.restore();
    return true;
}

void RefreshLB(VariableListBox *list) {
    if (!list)
        return;
    list->ColorTitle = rgb(Module1::ColorTitle);
    list->ColorSubtitle = rgb(Module1::ColorSubtitle);
    list->ColorName = rgb(Module1::ColorName);
    list->TextSizeTitle = int(Module1::TextSizeTitle);
    list->TextSizeSubTitle = int(Module1::TextSizeSubTitle);
    list->TextSizeName = int(Module1::TextSizeName);
    list->TextBoldTitle = Module1::TextBoldTitle;
    list->TextBoldSubTitle = Module1::TextBoldSubTitle;
    list->TextBoldName = Module1::TextBoldName;
    list->TextItalicTitle = Module1::TextItalicTitle;
    list->TextItalicSubTitle = Module1::TextItalicSubTitle;
    list->TextItalicName = Module1::TextItalicName;
    list->ColorEven = rgb(Module1::ColorEven);
    list->ColorOdd = rgb(Module1::ColorOdd);
    list->InitDefaultRowHeight();
    list->setGridLinesHorizontal(Module1::GridLineVisible ? VariableListBox::GridLineThinDotted
                                                          : VariableListBox::GridLineNone);
    list->viewport()->update();
}
