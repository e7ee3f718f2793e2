/*
 * Lists the files in the folder of the contract that Module1::VertragID names, and lets the user
 * add, rename, delete, open and preview them. A row holds the shown name as its text and the real
 * path under PathRole; file work goes by the path and is done by AttachmentFiles. AttachmentsList
 * forwards its mouse, key, drop and editor events to the window's handlers, which also keep
 * Module1's selected line and current attachment up to date. Open() fills the list after
 * construction, and closeEvent() undoes what it registered. Failed saves collect in m_notSaved
 * until reportNotSaved() shows them together.
 */
#include "attachments/WindowAttachments.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>
#include <utility>

#include "attachments/AttachedWindow.h"
#include "attachments/PreviewWindow.h"
#include "controls/Appearance.h"
#include "controls/InfoStrip.h"
#include "controls/SegmentedButtons.h"
#include "controls/SystemBeep.h"
#include "core/Dialogs.h"
#include "core/Module1.h"
#include "core/StatusLine.h"
#include "core/WebLinks.h"
#include "core/media/ProjectPictures.h"
#include "mainwindow/AnchorLayout.h"
#include "mainwindow/AppCommands.h"
#include "mainwindow/MainMenuBar.h"
#include "mainwindow/WindowFrame.h"
#include "mainwindow/WindowState.h"
#include "platform/FileNames.h"
#include "platform/filepromises/FilePromises.h"
#include "platform/preview/MyPreviewPanel.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {

using A = AnchorLayout;
constexpr int SegmentWidth = 27;
// The bar's frame adds a point to its three segments.
constexpr QSize BarSize{82, 18};
constexpr int RowHeight = 30;

QString quoted(const QString &name) {
    return QStringLiteral(" '") + name + QLatin1Char('\'');
}

}  // namespace

// Rows

void AttachmentRows::replaceRows(const QList<AttachmentFiles::Entry> &entries) {
    // Both reset calls stand outside the blocker's scope. Inside it their signals would be lost,
    // and the views would go on with rows that no longer exist.
    beginResetModel();
    {
        // The views hear of the new rows once, by the reset.
        const QSignalBlocker quiet(this);
        removeRows(0, rowCount());
        for (const AttachmentFiles::Entry &entry : entries) {
            // A name that is not UTF-8 shows its bytes as replacement characters; the path keeps
            // them.
            auto *item = new QStandardItem(platform::shownFileName(entry.name));
            item->setData(entry.path, WindowAttachments::PathRole);
            // A cell becomes editable only while RenameAttachment() has it open, and
            // ListboxAnlagen_CellLostFocus() takes that flag as the sign of a running rename.
            item->setEditable(false);
            appendRow(item);
        }
    }
    endResetModel();
}

// List

AttachmentsList::AttachmentsList(WindowAttachments *window, QWidget *parent)
    : ARListBox(parent), m_window(window) {}

// While a name is being edited the keys belong to the editor; Delete would otherwise ask to delete
// the file. Outside editing, a true result from the window's handler means the key is used up and
// the table does not see it.
void AttachmentsList::keyPressEvent(QKeyEvent *event) {
    if (state() == QAbstractItemView::EditingState) {
        ARListBox::keyPressEvent(event);
        return;
    }
    if (!m_window->ListboxAnlagen_KeyDown(event->key()))
        ARListBox::keyPressEvent(event);
}

// The clicked row is recorded first. The base class then changes the selection, which may set the
// selected line again through ListboxAnlagen_Change().
void AttachmentsList::mousePressEvent(QMouseEvent *event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        m_window->ListboxAnlagen_CellClick(index.row());
    ARListBox::mousePressEvent(event);
}

// Tests the position, not the selection, so a double click on the empty area below the rows opens
// nothing.
void AttachmentsList::mouseDoubleClickEvent(QMouseEvent *event) {
    ARListBox::mouseDoubleClickEvent(event);
    if (indexAt(event->position().toPoint()).isValid())
        m_window->ListboxAnlagen_DoubleClick();
}

// exec() returns after the menu has closed. The menu is then deleted from the event loop, not
// while its own events may still be running.
void AttachmentsList::contextMenuEvent(QContextMenuEvent *event) {
    QMenu *menu = m_window->ListboxAnlagen_ConstructContextualMenu(this);
    menu->exec(event->globalPos());
    menu->deleteLater();
}

