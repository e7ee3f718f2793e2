#include "mainwindow/Window2.h"

#include <QHash>
#include <QPointer>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>
#include <QWheelEvent>
#include <QWidgetAction>
#include <algorithm>
#include <cmath>
#include <utility>

#include "about/wAbout.h"
#include "app/App.h"
#include "contracts/ContDetails.h"
#include "contracts/ContMenu.h"
#include "contracts/MyCalCalendarStoreMBS.h"
#include "controls/Appearance.h"
#include "controls/HeaderSearchField.h"
#include "controls/InfoStrip.h"
#include "controls/PopupItems.h"
#include "controls/SearchField.h"
#include "controls/SmallSplitter.h"
#include "controls/SortPopup.h"
#include "controls/SpellHighlighter.h"
#include "controls/StatusLine.h"
#include "controls/VariableListBox.h"
#include "core/Contract.h"
#include "core/Dialogs.h"
#include "core/Failure.h"
#include "core/Formatting.h"
#include "core/Module1.h"
#include "core/Preferences.h"
#include "core/StatusLine.h"
#include "core/media/ProjectPictures.h"
#include "mainwindow/AnchorLayout.h"
#include "mainwindow/AppCommands.h"
#include "mainwindow/MainMenuBar.h"
#include "mainwindow/Toolbar1.h"
#include "mainwindow/Window2Menu.h"
#include "mainwindow/WindowFrame.h"
#include "mainwindow/WindowState.h"
#include "partners/wAccessInfo.h"
#include "platform/PrefsStore.h"
#include "platform/StartMemory.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {

using A = AnchorLayout;

constexpr int FilterGroupHeight = 208;
constexpr int StatusLineHeight = InfoStrip::Height;
constexpr int ScrollBarThickness = 15;
// Room kept around a control that the focus scrolls into view.
constexpr int FocusMargin = 6;
// Above the content, the menu bar and the toolbar take no more than this.
constexpr int BarsHeight = 96;
// What the form and the opening take from the heap, about twice what they do in English.
constexpr std::size_t FormBytes = 2 * 1024 * 1024;

const QColor ListPaneColour(0x4C4C4C);
const QColor DetailsPaneColour(0xB3B3B3);
const QColor WindowColour(0x333333);

Window2::ModalRunner &modalRunner() {
    static Window2::ModalRunner runner;
    return runner;
}

// Runs a local event loop until the window has closed.
void runModal(QWidget *window) {
    QPointer<QWidget> w(window);
    w->setWindowModality(Qt::ApplicationModal);
    showInFront(w);
    QEventLoop loop;
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    struct CloseWatch : QObject {
        QEventLoop *loop;
        bool eventFilter(QObject *, QEvent *event) override {
            if (event->type() == QEvent::Hide)
                loop->quit();
            return false;
        }
    } watch;
    watch.loop = &loop;
    w->installEventFilter(&watch);
    if (w->isVisible())
        loop.exec();
    if (w)
        w->removeEventFilter(&watch);
}

void placeScrollBars(Window2 *w);

// The content area: the window's own dark grey shows in the gaps beside the divider.
class ContentArea : public Canvas {
public:
    using Canvas::Canvas;
    QSize sizeHint() const override { return {Window2::ContentWidth, Window2::ContentHeight}; }
};

}  // namespace

namespace {
// The main window while it closes: what its closing runs (a field's leave save) reaches it, and
// no new main window is made for it.
QPointer<Window2> &closingWindow() {
    static QPointer<Window2> window;
    return window;
}

// True while Open() fills a new main window before its first paint.
bool &fillingForFirstPaint() {
    static bool filling = false;
    return filling;
}

// What the toolbar's search fields and sort popup do to their window's contract list.
NSToolbarSearchField::ListActions listCommands(Window2 *window) {
    const QPointer<Window2> w(window);
    return {[w] {
                if (w)
                    w->ContMenu1()->SearchInAllContracts();
            },
            [w] {
                if (w)
                    w->ContMenu1()->GetAllContracts();
            }};
}

// Runs a task once, just after the first paint of a widget, so that the first frame waits not
// for work that nothing in it shows.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget *watched, std::function<void()> task)
        : QObject(watched), m_task(std::move(task)) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && m_task) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, watched, std::exchange(m_task, {}));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_task;
};
}  // namespace

void Window2::registerAsMainWindow() {
    Module1::setMainWindowProvider([]() -> MainWindowHost * {
        if (Window2 *closing = closingWindow())
            return closing;
        return existing();
    });
}

bool Window2::isDarkAppearance() {
    return ::isDarkAppearance();
}

void Window2::setDarkAppearanceOverride(std::optional<bool> dark) {
    ::setDarkAppearanceOverride(dark);
}

void Window2::setKeepInsideScreen(bool keep) {
    setKeepWindowsInsideScreen(keep);
}

void Window2::setModalRunner(ModalRunner runner) {
    modalRunner() = std::move(runner);
}

