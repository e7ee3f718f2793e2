#pragma once

#include <QMainWindow>

#include "mainwindow/SingleWindow.h"

class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// The editor of the two mail templates. Every change of an area is stored at once, the filling
// when the window is made included. A plain window with a fixed 600 x 502 content area; it is
// not listed in the Window menu.
class wNotify : public QMainWindow {
    Q_OBJECT
public:
    static wNotify *instance() { return SingleWindow<wNotify>::instance(); }
    static wNotify *existing() { return SingleWindow<wNotify>::existing(); }
    void Show() { showInFront(this); }

    static constexpr int ContentWidth = 600;
    static constexpr int ContentHeight = 502;

    QPushButton *pbClose = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QPushButton *bbKDNr = nullptr;
    QPushButton *bbVertragsNr = nullptr;
    QPushButton *bbVertrag = nullptr;
    QPushButton *bbYourAddress = nullptr;
    QTabWidget *TabPanelContract = nullptr;
    QPlainTextEdit *taChange = nullptr;
    QPlainTextEdit *taTermination = nullptr;

    void pbClose_Action();
    // Puts the placeholder into the area of the selected tab, over its selection.
    void insertPlaceholder(const QString &placeholder);
    void taChange_Open();
    void taTermination_Open();
    void taChange_TextChange();
    void taTermination_TextChange();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    friend class SingleWindow<wNotify>;
    wNotify();
    void Open() {}
    // The areas stand at window coordinates; their tab pages know theirs only once laid out.
    void placeAreas();
};
