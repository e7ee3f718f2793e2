#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QMainWindow>
#include <QTimeZone>
#include <memory>

#include "controls/ARListBox.h"
#include "core/PreisHistorie.h"
#include "mainwindow/SingleWindow.h"
#include "texts/TextFunctions.h"

class QAction;
class QComboBox;
class QLineEdit;
class QTimer;
class ContractNamesModel;
class SegmentedButtons;
class tbPreise;

// The price list: contract name, price and date texts per row, and the row's own entry, which
// Module1::CurrentPH shares when the row is selected. The price column is right-aligned.
class PriceListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Row {
        std::shared_ptr<PreisHistorie> entry;
        QString cells[3];
    };

    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

    // One reset for the whole list.
    void setRows(QList<Row> rows);
    std::shared_ptr<PreisHistorie> entry(int row) const;
    QString cell(int row, int column) const;
    QStringList headings() const;

private:
    QList<Row> m_rows;
};

// The cell texts of an entry: its price and its date as the list shows them.
namespace PriceCells {
QString price(double value);
// Empty for no date.
QString date(const QDateTime &datum);
// A stored datum: "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd"; anything else is no date.
QDateTime parseStored(const QString &text);

// Reads the stored datums of one list fill as parseStored does, with each date's cell text.
// Entries share days: each day's clock change (if any) and text are found once, and a day without
// a change builds its entries at that day's offset without a zone lookup per entry.
class StoredDatums {
public:
    explicit StoredDatums(const QLocale &locale);
    // Sets text to the date cell's text: empty for no date.
    QDateTime read(QStringView stored, QString &text);

private:
    struct Day {
        bool fixed = false;  // no clock change within the day
        QTimeZone offset;    // the day's distance from UTC, when fixed
        QString text;
    };
    Texts::ShortDateFormatter m_dates;
    QTimeZone m_zone;
    QHash<qint64, Day> m_days;
};
}  // namespace PriceCells

// The list of recorded prices of all contracts or of the one chosen in the popup, narrowed by
// a name prefix; adds, edits and deletes entries and exports the list as CSV, XLSX or text.
class wPreisHistory : public QMainWindow {
    Q_OBJECT
public:
    static wPreisHistory *instance() { return SingleWindow<wPreisHistory>::instance(); }
    static wPreisHistory *existing() { return SingleWindow<wPreisHistory>::existing(); }
    void Show() { showInFront(this); }

    static constexpr int SearchPauseMs = 250;

    ARListBox *LBVertrag() const { return m_list; }
    PriceListModel *rows() const { return m_rows; }
    QComboBox *pmContracts() const { return m_contracts; }
    QLineEdit *SearchControl1() const { return m_search; }
    QAction *SearchCancel() const { return m_cancel; }
    QTimer *SearchTimer() const { return m_searchTimer; }
    SegmentedButtons *SegmentedControlPlusMinus() const { return m_segments; }
    tbPreise *tbPreise1() const { return m_toolbar; }

    // "cnone": no name filter; id 0: every contract.
    void ShowContractsHistory(const QString &prefix, qint64 contractId);
    void GetContractNames();

    void LBVertrag_CellAction(int row, int column);
    void LBVertrag_Change();
    void LBVertrag_DoubleClick();
    void pmContracts_Change();
    void SearchControl1_Search();
    void SearchControl1_CancelButtonAction();
    void SegmentedControlPlusMinus_Action(int segment);
    void SegmentedControlPlusMinus_MouseMove(int x, int y);
    void SegmentedControlPlusMinus_MouseExit();
    void SegmentedControlPlusMinus_Open();
    void tbPreise1_Action(QAction *item);

    void AddVertrag();
    void DeleteVertrag();
    void EditVertrag();
    void UpdateEntry();
    void ExportXLSX();
    void CopyAll2Clipboard();
    // The clipboard text: the headings, then every row, tab-separated, "\n" after each line.
    QString ClipboardText() const;

    int selectedRow() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class SingleWindow<wPreisHistory>;
    wPreisHistory();
    void Open();
    qint64 chosenContract() const;
    bool allChosen() const;

    ARListBox *m_list = nullptr;
    PriceListModel *m_rows = nullptr;
    QComboBox *m_contracts = nullptr;
    ContractNamesModel *m_names = nullptr;
    QLineEdit *m_search = nullptr;
    QAction *m_cancel = nullptr;
    QTimer *m_searchTimer = nullptr;
    SegmentedButtons *m_segments = nullptr;
    tbPreise *m_toolbar = nullptr;
};
