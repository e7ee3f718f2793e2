/*
 * Runs the contract list: filter popups narrow it, and the chosen row's contract is read into the
 * details form. A popup change sets its Module1 filter value and goes through reloadForFilter,
 * which fills the list in full or by a built query; both ways end in showRows. A selection change
 * first stores the edit in the form, then showInPane and GetVertragsDetails read the new contract.
 * Module1::DataLoaded is the shared switch: while it is off, the popup handlers take their values
 * but reload nothing. At a window's opening address-book names may be left out;
 * nameSkippedPartners puts them in later.
 */
#include "contracts/ContMenu.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QCompleter>
#include <QFutureWatcher>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <utility>

#include "attachments/WindowAttachments.h"
#include "contracts/ContDetails.h"
#include "contracts/ListRows.h"
#include "controls/Appearance.h"
#include "controls/DateControl.h"
#include "controls/PopupItems.h"
#include "controls/SystemBeep.h"
#include "controls/VariableListBox.h"
#include "controls/tfChangeContractBezeichnung.h"
#include "core/Contract.h"
#include "core/ContractFilter.h"
#include "core/DatabaseMessages.h"
#include "core/Dialogs.h"
#include "core/Formatting.h"
#include "core/Paths.h"
#include "core/SqlValues.h"
#include "core/StatusLine.h"
#include "core/media/ProjectPictures.h"
#include "mainwindow/AnchorLayout.h"
#include "mainwindow/SingleWindow.h"
#include "mainwindow/Window2.h"
#include "platform/addressbook/AddressBook.h"
#include "texts/Texts.h"

Q_LOGGING_CATEGORY(lcContractList, "pactilo.contractlist", QtWarningMsg)

namespace {

// A category row carrying this tag counts as no filter even when it is not row 0; anyFilterOn and
// FilterVertrag both test for it.
constexpr qint64 TagAll = -1;
constexpr qint64 TagInactive = -2;
// How often a contract whose read failed is looked for again.
constexpr int ReadRetryMs = 500;

// Column 4 names the partner: its address-book id, or in partner-table mode its name, joined
// into the same statement. Nothing else is read, as every column costs each row.
const QString ListColumns = QStringLiteral(
    "SELECT vertrag.vID, vertrag.vbezeichnung, vertrag.vnummer, vertrag.vperson, vertrag.abuid "
    "FROM vertrag ");
// LEFT JOIN keeps a contract whose partner id matches no partner row, with an empty name. All four
// column lists share one order (id, name, number, person, partner), so a change to one has to be
// made in the others.
const QString ListColumnsWithNames = QStringLiteral(
    "SELECT vertrag.vID, vertrag.vbezeichnung, vertrag.vnummer, vertrag.vperson, "
    "vpartner.vpartner_name FROM vertrag LEFT JOIN vpartner ON "
    "vpartner.vpartner_id = vertrag.vpartner_id ");
// The same with the partner's id, for a read that looks the names up itself.
const QString ListColumnsWithPartnerIds = QStringLiteral(
    "SELECT vertrag.vID, vertrag.vbezeichnung, vertrag.vnummer, vertrag.vperson, "
    "vertrag.vpartner_id FROM vertrag ");
// Address-book partners before the address book is read: no name yet.
const QString ListColumnsWithoutPartner = QStringLiteral(
    "SELECT vertrag.vID, vertrag.vbezeichnung, vertrag.vnummer, vertrag.vperson, '' "
    "FROM vertrag ");

// Both switches are needed: the setting to take partners from the contacts and the permission to
// read them. Whenever this is false, partners come from the vpartner table and are identified by
// number instead of by address-book id.
bool addressBookMode() {
    return Module1::UsemacOSContacts && Module1::AllowContactsAccess;
}

// Selecting by code: Qt emits nothing when the row is already current, so the handler runs
// here, once, whatever the popup had selected.
void selectRow(QComboBox *popup, int row, ContMenu *pane, void (ContMenu::*handler)()) {
    {
        // The blocker ends with this inner block, before the handler is called, so a change of row
        // cannot run the handler a second time through the signal.
        const QSignalBlocker blocker(popup);
        popup->setCurrentIndex(row);
    }
    (pane->*handler)();
}

void showDbConnectError() {
    Dialogs::showMessage(LanguageModule::langDBError() + QLatin1Char('\n') +
                         Module1::ShellPath(Module1::DatabaseFilePath()));
}

// The refused-access message, once; afterwards every name is empty.
void noteRefusedAccess() {
    if (Module1::ABError)
        return;
    // Set before the message box opens: the box runs events, and a read started from there must
    // already find the refusal noted instead of asking again.
    Module1::ABError = true;
    Dialogs::showMessage(LanguageModule::langNoPerssionsToAddressbook());
}

// Partner names of one fill: from the statement's join with the partner table, or from one
// address-book snapshot; none while the cards are skipped.
class PartnerNames {
public:
    // The snapshot is opened once per fill and held by a shared pointer, so all rows of the fill
    // are named from the same state of the address book. After a refusal, or while cards are
    // skipped, m_book stays null and name() gives empty text in address-book mode.
    explicit PartnerNames(bool skipCards) : m_addressBook(addressBookMode()) {
        if (!m_addressBook || Module1::ABError || skipCards)
            return;
        const platform::AddressBook::Opened opened = platform::AddressBook::shared().open();
        if (opened.refused)
            noteRefusedAccess();
        else
            m_book = opened.book;
    }
    bool addressBook() const { return m_addressBook; }
    // In partner-table mode the joined text is the answer and the id is ignored. In address-book
    // mode it is the reverse, and an empty id, an unknown id or a card that is not a person gives
    // an empty name.
    QString name(const QString &abuid, const QString &joined) const {
        if (!m_addressBook)
            return joined;
        if (!m_book || abuid.isEmpty())
            return {};
        const platform::ContactCard *card = m_book->find(abuid);
        return card && card->isPerson() ? platform::personDisplayText(*card) : QString();
    }

private:
    bool m_addressBook;
    std::shared_ptr<const platform::AddressBook::Snapshot> m_book;
};

// The captions are placed by fixed geometry and are not handed to the anchor layout, so they keep
// this place and width when the pane is resized. Plain text keeps markup characters in a language
// text from being interpreted.
QLabel *makeCaption(QWidget *parent, const char *name, const QString &text, int top) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(20, top, 402, 20);
    QFont font = label->font();
    font.setPointSize(11);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, QColor(0xFFFFFF));
    label->setPalette(colours);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

QComboBox *makePopup(QWidget *parent, const char *name, const QRect &geometry) {
    auto *popup = new QComboBox(parent);
    popup->setObjectName(QLatin1String(name));
    popup->setGeometry(geometry);
    return popup;
}

// Completion off while the program fills the boxes, so that a fill completes nothing. The
// completer stays in place: taken from its box, the box's line edit would delete it.
class CompletionPause {
public:
    // Takes editable boxes that have a completer; a null or fixed box is passed over. blockSignals
    // returns the earlier state, which is saved, so a completer that was already blocked stays
    // blocked after resume().
    explicit CompletionPause(std::initializer_list<QComboBox *> boxes) {
        for (QComboBox *box : boxes) {
            QCompleter *completer = box && box->isEditable() ? box->completer() : nullptr;
            if (completer)
                m_saved.append({completer, completer->blockSignals(true)});
        }
    }
    // May be called early and again by the destructor: the list is emptied here, so the second
    // call does nothing. The QPointer covers a completer deleted during the pause.
    void resume() {
        for (const auto &[completer, blocked] : m_saved)
            if (completer)
                completer->blockSignals(blocked);
        m_saved.clear();
    }
    ~CompletionPause() { resume(); }

private:
    QList<std::pair<QPointer<QCompleter>, bool>> m_saved;
};

// Holds the loading flag off while a contract is read into the pane. Every way out of the read
// gives the flag back as it was found, so that a read that fails leaves the filter popups and
// the pane's handlers as they were; a read that completed leaves it on.
class ReadingPause {
public:
    ReadingPause() : m_found(Module1::DataLoaded) { Module1::DataLoaded = false; }
    // Found off and read completed gives on; found on and read failed gives on; found off and read
    // failed gives off. Being the destructor, this has the last word over whatever the read itself
    // set.
    ~ReadingPause() { Module1::DataLoaded = m_read || m_found; }
    void read() { m_read = true; }

private:
    bool m_found;
    bool m_read = false;
};

// The attachments window lists the contract Module1::VertragID; asked only while it is open,
// so that asking never creates it.
void reloadAttachments() {
    if (QObject *attachments = WindowAttachments::existing())
        QMetaObject::invokeMethod(attachments, "GetAnlagen");
}

}  // namespace