Window2::Window2() {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Window2"));
    Layout();
    CreateControls();
    // AddMenuHandlers
    Window2Menu::bind(this);
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this,
                           [this](QWidget *, QWidget *now) { showFocusedControl(now); });
}

Window2::~Window2() {
    // Focus moves while the controls go; the window no longer follows it then.
    disconnect(m_focusWatch);
    // Nothing reaches a window that is being taken apart.
    if (closingWindow() == this)
        closingWindow() = nullptr;
}

void Window2::Layout() {
    setWindowTitle(LanguageModule::langApplicationName());
    MainMenuBar::attach(this);
    setMaximumSize(32000, 32000);
    auto *content = new ContentArea(this);
    content->setObjectName(QStringLiteral("Content"));
    // With its own background the area paints all of itself, so the window paints nothing
    // under it; nor does the area paint under the details pane while the pane paints itself.
    content->setAttribute(Qt::WA_OpaquePaintEvent, m_ownBackground);
    content->Paint = [this, content](QPainter &g) {
        if (!m_ownBackground)
            return;
        QRegion area(content->rect());
        if (const Canvas *right =
                content->findChild<Canvas *>(QStringLiteral("cvRight"), Qt::FindDirectChildrenOnly);
            right && !right->isHidden() && paintsDetailsPane())
            area -= right->geometry();
        for (const QRect &r : area)
            g.fillRect(r, WindowColour);
    };
    setCentralWidget(content);
    content->resize(ContentWidth, ContentHeight);
    // The window's own smallest size follows from it, with the menu bar and the toolbar.
    content->setMinimumSize(MinContentWidth, MinContentHeight);
    content->installEventFilter(this);
}

void Window2::CreateControls() {
    _CreateControls0();
}

void Window2::_CreateControls0() {
    // The toolbar's search field is made at the end of the opening; its picture is ready then.
    NSToolbarSearchField::drawMagnifierAhead();
    QWidget *content = centralWidget();
    auto *anchors = new AnchorLayout(content);

    auto *left = new Canvas(content);
    left->setObjectName(QStringLiteral("cvLeft"));
    // It fills all of itself.
    left->setAttribute(Qt::WA_OpaquePaintEvent);
    anchors->add(left, QRect(0, 0, 455, 827), A::Left | A::Top | A::Bottom);
    left->Paint = [this](QPainter &g) { cvLeft_Paint(g); };
    // The divider gives the list its width; what the filter needs, fitListPane gives it.
    AnchorLayout::setWidthGivenElsewhere(left);
    auto *leftAnchors = new AnchorLayout(left);

    auto *list = new ContMenu(this, left);
    list->setObjectName(QStringLiteral("ContMenu1"));
    leftAnchors->add(list, QRect(0, 0, 455, 827), A::All);

    auto *toolbar = new Toolbar1(this);
    toolbar->setObjectName(QStringLiteral("Toolbar11"));
    addToolBar(Qt::TopToolBarArea, toolbar);
    connect(toolbar, &Toolbar1::Action, this, &Window2::Toolbar11_Action);

    DetailsComboBox::prepareCompleters(ContDetails::TypedBoxes);
    // The opening reads the partners once, for the list's partner popup and the form's. The
    // list's measures no text: it is filled here, and the first contract shown finds it filled.
    // Without an open database the opening's own fills say so, once.
    if (!Module1::UsemacOSContacts && Module1::MyDB && Module1::MyDB->isOpen()) {
        m_openingPartners = ContMenu::partnersByName();
        const QScopedValueRollback loaded(Module1::DataLoaded);
        if (m_openingPartners)
            list->GetVPartner();
    }
    // The frame, the menu bar, the list, the toolbar, the completers and the partner filter so
    // far measured no text: they were made while the start loads the fonts, which the form's
    // captions need from here on. What the wait leaves goes to the pages of the form and of the
    // window's first image, with its bars.
    const qreal ratio = devicePixelRatioF();
    const auto image = std::size_t(std::ceil(ContentWidth * ratio)) *
                       std::size_t(std::ceil((ContentHeight + BarsHeight) * ratio)) * 4;
    App::awaitFonts(image + FormBytes);

    // Children of the details canvas stand at window x minus the canvas's 481.
    auto *right = new Canvas(content);
    right->setObjectName(QStringLiteral("cvRight"));
    anchors->add(right, QRect(481, 0, 582, 828), A::All);
    right->Paint = [this](QPainter &g) { cvRight_Paint(g); };
    // The divider's moves resize the pane without resizing the window. Watched before its
    // anchors, the bars are placed after the anchors have moved the pane's children.
    right->installEventFilter(this);
    auto *rightAnchors = new AnchorLayout(right);

    auto *details = new ContDetails(this, right);
    details->setObjectName(QStringLiteral("ContDetails1"));
    // Made enabled: the opening disables the form and its fields unless it shows a contract,
    // so that showing the first one does not disable and enable every field once more.
    rightAnchors->add(details, QRect(494 - 481, 0, 553, 828), A::Left | A::Top);
    details->installEventFilter(this);

    auto *bar = new QScrollBar(Qt::Vertical, right);
    bar->setObjectName(QStringLiteral("ScrollBar1"));
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setSingleStep(1);
    bar->setPageStep(20);
    bar->setTracking(true);
    bar->setFocusPolicy(Qt::StrongFocus);
    rightAnchors->add(bar, QRect(1048 - 481, 0, 15, 827), A::Top | A::Right | A::Bottom);
    connect(bar, &QScrollBar::valueChanged, this, &Window2::ScrollBar1_ValueChanged);
    bar->installEventFilter(this);
    // ScrollBar1_Open
    bar->setMaximum(DetailsHeight - bar->height());

    // Hidden while the form is as wide as the pane; placed by CheckScrollbar.
    auto *side = new QScrollBar(Qt::Horizontal, right);
    side->setObjectName(QStringLiteral("ScrollBar2"));
    side->setRange(0, 0);
    side->setSingleStep(10);
    side->setTracking(true);
    side->setFocusPolicy(Qt::StrongFocus);
    side->setGeometry(0, 827 - ScrollBarThickness, 582 - ScrollBarThickness, ScrollBarThickness);
    side->hide();
    connect(side, &QScrollBar::valueChanged, this, &Window2::ScrollBar2_ValueChanged);

    auto *timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("TimerInfoLine"));
    timer->setInterval(StatusLine::Period);
    connect(timer, &QTimer::timeout, this, &Window2::TimerInfoLine_Action);

    // The divider keeps its own anchors (left, top and bottom).
    auto *splitter = new SmallSplitter(content);
    splitter->setObjectName(QStringLiteral("SmallSplitter1"));
    splitter->setGeometry(464, 0, 8, 828);
    // Dragged, it leaves the list its narrowest width and the details pane its first column.
    splitter->TopLeftMargin = MinListWidth + 19;
    splitter->BottomRightMargin = DetailsColumnWidth + 9;
    connect(splitter, &SmallSplitter::MouseUp, this, &Window2::SmallSplitter1_MouseUp);

    // Made after the details canvas, the strip lies over its last row.
    auto *strip = new InfoStrip(content);
    anchors->add(strip, QRect(0, 827, 1063, StatusLineHeight), A::Left | A::Right | A::Bottom);
    auto *stripAnchors = new AnchorLayout(strip);
    // VertragsInfo_Open and InfoLine_Open empty the labels.
    auto *count = strip->addLabel(QStringLiteral("VertragsInfo"), {}, Qt::AlignCenter);
    stripAnchors->add(count, QRect(940, 831 - 827, 114, 20), A::Right | A::Bottom);
    auto *message =
        strip->addLabel(QStringLiteral("InfoLine"), {}, Qt::AlignLeft | Qt::AlignVCenter);
    stripAnchors->add(message, QRect(13, 831 - 827, 950, 20), A::Left | A::Right | A::Bottom);

    installEventFilter(this);
    // The content area at its laid-out size, the menu bar and the toolbar outside it.
    resize(sizeHint());
}

