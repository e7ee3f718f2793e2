/*
 * Shows rows of "title|subtitle|name" text in a QListView whose geometry is worked out by
 * arithmetic from one common row height. doItemsLayout() drops the remembered row size, rowSize()
 * asks the delegate for it again, and rowsIn() and rowRect() convert between rows and contents
 * coordinates. Hit testing, scrolling, keyboard moves, selection and painting rest on these two,
 * so they agree on where a row is. Painting goes through the delegate back to the list's
 * CellBackgroundPaint() and CellTextPaint(). RefreshLB() copies the settings of Module1 into a
 * list and lays it out again.
 */
#include "controls/VariableListBox.h"

#include <QAccessible>
#include <QEvent>
#include <QHash>
#include <QItemSelectionModel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStylePainter>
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
        // The text inset is the style's focus margin plus one pixel, as in Qt's own item
        // delegates.
        const int x =
            m_list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_list) + 1;
        m_list->CellTextPaint(*painter, option.rect, row, column, x, 0);
    }

    // A width of 1 never asks for sideways scrolling; rowRect() widens each row to the viewport.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override {
        return {1, m_list->DefaultRowHeight()};
    }

private:
    VariableListBox *m_list;
};

QFont partFont(const QFont &base, int size, bool bold, bool italic) {
    QFont font(base);
    // QFont refuses a pixel size of 0 or less, so such a setting becomes 1.
    font.setPixelSize(std::max(size, 1));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// QColor ignores the alpha byte of a QRgb, so the colour is opaque.
QColor rgb(Module1::Color color) {
    return QColor(QRgb(color));
}

}  // namespace

int VariableListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

// Any row out of range gives an invalid index, whose data is empty. Cell() and RowTag() rely on
// this and need no range check of their own.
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

// The reset makes attached views forget their selection and current row; setRowText() and
// setRowTexts() keep both.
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

// Updates texts by tag and keeps the order and number of rows. A row whose tag is not in the list
// given keeps its text, a tag unknown to the model is ignored, and of two entries with the same
// tag the later one counts. The hash points into `rows` and lives only as long as this call.
void VariableListModel::setRowTexts(const QList<VariableListRow> &rows) {
    QHash<qint64, const QString *> texts;
    texts.reserve(rows.size());
    for (const VariableListRow &row : rows)
        texts.insert(row.tag, &row.text);
    int first = -1;
    int last = -1;
    for (int i = 0; i < m_rows.size(); ++i) {
        const QString *text = texts.value(m_rows[i].tag);
        if (!text || *text == m_rows[i].text)
            continue;
        m_rows[i].text = *text;
        first = first < 0 ? i : first;
        last = i;
    }
    // One signal covers the whole stretch: if rows 2 and 7 changed, it names rows 2 to 7, the
    // unchanged ones between them included. With no change nothing is sent.
    if (first >= 0)
        Q_EMIT dataChanged(index(first), index(last), {Qt::DisplayRole});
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

// A missing row also gives 0, so the result alone does not tell it from a row tagged 0.
qint64 VariableListBox::RowTag(int row) const {
    return model() ? model()->index(row, 0).data(VariableListModel::TagRole).toLongLong() : 0;
}

void VariableListBox::InitDefaultRowHeight() {
    // With sizes 20, 14 and 12 the height is 20 + 14 + 16 = 50. CellTextPaint() puts the lower
    // baselines at most 42 below the top, which leaves 8 pixels under them. Call this again after
    // changing a text size, as the height is not derived anywhere else here.
    m_rowHeight = TextSizeTitle + std::max(TextSizeSubTitle, TextSizeName) + 16;
    setUniformItemSizes(true);
    doItemsLayout();
}

int VariableListBox::shownRows() const {
    const QAbstractItemModel *rows = model();
    if (!rows || rows->columnCount(rootIndex()) <= 0)
        return 0;
    return rows->rowCount(rootIndex());
}

QSize VariableListBox::rowSize() const {
    // Asked again after each layout and whenever the number of rows changed since.
    const int rows = shownRows();
    // The remembered size is good for one row count. doItemsLayout() sets m_sizedRows to -1, which
    // no count equals, and so forces a new question to the delegate.
    if (rows == m_sizedRows)
        return m_rowSize;
    m_sizedRows = rows;
    m_rowSize = QSize();
    if (rows == 0)
        return m_rowSize;
    // QListView takes the last row's size for all when they are uniform.
    const QModelIndex sample = rowIndex(rows - 1);
    if (const QAbstractItemDelegate *delegate = itemDelegateForIndex(sample)) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        m_rowSize = delegate->sizeHint(option, sample);
    }
    return m_rowSize;
}