// The gate before the list, popup and contract reads. With no database at all the user gets a
// message box here, so callers just return; with one, the answer is that of the connection check.
bool ConnectForList() {
    if (Module1::MyDB)
        return Module1::CheckConnection();
    showDbConnectError();
    return false;
}

ContMenu::ContMenu(Window2 *window, QWidget *parent) : QWidget(parent), m_window(window) {
    resize(442, 719);
    auto *anchors = new AnchorLayout(this);

    m_gbFilter = new QGroupBox(this);
    m_gbFilter->setObjectName(QStringLiteral("gbFilter"));
    anchors->add(m_gbFilter, QRect(0, 0, 442, 208),
                 AnchorLayout::Left | AnchorLayout::Top | AnchorLayout::Right);
    auto *group = new AnchorLayout(m_gbFilter);

    m_pbClearFilter = new QPushButton(LanguageModule::langClearFilter(), m_gbFilter);
    m_pbClearFilter->setObjectName(QStringLiteral("pbClearFilter"));
    m_pbClearFilter->setAutoDefault(false);
    group->add(m_pbClearFilter, QRect(281, 173, 141, 20),
               AnchorLayout::Right | AnchorLayout::Bottom);
    m_pmVPartner = makePopup(m_gbFilter, "pmVPartner", QRect(20, 73, 401, 20));
    group->add(m_pmVPartner, m_pmVPartner->geometry(),
               AnchorLayout::Left | AnchorLayout::Top | AnchorLayout::Right);
    m_lbVpartner = makeCaption(m_gbFilter, "lbVpartner", LanguageModule::langVPartnerFilter(), 53);
    m_pmKategorie = makePopup(m_gbFilter, "pmKategorie", QRect(20, 23, 401, 20));
    group->add(m_pmKategorie, m_pmKategorie->geometry(),
               AnchorLayout::Left | AnchorLayout::Top | AnchorLayout::Right);
    // Row positions carry meaning: row 0 is no filter, row 1 the inactive contracts, and rows from
    // 2 on are categories. pmKategorie_Change and FilterVertrag test for row 1 by number, so
    // whatever refills this popup must keep the first two rows in place.
    m_pmKategorie->addItems({LanguageModule::langAlle(), LanguageModule::langInactiveContract(),
                             QStringLiteral("Hausratversicherung"),
                             QStringLiteral("KZF Versicherung"),
                             QStringLiteral("Leasing Vertrag")});
    m_pmKategorie->setCurrentIndex(0);
    m_pmPerson = makePopup(m_gbFilter, "pmPerson", QRect(20, 123, 401, 20));
    group->add(m_pmPerson, m_pmPerson->geometry(),
               AnchorLayout::Left | AnchorLayout::Top | AnchorLayout::Right);
    m_lbPerson = makeCaption(m_gbFilter, "lbPerson", LanguageModule::langFilterByPerson(), 103);
    m_lbKategorie =
        makeCaption(m_gbFilter, "lbKategorie", LanguageModule::langKategorieFilter(), 3);
    m_pmEinAusgaben = makePopup(m_gbFilter, "pmEinAusgaben", QRect(20, 173, 236, 20));
    group->add(m_pmEinAusgaben, m_pmEinAusgaben->geometry(),
               AnchorLayout::Left | AnchorLayout::Top | AnchorLayout::Right);
    // The order is fixed by pmEinAusgaben_Change and FilterVertrag, which turn row 1 into
    // "Einnahmen" and row 2 into "Ausgaben". The row texts are translated, the values used for
    // filtering are not.
    m_pmEinAusgaben->addItems({LanguageModule::langBeides(), LanguageModule::langEinnahmen(),
                               LanguageModule::langAusgaben()});
    m_pmEinAusgaben->setCurrentIndex(0);
    m_lbType = makeCaption(m_gbFilter, "lbType", LanguageModule::langFilterByType(), 153);
    m_lbType->resize(237, 20);

    m_LBVertrag = new VariableListBox(this);
    m_LBVertrag->setObjectName(QStringLiteral("LBVertrag"));
    m_LBVertrag->setToolTip(LanguageModule::langSelectContract());
    m_LBVertrag->setSelectionMode(QAbstractItemView::SingleSelection);
    m_LBVertrag->setFrameShape(QFrame::NoFrame);
    m_LBVertrag->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_LBVertrag->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_LBVertrag->setDragEnabled(false);
    m_LBVertrag->setContextMenuPolicy(Qt::CustomContextMenu);
    m_LBVertrag->bAlternateRows = true;
    m_LBVertrag->SelectedLineColor = QColor(0x0D54CC);
    m_LBVertrag->SelectedLine = 0;
    m_LBVertrag->ColorOdd = QColor(0x646464);
    m_LBVertrag->ColorEven = QColor(0xC0C0C0);
    QPalette listColours = m_LBVertrag->palette();
    listColours.setColor(QPalette::Base, QColor(0x4C4C4C));
    m_LBVertrag->setPalette(listColours);
    anchors->add(m_LBVertrag, QRect(0, 208, 442, 511), AnchorLayout::All);

    // Hidden and placed outside the pane. GetVPartnerFromAB fills it with the sorted partner
    // names, each with its address-book id as user data.
    m_ListboxVPartnerSort = new QListWidget(this);
    m_ListboxVPartnerSort->setObjectName(QStringLiteral("ListboxVPartnerSort"));
    m_ListboxVPartnerSort->setGeometry(-312, 34, 139, 200);
    m_ListboxVPartnerSort->hide();

    // The filter from the top, the button beside the last popup, then the list below.
    setTabOrder(m_pmKategorie, m_pmVPartner);
    setTabOrder(m_pmVPartner, m_pmPerson);
    setTabOrder(m_pmPerson, m_pmEinAusgaben);
    setTabOrder(m_pmEinAusgaben, m_pbClearFilter);
    setTabOrder(m_pbClearFilter, m_LBVertrag);

    // Bound after the initial rows, so that creating them runs no handler.
    connect(m_pbClearFilter, &QPushButton::clicked, this, &ContMenu::pbClearFilter_Action);
    connect(m_pmVPartner, &QComboBox::currentIndexChanged, this, &ContMenu::pmVPartner_Change);
    connect(m_pmKategorie, &QComboBox::currentIndexChanged, this, &ContMenu::pmKategorie_Change);
    connect(m_pmPerson, &QComboBox::currentIndexChanged, this, &ContMenu::pmPerson_Change);
    connect(m_pmEinAusgaben, &QComboBox::currentIndexChanged, this,
            &ContMenu::pmEinAusgaben_Change);
    connect(m_LBVertrag->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ContMenu::LBVertrag_Change);
    // A scroll area reports this position in viewport coordinates, hence the mapping through
    // viewport(). exec() returns null when the menu is dismissed, and then no action runs.
    connect(m_LBVertrag, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu;
        LBVertrag_ConstructContextualMenu(&menu, at.x(), at.y());
        if (QAction *chosen = menu.exec(m_LBVertrag->viewport()->mapToGlobal(at)))
            LBVertrag_ContextualMenuAction(chosen);
    });
    // The click handler runs before the list selects the clicked row.
    m_LBVertrag->viewport()->installEventFilter(this);
    // Whatever changes the list's rows (a fill, a delete, an added row), the count follows.
    const auto recount = [this] {
        // The label is looked up first, so a row change that comes before the window has its count
        // label writes nothing.
        if (m_window && m_window->findChild<QLabel *>(QStringLiteral("VertragsInfo")))
            CheckVertragsCount();
    };
    QAbstractItemModel *rows = m_LBVertrag->model();
    connect(rows, &QAbstractItemModel::modelReset, this, recount);
    connect(rows, &QAbstractItemModel::rowsInserted, this, recount);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, recount);
}

void ContMenu::paintEvent(QPaintEvent *) {
    QPainter g(this);
    g.fillRect(rect(), QColor(0x4C4C4C));
}

// Handles the left press ahead of the list and then passes the event on, so the list still selects
// the row. A press below the last row has no valid index and is reported as row -1, which
// LBVertrag_CellClick ignores.
bool ContMenu::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_LBVertrag->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            const QPoint at = mouse->position().toPoint();
            const QModelIndex index = m_LBVertrag->indexAt(at);
            LBVertrag_CellClick(index.isValid() ? index.row() : -1, 0, at.x(), at.y());
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Filter popups