namespace {
// Controls found once: the status line asks for its label on every message, and a search of the
// whole window costs more than the message. A control gone or renamed is searched again.
QObject *cachedControl(const QObject *window, const QString &name) {
    static QHash<std::pair<const QObject *, QString>, QPointer<QObject>> found;
    const auto key = std::make_pair(window, name);
    QObject *control = found.value(key);
    if (control && control->objectName() == name) {
        for (QObject *up = control->parent(); up; up = up->parent())
            if (up == window)
                return control;
    }
    control = window->findChild<QObject *>(name);
    if (control)
        found.insert(key, control);
    return control;
}
}  // namespace

template <class T>
T *Window2::control(const char *name) const {
    const QString objectName = QString::fromLatin1(name);
    QObject *found = cachedControl(this, objectName);
    if (!found)
        throw PactiloError(QStringLiteral("The main window has no control \"%1\"").arg(objectName));
    T *typed = qobject_cast<T *>(found);
    if (!typed)
        throw PactiloError(
            QStringLiteral("The control \"%1\" of the main window is a %2")
                .arg(objectName, QString::fromLatin1(found->metaObject()->className())));
    return typed;
}

Canvas *Window2::cvLeft() const {
    return control<Canvas>("cvLeft");
}
ContMenu *Window2::ContMenu1() const {
    return control<ContMenu>("ContMenu1");
}
Canvas *Window2::cvRight() const {
    return control<Canvas>("cvRight");
}
ContDetails *Window2::ContDetails1() const {
    return control<ContDetails>("ContDetails1");
}
QScrollBar *Window2::ScrollBar1() const {
    return control<QScrollBar>("ScrollBar1");
}
QScrollBar *Window2::ScrollBar2() const {
    return control<QScrollBar>("ScrollBar2");
}
QTimer *Window2::TimerInfoLine() const {
    return control<QTimer>("TimerInfoLine");
}
SmallSplitter *Window2::SmallSplitter1() const {
    return control<SmallSplitter>("SmallSplitter1");
}
InfoStrip *Window2::cvInfoLine() const {
    return control<InfoStrip>("cvInfoLine");
}
QLabel *Window2::VertragsInfo() const {
    return control<QLabel>("VertragsInfo");
}
QLabel *Window2::InfoLine() const {
    return control<QLabel>("InfoLine");
}
Toolbar1 *Window2::Toolbar11() const {
    return control<Toolbar1>("Toolbar11");
}

