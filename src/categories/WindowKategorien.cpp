/*
 * Runs a window that lists categories and lets the user add, rename and delete them, with each
 * change written through KategorieStore. A row carries the name as its text and the database id,
 * as a string, in Qt::UserRole. Clicks and selection changes go through takeRow, which puts the
 * current row into Module1::SelectedLine, Module1::KategorieID and SelCat, and later edits and
 * renames rely on those values. An edit must therefore start in editRow, so that SelCat holds the
 * old name when the editor closes and the two are compared. Successful changes also refill the
 * main window's lists if that window exists, and results appear in a status line.
 */
#include "categories/WindowKategorien.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>

#include "contracts/ContMenu.h"
#include "controls/Appearance.h"
#include "controls/InfoStrip.h"
#include "controls/SegmentedButtons.h"
#include "controls/StatusLine.h"
#include "core/Dialogs.h"
#include "core/KategorieStore.h"
#include "core/Module1.h"
#include "core/StatusLine.h"
#include "core/media/ProjectPictures.h"
#include "mainwindow/AnchorLayout.h"
#include "mainwindow/AppCommands.h"
#include "mainwindow/MainMenuBar.h"
#include "mainwindow/Window2.h"
#include "mainwindow/WindowFrame.h"
#include "mainwindow/WindowState.h"
#include "platform/Database.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {

using A = AnchorLayout;

constexpr int SegmentWidth = 24;
constexpr int RowHeight = 26;

// The main window's two category lists, when it is there to show them.
void refillMainLists() {
    if (Window2 *main = Window2::existing())
        main->GetKategorien();
}

// Gives an empty string when there is no database object, so callers can append it to a message
// without a check.
QString lastDatabaseError() {
    return Module1::MyDB ? Module1::MyDB->errorMessage() : QString();
}

}  // namespace

// List and model

QVariant KategorienModel::data(const QModelIndex &index, int role) const {
    // The colour comes from the row's present position, not from the item: rows 0 and 2 get the
    // first colour, row 1 the second. Deleting row 0 thus recolours the rows below without
    // touching their items. Other roles fall through to the stored data.
    if (role == Qt::ForegroundRole && index.isValid())
        return QColor(index.row() % 2 == 0 ? 0xFFFEFE : 0xFEDA09);  // arlKategorien_CellTextPaint
    return QStandardItemModel::data(index, role);
}

KategorienList::KategorienList(WindowKategorien *window, QWidget *parent)
    : ARListBox(parent), m_window(window) {}

void KategorienList::mousePressEvent(QMouseEvent *event) {
    // CellClick sees the row before the view selects it.
    const QModelIndex index = indexAt(event->position().toPoint());
    // A press on the empty area below the rows gives an invalid index and leaves the stored row
    // values as they were.
    if (index.isValid())
        m_window->arlKategorien_CellClick(index.row());
    ARListBox::mousePressEvent(event);
}

void KategorienList::mouseDoubleClickEvent(QMouseEvent *event) {
    ARListBox::mouseDoubleClickEvent(event);
    // The press that began the double click has already stored its row in Module1::SelectedLine,
    // which the handler reads to choose the row to edit.
    m_window->arlKategorien_DoubleClick();
}

void KategorienList::keyPressEvent(QKeyEvent *event) {
    // The handler's result is not used, so the base class receives the key in every case, even
    // after the handler has deleted a row.
    m_window->arlKategorien_KeyDown(event->key());
    ARListBox::keyPressEvent(event);
}

void KategorienList::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) {
    // The row has to be found while the editor still has its place in the view, because the base
    // class call below closes it. The delegate has written the typed text to the model by then, so
    // the handler can read it from the cell.
    const QModelIndex edited = indexAt(editor->geometry().center());
    ARListBox::closeEditor(editor, hint);
    if (edited.isValid())
        m_window->arlKategorien_CellLostFocus(edited.row());
}

// The window