bool ContMenu::anyFilterOn() const {
    const int category = m_pmKategorie->currentIndex();
    const bool categoryOn =
        category > 0 && m_pmKategorie->itemData(category).toLongLong() != TagAll;
    return categoryOn || m_pmVPartner->currentIndex() > 0 || m_pmPerson->currentIndex() > 0 ||
           m_pmEinAusgaben->currentIndex() > 0;
}

bool ContMenu::partnerFilterSet() const {
    return m_pmVPartner->currentIndex() > 0;
}

bool ContMenu::personFilterSet() const {
    return m_pmPerson->currentIndex() > 0;
}

// The one way from a filter change to a new fill. While m_deferReloads is above 0 it just notes
// that a reload is due, so that several popups can change for the price of one read. The code that
// raised the counter decides afterwards whether to reload.
void ContMenu::reloadForFilter() {
    if (m_deferReloads > 0) {
        m_reloadPending = true;
        return;
    }
    if (!anyFilterOn()) {
        PrintingModule::SQLFilter.clear();
        GetAllContracts();
    } else {
        FilterVertrag();
    }
}

void ContMenu::pbClearFilter_Action() {
    ClearFilter();
}

// Puts all four popups back to row 0 with reloads held, then reads the list at most once. If
// DataLoaded is off, the handlers request nothing and no read follows. With reload false the
// pending request is still dropped, because exchange runs before the other conditions are tested;
// a later call cannot inherit it.
void ContMenu::ClearFilter(bool reload) {
    ++m_deferReloads;
    {
        // A scope guard, so the counter goes down however the block is left; a counter stuck above
        // 0 would stop every later reload.
        const auto done = qScopeGuard([this] { --m_deferReloads; });
        selectRow(m_pmKategorie, 0, this, &ContMenu::pmKategorie_Change);
        selectRow(m_pmVPartner, 0, this, &ContMenu::pmVPartner_Change);
        selectRow(m_pmPerson, 0, this, &ContMenu::pmPerson_Change);
        selectRow(m_pmEinAusgaben, 0, this, &ContMenu::pmEinAusgaben_Change);
    }
    PrintingModule::SQLFilter.clear();
    if (std::exchange(m_reloadPending, false) && m_deferReloads == 0 && reload)
        reloadForFilter();
}

// Takes the category into the globals, then adapts the other popups. Inactive contracts are listed
// without partner and person filters, so choosing row 1 resets those two popups and hides them
// with their captions; any other row shows them again.
void ContMenu::pmKategorie_Change() {
    const int row = m_pmKategorie->currentIndex();
    if (row >= 0) {
        Module1::FilterKategorieID = m_pmKategorie->itemData(row).toLongLong();
        Module1::FilterKategorie = m_pmKategorie->itemText(row);
    } else {
        Module1::FilterKategorie = LanguageModule::langAll();
    }
    if (!Module1::DataLoaded)
        return;
    ++m_deferReloads;
    {
        const auto done = qScopeGuard([this] { --m_deferReloads; });
        const bool inactive = row == 1;
        if (inactive) {
            selectRow(m_pmVPartner, 0, this, &ContMenu::pmVPartner_Change);
            selectRow(m_pmPerson, 0, this, &ContMenu::pmPerson_Change);
        }
        for (QWidget *w :
             std::initializer_list<QWidget *>{m_pmVPartner, m_lbVpartner, m_pmPerson, m_lbPerson})
            w->setVisible(!inactive);
    }
    // The two resets above may have asked for reloads of their own. Those requests are dropped, as
    // the call below covers them. When ClearFilter is the caller its counter is still above 0, so
    // that call just notes a new request for ClearFilter to serve.
    m_reloadPending = false;
    reloadForFilter();
}

void ContMenu::pmVPartner_Change() {
    const int row = m_pmVPartner->currentIndex();
    // The rows show names as stored, so the row text is the name.
    Module1::FilterVPartner = row > 0 ? m_pmVPartner->itemText(row) : LanguageModule::langAll();
    qCDebug(lcContractList) << "pmVPartner - FilterVPartner=" + Module1::FilterVPartner;
    if (Module1::DataLoaded)
        reloadForFilter();
}

void ContMenu::pmPerson_Change() {
    const int row = m_pmPerson->currentIndex();
    Module1::FilterVPerson = row > 0 ? m_pmPerson->itemText(row) : LanguageModule::langAll();
    if (Module1::DataLoaded)
        reloadForFilter();
}

// Maps the row to the German word that vtype holds, whatever the interface language; row 0 or no
// row gives an empty string, meaning no type filter.
void ContMenu::pmEinAusgaben_Change() {
    const int row = m_pmEinAusgaben->currentIndex();
    Module1::FilterType = row == 1   ? QStringLiteral("Einnahmen")
                          : row == 2 ? QStringLiteral("Ausgaben")
                                     : QString();
    if (Module1::DataLoaded)
        reloadForFilter();
}

// Gives the filter value of the chosen partner, or an invalid QVariant for no filter. In
// address-book mode the id lies one row higher, as GetVPartnerFromAB stores it: with row 2 chosen,
// the id is read from row 1. In partner-table mode the numeric id is on the chosen row itself.
QVariant ContMenu::partnerValue() const {
    const int row = m_pmVPartner->currentIndex();
    if (row <= 0)
        return {};
    if (addressBookMode())
        return m_pmVPartner->itemData(row - 1).toString();
    return m_pmVPartner->itemData(row).toLongLong();
}

// Fills the list by the popups' current rows. The edit in the form is stored first, because new
// rows can lead to another contract in the form; if storing fails, m_stayWithEdit makes
// LBVertrag_Change keep the shown contract. The list and the print filter are replaced only after
// a complete read.
void ContMenu::FilterVertrag() {
    // An outer caller that already found the edit unstorable is not followed by a second attempt:
    // the || skips storeBeforeReading(). The rollback restores the earlier value on every return.
    const QScopedValueRollback stay(m_stayWithEdit, m_stayWithEdit || !storeBeforeReading());
    const QVariant partner = partnerValue();
    if (!ConnectForList()) {
        CheckVertragsCount();
        return;
    }
    if (!anyFilterOn()) {
        GetAllContracts();
        PrintingModule::SQLFilter.clear();
        return;
    }
    // Every filter is read from its popup's row, so that what is shown is what filters.
    ContractFilter::Input input;
    const int category = m_pmKategorie->currentIndex();
    const qint64 tag = category >= 0 ? m_pmKategorie->itemData(category).toLongLong() : TagAll;
    if (category <= 0 || tag == TagAll) {
        input.category = ContractFilter::CategoryState::All;
    } else if (category == 1) {
        input.category = ContractFilter::CategoryState::Inactive;
        input.categoryId = tag;
    } else {
        input.category = ContractFilter::CategoryState::Category;
        input.categoryId = tag;
    }
    input.partner = partner;
    if (const int person = m_pmPerson->currentIndex(); person > 0)
        input.person = m_pmPerson->itemText(person);
    const int type = m_pmEinAusgaben->currentIndex();
    input.type = type == 1   ? QStringLiteral("Einnahmen")
                 : type == 2 ? QStringLiteral("Ausgaben")
                             : QString();
    input.column = addressBookMode() ? ContractFilter::PartnerColumn::AddressBook
                                     : ContractFilter::PartnerColumn::PartnerTable;
    const ContractFilter::Query query = ContractFilter::build(input);

    const bool unnamed = skipsCards();
    const PartnerNames names(unnamed);
    QString head = ContractFilter::listHead();
    // This depends on the exact text of listHead(): the join is put in by replacing its end. If
    // that text changes, nothing is replaced, the statement has no vpartner_name column and the
    // partner names stay empty.
    if (!names.addressBook())
        head = head.replace(QLatin1String(", vertrag.abuid FROM vertrag"),
                            QLatin1String(", vertrag.abuid, vpartner.vpartner_name FROM vertrag "
                                          "LEFT JOIN vpartner ON vpartner.vpartner_id = "
                                          "vertrag.vpartner_id"));
    platform::Database &db = Module1::db();
    platform::Statement st = db.prepare(head + query.list.sql);
    st.bindAll(query.list.values);
    QList<VariableListRow> rows;
    if (st.isValid() && !db.hasError()) {
        // Columns are found by name, since the statement's head is put together elsewhere.
        // vpartner_name is present only with the join, so a negative index there is expected in
        // address-book mode.
        const int cId = st.columnIndex(QStringLiteral("vID"));
        const int cName = st.columnIndex(QStringLiteral("vbezeichnung"));
        const int cNumber = st.columnIndex(QStringLiteral("vnummer"));
        const int cPerson = st.columnIndex(QStringLiteral("vperson"));
        const int cAbuid = st.columnIndex(QStringLiteral("abuid"));
        const int cPartner = st.columnIndex(QStringLiteral("vpartner_name"));
        // The row text has three parts divided by bars, with two spaces between partner and
        // number. Name "Strom", partner "Stadtwerk", number "12" and person "Eva" give
        // "Strom|Stadtwerk  12|Eva". The contract id travels along as the row's tag.
        while (st.step())
            rows.append(
                {st.text(cName) + QLatin1Char('|') +
                     names.name(st.text(cAbuid), cPartner < 0 ? QString() : st.text(cPartner)) +
                     QStringLiteral("  ") + st.text(cNumber) + QLatin1Char('|') + st.text(cPerson),
                 st.int64(cId)});
    }
    // Tested again after the loop, because an error can also end the stepping halfway; the rows
    // gathered until then are thrown away.
    if (!st.isValid() || db.hasError()) {
        // No result, or only part of one: the list keeps its rows, and its print filter.
        noteFailedRead(db);
        CheckVertragsCount();
        return;
    }
    // Set only once the statement has run, so that the print and the list agree.
    PrintingModule::SQLFilter = query.print;
    m_lastFillFilter = query.print;
    // Replacing the rows can run LBVertrag_Change, which empties the form. With the flag off,
    // nothing that happens on the way is taken for a change of filter.
    Module1::DataLoaded = false;
    showRows(std::move(rows), unnamed);
    Module1::DataLoaded = true;
    CheckVertragsCount();
}

