/*
 * Drags a SmallSplitter with hand-made mouse events and compares where the bar and the widgets
 * beside it end up. Panes lays out window, container, bar and two neighbours by fixed geometry;
 * show() has to come before a drag, because the bar takes its neighbours as it opens. The helpers
 * mouse() and drag() then send press, move and release straight to the bar, so no real pointer is
 * needed, and the tests read the geometries back. Further tests check the cursor, the disabled
 * bar, the dots of the active window and the bar's growth with its container.
 */
#include <QGroupBox>
#include <QLineEdit>
#include <QtTest/QtTest>

#include "controls/SmallSplitter.h"
#include "support/TestSupport.h"

namespace {

// A window with a container placed by geometry: a left pane, an upright bar and a right pane,
// the main window's arrangement.
struct Panes {
    QWidget window;
    QWidget *area;
    QWidget *left;
    SmallSplitter *splitter;
    QWidget *right;

    // Everything is placed while the window is still hidden, margins included, so that the opening
    // finds the final layout. A test that needs another arrangement changes it between this and
    // show().
    explicit Panes(int topLeftMargin = 0, int bottomRightMargin = 0) {
        window.resize(1000, 828);
        area = new QWidget(&window);
        area->setGeometry(0, 0, 1000, 828);
        left = new QWidget(area);
        left->setGeometry(0, 0, 455, 828);
        splitter = new SmallSplitter(area);
        splitter->setGeometry(464, 0, 8, 828);
        splitter->TopLeftMargin = topLeftMargin;
        splitter->BottomRightMargin = bottomRightMargin;
        right = new QWidget(area);
        right->setGeometry(481, 0, 519, 828);
    }
    void show() {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

// The point is in the widget's own coordinates; the global one is worked out afresh at each call
// and so follows a bar that has moved since the last event. The left button is the event's button
// each time, while buttons tells whether it is still held.
void mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Grabs the splitter in its middle and lets go dx, dy further.
void drag(SmallSplitter *s, int dx, int dy = 0) {
    const QPoint grip(s->width() / 2, s->height() / 2);
    mouse(s, QEvent::MouseButtonPress, grip, Qt::LeftButton);
    mouse(s, QEvent::MouseMove, grip + QPoint(dx, dy), Qt::LeftButton);
    mouse(s, QEvent::MouseButtonRelease, grip + QPoint(dx, dy), Qt::NoButton);
}

Qt::CursorShape cursorAfterEnter(SmallSplitter *s) {
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(s, &enter);
    return s->cursor().shape();
}

// Looks at the middle pixel and at those 7 above and below it: for a bar of 8 by 828 these are (4,
// 407), (4, 414) and (4, 421). One pixel of another colour is enough for false. grab() paints on
// demand, so this works before the window is shown too.
bool showsDots(SmallSplitter *s) {
    const QImage image = s->grab().toImage();
    const int cx = s->width() / 2 - (s->width() % 2 == 0 ? 1 : 0) + 1;
    const int cy = s->height() / 2 - (s->width() % 2 == 0 ? 1 : 0) + 1;
    for (int dy : {-7, 0, 7})
        if (image.pixelColor(cx, cy + dy) != QColor(0xB7B7B7))
            return false;
    return true;
}

}  // namespace

class SmallSplitterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Left pane 0..455, gap 9, bar 464..472, right pane from 481 (519 wide), window 1000 wide.
    void dragMovesTheNeighbours_data() {
        QTest::addColumn<int>("topLeftMargin");
        QTest::addColumn<int>("bottomRightMargin");
        QTest::addColumn<QList<int>>("drags");
        QTest::addColumn<QList<int>>("expected");  // bar left, left width, right left, right width
        QTest::newRow("left") << 0 << 0 << QList<int>{-100} << QList<int>{364, 355, 381, 619};
        QTest::newRow("right") << 0 << 0 << QList<int>{100} << QList<int>{564, 555, 581, 419};
        // The bar stops at 0, a step of -464 instead of -1000. The right pane takes that step, 481
        // - 464 = 17 and 519 + 464 = 983; the left one would come to 455 - 464 = -9 and is held at
        // 0.
        QTest::newRow("past the left edge")
            << 0 << 0 << QList<int>{-1000} << QList<int>{0, 0, 17, 983};
        QTest::newRow("at the limit nothing moves")
            << 0 << 0 << QList<int>{-1000, -50} << QList<int>{0, 0, 17, 983};
        // The bar stops at 1000 - 8 = 992, a step of 528. The right pane has only 519 to give, so
        // it ends with width 0 on the container's edge at 1000, not at 481 + 528 = 1009.
        QTest::newRow("past the right edge")
            << 0 << 0 << QList<int>{1000} << QList<int>{992, 983, 1000, 0};
        QTest::newRow("left margin")
            << 50 << 30 << QList<int>{-1000} << QList<int>{50, 41, 67, 933};
        QTest::newRow("right margin")
            << 50 << 30 << QList<int>{1000} << QList<int>{962, 953, 979, 21};
        // The width after the way back is 191, not 200: the 9 that the pane could not give while
        // shrinking to 0 count again, so the gap of 9 before the bar returns.
        QTest::newRow("left pane to 0 and back")
            << 0 << 0 << QList<int>{-1000, 200} << QList<int>{200, 191, 217, 783};
        QTest::newRow("right pane to 0 and back")
            << 0 << 0 << QList<int>{1000, -300} << QList<int>{692, 683, 709, 291};
    }
    void dragMovesTheNeighbours() {
        QFETCH(int, topLeftMargin);
        QFETCH(int, bottomRightMargin);
        QFETCH(QList<int>, drags);
        QFETCH(QList<int>, expected);
        Panes p(topLeftMargin, bottomRightMargin);
        p.show();
        QCOMPARE(p.splitter->Movement, 0);
        QVERIFY(p.splitter->Initialized);
        QSignalSpy mouseUps(p.splitter, &SmallSplitter::MouseUp);
        for (int dx : drags)
            drag(p.splitter, dx);
        // One MouseUp comes for each drag, also for the second one at the limit, which moves
        // nothing.
        QCOMPARE(mouseUps.size(), drags.size());
        QCOMPARE(p.splitter->x(), expected[0]);
        QCOMPARE(p.left->geometry(), QRect(0, 0, expected[1], 828));
        QCOMPARE(p.right->geometry(), QRect(expected[2], 0, expected[3], 828));
        QCOMPARE(p.area->geometry(), QRect(0, 0, 1000, 828));  // lies on another parent
    }