// At least 1, because rowsIn() and updateGeometries() divide by it and the size of an empty list
// has a height of -1.
int VariableListBox::rowHeight() const {
    return std::max(rowSize().height(), 1);
}

int VariableListBox::contentsWidth() const {
    // The rows' own width, or the viewport's when the list never scrolls sideways.
    return horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? viewport()->width()
                                                                 : rowSize().width();
}

// In contents coordinates, before scrolling: at a height of 50, row 3 covers y 150 to 199. A row
// out of range gives an empty rectangle.
QRect VariableListBox::rowRect(int row) const {
    if (row < 0 || row >= shownRows())
        return {};
    const int height = rowHeight();
    return QRect(0, row * height, std::max(rowSize().width(), viewport()->width()), height);
}

// Takes an area in contents coordinates and returns the first and last row it meets. With 4 rows
// of 50, an area from y 60 to 149 gives rows 60 / 50 = 1 to 149 / 50 = 2. One starting at y 200
// divides to 4 and is held to row 3.
VariableListBox::RowSpan VariableListBox::rowsIn(const QRect &area) const {
    const int rows = shownRows();
    if (rows == 0)
        return {};
    QRect a = area.normalized();
    // Mirrors the area for right-to-left layouts: in a width of 300, x 10 and width 20 become x
    // 300 - 10 - 20 = 270.
    if (isRightToLeft()) {
        const int flip = std::max(viewport()->width(), contentsWidth());
        a = QRect(flip - a.x() - a.width(), a.y(), a.width(), a.height());
    }
    const int height = rowHeight();
    // All rows stand in one column from x 0. A rectangle that starts below the contents meets
    // nothing; one that starts just at their end still meets the last row, as in QListView.
    if (a.right() < 0 || a.top() > qint64(rows) * height || a.bottom() < 0)
        return {};
    RowSpan span;
    span.first = a.top() < 0 ? 0 : std::min(a.top() / height, rows - 1);
    span.last = std::min(a.bottom() / height, rows - 1);
    return span;
}

QModelIndex VariableListBox::rowIndex(int row) const {
    return model() ? model()->index(row, modelColumn(), rootIndex()) : QModelIndex();
}

// Hidden, disabled and nonexistent rows count as not enabled; the arrow keys pass over them and a
// click does not select them.
bool VariableListBox::rowEnabled(int row) const {
    const QModelIndex index = rowIndex(row);
    return index.isValid() && !isRowHidden(row) && (model()->flags(index) & Qt::ItemIsEnabled);
}

QItemSelection VariableListBox::rowSelection(const QRect &area) const {
    QItemSelection selection;
    const RowSpan span = rowsIn(area);
    if (!span.isEmpty())
        selection.select(rowIndex(span.first), rowIndex(span.last));
    return selection;
}

void VariableListBox::finishPendingLayout() const {
    // QListView settles a layout it has scheduled before it tells where a row is.
    const_cast<VariableListBox *>(this)->executeDelayedItemsLayout();
}

// Moves the row's rectangle from contents to viewport coordinates: row 3 at a height of 50,
// scrolled by 120 pixels, starts at 150 - 120 = 30. An index of another model, parent or column
// has no place here and gets an empty rectangle.
QRect VariableListBox::visualRect(const QModelIndex &index) const {
    finishPendingLayout();
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex() ||
        index.column() != modelColumn())
        return {};
    return rowRect(index.row()).translated(-horizontalOffset(), -verticalOffset());
}