// Loading and searching

namespace {

// SQLite's sorter spills a long list to a temporary file. The name order is made here instead,
// from the same stored bytes and with ties in table order: SQLite's order.
QString listCondition(const QString &sql, bool *byName) {
    // The match is on the literal text, so only this ascending order is taken out. "WHERE a ORDER
    // BY vertrag.vbezeichnung ASC" becomes "WHERE a " with byName true; any other order stays in
    // the SQL with byName false and is sorted by SQLite.
    static const QString byNameOrder = QStringLiteral("ORDER BY vertrag.vbezeichnung ASC");
    *byName = sql.trimmed().endsWith(byNameOrder);
    return *byName ? sql.left(sql.lastIndexOf(byNameOrder)) : sql;
}

// Puts the partner source in front of the condition: joined names in partner-table mode, the
// address-book id when names are to be looked up, and an empty column while cards are skipped.
QString listStatement(const QString &sql, bool addressBook, bool unnamed, bool *byName) {
    const QString &columns = !addressBook ? ListColumnsWithNames
                             : unnamed    ? ListColumnsWithoutPartner
                                          : ListColumns;
    return columns + listCondition(sql, byName);
}

QString activeContractsCondition() {
    return QStringLiteral("WHERE ") + SqlValues::flagNotSet(QStringLiteral("isinactive"));
}

QString allContractsCondition() {
    return activeContractsCondition() + QLatin1Char(' ') + Module1::SQLOrderString;
}

}  // namespace

// Starts reading the full list ahead of need. The text is built from the same pieces as in
// listStatement, since readRows later passes that statement to ListPrefetch::take; a change to the
// columns or the condition belongs in both places.
void ContMenu::prefetchAllContracts() {
    if (!Module1::MyDB || !Module1::db().isOpen())
        return;
    bool byName = false;
    const QString condition = listCondition(allContractsCondition(), &byName);
    // A new window names its address-book partners after its first frame: the list it reads
    // first has no names yet.
    if (addressBookMode()) {
        // After a refusal skipsCards() is false, so the list would be read with the id column. The
        // text without the partner would not be the one asked for, and nothing is started.
        if (!Module1::ABError)
            ListPrefetch::start(Module1::db().databaseFile(), ListColumnsWithoutPartner + condition,
                                byName, Module1::db());
        return;
    }
    ListPrefetch::start(Module1::db().databaseFile(), ListColumnsWithNames + condition, byName,
                        Module1::db(), ListColumnsWithPartnerIds + condition);
}

// Runs a condition with the list's columns and returns the rows, or nothing when the read failed;
// an empty list is a result like any other. It first takes a prefetched list and otherwise reads
// here, leaving the name order to ListRows when it was cut from the SQL.
std::optional<QList<VariableListRow>> ContMenu::readRows(const QString &sql,
                                                         const QVariantList &values) {
    const bool unnamed = skipsCards();
    const PartnerNames names(unnamed);
    platform::Database &db = Module1::db();
    bool byName = false;
    const QString statement = listStatement(sql, names.addressBook(), unnamed, &byName);
    // Errors left from earlier statements would otherwise be taken for a failure of this read,
    // both in the test for a damaged file and in the caller's message.
    db.clearError();
    // A prefetched statement carries no bound values, so a read with values passes an empty text
    // and takes nothing over.
    std::optional<QList<VariableListRow>> rows =
        ListPrefetch::take(values.isEmpty() ? statement : QString(), db);
    // A read on the workers that damaged pages ended is not done again: they would end it too.
    if (!rows && !Module1::FileIsDamaged(db.errorCode())) {
        platform::Statement st = db.prepare(statement);
        st.bindAll(values);
        if (st.isValid() && !db.hasError()) {
            ListRows read(byName);
            ListRows::PartnerName partnerName;
            // The lookup holds names by reference, so names has to live until the read is done. In
            // the other modes no lookup is set, as the fifth column already is the name or is
            // empty.
            if (names.addressBook() && !unnamed)
                partnerName = [&names](const QString &id) { return names.name(id, QString()); };
            db.noteResult(read.read(st.handle(), partnerName));
            if (!db.hasError())
                rows = read.take();
        }
    }
    return rows;
}

// Without a window there is no form that could hold an edit, which counts as stored.
bool ContMenu::storeBeforeReading() {
    return !m_window || m_window->commitEdit();
}

// The common path of the full list and the search: store the edit, read, then replace the rows. On
// failure the old rows stay and false is returned, so that callers leave m_lastFillFilter as it
// describes the rows still shown.
bool ContMenu::fillRows(const QString &sql, const QVariantList &values) {
    const QScopedValueRollback stay(m_stayWithEdit, m_stayWithEdit || !storeBeforeReading());
    const bool unnamed = skipsCards();
    std::optional<QList<VariableListRow>> rows = readRows(sql, values);
    if (!rows) {
        // No result: the list keeps its rows.
        noteFailedRead(Module1::db());
        return false;
    }
    m_LBVertrag->InitDefaultRowHeight();
    showRows(std::move(*rows), unnamed);
    return true;
}

// Takes over a complete set of rows, for searches, filters and the full list alike, and notes
// whether their partners still lack names. A success also clears m_readFailed, so that
// CheckVertragsCount may again report an empty list as having no contracts.
void ContMenu::showRows(QList<VariableListRow> rows, bool unnamed) {
    m_readFailed = false;
    // Asked before setRows, since afterwards the selection is gone and there would be no sign that
    // the form's contract lost its row.
    const bool hadSelection = selectedRow() >= 0;
    m_LBVertrag->setRows(std::move(rows));
    m_rowsUnnamed = unnamed;
    // A model reset drops the selection without telling the selection model's listeners.
    if (hadSelection)
        LBVertrag_Change();
}

void ContMenu::noteFailedRead(const platform::Database &db) {
    // A search reads at every key: only a damaged file is worth a box.
    if (!Module1::FileIsDamaged(db.errorCode())) {
        Module1::ShowInfoLine(Module1::DatabaseFailureText(db, false));
        return;
    }
    // Set before the box opens, so that a count made while it is up already knows of the failure.
    // Other errors, such as a locked file, go to the info line and leave the flag alone.
    m_readFailed = true;
    Dialogs::showMessage(Module1::DatabaseFailureText(db, false));
}

void ContMenu::GetAllContracts() {
    if (ConnectForList() && fillRows(allContractsCondition(), {}))
        m_lastFillFilter.clear();
    CheckVertragsCount();
}

void ContMenu::SearchInAllContracts() {
    if (ConnectForList()) {
        QString order = Module1::SQLOrderString;
        // The search SQL and the order are joined directly; without the space the last word of the
        // condition and "ORDER BY" would run together. An empty order adds nothing.
        if (!order.isEmpty() && !order.startsWith(QLatin1Char(' ')))
            order.prepend(QLatin1Char(' '));
        if (fillRows(Module1::SearchFilter.sql + order, Module1::SearchFilter.values))
            m_lastFillFilter.clear();
    }
    CheckVertragsCount();
}

