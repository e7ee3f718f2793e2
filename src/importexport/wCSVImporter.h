#pragma once

#include <QLabel>
#include <QMainWindow>

#include "mainwindow/SingleWindow.h"

class ARListBoxCSVFit;
class CsvTableModel;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTimer;
class wCSVImporter;

// The drop well of the file window: takes a dragged file or opens a chooser on a press; what it
// takes is decided by the window.
class CsvImageWell : public QLabel {
    Q_OBJECT
public:
    CsvImageWell(wCSVImporter *window, QWidget *parent);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    wCSVImporter *m_window;
};

// The first window of the CSV import: takes the file, shows its raw contents with the chosen
// separator and qualifier, and hands its columns to the column assignment.
class wCSVImporter : public QMainWindow {
    Q_OBJECT
public:
    static wCSVImporter *instance() { return SingleWindow<wCSVImporter>::instance(); }
    static wCSVImporter *existing() { return SingleWindow<wCSVImporter>::existing(); }
    void Show() { showInFront(this); }

    CsvImageWell *ImageWell1() const { return m_well; }
    ARListBoxCSVFit *LBImport() const { return m_list; }
    QLineEdit *tfFilename() const { return m_fileName; }
    // Says under the file's name when its text was not UTF-8.
    QLabel *LabelFileEncoding() const { return m_encoding; }
    QGroupBox *GroupBox1() const { return m_group; }
    QCheckBox *CheckBoxHeadlineImport() const { return m_headline; }
    QComboBox *PopupMenuTFImport() const { return m_qualifier; }
    QLabel *LabelImportTF() const { return m_qualifierLabel; }
    QLineEdit *tfFS() const { return m_ownSeparator; }
    QLabel *LabelFSimport() const { return m_ownSeparatorLabel; }
    QLabel *LabelImportFields() const { return m_separatorLabel; }
    QComboBox *PopupMenuFSImport() const { return m_separator; }
    QPushButton *PushButtonImportCSV() const { return m_importButton; }
    QPushButton *PushButtonClose() const { return m_close; }

    // The well's events (a dragged file's local path, "" when the drag carries none).
    void ImageWell1_DragOver(const QString &file);
    void ImageWell1_DragExit();
    void ImageWell1_DropObject(const QString &file);
    void ImageWell1_MouseDown();

    // Reads the file into ModuleCSVImport::RawTable, shown by the list, and fits the list's
    // columns: on a worker, the windows alive, a progress dialog after half a second. False,
    // after one message box, when the file cannot be read or its text is refused; the table is
    // then empty. False too when the user cancels it: then no file is chosen any more.
    bool ReadCSV(const QString &file, ARListBoxCSVFit *list);
    // Reads the file again with the current options; typing an own separator waits this long
    // after the last change before it does, and "Import CSV" does not wait for it. False as
    // ReadCSV is.
    bool ReReadCSV();
    static constexpr int OwnSeparatorPause = 300;
    void HideFS(bool show);

    // Whether the file is of one of the import file types, by its name.
    static bool isImportFile(const QString &file);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class SingleWindow<wCSVImporter>;
    wCSVImporter();
    void Open();
    void takeFile(const QString &file);
    void CheckBoxHeadlineImport_Action(bool checked);
    void PopupMenuFSImport_Change(int row);
    void tfFS_TextChange(const QString &text);
    void PopupMenuTFImport_Change(int row);
    void PushButtonImportCSV_Action();

    CsvImageWell *m_well = nullptr;
    ARListBoxCSVFit *m_list = nullptr;
    CsvTableModel *m_model = nullptr;
    QLineEdit *m_fileName = nullptr;
    QLabel *m_encoding = nullptr;
    QGroupBox *m_group = nullptr;
    QCheckBox *m_headline = nullptr;
    QComboBox *m_qualifier = nullptr;
    QLabel *m_qualifierLabel = nullptr;
    QLineEdit *m_ownSeparator = nullptr;
    QLabel *m_ownSeparatorLabel = nullptr;
    QLabel *m_separatorLabel = nullptr;
    QComboBox *m_separator = nullptr;
    QPushButton *m_importButton = nullptr;
    QPushButton *m_close = nullptr;
    QTimer *m_ownSeparatorPause = nullptr;
};