myNSPopUpButtonMBSSort *Window2::myPopUpSort() const {
    return m_myPopUpSort;
}

// Opening

void Window2::Open() {
    // The form was made enabled. It stays disabled, as the list's open handler leaves it,
    // unless it shows the first contract; till then a message (no database, a contract that
    // cannot be read) finds it disabled.
    const auto disableForm = [this] {
        ContMenu1()->LBVertrag_Open();
        ContDetails1()->setEnabled(false);
    };
    Dialogs::setBeforeNextDialog(disableForm);
    const auto settled = qScopeGuard([] { Dialogs::setBeforeNextDialog({}); });
    // Partners read later are read again.
    const auto partnersRead = qScopeGuard([this] { m_openingPartners.reset(); });

    // Frame autosave under the title. Wayland gives back only the size.
    const QString title = windowTitle();
    WindowState::restore(this, title);
    WindowState::autosave(this, title);
    show();

    // The Window-menu entry; the placeholder stands aside while the main window is listed.
    MainMenuBar::instance()->setAppItemVisible(false);
    AppCommands::AppendWindowMenuEntry(this, title);

    if (isDarkAppearance()) {
        m_ownBackground = false;
        centralWidget()->setAttribute(Qt::WA_OpaquePaintEvent, false);
        centralWidget()->update();
    }
    CheckcvLeft();
    Module1::CurrentContract = std::make_shared<Contract>();
    // The first frame waits not for the address book: the list, the partner filter and the
    // first contract get the partners' names once it is read, after that frame.
    ContMenu1()->openWithoutCards(true);
    auto cardsSkipped = qScopeGuard([this] { ContMenu1()->openWithoutCards(false); });
    {
        const QScopedValueRollback filling(fillingForFirstPaint(), true);
        InitAll();
    }

    // The status line's window drag works on these.
    Module1::initialLocation = QPoint(0, 0);
    Module1::currentLocation = QPoint(0, 0);
    Module1::newOrigin = QPoint(0, 0);
    Module1::windowFrame = frameGeometry();

    new AfterFirstPaint(ContMenu1()->LBVertrag()->viewport(),
                        [menu = QPointer<ContMenu>(ContMenu1())] {
                            releaseSpellDictionary();
                            platform::StartMemory::release();
                            if (menu)
                                menu->namePartnersLater();
                        });

    // InitAll has just filled the list: one opening reads it once.
    ShowOrHideFilter(false, false);
    CheckScrollbar();
    ContMenu1()->RefreshLB();

    // Showing the first contract also fills the partner filter.
    VariableListBox *list = ContMenu1()->LBVertrag();
    if (list->RowCount() > 0) {
        list->setCurrentIndex(list->model()->index(0, 0));
        list->setFocus();
    }
    Dialogs::setBeforeNextDialog({});
    if (list->RowCount() == 0 || !ContDetails1()->isEnabled()) {
        disableForm();
        if (!Module1::UsemacOSContacts)
            ContMenu1()->GetVPartner();
    }
    m_openingPartners.reset();
    cardsSkipped.dismiss();
    ContMenu1()->openWithoutCards(false);
    Module1::MakeBodyText();
    // Already on row 0: no change, so the list is not filled again.
    ContMenu1()->pmKategorie()->setCurrentIndex(0);

    AddSearchField();
    makeHeaderStrip();
    AddPopUpSort();
    Window2Menu::SetMenuItems(*this);

    if ((Module1::AllowCalendarAccess || Module1::AllowContactsAccess) &&
        !Module1::DontShowThisAccess) {
        QWidget *access = wAccessInfo::instance();
        if (modalRunner())
            modalRunner()(access);
        else
            runModal(access);
    }
    wAbout::instance()->Show();
    // The caller shows the new main window next; About must stay in front of it.
    m_aboutInFront = true;
}

