#pragma once

#include <QMainWindow>
#include <array>

#include "mainwindow/SingleWindow.h"
#include "overview/OverviewTable.h"

class ARListBox;
class QAction;
class tbOverview;

// "List of all contracts": every active contract in 14 columns, by type, sortable by any
// heading; printed, exported and copied from its toolbar.
class WindowOverview : public QMainWindow {
    Q_OBJECT
public:
    static WindowOverview *instance() { return SingleWindow<WindowOverview>::instance(); }
    static WindowOverview *existing() { return SingleWindow<WindowOverview>::existing(); }
    void Show() { showInFront(this); }

    ARListBox *LBVertraege() const { return m_list; }
    tbOverview *tbOverview1() const { return m_toolbar; }
    OverviewModel *rows() const { return m_rows; }
    int rowCount() const;
    QString cell(int row, int column) const;

    // Fills the table with the active contracts of the type ("Einnahmen", "Ausgaben", else all).
    void GetAllContracts(const QString &type);
    void CopyAll2Clipboard();
    void ExportXLSX();
    void ExportCSV();
    void tbOverview1_Action(QAction *item);
    // A press on a heading: the report order, then the rows by that column.
    void LBVertraege_HeaderPressed(int column);
    void LBVertraege_MouseMove(int x, int y);
    // The direction the next press on the column sorts in.
    Qt::SortOrder nextOrder(int column) const;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class SingleWindow<WindowOverview>;
    WindowOverview();
    void Open();
    void AddMenuHandlers();
    void LBVertraege_Open();
    void tbOverview1_Open();
    void pushBothTypes();

    ARListBox *m_list = nullptr;
    OverviewModel *m_rows = nullptr;
    tbOverview *m_toolbar = nullptr;
    int m_sortColumn = -1;  // none since the last load
    std::array<Qt::SortOrder, OverviewColumn::Count> m_lastOrder{};
};