WindowKategorien::WindowKategorien() {
    QWidget *content = setUpWindowFrame(this, QStringLiteral("WindowKategorien"),
                                        LanguageModule::langManageKategorien(),
                                        QSize{ContentWidth, ContentHeight});
    auto *anchors = new AnchorLayout(content);

    m_list = new KategorienList(this, content);
    m_list->setObjectName(QStringLiteral("arlKategorien"));
    // One column and no rows yet; the list is the model's parent and deletes it with itself.
    m_rows = new KategorienModel(0, 1, m_list);
    m_list->setModel(m_rows);
    m_list->horizontalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->verticalHeader()->setDefaultSectionSize(RowHeight);
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view opens no editor on a click or key by itself. Editing is started by editRow, which
    // records the old name in SelCat first.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setDragEnabled(false);
    m_list->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_list->bAlternateRows = true;
    m_list->FirstLineColor = QColor(0x4C4C4C);
    m_list->SecondLineColor = QColor(0x666666);
    m_list->SelectedLineColor = QColor(0xFC8008);
    m_list->FirstLineColorDark = QColor(0x666666);
    m_list->SecondLineColorDark = QColor(0x3E3E3E);
    m_list->setToolTip(LanguageModule::langKategorieHT());
    anchors->add(m_list, QRect(0, 0, 288, 349), A::All);
    // Must come after setModel, which gives the view a new selection model; a connection made
    // earlier would listen to the old one.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WindowKategorien::arlKategorien_Change);

    m_segments = new SegmentedButtons(content);
    m_segments->setObjectName(QStringLiteral("SegmentedControl1"));
    m_segments->appendSegment(Plus_w16(), SegmentWidth);
    m_segments->appendSegment(Minus_w16(), SegmentWidth);
    m_segments->appendSegment(edit_w16(), SegmentWidth);
    anchors->add(m_segments, QRect(20, 359, m_segments->width(), m_segments->height()),
                 A::Left | A::Bottom);
    connect(m_segments, &SegmentedButtons::Action, this,
            &WindowKategorien::SegmentedControl1_Action);
    connect(m_segments, &SegmentedButtons::MouseMove, this,
            &WindowKategorien::SegmentedControl1_MouseMove);
    connect(m_segments, &SegmentedButtons::MouseExit, this,
            &WindowKategorien::SegmentedControl1_MouseExit);
    // Called only once the three segments exist, since it replaces the icons of segments 0 to 2
    // with those for the current appearance.
    SegmentedControl1_Open();

    m_close = new QPushButton(Texts::mnemonicForm(PrintingLanguage::langClose()), content);
    m_close->setObjectName(QStringLiteral("PushButton1"));
    m_close->setDefault(true);
    anchors->add(m_close, QRect(153, 361, 115, 20), A::Right | A::Bottom);
    connect(m_close, &QPushButton::clicked, this, &WindowKategorien::PushButton1_Action);

    m_strip = new InfoStrip(content);
    anchors->add(m_strip, QRect(0, 393, 288, InfoStrip::Height), A::Left | A::Right | A::Bottom);
    auto *stripAnchors = new AnchorLayout(m_strip);
    m_info = m_strip->addLabel(QStringLiteral("InfoLine"), {}, Qt::AlignLeft | Qt::AlignVCenter);
    // The label is placed relative to the strip, not the window: 397 less the strip's top of 393
    // gives a y of 4.
    stripAnchors->add(m_info, QRect(3, 397 - 393, 277, 20), A::Left | A::Right | A::Bottom);
    m_infoTimer = StatusLine::installTimer(this, m_info);

    // The content area at its laid-out size, the menu bar above it.
    resize(ContentWidth, ContentHeight + menuBar()->sizeHint().height());
}

void WindowKategorien::Open() {
    // The same title is passed to restore, autosave and the menu entry, so it must not change
    // between these calls.
    WindowState::restore(this, windowTitle());
    WindowState::autosave(this, windowTitle());
    LoadKategorien();
    AppCommands::AppendWindowMenuEntry(this, windowTitle());
}

void WindowKategorien::closeEvent(QCloseEvent *event) {
    QMainWindow::closeEvent(event);
    // When the close is refused the window stays in use, so neither the close command nor the
    // release of the single instance may run.
    if (!event->isAccepted())
        return;
    AppCommands::CloseThisWindow(this);
    SingleWindow<WindowKategorien>::release(this);
}

void WindowKategorien::showResult(const QString &text) {
    // The main window is not made for a message.
    if (!Module1::ShowInfoLine(text))
        StatusLine::show(m_info, m_infoTimer, text);
}

