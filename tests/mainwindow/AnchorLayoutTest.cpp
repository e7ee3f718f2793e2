#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <QtTest/QtTest>

#include "mainwindow/AnchorLayout.h"
#include "support/TestSupport.h"
#include "support/TextRoom.h"

namespace {

using A = AnchorLayout;

// A control that wants at least `least` (as a list or a field says), which its geometry does
// not enforce.
class Control : public QWidget {
public:
    Control(QWidget *parent, QSize least) : QWidget(parent), m_least(least) {}
    QSize minimumSizeHint() const override { return m_least; }

private:
    QSize m_least;
};

struct Child {
    QRect place;
    A::Anchors anchors;
    QSize least;  // its own least size
    bool hidden = false;
};

// What goes wrong at a parent size: a child cut off, squeezed below its least size, or run into
// one it was clear of; "" when nothing does.
QString faultAt(QWidget &parent, const QList<QWidget *> &children, const QList<QRect> &before,
                QSize size) {
    parent.resize(size);
    AnchorLayout::of(&parent)->apply();  // a hidden parent gets its resize event when shown
    for (qsizetype i = 0; i < children.size(); ++i) {
        const QWidget *c = children[i];
        if (c->isHidden())
            continue;
        if (!parent.rect().contains(c->geometry()))
            return QStringLiteral("child %1 cut off").arg(i);
        const QSize least = c->minimumSizeHint();
        if (c->width() < least.width() || c->height() < least.height())
            return QStringLiteral("child %1 squeezed").arg(i);
        for (qsizetype j = 0; j < i; ++j) {
            if (children[j]->isHidden())
                continue;
            if (!before[i].intersects(before[j]) &&
                c->geometry().intersects(children[j]->geometry()))
                return QStringLiteral("children %1 and %2 meet").arg(j).arg(i);
            // What a child shows at its least size (a text from its left edge) stays clear of
            // a child it was clear of.
            const auto body = [](const QWidget *w, QRect place) {
                const QSize least = w->minimumSizeHint();
                return least.isEmpty() ? place : QRect(place.topLeft(), least);
            };
            if (!body(c, before[i]).intersects(body(children[j], before[j])) &&
                body(c, c->geometry()).intersects(body(children[j], children[j]->geometry())))
                return QStringLiteral("children %1 and %2 meet").arg(j).arg(i);
        }
    }
    return {};
}

}  // namespace

Q_DECLARE_METATYPE(QList<Child>)