QModelIndex VariableListBox::indexAt(const QPoint &point) const {
    finishPendingLayout();
    const RowSpan span =
        rowsIn(QRect(point.x() + horizontalOffset(), point.y() + verticalOffset(), 1, 1));
    if (span.isEmpty())
        return {};
    const QModelIndex index = rowIndex(span.last);
    // rowsIn() still reports the last row for a point just under it, so the row must also contain
    // the point. With 4 rows of 50, y 200 finds row 3, which ends at 199, and the answer is no
    // row.
    return visualRect(index).contains(point) ? index : QModelIndex();
}

int VariableListBox::horizontalOffset() const {
    const QScrollBar *bar = horizontalScrollBar();
    return isRightToLeft() ? bar->maximum() - bar->value() : bar->value();
}

// Always in pixels. When scrolling by item the bar counts rows, so a value of 3 at a height of 50
// becomes 150; when scrolling by pixel the bar's value is already the offset.
int VariableListBox::verticalOffset() const {
    const int value = verticalScrollBar()->value();
    if (verticalScrollMode() != ScrollPerItem || shownRows() == 0)
        return value;
    return std::clamp(value, 0, shownRows()) * rowHeight();
}

void VariableListBox::doItemsLayout() {
    // Nothing to place: the rows' size is asked again, the scroll bars follow, and everything
    // is drawn again.
    m_sizedRows = -1;
    // QListView's own step is passed over on purpose, since positions here come from rowRect() and
    // not from a stored layout.
    QAbstractItemView::doItemsLayout();
}

void VariableListBox::updateGeometries() {
    const int rows = shownRows();
    QScrollBar *horizontal = horizontalScrollBar();
    QScrollBar *vertical = verticalScrollBar();
    if (geometry().isEmpty() || rows == 0) {
        horizontal->setRange(0, 0);
        vertical->setRange(0, 0);
    } else {
        // The rows are never wider than the viewport.
        horizontal->setPageStep(viewport()->width());
        horizontal->setRange(0, 0);
        const int height = rowHeight();
        const qint64 contentsHeight = qint64(rows) * height;
        const int viewportHeight = viewport()->height();
        if (verticalScrollMode() == ScrollPerItem) {
            // One step a row; a page is the rows that fit, and the last page ends with the
            // last row.
            const int pageSteps =
                contentsHeight <= viewportHeight ? rows + 1 : viewportHeight / height;
            vertical->setSingleStep(1);
            vertical->setPageStep(pageSteps);
            // Twenty rows of 50 in a viewport of 220 give 4 steps a page and a range of 0 to 16,
            // so the last page shows rows 16 to 19. When all rows fit, pageSteps is rows + 1 and
            // the upper end comes to -1, which the bar raises to 0.
            vertical->setRange(0, rows - pageSteps);
        } else {
            vertical->setSingleStep(height);
            vertical->setPageStep(viewportHeight);
            // The space there would be with no scroll bars. A viewport already narrowed by a bar
            // could otherwise keep that bar alive: rows of 400 in a room of 400 need none, though
            // a horizontal bar of 15 leaves a viewport of 385. This matters only when both bars
            // are shown as needed.
            const QSize room = contentsRect().marginsRemoved(viewportMargins()).size();
            const bool both = verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded &&
                              horizontalScrollBarPolicy() == Qt::ScrollBarAsNeeded;
            const bool sideways = rowSize().width() > room.width();
            const bool wanted =
                contentsHeight > room.height() - (sideways ? horizontal->height() : 0);
            vertical->setRange(0, both && !wanted ? 0 : int(contentsHeight - viewportHeight));
        }
    }
    // Not QListView's version, which would set the bars again from its own layout.
    QAbstractItemView::updateGeometries();
}