void Window2::InitAll() {
    GetKategorien();
    // The filters are cleared without a refill of their own: the list is filled below, once.
    ContMenu1()->ClearFilter(false);
    Module1::CurrentTerminDay = 0;
    ContDetails1()->cvCalender->update();
    ContMenu1()->GetAllContracts();
    if (Module1::UsemacOSContacts) {
        ContMenu1()->GetVPartnerFromAB();
    } else {
        // A new window fills the partner filter when it shows its first contract (Open).
        if (!fillingForFirstPaint())
            ContMenu1()->GetVPartner();
        ContDetails1()->GetVPartner();
    }
    // The person filter sits in the hidden filter strip: a new window fills it (a scan of every
    // contract) right after its first frame.
    if (fillingForFirstPaint()) {
        new AfterFirstPaint(ContMenu1()->LBVertrag()->viewport(),
                            [menu = QPointer<ContMenu>(ContMenu1())] {
                                if (menu)
                                    menu->UpdatePerson();
                            });
    } else {
        ContMenu1()->UpdatePerson();
    }
    Module1::DataLoaded = true;
    PrintingModule::PrintVisibleItems = false;
    // Making the store opens nothing; the calendar calls read the folders when they run.
    if (Module1::AllowCalendarAccess)
        ContDetails1()->Cal = std::make_shared<MyCalCalendarStoreMBS>();
}