void ContMenu::CheckVertragsCount() {
    if (!m_window)
        return;
    const int n = m_LBVertrag->RowCount();
    QString text;
    // After a read that failed, an empty list does not say that there are no contracts.
    if (n == 0 && m_readFailed)
        text.clear();
    else if (n == 0)
        text = LanguageModule::langNoContracts();
    else if (n == 1)
        text = QString::number(n) + LanguageModule::langContract();
    else
        text = QString::number(n) + LanguageModule::langContracts();
    m_window->VertragsInfo()->setText(text);
}

// Selects the first row that carries this id, which runs LBVertrag_Change if the selection changes
// by it. If no row carries it, the selection stays as it is.
void ContMenu::SelectVertrag(qint64 id) {
    for (int row = 0; row < m_LBVertrag->RowCount(); ++row) {
        if (m_LBVertrag->RowTag(row) == id) {
            m_LBVertrag->setCurrentIndex(m_LBVertrag->model()->index(row, 0));
            return;
        }
    }
}

// For a contract just stored or added. The current filter may leave it out of the list; then no
// row can be selected for it and it is shown in the form directly.
void ContMenu::reloadAndSelect(qint64 id) {
    reloadForFilter();
    SelectVertrag(id);
    const int row = selectedRow();
    if (row < 0 || m_LBVertrag->RowTag(row) != id)
        showInPane(id);
}

void ContMenu::RefreshLB() {
    ::RefreshLB(m_LBVertrag);
}

// Partner and person popups

std::optional<QList<PopupItem>> ContMenu::partnersByName() {
    // Only the two columns the popups show: each further column is carried through the sort.
    platform::Statement st = Module1::db().prepare(
        QStringLiteral("SELECT vpartner_id, vpartner_name FROM vpartner ORDER BY vpartner_name"));
    if (!st.isValid())
        return std::nullopt;
    QList<PopupItem> rows;
    // The id is tested as text because a NULL id would read as the number 0. Such a row gets an
    // invalid QVariant, by which GetVPartner passes over it.
    while (st.step())
        rows.append({st.text(1), st.text(0).isEmpty() ? QVariant() : QVariant(st.int64(0))});
    return rows;
}

// Refills the partner filter from the table while keeping the chosen partner. Partners the window
// already holds from its opening are used in place of a query. It leaves DataLoaded on, so a
// caller that is still filling fields has to turn it off again.
void ContMenu::GetVPartner() {
    if (!ConnectForList())
        return;
    const QList<PopupItem> *opening = m_window ? m_window->openingPartners() : nullptr;
    const std::optional<QList<PopupItem>> read = opening ? std::nullopt : partnersByName();
    if (!opening && !read)
        return;
    const QList<PopupItem> &rows = opening ? *opening : *read;
    const qint64 chosen =
        m_pmVPartner->currentIndex() > 0 ? m_pmVPartner->currentData().toLongLong() : 0;
    // Kept apart from chosen, because a partner id of 0 would look the same as no choice.
    const bool wasChosen = m_pmVPartner->currentIndex() > 0;
    Module1::DataLoaded = false;
    int again = -1;
    QList<PopupItem> items{{LanguageModule::langAll(), {}}};
    items.reserve(rows.size() + 1);
    for (const PopupItem &row : rows) {
        if (!row.data.isValid())
            continue;
        // items already holds the "all" row, so its size before the append is the popup row this
        // partner will get: the first usable partner gets 1. A result of -1 means the partner is
        // no longer there.
        if (wasChosen && row.data.toLongLong() == chosen && again < 0)
            again = int(items.size());
        items.append(row);
    }
    // Every contract shown reads the partners again; rows that are as they were stay.
    if (!holdsPopupItems(m_pmVPartner, items)) {
        const QSignalBlocker blocker(m_pmVPartner);
        m_pmVPartner->clear();
        appendPopupItems(m_pmVPartner, items);
    }
    if (again > 0) {
        // The chosen partner stays chosen, and so does its filter value.
        const QSignalBlocker blocker(m_pmVPartner);
        m_pmVPartner->setCurrentIndex(again);
    } else {
        // DataLoaded is off at this point, so the handler sets the filter value to "all" without
        // reading the list.
        selectRow(m_pmVPartner, 0, this, &ContMenu::pmVPartner_Change);
    }
    Module1::DataLoaded = true;
}

// Fills the partner filter with the persons that contracts refer to, in the locale's order. While
// cards are skipped it just sets m_partnerFilterUnfilled, and nameSkippedPartners calls it again
// once the cards are there.
void ContMenu::GetVPartnerFromAB() {
    if (!addressBookMode())
        return;
    m_partnerFilterUnfilled = skipsCards();
    if (m_partnerFilterUnfilled)
        return;
    if (!ConnectForList())
        return;
    platform::Statement st =
        Module1::db().prepare(QStringLiteral("SELECT DISTINCT abuid from vertrag"));
    Module1::DataLoaded = false;
    {
        const QSignalBlocker blocker(m_pmVPartner);
        m_pmVPartner->clear();
        m_pmVPartner->addItem(LanguageModule::langAll(), QStringLiteral("-1"));
        m_ListboxVPartnerSort->clear();
        struct Person {
            QString text;
            QString uid;
        };
        QList<Person> persons;
        if (st.isValid() && !Module1::db().hasError()) {
            const PartnerNames names(false);
            while (st.step()) {
                const QString uid = st.text(0);
                const QString text = names.name(uid, QString());
                // No text means an id without a card, a card that is not a person, or a refused
                // address book. After a refusal the popup therefore holds just its "all" row.
                if (!text.isEmpty())
                    persons.append({text, uid});
            }
        }
        QCollator collator;
        // Sorted here because the names come from the cards, not from the database. The stable
        // sort keeps persons with equal names in the order in which the statement gave them.
        std::stable_sort(persons.begin(), persons.end(), [&](const Person &a, const Person &b) {
            return collator.compare(a.text, b.text) < 0;
        });
        for (const Person &p : persons) {
            auto *item = new QListWidgetItem(p.text, m_ListboxVPartnerSort);
            item->setData(Qt::UserRole, p.uid);
            m_pmVPartner->addItem(p.text);
            // Each uid on the row above its person's row.
            m_pmVPartner->setItemData(m_pmVPartner->count() - 2, p.uid);
        }
    }
    selectRow(m_pmVPartner, 0, this, &ContMenu::pmVPartner_Change);
    Module1::DataLoaded = true;
}

// Refills the person filter from the names in the contracts, leaving out empty ones. The chosen
// name is remembered as text before the popup is cleared, as these rows have no ids.
void ContMenu::UpdatePerson() {
    if (!ConnectForList())
        return;
    platform::Statement st = Module1::db().prepare(
        QStringLiteral("SELECT DISTINCT vperson FROM vertrag ORDER BY vperson"));
    const bool wasChosen = m_pmPerson->currentIndex() > 0;
    const QString chosen = Module1::FilterVPerson;
    if (st.isValid() && !Module1::db().hasError()) {
        Module1::DataLoaded = false;
        const QSignalBlocker blocker(m_pmPerson);
        m_pmPerson->clear();
        m_pmPerson->addItem(LanguageModule::langAll());
        while (st.step()) {
            const QString person = st.text(0);
            if (!person.isEmpty())
                m_pmPerson->addItem(person);
        }
    }
    if (wasChosen) {
        // The chosen person stays chosen; a name no contract has any more keeps its row.
        int row = -1;
        for (int i = 1; i < m_pmPerson->count() && row < 0; ++i)
            if (m_pmPerson->itemText(i) == chosen)
                row = i;
        const QSignalBlocker blocker(m_pmPerson);
        // The name is added as the last row, outside the sorted ones. Otherwise the popup would
        // show another person than the one the list is still filtered by.
        if (row < 0) {
            m_pmPerson->addItem(chosen);
            row = m_pmPerson->count() - 1;
        }
        m_pmPerson->setCurrentIndex(row);
    } else {
        selectRow(m_pmPerson, 0, this, &ContMenu::pmPerson_Change);
    }
    Module1::DataLoaded = true;
}

// Gives the display name for one address-book id. An empty answer has several causes:
// partner-table mode, no id, a refusal, cards not read yet, no such card, or a card that is not a
// person.
QString ContMenu::GetABPerson(const QString &uid) {
    if (!addressBookMode() || uid.isEmpty())
        return {};
    if (Module1::ABError || skipsCards())
        return {};
    const platform::AddressBook::Opened opened = platform::AddressBook::shared().open();
    if (opened.refused) {
        noteRefusedAccess();
        return {};
    }
    const platform::ContactCard *card = opened.book->find(uid);
    if (!card || !card->isPerson())
        return {};
    return platform::personDisplayText(*card);
}

