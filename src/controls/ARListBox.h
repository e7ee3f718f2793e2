#pragma once

#include <QColor>
#include <QString>
#include <QTableView>
#include <functional>

class QPainter;

// Striped tables. Each class paints its rows in two alternating colours, with a second pair for
// the dark appearance (asked at every painted cell); row 0 carries SecondLineColor. ARListBox and
// ARListBoxCSVImport paint a selected row themselves, orange with bold text and without the
// style's highlight or focus frame; ARListBoxCSVFit leaves the selection to the style.
//
// CellBackgroundPaint fills the background of one cell (all cells of a row alike) and tells
// whether it is complete, i.e. whether the row is drawn as selected by the class.
//
// ColumnWidths reads and sets the header sections' widths as "a,b,c" (whole numbers, no blanks).

class ARListBox : public QTableView {
    Q_OBJECT
    Q_PROPERTY(QString ColumnWidths READ ColumnWidths WRITE setColumnWidths)
public:
    explicit ARListBox(QWidget *parent = nullptr);

    bool bAlternateRows = false;
    QColor FirstLineColor{0xD8D8D8};
    QColor SecondLineColor{0xBFBFBF};
    QColor SelectedLineColor{0xFF8000};
    QColor FirstLineColorDark{0xD8D8D8};
    QColor SecondLineColorDark{0xBFBFBF};

    bool CellBackgroundPaint(QPainter &g, const QRect &cell, int row, int column);

    QString ColumnWidths() const;
    void setColumnWidths(const QString &widths);
};

class ARListBoxCSVImport : public QTableView {
    Q_OBJECT
    Q_PROPERTY(QString ColumnWidths READ ColumnWidths WRITE setColumnWidths)
public:
    explicit ARListBoxCSVImport(QWidget *parent = nullptr);

    bool bAlternateRows = false;
    QColor FirstLineColor{0xD8D8D8};
    QColor SecondLineColor{0xBFBFBF};
    QColor SecondLineColorDark{0xBFBFBF};
    QColor FirstLineColorDark{0xD8D8D8};

    // A selected row is always this orange, whatever the window sets.
    static constexpr QRgb SelectedLineColor = 0xFF8000;

    bool CellBackgroundPaint(QPainter &g, const QRect &cell, int row, int column);

    QString ColumnWidths() const;
    void setColumnWidths(const QString &widths);
};

class ARListBoxCSVFit : public QTableView {
    Q_OBJECT
    Q_PROPERTY(QString ColumnWidths READ ColumnWidths WRITE setColumnWidths)
public:
    explicit ARListBoxCSVFit(QWidget *parent = nullptr);

    bool bAlternateRows = false;
    QColor FirstLineColor{0xE6E6E6};
    QColor SecondLineColor{0xC0C0C0};
    QColor SecondLineColorDark{0xBFBFBF};
    QColor FirstLineColorDark{0xD8D8D8};

    // Paints the stripe only; never complete.
    bool CellBackgroundPaint(QPainter &g, const QRect &cell, int row, int column);

    // Sets every column to its widest text (heading included) + 15, at least 25 + 15; a column
    // headed ":" gets 0. Every cell counts at every call.
    void FitColumns();
    // Sets the columns to widths FitWidths gave.
    void applyWidths(const QList<int> &widths);
    // The widths FitColumns sets, for the texts of a table in the font, without a list, so that
    // the measuring can run on another thread: heading(column), text(row, column). Told the rows
    // measured of all now and then; a false answer stops it, with no widths.
    static QList<int> FitWidths(
        const QFont &font, int rows, int columns, const std::function<QString(int column)> &heading,
        const std::function<QString(int row, int column)> &text,
        const std::function<bool(qint64 done, qint64 total)> &progress = {});

    QString ColumnWidths() const;
    void setColumnWidths(const QString &widths);
};
