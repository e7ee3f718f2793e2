#pragma once

#include <QPointer>
#include <QWidget>

#include "core/Module1.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class VariableListBox;
class Window2;

// Connection check of the list fills: the message box of Module1::CheckConnection, also when
// no connection object exists yet.
bool ConnectForList();

// The list pane of the main window: the filter group above the contract list. A small version
// of the pane that offers what the main window uses: loading, filtering and searching the
// list, the filter popups and the selection that fills the details pane.
class ContMenu : public QWidget {
    Q_OBJECT
public:
    ContMenu(Window2 *window, QWidget *parent);

    QGroupBox *gbFilter() const { return m_gbFilter; }
    QPushButton *pbClearFilter() const { return m_pbClearFilter; }
    QComboBox *pmVPartner() const { return m_pmVPartner; }
    QComboBox *pmKategorie() const { return m_pmKategorie; }
    QComboBox *pmPerson() const { return m_pmPerson; }
    QComboBox *pmEinAusgaben() const { return m_pmEinAusgaben; }
    VariableListBox *LBVertrag() const { return m_LBVertrag; }

    // All active contracts in the order Module1::SQLOrderString; no row selected.
    void GetAllContracts();
    // The active contracts that Module1::SearchFilter selects.
    void SearchInAllContracts();
    // The contracts that the four filter popups select; sets PrintingModule::SQLFilter.
    void FilterVertrag();
    // The number of listed contracts in the main window's VertragsInfo.
    void CheckVertragsCount();
    // Partner filter from the partner table: "All", then the partners by name.
    void GetVPartner();
    // Partner filter from the address book; only with both address-book settings on.
    void GetVPartnerFromAB();
    // Person filter: "All", then the distinct persons of the contracts.
    void UpdatePerson();
    // Copies the current contract into a new row and selects the copy.
    void CopyVertrag();
    void SelectVertrag(qint64 id);
    // Applies the list appearance settings of Module1.
    void RefreshLB();
    // The list pane's own clear-filter button.
    void pbClearFilter_Action();

    // Appends a row and selects it.
    void appendRow(const QString &text, qint64 id);
    void removeSelectedRow();
    int selectedRow() const;
    int selectedRowCount() const;
    void setRowText(int row, const QString &text);

    // The WHERE part of the last fill: the filter's, or empty after an unfiltered fill.
    const SqlFragment &lastFillFilter() const { return m_lastFillFilter; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void pmKategorie_Change();
    void pmVPartner_Change();
    void pmPerson_Change();
    void pmEinAusgaben_Change();
    void LBVertrag_Change();
    // The change handling shared by the four popups while data is loaded.
    void filterChanged();
    void fill(const QString &sql, const QVariantList &values);

    QPointer<Window2> m_window;
    QGroupBox *m_gbFilter = nullptr;
    QPushButton *m_pbClearFilter = nullptr;
    QComboBox *m_pmVPartner = nullptr;
    QLabel *m_lbVpartner = nullptr;
    QComboBox *m_pmKategorie = nullptr;
    QComboBox *m_pmPerson = nullptr;
    QLabel *m_lbPerson = nullptr;
    QComboBox *m_pmEinAusgaben = nullptr;
    VariableListBox *m_LBVertrag = nullptr;
    SqlFragment m_lastFillFilter;
};