// The least size of anchored children: at it nothing is cut off, squeezed or run into another,
// and one point less in either direction does one of these.
class AnchorLayoutTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void leastSizeKeepsEveryChildWhole_data() {
        QTest::addColumn<QList<Child>>("children");
        QTest::addColumn<QSize>("least");
        const A::Anchors all = A::All;
        QTest::newRow("list over a bottom button")
            << QList<Child>{{{10, 10, 200, 200}, all, {50, 60}},
                            {{10, 220, 100, 20}, A::Left | A::Bottom, {}}}
            << QSize(250, 260);
        QTest::newRow("right button beside a fixed box")
            << QList<Child>{{{10, 10, 200, 100}, A::Left | A::Top, {}},
                            {{300, 10, 80, 20}, A::Right | A::Top, {}}}
            << QSize(310, 110);
        QTest::newRow("corner button that would reach a fixed box diagonally")
            << QList<Child>{{{10, 10, 100, 100}, A::Left | A::Top, {}},
                            {{300, 300, 80, 20}, A::Right | A::Bottom, {}}}
            << QSize(110, 210);
        QTest::newRow("fixed child far from the edges")
            << QList<Child>{{{50, 60, 100, 20}, A::Left | A::Top, {}}} << QSize(150, 80);
        // The box's text, at its least width, must stay clear of the button, which lies over
        // the rest of the box's place.
        QTest::newRow("stretching box reaching under a right button")
            << QList<Child>{{{10, 10, 300, 20}, A::Left | A::Right | A::Top, {150, 20}},
                            {{250, 10, 100, 20}, A::Right | A::Top, {}}}
            << QSize(310, 30);
        QTest::newRow("right button laid out over a fixed box")
            << QList<Child>{{{10, 10, 200, 20}, A::Left | A::Top, {}},
                            {{150, 10, 100, 20}, A::Right | A::Top, {}}}
            << QSize(250, 30);
        // A parent already smaller than its children (a window restored at a smaller size)
        // needs more than it has.
        QTest::newRow("child cut off by its parent")
            << QList<Child>{{{350, 10, 100, 20}, A::Left | A::Top, {}},
                            {{10, 390, 100, 30}, A::Left | A::Top, {}}}
            << QSize(450, 420);
        QTest::newRow("a hidden child takes no room")
            << QList<Child>{{{10, 10, 100, 100}, all, {20, 20}},
                            {{10, 300, 380, 20}, A::Left | A::Top, {}, true}}
            << QSize(320, 320);
    }
    void leastSizeKeepsEveryChildWhole() {
        QFETCH(QList<Child>, children);
        QFETCH(QSize, least);
        QWidget parent;
        parent.resize(400, 400);
        auto *anchors = new AnchorLayout(&parent);
        QList<QWidget *> widgets;
        QList<QRect> before;
        for (const Child &c : children) {
            auto *w = new Control(&parent, c.least.expandedTo({0, 0}));
            anchors->add(w, c.place, c.anchors);
            w->setHidden(c.hidden);
            widgets << w;
            before << c.place;
        }
        QCOMPARE(anchors->minimumSize(), least);
        QCOMPARE(faultAt(parent, widgets, before, least), QString());
        parent.resize(400, 400);
        if (least.width() > 0)
            QVERIFY(!faultAt(parent, widgets, before, least - QSize(1, 0)).isEmpty());
        parent.resize(400, 400);
        if (least.height() > 0)
            QVERIFY(!faultAt(parent, widgets, before, least - QSize(0, 1)).isEmpty());
    }

    // Shown, a window gives its controls the width their texts need in its font: a widened
    // label pushes the field after it in its row along with the same gap, and the field below
    // stays in that column; a right-anchored button grows to its left and pushes the one before
    // it; a label in a group box widens the group, and the window grows to hold all, its least
    // width too. A control parked outside the window stays as it is. Shown again, nothing moves.
    void shownWindowMakesRoomForItsTexts() {
        QWidget window;
        window.resize(300, 170);
        window.setMinimumSize(300, 170);
        auto *anchors = new AnchorLayout(&window);
        const auto label = [&window](const QString &text) {
            auto *l = new QLabel(text, &window);
            l->setTextFormat(Qt::PlainText);
            return l;
        };
        QLabel *caption = label(QStringLiteral("A caption much longer than its place"));
        anchors->add(caption, {10, 10, 40, 20}, A::Left | A::Top);
        auto *field = new QLineEdit(&window);
        anchors->add(field, {60, 10, 100, 22}, A::Left | A::Top);
        QLabel *below = label(QStringLiteral("Ok"));
        anchors->add(below, {10, 40, 40, 20}, A::Left | A::Top);
        auto *fieldBelow = new QLineEdit(&window);
        anchors->add(fieldBelow, {60, 40, 100, 22}, A::Left | A::Top);
        auto *first = new QPushButton(QStringLiteral("Go"), &window);
        anchors->add(first, {140, 70, 70, 20}, A::Right | A::Top);
        auto *last = new QPushButton(QStringLiteral("Apply to every contract there is"), &window);
        anchors->add(last, {220, 70, 70, 20}, A::Right | A::Top);
        auto *group = new QGroupBox(QStringLiteral("Group"), &window);
        anchors->add(group, {10, 100, 150, 60}, A::Left | A::Top);
        auto *inGroup = new QLabel(QStringLiteral("A label far too long for its group box"), group);
        inGroup->setGeometry(10, 25, 60, 20);
        QLabel *parked = label(QStringLiteral("Parked out of sight with a long text"));
        parked->setGeometry(-200, 0, 50, 20);

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(caption->width() >= caption->sizeHint().width());
        QCOMPARE(field->x(), caption->x() + caption->width() + 10);
        QCOMPARE(fieldBelow->x(), field->x());
        QCOMPARE(below->geometry(), QRect(10, 40, 40, 20));
        QVERIFY(last->width() > 70);
        QCOMPARE(window.width() - (last->x() + last->width()), 10);
        QCOMPARE(first->x() + first->width(), last->x() - 10);
        QCOMPARE(first->width(), 70);
        QVERIFY(inGroup->width() >= inGroup->sizeHint().width());
        QCOMPARE(group->width() - (inGroup->x() + inGroup->width()), 150 - 70);
        QVERIFY(window.width() >= group->x() + group->width());
        QCOMPARE(parked->geometry(), QRect(-200, 0, 50, 20));
        QStringList faults = testsupport::textRoomFaults(&window);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));

        // Its least width holds them too.
        const QSize size = window.size();
        QVERIFY(window.minimumWidth() > 300);
        window.resize(window.minimumSize());
        QTRY_COMPARE(window.size(), window.minimumSize());
        faults = testsupport::textRoomFaults(&window);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
        window.resize(size);
        QTRY_COMPARE(window.size(), size);
        const QRect place = caption->geometry();
        QCOMPARE(AnchorLayout::makeRoomForTexts(&window), 0);
        QCOMPARE(window.size(), size);
        QCOMPARE(caption->geometry(), place);
    }
};

PACTILO_TEST_CLASS(AnchorLayoutTest)
#include "AnchorLayoutTest.moc"
