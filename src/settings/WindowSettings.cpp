/*
 * Builds the settings window in two stages and switches between its panes. The constructor makes
 * the frame, toolbar, status line and timers; Open() then makes the panes, connects and opens them
 * one by one, and ends in Event_Open(), which starts the loading timer. Until that timer fires,
 * Module1::SettingsWindowLoading stays set, so values filled into the controls are not taken for
 * user changes. Toolbar clicks arrive in ToolbarSetup1_Action(), and release() undoes the global
 * registrations when the window goes.
 */
#include "settings/WindowSettings.h"

#include <QAction>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QTimer>

#include "controls/StatusLine.h"
#include "controls/IconCanvas.h"
#include "controls/InfoStrip.h"
#include "core/media/ProjectPictures.h"
#include "core/Module1.h"
#include "core/Preferences.h"
#include "mainwindow/AnchorLayout.h"
#include "mainwindow/MainMenuBar.h"
#include "mainwindow/Window2.h"
#include "mainwindow/WindowState.h"
#include "settings/SettingsAllgemein.h"
#include "settings/SettingsCalendar.h"
#include "settings/SettingsGxfColors.h"
#include "settings/SettingsPrinting.h"
#include "settings/SettingsSound.h"
#include "settings/SettingsVertrag.h"
#include "settings/ToolbarSetup.h"
#include "texts/Texts.h"

namespace {
constexpr int Width = 540;
constexpr int Height = 508;
// Milliseconds, counted from Event_Open().
constexpr int LoadingPeriod = 1500;
// Shared top left corner of the panes. With 500 wide panes in a content width of 540 it leaves 20
// on either side; the highest pane ends at 14 + 469 = 483, within the 508 of the content.
const QPoint PanePlace(20, 14);

// Hidden panes are hidden explicitly: a child that was never told so would appear together with
// its parent window.
template <class Pane>
Pane *makePane(QWidget *parent, const char *name, const QRect &geometry, bool visible) {
    auto *pane = new Pane(parent);
    pane->setObjectName(QString::fromLatin1(name));
    pane->setGeometry(geometry);
    pane->setVisible(visible);
    return pane;
}
}  // namespace

WindowSettings::WindowSettings() {
    // Before any pane exists, whichever command made the window: filling the panes saves
    // nothing.
    Module1::SettingsWindowLoading = true;
    // Closing deletes the window, so release() is reached twice, from closeEvent() and from the
    // destructor.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("WindowSettings"));
    // A tool window stays in front of the program's windows.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(LanguageModule::langSettings());
    MainMenuBar::attach(this);
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    content->setFixedSize(Width, Height);
    setCentralWidget(content);
    // Menu bar and toolbar outside the fixed content: the window cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    cvInfoLine = new InfoStrip(content);
    cvInfoLine->setGeometry(0, Height - InfoStrip::Height, Width, InfoStrip::Height);
    InfoLine = cvInfoLine->addLabel(QStringLiteral("InfoLine"), QRect(12, 4, 514, 20),
                                    Qt::AlignLeft | Qt::AlignVCenter);

    ToolbarSetup1 = new ToolbarSetup(this);
    addToolBar(ToolbarSetup1);
    connect(ToolbarSetup1, &ToolbarSetup::Action, this, &WindowSettings::ToolbarSetup1_Action);

    TimerInfoLine = StatusLine::installTimer(this, InfoLine);
    TimerSettingsWindowLoading = new QTimer(this);
    TimerSettingsWindowLoading->setObjectName(QStringLiteral("TimerSettingsWindowLoading"));
    TimerSettingsWindowLoading->setInterval(LoadingPeriod);
    connect(TimerSettingsWindowLoading, &QTimer::timeout, this,
            &WindowSettings::TimerSettingsWindowLoading_Action);
}

WindowSettings::~WindowSettings() {
    release();
}

// Runs once the single instance is stored, so a pane that asks for the window while it fills
// gets this one.
void WindowSettings::Open() {
    QWidget *content = centralWidget();
    // Made in stacking order; each pane as high as its controls need, all above the status
    // strip.
    SettingsAllgemein1 =
        makePane<SettingsAllgemein>(content, "SettingsAllgemein1", {20, 14, 500, 469}, false);
    SettingsPrinting1 =
        makePane<SettingsPrinting>(content, "SettingsPrinting1", {20, 607, 500, 406}, false);
    SettingsCalendar1 =
        makePane<SettingsCalendar>(content, "SettingsCalendar1", {563, 509, 500, 454}, false);
    SettingsVertrag1 =
        makePane<SettingsVertrag>(content, "SettingsVertrag1", {585, 43, 500, 223}, true);
    SettingsGxfColors1 =
        makePane<SettingsGxfColors>(content, "SettingsGxfColors1", {20, 938, 500, 142}, false);
    SettingsSound1 =
        makePane<SettingsSound>(content, "SettingsSound1", {563, 1016, 500, 142}, false);
    SettingsSound1->SliderLoaded = false;

    // Each pane's opened signal is connected before its Open() is called; the other way round, a
    // signal sent during Open() would be missed and the pane would stay at its first place.
    connect(SettingsAllgemein1, &SettingsPane::opened, this,
            &WindowSettings::SettingsAllgemein1_Open);
    SettingsAllgemein1->Open();
    connect(SettingsPrinting1, &SettingsPane::opened, this,
            [this] { placePane(SettingsPrinting1); });
    SettingsPrinting1->Open();
    // Checks the toggle of SettingsVertrag1, the one pane made visible above, so that toolbar and
    // view agree from the start.
    ToolbarSetup1_Open();
    connect(SettingsCalendar1, &SettingsPane::opened, this,
            [this] { placePane(SettingsCalendar1); });
    SettingsCalendar1->Open();
    connect(SettingsVertrag1, &SettingsPane::opened, this, [this] { placePane(SettingsVertrag1); });
    SettingsVertrag1->Open();
    connect(SettingsGxfColors1, &SettingsPane::opened, this,
            [this] { placePane(SettingsGxfColors1); });
    SettingsGxfColors1->Open();
    connect(SettingsSound1, &SettingsPane::opened, this, &WindowSettings::SettingsSound1_Open);
    SettingsSound1->Open();
    InfoLine->clear();  // InfoLine_Open
    Event_Open();
}

