#pragma once

#include <QFuture>
#include <QPointer>
#include <QWidget>

#include <optional>

#include "controls/PopupItems.h"
#include "core/Module1.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTimer;
class VariableListBox;
struct VariableListRow;
class Window2;

// Connection check of the list fills: the message box of Module1::CheckConnection, also when
// no connection object exists yet.
bool ConnectForList();

// The list pane of the main window: the filter group above the contract list, the list, and
// the selection that fills the details pane.
class ContMenu : public QWidget {
    Q_OBJECT
public:
    ContMenu(Window2 *window, QWidget *parent);

    // Starts reading the whole list on worker threads, for the first fill of a new window.
    static void prefetchAllContracts();

    // While a new main window opens with address-book partners, the address book is not read:
    // the list, the partner filter and the contract shown leave the partners' names out.
    void openWithoutCards(bool opening);
    // After the first frame: reads the address book on a thread of its own and then names
    // what the opening left out. The first input before that waits for the cards.
    void namePartnersLater();
    // Names what the opening left out now, after the read if one runs.
    void nameSkippedPartners();

    QGroupBox *gbFilter() const { return m_gbFilter; }
    QPushButton *pbClearFilter() const { return m_pbClearFilter; }
    QComboBox *pmVPartner() const { return m_pmVPartner; }
    QLabel *lbVpartner() const { return m_lbVpartner; }
    QComboBox *pmKategorie() const { return m_pmKategorie; }
    QComboBox *pmPerson() const { return m_pmPerson; }
    QLabel *lbPerson() const { return m_lbPerson; }
    QLabel *lbKategorie() const { return m_lbKategorie; }
    QComboBox *pmEinAusgaben() const { return m_pmEinAusgaben; }
    QLabel *lbType() const { return m_lbType; }
    VariableListBox *LBVertrag() const { return m_LBVertrag; }
    QListWidget *ListboxVPartnerSort() const { return m_ListboxVPartnerSort; }

    void pbClearFilter_Action();
    void pmVPartner_Change();
    void pmKategorie_Change();
    void pmPerson_Change();
    void pmEinAusgaben_Change();
    void LBVertrag_Open();
    void LBVertrag_Change();
    bool LBVertrag_CellClick(int row, int column, int x, int y);
    bool LBVertrag_ContextualMenuAction(QAction *item);
    bool LBVertrag_ConstructContextualMenu(QMenu *menu, int x, int y);

    // All four popups on their first row, the print filter emptied; one reload at most, none
    // without reload (for a caller that fills the list next).
    void ClearFilter(bool reload = true);
    // All active contracts in the order Module1::SQLOrderString; no row selected.
    void GetAllContracts();
    // The contracts that the four filter popups select; sets PrintingModule::SQLFilter.
    void FilterVertrag();
    void EnableAllFields(bool enable);
    void ClearAllFields();
    // The number of listed contracts in the main window's VertragsInfo.
    void CheckVertragsCount();
    qint64 GetPartnerID(const QString &name);
    qint64 GetVPartnerID();
    // Person filter: "All", then the distinct persons of the contracts.
    void UpdatePerson();
    // Copies the current contract into a new row and selects the copy.
    // True when the copy was inserted.
    bool CopyVertrag();
    void SelectVertrag(qint64 id);
    // Reloads the list as its filter popups stand and selects the contract; one that the list
    // does not show is shown in the details pane all the same.
    void reloadAndSelect(qint64 id);
    // Reads the contract into the details pane and enables the pane, as selecting its row
    // does; false when it could not be read.
    bool showInPane(qint64 id);
    // Applies the list appearance settings of Module1.
    void RefreshLB();
    // The display text of an address-book person; "" when there is none.
    QString GetABPerson(const QString &uid);
    // Partner filter from the address book; only with both address-book settings on.
    void GetVPartnerFromAB();
    // The active contracts that Module1::SearchFilter selects.
    void SearchInAllContracts();
    // Reads the contract and shows it in the details pane; false when it could not be read.
    bool GetVertragsDetails(const QString &id);
    QString GetKatNameFromID(qint64 id);
    // Partner filter from the partner table: "All", then the partners by name. During a new
    // window's opening from the partners it read once (Window2::openingPartners).
    void GetVPartner();
    // The partners by name as the partner popups list them: the name, and the id as the value
    // (none for a row without one); nothing when the table cannot be read.
    static std::optional<QList<PopupItem>> partnersByName();