void Window2::closeEvent(QCloseEvent *event) {
    // The window closes only once the edit in its form is stored, or the user let it go.
    if (!commitEdit()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    Event_Close();
}

void Window2::Event_Close() {
    closingWindow() = this;
    // The focused field is left now, so a pending edit is saved while this is the main window.
    if (QWidget *focused = focusWidget(); focused && focused->hasFocus())
        focused->clearFocus();
    AppCommands::CloseThisWindow(this);
    SingleWindow<Window2>::release(this);
}

// Category lists

void Window2::GetKategorien() {
    if (!ConnectForList())
        return;
    platform::Statement st =
        Module1::db().prepare(QStringLiteral("SELECT * FROM kategorie ORDER BY kat_name"));
    if (!st.isValid())
        return;
    const int idColumn = st.columnIndex(QStringLiteral("kat_id"));
    const int nameColumn = st.columnIndex(QStringLiteral("kat_name"));

    // Filled without change signals. Each box shows again, by id, what it showed: the filter
    // its row (the list stays filtered by it), the form the shown contract's category, which
    // the form shows as typed text.
    QComboBox *filter = ContMenu1()->pmKategorie();
    QComboBox *box = ContDetails1()->cbKategorie;
    const QVariant filterShown = filter->currentData();
    QVariant boxShown = box->currentData();
    if (box->currentIndex() < 0 && !box->currentText().isEmpty() && Module1::CurrentContract)
        boxShown = Module1::CurrentContract->kategorie_id;
    const QSignalBlocker filterBlocker(filter);
    const QSignalBlocker boxBlocker(box);
    filter->clear();
    box->clear();
    QList<PopupItem> fixed{{LanguageModule::langAll(), qint64(-1)},
                           {LanguageModule::langInactiveContract(), qint64(-2)}};
    QList<PopupItem> rows;
    while (st.step()) {
        if (!st.text(idColumn).isEmpty())
            rows.append({st.text(nameColumn), st.int64(idColumn)});
    }
    appendPopupItems(filter, fixed + rows);
    appendPopupItems(box, rows);
    filter->setCurrentIndex(filterShown.isValid() ? filter->findData(filterShown) : -1);
    box->setCurrentIndex(boxShown.isValid() ? box->findData(boxShown) : -1);
}

// Toolbar commands and the filter group

void Window2::Toolbar11_Action(Toolbar1 *toolbar, QAction *item) {
    const QString name = item->objectName();
    // The toolbar takes no focus: the field being edited is stored before any item acts.
    if (!commitEdit()) {
        if (item == toolbar->tbFilter)
            toolbar->tbFilter->setChecked(!toolbar->tbFilter->isChecked());
        return;
    }
    if (name == QLatin1String("tbAdd")) {
        // The sound follows the insert that worked.
        if (ContDetails1()->AddNewVertrag())
            Module1::SoundPlay(QStringLiteral("Add"));
    } else if (name == QLatin1String("tbCopy")) {
        if (ContMenu1()->selectedRowCount() == 1) {
            ContMenu1()->CopyVertrag();
        } else {
            Module1::SoundPlay(QStringLiteral("Wrong"));
            Module1::ShowInfoLine(LanguageModule::langNoContractorSelected());
        }
    } else if (name == QLatin1String("tbDelete")) {
        if (ContMenu1()->selectedRowCount() == 1) {
            if (Module1::VertragID > 0)
                ContDetails1()->DeleteVertrag();
        } else {
            Module1::SoundPlay(QStringLiteral("Wrong"));
            ShowInfoLine(LanguageModule::langNoContractSelected());
        }
    } else if (name == QLatin1String("tbFilter")) {
        const bool pushed = toolbar->tbFilter->isChecked();
        toolbar->tbFilter->setIcon(QIcon(pushed ? VertragFilterOn32() : VertragFilter32()));
        Module1::FilterContracts = pushed;
        ShowOrHideFilter(pushed);
    }
}

void Window2::ShowOrHideFilter(bool show, bool refill) {
    ContMenu *menu = ContMenu1();
    VariableListBox *list = menu->LBVertrag();
    if (show) {
        menu->FilterVertrag();
        list->move(list->x(), FilterGroupHeight);
        list->resize(list->width(), list->height() - FilterGroupHeight);
        menu->gbFilter()->setVisible(true);
        fitListPane();
    } else {
        if (Module1::DataLoaded && refill)
            menu->GetAllContracts();
        list->move(list->x(), 0);
        list->resize(list->width(), cvLeft()->height());
        menu->gbFilter()->setVisible(false);
        fitListPane();
    }
}

void Window2::ClearFilter() {
    // The pane's clear-filter steps: all four popups on row 0, the print filter emptied, and
    // with data loaded one refill for the four.
    ContMenu1()->pbClearFilter_Action();
}

// Panes, divider and details scrolling

void Window2::cvLeft_Paint(QPainter &g) {
    g.fillRect(cvLeft()->rect(), ListPaneColour);
}

bool Window2::paintsDetailsPane() {
    return !isDarkAppearance();
}

void Window2::cvRight_Paint(QPainter &g) {
    if (paintsDetailsPane())
        g.fillRect(cvRight()->rect(), DetailsPaneColour);
}

void Window2::CheckcvLeft() {
    // The stored width stays as it is; what is applied leaves the details pane its first
    // column (fitListPane).
    m_listWidth = Module1::CVLeftWidth == 0
                      ? DefaultListWidth
                      : int(std::clamp(Module1::CVLeftWidth, Module1::ListWidthRange.min,
                                       Module1::ListWidthRange.max));
    fitListPane();
}

void Window2::placeListPane(int width) {
    Canvas *left = cvLeft();
    left->resize(width, left->height());
    SmallSplitter *splitter = SmallSplitter1();
    splitter->move(width + 19, splitter->y());
    Canvas *right = cvRight();
    right->setGeometry(width + 36, right->y(), centralWidget()->width() - width - 36,
                       right->height());
}

void Window2::fitListPane() {
    // While the filter shows, the list pane holds what its controls need in the font in force.
    int least = MinListWidth;
    ContMenu *menu = ContMenu1();
    if (const AnchorLayout *anchors = AnchorLayout::of(menu);
        anchors && !menu->gbFilter()->isHidden())
        least = std::max(least, anchors->minimumSize().width());
    SmallSplitter1()->TopLeftMargin = least + 19;
    const int room = centralWidget()->width() - 36 - DetailsColumnWidth;
    const int width = std::max(least, std::min(m_listWidth, room));
    if (cvLeft()->width() != width)
        placeListPane(width);
}

void Window2::SmallSplitter1_MouseUp(int, int) {
    m_listWidth = cvLeft()->width();
    Module1::CVLeftWidth = cvLeft()->width();
    Module1::writePrefs();
    InfoLine()->setText(QString());
}

void Window2::CheckScrollbar() {
    // The anchors first, so the pane has the size the window offers.
    AnchorLayout::applyTree(centralWidget());
    placeScrollBars(this);
}

namespace {

// Fits the details form and its two bars to the pane as it stands.
void placeScrollBars(Window2 *w) {
    constexpr int FormLeft = Window2::FormLeft;
    constexpr int DetailsHeight = Window2::DetailsHeight;
    Canvas *right = w->cvRight();
    QScrollBar *bar = w->ScrollBar1();
    QScrollBar *side = w->ScrollBar2();
    ContDetails *form = w->ContDetails1();
    // The status line lies over the pane's last row.
    const int paneWidth = right->width();
    const int paneHeight = right->height() - 1;
    // As wide as its texts need in the font in force, at least as laid out.
    const int formRight = FormLeft + form->width();
    // Each bar takes room from the other direction, so one may call for the other.
    bool scroll = paneHeight < DetailsHeight;
    bool sideways = paneWidth - (scroll ? ScrollBarThickness : 0) < formRight;
    scroll = scroll || paneHeight - (sideways ? ScrollBarThickness : 0) < DetailsHeight;
    sideways = sideways || paneWidth - (scroll ? ScrollBarThickness : 0) < formRight;
    const int viewWidth = std::max(paneWidth - (scroll ? ScrollBarThickness : 0), 0);
    const int available = std::max(paneHeight - (sideways ? ScrollBarThickness : 0), 0);

    bar->setGeometry(paneWidth - ScrollBarThickness, 0, ScrollBarThickness, available);
    if (scroll) {
        form->resize(form->width(), DetailsHeight);
        bar->setVisible(true);
        bar->setMaximum(DetailsHeight - available);
    } else {
        bar->setVisible(false);
        form->setGeometry(form->x(), 0, form->width(), available);
    }
    form->lbDown->setVisible(scroll);
    form->lbUp->setVisible(scroll);

    side->setGeometry(0, available, viewWidth, ScrollBarThickness);
    side->setPageStep(std::max(viewWidth, 1));
    if (sideways) {
        side->setMaximum(formRight - viewWidth);
        side->setVisible(true);
        form->move(FormLeft - side->value(), form->y());
    } else {
        side->setVisible(false);
        form->move(FormLeft, form->y());
    }
}

}  // namespace

void Window2::ScrollBar1_ValueChanged() {
    ContDetails *form = ContDetails1();
    form->move(form->x(), -ScrollBar1()->value());
}

void Window2::ScrollBar2_ValueChanged() {
    ContDetails *form = ContDetails1();
    form->move(FormLeft - ScrollBar2()->value(), form->y());
}

void Window2::showFocusedControl(QWidget *control) {
    auto *form = findChild<ContDetails *>(QStringLiteral("ContDetails1"));
    auto *bar = findChild<QScrollBar *>(QStringLiteral("ScrollBar1"));
    auto *side = findChild<QScrollBar *>(QStringLiteral("ScrollBar2"));
    if (!control || !form || !bar || !side || !form->isAncestorOf(control))
        return;
    const QRect r(control->mapTo(form, QPoint(0, 0)), control->size());
    // The smallest move that shows the control with a little room around it; of one larger
    // than the view, its start.
    const auto reveal = [](QScrollBar *b, int first, int last, int view) {
        int v = b->value();
        const int low = first - FocusMargin;
        const int high = last + FocusMargin;
        if (high - low < view) {
            if (high >= v + view)
                v = high - view + 1;
            if (low < v)
                v = low;
        } else if (low < v || first >= v + view) {
            v = low;
        }
        b->setValue(v);
    };
    if (bar->isVisible())
        reveal(bar, r.top(), r.bottom(), bar->height());
    if (side->isVisible())
        reveal(side, FormLeft + r.left(), FormLeft + r.right(), side->width());
}

bool Window2::eventFilter(QObject *watched, QEvent *event) {
    if (watched == SearchMSB1 && event->type() == QEvent::Leave)
        SearchMSB1_MouseExit();
    // The toolbar is made last: before it, the controls are still being made.
    if (event->type() == QEvent::Resize && findChild<Toolbar1 *>(QStringLiteral("Toolbar11"))) {
        QWidget *content = centralWidget();
        if (watched == content) {
            fitListPane();
            CheckScrollbar();
        } else if (content && watched == content->findChild<Canvas *>(QStringLiteral("cvRight"))) {
            // Not the anchors again: they are placing the pane itself just now.
            placeScrollBars(this);
        }
    }
    if (event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        QScrollBar *bar = ScrollBar1();
        QScrollBar *side = ScrollBar2();
        // The bar always scrolls the form; the form and the window only while a bar shows.
        const bool own = watched == bar;
        const bool overForm = watched == this || watched == ContDetails1();
        const QPoint delta =
            !wheel->pixelDelta().isNull() ? wheel->pixelDelta() : wheel->angleDelta();
        bool scrolled = false;
        // The wheel turned towards the user scrolls down; setValue keeps it within the range.
        if (delta.y() != 0 && (own || (overForm && bar->isVisible()))) {
            bar->setValue(bar->value() - delta.y());
            scrolled = true;
        }
        if (delta.x() != 0 && overForm && side->isVisible()) {
            side->setValue(side->value() - delta.x());
            scrolled = true;
        }
        if (scrolled) {
            // One turn moves the form once: the event goes no further up and the bar does not
            // scroll by itself as well.
            wheel->accept();
            return true;
        }
        if (own)
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void Window2::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    // Event_Resized
    CheckScrollbar();
}

// Status line

void Window2::TimerInfoLine_Action() {
    InfoLine()->setText(QString());
}

void Window2::ShowInfoLine(const QString &text) {
    StatusLine::show(InfoLine(), TimerInfoLine(), text);
}

// Search field and sort popup

void Window2::AddSearchField() {
    Toolbar1 *toolbar = Toolbar11();
    const QString label = LanguageModule::langSucheVertrag();
    for (QAction *item : toolbar->actions()) {
        auto *place = qobject_cast<QWidgetAction *>(item);
        if (!place || item->text() != label)
            continue;
        auto *field = new NSToolbarSearchField(listCommands(this));
        field->setMinimumSize(140, 20);
        field->setMaximumSize(300, 20);
        toolbar->setItemControl(place, field);
    }
}

void Window2::AddPopUpSort() {
    Toolbar1 *toolbar = Toolbar11();
    const QString label = LanguageModule::langSorting();
    for (QAction *item : toolbar->actions()) {
        auto *place = qobject_cast<QWidgetAction *>(item);
        if (!place || item->text() != label)
            continue;
        auto *popup =
            new myNSPopUpButtonMBSSort(QRect(0, 0, 200, 20), listCommands(this).getAllContracts);
        m_myPopUpSort = popup;
        const QStringList entries = Texts::splitEntries(LanguageModule::langPMSort());
        for (int j = 0; j < entries.size(); ++j) {
            popup->addEntry(entries.at(j));
            popup->setTag(popup->count() - 1, j);
        }
        popup->setMinimumSize(50, 20);
        popup->setMaximumSize(200, 20);
        toolbar->setItemControl(place, popup);
    }
}

// What the core asks of the window and its panes

void Window2::Show() {
    showInFront(this);
    if (m_aboutInFront) {
        m_aboutInFront = false;
        if (wAbout *about = wAbout::existing())
            about->Show();
    }
}

bool Window2::commitEdit() {
    // Before the form exists, or once it is gone, nothing is being edited.
    auto *details = findChild<ContDetails *>(QStringLiteral("ContDetails1"));
    return !details || details->commitEdit();
}

void Window2::setWaitCursor(bool waiting) {
    if (waiting)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

int Window2::selectedRow() const {
    return ContMenu1()->selectedRow();
}

int Window2::selectedRowCount() const {
    return ContMenu1()->selectedRowCount();
}

void Window2::setRowText(int row, const QString &text) {
    ContMenu1()->setRowText(row, text);
}

void Window2::UpdatePerson() {
    ContMenu1()->UpdatePerson();
}

void Window2::GetAllContracts() {
    ContMenu1()->GetAllContracts();
}

void Window2::SelectVertrag(qint64 id) {
    ContMenu1()->SelectVertrag(id);
}

void Window2::reloadAndSelect(qint64 id) {
    ContMenu1()->reloadAndSelect(id);
}

void Window2::ClearAllFields() {
    ContDetails1()->ClearAllFields();
}

bool Window2::CopyVertrag() {
    return ContMenu1()->CopyVertrag();
}

void Window2::ShowContract(qint64 id) {
    ContDetails1()->ShowContract(id);
}

void Window2::setRemoveContactVisible(bool visible) {
    ContDetails1()->cvRemoveContact->setVisible(visible);
}

QString Window2::contractorText() const {
    return ContDetails1()->tfContractor->text();
}

QString Window2::currentPartnerText() const {
    return ContDetails1()->cbVPartner->currentText();
}

void Window2::setIdLabel(const QString &text) {
    ContDetails1()->lbID->setText(text);
}

void Window2::GetVPerson() {
    ContDetails1()->GetVPerson();
}

bool Window2::AddVertrag() {
    return ContDetails1()->AddVertrag();
}

void Window2::DeleteVertrag() {
    ContDetails1()->DeleteVertrag();
}

bool Window2::CheckTerminExistsOnDate(const QDateTime &date) {
    return ContDetails1()->CheckTerminExistsOnDate(date);
}

void Window2::DeleteTerminOnDate(const QDateTime &date) {
    ContDetails1()->DeleteTerminOnDate(date);
}

void Window2::UpdateTerminOnDate(const QDateTime &date) {
    ContDetails1()->UpdateTerminOnDate(date);
}

void Window2::AddTermin() {
    ContDetails1()->AddTermin();
}

void Window2::makeHeaderStrip() {
    cvHead = new QWidget(this);
    cvHead->setObjectName(QStringLiteral("cvHead"));
    cvHead->setGeometry(0, -94, 1063, 44);
    SearchMSB1 = new QWidget(this);
    SearchMSB1->setObjectName(QStringLiteral("SearchMSB1"));
    SearchMSB1->setGeometry(755, -81, 295, 22);
    SearchMSB1->setFocusPolicy(Qt::ClickFocus);
    SearchMSB1->installEventFilter(this);
    if (QWidget *view = SearchMSB1_GetView(SearchMSB1))
        view->setGeometry(0, 0, SearchMSB1->width(), SearchMSB1->height());
    SearchMSB1_Open();
}

QWidget *Window2::SearchMSB1_GetView(QWidget *host) {
    searchmenu = new QMenu(LanguageModule::langSearchMenu(), this);
    searchmenu->setObjectName(QStringLiteral("searchmenu"));
    const auto item = [this](const QString &text, qint64 tag, bool separator = false) {
        QAction *action = separator ? searchmenu->addSeparator() : searchmenu->addAction(text);
        action->setData(tag);
    };
    item(LanguageModule::langClear(), SearchMenuTemplate::ClearRecentsTag);
    item(QString(), SearchMenuTemplate::RecentsHeadingTag, true);
    item(LanguageModule::langSearchRecent(), SearchMenuTemplate::RecentsHeadingTag);
    item(LanguageModule::langSearchRecentSearches(), SearchMenuTemplate::RecentsTag);
    n = new MyCustomNSSearchFieldMBS(listCommands(this), host);
    n->setGeometry(0, 0, host->width(), host->height());
    n->setRecentsAutosaveName(QStringLiteral("Pactilo"));
    n->setSearchMenuTemplate(searchmenu);
    n->setMaximumRecents(20);
    n->setRecentSearches(n->recentSearches());
    return n;
}

void Window2::SearchMSB1_Open() {
    SearchMSB1->setToolTip(LanguageModule::langSucheVertrag());
}

void Window2::SearchMSB1_MouseExit() {
    if (n && n->text().isEmpty())
        n->mouseExited();
}
