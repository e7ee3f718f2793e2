/*
 * Checks the free geometry functions and TrueBoundary against one small tree of real widgets,
 * which each test builds afresh. Single reads and writes work in the coordinates of the direct
 * parent, while TrueBoundary has to add up the offsets on the way to the window. Objects without a
 * geometry, here a timer and a null pointer, must read as zeros and ignore writes. The window is
 * never shown, so its geometry is simply what was set.
 */
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QtTest>

#include "controls/GeometryHelpers.h"
#include "support/TestSupport.h"

using namespace ExtendObject;

namespace {

// A window with a button, a group box holding a field, a timer, and two nested panes.
struct Window {
    // Held by value and parent of all the rest, directly or through other widgets, so its
    // destructor frees them; the raw pointers below are valid only as long as this struct.
    QWidget window;
    QPushButton *button;
    QGroupBox *box;
    QWidget *field;
    QTimer *timer;
    QWidget *outer;
    QWidget *inner;
    QWidget *deep;

    Window() {
        window.setGeometry(100, 50, 600, 400);
        button = new QPushButton(&window);
        button->setGeometry(10, 20, 80, 30);
        box = new QGroupBox(&window);
        box->setGeometry(200, 40, 150, 120);
        field = new QWidget(box);
        field->setGeometry(5, 25, 60, 20);
        timer = new QTimer(&window);
        outer = new QWidget(&window);
        outer->setGeometry(30, 200, 300, 150);
        inner = new QWidget(outer);
        inner->setGeometry(5, 6, 200, 100);
        deep = new QWidget(inner);
        deep->setGeometry(7, 8, 50, 20);
    }
    // A name not listed here yields null, which is how the "null" row gets its object. A row for
    // another object needs its name added first.
    QObject *object(const QString &name) {
        if (name == QLatin1String("button"))
            return button;
        if (name == QLatin1String("field"))
            return field;
        if (name == QLatin1String("timer"))
            return timer;
        if (name == QLatin1String("window"))
            return &window;
        return nullptr;
    }
};

}  // namespace

class GeometryHelpersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsByKind_data() {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("parent");
        QTest::newRow("control on the window") << "button" << QRect(10, 20, 80, 30) << "";
        QTest::newRow("inside a group box, relative to it")
            << "field" << QRect(5, 25, 60, 20) << "box";
        QTest::newRow("window") << "window" << QRect(100, 50, 600, 400) << "";
        // The timer's QObject parent is the window, yet ObjectParent has to give null for it.
        QTest::newRow("timer") << "timer" << QRect(0, 0, 0, 0) << "";
        QTest::newRow("null") << "null" << QRect(0, 0, 0, 0) << "";
    }
    void readsByKind() {
        QFETCH(QString, object);
        QFETCH(QRect, geometry);
        QFETCH(QString, parent);
        Window w;
        const QObject *o = w.object(object);
        QCOMPARE(ObjectLeft(o), geometry.x());
        QCOMPARE(ObjectTop(o), geometry.y());
        QCOMPARE(ObjectWidth(o), geometry.width());
        QCOMPARE(ObjectHeight(o), geometry.height());
        // The right edge is left plus width, one more than QRect::right() gives: 10 + 80 = 90 for
        // the button, not 89.
        QCOMPARE(ObjectRight(o), geometry.x() + geometry.width());
        QCOMPARE(ObjectBottom(o), geometry.y() + geometry.height());
        // An empty column means null, also for the button, whose parentWidget() is the window: in
        // these rows only the group box is reported as a parent.
        QCOMPARE(ObjectParent(o), parent.isEmpty() ? nullptr : static_cast<QWidget *>(w.box));
    }

    void writes() {
        Window w;
        SetObjectLeft(w.field, 8);
        SetObjectTop(w.field, 9);
        SetObjectWidth(w.field, 70);
        SetObjectHeight(w.field, 22);
        QCOMPARE(w.field->geometry(), QRect(8, 9, 70, 22));
        SetObjectWidth(w.button, 0);
        QCOMPARE(w.button->geometry(), QRect(10, 20, 0, 30));
        SetObjectLeft(&w.window, 120);
        SetObjectHeight(&w.window, 420);
        QCOMPARE(w.window.geometry(), QRect(120, 50, 600, 420));
        // The casts give both list elements one type, without which the range could not be
        // deduced.
        for (QObject *o : {static_cast<QObject *>(w.timer), static_cast<QObject *>(nullptr)}) {
            SetObjectLeft(o, 5);
            SetObjectTop(o, 5);
            SetObjectWidth(o, 5);
            SetObjectHeight(o, 5);
            QCOMPARE(ObjectRight(o), 0);
        }
    }

    void trueBoundaryInWindowCoordinates() {
        Window w;
        const auto check = [](const BoundaryRect &r, const QRect &expected) {
            QCOMPARE(QRect(r.Left, r.Top, r.Width, r.Height), expected);
        };
        check(GUIUtilities::TrueBoundary(w.button), QRect(10, 20, 80, 30));
        // Offsets of outer, inner and deep added up: 30 + 5 + 7 = 42 and 200 + 6 + 8 = 214; the
        // window's own 100, 50 stays out.
        check(GUIUtilities::TrueBoundary(w.deep), QRect(42, 214, 50, 20));
        // The group box counts like a pane: 200 + 5 = 205 and 40 + 25 = 65.
        check(GUIUtilities::TrueBoundary(w.field), QRect(205, 65, 60, 20));
        check(GUIUtilities::TrueBoundary(nullptr), QRect(0, 0, 0, 0));
    }
};

PACTILO_TEST_CLASS(GeometryHelpersTest)
#include "GeometryHelpersTest.moc"
