#pragma once

#include <QAbstractTableModel>
#include <QMainWindow>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QToolBar>
#include <array>
#include <optional>

#include "mainwindow/SingleWindow.h"
#include "mainwindow/WindowToolbar.h"

class InfoStrip;
class ARListBox;
class Canvas;
class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QTimer;

// The rows of the cost list: four texts each, the amount column right-aligned.
class CostListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Row {
        // Held in place: a list object per row would be one more allocation for each.
        std::array<QString, 4> cells;
        // The amount column's text read back, once asked: reading 10,000 costs more than the
        // listing, and only a sort by amount needs them.
        mutable std::optional<double> amount;
    };
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void setHeadings(const QStringList &headings);
    // One reset for the whole listing.
    void setRows(QList<Row> rows);
    // The amount of the row's amount column (CostListSort::amountOf).
    double amount(int row) const;

private:
    QStringList m_headings;
    QList<Row> m_rows;
};

// Orders a CostListModel by the cell texts, and the amount column by the amount its rows hold:
// the difference truncated to a whole number, so amounts less than 1 apart are equal. The sort
// is stable, so equal rows keep their order.
class CostListSort : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // The amount of a cell text: the first currency symbol dropped, the rest read in the
    // user's number format.
    static double amountOf(const QString &cell, const QString &currencySymbol);

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};

// The yearly cost overview: each active contract's yearly cost or income, totalled per year or
// per the chosen interval.
class WindowReport : public QMainWindow {
    Q_OBJECT
public:
    static WindowReport *instance() { return SingleWindow<WindowReport>::instance(); }
    static WindowReport *existing() { return SingleWindow<WindowReport>::existing(); }
    void Show() { showInFront(this); }

    // The total on display, for the class: it outlives a closed window.
    static inline double Summe = 0;

    ARListBox *ARListBoxVertraege() const { return m_list; }
    tbReload *ToolbarReport1() const { return m_toolbar; }
    QWidget *RoundRectangle1() const { return m_panel; }
    QComboBox *pmZahlungsweise() const { return m_interval; }
    QLabel *LabelSumme() const { return m_sum; }
    InfoStrip *cvInfoLine() const { return m_strip; }
    QLabel *InfoLine() const { return m_info; }
    QTimer *TimerInfoLine() const { return m_timer; }
    // The list's rows in the order shown.
    int rowCount() const;
    QString cell(int row, int column) const;
    // A row as the exported files write it: the amount as they always have.
    QStringList exportedRow(int row) const;
    QStringList headings() const;

    // Lists the active contracts of the type; false, the listing shown kept, when the read
    // failed (its message shown).
    bool ShowVertraege(const QString &type);
    void pmZahlungsweise_Change();
    void ShowInfoLineReport(const QString &text);
    void ToolbarReport1_Action(QAction *item);
    void CopyAll2Clipboard();
    void ExportAllCSV();
    void ExportXLSX();
    // The clipboard text: heading, the rows as shown, the total line.
    QString ClipboardTable() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class SingleWindow<WindowReport>;
    WindowReport();
    void Open();
    void AddMenuHandlers();
    void selectYear();
    void showTotals();
    void fitColumns();

    ARListBox *m_list = nullptr;
    CostListModel *m_rows = nullptr;
    CostListSort *m_sorted = nullptr;
    tbReload *m_toolbar = nullptr;
    QWidget *m_panel = nullptr;
    QComboBox *m_interval = nullptr;
    QLabel *m_sum = nullptr;
    InfoStrip *m_strip = nullptr;
    QLabel *m_info = nullptr;
    QTimer *m_timer = nullptr;
    double m_yearTotal = 0;  // of the last listing; what the interval popup divides
    bool m_userColumnWidths = false;
    bool m_fitting = false;
    bool m_systemMove = false;
};
