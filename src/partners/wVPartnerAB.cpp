/*
 * Lists the people of the desktop's address book in a table that can be searched and dragged from.
 * Loading and searching both end in fill, which opens the book, reads each person into shared
 * fields, builds the rows and gives them to the model in one reset, then refreshes the count. The
 * list and the search field call back into the window for anything about contacts. View row
 * numbers index the model's rows directly, so nothing may reorder them in between.
 */
#include "partners/wVPartnerAB.h"

#include <QCloseEvent>
#include <QDrag>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>

#include "controls/Appearance.h"
#include "controls/InfoStrip.h"
#include "controls/SearchField.h"
#include "core/Dialogs.h"
#include "core/Module1.h"
#include "core/StatusLine.h"
#include "mainwindow/AnchorLayout.h"
#include "mainwindow/AppCommands.h"
#include "mainwindow/MainMenuBar.h"
#include "mainwindow/WindowState.h"
#include "partners/wABDetails.h"
#include "texts/Texts.h"

Q_LOGGING_CATEGORY(lcContactDrag, "pactilo.contacts.drag", QtWarningMsg)

namespace {

using A = AnchorLayout;

}  // namespace

// With id 17, company Acme and names Ann and Lee the result is "17|Acme • Ann Lee". The space
// between the names is written even when one is missing, so Ann alone gives "17|Ann " with a
// trailing space.
QString ContactDragText(const QString &id, const QString &company, const QString &first,
                        const QString &last) {
    QString display;
    if (company.isEmpty())
        display = first + QLatin1Char(' ') + last;
    else if (first.isEmpty() && last.isEmpty())
        display = company;
    else
        display = company + QStringLiteral(" \u2022 ") + first + QLatin1Char(' ') + last;
    return id + QLatin1Char('|') + display;
}

// The model

int ContactListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ContactListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : 4;
}

QVariant ContactListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= 4)
        return {};
    if (role == Qt::DisplayRole)
        return m_rows.at(index.row()).cells[index.column()];
    if (role == Qt::UserRole)
        return m_rows.at(index.row()).tag;
    return {};
}

QVariant ContactListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headings.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ContactListModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The view starts a drag only for items flagged as draggable, so startDrag depends on this
    // flag.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

void ContactListModel::setHeadings(const QString &tabJoined) {
    m_headings = tabJoined.split(QLatin1Char('\t'));
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, 3);
}

