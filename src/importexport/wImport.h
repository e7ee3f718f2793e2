#pragma once

#include <QHash>
#include <QMainWindow>

#include "controls/ARListBox.h"
#include "importexport/CsvImportReader.h"
#include "mainwindow/SingleWindow.h"

class QLabel;
class QListWidget;
class QMimeData;
class QPushButton;
class QStandardItemModel;
class SmallSplitter;
class wImport;

// One of the two lists of the column assignment window. Rows carry their raw-list column index
// as tag (Qt::UserRole): on the row in the available list, on the second cell in the import-field
// list. Presses, drags and drops go to the window.
class CsvAssignList : public ARListBoxCSVImport {
    Q_OBJECT
public:
    CsvAssignList(wImport *window, int columns, QWidget *parent);
    QStandardItemModel *rows() const { return m_rows; }
    int count() const;
    // The one selected row, or -1.
    int selectedRow() const;
    void selectRow(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    wImport *m_window;
    QStandardItemModel *m_rows;
};

// The second window of the CSV import: the file's columns are assigned to the sixteen contract
// fields by drag and drop.
class wImport : public QMainWindow {
    Q_OBJECT
public:
    static wImport *instance() { return SingleWindow<wImport>::instance(); }
    static wImport *existing() { return SingleWindow<wImport>::existing(); }
    void Show() { showInFront(this); }

    // The MIME type of a row dragged out of one of the two lists: "<column index>;<list name>".
    static const QString FieldMimeType;

    CsvAssignList *lbAvFieldsImport() const { return m_available; }
    CsvAssignList *lbImportFields() const { return m_fields; }
    QLabel *InfoLine() const { return m_info; }
    QLabel *LabelAvailableFieldsImport() const { return m_availableLabel; }
    QLabel *LabelImportFields() const { return m_fieldsLabel; }
    QPushButton *pbCSVImport() const { return m_preview; }
    QPushButton *pbCancel() const { return m_cancel; }
    QListWidget *LBtoImport() const { return m_names; }
    SmallSplitter *SmallSplitter1() const { return m_splitter; }
    QPushButton *pbMoveAllFieldsImport() const { return m_moveAll; }
    QPushButton *pbRemoveFieldsImport() const { return m_removeAll; }
    QLabel *LabelAFCount() const { return m_availableCount; }
    QLabel *LabelIFCount() const { return m_fieldsCount; }

    // The file window's start: the three lists emptied, the field names written, then filled.
    void startAssignment(const QStringList &fieldNames);
    // One available row per column of the raw table, the fields from LBtoImport, the counts and
    // the assign-all button.
    void GetFieldsFromListbox();
    void MoveAllFields();
    // The count of fields without a column, and of the assigned columns' cells that their
    // fields cannot read.
    void CalcFCountString();
    // Field i's assigned raw-list column, or -1 while the field has none; one per field row.
    QList<int> assignedColumns() const;

    // The list events.
    void CellClick(CsvAssignList *list, int row, int column);
    QMimeData *DragRow(CsvAssignList *list, int row);
    QPixmap dragPicture(CsvAssignList *list, const QString &text) const;
    void DragOver(CsvAssignList *list, const QPoint &pos);
    void DropObject(CsvAssignList *list, const QMimeData *data);

    int mNewRow = 0;
    int mCurrentColumn = 0;
    int mNewColumn = 0;
    bool SameExportLB = false;
    bool SameAvailableLB = false;
    QString FCountString;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class SingleWindow<wImport>;
    wImport();
    void Open() {}
    void pbRemoveFieldsImport_Action();
    void pbCSVImport_Action();
    // Why assign-all is disabled: no columns, or not one per import field.
    QString assignAllRefused() const;
    // The cells of the assigned columns that their fields cannot read; -1 when the user stopped
    // the count. Each column is read once per kind of field, on a worker.
    int unreadableCells();

    CsvAssignList *m_available = nullptr;
    CsvAssignList *m_fields = nullptr;
    QLabel *m_info = nullptr;
    QLabel *m_availableLabel = nullptr;
    QLabel *m_fieldsLabel = nullptr;
    QPushButton *m_preview = nullptr;
    QPushButton *m_cancel = nullptr;
    QListWidget *m_names = nullptr;
    SmallSplitter *m_splitter = nullptr;
    QPushButton *m_moveAll = nullptr;
    QPushButton *m_removeAll = nullptr;
    QLabel *m_availableCount = nullptr;
    QLabel *m_fieldsCount = nullptr;
    // The serial of the raw table counted, and its unreadable cells by column and kind of field.
    quint64 m_counted = 0;
    QHash<std::pair<int, int>, int> m_unreadable;
};