    // A right neighbour narrower than the step stops at 0 and slows the later ones.
    void narrowNeighbourShortensTheStep() {
        Panes p;
        delete p.right;
        auto *narrow = new QWidget(p.area);
        narrow->setGeometry(481, 0, 5, 828);
        auto *farther = new QWidget(p.area);
        farther->setGeometry(490, 0, 510, 828);
        p.show();
        // The bar makes its full 20, from 464 to 484. The narrow pane can give only 5, and the
        // pane behind it moves by the same 5, from 490 to 495.
        drag(p.splitter, 20);
        QCOMPARE(p.splitter->x(), 484);
        QCOMPARE(narrow->geometry(), QRect(486, 0, 0, 828));
        QCOMPARE(farther->geometry(), QRect(495, 0, 505, 828));
    }

    // Only controls beside the bar's extent with its own parent move; a group box moves, its
    // children keep their places inside it.
    void onlySiblingsBesideTheBarMove() {
        Panes p;
        p.splitter->setGeometry(464, 0, 8, 800);
        auto *status = new QWidget(p.area);  // reaches below the bar
        status->setGeometry(0, 790, 455, 38);
        auto *box = new QGroupBox(QStringLiteral("Box"), p.area);
        p.right->setGeometry(481, 0, 519, 400);
        box->setGeometry(481, 400, 519, 400);
        auto *inner = new QLineEdit(box);  // would be a left neighbour by its own coordinates
        inner->setGeometry(10, 30, 200, 24);
        auto *innerRight = new QLineEdit(box);
        innerRight->setGeometry(480, 60, 30, 24);
        p.left->setGeometry(0, 0, 455, 780);
        p.show();
        drag(p.splitter, -100);
        QCOMPARE(p.left->width(), 355);
        QCOMPARE(status->geometry(), QRect(0, 790, 455, 38));
        QCOMPARE(box->geometry(), QRect(381, 400, 619, 400));
        QCOMPARE(inner->geometry(), QRect(10, 30, 200, 24));
        QCOMPARE(innerRight->geometry(), QRect(480, 60, 30, 24));
    }

