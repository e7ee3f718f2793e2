#pragma once

#include <QMainWindow>

#include "importexport/CsvImportContracts.h"
#include "importexport/CsvImportReader.h"
#include "mainwindow/SingleWindow.h"

class ARListBoxCSVFit;
class CsvTableModel;
class QPushButton;

// The last window of the CSV import: the raw rows rearranged into the sixteen contract fields,
// and the import that writes them.
class wCSVPreview : public QMainWindow {
    Q_OBJECT
public:
    static wCSVPreview *instance() { return SingleWindow<wCSVPreview>::instance(); }
    static wCSVPreview *existing() { return SingleWindow<wCSVPreview>::existing(); }
    void Show() { showInFront(this); }

    ARListBoxCSVFit *LBImport() const { return m_list; }
    QPushButton *PushButtonImport() const { return m_import; }
    QPushButton *PushButtonCancel() const { return m_cancel; }
    // One column per heading, the import fields in their order; each row of the raw table gives
    // a row whose cell j comes from the raw column columns[j] ("" for -1 or a column the raw
    // table lacks). A cell that its field cannot read is marked, with the reason as tooltip.
    // The rows stay as they were read until the next call, also when the file window reads
    // again; they share the raw table's text. The opener fits the columns once, after it, with
    // fitList.
    void CSVPreview(const QStringList &headings, const QList<int> &columns);
    // Fits the list's columns to its rows on a worker, the windows alive, with a progress dialog
    // after half a second; false when the user cancelled it, the widths unchanged.
    bool fitList();
    // Writes the rows, tells the user, closes the import windows and reloads the main window.
    // The rows are written in slices between the windows' events, with a progress dialog after
    // half a second; its Cancel writes nothing and leaves the windows open. The closing message
    // counts the cells left empty because their field could not read them, naming the first
    // with their lines in the file.
    void ImportData();

    qint64 NewKatID = 0;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class SingleWindow<wCSVPreview>;
    wCSVPreview();
    void Open() {}
    // The cells left empty, counted, the first with their lines.
    QString leftEmpty(const CsvImport::Outcome &outcome) const;

    // The user's formats, as the import reads the cells.
    const CsvImport::ValueRules m_rules;
    CsvTable m_raw;
    ARListBoxCSVFit *m_list = nullptr;
    CsvTableModel *m_model = nullptr;
    QPushButton *m_import = nullptr;
    QPushButton *m_cancel = nullptr;
};
