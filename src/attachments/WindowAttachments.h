#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QStandardItemModel>
#include <memory>
#include <optional>

#include "attachments/AttachedWindow.h"
#include "controls/ARListBox.h"
#include "core/AttachmentFiles.h"
#include "mainwindow/SingleWindow.h"

class InfoStrip;
class MyPreviewPanel;
class QMenu;
class QMimeData;
class SegmentedButtons;
class StatusLabel;
class WindowAttachments;

// The rows of the attachments list: the file's name in column 0, its full path as the cell tag
// of column 0 (PathRole). Refilled with one reset.
class AttachmentRows : public QStandardItemModel {
    Q_OBJECT
public:
    using QStandardItemModel::QStandardItemModel;
    void replaceRows(const QList<AttachmentFiles::Entry> &entries);
};

// The list: keys before the base class, drops, the context menu and the end of an edit.
class AttachmentsList : public ARListBox {
    Q_OBJECT
public:
    AttachmentsList(WindowAttachments *window, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    WindowAttachments *m_window;
};

// The files attached to the selected contract (Module1::VertragID): listed from its folder,
// added by the open dialog or by drops, opened, renamed, deleted and previewed.
class WindowAttachments : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int PathRole = Qt::UserRole;
    static constexpr int ContentWidth = 322;
    static constexpr int ContentHeight = 400;

    static WindowAttachments *instance() { return SingleWindow<WindowAttachments>::instance(); }
    static WindowAttachments *existing() { return SingleWindow<WindowAttachments>::existing(); }
    void Show() { showInFront(this); }

    ARListBox *ListboxAnlagen() const { return m_list; }
    AttachmentRows *rows() const { return m_rows; }
    StatusLabel *InfoLine() const { return m_info; }
    SegmentedButtons *SegmentedControlPlusMinus() const { return m_segments; }
    AttachedWindow *attachedWindow() const { return myAttachedWindow; }
    std::shared_ptr<MyPreviewPanel> previewPanel() const { return p; }

    // Folder and list
    // The contract's folder, made when missing; nothing, with the reason, when that fails.
    std::optional<QString> GetAttachmentFolder(QString *reason = nullptr);
    Q_INVOKABLE void GetAnlagen();
    void CheckListboxAnlagen();
    AttachmentFiles::Saved SaveNewAnlage(const QString &source);
    AttachmentFiles::DeleteOutcome DeleteAnlage(const QString &storedPath, const QString &name);

    // Adding
    void SegmentedControlPlusMinus_Action(int segment);
    void SegmentedControlPlusMinus_MouseMove(int x, int y);
    void SegmentedControlPlusMinus_MouseExit();
    void AddByDialog();
    void ListboxAnlagen_DropObject(const QMimeData *data);

    // The list's own handlers
    void ListboxAnlagen_CellClick(int row);
    void ListboxAnlagen_Change();
    void ListboxAnlagen_DoubleClick();
    // An application (a desktop entry or an executable) is not handed to the desktop, as a drop
    // refuses it: its message instead, and true. The preview's Open button asks the same.
    static bool refusedApplication(const QString &path);
    // True: the key is consumed.
    bool ListboxAnlagen_KeyDown(int key);
    // A fresh menu with its one item "Rename".
    QMenu *ListboxAnlagen_ConstructContextualMenu(QWidget *parent);
    void ListboxAnlagen_CellLostFocus(int row);
    void ListboxAnlagen_MouseExit();
    void DeleteLineAttachment();
    void RenameAttachment();
    void StartPreview();

    // The list's current row (the current index, else the lowest selected row), or -1.
    int currentRow() const;
    QString rowPath(int row) const;
    int editedRow() const { return m_editRow; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    friend class SingleWindow<WindowAttachments>;
    WindowAttachments();
    void Open();
    void showSummary(std::optional<qint64> bytes);
    void appendRow(const QString &name, const QString &path);
    void selectFirstRow();
    void refuseDuplicate(const QString &fileName);
    // A file an add could not save: told in the main window's status line at once, and in this
    // window with the reason once the add is done (reportNotSaved).
    void noteNotSaved(const QString &name, const QString &reason);
    void reportNotSaved();
    // One dropped file; `last` tells whether the drop ends with it, so the folder is measured
    // once per drop. True when the file was added.
    bool DropElement(const QString &path, QSet<QString> &listed, bool last);
    QSet<QString> listedNames() const;

    AttachmentsList *m_list = nullptr;
    AttachmentRows *m_rows = nullptr;
    SegmentedButtons *m_segments = nullptr;
    InfoStrip *m_strip = nullptr;
    StatusLabel *m_info = nullptr;
    std::shared_ptr<MyPreviewPanel> p;
    QString OldAttachmentFIleName;
    QPointer<AttachedWindow> myAttachedWindow;
    int m_editRow = -1;
    QList<std::pair<QString, QString>> m_notSaved;  // name and reason
};
