#include "mainwindow/WindowFrame.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "controls/InfoStrip.h"
#include "mainwindow/AnchorLayout.h"
#include "mainwindow/MainMenuBar.h"

QWidget *setUpWindowFrame(QMainWindow *window, const QString &name, const QString &title,
                          QSize contentSize, QSize minimum) {
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(name);
    window->setWindowTitle(title);
    MainMenuBar::attach(window);
    window->setMinimumSize(minimum);
    window->setMaximumSize(32000, 32000);
    auto *content = new QWidget(window);
    content->setObjectName(QStringLiteral("Content"));
    window->setCentralWidget(content);
    content->resize(contentSize);
    return content;
}

namespace {

const QString ScrollName = QStringLiteral("ContentScroll");

void fitIntoScreen(QWidget *window);

bool &keepInsideScreen() {
    static bool keep = true;
    return keep;
}

bool fits(QSize size, QSize room) {
    return size.width() <= room.width() && size.height() <= room.height();
}

// What the content needs at least: the least size it says it takes, else what its anchored or
// laid-out controls need, else (controls placed by hand) the size it was made for. A viewer
// scrolls by itself.
QSize contentNeed(QWidget *content, bool ownArea) {
    if (qobject_cast<QAbstractScrollArea *>(content))
        return content->minimumSizeHint();
    if (ownArea && !content->minimumSize().isNull())
        return content->minimumSize();
    QSize need = content->size();
    if (const AnchorLayout *anchors = AnchorLayout::of(content))
        need = anchors->minimumSize();
    else if (content->layout())
        need = content->minimumSizeHint();
    return need.expandedTo(content->minimumSize());
}

QScrollArea *newScrollArea(QWidget *parent) {
    auto *area = new QScrollArea(parent);
    area->setObjectName(ScrollName);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    return area;
}

// The status strip along the content's bottom edge.
InfoStrip *bottomStrip(QWidget *content) {
    for (InfoStrip *strip :
         content->findChildren<InfoStrip *>(QString(), Qt::FindDirectChildrenOnly))
        if (!strip->isHidden() && strip->x() == 0 && strip->width() == content->width() &&
            strip->y() + strip->height() == content->height())
            return strip;
    return nullptr;
}

// The main window's content goes into a scroll area in its place; its status strip stays in
// view below it.
QScrollArea *scrollCentral(QMainWindow *window, QSize need) {
    QWidget *content = window->takeCentralWidget();
    QScrollArea *area = newScrollArea(nullptr);
    QWidget *central = area;
    InfoStrip *strip = bottomStrip(content);
    if (strip) {
        const QSize rest(content->width(), content->height() - strip->height());
        if (AnchorLayout *anchors = AnchorLayout::of(content)) {
            anchors->remove(strip);
            anchors->keepPlacesAt(rest);
        }
        need.rheight() -= strip->height();
        content->setMinimumSize(need);
        QSize most = content->maximumSize();
        if (most.height() < QWIDGETSIZE_MAX)
            most.setHeight(std::max(most.height() - strip->height(), need.height()));
        content->setMaximumSize(most);
        content->resize(rest);
        central = new QWidget;
        auto *layout = new QVBoxLayout(central);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(area, 1);
        strip->setFixedHeight(strip->height());
        layout->addWidget(strip);
    }
    content->setMinimumSize(need);
    area->setWidget(content);
    window->setCentralWidget(central);
    central->show();
    area->show();
    if (strip)
        strip->show();
    return area;
}

// The window's controls move into a scroll area that fills the window, in their stacking and
// focus order, with their anchors.
QScrollArea *scrollChildren(QWidget *window, QSize need) {
    QList<QWidget *> focusOrder;
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        focusOrder << w;
    QList<QWidget *> children;
    for (QObject *child : window->children())
        if (auto *w = qobject_cast<QWidget *>(child); w && !w->isWindow())
            children << w;

    QScrollArea *area = newScrollArea(window);
    auto *inner = new QWidget;
    inner->setObjectName(QStringLiteral("Content"));
    inner->resize(window->size());
    for (QWidget *child : children) {
        const bool shown = !child->isHidden();
        child->setParent(inner);
        child->setVisible(shown);
    }
    if (AnchorLayout *anchors = AnchorLayout::of(window))
        anchors->moveTo(inner);
    inner->setMinimumSize(need);
    area->setWidget(inner);
    for (qsizetype i = 1; i < focusOrder.size(); ++i)
        if (focusOrder[i - 1]->window() == window && focusOrder[i]->window() == window)
            QWidget::setTabOrder(focusOrder[i - 1], focusOrder[i]);

    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    area->show();
    return area;
}

// The scroll bars a view of `room` needs to show content of `need`.
QSize scrollBarsFor(const QScrollArea *area, QSize need, QSize room) {
    const int extent = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    bool down = need.height() > room.height();
    const bool side = need.width() > room.width() - (down ? extent : 0);
    down = down || need.height() > room.height() - (side ? extent : 0);
    return {down ? extent : 0, side ? extent : 0};
}

// A window that must get smaller than its content needs lets the content scroll; it may then
// be made as small as the room. Gives the size it would take: its own, widened by the scroll
// bars where the room allows.
QSize makeRoom(QWidget *window, QSize room) {
    QSize size = window->size();
    if (QLayout *layout = window->layout();
        layout && layout->sizeConstraint() == QLayout::SetFixedSize) {
        // Fixed at the size of its content: it grows no further than the scroll bars need.
        layout->setSizeConstraint(QLayout::SetDefaultConstraint);
        window->setMaximumSize(size);
    }
    auto *main = qobject_cast<QMainWindow *>(window);
    QWidget *content = main ? main->centralWidget() : window;
    if (content && !window->findChild<QScrollArea *>(ScrollName)) {
        const QSize around = main ? size - content->size() : QSize(0, 0);
        const QSize need = contentNeed(content, main);
        if (!fits(need + around, room)) {
            const InfoStrip *strip = main ? bottomStrip(content) : nullptr;
            const QSize below(0, strip ? strip->height() : 0);
            QScrollArea *area = main                ? scrollCentral(main, need)
                                : !window->layout() ? scrollChildren(window, need)
                                                    : nullptr;
            if (area) {
                const QSize view = need - below;
                size = size.expandedTo(around + need +
                                       scrollBarsFor(area, view, room - around - below));
                window->setMaximumSize(window->maximumSize().expandedTo(size));
            }
        }
    }
    window->setMinimumSize(window->minimumSize().boundedTo(room));
    return size;
}

// The frame the window manager gave the last window of each kind in this session. A window it
// has yet to frame is fitted with that one, so that it lies right from its first showing; the
// first window of its kind is fitted again once its own frame is known.
QMargins &lastFrame(Qt::WindowType type) {
    static QMargins window, dialog, tool;
    return type == Qt::Dialog ? dialog : type == Qt::Tool ? tool : window;
}

// The frame the window manager put around the window; none before it has framed it. Until then
// X11 may give what a resize still on its way leaves at the right and bottom edges, never a top
// edge, which every frame has.
QMargins ownFrame(const QWidget *window) {
    const QWindow *handle = window->windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    const bool framed =
        frame.top() > 0 && frame.left() >= 0 && frame.right() >= 0 && frame.bottom() >= 0;
    return framed ? frame : QMargins();
}

// The window manager's frame around the window: its own once framed, else the last one a window
// of its kind got; none for a window without a frame.
QMargins frameOf(const QWidget *window) {
    const QMargins own = ownFrame(window);
    if (!own.isNull() || window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return own;
    return lastFrame(window->windowType());
}

// Whether the window was put at a place of its own: moved there, or a dialog, which centres
// itself as it is shown.
bool placedItself(const QWidget *window) {
    return window->testAttribute(Qt::WA_Moved) || qobject_cast<const QDialog *>(window);
}

// A window manager frames the window after it was shown, and only then is the frame's size
// known. A window shown at its own place keeps it, so its frame is looked for at each exposure
// too; one that nothing placed is placed by the window manager, and until that move arrives its
// place is not yet known. The window is fitted once more when its frame changes. A move by the
// user leaves the frame as it is and is not undone.
class FrameWatch : public QObject {
public:
    explicit FrameWatch(QWidget *window) : QObject(window), m_window(window) {
        setObjectName(QStringLiteral("FrameWatch"));
        window->installEventFilter(this);
    }

    // From a showing on: the frame it was fitted with, and the exposures of its native window,
    // which may be new.
    void arm() {
        m_frame = ownFrame(m_window);
        m_placed = placedItself(m_window);
        m_handle = m_window->windowHandle();
        if (m_handle)
            m_handle->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        const QEvent::Type type = event->type();
        if (watched == m_window && type == QEvent::Move)
            m_placed = true;
        const bool ofWindow =
            watched == m_window &&
            (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show);
        const bool exposed = watched == m_handle && type == QEvent::Expose;
        if ((ofWindow || exposed) && m_placed && m_window->isVisible()) {
            const QMargins now = ownFrame(m_window);
            if (now != m_frame) {
                m_frame = now;
                if (!now.isNull() && m_window->windowState() == Qt::WindowNoState)
                    lastFrame(m_window->windowType()) = now;
                fitIntoScreen(m_window);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
    QPointer<QWindow> m_handle;
    QMargins m_frame;
    bool m_placed = false;  // its place is known: its own, or the window manager's
};

// Fits each window of the program as it is shown.
class ScreenKeeper : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
            auto *window = static_cast<QWidget *>(watched);
            const Qt::WindowType type = window->windowType();
            if (window->isWindow() &&
                (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool)) {
                // Its texts in the font in force first: the room they take counts.
                AnchorLayout::makeRoomForTexts(window);
                fitIntoScreen(window);
                auto *watch = window->findChild<FrameWatch *>(QStringLiteral("FrameWatch"),
                                                              Qt::FindDirectChildrenOnly);
                if (!watch)
                    watch = new FrameWatch(window);
                watch->arm();
            }
        }
        return false;
    }
};

// Fits the window into its screen's free area now.
void fitIntoScreen(QWidget *window) {
    if (!keepInsideScreen())
        return;
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QMargins frame = frameOf(window);
    const QSize around(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize room = available.size() - around;
    if (!fits(window->size(), room))
        window->resize(makeRoom(window, room).boundedTo(room));
    // A window that nothing has placed is placed by the window manager, on the screen; it is
    // moved only should its frame not lie inside once it is framed.
    if (!placedItself(window) && ownFrame(window).isNull())
        return;
    // Frame and all inside the free area; a window larger than it (at its smallest size)
    // keeps its title bar in it.
    const QRect placed = window->geometry().marginsAdded(frame);
    const int x = std::clamp(placed.x(), available.x(),
                             std::max(available.x(), available.right() - placed.width() + 1));
    const int y = std::clamp(placed.y(), available.y(),
                             std::max(available.y(), available.bottom() - placed.height() + 1));
    if (QPoint(x, y) != placed.topLeft())
        window->setGeometry(QRect(QPoint(x + frame.left(), y + frame.top()), window->size()));
}

void keepWindowsOnScreen() {
    QCoreApplication::instance()->installEventFilter(new ScreenKeeper);
}

}  // namespace

// From the application object's making on, in the program and in its tests alike.
Q_COREAPP_STARTUP_FUNCTION(keepWindowsOnScreen)

void setKeepWindowsInsideScreen(bool keep) {
    keepInsideScreen() = keep;
}

void placeCentred(QWidget *window, const QRect &over) {
    // On the screen it is centred on; at the size its texts take, which its showing would make.
    const QScreen *screen = QGuiApplication::screenAt(over.center());
    if (!screen)
        screen = window->screen();
    const QRect room = screen ? screen->availableGeometry() : over;
    if (!over.isValid() || !room.isValid())
        return;
    AnchorLayout::makeRoomForTexts(window);
    const QMargins frame = frameOf(window);
    QRect placed(QPoint(), window->size().grownBy(frame).boundedTo(room.size()));
    placed.moveCenter(over.center());
    placed.moveLeft(std::clamp(placed.left(), room.left(), room.right() - placed.width() + 1));
    placed.moveTop(std::clamp(placed.top(), room.top(), room.bottom() - placed.height() + 1));
    const QPoint client = placed.topLeft() + QPoint(frame.left(), frame.top());
    window->setGeometry(QRect(client, window->size()));
}
