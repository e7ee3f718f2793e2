#include <QWidget>
#include <QtTest/QtTest>

#include "mainwindow/AnchorLayout.h"
#include "support/TestSupport.h"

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
        for (qsizetype j = 0; j < i; ++j)
            if (!children[j]->isHidden() && !before[i].intersects(before[j]) &&
                c->geometry().intersects(children[j]->geometry()))
                return QStringLiteral("children %1 and %2 meet").arg(j).arg(i);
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
};

PACTILO_TEST_CLASS(AnchorLayoutTest)
#include "AnchorLayoutTest.moc"