// The address book at a new window's opening

namespace {

// Until the cards are read, the first input waits for them: whatever it acts on (a field's save,
// the delete question, a mail, the person card, the partner filter) has the partners' names.
class InputWaitsForCards : public QObject {
public:
    // Installed on the application, so it sees events for all its widgets, not just this pane. As
    // a child of the pane it goes when the pane does.
    explicit InputWaitsForCards(ContMenu *pane) : QObject(pane), m_pane(pane) {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::ShortcutOverride:
            case QEvent::ContextMenu:
            case QEvent::DragEnter:
            case QEvent::Drop:
            case QEvent::InputMethod:
            case QEvent::TouchBegin:
            case QEvent::TabletPress:
                // This blocks until the cards are read and the names are in place. false is
                // returned afterwards, so the input goes on to its target and is not lost.
                m_pane->nameSkippedPartners();
                break;
            default:
                break;
        }
        return false;
    }

private:
    ContMenu *m_pane;
};

}  // namespace

// True only in the opening phase: m_skipCards alone is not enough, since a change of mode or a
// refusal makes waiting for the cards pointless.
bool ContMenu::skipsCards() const {
    return m_skipCards && addressBookMode() && !Module1::ABError;
}

// Three places can lack names: the list's rows, the partner filter and the contractor field of the
// form. nameSkippedPartners works through the same three flags.
bool ContMenu::partnersUnnamed() const {
    return m_rowsUnnamed || m_partnerFilterUnfilled || m_shownUnnamed;
}

// Called with true before a new window's first fills and with false after them. If nothing was
// left unnamed, the input filter is removed at once; otherwise it stays until nameSkippedPartners
// has run.
void ContMenu::openWithoutCards(bool opening) {
    m_skipCards = opening && addressBookMode() && !Module1::ABError;
    if (m_skipCards && !m_inputWaits)
        m_inputWaits = new InputWaitsForCards(this);
    if (!opening && !partnersUnnamed())
        delete m_inputWaits;
}

// Reads the cards in the background when something lacks names. m_cardsReading lets just the first
// call through. The end of the read and the first user input both lead to nameSkippedPartners, and
// whichever comes later finds nothing left to name.
void ContMenu::namePartnersLater() {
    if (!partnersUnnamed() || std::exchange(m_cardsReading, true))
        return;
    // The thread only fills the shared book: the naming's lookups then find its cards there.
    m_cardsRead = QtConcurrent::run([] { platform::AddressBook::shared().open(); });
    auto *watcher = new QFutureWatcher<void>(this);
    // Connected before setFuture, so that a read which is already done still reports its end.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        nameSkippedPartners();
    });
    watcher->setFuture(m_cardsRead);
}

// Ends the opening phase and fills in the missing names. Skipping is turned off first, because the
// reads below ask skipsCards() and would otherwise leave the names out again.
void ContMenu::nameSkippedPartners() {
    // A refusal's message box runs events: the input it takes finds the naming under way.
    if (m_naming)
        return;
    const QScopedValueRollback naming(m_naming, true);
    m_skipCards = false;
    if (QObject *waits = m_inputWaits.data()) {
        m_inputWaits.clear();
        qApp->removeEventFilter(waits);
        // Deleted later and not here, because this method may be running inside that object's own
        // eventFilter.
        waits->deleteLater();
    }
    // Waits when the user was faster than the background read. If no read was started the future
    // is an empty one and this returns at once; the cards are then opened by the lookups below.
    m_cardsRead.waitForFinished();
    // Each flag is cleared before its step runs, and the step may set it again if it has to.
    if (std::exchange(m_rowsUnnamed, false))
        nameListedPartners();
    if (std::exchange(m_partnerFilterUnfilled, false))
        GetVPartnerFromAB();
    if (std::exchange(m_shownUnnamed, false))
        nameShownPartner();
}

// Rereads just the texts of rows that can have a name and puts them into the existing model. No
// order is asked for, because the texts are matched to rows by contract id.
void ContMenu::nameListedPartners() {
    if (!Module1::MyDB || !Module1::db().isOpen())
        return;
    // Every row takes its text anew, by its contract: the selection and the scroll stay. A row
    // without an address-book id has no name to get: the unnamed read already made its text.
    const std::optional<QList<VariableListRow>> rows =
        readRows(activeContractsCondition() + QStringLiteral(" AND vertrag.abuid <> ''"), {});
    if (!rows) {
        noteFailedRead(Module1::db());
        return;
    }
    m_LBVertrag->rowModel()->setRowTexts(*rows);
}

void ContMenu::nameShownPartner() {
    const std::shared_ptr<Contract> &shown = Module1::CurrentContract;
    // The name is filled in only if the form still shows the contract it was left out for, with
    // the same address-book id. A contractor field that already has text is left alone as well.
    if (!m_window || Module1::ABid.isEmpty() || !shown || shown->abuid != Module1::ABid)
        return;
    ContDetails *d = m_window->ContDetails1();
    if (!d->tfContractor->text().isEmpty())
        return;
    // With the flag off, setting the text is not taken for an edit by the user; the rollback
    // restores the flag on return.
    const QScopedValueRollback loaded(Module1::DataLoaded, false);
    d->tfContractor->setText(GetABPerson(Module1::ABid));
}

// COUNT makes the statement give one row even for an unknown name; the id in it is then NULL and
// reads as 0. The result is also left in Module1::VPartnerID, which the caller may find changed.
qint64 ContMenu::GetPartnerID(const QString &name) {
    platform::Statement st =
        Module1::db().prepare(QStringLiteral("SELECT COUNT(vpartner_name) AS anzahl, vpartner_id "
                                             "FROM vpartner WHERE vpartner_name = ?"));
    st.bind(1, name);
    if (!st.isValid() || Module1::db().hasError()) {
        Module1::ShowInfoLine(QStringLiteral("Fehler: Vertragspartner not found"));
        return 0;
    }
    Module1::VPartnerID = st.step() ? st.int64(1) : 0;
    return Module1::VPartnerID;
}

// Looks up the id for the name in Module1::FilterVPartner. -1 stands for no connection and 0 for a
// statement that could not be run.
qint64 ContMenu::GetVPartnerID() {
    if (!ConnectForList())
        return -1;
    platform::Statement st =
        Module1::db().prepare(QStringLiteral("SELECT * FROM vpartner WHERE vpartner_name = ?"));
    st.bind(1, Module1::FilterVPartner);
    if (!st.isValid() || Module1::db().hasError())
        return 0;
    const int cId = st.columnIndex(QStringLiteral("vpartner_id"));
    while (st.step())
        Module1::VPartnerID = st.int64(cId);
    return Module1::VPartnerID;
}

// Selection and the context menu

void ContMenu::emptyAndDisable() {
    ClearAllFields();
    if (m_window)
        m_window->ContDetails1()->setEnabled(false);
}

// At the start the fields are off; showInPane or a click on a row turns them on.
void ContMenu::LBVertrag_Open() {
    EnableAllFields(false);
}

// Runs after a selection change and, called directly, after the rows were replaced. If the
// selection leaves the shown contract, the edit is stored first; if that fails, the selection goes
// back. No selection empties and disables the form, a row shows its contract.
void ContMenu::LBVertrag_Change() {
    if (!m_window || m_keepingSelection)
        return;
    const auto chosen = [this] {
        const int row = selectedRow();
        return row >= 0 && m_LBVertrag->RowCount() > 0 ? m_LBVertrag->RowTag(row) : qint64(0);
    };
    // Another contract, or none, takes the form only once the edit in it is stored.
    const qint64 shown = Module1::CurrentContract ? Module1::CurrentContract->vID : 0;
    // Choosing the shown contract again needs no store. With shown at 0 there is no stored
    // contract behind the form, as in a new entry, so the store is tried in any case.
    if (chosen() != shown || shown <= 0) {
        if (m_stayWithEdit || !m_window->commitEdit()) {
            keepShownContract();
            return;
        }
    }
    // The store may have refilled the list.
    const int row = selectedRow();
    if (row < 0) {
        emptyAndDisable();
        return;
    }
    if (m_LBVertrag->RowCount() == 0)
        return;
    showInPane(m_LBVertrag->RowTag(row));
}

