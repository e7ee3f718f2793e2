#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <optional>

#include "core/MainWindowHost.h"
#include "mainwindow/StandInWindows.h"

class ContDetails;
class ContMenu;
class QAction;
class QMouseEvent;
class QPainter;
class QScrollBar;
class QTimer;
class SmallSplitter;
class Toolbar1;
class myNSPopUpButtonMBSSort;

// A control that draws itself through its window's handlers and hands its mouse presses and
// drags to them. Without handlers it is transparent.
class Canvas : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    std::function<void(QPainter &g)> Paint;
    // True takes the press, so the drag events of this press come here.
    std::function<bool(QMouseEvent *event)> MouseDown;
    std::function<void(QMouseEvent *event)> MouseDrag;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};

// A one-line label of the status line: black text, light text in the dark appearance (asked at
// every paint). Plain text: an "&" shows as it is.
class StatusLabel : public QLabel {
    Q_OBJECT
public:
    explicit StatusLabel(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The main window: the contract list on the left and the open contract on the right, divided by
// a splitter, a status line along the bottom and the toolbar above. The window's content area
// is laid out 1063 x 852; every control keeps its anchored edges' distances when it resizes.
class Window2 : public QMainWindow, public MainWindowHost {
    Q_OBJECT
public:
    // The one main window, made and shown when none exists.
    static Window2 *instance() { return SingleWindow<Window2>::instance(); }
    // The main window when it exists, else nullptr.
    static Window2 *existing() { return SingleWindow<Window2>::existing(); }
    // Lets the core reach the main window (Module1::mainWindow()), making it when needed.
    static void registerAsMainWindow();

    // The dark appearance: the window palette's lightness below 50 %, unless a test decides.
    static bool isDarkAppearance();
    static void setDarkAppearanceOverride(std::optional<bool> dark);

    // Whether an opening window is made to fit the screen's free area, as the desktop places
    // windows (on by default; tests of the laid-out geometry on a small offscreen screen turn it
    // off).
    static void setKeepInsideScreen(bool keep);

    // Shows a window modally and returns when it has closed; tests answer it instead.
    using ModalRunner = std::function<void(QWidget *window)>;
    static void setModalRunner(ModalRunner runner);

    static constexpr int ContentWidth = 1063;
    static constexpr int ContentHeight = 852;
    // The height the details form needs.
    static constexpr int DetailsHeight = 827;
    static constexpr int DefaultListWidth = 445;

    // Control accessors: each looks its control up by name at every call; a missing control or
    // one of another class is a failure.
    Canvas *cvLeft() const;
    ContMenu *ContMenu1() const;
    Canvas *cvRight() const;
    ContDetails *ContDetails1() const;
    QScrollBar *ScrollBar1() const;
    QTimer *TimerInfoLine() const;
    SmallSplitter *SmallSplitter1() const;
    Canvas *cvInfoLine() const;
    QLabel *VertragsInfo() const;
    QLabel *InfoLine() const;
    Toolbar1 *Toolbar11() const;

    // The sort popup of the toolbar, once the window has opened.
    myNSPopUpButtonMBSSort *myPopUpSort() const;
    // Whether the window draws its own dark grey background (off in the dark appearance).
    bool hasOwnBackground() const { return m_ownBackground; }

    // Filter group of the list pane
    // Hiding refills the list while data is loaded, unless the caller has just filled it.
    void ShowOrHideFilter(bool show, bool refill = true);
    void ClearFilter();
    // Category lists of both panes
    void GetKategorien();
    // Panes and scrolling
    void CheckcvLeft();
    void CheckScrollbar();
    // Toolbar search field and sort popup
    void AddSearchField();
    void AddPopUpSort();

    // Handlers
    void Toolbar11_Action(Toolbar1 *toolbar, QAction *item);
    void TimerInfoLine_Action();
    void SmallSplitter1_MouseUp(int x, int y);
    void ScrollBar1_ValueChanged();

    // MainWindowHost
    void Show() override;
    void ShowInfoLine(const QString &text) override;
    bool ContentsChanged() const override { return m_contentsChanged; }
    void setContentsChanged(bool changed) override { m_contentsChanged = changed; }
    void InitAll() override;
    void setWaitCursor(bool waiting) override;

    int selectedRow() const override;
    int selectedRowCount() const override;
    void setRowText(int row, const QString &text) override;
    void UpdatePerson() override;
    void GetAllContracts() override;
    void SelectVertrag(qint64 id) override;
    void ClearAllFields() override;
    void CopyVertrag() override;
    void ShowContract(qint64 id) override;

    void setRemoveContactVisible(bool visible) override;
    QString contractorText() const override;
    QString currentPartnerText() const override;
    void setIdLabel(const QString &text) override;
    void GetVPerson() override;
    void AddVertrag() override;
    void DeleteVertrag() override;
    bool CheckTerminExistsOnDate(const QDateTime &) override { return false; }
    void DeleteTerminOnDate(const QDateTime &) override {}
    void UpdateTerminOnDate(const QDateTime &) override {}
    void AddTermin() override {}

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class SingleWindow<Window2>;
    Window2();
    void Layout();
    void CreateControls();
    void _CreateControls0();
    // The opening: runs once, when the single instance is made.
    void Open();
    void Event_Close();

    template <class T>
    T *control(const char *name) const;

    void cvLeft_Paint(QPainter &g);
    void cvRight_Paint(QPainter &g);
    void cvInfoLine_Paint(QPainter &g);
    bool cvInfoLine_MouseDown(QMouseEvent *event);
    void cvInfoLine_MouseDrag(QMouseEvent *event);
    // The wheel over the form, the bar or the window: true when it scrolled.
    bool scrollByWheel(QWheelEvent *event);

    bool m_contentsChanged = false;
    bool m_ownBackground = true;
    bool m_systemMove = false;
    QPointer<myNSPopUpButtonMBSSort> m_myPopUpSort;
    bool m_aboutInFront = false;
};
