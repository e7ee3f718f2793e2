#pragma once

#include <QMainWindow>
#include <QStandardItemModel>
#include <optional>

#include "controls/ARListBox.h"
#include "mainwindow/SingleWindow.h"

class InfoStrip;
class QLabel;
class QPushButton;
class QTimer;
class SegmentedButtons;
class WindowKategorien;

// The categories list: the name as text, the kat_id as text in Qt::UserRole, never re-sorted.
// The text colour goes by the row's parity, selected or not.
class KategorienModel : public QStandardItemModel {
    Q_OBJECT
public:
    using QStandardItemModel::QStandardItemModel;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

// The list of the categories window: its editor opens only from code, a press takes the row's
// values before the view selects, and the end of every edit reaches the window once.
class KategorienList : public ARListBox {
    Q_OBJECT
public:
    KategorienList(WindowKategorien *window, QWidget *parent);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    WindowKategorien *m_window;
};

// The categories window: lists the categories, adds one and names it in place, renames and
// deletes one that no contract uses. Results go to the main window's status line, or to its own
// InfoLine while there is no main window; that line also shows the segments' help.
class WindowKategorien : public QMainWindow {
    Q_OBJECT
public:
    static WindowKategorien *instance() { return SingleWindow<WindowKategorien>::instance(); }
    static WindowKategorien *existing() { return SingleWindow<WindowKategorien>::existing(); }
    void Show() { showInFront(this); }

    static constexpr int ContentWidth = 288;
    static constexpr int ContentHeight = 418;

    // The name a row had before in-place editing began; one value for every window.
    static inline QString SelCat;

    ARListBox *arlKategorien() const { return m_list; }
    QPushButton *PushButton1() const { return m_close; }
    SegmentedButtons *SegmentedControl1() const { return m_segments; }
    InfoStrip *cvInfoLine() const { return m_strip; }
    QLabel *InfoLine() const { return m_info; }
    KategorienModel *rows() const { return m_rows; }

    // Handlers of the controls
    void arlKategorien_DoubleClick();
    void arlKategorien_CellClick(int row);
    void arlKategorien_Change();
    // False: the key goes on to the list.
    bool arlKategorien_KeyDown(int key);
    void arlKategorien_CellLostFocus(int row);
    void PushButton1_Action();
    void SegmentedControl1_Action(int segment);
    void SegmentedControl1_MouseMove(int x, int y);
    void SegmentedControl1_MouseExit();
    void SegmentedControl1_Open();

    // The store
    void LoadKategorien();
    // The new category's id, or nothing when the insert failed.
    std::optional<qint64> Add2Kategorie(const QString &name);
    void DeleteKategorie(const QString &name, const QString &id);
    void ChangeCategoryName(qint64 id, const QString &name);
    // Whether contracts use the category; nothing when the count could not be read.
    std::optional<bool> CheckCatRelations(qint64 id);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class SingleWindow<WindowKategorien>;
    WindowKategorien();
    void Open();
    // Takes row r's values: Module1::SelectedLine, Module1::KategorieID and SelCat.
    void takeRow(int row);
    // Takes the row's values and opens its in-place editor; nothing when there is no row r.
    void editRow(qint64 row);
    int selectedRow() const;
    void showResult(const QString &text);

    KategorienList *m_list = nullptr;
    KategorienModel *m_rows = nullptr;
    SegmentedButtons *m_segments = nullptr;
    QPushButton *m_close = nullptr;
    InfoStrip *m_strip = nullptr;
    QLabel *m_info = nullptr;
    QTimer *m_infoTimer = nullptr;
};
