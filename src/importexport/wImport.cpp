/*
 * Lets the user pair the columns of the CSV table read before with the import fields, then hands
 * the pairing to the preview window. Two lists share the work: one holds free columns, the other a
 * row per field with its assigned column beside it. A press records the tag and column, a drag
 * packs them, and the drop changes both lists through wImport. Each pairing lives in the field
 * row's second cell as heading text plus column index. ModuleCSVImport::CVSItemID carries the
 * index between press and drop, so the order press, drag, drop matters.
 */
#include "importexport/wImport.h"

#include <QCloseEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <algorithm>
#include <cmath>

#include "controls/ARListBox.h"
#include "controls/LongWorkDialog.h"
#include "controls/SmallSplitter.h"
#include "core/Dialogs.h"
#include "importexport/CsvImportContracts.h"
#include "importexport/ModuleCSVImport.h"
#include "importexport/wCSVPreview.h"
#include "mainwindow/AnchorLayout.h"
#include "mainwindow/MainMenuBar.h"
#include "mainwindow/WindowFrame.h"
#include "platform/LongWork.h"
#include "texts/Texts.h"

const QString wImport::FieldMimeType = QStringLiteral("application/x-pactilo-import-field");

namespace {

using A = AnchorLayout;
constexpr int RowHeight = 25;

// Both lists get the same behaviour here. Editing is off because a cell's text and its column tag
// have to change together, and single selection lets a drop take the selected row as the one that
// was dragged.
void setUpAssignList(CsvAssignList *list) {
    list->bAlternateRows = true;
    list->FirstLineColor = QColor(0xD8D8D8);
    list->SecondLineColor = QColor(0xFFFFFF);
    list->FirstLineColorDark = QColor(0x3E3E3E);
    list->SecondLineColorDark = QColor(0x666666);
    list->verticalHeader()->setDefaultSectionSize(RowHeight);
    // Stretched sections share the width equally, and dragPicture() counts on that when it takes
    // half the list's width as one column of the field list.
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setDragEnabled(true);
    list->setAcceptDrops(true);
    list->setDropIndicatorShown(false);
    list->setDragDropMode(QAbstractItemView::DragDrop);
}

QLabel *countLabel(const QString &text, QWidget *parent, const char *name, Qt::Alignment align) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setPointSize(10);
    label->setFont(font);
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

}  // namespace

CsvAssignList::CsvAssignList(wImport *window, int columns, QWidget *parent)
    : ARListBoxCSVImport(parent),
      m_window(window),
      m_rows(new QStandardItemModel(0, columns, this)) {
    setModel(m_rows);
    setUpAssignList(this);
}

int CsvAssignList::count() const {
    return m_rows->rowCount();
}

// selectedRows() reports only rows selected across all their columns, so a lone selected cell in
// the two-column list gives -1 as well.
int CsvAssignList::selectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.first().row() : -1;
}

// Takes any number: one outside the list, such as the -1 from selectedRow(), clears the selection.
// The qualified call below reaches the base version; unqualified it would call this method again
// without end.
void CsvAssignList::selectRow(int row) {
    if (row < 0 || row >= count())
        clearSelection();
    else
        QTableView::selectRow(row);
}

// The window hears of the press before the base class handles it, so the tag and column that
// DragRow() reads are set by the time a drag can start. A press below the last row reports nothing
// and leaves the earlier values.
void CsvAssignList::mousePressEvent(QMouseEvent *event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        m_window->CellClick(this, index.row(), index.column());
    ARListBoxCSVImport::mousePressEvent(event);
}