void AttachmentsList::leaveEvent(QEvent *event) {
    ARListBox::leaveEvent(event);
    m_window->ListboxAnlagen_MouseExit();
}

// Takes anything with URLs or promised files. Which of them can be added is decided at the drop,
// in ListboxAnlagen_DropObject().
void AttachmentsList::dragEnterEvent(QDragEnterEvent *event) {
    if (event->mimeData()->hasUrls() || filePromises::promisedFilesAvailable(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Accepts at any position, without the base class, which would judge the drop by the row under the
// pointer.
void AttachmentsList::dragMoveEvent(QDragMoveEvent *event) {
    event->acceptProposedAction();
}

void AttachmentsList::dropEvent(QDropEvent *event) {
    event->acceptProposedAction();
    m_window->ListboxAnlagen_DropObject(event->mimeData());
}

// The typed text is committed to the cell before the editor closes, so the window finds the new
// name there. After Escape nothing was committed and the cell still holds the old name.
void AttachmentsList::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) {
    ARListBox::closeEditor(editor, hint);
    m_window->ListboxAnlagen_CellLostFocus(m_window->editedRow());
}

// The window

WindowAttachments::WindowAttachments() {
    QWidget *content =
        setUpWindowFrame(this, QStringLiteral("WindowAttachments"),
                         LanguageModule::langMnuAnlagen(), QSize{ContentWidth, ContentHeight});
    auto *anchors = new AnchorLayout(content);

    m_list = new AttachmentsList(this, content);
    m_list->setObjectName(QStringLiteral("ListboxAnlagen"));
    m_rows = new AttachmentRows(0, 1, m_list);
    m_rows->setHorizontalHeaderLabels({LanguageModule::langDateiname()});
    m_list->setModel(m_rows);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->horizontalHeader()->setSectionsClickable(false);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(RowHeight);
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // No click or key opens an editor by itself; renaming starts it explicitly for one cell.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setShowGrid(false);
    m_list->setDragEnabled(false);
    m_list->setDropIndicatorShown(false);
    m_list->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_list->bAlternateRows = true;
    m_list->FirstLineColor = QColor(0xE6E6E6);
    m_list->SecondLineColor = QColor(0xFFFFFF);
    m_list->SelectedLineColor = QColor(0xFF8000);
    m_list->FirstLineColorDark = QColor(0x666666);
    m_list->SecondLineColorDark = QColor(0x3E3E3E);
    m_list->setToolTip(LanguageModule::langFilesClick());
    anchors->add(m_list, QRect(20, 14, 282, 327), A::All);
    // Connected after setModel(), which gives the list a new selection model. The second signal is
    // needed as well, because the current row can move while the selection stays the same.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WindowAttachments::ListboxAnlagen_Change);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &WindowAttachments::ListboxAnlagen_Change);

    m_segments = new SegmentedButtons(content);
    m_segments->setObjectName(QStringLiteral("SegmentedControlPlusMinus"));
    // The icons follow the appearance the window opens in.
    const bool dark = isDarkAppearance();
    // The order of these calls fixes the segment numbers that SegmentedControlPlusMinus_Action()
    // receives: 0 adds, 1 deletes, 2 renames.
    m_segments->appendSegment(dark ? Plus_w16() : Plus16(), SegmentWidth);
    m_segments->appendSegment(dark ? Minus_w16() : Minus16(), SegmentWidth);
    m_segments->appendSegment(dark ? edit_w16() : Edit16(), SegmentWidth);
    m_segments->setFixedSize(BarSize);
    m_segments->setToolTip(LanguageModule::langAddOrDeleteAnlagen());
    anchors->add(m_segments, QRect(QPoint(20, 345), BarSize), A::Left | A::Bottom);
    connect(m_segments, &SegmentedButtons::Action, this,
            &WindowAttachments::SegmentedControlPlusMinus_Action);
    connect(m_segments, &SegmentedButtons::MouseMove, this,
            &WindowAttachments::SegmentedControlPlusMinus_MouseMove);
    connect(m_segments, &SegmentedButtons::MouseExit, this,
            &WindowAttachments::SegmentedControlPlusMinus_MouseExit);

    m_strip = new InfoStrip(content);
    m_strip->setObjectName(QStringLiteral("cvInfoLine"));
    anchors->add(m_strip, QRect(0, 375, ContentWidth, InfoStrip::Height),
                 A::Left | A::Right | A::Bottom);
    auto *stripAnchors = new AnchorLayout(m_strip);
    m_info = m_strip->addLabel(QStringLiteral("InfoLine"), {}, Qt::AlignLeft | Qt::AlignVCenter);
    stripAnchors->add(m_info, QRect(13, 4, 296, 20), A::Left | A::Right | A::Bottom);
    // This window's strip does not move the window.
    m_strip->setAttribute(Qt::WA_TransparentForMouseEvents);

    filePromises::acceptPromisedFiles(m_list);
    m_list->setAcceptDrops(true);
    m_list->viewport()->setAcceptDrops(true);

    // The menu bar's height is added so that the content itself keeps its full height.
    resize(ContentWidth, ContentHeight + menuBar()->sizeHint().height());
}

// Restores the window's saved state before it starts saving it. The contract must be set in
// Module1 by now, because GetAnlagen() reads it from there.
void WindowAttachments::Open() {
    WindowState::restore(this, windowTitle());
    WindowState::autosave(this, windowTitle());
    Module1::WindowAttachmentsOpen = true;
    m_info->clear();
    GetAnlagen();
    AppCommands::AppendWindowMenuEntry(this, windowTitle());
}

// The base class may refuse the close. In that case nothing is released and the window goes on as
// before.
void WindowAttachments::closeEvent(QCloseEvent *event) {
    QMainWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    Module1::WindowAttachmentsOpen = false;
    if (myAttachedWindow) {
        // Hide() comes before the delete: it lets the bubble fade out by itself, while the
        // destructor alone would close it at once.
        myAttachedWindow->Hide();
        delete myAttachedWindow;
    }
    // existing() does not create a window, so closing this one never opens a preview just to close
    // it.
    if (PreviewWindow *preview = PreviewWindow::existing())
        preview->close();
    AppCommands::CloseThisWindow(this);
    SingleWindow<WindowAttachments>::release(this);
}

void WindowAttachments::leaveEvent(QEvent *event) {
    QMainWindow::leaveEvent(event);
    m_info->clear();
}

// Folder and list

std::optional<QString> WindowAttachments::GetAttachmentFolder(QString *reason) {
    return AttachmentFiles::contractFolder(Module1::VertragID, true, reason);
}

// Reads the list anew from the disk. When there is no contract folder, or it is not a directory,
// the list still gets replaced, by an empty one, so that no rows of another contract stay behind.
// The size is then unset, which is not the same as 0 bytes.
void WindowAttachments::GetAnlagen() {
    QList<AttachmentFiles::Entry> entries;
    std::optional<qint64> bytes;
    const std::optional<QString> folder = AttachmentFiles::contractFolder(Module1::VertragID, false);
    if (folder && QFileInfo(*folder).isDir()) {
        // The walk can take a while in a large folder. Each override needs its own restore, so
        // nothing may return between the two calls.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        AttachmentFiles::Listing listing = AttachmentFiles::walk(*folder);
        QApplication::restoreOverrideCursor();
        entries = std::move(listing.files);
        bytes = listing.bytes;
    }
    m_rows->replaceRows(entries);
    // Comes after replaceRows(), because the summary takes its number of files from the rows.
    showSummary(bytes);
    if (m_rows->rowCount() > 0)
        selectFirstRow();
}

void WindowAttachments::showSummary(std::optional<qint64> bytes) {
    m_info->setText(AttachmentFiles::summary(m_rows->rowCount(), bytes));
}

// Brings the summary up to date after a change without touching rows or selection: the count comes
// from the rows, the size from the disk. With no rows the folder is not measured and the size
// stays unset.
void WindowAttachments::CheckListboxAnlagen() {
    std::optional<qint64> bytes;
    if (m_rows->rowCount() > 0) {
        const std::optional<QString> folder =
            AttachmentFiles::contractFolder(Module1::VertragID, false);
        if (folder && QFileInfo(*folder).isDir())
            bytes = AttachmentFiles::folderBytes(*folder);
    }
    showSummary(bytes);
}

// Reports only success and failure. A taken name and a missing contract go back to the caller
// through the outcome, because a drop and the dialog treat them differently.
AttachmentFiles::Saved WindowAttachments::SaveNewAnlage(const QString &source) {
    const AttachmentFiles::Saved saved =
        AttachmentFiles::saveNewAttachment(source, Module1::VertragID);
    const QString name = platform::shownFileName(QFileInfo(source).fileName());
    if (saved.outcome == AttachmentFiles::SaveOutcome::Saved)
        Module1::ShowInfoLine(LanguageModule::langSavedAttachment() + name);
    else if (saved.outcome == AttachmentFiles::SaveOutcome::Failed)
        noteNotSaved(name, saved.reason);
    return saved;
}

// Tells of the failure in the status line at once and keeps it for the message at the end. Whoever
// calls this has to end its run with reportNotSaved().
void WindowAttachments::noteNotSaved(const QString &name, const QString &reason) {
    const QString shown = platform::shownFileName(name);
    Module1::ShowInfoLine(LanguageModule::langAttachmentNotSaved() + shown);
    m_notSaved.append({shown, reason});
}

void WindowAttachments::reportNotSaved() {
    if (m_notSaved.isEmpty())
        return;
    // The main window's status line may be closed or far away: this window says it, once for
    // all the files of one add.
    const QList<std::pair<QString, QString>> failed = std::exchange(m_notSaved, {});
    QStringList names;
    QStringList reasons;
    for (const auto &[name, reason] : failed) {
        names << name;
        // A single file is already named in the title, so its reason stands alone. With two, the
        // lines read "a.pdf: reason" and "b.pdf: reason".
        reasons << (failed.size() == 1 ? reason : name + QStringLiteral(": ") + reason);
    }
    Dialogs::showMessage(
        LanguageModule::langAttachmentNotSaved() + names.join(QStringLiteral(", ")),
        reasons.join(QLatin1Char('\n')));
}

AttachmentFiles::DeleteOutcome WindowAttachments::DeleteAnlage(const QString &storedPath,
                                                               const QString &name) {
    // Only a real deletion is reported here. The other outcomes are left to
    // DeleteLineAttachment(), which decides whether the row goes.
    const AttachmentFiles::DeleteOutcome outcome =
        AttachmentFiles::deleteAttachment(storedPath, Module1::VertragID);
    if (outcome == AttachmentFiles::DeleteOutcome::Deleted)
        Module1::ShowInfoLine(
            QString(LanguageModule::langAttachmentDeleted()).replace(QLatin1String("XX"), name));
    return outcome;
}

// New rows go to the end of the list whatever their name; nothing is sorted here.
void WindowAttachments::appendRow(const QString &name, const QString &path) {
    auto *item = new QStandardItem(platform::shownFileName(name));
    item->setData(path, PathRole);
    item->setEditable(false);
    m_rows->appendRow(item);
}

// Needs at least one row, which both callers check. The current index and the selection are set
// together, so currentRow() gives 0 afterwards.
void WindowAttachments::selectFirstRow() {
    const QModelIndex first = m_rows->index(0, 0);
    m_list->selectionModel()->setCurrentIndex(
        first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_list->setFocus();
}

// Names are folded for comparison, so "Scan.PDF" and "scan.pdf" count as the same file. Whoever
// looks a name up in this set has to fold it as well.
QSet<QString> WindowAttachments::listedNames() const {
    QSet<QString> names;
    names.reserve(m_rows->rowCount());
    // By the names on disk: the shown one of a name that is not UTF-8 stands for others too.
    for (int row = 0; row < m_rows->rowCount(); ++row)
        names.insert(QFileInfo(rowPath(row)).fileName().toCaseFolded());
    return names;
}

// Adding

void WindowAttachments::SegmentedControlPlusMinus_Action(int segment) {
    switch (segment) {
        case 0:
            AddByDialog();
            break;
        case 1:
            DeleteLineAttachment();
            break;
        case 2:
            // The button renames only with exactly one row selected. The context menu has no such
            // condition and takes the row that currentRow() gives.
            if (m_rows->rowCount() > 0 && m_list->selectionModel()->selectedRows().size() == 1)
                RenameAttachment();
            break;
        default:
            break;
    }
}

// Tells the segment from the pointer's position. At a width of 82 a third is 27, so x from 1 to 27
// explains adding, 28 to 54 deleting, and 55 onwards renaming. At x 0 or less the text stays as it
// was.
void WindowAttachments::SegmentedControlPlusMinus_MouseMove(int x, int) {
    const int width = m_segments->width();
    const int third = width / 3;
    if (x > 0 && x <= third)
        m_info->setText(LanguageModule::langAddAnlagen());
    if (x > third && x < width - third)
        m_info->setText(LanguageModule::langDeleteAnlagen());
    if (x > 2 * third)
        m_info->setText(LanguageModule::langRename());
}

void WindowAttachments::SegmentedControlPlusMinus_MouseExit() {
    m_info->clear();
}

void WindowAttachments::AddByDialog() {
    Dialogs::FileRequest request;
    request.kind = Dialogs::FileRequest::Kind::OpenSeveral;
    request.title = LanguageModule::langSelectAnlagen();
    request.prompt = LanguageModule::langSelectOneOrMoreFiles();
    request.acceptText = LanguageModule::langAddFiles();
    request.cancelText = LanguageModule::langCancel();
    request.showHidden = true;
    const QStringList files = Dialogs::chooseFiles(request);
    // The files are saved one by one, so one that fails does not stop those after it.
    for (const QString &file : files) {
        const AttachmentFiles::Saved saved = SaveNewAnlage(file);
        // Without a contract the next file would fare no better, so the first such answer ends the
        // whole run with one beep.
        if (saved.outcome == AttachmentFiles::SaveOutcome::NoContract) {
            SystemBeep::beep();
            Module1::ShowInfoLine(LanguageModule::langNoContractSelected());
            return;
        }
        if (saved.outcome == AttachmentFiles::SaveOutcome::Saved)
            appendRow(QFileInfo(file).fileName(), saved.copyPath);
    }
    reportNotSaved();
}

void WindowAttachments::refuseDuplicate(const QString &fileName) {
    const QString name = platform::shownFileName(fileName);
    SystemBeep::beep();
    // Several refused files of one drop share a single bubble, which keeps the first name. The
    // status line below still names each of them.
    if (!myAttachedWindow)
        myAttachedWindow =
            new AttachedWindow(this, m_list, quoted(name) + LanguageModule::langNotAdded());
    Module1::ShowInfoLine(LanguageModule::langFileString() + quoted(name) +
                          LanguageModule::langNotAdded());
    Module1::MyFound = true;
}

void WindowAttachments::ListboxAnlagen_DropObject(const QMimeData *data) {
    if (!data)
        return;
    // Asked before the URLs, because such a drag may carry both. Promised files are written
    // straight into the folder and do not pass through SaveNewAnlage().
    if (filePromises::promisedFilesAvailable(data)) {
        QString folderReason;
        // The folder's own reason is kept for the loop below, where it replaces the reason of each
        // failed file if there was no destination.
        const std::optional<QString> destination = GetAttachmentFolder(&folderReason);
        if (Module1::VertragID < 1) {
            SystemBeep::beep();
            Module1::ShowInfoLine(LanguageModule::langNoContractSelected());
            return;
        }
        // A folder that cannot be made fails each file, for the folder's reason.
        const QList<filePromises::Written> written = filePromises::promisedFilesAtDestination(
            data,
            destination.value_or(
                AttachmentFiles::contractFolder(Module1::VertragID, false).value_or(QString())));
        for (const filePromises::Written &file : written) {
            // A taken or unsafe name gets only a line in the status line. A failed file is also
            // noted for the message that follows the loop.
            switch (file.status) {
                case filePromises::Written::Status::Written:
                    appendRow(file.name, file.path);
                    break;
                case filePromises::Written::Status::Taken:
                    Module1::ShowInfoLine(LanguageModule::langFileString() + quoted(file.name) +
                                          LanguageModule::langNotAdded());
                    break;
                case filePromises::Written::Status::Unsafe:
                    Module1::ShowInfoLine(LanguageModule::langAttachmentNotSaved() + file.name);
                    break;
                case filePromises::Written::Status::Failed:
                    noteNotSaved(file.name, destination ? file.reason : folderReason);
                    break;
            }
        }
        reportNotSaved();
        return;
    }
    const QList<QUrl> urls = data->urls();
    // The first URL decides for the whole drop: if it is not a local file, nothing is added. Later
    // URLs that are not local are merely left out.
    if (urls.isEmpty() || !urls.constFirst().isLocalFile())
        return;
    QStringList files;
    for (const QUrl &url : urls)
        if (url.isLocalFile())
            files << url.toLocalFile();
    // Collected once for the whole drop; DropElement() adds each saved name, so a second file of
    // the same name within one drop is refused too.
    QSet<QString> listed = listedNames();
    // What the latest file did stays in the info line; a refused item after it changes nothing.
    bool added = false;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString &file = files.at(i);
        const bool last = i == files.size() - 1;
        // Asked before isFolder(), so that an application that is itself a folder gets the message
        // about applications.
        if (AttachmentFiles::isApplication(file)) {
            Dialogs::showMessage(LanguageModule::langDropApp());
        } else if (AttachmentFiles::isFolder(file)) {
            Dialogs::showMessage(LanguageModule::langDropFolder());
        } else {
            added = DropElement(file, listed, last);
            // DropElement() has already set the info line for this file, so the step after the
            // refusals is skipped.
            continue;
        }
        // With a.pdf followed by a folder, the line goes on saying that a file was added. With a
        // folder alone, it returns to the summary.
        if (last && !added)
            CheckListboxAnlagen();
    }
    reportNotSaved();
}

// Adds one dropped file and returns whether a row was added. The name is compared with the listed
// ones first, which saves a copy attempt. A file that lies in the folder without being listed is
// caught afterwards by the NameTaken outcome, with the same refusal.
bool WindowAttachments::DropElement(const QString &path, QSet<QString> &listed, bool last) {
    const int before = m_rows->rowCount();
    const QString name = QFileInfo(path).fileName();
    if (before > 0 && listed.contains(name.toCaseFolded())) {
        refuseDuplicate(name);
    } else {
        const AttachmentFiles::Saved saved = SaveNewAnlage(path);
        switch (saved.outcome) {
            case AttachmentFiles::SaveOutcome::Saved:
                appendRow(name, saved.copyPath);
                listed.insert(name.toCaseFolded());
                break;
            case AttachmentFiles::SaveOutcome::NameTaken:
                refuseDuplicate(name);
                break;
            case AttachmentFiles::SaveOutcome::NoContract:
                SystemBeep::beep();
                Module1::ShowInfoLine(LanguageModule::langNoContractSelected());
                break;
            case AttachmentFiles::SaveOutcome::Failed:
                // SaveNewAnlage() has already noted the failure; the drop handler reports it at
                // its end.
                break;
        }
    }
    Module1::MyFound = false;
    if (m_rows->rowCount() > 0)
        selectFirstRow();
    // Taken from the row count and not from the outcome: 4 rows before and 5 after means one file
    // was added.
    const bool added = m_rows->rowCount() > before;
    if (added)
        m_info->setText(QString::number(m_rows->rowCount() - before) +
                        LanguageModule::langFilesAdded());
    else if (last)
        CheckListboxAnlagen();
    return added;
}

// The list's handlers

int WindowAttachments::currentRow() const {
    // The current row counts only if it is also selected, as the two can differ after a click with
    // Ctrl. If row 5 is current but only rows 4 and 2 are selected, the result is 2; with nothing
    // selected it is -1.
    const QModelIndex current = m_list->selectionModel()->currentIndex();
    if (current.isValid() && m_list->selectionModel()->isRowSelected(current.row()))
        return current.row();
    const QModelIndexList selected = m_list->selectionModel()->selectedRows();
    int lowest = -1;
    // The selection does not promise an order, so the lowest row is searched for instead of taking
    // the first.
    for (const QModelIndex &index : selected)
        if (lowest < 0 || index.row() < lowest)
            lowest = index.row();
    return lowest;
}

// Gives an empty path for a row outside the list, so a row number of -1 does no harm here.
QString WindowAttachments::rowPath(int row) const {
    if (row < 0 || row >= m_rows->rowCount())
        return QString();
    return m_rows->item(row)->data(PathRole).toString();
}

void WindowAttachments::ListboxAnlagen_CellClick(int row) {
    Module1::SelectedLine = row;
}

// With nothing selected the selected line becomes -1, while the current attachment keeps the last
// name.
void WindowAttachments::ListboxAnlagen_Change() {
    const int row = currentRow();
    Module1::SelectedLine = row;
    if (row >= 0)
        Module1::CurrentAttachment = m_rows->item(row)->text();
}

void WindowAttachments::ListboxAnlagen_DoubleClick() {
    const int row = currentRow();
    if (row < 0)
        return;
    Module1::SelectedLine = row;
    // The stored path is checked against the contract's folder before anything is opened. An empty
    // answer ends the action without a message.
    const QString path = AttachmentFiles::insideContractFolder(rowPath(row), Module1::VertragID);
    if (path.isEmpty())
        return;
    if (refusedApplication(path))
        return;
    Module1::ShowInfoLine(LanguageModule::langLunchSelectedElemet() +
                          platform::shownFileName(QDir::toNativeSeparators(path)));
    Module1::OpenOwnFile(path);
}

// A true result means that the user has been told and the caller must not open the file. The
// button in the preview window asks here too.
bool WindowAttachments::refusedApplication(const QString &path) {
    // What came in with a restore or by hand is no drop: an application still does not start.
    if (!AttachmentFiles::isApplication(path))
        return false;
    SystemBeep::beep();
    Dialogs::showMessage(Texts::fillXX(LanguageModule::langOpenApp(),
                                       platform::shownFileName(QFileInfo(path).fileName())));
    return true;
}

// True means the table must not see the key. In an empty list, or with nothing selected, that
// holds for every key. After a deletion the key still goes on to the table.
bool WindowAttachments::ListboxAnlagen_KeyDown(int key) {
    if (m_rows->rowCount() == 0 || !m_list->selectionModel()->hasSelection())
        return true;
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
        DeleteLineAttachment();
        return false;
    }
    if (key == Qt::Key_Space) {
        StartPreview();
        // The table would make the current row the only selected one.
        return true;
    }
    return false;
}

// Makes a new menu for each request and leaves its disposal to the caller; the parent owns it
// until then.
QMenu *WindowAttachments::ListboxAnlagen_ConstructContextualMenu(QWidget *parent) {
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("AttachmentsMenu"));
    QAction *rename = menu->addAction(QIcon(Edit20()), LanguageModule::langRename());
    rename->setObjectName(QStringLiteral("Rename"));
    connect(rename, &QAction::triggered, this, &WindowAttachments::RenameAttachment);
    return menu;
}

