#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QListView>
#include <QString>

class QPainter;

// One row of a contract row list: its text "title|subtitle|name" and the owner's tag (the
// contract id of the contract list).
struct VariableListRow {
    QString text;
    qint64 tag = 0;
};
// A long list grows by moving its memory, not row by row.
Q_DECLARE_TYPEINFO(VariableListRow, Q_RELOCATABLE_TYPE);

// The rows of a VariableListBox: the text as Qt::DisplayRole, the tag as TagRole.
class VariableListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int TagRole = Qt::UserRole;

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    // The base class's answer without its virtual calls: a list view asks for every row.
    QModelIndex index(int row, int column = 0, const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Replaces all rows with one model reset.
    void setRows(QList<VariableListRow> rows);
    void setRowText(int row, const QString &text);
    // Each row whose tag one of `rows` has takes that one's text; the others keep theirs.
    void setRowTexts(const QList<VariableListRow> &rows);
    const QList<VariableListRow> &rows() const { return m_rows; }

private:
    QList<VariableListRow> m_rows;
};

// A one-column list that draws every row itself: the title on the first line, the subtitle at
// the left and the name at the right of the second line, on striped backgrounds. The look is
// the properties alone; the desktop's light or dark appearance does not change it. Sizes are
// pixels of the list's own font family.
//
// It places its rows as a QListView in list mode places rows of one size, top to bottom without
// spacing, and answers, scrolls, moves the cursor and selects as that view does. QListView keeps
// a position for every row and lays all of them out again after each change of the rows, which
// costs a long list its time on every fill; here every row has the same height, so a row's place
// is its number times that height and no layout is kept. Rows are never hidden.
class VariableListBox : public QListView {
    Q_OBJECT
public:
    // Horizontal grid line styles.
    enum GridLineStyle { GridLineNone = 1, GridLineThinDotted = 2 };

    explicit VariableListBox(QWidget *parent = nullptr);

    qint64 SelectedLine = 0;  // kept for the owners; the drawing reads the list's selection
    QColor ColorTitle{0xF8DA07};
    QColor ColorSubtitle{0xFFFFFF};
    QColor ColorName{0xFB5537};
    int TextSizeTitle = 18;
    int TextSizeSubTitle = 12;
    int TextSizeName = 12;
    QColor ColorOdd{0x646464};
    bool TextBoldTitle = true;
    bool TextBoldSubTitle = false;
    bool TextBoldName = false;
    bool TextItalicName = false;
    bool TextItalicTitle = true;
    bool TextItalicSubTitle = false;
    QColor ColorEven{0xC0C0C0};
    bool bAlternateRows = false;
    QColor SelectedLineColor{0xFF8040};

    // Fills the cell's background; true when the row is selected (no style highlight follows).
    bool CellBackgroundPaint(QPainter &g, const QRect &cell, int row, int column);
    // Draws the row's parts; x and y are the offered text position relative to the cell.
    bool CellTextPaint(QPainter &g, const QRect &cell, int row, int column, int x, int y);
    // Row height = TextSizeTitle + max(TextSizeSubTitle, TextSizeName) + 16, all rows alike.
    void InitDefaultRowHeight();
    int DefaultRowHeight() const { return m_rowHeight; }

    int GridLinesHorizontal() const { return m_gridStyle; }
    void setGridLinesHorizontal(int style);

    // The list's own rows (the model it was made with).
    VariableListModel *rowModel() const { return m_rows; }
    void setRows(QList<VariableListRow> rows) { m_rows->setRows(std::move(rows)); }
    int RowCount() const;
    QString Cell(int row) const;
    qint64 RowTag(int row) const;

    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;
    void doItemsLayout() override;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;
    QSize viewportSizeHint() const override;

private:
    // The rows a rectangle of the contents meets, as QListView finds them: first > last when
    // none.
    struct RowSpan {
        int first = 0;
        int last = -1;
        bool isEmpty() const { return last < first; }
    };
    void finishPendingLayout() const;
    int shownRows() const;
    // The size every row has, as the delegate gives it for the last row.
    QSize rowSize() const;
    int rowHeight() const;
    int contentsWidth() const;
    // A row's rectangle in the contents, as wide as the viewport.
    QRect rowRect(int row) const;
    RowSpan rowsIn(const QRect &area) const;
    QModelIndex rowIndex(int row) const;
    bool rowEnabled(int row) const;
    QItemSelection rowSelection(const QRect &area) const;
    int scrollValueFor(int row, ScrollHint hint, const QRect &rect) const;

    struct Fonts {
        int sizes[3] = {-1, -1, -1};
        bool bold[3] = {};
        bool italic[3] = {};
        QFont title, subtitle, name;
        QFontMetricsF nameMeasure{QFont()};  // the name's size, before bold and italic
        qreal subtitleAscent = 0;
    };
    const Fonts &fonts();

    VariableListModel *m_rows;
    int m_rowHeight = 0;
    mutable QSize m_rowSize;
    mutable int m_sizedRows = -1;
    int m_gridStyle = GridLineNone;
    Fonts m_fonts;
    bool m_fontsValid = false;
};

// Copies the list settings of Module1 into the list, sets its row height and grid lines and
// draws it again.
void RefreshLB(VariableListBox *list);