void ContactListModel::setRows(QList<Row> rows) {
    // The reset makes attached views drop their selection and current row, so no old row number
    // points into the new rows.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// The list

ContactList::ContactList(wVPartnerAB *window, QWidget *parent)
    : ARListBox(parent), m_window(window) {}

// Replaces the standard drag of the model's own data with plain text. The selected row counts
// first, then the current one; with neither, row is -1 and no drag starts.
void ContactList::startDrag(Qt::DropActions) {
    const QModelIndexList selected = selectionModel()->selectedRows();
    const int row = selected.isEmpty() ? currentIndex().row() : selected.first().row();
    const QString text = row < 0 ? QString() : m_window->ListboxAB_DragRow(row);
    if (text.isEmpty())
        return;
    auto *mime = new QMimeData;
    mime->setText(text);
    // The drag takes ownership of the mime data, and Qt deletes the drag object itself once it has
    // ended.
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->exec(Qt::CopyAction);
}

void ContactList::mouseDoubleClickEvent(QMouseEvent *event) {
    ARListBox::mouseDoubleClickEvent(event);
    m_window->ListboxAB_DoubleClick();
}

// The search field

MyABSearchField::MyABSearchField(QWidget *parent)
    : MyCustomNSSearchFieldMBS(LanguageModule::langSucheContact(), parent) {
    setObjectName(QStringLiteral("MyABSearchField"));
}

// Runs one search or, for an empty field, brings the whole list back. The window is looked up on
// each call, as none may be open.
void MyABSearchField::Action() {
    wVPartnerAB *window = wVPartnerAB::existing();
    if (!window)
        return;
    const QString typed = text();
    // The hint is held as the field's real text, so it must be told apart from typed words or it
    // would be searched for.
    if (typed.isEmpty() || isPlaceholder(typed)) {
        window->LoadAB();
        return;
    }
    Module1::ShowInfoLine(LanguageModule::langSucheVertrag() + QLatin1Char(' ') + typed);
    window->FilterAB(typed);
    if (window->rows()->rowCount() == 0) {
        Module1::ShowInfoLine(LanguageModule::langSucheVertrag() + QStringLiteral(" '") + typed +
                              LanguageModule::langNotFound());
        Module1::SoundPlay(QStringLiteral("Wrong"));
    }
}

// The window

wVPartnerAB::wVPartnerAB() {
    // Closing deletes the window, so whatever should last until the next opening has to be stored
    // elsewhere.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("wVPartnerAB"));
    setWindowTitle(LanguageModule::langVertragspartnerAB());
    MainMenuBar::attach(this);
    setMinimumSize(64, 600);
    setMaximumSize(32000, 32000);

    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("Content"));
    setCentralWidget(content);
    // The rectangles below are measured for this 790 by 616 area: list, search field and counter
    // all end at x = 770 (20 + 750, 475 + 295, 579 + 191).
    content->resize(ContentWidth, ContentHeight);
    // Light grey unless the desktop is dark when the window opens.
    if (!isDarkAppearance()) {
        QPalette palette = content->palette();
        palette.setColor(QPalette::Window, QColor(0xCCCCCC));
        content->setPalette(palette);
        content->setAutoFillBackground(true);
    }
    auto *anchors = new AnchorLayout(content);

    cvInfoLine = new InfoStrip(content);
    cvInfoLine->setObjectName(QStringLiteral("cvInfoLine"));
    anchors->add(cvInfoLine, QRect(0, 591, 790, InfoStrip::Height), A::Left | A::Right | A::Bottom);
    auto *strip = new AnchorLayout(cvInfoLine);
    InfoLine =
        cvInfoLine->addLabel(QStringLiteral("InfoLine"), {}, Qt::AlignLeft | Qt::AlignVCenter);
    ABCounter = cvInfoLine->addLabel(QStringLiteral("ABCounter"), {}, Qt::AlignCenter);
    for (QLabel *label : {InfoLine, ABCounter}) {
        QFont f = label->font();
        f.setPointSize(10);
        label->setFont(f);
        label->setTextFormat(Qt::PlainText);
    }
    // 595 is the label's top in the content area; taking off the strip's top of 591 gives 4 inside
    // the strip.
    strip->add(InfoLine, QRect(10, 595 - 591, 542, 20), A::Left | A::Right | A::Bottom);
    strip->add(ABCounter, QRect(579, 595 - 591, 191, 20), A::Right | A::Bottom);

    ListboxAB = new ContactList(this, content);
    ListboxAB->setObjectName(QStringLiteral("ListboxAB"));
    ListboxAB->setToolTip(LanguageModule::langListboxABHT());
    m_rows = new ContactListModel(ListboxAB);
    m_rows->setHeadings(LanguageModule::langFirma() + QLatin1Char('\t') +
                        LanguageModule::langFirstName() + QLatin1Char('\t') +
                        LanguageModule::langLastName() + QStringLiteral("\tE-Mail"));
    ListboxAB->setModel(m_rows);
    ListboxAB->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    ListboxAB->horizontalHeader()->setSortIndicatorShown(false);
    // Row numbers from the view are used as indexes into the model's rows, so the view must not
    // sort on its own.
    ListboxAB->setSortingEnabled(false);
    ListboxAB->verticalHeader()->setDefaultSectionSize(22);
    ListboxAB->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ListboxAB->setSelectionMode(QAbstractItemView::SingleSelection);
    ListboxAB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListboxAB->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ListboxAB->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListboxAB->setDragEnabled(true);
    ListboxAB->setDragDropMode(QAbstractItemView::DragOnly);
    ListboxAB->setDropIndicatorShown(false);
    ListboxAB->bAlternateRows = true;
    ListboxAB->FirstLineColor = QColor(0xD8D8D8);
    ListboxAB->SecondLineColor = QColor(0xFFFFFF);
    ListboxAB->SelectedLineColor = QColor(0xFF8000);
    ListboxAB->FirstLineColorDark = QColor(0x666666);
    ListboxAB->SecondLineColorDark = QColor(0x3E3E3E);
    anchors->add(ListboxAB, QRect(20, 52, 750, 527), A::All);

    // SearchKontakte holds the search field at its own size (SearchKontakte_GetView).
    SearchKontakte = new QWidget(content);
    SearchKontakte->setObjectName(QStringLiteral("SearchKontakte"));
    anchors->add(SearchKontakte, QRect(475, 18, 295, 22), A::Top | A::Right);
    auto *host = new AnchorLayout(SearchKontakte);
    searchmenu = new QMenu(LanguageModule::langSearchMenu(), this);
    searchmenu->setObjectName(QStringLiteral("searchmenu"));
    auto *clear = new NSSearchFieldMenuItem(LanguageModule::langClear(),
                                            SearchMenuTemplate::ClearRecentsTag, searchmenu);
    searchmenu->addAction(clear);
    searchmenu->addAction(
        NSSearchFieldMenuItem::separator(SearchMenuTemplate::RecentsHeadingTag, searchmenu));
    auto *heading = new NSSearchFieldMenuItem(LanguageModule::langSearchRecent(),
                                              SearchMenuTemplate::RecentsHeadingTag, searchmenu);
    heading->setEnabled(false);
    searchmenu->addAction(heading);
    searchmenu->addAction(new NSSearchFieldMenuItem(LanguageModule::langSearchRecentSearches(),
                                                    SearchMenuTemplate::RecentsTag, searchmenu));
    n = new MyABSearchField(SearchKontakte);
    n->setMaximumRecents(20);
    n->setRecentsAutosaveName(QStringLiteral("PactiloContacts"));
    n->setSearchMenuTemplate(searchmenu);
    n->setRecentSearches(n->recentSearches());
    host->add(n, QRect(0, 0, 295, 22), A::All);
    // SearchKontakte_Open
    SearchKontakte->setToolTip(LanguageModule::langSucheContact());
    n->setToolTip(LanguageModule::langSucheContact());

    // A menu bar inside the window takes height from the content, so its height is added to leave
    // the content its full 616.
    resize(ContentWidth, ContentHeight + menuBar()->sizeHint().height());
}