void WindowAttachments::RenameAttachment() {
    const int row = currentRow();
    if (row < 0)
        return;
    // Without an existing folder there is nothing to rename, so the editor does not even open.
    const std::optional<QString> folder = AttachmentFiles::contractFolder(Module1::VertragID, false);
    if (!folder || !QFileInfo(*folder).isDir())
        return;
    QStandardItem *cell = m_rows->item(row);
    // The old path is kept apart because the editor overwrites the cell's text. The rename at the
    // end starts from this path.
    OldAttachmentFIleName = rowPath(row);
    Module1::SelectedLine = row;
    Module1::CurrentAttachment = cell->text();
    // AttachmentsList::closeEditor() reads this row to tell which cell was edited, so it has to be
    // set before the editor opens.
    m_editRow = row;
    // Has to come before edit(), which opens no editor for a cell that is not editable.
    cell->setEditable(true);
    m_list->edit(cell->index());
}

// Second half of a rename, run when the editor closes. The cell already shows the typed name while
// the file still has the old one, and the outcome decides which of them stays.
void WindowAttachments::ListboxAnlagen_CellLostFocus(int row) {
    if (row < 0 || row >= m_rows->rowCount())
        return;
    QStandardItem *cell = m_rows->item(row);
    // A cell that is not editable has no rename under way, so a repeated call for the same row
    // ends here.
    if (!cell->isEditable())
        return;
    cell->setEditable(false);
    m_editRow = -1;
    const QString typed = cell->text();
    const QString oldName = platform::shownFileName(QFileInfo(OldAttachmentFIleName).fileName());
    const AttachmentFiles::Renamed renamed =
        AttachmentFiles::renameAttachment(OldAttachmentFIleName, typed, Module1::VertragID);
    switch (renamed.outcome) {
        case AttachmentFiles::RenameOutcome::Renamed:
            // The row's path has to follow the file, or the next open, delete or rename would look
            // for the old name.
            cell->setData(renamed.newPath, PathRole);
            Module1::CurrentAttachment = typed;
            return;
        case AttachmentFiles::RenameOutcome::Unchanged:
            return;
        case AttachmentFiles::RenameOutcome::Unsafe:
        case AttachmentFiles::RenameOutcome::Taken:
        case AttachmentFiles::RenameOutcome::Failed:
            // The file kept its name, so the cell goes back to it. The status line names what was
            // typed.
            cell->setText(oldName);
            SystemBeep::beep();
            Module1::ShowInfoLine(LanguageModule::langAttachmentNotRenamed() + typed);
            return;
    }
}

