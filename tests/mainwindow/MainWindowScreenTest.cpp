// The main window on a 1440 x 900 screen; ctest runs this class at 100 % and at 200 %
// (QT_SCALE_FACTOR=2), where the screen offers 720 x 450 points, offscreen and (its opening and
// sizes) on a desktop whose window manager frames the window.
#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QScrollBar>
#include <QtTest/QtTest>

#include "contracts/ContDetails.h"
#include "contracts/ContMenu.h"
#include "controls/SmallSplitter.h"
#include "controls/VariableListBox.h"
#include "core/DatabaseSetup.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/Preferences.h"
#include "mainwindow/Window2.h"
#include "mainwindow/WindowState.h"
#include "support/Desktop.h"
#include "support/TestSupport.h"

namespace {

void freshDatabase() {
    Module1::MyDB.reset();
    QFile::remove(Module1::DatabaseFilePath());
    QVERIFY(Module1::StartupDatabase());
    platform::Database &db = Module1::db();
    QVERIFY(db.execute(QStringLiteral("DELETE FROM vertrag")));
    for (int i = 1; i <= 3; ++i)
        QVERIFY(db.execute(QStringLiteral("INSERT INTO vertrag (vID, vbezeichnung) VALUES (?, ?)"),
                           {i, QStringLiteral("Contract %1").arg(i)}));
}

QRect onScreen(const QWidget *control) {
    return {control->mapToGlobal(QPoint(0, 0)), control->size()};
}

QRect inPane(Window2 *w, const QWidget *control) {
    return {control->mapTo(w->cvRight(), QPoint(0, 0)), control->size()};
}

// The part of the details pane that shows the form: left of the upright bar when it shows,
// above the sideways bar when that shows.
QRect formView(Window2 *w) {
    QScrollBar *down = w->ScrollBar1();
    QScrollBar *side = w->ScrollBar2();
    const int width = down->isVisible() ? down->x() : w->cvRight()->width();
    const int height = side->isVisible() ? side->y() : w->cvRight()->height() - 1;
    return {0, 0, width, height};
}

// Every scroll position of the pane, both bars in steps of a quarter of what they show.
QList<QPoint> scrollPositions(Window2 *w) {
    QList<QPoint> positions;
    const auto steps = [](QScrollBar *bar, int view) {
        QList<int> values{0};
        if (bar->isVisible()) {
            for (int v = std::max(view / 4, 1); v < bar->maximum(); v += std::max(view / 4, 1))
                values << v;
            values << bar->maximum();
        }
        return values;
    };
    const QRect view = formView(w);
    for (int y : steps(w->ScrollBar1(), view.height()))
        for (int x : steps(w->ScrollBar2(), view.width()))
            positions << QPoint(x, y);
    return positions;
}

void scrollTo(Window2 *w, QPoint position) {
    w->ScrollBar2()->setValue(position.x());
    w->ScrollBar1()->setValue(position.y());
}

void drag(QWidget *divider, int dx) {
    const QPoint grip(divider->width() / 2, divider->height() / 2);
    QTest::mousePress(divider, Qt::LeftButton, {}, grip);
    QTest::mouseMove(divider, grip + QPoint(dx, 0));
    QTest::mouseRelease(divider, Qt::LeftButton, {}, grip + QPoint(dx, 0));
}

}  // namespace

class MainWindowScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        Window2::registerAsMainWindow();
        Window2::setModalRunner([](QWidget *window) { window->close(); });
        const QScreen *screen = QGuiApplication::primaryScreen();
        QCOMPARE(screen->geometry().size() * screen->devicePixelRatio(), QSize(1440, 900));
    }
    void init() {
        QFile::remove(WindowState::StateFilePath());
        Module1::CVLeftWidth = 0;
        freshDatabase();
    }
    void cleanup() { testsupport::closeAllWindows(); }

    // The first window, one whose kept frame no longer fits and one that comes back at the frame
    // it had when it closed lie on the screen, title bar and status line included.
    void windowOpensOnTheScreen_data() {
        QTest::addColumn<QRect>("kept");  // in screen pixels; empty: none kept
        QTest::addColumn<bool>("reopened");
        QTest::newRow("first opening") << QRect() << false;
        QTest::newRow("kept larger than the screen") << QRect(-300, 200, 2400, 1600) << false;
        QTest::newRow("kept beyond the right and bottom") << QRect(1300, 800, 1100, 880) << false;
        QTest::newRow("kept filling a larger screen") << QRect(0, 0, 2560, 1440) << false;
        QTest::newRow("opened again") << QRect() << true;
    }
    void windowOpensOnTheScreen() {
        QFETCH(QRect, kept);
        QFETCH(bool, reopened);
        const QScreen *screen = QGuiApplication::primaryScreen();
        const qreal ratio = screen->devicePixelRatio();
        const bool desktop = testsupport::onDesktop();
        if (!kept.isEmpty()) {
            QWidget stand;
            stand.setGeometry(QRect(kept.topLeft() / ratio, kept.size() / ratio));
            WindowState::save(&stand, QStringLiteral("Pactilo"));
        }
        if (reopened) {
            // Closed as it first opened, which keeps its frame.
            Window2 *first = Window2::instance();
            QTRY_VERIFY(first->isVisible());
            if (desktop)
                QVERIFY(testsupport::awaitFrameInsideWorkArea(first).isEmpty());
            first->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(QFile::exists(WindowState::StateFilePath()));
        }
        Window2 *w = Window2::instance();
        QTRY_VERIFY(w->isVisible());
        if (desktop) {
            const QString seen = testsupport::awaitFrameInsideWorkArea(w);
            QVERIFY2(seen.isEmpty(), qPrintable(seen));
        }
        const QRect available = screen->availableGeometry();
        QVERIFY2(available.contains(w->frameGeometry()),
                 qPrintable(testsupport::rectText(w->frameGeometry())));
        for (QWidget *part : {static_cast<QWidget *>(w->cvInfoLine()),
                              static_cast<QWidget *>(w->InfoLine()),
                              static_cast<QWidget *>(w->VertragsInfo())})
            QVERIFY2(available.contains(onScreen(part)), qPrintable(part->objectName()));
        QCOMPARE(w->cvInfoLine()->width(), w->centralWidget()->width());
    }

    // Made as small as it goes, the window still shows the list, the divider and the form's
    // first column; it gives the list its width back when it grows again.
    void smallestWindowShowsListDividerAndFirstColumn() {
        Window2 *w = Window2::instance();
        const QRect available = w->screen()->availableGeometry();
        QVERIFY(w->minimumSize().width() <= available.width());
        QVERIFY(w->minimumSize().height() <= available.height());
        w->resize(1, 1);
        QTRY_COMPARE(w->size(), w->minimumSize());
        QVERIFY(w->minimumSize().width() > 64);

        QWidget *content = w->centralWidget();
        QVERIFY(w->cvLeft()->width() >= 200);
        QVERIFY(w->ContMenu1()->LBVertrag()->width() >= 200);
        const QRect divider(w->SmallSplitter1()->pos(), w->SmallSplitter1()->size());
        QVERIFY(content->rect().contains(QRect(divider.topLeft(), QSize(divider.width(), 1))));
        QVERIFY(divider.left() > w->cvLeft()->width());
        ContDetails *form = w->ContDetails1();
        const QRect view = formView(w);
        for (QWidget *control :
             {static_cast<QWidget *>(form->tfVNummer), static_cast<QWidget *>(form->cbVPerson),
              static_cast<QWidget *>(form->DateControlBeginnDate),
              static_cast<QWidget *>(form->DateControlKDate),
              static_cast<QWidget *>(form->tfBenutzer)}) {
            const QRect r = inPane(w, control);
            QVERIFY2(r.left() >= view.left() && r.right() <= view.right(),
                     qPrintable(control->objectName()));
        }
        QCOMPARE(w->cvInfoLine()->width(), content->width());
        QCOMPARE(w->cvInfoLine()->y() + w->cvInfoLine()->height(), content->height());

        w->resize(w->size() + QSize(1063 - content->width(), 0));
        QTRY_COMPARE(content->width(), 1063);
        QCOMPARE(w->cvLeft()->width(), 445);
        QCOMPARE(w->cvRight()->x() + w->cvRight()->width(), 1063);
    }

    // Whatever the pane leaves of the form, scrolling shows every control whole, or as much of
    // one as the view holds where it is wider or taller than the view.
    void everyControlOfTheFormCanBeReached_data() {
        QTest::addColumn<QString>("name");
        for (const char *name :
             {"tfVertrag", "lbID", "cvAttachment", "cbKategorie", "cvKategorien", "cbKundenNR",
              "cvEmail", "cvVPartner", "cbVPartner", "tfBeitrag", "lbContractCurrency",
              "tfSelbstbeteiligung", "lbContractSBS", "pmZahlungsweise", "cvCalender", "lbTermin",
              "SegmentedControl1", "DateControlKDate", "tfKennwort", "cvShowPW", "tfPortalURL",
              "cvOpenURL", "CheckBoxInactive", "taBemerkung"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void everyControlOfTheFormCanBeReached() {
        QFETCH(QString, name);
        Window2 *w = Window2::instance();
        QWidget *control = w->ContDetails1()->findChild<QWidget *>(name);
        QVERIFY(control);
        bool whole = false;
        for (const QPoint &position : scrollPositions(w)) {
            scrollTo(w, position);
            const QRect view = formView(w);
            const QRect r = inPane(w, control);
            const QRect seen = view & r;
            if (seen.width() == std::min(r.width(), view.width()) &&
                seen.height() == std::min(r.height(), view.height())) {
                whole = true;
                break;
            }
        }
        QVERIFY(whole);
    }

    // The focus brings the control it goes to into view.
    void focusScrollsItsControlIntoView_data() {
        QTest::addColumn<QString>("name");
        for (const char *name : {"tfBeitrag", "tfSelbstbeteiligung", "tfKennwort", "taBemerkung",
                                 "tfVertrag"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void focusScrollsItsControlIntoView() {
        QFETCH(QString, name);
        Window2 *w = Window2::instance();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        ContDetails *form = w->ContDetails1();
        QVERIFY(form->isEnabled());
        QWidget *control = form->findChild<QWidget *>(name);
        // From the far corner of the form.
        scrollTo(w, QPoint(name == QLatin1String("tfVertrag") ? w->ScrollBar2()->maximum() : 0,
                           name == QLatin1String("tfVertrag") ? w->ScrollBar1()->maximum() : 0));
        control->setFocus();
        QTRY_VERIFY(control->hasFocus());
        // Whole, or from its start as far as the view goes.
        const QRect view = formView(w);
        const QRect r = inPane(w, control);
        const QRect seen = view & r;
        QVERIFY(view.contains(r.topLeft()));
        QCOMPARE(seen.height(), std::min(r.height(), view.height()));
        if (r.width() + 12 <= view.width())
            QCOMPARE(seen, r);
    }

    // The divider drags, within what leaves both panes their least widths, and the status line
    // still spans the window afterwards.
    void dividerDragsAndTheStatusLineStaysWhole_data() {
        QTest::addColumn<int>("dx");
        QTest::newRow("left") << -60;
        QTest::newRow("right") << 40;
        QTest::newRow("far left") << -3000;
        QTest::newRow("far right") << 3000;
    }
    void dividerDragsAndTheStatusLineStaysWhole() {
        QFETCH(int, dx);
        Window2 *w = Window2::instance();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QWidget *content = w->centralWidget();
        // A narrow window starts with a narrower list, which may not go further right.
        const int before = w->cvLeft()->width();
        drag(w->SmallSplitter1(), dx);
        const int expected = std::clamp(before + dx, 200, content->width() - 36 - 293);
        QCOMPARE(w->cvLeft()->width(), expected);
        if (dx < 0)
            QVERIFY(w->cvLeft()->width() < before);
        QCOMPARE(w->SmallSplitter1()->x(), expected + 19);
        QCOMPARE(w->cvRight()->x(), expected + 36);
        QCOMPARE(w->cvRight()->x() + w->cvRight()->width(), content->width());
        QCOMPARE(Module1::CVLeftWidth, qint64(expected));

        // The strip is whole and painted to the window's right edge.
        QCOMPARE(w->cvInfoLine()->geometry(),
                 QRect(0, content->height() - 25, content->width(), 25));
        const QImage shot = content->grab().toImage();
        const QPoint nearRightEnd(content->width() - 3, content->height() - 25 + 12);
        QCOMPARE(shot.pixelColor(nearRightEnd * shot.devicePixelRatio()), QColor(0xCFCFCF));
        for (QWidget *label : {static_cast<QWidget *>(w->InfoLine()),
                               static_cast<QWidget *>(w->VertragsInfo())})
            QVERIFY(content->rect().contains(QRect(label->mapTo(content, QPoint()), label->size())));
    }
};

PACTILO_TEST_CLASS(MainWindowScreenTest)
#include "MainWindowScreenTest.moc"