// The title is the key under which the window's state is both restored and saved, so the two calls
// need the same text.
void wVPartnerAB::Open() {
    WindowState::restore(this, windowTitle());
    WindowState::autosave(this, windowTitle());
    AppCommands::AppendWindowMenuEntry(this, windowTitle());
    LoadAB();
}

void wVPartnerAB::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    // The columns share the list's width at first; the user may resize them later.
    if (!m_columnsShared) {
        m_columnsShared = true;
        // The list has its laid-out width only once the window is shown. A viewport of 750 gives
        // four columns of 187 and leaves 2 pixels over; the flag keeps a later show from undoing
        // the user's widths.
        const int width = ListboxAB->viewport()->width() / 4;
        for (int c = 0; c < 4; ++c)
            ListboxAB->horizontalHeader()->resizeSection(c, width);
    }
}

void wVPartnerAB::closeEvent(QCloseEvent *event) {
    QMainWindow::closeEvent(event);
    // A refused close leaves the window in use, so it must stay registered.
    if (!event->isAccepted())
        return;
    // The field's close: an empty field reloads the whole list and shows the placeholder.
    if (n && n->text().isEmpty()) {
        LoadAB();
        n->Close();
    }
    AppCommands::CloseThisWindow(this);
    SingleWindow<wVPartnerAB>::release(this);
}