    // The neighbours are those of the opening: a control made later stays, a deleted one is
    // passed over.
    void controlsAddedOrDeletedLater() {
        Panes p;
        p.show();
        auto *later = new QWidget(p.area);
        later->setGeometry(0, 100, 200, 100);
        later->show();
        delete p.right;
        drag(p.splitter, -100);
        QCOMPARE(p.splitter->x(), 364);
        QCOMPARE(p.left->width(), 355);
        QCOMPARE(later->geometry(), QRect(0, 100, 200, 100));
        drag(p.splitter, 50);
        QCOMPARE(p.left->width(), 405);
    }

    // As wide as high: a lying bar, moving up and down with the panes above and below.
    void squareBarLies() {
        QWidget window;
        window.resize(300, 600);
        auto *area = new QWidget(&window);
        area->setGeometry(0, 0, 300, 600);
        auto *top = new QWidget(area);
        top->setGeometry(0, 0, 300, 290);
        auto *bar = new SmallSplitter(area);
        bar->setGeometry(0, 295, 300, 10);
        auto *bottom = new QWidget(area);
        bottom->setGeometry(0, 310, 300, 290);

        auto *square = new SmallSplitter(area);
        square->setGeometry(500, 500, 8, 8);  // outside: only its orientation matters
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // 1 means up and down, as the drag by dy below shows, and 0 means left and right; equal
        // sides count as lying.
        QCOMPARE(square->Movement, 1);
        QCOMPARE(cursorAfterEnter(square), Qt::SplitVCursor);
        QCOMPARE(bar->Movement, 1);
        drag(bar, 0, -90);
        QCOMPARE(bar->y(), 205);
        QCOMPARE(top->geometry(), QRect(0, 0, 300, 200));
        QCOMPARE(bottom->geometry(), QRect(0, 220, 300, 380));
    }

    void cursorAndDisabledBar() {
        Panes p;
        p.show();
        QCOMPARE(cursorAfterEnter(p.splitter), Qt::SplitHCursor);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(p.splitter, &leave);
        QCOMPARE(p.splitter->cursor().shape(), Qt::ArrowCursor);

        p.splitter->setEnabled(false);
        QCOMPARE(cursorAfterEnter(p.splitter), Qt::ArrowCursor);
        // Called directly, because Qt hands a disabled widget no mouse events and a drag would not
        // get as far as Move().
        p.splitter->Move(-100);
        QCOMPARE(p.splitter->x(), 464);
        QCOMPARE(p.left->width(), 455);
    }

    void dotsOnlyWhileTheWindowIsActive() {
        Panes p;
        QVERIFY(!showsDots(p.splitter));
        p.show();
        p.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p.window));
        QVERIFY(showsDots(p.splitter));

        QWidget other;
        other.resize(100, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!showsDots(p.splitter));
    }

    // An upright bar keeps its left and top and grows with its container's height.
    void followsItsContainer() {
        Panes p;
        p.show();
        // Only the height is followed: 828 becomes 900, while the 200 more in width leave the bar
        // at 464 and 8 wide.
        p.area->resize(1200, 900);
        QCOMPARE(p.splitter->geometry(), QRect(464, 0, 8, 900));
    }
};

PACTILO_TEST_CLASS(SmallSplitterTest)
#include "SmallSplitterTest.moc"