void WindowAttachments::ListboxAnlagen_MouseExit() {
    if (!myAttachedWindow)
        return;
    // The bubble fades out by itself after Hide(); deleting its owner next does not cut that
    // short.
    myAttachedWindow->Hide();
    delete myAttachedWindow;
}

// Asks once for all selected rows and then deletes file by file. A row leaves the list only when
// its file is gone.
void WindowAttachments::DeleteLineAttachment() {
    const QModelIndexList selected = m_list->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const int n = int(selected.size());
    Module1::MySelectedLines = n;
    Dialogs::Question question;
    question.title = LanguageModule::langDeleteLineDialogString();
    question.text = n == 1 ? LanguageModule::langInfoTextBeforeString()
                           : LanguageModule::langInfoTextBeforeStringMany1() + QString::number(n) +
                                 LanguageModule::langInfoTextBeforeStringMany2();
    question.detail = Module1::CurrentAttachment;
    question.defaultAnswer = Dialogs::Answer::Yes;
    question.yesText = LanguageModule::langYesDialog();
    question.noText = LanguageModule::langNoDialog();
    question.icon = Dialogs::Question::Icon::Question;
    if (Dialogs::ask(question) != Dialogs::Answer::Yes)
        return;
    int removed = 0;
    QStringList kept;
    // Runs from the last row up, because removing a row shifts those below it. With rows 1 and 2
    // selected, removing 1 first would move 2 into its place, and the loop would step over it.
    for (int row = m_rows->rowCount() - 1; row >= 0; --row) {
        if (!m_list->selectionModel()->isRowSelected(row))
            continue;
        // Read before the row is removed, since the messages still need it.
        const QString name = m_rows->item(row)->text();
        switch (DeleteAnlage(rowPath(row), name)) {
            case AttachmentFiles::DeleteOutcome::Deleted:
            // A file that was already missing counts as removed, as its row no longer stands for
            // anything.
            case AttachmentFiles::DeleteOutcome::Missing:
                m_rows->removeRow(row);
                ++removed;
                break;
            case AttachmentFiles::DeleteOutcome::Outside:
            case AttachmentFiles::DeleteOutcome::Failed:
                // The loop runs upwards, so putting each name in front restores the order of the
                // list.
                kept.prepend(name);
                break;
        }
    }
    Module1::ShowInfoLine(QString::number(removed) + LanguageModule::langInfoTextAfterString());
    for (const QString &name : kept)
        Module1::ShowInfoLine(
            QString(LanguageModule::langAttachmentNotDeleted()).replace(QLatin1String("XX"), name));
    // The rows and the folder's size have both changed, so the summary is made again.
    CheckListboxAnlagen();
}