// Tests both switches before the address book is touched. A refusal is reported once: ABError then
// holds back further messages and also stops LoadAB, while a search still comes through here and
// asks the book again.
std::shared_ptr<const platform::AddressBook::Snapshot> wVPartnerAB::openBook() {
    if (!Module1::AllowContactsAccess || !Module1::UsemacOSContacts)
        return nullptr;
    const platform::AddressBook::Opened opened = platform::AddressBook::shared().open();
    if (opened.refused) {
        if (!Module1::ABError) {
            Dialogs::showMessage(LanguageModule::langNoPerssionsToAddressbook());
            Module1::ABError = true;
        }
        return nullptr;
    }
    return opened.book;
}

void wVPartnerAB::LoadAB() {
    if (!Module1::AllowContactsAccess || !Module1::UsemacOSContacts || Module1::ABError)
        return;
    fill(nullptr);
}

void wVPartnerAB::FilterAB(const QString &text) {
    fill(&text);
}

// Rebuilds the list. A null filter keeps every person; otherwise one is kept when the text occurs,
// ignoring case, in at least one of the fields tested below, so "ann" finds both Anna and
// Hannover.
void wVPartnerAB::fill(const QString *filter) {
    std::shared_ptr<const platform::AddressBook::Snapshot> book = openBook();
    if (!book)
        return;  // the rows stay as they were
    // Taken over only after a successful open, so a failed one keeps the earlier book together
    // with its rows.
    a = std::move(book);
    QList<ContactListModel::Row> rows;
    rows.reserve(a->cards.size());
    for (const platform::ContactCard &person : a->cards) {
        if (!person.isPerson())
            continue;
        // Fills the window's fields and Module1::ABuidToShow, which the filter and the new row
        // read next. After the loop they hold the last person read, listed or not.
        GetABValues(person);
        if (filter && !ABFirma.contains(*filter, Qt::CaseInsensitive) &&
            !ABvorname.contains(*filter, Qt::CaseInsensitive) &&
            !ABEmail.contains(*filter, Qt::CaseInsensitive))
            continue;
        rows.append(
            ContactListModel::Row{{ABFirma, ABvorname, ABname, ABEmail}, Module1::ABuidToShow});
    }
    m_rows->setRows(std::move(rows));
    ABCountCheck();
}

void wVPartnerAB::GetABValues(const platform::ContactCard &person) {
    ABvorname = person.givenName;
    ABname = person.familyName;
    Module1::ABuidToShow = person.personId;
    ABFirma = person.organization;
    ABEmail = platform::primaryEmail(person);
}

// Whenever one label is filled the other is emptied, so an old count never stands beside the
// no-contact text. No space is added between the number and its noun here.
void wVPartnerAB::ABCountCheck() {
    const int count = m_rows->rowCount();
    if (count == 0) {
        Module1::SoundPlay(QStringLiteral("Wrong"));
        InfoLine->setText(LanguageModule::langNoContactFound());
        ABCounter->clear();
    } else {
        InfoLine->clear();
        ABCounter->setText(QString::number(count) + (count == 1 ? LanguageModule::langContact()
                                                                : LanguageModule::langContacts()));
    }
}

QString wVPartnerAB::ListboxAB_DragRow(int row) {
    if (row < 0 || row >= m_rows->rowCount())
        return {};
    const ContactListModel::Row &r = m_rows->row(row);
    // Without an id the drag text would start with "|" and name no person.
    if (r.tag.isEmpty()) {
        qCDebug(lcContactDrag) << "id not found";
        return {};
    }
    qCDebug(lcContactDrag) << "Drag";
    return ContactDragText(r.tag, r.cells[0], r.cells[1], r.cells[2]);
}

void wVPartnerAB::ListboxAB_DoubleClick() {
    const QModelIndexList selected = ListboxAB->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    // wABDetails is built without an argument, so the id is passed through Module1::ABuidToShow
    // and must be set first; the last fill may have left another person's id there.
    Module1::ABuidToShow = m_rows->row(selected.first().row()).tag;
    auto *card = new wABDetails();
    card->show();
}