void WindowSettings::placePane(SettingsPane *pane) {
    pane->move(PanePlace);
}

// Besides placing the pane this calls RefreshLB(), which runs once more when the loading time is
// over.
void WindowSettings::SettingsAllgemein1_Open() {
    placePane(SettingsAllgemein1);
    SettingsAllgemein1->RefreshLB();
}

void WindowSettings::SettingsSound1_Open() {
    placePane(SettingsSound1);
    // The light pictures whatever the appearance; the sound page sets the fitting one.
    SettingsSound1->cvON()->setPicture(soundPicture(Module1::PlaySound, false));
    // The sound pane is the last one Open() opens, so the flag is set only after Open() was called
    // on the five others.
    Module1::DataLoaded = true;
}

// The dark appearance has pictures of its own for both states, so the result depends on both
// arguments.
QPixmap WindowSettings::soundPicture(bool playSound, bool dark) {
    if (playSound)
        return dark ? SpeakerONw32() : SoundON32();
    return dark ? Speaker_w32() : SoundOFF32();
}

void WindowSettings::ToolbarSetup1_Open() {
    QAction *first = ToolbarSetup1->tbContract;
    first->setChecked(true);
    // Only this toggle's icon is exchanged for the dark appearance here; the others keep the
    // pictures ToolbarSetup gave them.
    if (Window2::isDarkAppearance())
        first->setIcon(QIcon(Settings_weiss32()));
}

// The page list is built at each click from the current pane pointers, and the object name selects
// the entry: "tbPrint" shows SettingsPrinting1 and hides the other five.
void WindowSettings::ToolbarSetup1_Action(QAction *item) {
    const QString name = item->objectName();
    const QList<std::pair<const char *, QWidget *>> pages{
        {"tbContract", SettingsVertrag1},  {"tbAllgemein", SettingsAllgemein1},
        {"tbCalendar", SettingsCalendar1}, {"tbChartColor", SettingsGxfColors1},
        {"tbPrint", SettingsPrinting1},    {"tbSound", SettingsSound1}};
    QWidget *shown = nullptr;
    for (const auto &[page, pane] : pages) {
        if (name == QLatin1String(page)) {
            shown = pane;
            break;
        }
    }
    // An unknown name leaves the present pane on view. Before Open() has run the pane pointers are
    // null, so a click would end here too.
    if (!shown)
        return;
    for (const auto &[page, pane] : pages)
        pane->setVisible(pane == shown);
    // Chosen anew each time the page is shown, so a change of the sound setting or the appearance
    // since the last visit is taken up.
    if (shown == SettingsSound1) {
        SettingsSound1->cvON()->setPicture(
            soundPicture(Module1::PlaySound, Window2::isDarkAppearance()));
    }
}

// Both WindowState calls get the window title, so it must be set before, as the constructor does.
// The loading flag is set once more and its time starts only now, after the panes are filled,
// however long that took.
void WindowSettings::Event_Open() {
    WindowState::restore(this, windowTitle());
    WindowState::autosave(this, windowTitle());
    Module1::WindowSettingsOpen = true;
    Module1::SettingsWindowLoading = true;
    TimerSettingsWindowLoading->setSingleShot(false);
    TimerSettingsWindowLoading->start();
    // The callback is held by Module1 and could be called when the window is gone; the QPointer is
    // null then and the text is dropped.
    QPointer<WindowSettings> self(this);
    Module1::setSettingsInfoLine([self](const QString &text) {
        if (self)
            self->ShowInfoLine(text);
    });
}

// The flag falls before RefreshLB(), so the refresh already runs in the normal state. The timer
// repeats by its setting and is stopped here, which makes this happen once per opening.
void WindowSettings::TimerSettingsWindowLoading_Action() {
    Module1::SettingsWindowLoading = false;
    TimerSettingsWindowLoading->stop();
    SettingsAllgemein1->RefreshLB();
}

void WindowSettings::ShowInfoLine(const QString &text) {
    StatusLine::show(InfoLine, TimerInfoLine, text);
}

// Runs its body once per window. Deletion follows the close later, and a new settings window may
// be open by then; a second run from the old destructor would mark that one as closed and remove
// its status callback.
void WindowSettings::release() {
    if (m_released)
        return;
    m_released = true;
    Module1::WindowSettingsOpen = false;
    Module1::setSettingsInfoLine({});
    SingleWindow<WindowSettings>::release(this);
}

// Escape and Ctrl+W close it as they close a tool window; every change is saved already.
void WindowSettings::keyPressEvent(QKeyEvent *event) {
    // Ctrl+W is tested by itself as well, because the keys behind QKeySequence::Close depend on
    // the platform.
    if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Close) ||
        event->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_W)) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void WindowSettings::closeEvent(QCloseEvent *event) {
    QMainWindow::closeEvent(event);
    // Released at the accepted close without waiting for the destructor, so the next instance()
    // does not get a window about to be deleted. A refused close keeps everything registered.
    if (event->isAccepted())
        release();
}