void VariableListBox::scrollContentsBy(int dx, int dy) {
    // QListView's own step only ends the pending scroll to a clicked row, as a user's scroll
    // does; with no move it scrolls nothing.
    QListView::scrollContentsBy(0, 0);
    if (verticalScrollMode() == ScrollPerItem && dy != 0 && shownRows() > 0) {
        // dy counts rows here.
        const int rows = shownRows();
        // The bar already holds its new value here, and dy is the old value minus the new. Going
        // from 2 to 5 gives dy = -3, now = 5 and before = 2, so at a height of 50 the picture
        // moves by (2 - 5) * 50 = -150 pixels.
        const int now = std::clamp(verticalScrollBar()->value(), 0, rows);
        const int before = std::clamp(now + dy, 0, rows);
        dy = (before - now) * rowHeight();
    }
    if (isRightToLeft())
        dx = -dx;
    // Must come before the scroll: it shifts the areas still waiting to be repainted along with
    // the pixels about to move.
    scrollDirtyRegion(dx, dy);
    viewport()->scroll(dx, dy);
}

// Returns the scroll bar value, in pixels or rows by the scroll mode, that brings the row to the
// place the hint asks for. `rect` is the row in viewport coordinates. EnsureVisible acts as
// PositionAtTop for a row cut off above and as PositionAtBottom for one cut off below; a row fully
// in view keeps the value.
int VariableListBox::scrollValueFor(int row, ScrollHint hint, const QRect &rect) const {
    const QRect area = viewport()->rect();
    const bool above = hint == EnsureVisible && rect.top() < area.top();
    const bool below = hint == EnsureVisible && rect.bottom() > area.bottom();
    const int value = verticalScrollBar()->value();
    if (verticalScrollMode() != ScrollPerItem) {
        if (hint == PositionAtTop || above)
            return value + rect.top();
        // For a row at 200 to 249 in a viewport of 220, the bar moves by 249 - 220 + 1 = 30. The
        // smaller of the two distances keeps the top in view when the row is taller than the
        // viewport.
        if (hint == PositionAtBottom || below)
            return value + std::min(rect.top(), rect.bottom() - area.height() + 1);
        if (hint == PositionAtCenter)
            return value + rect.top() - (area.height() - rect.height()) / 2;
        return value;
    }
    if (above)
        hint = PositionAtTop;
    else if (below)
        hint = PositionAtBottom;
    if (hint == EnsureVisible)
        return std::clamp(value, 0, shownRows());
    // The rows from `row` upwards that fit in the viewport with it at the bottom.
    const int height = rect.height();
    // Row 10 at a height of 50 in 220 pixels: the loop stops at top = 7, as a fifth row would need
    // 250. So 4 rows fit, the bottom position is 10 - 4 + 1 = 7 and the centre one 10 - 4 / 2 = 8.
    // A row taller than the viewport still counts as one that fits.
    int top = row;
    while (top > 0 && qint64(row - top + 2) * height <= area.height())
        --top;
    const int fitting = row - top + 1;
    switch (hint) {
        case PositionAtTop:
            return row;
        case PositionAtBottom:
            return row - fitting + 1;
        case PositionAtCenter:
            return row - fitting / 2;
        default:
            return value;
    }
}

void VariableListBox::scrollTo(const QModelIndex &index, ScrollHint hint) {
    if (index.parent() != rootIndex() || index.column() != modelColumn())
        return;
    const QRect rect = visualRect(index);
    if (!rect.isValid())
        return;
    // A row already in full view is only repainted, so the list does not jump under the user.
    if (hint == EnsureVisible && viewport()->rect().contains(rect)) {
        viewport()->update(rect);
        return;
    }
    verticalScrollBar()->setValue(scrollValueFor(index.row(), hint, rect));
}