// Replaces the view's own drag, which would remove the selected rows after a move. The result of
// exec() is not used: rows change in DropObject() alone.
void CsvAssignList::startDrag(Qt::DropActions) {
    const int row = selectedRow();
    if (row < 0)
        return;
    QMimeData *data = m_window->DragRow(this, row);
    auto *drag = new QDrag(this);
    drag->setPixmap(m_window->dragPicture(this, data->text()));
    // The drag owns the data from here on, so nothing else may delete it.
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

void CsvAssignList::dragEnterEvent(QDragEnterEvent *event) {
    // Any text is taken; the drop decides what it does.
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    m_window->DragOver(this, event->position().toPoint());
    event->acceptProposedAction();
}

void CsvAssignList::dragMoveEvent(QDragMoveEvent *event) {
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    m_window->DragOver(this, event->position().toPoint());
    event->acceptProposedAction();
}

void CsvAssignList::dropEvent(QDropEvent *event) {
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    // Taken once more at the release point, so that DropObject() works with the row under the
    // pointer now and not with the one from the last move event.
    m_window->DragOver(this, event->position().toPoint());
    m_window->DropObject(this, event->mimeData());
    // Reported as a copy even when a move was proposed: a source that is told of a move deletes
    // what it gave, and text from elsewhere would vanish there.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

wImport::wImport() {
    // The anchors keep the distances the controls have in the content area of this size.
    QWidget *content = setUpWindowFrame(this, QStringLiteral("wImport"),
                                        LanguageImport::langImportTitle(), QSize{729, 342});
    auto *anchors = new AnchorLayout(content);

    m_available = new CsvAssignList(this, 1, content);
    m_available->setObjectName(QStringLiteral("lbAvFieldsImport"));
    m_available->rows()->setHorizontalHeaderLabels({LanguageImport::langAvailableFields()});
    m_available->setToolTip(LanguageImport::langDragToImport());
    anchors->add(m_available, {20, 39, 218, 187}, A::Left | A::Top | A::Bottom);

    m_fields = new CsvAssignList(this, 2, content);
    m_fields->setObjectName(QStringLiteral("lbImportFields"));
    m_fields->rows()->setHorizontalHeaderLabels(QString(LanguageImport::langImportFields() +
                                                        QLatin1Char('\t') +
                                                        LanguageImport::langAssignedField())
                                                    .split(QLatin1Char('\t')));
    m_fields->setToolTip(LanguageImport::langDragToAvailable());
    anchors->add(m_fields, {263, 39, 446, 187}, A::All);

    m_info = new QLabel(content);
    m_info->setObjectName(QStringLiteral("InfoLine"));
    QFont small = m_info->font();
    small.setPointSize(10);
    m_info->setFont(small);
    anchors->add(m_info, {11, 322, 708, 20}, A::Left | A::Right | A::Bottom);

    m_availableLabel = new QLabel(LanguageImport::langAvailableFields(), content);
    m_availableLabel->setObjectName(QStringLiteral("LabelAvailableFieldsImport"));
    anchors->add(m_availableLabel, {20, 17, 218, 20}, A::Left | A::Top);

    m_fieldsLabel = new QLabel(LanguageImport::langImportFields(), content);
    m_fieldsLabel->setObjectName(QStringLiteral("LabelImportFields"));
    anchors->add(m_fieldsLabel, {263, 17, 446, 20}, A::Left | A::Top | A::Right);

    m_preview = new QPushButton(LanguageImport::langIPreviewCSV(), content);
    m_preview->setObjectName(QStringLiteral("pbCSVImport"));
    m_preview->setDefault(true);
    // A caption longer than the English one (German) widens the button into the free room
    // towards Cancel.
    anchors->add(m_preview, {42, 288, std::max(157, m_preview->sizeHint().width()), 22},
                 A::Left | A::Bottom);

    m_cancel = new QPushButton(LanguageModule::langCancel(), content);
    m_cancel->setObjectName(QStringLiteral("pbCancel"));
    m_cancel->setAutoDefault(false);
    // Anchored right and bottom, it keeps 729 - (525 + 157) = 47 to the right edge and 342 - (288
    // + 22) = 32 to the bottom. In a content area 829 wide it therefore starts at 829 - 47 - 157 =
    // 625.
    anchors->add(m_cancel, {525, 288, 157, 22}, A::Right | A::Bottom);

    m_names = new QListWidget(content);
    m_names->setObjectName(QStringLiteral("LBtoImport"));
    // Ends at x = -36, wholly left of the content area, so it is never seen. It serves as the
    // store of field names that GetFieldsFromListbox() reads, and it is not given to the anchors,
    // so resizing leaves it there.
    m_names->setGeometry(-93, 0, 57, 48);
    m_names->setFocusPolicy(Qt::NoFocus);

    m_splitter = new SmallSplitter(content);
    m_splitter->setObjectName(QStringLiteral("SmallSplitter1"));
    m_splitter->setFocusPolicy(Qt::NoFocus);
    m_splitter->TopLeftMargin = 0;
    m_splitter->BottomRightMargin = 0;
    anchors->add(m_splitter, {246, 7, 8, 219}, A::Left | A::Top | A::Bottom);

    m_moveAll = new QPushButton(LanguageImport::langMoveAllFieldsImport(), content);
    m_moveAll->setObjectName(QStringLiteral("pbMoveAllFieldsImport"));
    m_moveAll->setAutoDefault(false);
    anchors->add(m_moveAll, {20, 248, 218, 22}, A::Left | A::Bottom);

    m_removeAll = new QPushButton(LanguageImport::langRemoveAllFieldsImport(), content);
    m_removeAll->setObjectName(QStringLiteral("pbRemoveFieldsImport"));
    m_removeAll->setAutoDefault(false);
    anchors->add(m_removeAll, {460, 248, 249, 22}, A::Right | A::Bottom);

    m_availableCount =
        countLabel(LanguageImport::langFields(), content, "LabelAFCount", Qt::AlignLeft);
    anchors->add(m_availableCount, {20, 226, 218, 20}, A::Left | A::Bottom);
    m_fieldsCount =
        countLabel(LanguageImport::langFields(), content, "LabelIFCount", Qt::AlignRight);
    anchors->add(m_fieldsCount, {551, 226, 158, 20}, A::Right | A::Bottom);

    // A main window has no default button of its own; Escape presses nothing.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, m_preview, &QPushButton::click);
    }
    // Focus order as laid out: the two lists, the buttons under them, then the window's buttons.
    setTabOrder(m_available, m_fields);
    setTabOrder(m_fields, m_moveAll);
    setTabOrder(m_moveAll, m_removeAll);
    setTabOrder(m_removeAll, m_preview);
    setTabOrder(m_preview, m_cancel);

    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    // MoveAllFields() changes the rows but not the info line, so the count has to follow it.
    connect(m_moveAll, &QPushButton::clicked, this, [this] {
        MoveAllFields();
        CalcFCountString();
    });
    connect(m_removeAll, &QPushButton::clicked, this, &wImport::pbRemoveFieldsImport_Action);
    connect(m_preview, &QPushButton::clicked, this, &wImport::pbCSVImport_Action);
    // The menu bar's height is added on top so that the content area keeps the 342 the anchor
    // distances are based on.
    resize(729, 342 + menuBar()->sizeHint().height());
}

// The base class decides first: a refused close leaves the window open, and then it must stay the
// single instance.
void wImport::closeEvent(QCloseEvent *event) {
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        SingleWindow<wImport>::release(this);
}

// ModuleCSVImport::RawTable has to hold the table already, since the available rows are built from
// it. The lists are emptied first because the filling only appends; a second start would otherwise
// double the rows.
void wImport::startAssignment(const QStringList &fieldNames) {
    m_names->clear();
    m_available->rows()->setRowCount(0);
    m_fields->rows()->setRowCount(0);
    m_names->addItems(fieldNames);
    GetFieldsFromListbox();
}

// Appends without clearing, so callers empty both lists beforehand. Every field row gets two
// items, the second one empty, which lets the other methods use item(row, 1) without a null check.
void wImport::GetFieldsFromListbox() {
    const CsvTable &raw = ModuleCSVImport::RawTable;
    for (int i = 0; i < raw.columnCount(); ++i) {
        auto *item = new QStandardItem(raw.heading(i));
        // The tag keeps the column's index in the raw table. Row numbers cannot stand in for it,
        // as they shift once a row is dragged away.
        item->setData(qint64(i), Qt::UserRole);
        m_available->rows()->appendRow(item);
    }
    for (int j = 0; j < m_names->count(); ++j)
        m_fields->rows()->appendRow(
            {new QStandardItem(m_names->item(j)->text()), new QStandardItem()});
    const QString fields = QLatin1Char(' ') + LanguageImport::langFields();
    m_availableCount->setText(QString::number(m_available->count()) + fields);
    m_fieldsCount->setText(QString::number(m_fields->count()) + fields);
    // Decided here alone, from the full lists. Dragging single rows later makes the counts differ
    // but does not disable the button.
    const bool oneToOne = m_available->count() == m_fields->count();
    m_moveAll->setEnabled(oneToOne);
    // Until the first count the info line says why assign-all is disabled; its tooltip says so
    // for as long as it is.
    const QString refused = oneToOne ? QString() : assignAllRefused();
    m_moveAll->setToolTip(refused);
    m_info->setText(refused);
}

QString wImport::assignAllRefused() const {
    const CsvTable &raw = ModuleCSVImport::RawTable;
    // A table with a single unnamed column and no rows counts as having no columns; the file name
    // then tells whether no file was chosen or the chosen one is empty.
    if (raw.columnCount() == 1 && raw.heading(0).isEmpty() && raw.rowCount() == 0)
        return ModuleCSVImport::ImportFile.isEmpty() ? LanguageImport::langNoColumnsNoFile()
                                                     : LanguageImport::langNoColumnsEmptyFile();
    return LanguageImport::langAssignAllNeedsColumns()
        .arg(m_fields->count())
        .arg(raw.columnCount());
}

// Works in two steps: collect the (column, kind) pairs of the present assignment, then count those
// not yet in m_unreadable. Results are kept per pair, so moving a column to another field of the
// same kind needs no new pass over the rows.
int wImport::unreadableCells() {
    // A copy shares the cells; it keeps them for the worker should the file window read anew
    // meanwhile, and lets them go with the count.
    const CsvTable table = ModuleCSVImport::RawTable;
    // The kept counts belong to one table. Another serial means other cells, so they are all
    // dropped.
    if (m_counted != table.serial()) {
        m_counted = table.serial();
        m_unreadable.clear();
    }
    using Kind = CsvImport::ValueRules::Kind;
    // (column, kind) of each assigned field, and one field of each pair not counted yet.
    QList<std::pair<int, int>> keys;
    QList<std::pair<std::pair<int, int>, int>> toCount;
    const QList<int> columns = assignedColumns();
    for (int field = 0; field < columns.size(); ++field) {
        const Kind kind = CsvImport::ValueRules::kind(field);
        const int column = columns.at(field);
        // The upper bound matters when the table was replaced by one with fewer columns after the
        // assignment was made.
        if (kind == Kind::Text || column < 0 || column >= table.columnCount())
            continue;
        const std::pair<int, int> key{column, int(kind)};
        keys << key;
        // Two fields of one kind on one column share a key, which is counted once but stands twice
        // in keys. With 3 unreadable cells in that column the total is 6, as each field fails on
        // them.
        if (!m_unreadable.contains(key) &&
            std::none_of(toCount.cbegin(), toCount.cend(),
                         [&key](const auto &pair) { return pair.first == key; }))
            toCount.append({key, field});
    }
    if (!toCount.isEmpty()) {
        const CsvImport::ValueRules rules(QLocale(), LanguageImport::langTrue(),
                                          LanguageImport::langFalse());
        // Parallel to toCount: counts[i] belongs to toCount[i]. The worker writes it by reference,
        // and it is read only after runOnWorker() has returned.
        QList<int> counts(toCount.size(), 0);
        platform::LongWork work(QFileInfo(ModuleCSVImport::ImportFile).fileName());
        LongWorkDialog::runOnWorker(work, this, [&] {
            const qint64 rows = table.rowCount();
            work.setText(LanguageImport::langCheckingCells(), rows);
            // One pass over the rows serves all pairs, and a cancel takes effect at the next row.
            for (int row = 0; row < rows && !work.cancelled(); ++row) {
                for (qsizetype i = 0; i < toCount.size(); ++i)
                    if (!rules.readable(toCount.at(i).second,
                                        table.cell(row, toCount.at(i).first.first)))
                        ++counts[i];
                // Progress goes out at rows 0, 1024, 2048 and so on, to spare the cost of a report
                // per row.
                if (row % 1024 == 0)
                    work.progress(row);
            }
        });
        // Partial counts are thrown away before anything is stored, so the next call counts these
        // pairs again from the start.
        if (work.cancelled())
            return -1;
        for (qsizetype i = 0; i < toCount.size(); ++i)
            m_unreadable.insert(toCount.at(i).first, counts.at(i));
    }
    int unreadable = 0;
    for (const std::pair<int, int> &key : keys)
        unreadable += m_unreadable.value(key);
    return unreadable;
}

// Pairs by position from the top: available row i goes to field i, text and tag together. The
// caller refreshes the info line.
void wImport::MoveAllFields() {
    QStandardItemModel *available = m_available->rows();
    if (available->rowCount() == 0)
        return;
    // Keeps i inside both lists when rows were dragged away before. With 15 columns left and 16
    // fields, rows 0 to 14 are written and the last field keeps what it had.
    const int n = std::min(available->rowCount(), m_fields->count());
    for (int i = 0; i < n; ++i) {
        QStandardItem *cell = m_fields->rows()->item(i, 1);
        cell->setText(available->item(i)->text());
        cell->setData(available->item(i)->data(Qt::UserRole), Qt::UserRole);
    }
    available->setRowCount(0);
}

// Goes by the text of the second cell, as assignedColumns() does, and may run a worker with a
// dialog through unreadableCells(). With 16 fields and 14 assigned, missing is 2 and the plural
// text is used.
void wImport::CalcFCountString() {
    int assigned = 0;
    for (int r = 0; r < m_fields->count(); ++r)
        if (!m_fields->rows()->item(r, 1)->text().isEmpty())
            ++assigned;
    const int missing = m_fields->count() - assigned;
    if (missing == 0)
        FCountString = LanguageImport::langAllFieldsAssigned();
    else if (missing == 1)
        FCountString = QStringLiteral("1 ") + LanguageImport::langNotAssignedField();
    else
        FCountString =
            QString::number(missing) + QLatin1Char(' ') + LanguageImport::langNotAssignedFields();
    // Every field may have a column and still not read its cells: the columns in another order
    // than the fields, say.
    const int unreadable = unreadableCells();
    // The -1 of a stopped count falls through here like 0, so the line then tells only of the
    // missing fields.
    if (unreadable > 0) {
        const QString cells = LanguageImport::langCellsUnreadable().arg(unreadable);
        // Unreadable cells replace the message that all fields are assigned, but are appended to a
        // count of missing ones, so neither problem hides the other.
        FCountString = missing == 0 ? cells : FCountString + QStringLiteral("; ") + cells;
    }
    m_info->setText(FCountString);
}

// A field counts as assigned only with both text and a numeric tag. The text decides first because
// taking a column back in DropObject() clears the text and leaves the old tag. Three fields with
// column 2, none and column 0 give {2, -1, 0}.
QList<int> wImport::assignedColumns() const {
    QList<int> columns;
    for (int r = 0; r < m_fields->count(); ++r) {
        const QStandardItem *cell = m_fields->rows()->item(r, 1);
        bool ok = false;
        const int tag = cell->data(Qt::UserRole).toInt(&ok);
        columns << (cell->text().isEmpty() || !ok ? -1 : tag);
    }
    return columns;
}

// Remembers what a drag starting from this press will carry. In the field list the tag is read
// from the second cell whichever column was pressed, and a field never assigned gives 0.
void wImport::CellClick(CsvAssignList *list, int row, int column) {
    mCurrentColumn = column;
    if (list == m_available) {
        ModuleCSVImport::CVSItemID =
            m_available->rows()->item(row)->data(Qt::UserRole).toLongLong();
    } else {
        const QVariant tag = m_fields->rows()->item(row, 1)->data(Qt::UserRole);
        ModuleCSVImport::CVSItemID = tag.isValid() ? tag.toLongLong() : 0;
    }
}

QMimeData *wImport::DragRow(CsvAssignList *list, int row) {
    // Both flags describe the source of the drag. DropObject() reads them to ignore a row dropped
    // back on its own list.
    SameAvailableLB = list == m_available;
    SameExportLB = list == m_fields;
    // Holds the column inside this list: the value 1 from a press in the two-column list has no
    // cell in the one-column list. An empty text results if the cell is still missing, and
    // DropObject() ignores that.
    const int column = std::clamp(mCurrentColumn, 0, list->rows()->columnCount() - 1);
    const QStandardItem *cell = list->rows()->item(row, column);
    const QString text = cell ? cell->text() : QString();
    auto *data = new QMimeData;
    data->setText(text);
    // For column 4 of the available list this gives "4;lbAvFieldsImport". DropObject() only tests
    // that the format is present and takes the index from CVSItemID.
    data->setData(FieldMimeType, (QString::number(ModuleCSVImport::CVSItemID) + QLatin1Char(';') +
                                  list->objectName())
                                     .toUtf8());
    return data;
}

// Draws a picture as wide as the whole list but fills only the pressed column's part, the rest
// staying transparent.
QPixmap wImport::dragPicture(CsvAssignList *list, const QString &text) const {
    const int span = list == m_available ? list->width() : list->width() / 2;
    const int rowHeight = list->verticalHeader()->defaultSectionSize();
    // At least one pixel wide, since a painter cannot start on an empty pixmap.
    QPixmap picture(std::max(1, list->width()), rowHeight < 1 ? 24 : rowHeight);
    picture.fill(Qt::transparent);
    QPainter g(&picture);
    g.setRenderHint(QPainter::Antialiasing);
    const int left = span * mCurrentColumn;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(left, 0, span, picture.height()), 2.5, 2.5);
    g.fillPath(shape, Qt::white);
    QFont bold = list->font();
    bold.setBold(true);
    g.setFont(bold);
    g.setPen(Qt::black);
    // Centres the text in its column. With a span of 223 and a text 100.4 wide, 122.6 is cut to
    // 122 and halved to 61; in the second column the text starts at 223 + 61 = 284. A text wider
    // than the span gives a negative value and starts left of the column.
    const int h = int(std::trunc(span - QFontMetricsF(bold).horizontalAdvance(text))) / 2;
    g.drawText(left + h, 18, text);
    return picture;
}