// Previews the current row, or all selected rows if there are at least two. Rows go in by their
// order in the list, not by the order of the clicks.
void WindowAttachments::StartPreview() {
    const int row = currentRow();
    if (row < 0)
        return;
    Module1::SelectedLine = row;
    Module1::QLFile = rowPath(row);
    Module1::ShowInfoLine(LanguageModule::langStartQuickLook() +
                          platform::shownFileName(Module1::QLFile));
    p.reset();
    // A new panel for each preview. An open preview window holds its own share of the earlier one
    // and keeps showing it until showPanel() hands over this one.
    p = std::make_shared<MyPreviewPanel>();
    const qint64 id = Module1::VertragID;
    if (m_list->selectionModel()->selectedRows().size() < 2) {
        // If the file cannot be loaded, no window opens, and one that is already open stays as it
        // is.
        if (!p->LoadSingleFile(AttachmentFiles::insideContractFolder(Module1::QLFile, id, false)))
            return;
    } else {
        for (int i = 0; i < m_rows->rowCount(); ++i) {
            if (!m_list->selectionModel()->isRowSelected(i))
                continue;
            const QString path = AttachmentFiles::insideContractFolder(rowPath(i), id, false);
            // Files for which the folder check gives no path are left out, so the panel may hold
            // fewer files than there are selected rows.
            if (!path.isEmpty())
                p->files.append(path);
        }
    }
    // The same window is used again if it is still open, and it starts at the first file.
    PreviewWindow::instance()->showPanel(p);
}