// Puts the selection back on the contract in the form, or clears it when the list does not hold
// that contract. m_keepingSelection makes LBVertrag_Change ignore the changes made here, which
// would otherwise start another store.
void ContMenu::keepShownContract() {
    const QScopedValueRollback keeping(m_keepingSelection, true);
    const qint64 shown = Module1::CurrentContract ? Module1::CurrentContract->vID : 0;
    // A click chose the row's contract before the selection changed.
    Module1::VertragID = shown;
    for (int row = 0; shown > 0 && row < m_LBVertrag->RowCount(); ++row) {
        if (m_LBVertrag->RowTag(row) == shown) {
            m_LBVertrag->setCurrentIndex(m_LBVertrag->model()->index(row, 0));
            return;
        }
    }
    m_LBVertrag->clearSelection();
}

// Reads a contract and turns the form on for it. Returns false if the read failed; the form is
// then empty and disabled, and ReadingPause gives DataLoaded back as it was.
bool ContMenu::showInPane(qint64 id) {
    if (!m_window)
        return false;
    // Another contract chosen: the one whose read failed is no longer wanted.
    if (id != m_unreadId && m_readRetry)
        m_readRetry->stop();
    ReadingPause reading;
    Module1::VertragID = id;
    m_window->setContentsChanged(false);
    if (!GetVertragsDetails(QString::number(id)))
        return false;
    reading.read();
    Module1::NewEntry = false;
    EnableAllFields(true);
    m_window->ContDetails1()->setEnabled(true);
    if (Module1::WindowAttachmentsOpen)
        reloadAttachments();
    return true;
}

// Comes before the selection changes and also on a click on the row already selected, where no
// change follows. VertragID is thus ahead of the form for a moment; if the edit cannot be stored,
// keepShownContract sets it back.
bool ContMenu::LBVertrag_CellClick(int row, int, int, int) {
    if (row < 0)
        return false;
    Module1::VertragID = m_LBVertrag->RowTag(row);
    EnableAllFields(true);
    Module1::NewEntry = false;
    if (Module1::WindowAttachmentsOpen)
        reloadAttachments();
    return false;
}

// Adding is offered everywhere; copying and deleting need exactly one selected row. The object
// names are what LBVertrag_ContextualMenuAction tells the items apart by, since their texts are
// translated.
bool ContMenu::LBVertrag_ConstructContextualMenu(QMenu *menu, int, int) {
    QAction *add = menu->addAction(QIcon(VertragAdd16()), LanguageModule::langAddVertrag());
    add->setObjectName(QStringLiteral("AddVertrag"));
    if (selectedRowCount() != 1)
        return false;
    QAction *copy = menu->addAction(QIcon(VertragCopy16()), LanguageModule::langCopyVertrag());
    copy->setObjectName(QStringLiteral("CopyVertrag"));
    QAction *remove =
        menu->addAction(QIcon(VertragDelete16()), LanguageModule::langDeleteVertrag());
    remove->setObjectName(QStringLiteral("DeleteVertrag"));
    return false;
}

bool ContMenu::LBVertrag_ContextualMenuAction(QAction *item) {
    // Every item acts on the form: the edit in it is stored first.
    if (!item || !m_window || !m_window->commitEdit())
        return false;
    const QString name = item->objectName();
    if (name == QLatin1String("AddVertrag")) {
        m_window->ContDetails1()->AddVertrag();
    } else if (name == QLatin1String("CopyVertrag")) {
        if (Module1::VertragID <= 0)
            return false;
        if (selectedRowCount() == 1) {
            CopyVertrag();
        } else {
            SystemBeep::beep();
            Module1::ShowInfoLine(LanguageModule::langNoContractorSelected());
        }
    } else if (name == QLatin1String("DeleteVertrag")) {
        if (Module1::VertragID > 0)
            m_window->ContDetails1()->DeleteVertrag();
    }
    return false;
}

// NewEntry serves as the answer from CopyContract: it is turned on here, and finding it off
// afterwards means the insert worked. Only then is the name field opened for editing.
bool ContMenu::CopyVertrag() {
    Module1::NewEntry = true;
    Module1::DataLoaded = true;
    if (!m_window)
        return false;
    m_window->ContDetails1()->CopyContract();
    // The copy leaves new-entry mode only when its insert worked.
    const bool inserted = !Module1::NewEntry;
    if (inserted)
        m_window->ContDetails1()->editName();
    return inserted;
}

// Reading and showing a contract

void ContMenu::retryRead() {
    // Only while the form still waits for that contract and the list still chooses it.
    const int row = selectedRow();
    // nothingCurrent in GetVertragsDetails leaves a fresh contract in CurrentContract, so an id of
    // 0 or less means the form is still empty. Another chosen row, a new entry or a contract shown
    // in the meantime ends the waiting.
    const bool waiting = m_window && m_unreadId > 0 && row >= 0 &&
                         m_LBVertrag->RowTag(row) == m_unreadId && !Module1::NewEntry &&
                         (!Module1::CurrentContract || Module1::CurrentContract->vID <= 0);
    if (!waiting || !Module1::MyDB) {
        m_readRetry->stop();
        return;
    }
    // A look that does not wait for the lock: the timer must not hold the windows up.
    platform::Database &db = Module1::db();
    db.setBusyTimeout(0);
    const bool answers =
        db.scalar(QStringLiteral("SELECT count(*) FROM vertrag WHERE vID = ?"), {m_unreadId})
            .isValid() &&
        !db.hasError();
    // The usual wait is back before showInPane reads, so the real read can again wait for a short
    // lock.
    platform::Database::restoreBusyWait(db.handle());
    if (answers)
        showInPane(m_unreadId);
}

// Gives an empty text for an unknown category or a failed read, so the form shows no category and
// not an error.
QString ContMenu::GetKatNameFromID(qint64 id) {
    if (!ConnectForList())
        return {};
    platform::Statement st =
        Module1::db().prepare(QStringLiteral("SELECT * FROM kategorie WHERE kat_id = ?"));
    st.bind(1, id);
    if (!st.isValid() || Module1::db().hasError())
        return {};
    const int column = st.columnIndex(QStringLiteral("kat_name"));
    QString name;
    while (st.step())
        name = st.text(column);
    return name;
}

// Reads one contract and fills the form with it. A missing contract and a failed read both leave
// an empty, disabled form with nothing current; only the failed read also starts the retry timer.
bool ContMenu::GetVertragsDetails(const QString &id) {
    // A read that stops leaves nothing current that the pane does not show.
    const auto nothingCurrent = [this] {
        emptyAndDisable();
        Module1::VertragID = 0;
        Module1::CurrentContract = std::make_shared<Contract>();
    };
    if (!m_window)
        return false;
    if (!ConnectForList()) {
        nothingCurrent();
        return false;
    }
    platform::Database &db = Module1::db();
    // Load gives null for a missing contract as well as for an error. The cleared error state lets
    // hasError() below tell the two apart.
    db.clearError();
    const std::shared_ptr<Contract> contract = Contract::Load(id.toLongLong());
    const QDateTime now = QDateTime::currentDateTime();
    if (!contract) {
        const qint64 wanted = id.toLongLong();
        if (db.hasError()) {
            // A timer still running for the same contract means the user has had the message
            // already. This is worked out before m_unreadId is overwritten below.
            const bool told = m_readRetry && m_readRetry->isActive() && m_unreadId == wanted;
            // The text is fetched before the form is emptied, while the error is still the one
            // from this read.
            const QString failure = Module1::DatabaseFailureText(db, false);
            nothingCurrent();
            // Told once; the form fills by itself once the database answers again.
            if (!told)
                Dialogs::showMessage(failure);
            if (!m_readRetry) {
                m_readRetry = new QTimer(this);
                m_readRetry->setInterval(ReadRetryMs);
                connect(m_readRetry, &QTimer::timeout, this, &ContMenu::retryRead);
            }
            m_unreadId = wanted;
            m_readRetry->start();
            return false;
        }
        nothingCurrent();
        return false;
    }
    if (m_readRetry && m_unreadId == contract->vID)
        m_readRetry->stop();

    ContDetails *details = m_window->ContDetails1();
    Module1::DataLoaded = false;
    // The old contract's fields are emptied before CurrentContract changes, so values that
    // showContract leaves alone, such as an unknown payment method, do not carry over from it.
    ClearAllFields();
    m_window->setContentsChanged(false);
    Module1::CurrentContract = contract;
    CompletionPause completion{details->cbKundenNR, details->cbKategorie, details->cbVPerson};
    contract->kat_name = GetKatNameFromID(contract->kategorie_id);
    // Some contracts hold the word "null" as text where no address was entered; the form shows
    // these as empty.
    if (contract->portal_url.toLower() == QLatin1String("null"))
        contract->portal_url.clear();
    showContract(*contract, now);
    completion.resume();
    // Filling the fields can mark the form as changed. Cleared after the last field, so that a
    // contract just shown does not count as edited.
    m_window->setContentsChanged(false);
    Module1::DataLoaded = true;
    // The field shows empty; the stored bytes stay until a password is typed.
    if (contract->passwordUnreadable())
        Module1::ShowInfoLine(LanguageModule::langPasswordUnreadable());
    return true;
}