// Finds the row a key leads to, without changing anything. With no current row, any key leads to
// the first enabled one. The arrows skip rows that are not enabled and stay put at either end, as
// there is no wrapping.
QModelIndex VariableListBox::moveCursor(CursorAction cursorAction,
                                        Qt::KeyboardModifiers modifiers) {
    finishPendingLayout();
    const int rows = shownRows();
    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
        for (int row = 0; row < rows; ++row)
            if (rowEnabled(row))
                return rowIndex(row);
        return {};
    }
    const int at = current.row();
    if (cursorAction == MoveUp || cursorAction == MovePrevious) {
        for (int row = at - 1; row >= 0; --row)
            if (rowEnabled(row))
                return rowIndex(row);
        return current;
    }
    if (cursorAction == MoveDown || cursorAction == MoveNext) {
        for (int row = at + 1; row < rows; ++row)
            if (rowEnabled(row))
                return rowIndex(row);
        return current;
    }
    const QRect start = rowRect(at);
    if (start.isEmpty())
        return rowIndex(0);
    // The row of a span nearest to the current one.
    const auto nearest = [at](RowSpan span) {
        // The probes below can touch two rows at once; the one closer to the current row is taken,
        // or -1 when none is met.
        return span.isEmpty() ? -1 : std::clamp(at, span.first, span.last);
    };
    const int page = viewport()->height();
    const int contentsHeight = rows * start.height();
    switch (cursorAction) {
        case MoveLeft:
        case MoveRight:
            // One column: nothing beside the row.
            return current;
        case MovePageUp: {
            // A row that fills the viewport would leave no page to move by, so the key acts as a
            // single step.
            if (start.height() >= page)
                return moveCursor(MoveUp, modifiers);
            // From a page above, down a pixel at a time to the first row whose top is within a
            // page of the current row's bottom.
            QRect probe = start.translated(0, 1 - page);
            // Near the top the probe would start above the contents, so a thin one starts at y 0
            // instead. From row 2 at a height of 50 and a page of 220 it meets row 0 at once.
            if (probe.top() < probe.height())
                probe = QRect(0, 0, probe.width(), 2);
            RowSpan hits;
            int found = at;
            // From row 10 (500 to 549) with a page of 220, the top found must lie below 549 - 220
            // = 329. Row 6 starts at 300 and is passed over, row 7 at 350 is taken: rows 7 to 10
            // fill 200 pixels, and one more would need 250.
            while (hits.isEmpty() || rowRect(found).top() <= start.bottom() - page ||
                   probe.top() <= 0) {
                probe.translate(0, 1);
                if (probe.bottom() <= 0)
                    return current;
                hits = rowsIn(probe);
                found = nearest(hits);
            }
            return rowIndex(found);
        }
        case MovePageDown: {
            if (start.height() >= page)
                return moveCursor(MoveDown, modifiers);
            // From a page below, up a pixel at a time to the first row whose bottom is within
            // a page of the current row's top.
            QRect probe = start.translated(0, page - 1);
            // The same at the lower end: with 12 rows of 50, from row 10 the probe is put at y
            // 599, moves up one pixel and meets row 11.
            if (probe.bottom() > contentsHeight - probe.height())
                probe = QRect(0, contentsHeight - 1, probe.width(), 2);
            RowSpan hits;
            int found = at;
            // From row 10 with a page of 220, the bottom found must lie above 500 + 220 = 720. Row
            // 14 ends at 749 and is too far, row 13 ends at 699 and is taken.
            while (hits.isEmpty() || rowRect(found).bottom() >= page + start.top() ||
                   probe.bottom() > contentsHeight) {
                probe.translate(0, -1);
                if (probe.top() >= contentsHeight)
                    return current;
                hits = rowsIn(probe);
                found = nearest(hits);
            }
            return rowIndex(found);
        }
        case MoveHome:
            return rowIndex(0);
        case MoveEnd:
            return rowIndex(rows - 1);
        default:
            return current;
    }
}