// Returns -1 when nothing is selected; callers must test for it before they use the row with the
// model. Single selection mode means that the first entry is the only one.
int WindowKategorien::selectedRow() const {
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// The row must exist, because item(row) is dereferenced without a check; callers test the range
// first. The id is turned back from text to a number, so "17" becomes 17.
void WindowKategorien::takeRow(int row) {
    Module1::SelectedLine = row;
    Module1::KategorieID = m_rows->item(row)->data(Qt::UserRole).toString().toLongLong();
    SelCat = m_rows->item(row)->text();
}

void WindowKategorien::editRow(qint64 row) {
    // Checked at full width before the cast to int. A value such as 4294967296 is rejected here,
    // whereas the cast would commonly cut it down to 0 and open the first row.
    if (row < 0 || row >= m_rows->rowCount())
        return;
    takeRow(int(row));
    m_list->edit(m_rows->index(int(row), 0));
}

// Handlers

void WindowKategorien::arlKategorien_CellClick(int row) {
    if (row >= 0 && row < m_rows->rowCount())
        takeRow(row);
}

void WindowKategorien::arlKategorien_Change() {
    const int row = selectedRow();
    // Covers selection by keyboard or code as well as by mouse. When the selection becomes empty,
    // the last stored row, id and name stay in place.
    if (row >= 0)
        takeRow(row);
}

void WindowKategorien::arlKategorien_DoubleClick() {
    editRow(Module1::SelectedLine);
}

bool WindowKategorien::arlKategorien_KeyDown(int key) {
    // Other keys, or no selected row, end here without a question. False is also returned after a
    // deletion, so the result does not tell whether a row was removed. DeleteKategorie asks its
    // own question too, so deleting by key takes two confirmations.
    if ((key != Qt::Key_Delete && key != Qt::Key_Backspace) || selectedRow() < 0)
        return false;
    Dialogs::Question question;
    question.text = LanguageModule::langRemoveEntry() + QLatin1Char('\'') +
                    m_rows->item(selectedRow())->text() + QLatin1Char('\'');
    question.defaultAnswer = Dialogs::Answer::Yes;
    question.icon = Dialogs::Question::Icon::Question;
    if (Dialogs::ask(question) != Dialogs::Answer::Yes)
        return false;
    // Read again: the question may have taken its time.
    const int row = selectedRow();
    if (row >= 0)
        DeleteKategorie(m_rows->item(row)->text(), m_rows->item(row)->data(Qt::UserRole).toString());
    return false;
}

void WindowKategorien::arlKategorien_CellLostFocus(int row) {
    if (row < 0 || row >= m_rows->rowCount())
        return;
    QStandardItem *cell = m_rows->item(row);
    const QString typed = cell->text();
    // SelCat is the name stored when the edit began. Case is ignored, so neither an untouched
    // name, as after Escape, nor one changed only in case reaches the store.
    if (typed.compare(SelCat, Qt::CaseInsensitive) == 0)
        return;
    // An empty name is never written; the cell gets its old name back.
    if (typed.isEmpty()) {
        cell->setText(SelCat);
        return;
    }
    // The category of the edited row, whatever else changed the current one meanwhile.
    ChangeCategoryName(cell->data(Qt::UserRole).toString().toLongLong(), typed);
}

void WindowKategorien::PushButton1_Action() {
    close();
}

void WindowKategorien::SegmentedControl1_Action(int segment) {
    switch (segment) {
        case 0: {
            // The record is inserted first because the row needs its id. If the insert fails,
            // Add2Kategorie has already shown the error and no row is added.
            const std::optional<qint64> id = Add2Kategorie(LanguageModule::langKategorieNew());
            if (!id)
                return;
            auto *row = new QStandardItem(LanguageModule::langNew() + QLatin1Char(' ') +
                                          LanguageModule::langKategorie());
            row->setData(QString::number(*id), Qt::UserRole);
            m_rows->appendRow(row);
            // The new row is the last one, so with five rows this edits row 4. Typing a different
            // name then ends in a rename of the record just inserted.
            editRow(m_rows->rowCount() - 1);
            refillMainLists();
            break;
        }
        case 1: {
            const int row = selectedRow();
            if (row >= 0 && m_rows->rowCount() > 0)
                DeleteKategorie(m_rows->item(row)->text(),
                                m_rows->item(row)->data(Qt::UserRole).toString());
            break;
        }
        case 2:
            m_list->setFocus();
            // Uses the stored row rather than the selection; editRow ignores it if it lies outside
            // the list.
            editRow(Module1::SelectedLine);
            break;
        default:
            break;
    }
}

void WindowKategorien::SegmentedControl1_MouseMove(int x, int) {
    // Each segment is taken as a third of the width, rounded down. For a width of 75, w is 25: x =
    // 30 shows the delete text, while x = 25 or 50 matches no branch and leaves the text as it
    // was.
    const int w = m_segments->width() / 3;
    if (x > 0 && x < w)
        m_info->setText(LanguageModule::langKategorieAdd());
    else if (x > w && x < 2 * w)
        m_info->setText(LanguageModule::langKategorieDelete());
    else if (x > 2 * w && x < 3 * w)
        m_info->setText(LanguageModule::langKategorieRename());
}

void WindowKategorien::SegmentedControl1_MouseExit() {
    m_info->clear();
}

void WindowKategorien::SegmentedControl1_Open() {
    m_segments->setToolTip(LanguageModule::langAddOrDeleteKategorien());
    const bool dark = isDarkAppearance();
    m_segments->setSegmentIcon(0, dark ? Plus_w16() : Plus16());
    m_segments->setSegmentIcon(1, dark ? Minus_w16() : Minus16());
    m_segments->setSegmentIcon(2, dark ? edit_w16() : Edit16());
}

// The store

void WindowKategorien::LoadKategorien() {
    if (!ConnectForList())
        return;
    const std::optional<QList<KategorieStore::Row>> loaded = KategorieStore::load();
    if (!loaded)
        return;
    // Cleared only after a successful load, so a failed connection or query leaves the present
    // rows standing.
    m_rows->removeRows(0, m_rows->rowCount());
    for (const KategorieStore::Row &category : *loaded) {
        auto *row = new QStandardItem(category.name);
        row->setData(QString::number(category.id), Qt::UserRole);
        m_rows->appendRow(row);
    }
}

std::optional<qint64> WindowKategorien::Add2Kategorie(const QString &name) {
    const std::optional<qint64> id = KategorieStore::insert(name);
    if (!id) {
        showResult(LanguageModule::langDBKategorieError());
        return std::nullopt;
    }
    // The new category becomes the current one at once, before its row exists in the list.
    Module1::KategorieID = *id;
    refillMainLists();
    showResult(Texts::fillXX(LanguageModule::langDBKategorieAdd(), name));
    return id;
}

// Goes from confirmation to the usage check, then the store, then the list. Leaving at any earlier
// step keeps the record and its row, so the row disappears only once the store has removed the
// category.
void WindowKategorien::DeleteKategorie(const QString &name, const QString &id) {
    Dialogs::Question question;
    question.title = LanguageModule::langDeleteKategorie() + name;
    question.text = Texts::fillXX(LanguageModule::langRemoveEntry(), name);
    question.detail = LanguageModule::langDeleteKategorie() + QStringLiteral(":\n") + name;
    question.defaultAnswer = Dialogs::Answer::Yes;
    question.icon = Dialogs::Question::Icon::Question;
    if (Dialogs::ask(question) != Dialogs::Answer::Yes)
        return;
    const qint64 katId = id.toLongLong();
    const std::optional<bool> used = CheckCatRelations(katId);
    if (!used)
        return;  // the count failed: nothing is deleted
    // A category that contracts still refer to is kept, and the user is told so.
    if (*used) {
        Dialogs::showMessage(LanguageModule::langKategorieDeleteNo());
        return;
    }
    if (!KategorieStore::remove(katId)) {
        showResult(QStringLiteral("DB Error:") + lastDatabaseError());
        return;
    }
    for (int row = 0; row < m_rows->rowCount(); ++row) {
        // The row is searched by id instead of being passed in, so its position may change while
        // the question is open. Ids are compared as text, the form in which the rows hold them.
        if (m_rows->item(row)->data(Qt::UserRole).toString() == id) {
            m_rows->removeRow(row);
            break;
        }
    }
    refillMainLists();
    showResult(Texts::fillXX(LanguageModule::langDeleteEntryFilesOne(), id));
}

void WindowKategorien::ChangeCategoryName(qint64 id, const QString &name) {
    // The main lists are refilled only after the store accepts the new name; on failure the
    // database's message is shown instead.
    if (!KategorieStore::rename(id, name)) {
        showResult(QStringLiteral("DB Error:") + lastDatabaseError());
        return;
    }
    refillMainLists();
    showResult(QStringLiteral("Kategorie was renamed to: ") + name);
}

// Has three results: no value if the count failed, with the error already shown, false for a count
// of 0, and true for any other, such as 3. Callers must keep a failed count apart from an unused
// category.
std::optional<bool> WindowKategorien::CheckCatRelations(qint64 id) {
    const std::optional<qint64> count = KategorieStore::contractCount(id);
    if (!count) {
        showResult(LanguageModule::langDBKategorieError());
        return std::nullopt;
    }
    return *count != 0;
}
