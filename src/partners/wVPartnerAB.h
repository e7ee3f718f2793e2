#pragma once

#include <QAbstractTableModel>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "controls/ARListBox.h"
#include "controls/HeaderSearchField.h"
#include "mainwindow/SingleWindow.h"
#include "platform/addressbook/AddressBook.h"

class InfoStrip;
class QLabel;
class QMenu;
class QMimeData;
class wVPartnerAB;

Q_DECLARE_LOGGING_CATEGORY(lcContactDrag)

// One row per listed person: company, first name, last name, primary e-mail; the person's id
// as row tag. Filled in one reset.
class ContactListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Row {
        QString cells[4];
        QString tag;
    };
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The headings, given as one tab-joined line; they add no row.
    void setHeadings(const QString &tabJoined);
    void setRows(QList<Row> rows);
    const Row &row(int r) const { return m_rows.at(r); }

private:
    QStringList m_headings;
    QList<Row> m_rows;
};

// The contacts list: rows are dragged out with the contact drag text, a double click opens
// the person's card.
class ContactList : public ARListBox {
    Q_OBJECT
public:
    ContactList(wVPartnerAB *window, QWidget *parent);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    wVPartnerAB *m_window;
};

// The contacts search field: "Search Contact" as its own text while there is no search,
// recents under "PactiloContacts". Typing searches after a short pause, Return at once.
class MyABSearchField : public MyCustomNSSearchFieldMBS {
    Q_OBJECT
public:
    explicit MyABSearchField(QWidget *parent = nullptr);
    void Action() override;

protected:
    bool showsMenu() const override { return !recentSearches().isEmpty(); }
};

// The address-book contacts window.
class wVPartnerAB : public QMainWindow {
    Q_OBJECT
public:
    static wVPartnerAB *instance() { return SingleWindow<wVPartnerAB>::instance(); }
    static wVPartnerAB *existing() { return SingleWindow<wVPartnerAB>::existing(); }
    void Show() { showInFront(this); }

    static constexpr int ContentWidth = 790;
    static constexpr int ContentHeight = 616;

    // The person read last.
    QString ABvorname;
    QString ABname;
    QString ABFirma;
    QString ABEmail;
    // The book of the latest load or search.
    std::shared_ptr<const platform::AddressBook::Snapshot> a;
    QPointer<QMenu> searchmenu;
    MyABSearchField *n = nullptr;

    InfoStrip *cvInfoLine = nullptr;
    QLabel *InfoLine = nullptr;
    QLabel *ABCounter = nullptr;
    ContactList *ListboxAB = nullptr;
    QWidget *SearchKontakte = nullptr;
    ContactListModel *rows() const { return m_rows; }

    void LoadAB();
    void FilterAB(const QString &text);
    void GetABValues(const platform::ContactCard &person);
    void ABCountCheck();

    // The drag text of row r, or "" when the row has no id (no drag then).
    QString ListboxAB_DragRow(int row);
    void ListboxAB_DoubleClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class SingleWindow<wVPartnerAB>;
    wVPartnerAB();
    void Open();
    // Opens the book; nothing when the settings forbid it or access is refused (reported
    // while Module1::ABError is unset).
    std::shared_ptr<const platform::AddressBook::Snapshot> openBook();
    void fill(const QString *filter);

    ContactListModel *m_rows = nullptr;
    bool m_columnsShared = false;

protected:
    void showEvent(QShowEvent *event) override;
};

// The contact drag text of a row: id, "|", then company " • " names, the company alone, or
// the names ("first last"), nothing trimmed.
QString ContactDragText(const QString &id, const QString &company, const QString &first,
                        const QString &last);