// Takes a rectangle in viewport coordinates. A single pixel is a click and selects the row under
// it, a drag selects each row it meets, and any other rectangle selects from the row at its top
// left corner to the row at its bottom right.
void VariableListBox::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) {
    if (!selectionModel())
        return;
    finishPendingLayout();
    const QPoint offset(horizontalOffset(), verticalOffset());
    QItemSelection selection;
    if (rect.width() == 1 && rect.height() == 1) {
        const RowSpan span = rowsIn(rect.translated(offset));
        if (!span.isEmpty() && rowEnabled(span.last))
            selection.select(rowIndex(span.last), rowIndex(span.last));
    } else if (state() == DragSelectingState) {
        selection = rowSelection(rect.translated(offset));
    } else {
        // From the row at one corner to the row at the other.
        const RowSpan from = rowsIn(QRect(rect.topLeft() + offset, QSize(1, 1)));
        const RowSpan to = rowsIn(QRect(rect.bottomRight() + offset, QSize(1, 1)));
        if (!from.isEmpty() && !to.isEmpty() && rowEnabled(from.last) && rowEnabled(to.last)) {
            // The rectangles are stretched to meet without overlapping. From row 2 (100 to 149) to
            // row 5 (250 to 299), `first` grows to 249 and gives rows 2 to 4, `last` gives row 5.
            // With the corners the other way round, `last` is the one that grows.
            QRect first = rowRect(from.last);
            QRect last = rowRect(to.last);
            if (first.bottom() < last.top())
                first.setBottom(last.top() - 1);
            else
                last.setBottom(first.top() - 1);
            selection.merge(rowSelection(first), QItemSelectionModel::Select);
            selection.merge(rowSelection(last), QItemSelectionModel::Select);
        }
    }
    // Runs for an empty selection too: a command that clears then removes the old selection, as
    // after a click below the last row.
    selectionModel()->select(selection, command);
}

QRegion VariableListBox::visualRegionForSelection(const QItemSelection &selection) const {
    QRegion region;
    const QRect viewportRect = viewport()->rect();
    for (const QItemSelectionRange &range : selection) {
        if (!range.isValid() || range.parent() != rootIndex())
            continue;
        // A range holds neighbouring rows, so one rectangle from its top row to its bottom row
        // covers it.
        const QRect rect(visualRect(rowIndex(range.top())).topLeft(),
                         visualRect(rowIndex(range.bottom())).bottomRight());
        if (viewportRect.intersects(rect))
            region += rect;
    }
    return region;
}

QSize VariableListBox::viewportSizeHint() const {
    if (!model() || model()->rowCount() == 0)
        return QAbstractItemView::viewportSizeHint();
    const QSize row = rowSize();
    return {row.width(), model()->rowCount() * row.height()};
}

void VariableListBox::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    QAbstractItemView::currentChanged(current, previous);
#if QT_CONFIG(accessibility)
    if (QAccessible::isActive() && current.isValid() && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        // The row number serves as the child number, counted from 0.
        event.setChild(current.row());
        QAccessible::updateAccessibility(&event);
    }
#endif
}

void VariableListBox::selectionChanged(const QItemSelection &selected,
                                       const QItemSelection &deselected) {
#if QT_CONFIG(accessibility)
    if (QAccessible::isActive()) {
        // Only the first row of each change is announced, which is enough for the single selection
        // set in the constructor.
        if (const QModelIndex first = selected.indexes().value(0); first.isValid()) {
            QAccessibleEvent event(this, QAccessible::SelectionAdd);
            event.setChild(first.row());
            QAccessible::updateAccessibility(&event);
        }
        if (const QModelIndex first = deselected.indexes().value(0); first.isValid()) {
            QAccessibleEvent event(this, QAccessible::SelectionRemove);
            event.setChild(first.row());
            QAccessible::updateAccessibility(&event);
        }
    }
#endif
    QAbstractItemView::selectionChanged(selected, deselected);
}

