#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <optional>

#include "controls/Canvas.h"
#include "controls/InfoStrip.h"
#include "controls/PopupItems.h"
#include "core/MainWindowHost.h"
#include "core/Preferences.h"
#include "mainwindow/SingleWindow.h"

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

// The main window: the contract list on the left and the open contract on the right, divided by
// a splitter, a status line along the bottom and the toolbar above. The window's content area
// is laid out 1063 x 852; every control keeps its anchored edges' distances when it resizes.
class MyCustomNSSearchFieldMBS;
class QMenu;
class Window2 : public QMainWindow, public MainWindowHost {
    Q_OBJECT
public:
    // The one main window, made and shown when none exists. Only the commands that exist to show
    // it (the start, activation, a second start, the Window menu) call this; all else reaches it
    // through existing().
    static Window2 *instance() { return SingleWindow<Window2>::instance(); }
    // The main window when it exists, else nullptr.
    static Window2 *existing() { return SingleWindow<Window2>::existing(); }
    // Lets the core reach the main window (Module1::mainWindow()) while it exists.
    static void registerAsMainWindow();
    ~Window2() override;

    // The dark appearance: the window palette's lightness below 50 %, unless a test decides.
    static bool isDarkAppearance();
    static void setDarkAppearanceOverride(std::optional<bool> dark);

    // Whether the windows are made to fit the screen's free area, as the desktop places windows
    // (on by default; tests of the laid-out geometry on a small offscreen screen turn it off).
    static void setKeepInsideScreen(bool keep);

    // Shows a window modally and returns when it has closed; tests answer it instead.
    using ModalRunner = std::function<void(QWidget *window)>;
    static void setModalRunner(ModalRunner runner);

    // The partners by name while the opening fills its partner popups: read once for the list's
    // and the form's; none before and after.
    const QList<PopupItem> *openingPartners() const {
        return m_openingPartners ? &*m_openingPartners : nullptr;
    }

    static constexpr int ContentWidth = 1063;
    static constexpr int ContentHeight = 852;
    // The height the details form needs.
    static constexpr int DetailsHeight = 827;
    static constexpr int DefaultListWidth = 445;
    // Where the details form stands in its pane (it is as wide as its texts need, at least 553).
    static constexpr int FormLeft = 494 - 481;
    // The least the window shows: the list at its narrowest, the divider with its gaps (36),
    // and the details pane with the form's first column (to x 265) and the scroll bar.
    static constexpr int MinListWidth = int(Module1::ListWidthRange.min);
    static constexpr int DetailsColumnWidth = FormLeft + 265 + 15;
    static constexpr int MinContentWidth = MinListWidth + 36 + DetailsColumnWidth;
    // A few rows of the list and the form's first fields above the status line.
    static constexpr int MinContentHeight = 240;
    static_assert(Module1::ListWidthRange.max == 32000 - 36 - DetailsColumnWidth);

    // Control accessors: each looks its control up by name at every call; a missing control or
    // one of another class is a failure.
    Canvas *cvLeft() const;
    ContMenu *ContMenu1() const;
    Canvas *cvRight() const;
    ContDetails *ContDetails1() const;
    QScrollBar *ScrollBar1() const;
    // The sideways bar of the details pane, shown when the pane is narrower than the form.
    QScrollBar *ScrollBar2() const;
    QTimer *TimerInfoLine() const;
    SmallSplitter *SmallSplitter1() const;
    InfoStrip *cvInfoLine() const;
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

    // The header strip above the visible area and its search field: made, never seen.
    QWidget *cvHead = nullptr;
    QWidget *SearchMSB1 = nullptr;
    MyCustomNSSearchFieldMBS *n = nullptr;
    QMenu *searchmenu = nullptr;
    QWidget *SearchMSB1_GetView(QWidget *host);
    void SearchMSB1_Open();
    void SearchMSB1_MouseExit();

    // Handlers
    void Toolbar11_Action(Toolbar1 *toolbar, QAction *item);
    void TimerInfoLine_Action();
    void SmallSplitter1_MouseUp(int x, int y);
    void ScrollBar1_ValueChanged();
    void ScrollBar2_ValueChanged();

    // MainWindowHost
    void Show() override;
    void ShowInfoLine(const QString &text) override;
    bool ContentsChanged() const override { return m_contentsChanged; }
    void setContentsChanged(bool changed) override { m_contentsChanged = changed; }
    void InitAll() override;
    void setWaitCursor(bool waiting) override;
    bool commitEdit() override;

    int selectedRow() const override;
    int selectedRowCount() const override;
    void setRowText(int row, const QString &text) override;
    void UpdatePerson() override;
    void GetAllContracts() override;
    void SelectVertrag(qint64 id) override;
    void reloadAndSelect(qint64 id) override;
    void ClearAllFields() override;
    bool CopyVertrag() override;
    void ShowContract(qint64 id) override;

    void setRemoveContactVisible(bool visible) override;
    QString contractorText() const override;
    QString currentPartnerText() const override;
    void setIdLabel(const QString &text) override;
    void GetVPerson() override;
    bool AddVertrag() override;
    void DeleteVertrag() override;
    bool CheckTerminExistsOnDate(const QDateTime &date) override;
    void DeleteTerminOnDate(const QDateTime &date) override;
    void UpdateTerminOnDate(const QDateTime &date) override;
    void AddTermin() override;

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
    void makeHeaderStrip();
    void Event_Close();

    template <class T>
    T *control(const char *name) const;

    void cvLeft_Paint(QPainter &g);
    void cvRight_Paint(QPainter &g);
    // True when the details pane paints its own colour (the light appearance).
    static bool paintsDetailsPane();
    // Puts the divider so that the list pane is the width, the details pane beside it.
    void placeListPane(int width);
    // Gives the list the width the user chose, or less where the window is too narrow for it
    // beside the details pane's first column.
    void fitListPane();
    // Scrolls the details form so that the control with the focus shows.
    void showFocusedControl(QWidget *control);

    // The list pane's width as the user last chose it (the laid-out width until the opening).
    int m_listWidth = 455;
    QMetaObject::Connection m_focusWatch;
    // The wheel over the form, the bar or the window: true when it scrolled.
    bool scrollByWheel(QWheelEvent *event);

    bool m_contentsChanged = false;
    bool m_ownBackground = true;
    QPointer<myNSPopUpButtonMBSSort> m_myPopUpSort;
    bool m_aboutInFront = false;
    std::optional<QList<PopupItem>> m_openingPartners;
};
