#pragma once

#include <QDialog>
#include <QPointer>
#include <QTableView>

#include "controls/ARListBox.h"
#include "core/ModuleCSV.h"
#include "importexport/CsvExportFile.h"
#include "importexport/ExportRows.h"
#include "mainwindow/SingleWindow.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
class QStandardItemModel;
class wExport;

namespace platform {
class LongWork;
}

namespace ModuleCSV {
// The list whose rows the export writes; owned by the window that handed it over.
inline QPointer<QTableView> LBExport;
}  // namespace ModuleCSV

// A hidden list that carries the data of an export.
class ExportList : public QTableView {
    Q_OBJECT
public:
    explicit ExportList(QWidget *parent = nullptr);
    ExportRows *rows() const { return m_rows; }

private:
    ExportRows *m_rows;
};

// One of the dialog's two field lists: one column, the heading of a source column as text and
// its index as tag (Qt::UserRole). Its mouse, selection and drag events go to the dialog.
class ExportFieldList : public ARListBox {
    Q_OBJECT
public:
    ExportFieldList(wExport *dialog, const QString &name);
    QStandardItemModel *rows() const { return m_rows; }
    int count() const;
    QString text(int row) const;
    int tag(int row) const;
    void appendField(const QString &text, qint64 tag);
    // The one selected row, or -1.
    int selectedRow() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    wExport *m_dialog;
    QStandardItemModel *m_rows;
};

// The CSV export dialog: the columns of a handed-over list offered as fields, the separator,
// qualifier and heading choices, and the Export button that writes the file.
class wExport : public QDialog {
    Q_OBJECT
public:
    static wExport *instance() { return SingleWindow<wExport>::instance(); }
    static wExport *existing() { return SingleWindow<wExport>::existing(); }
    // How every window opens the export of one of its lists: the proposed file name (empty:
    // the product name), the list to write, the dialog shown and its fields filled from the
    // list. An open dialog first forgets the fields of its earlier list.
    static wExport *openWith(QTableView *list, const QString &baseName);

    void Show() { showInFront(this); }

    ExportFieldList *lbAvailableFields() const { return m_available; }
    ExportFieldList *lbExportFields() const { return m_export; }
    QPushButton *pbMoveAllFields() const { return m_moveAll; }
    QPushButton *pbRemoveFields() const { return m_removeAll; }
    QLabel *InfoLine() const { return m_info; }
    QCheckBox *CheckBoxHeadline() const { return m_headline; }
    QComboBox *PopupMenuTF() const { return m_qualifier; }
    QLineEdit *tfFS() const { return m_ownSeparator; }
    QLabel *LabelFS() const { return m_ownSeparatorLabel; }
    QComboBox *PopupMenuFS() const { return m_separator; }
    QPushButton *pbExport() const { return m_exportButton; }
    QPushButton *pbCancel() const { return m_cancel; }
    ExportList *LBtoExport() const { return m_data; }

    // Appends one field per column of the source: its heading as text, its index as tag.
    void GetFieldsFromListbox(QTableView *source, ExportFieldList *target);
    void MoveAllFields();
    void HideFS(bool visible);
    void SaveAsCSV(QTableView *list, ExportFieldList *fields);
    // Writes the file beside `path` and renames it over it once whole: a failure or a kill
    // leaves the file it replaces as it was. "" when written, else why not. With a work, the rows
    // are written in slices between the events of the windows (the model lives on the main
    // thread) under a progress dialog over the parent; Cancel leaves no file.
    static QString writeFile(const QString &path, const QAbstractItemModel &model,
                             const QList<int> &columns, const CsvExportFile::Options &options,
                             const QString &headingLine, platform::LongWork *work = nullptr,
                             QWidget *parent = nullptr);
    void MakeHeadLineForOutput(QTableView *list);

    // The field-list events, raised by the lists.
    void CellClick(ExportFieldList *list, int row);
    void Change(ExportFieldList *list);
    void MouseExit();
    // Starts a drag of the row: sets which list the drag started in and gives the drag data
    // (the heading as text, and which list of this dialog it came from).
    QMimeData *DragRow(ExportFieldList *list, int row);
    QPixmap dragPicture(ExportFieldList *list, int row) const;
    void DragOver(ExportFieldList *list, const QPoint &pos);
    // Whether the data was dragged out of one of this dialog's field lists.
    bool isOwnDrag(const QMimeData *data, const QObject *source) const;
    void DropObject(ExportFieldList *list, const QMimeData *data, const QPoint &pos);

    int mCurrentColumn = 0;
    int mNewRow = 0;
    bool SameAvailableLB = false;
    bool SameExportLB = false;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    friend class SingleWindow<wExport>;
    wExport();
    void Open() {}
    void PopupMenuFS_Change(int index);
    void PopupMenuTF_Change(int index);
    void pbExport_Action();
    void pbRemoveFields_Action();
    void showChoicesOfTheRun();
    QString ownToken(const ExportFieldList *list) const;

    ExportFieldList *m_available = nullptr;
    ExportFieldList *m_export = nullptr;
    QPushButton *m_moveAll = nullptr;
    QPushButton *m_removeAll = nullptr;
    QLabel *m_info = nullptr;
    QGroupBox *m_group = nullptr;
    QCheckBox *m_headline = nullptr;
    QComboBox *m_qualifier = nullptr;
    QLineEdit *m_ownSeparator = nullptr;
    QLabel *m_ownSeparatorLabel = nullptr;
    QComboBox *m_separator = nullptr;
    QPushButton *m_exportButton = nullptr;
    QPushButton *m_cancel = nullptr;
    ExportList *m_data = nullptr;
    QMetaObject::Connection m_listGone;
};

namespace Module1 {
// Fills the export dialog's data list with every contract, inactive ones included, ordered by
// name, under 16 headings, and makes it the list to export. A failed connection check leaves
// the list and the list to export as they were (NotConnected); a read that fails leaves the list
// empty and no list to export, and shows the database's message (ReadFailed).
enum class ExportListFill { Filled, NotConnected, ReadFailed };
ExportListFill VertragsDetailsToListBox();
}  // namespace Module1