void VariableListBox::paintEvent(QPaintEvent *event) {
    if (!itemDelegate())
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QStylePainter painter(viewport());
    // Only rows that meet the area to repaint are drawn.
    const RowSpan span = rowsIn(event->rect().translated(horizontalOffset(), verticalOffset()));
    const QModelIndex current = currentIndex();
    const QItemSelectionModel *selections = selectionModel();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const QStyle::State state = option.state;
    const bool enabled = state & QStyle::State_Enabled;
    for (int row = span.first; row <= span.last; ++row) {
        const QModelIndex index = rowIndex(row);
        option.rect = visualRect(index);
        // Starts from the list's own state for each row, so that selection or focus set for one
        // row does not carry over to the next.
        option.state = state;
        if (selections && selections->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (enabled) {
            const bool itemEnabled = model()->flags(index) & Qt::ItemIsEnabled;
            option.state.setFlag(QStyle::State_Enabled, itemEnabled);
            option.palette.setCurrentColorGroup(itemEnabled ? QPalette::Normal
                                                            : QPalette::Disabled);
        }
        if (focus && index == current) {
            option.state |= QStyle::State_HasFocus;
            if (this->state() == EditingState)
                option.state |= QStyle::State_Editing;
        }
        if (alternatingRowColors()) {
            option.features.setFlag(QStyleOptionViewItem::Alternate, row % 2 == 1);
            QStyleOptionViewItem background(option);
            background.state &= ~QStyle::State_Selected;
            painter.drawPrimitive(QStyle::PE_PanelItemViewRow, background);
        }
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

void VariableListBox::setGridLinesHorizontal(int style) {
    m_gridStyle = style;
    viewport()->update();
}

void VariableListBox::changeEvent(QEvent *event) {
    // fonts() compares only sizes, bold and italic; a new base font would go unnoticed without
    // this.
    if (event->type() == QEvent::FontChange)
        m_fontsValid = false;
    QListView::changeEvent(event);
}

// The settings are plain members that can be assigned at any time, so each call compares them with
// the values the fonts were built from and rebuilds only after a difference.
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
    // Measured with the list's own bold and italic rather than the name's, so turning the name
    // bold does not move where it starts.
    f.nameMeasure = QFontMetricsF(partFont(base, sizes[2], base.bold(), base.italic()));
    f.subtitleAscent = QFontMetricsF(f.subtitle).ascent();
    m_fontsValid = true;
    return f;
}

// Paints in layers: the alternating stripe, the selection colour over it, then the dotted line on
// the cell's lowest pixel row. Returns whether the row is selected.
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

// Splits the row's text at the bars. "A|B|C" draws title, subtitle and name, "A|B" only the title,
// and a text without a bar nothing. With more than three parts the name is left out, but its width
// is still reserved.
bool VariableListBox::CellTextPaint(QPainter &g, const QRect &cell, int row, int, int x, int) {
    const QString text = Cell(row);
    const qsizetype bars = text.count(QLatin1Char('|'));
    if (bars == 0)
        return true;
    // The parts are views into `text`, which must outlive them.
    const QList<QStringView> parts = QStringView(text).split(QLatin1Char('|'));
    const Fonts &f = fonts();

    int w = NameMargin;
    if (parts.size() >= 3)
        w += int(f.nameMeasure.horizontalAdvance(parts.at(2).toString()));
    // The rows together are higher than the list, so room is kept for the scroll bar. A name 60
    // wide then gives w = 10 + 60 + 15 = 85, and in a list 300 wide it starts at 215 and ends at
    // 275.
    if (height() < RowCount() * m_rowHeight)
        w += ScrollAllowance;

    g.save();
    // Intersecting keeps the painter's earlier clip and stops long or wrapped text from running
    // into the neighbouring rows.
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
        // The title and name are placed by baseline, but a rectangle places text by its top, hence
        // the ascent is taken off. With sizes 20 and 14 and an ascent of 13, the first line's
        // baseline is 42 below the cell's top and the rectangle starts at 29.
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

// Copies the current settings into the list; later changes to them show only after another call.
// The selection colour is not among them and stays as the list has it.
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
    // Must follow the text sizes, from which it works out the row height. The fonts need no call,
    // as fonts() notices the new values at the next paint.
    list->InitDefaultRowHeight();
    list->setGridLinesHorizontal(Module1::GridLineVisible ? VariableListBox::GridLineThinDotted
                                                          : VariableListBox::GridLineNone);
    list->viewport()->update();
}