    // Empties the details pane and disables it: no contract shown.
    void emptyAndDisable();

    // Appends a row and selects it.
    void appendRow(const QString &text, qint64 id);
    void removeSelectedRow();
    int selectedRow() const;
    int selectedRowCount() const;
    void setRowText(int row, const QString &text);

    // Whether the partner or person popup is off its "All" row.
    bool partnerFilterSet() const;
    bool personFilterSet() const;

    // The WHERE part of the last fill: the filter's, or empty after an unfiltered fill.
    const SqlFragment &lastFillFilter() const { return m_lastFillFilter; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The reload shared by the four popups: the full list when no filter is on.
    void reloadForFilter();
    bool anyFilterOn() const;
    QVariant partnerValue() const;
    // False when no rows came: the list keeps its rows.
    bool fillRows(const QString &sql, const QVariantList &values);
    // Rows that were read: the list shows them, and the contract selected before is shown anew.
    void showRows(QList<VariableListRow> rows, bool unnamed);
    // The list's rows for the condition; none when the read failed.
    std::optional<QList<VariableListRow>> readRows(const QString &sql, const QVariantList &values);
    // Whether the fills leave the address book unread just now (openWithoutCards).
    bool skipsCards() const;
    bool partnersUnnamed() const;
    void nameListedPartners();
    void nameShownPartner();
    // A read that failed says so, on the main thread: a damaged file in a box, else in the
    // status line.
    void noteFailedRead(const platform::Database &db);
    void showContract(const Contract &contract, const QDateTime &now);
    // Before the list is read anew: the edit in the form is stored, so that the rows show it.
    // False when the user stays with an edit the database refused.
    bool storeBeforeReading();
    // The form stays on the contract whose refused edit the user kept: the list selects its row,
    // or none, and shows no other contract for it.
    void keepShownContract();
    // Reads the contract whose read failed again, once the database answers.
    void retryRead();

    QPointer<Window2> m_window;
    QGroupBox *m_gbFilter = nullptr;
    QPushButton *m_pbClearFilter = nullptr;
    QComboBox *m_pmVPartner = nullptr;
    QLabel *m_lbVpartner = nullptr;
    QComboBox *m_pmKategorie = nullptr;
    QComboBox *m_pmPerson = nullptr;
    QLabel *m_lbPerson = nullptr;
    QLabel *m_lbKategorie = nullptr;
    QComboBox *m_pmEinAusgaben = nullptr;
    QLabel *m_lbType = nullptr;
    VariableListBox *m_LBVertrag = nullptr;
    QListWidget *m_ListboxVPartnerSort = nullptr;
    SqlFragment m_lastFillFilter;
    // The last read of the list failed on a damaged file.
    bool m_readFailed = false;
    // Nested handlers of one action ask for one reload at its end.
    int m_deferReloads = 0;
    bool m_reloadPending = false;
    // The opening's fills, and what they left without the partners' names.
    bool m_skipCards = false;
    bool m_rowsUnnamed = false;
    bool m_partnerFilterUnfilled = false;
    bool m_shownUnnamed = false;
    bool m_naming = false;
    bool m_cardsReading = false;
    QFuture<void> m_cardsRead;
    QPointer<QObject> m_inputWaits;
    // While the list is refilled with a refused edit kept in the form.
    bool m_stayWithEdit = false;
    bool m_keepingSelection = false;
    // The contract whose read failed, read again by the timer until it is shown.
    qint64 m_unreadId = 0;
    QTimer *m_readRetry = nullptr;
};