// Moves the values into the fields and expects a form emptied beforehand and completion paused, as
// GetVertragsDetails arranges. DataLoaded is left off; the caller turns it on once everything is
// in place.
void ContMenu::showContract(const Contract &c, const QDateTime &now) {
    ContDetails *d = m_window->ContDetails1();
    Module1::DataLoaded = false;
    d->lbID->setText(QStringLiteral("ID: ") + QString::number(c.vID));
    d->tfVertrag->setText(c.vbezeichnung);
    d->tfVNummer->setText(c.vnummer);
    d->cbKundenNR->setEditText(c.kunden_nr);
    d->cbVPerson->setEditText(c.vperson);
    const auto showDate = [&now](DateControl *picker, const QDateTime &date) {
        if (date.isValid()) {
            picker->setDateValue(date);
            picker->setChecked(true);
        } else {
            // A missing date shows the current time with the box unchecked; the check mark, not
            // the date, tells whether a value exists.
            picker->setDateValue(now);
            picker->setChecked(false);
        }
    };
    showDate(d->DateControlBeginnDate, c.BeginnDate);
    showDate(d->DateControlEndeDate, c.EndeDate);
    d->tfLaufzeit->setText(QString::number(c.laufzeit));
    const auto unit = [](QComboBox *popup, qint64 index) {
        // A stored index outside the popup selects nothing: with 4 entries, 0 to 3 are taken,
        // while 4 or -1 gives no selection.
        popup->setCurrentIndex(index >= 0 && index < popup->count() ? int(index) : -1);
    };
    unit(d->pmLaufzeit, c.laufzeit_units);
    const QLocale locale;
    // Written with the user's decimal sign and two places: 12.5 shows as "12,50" in a German
    // locale and "12.50" in an English one.
    d->tfBeitrag->setText(locale.toString(c.beitrag, 'f', 2));
    d->tfSelbstbeteiligung->setText(locale.toString(c.selbstbeteiligung, 'f', 2));
    d->tfKuendigungsfrist->setText(QString::number(c.kuendigungsfrist));
    unit(d->pmKuendigungsfrist, c.kfrist_units);
    showDate(d->DateControlKDate, c.KterminDate);
    if (!c.KterminDate.isValid()) {
        Module1::CurrentTerminDay = 0;
        d->cvCalender->update();
    }
    Module1::KTerminOLD = c.KterminDate;
    d->CheckTerminExists();
    d->CheckBoxInactive->setChecked(c.isinactive);
    d->tfBenutzer->setText(c.benutzer);
    d->tfKennwort->setText(c.kennwort);
    d->tfPortalURL->setText(c.portal_url);
    if (!isDarkMode(d))
        d->cvShowPW->setPicture(QuickLookOff24());
    d->taBemerkung->setPlainText(c.bemerkung);
    d->cbVerlaengerung->setChecked(c.auto_verlaengerung == 1);
    // The order is the reverse of the spelling in the filter popup: here "Einnahmen" is 0 and
    // "Ausgaben" is 1, there they are rows 1 and 2. Any other stored type leaves both segments
    // off.
    if (c.vtype == QLatin1String("Ausgaben"))
        d->SegmentedControl1->setSelectedIndex(1);
    else if (c.vtype == QLatin1String("Einnahmen"))
        d->SegmentedControl1->setSelectedIndex(0);
    else
        d->SegmentedControl1->setSelectedIndex(-1);
    if (addressBookMode()) {
        Module1::ABid = c.abuid;
        d->tfContractor->setText(GetABPerson(Module1::ABid));
        // Cards skipped at opening leave the contractor field empty although the contract has a
        // partner; the flag makes nameShownPartner fill it later.
        m_shownUnnamed = skipsCards() && !Module1::ABid.isEmpty();
        d->cvRemoveContact->setVisible(!Module1::ABid.isEmpty());
    } else {
        GetVPartner();
        // GetVPartner has just turned the flag on; without this the partner box below would change
        // with its handlers active.
        Module1::DataLoaded = false;
        // Row 0 stays chosen when the contract has no partner or its id is not in the box.
        int match = 0;
        for (int row = 1; row < d->cbVPartner->count(); ++row) {
            if (d->cbVPartner->itemData(row).toLongLong() == c.vpartner_id) {
                match = row;
                break;
            }
        }
        d->cbVPartner->setCurrentIndex(match);
    }
    d->cbKategorie->setEditText(c.kat_name);
    if (c.zahlungsweise.isEmpty()) {
        d->pmZahlungsweise->setCurrentIndex(0);
    } else {
        const int row = d->pmZahlungsweise->findText(c.zahlungsweise, Qt::MatchExactly);
        // A stored text that the popup does not offer selects nothing here; the popup then stays
        // as ClearAllFields left it, without a selection.
        if (row >= 0)
            d->pmZahlungsweise->setCurrentIndex(row);
    }
    Module1::KategorieID = c.kategorie_id;
}

// Clearing and enabling the details pane

void ContMenu::ClearAllFields() {
    if (!m_window)
        return;
    const bool loaded = Module1::DataLoaded;
    const auto restore = qScopeGuard([loaded] { Module1::DataLoaded = loaded; });
    Module1::DataLoaded = false;
    ContDetails *d = m_window->ContDetails1();
    d->tfVertrag->clear();
    d->tfVNummer->clear();
    d->cbKategorie->setCurrentIndex(-1);
    d->tfBeitrag->clear();
    d->tfBenutzer->clear();
    d->tfKennwort->clear();
    d->tfKuendigungsfrist->clear();
    d->tfLaufzeit->clear();
    d->tfSelbstbeteiligung->clear();
    d->tfVertrag->clear();
    d->tfVNummer->clear();
    d->pmZahlungsweise->setCurrentIndex(-1);
    d->taBemerkung->clear();
    d->cbVerlaengerung->setChecked(false);
    d->lbID->setText(QStringLiteral("ID:"));
    d->CheckBoxInactive->setChecked(false);
    d->cbKundenNR->setCurrentIndex(-1);
    d->cbVPerson->setCurrentIndex(-1);
    d->DateControlBeginnDate->setChecked(false);
    d->DateControlEndeDate->setChecked(false);
    d->DateControlKDate->setChecked(false);
    Module1::CurrentTerminDay = 0;
    d->cvCalender->update();
}

// Switches the single fields, not the form as a whole: emptyAndDisable turns off the whole
// ContDetails, and showInPane therefore turns on both.
void ContMenu::EnableAllFields(bool enable) {
    if (!m_window)
        return;
    ContDetails *d = m_window->ContDetails1();
    if (!d)
        return;
    for (QWidget *w : std::initializer_list<QWidget *>{
             d->tfVertrag, d->tfVNummer, d->cbKategorie, d->tfBeitrag, d->tfBenutzer, d->tfKennwort,
             d->tfKuendigungsfrist, d->tfLaufzeit, d->tfSelbstbeteiligung, d->tfVertrag,
             d->tfVNummer, d->pmZahlungsweise, d->taBemerkung, d->cbVerlaengerung})
        if (w)
            w->setEnabled(enable);
}

// Row helpers for the details pane and the main window

void ContMenu::appendRow(const QString &text, qint64 id) {
    QList<VariableListRow> rows = m_LBVertrag->rowModel()->rows();
    rows.append({text, id});
    m_LBVertrag->setRows(std::move(rows));
    m_LBVertrag->setCurrentIndex(m_LBVertrag->model()->index(m_LBVertrag->RowCount() - 1, 0));
}

void ContMenu::removeSelectedRow() {
    const int row = selectedRow();
    if (row < 0)
        return;
    QList<VariableListRow> rows = m_LBVertrag->rowModel()->rows();
    rows.removeAt(row);
    m_LBVertrag->setRows(std::move(rows));
    // The reset gives no selection signal, so the handler is called by hand; with no row selected
    // it empties and disables the form.
    LBVertrag_Change();
}

// Gives -1 when nothing is selected. The list allows a single selection, so the first entry is the
// whole answer.
int ContMenu::selectedRow() const {
    const QModelIndexList selected = m_LBVertrag->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

int ContMenu::selectedRowCount() const {
    return int(m_LBVertrag->selectionModel()->selectedRows().size());
}

void ContMenu::setRowText(int row, const QString &text) {
    m_LBVertrag->rowModel()->setRowText(row, text);
}