// Both become -1 where no row or column lies under the pointer, as below the last row, and
// DropObject() checks the row for that.
void wImport::DragOver(CsvAssignList *list, const QPoint &pos) {
    mNewRow = list->rowAt(pos.y());
    mNewColumn = list->columnAt(pos.x());
}

void wImport::DropObject(CsvAssignList *list, const QMimeData *data) {
    // Only rows of these two lists assign; other text is taken and changes nothing.
    if (!data || !data->hasFormat(FieldMimeType))
        return;
    const QString text = data->text();
    if (list == m_fields) {
        if (!text.isEmpty() && !SameExportLB && mNewRow >= 0 && mNewRow < m_fields->count()) {
            QStandardItem *cell = m_fields->rows()->item(mNewRow, 1);
            // Text and tag are written together, since assignedColumns() needs both.
            cell->setText(text);
            cell->setData(ModuleCSVImport::CVSItemID, Qt::UserRole);
            // The press that began the drag selected the row in the available list, so the
            // selected row is the one to take out. It goes after the cell has its text, which
            // keeps the column in one of the lists throughout.
            const int selected = m_available->selectedRow();
            if (selected >= 0)
                m_available->rows()->removeRow(selected);
        }
        CalcFCountString();
        return;
    }
    if (text.isEmpty() || SameAvailableLB)
        return;
    m_info->setText(QStringLiteral("Droped: <") + text + QStringLiteral("> with ID ") +
                    QString::number(ModuleCSVImport::CVSItemID));
    // Noted before the append and restored after it, so that taking a column back leaves the
    // selection as it was; -1 clears it.
    const int selected = m_available->selectedRow();
    // The column returns at the end of the list and not at its old place. Its tag still names the
    // right raw column.
    auto *item = new QStandardItem(text);
    item->setData(ModuleCSVImport::CVSItemID, Qt::UserRole);
    m_available->rows()->appendRow(item);
    m_available->selectRow(selected);
    const int fieldRow = m_fields->selectedRow();
    // Clearing the text is enough to free the field. The old tag stays in the cell, and the next
    // assignment overwrites it.
    if (fieldRow >= 0)
        m_fields->rows()->item(fieldRow, 1)->setText(QString());
}

// Rebuilds both lists from the raw table and the stored names, which brings the columns back in
// file order. The count comes last because filling the lists writes the info line too.
void wImport::pbRemoveFieldsImport_Action() {
    m_fields->rows()->setRowCount(0);
    m_available->rows()->setRowCount(0);
    GetFieldsFromListbox();
    CalcFCountString();
}

void wImport::pbCSVImport_Action() {
    const QList<int> columns = assignedColumns();
    // One assigned field is enough to go on. With no field rows at all the test is true as well,
    // so the message also covers an empty list.
    if (std::all_of(columns.begin(), columns.end(), [](int c) { return c < 0; })) {
        Dialogs::showMessage(LanguageImport::langNoFieldsSelectedImport());
        return;
    }
    // Built row by row in the same order as columns, so headings[i] and columns[i] describe the
    // same field; unassigned fields stay in with -1.
    QStringList headings;
    for (int r = 0; r < m_fields->count(); ++r)
        headings << m_fields->rows()->item(r, 0)->text();
    wCSVPreview *preview = wCSVPreview::instance();
    preview->Show();
    preview->CSVPreview(headings, columns);
    // A cancelled fit takes the preview back; the assignment stays for another try.
    if (!preview->fitList())
        preview->close();
}
