#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QtTest/QtTest>

#include "contracts/ContDetails.h"
#include "contracts/ContMenu.h"
#include "controls/SmallSplitter.h"
#include "core/DatabaseSetup.h"
#include "core/Failure.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/Preferences.h"
#include "mainwindow/Window2.h"
#include "mainwindow/WindowState.h"
#include "support/TestSupport.h"

namespace {

// A database of n contracts in the data folder ("Contract 0001", ...), nothing else.
void freshDatabase(int contracts) {
    Module1::MyDB.reset();
    QFile::remove(Module1::DatabaseFilePath());
    QVERIFY(Module1::StartupDatabase());
    platform::Database &db = Module1::db();
    QVERIFY(db.execute(QStringLiteral("DELETE FROM vertrag")));
    QVERIFY(db.execute(QStringLiteral("DELETE FROM kategorie")));
    QVERIFY(db.execute(QStringLiteral("BEGIN")));
    for (int i = 1; i <= contracts; ++i)
        QVERIFY(db.execute(QStringLiteral("INSERT INTO vertrag (vID, vbezeichnung) VALUES (?, ?)"),
                           {i, QStringLiteral("Contract %1").arg(i, 4, 10, QLatin1Char('0'))}));
    QVERIFY(db.execute(QStringLiteral("COMMIT")));
}

using testsupport::closeAllWindows;

// A control's rectangle in the coordinates of the window's content area.
QRect inContent(Window2 *w, const QWidget *control) {
    return {control->mapTo(w->centralWidget(), QPoint(0, 0)), control->size()};
}

QWidget *controlNamed(Window2 *w, const QString &name) {
    return w->findChild<QWidget *>(name);
}

// How much wider than laid out (553) the details form is: as wide as its texts need in the
// test's font. The window as laid out (1063) is as much wider.
int formWider(Window2 *w) {
    return w->ContDetails1()->width() - 553;
}

// Resizes the window so that its content area gets the size.
void resizeContent(Window2 *w, QSize size) {
    w->resize(w->size() + size - w->centralWidget()->size());
    QTRY_COMPARE(w->centralWidget()->size(), size);
}

// A wheel turn over the middle of the widget. Returns whether the event was taken, which keeps
// Qt from offering it to the widget's parents as well.
bool turnWheel(QWidget *over, QPoint angle, QPoint pixels = {}) {
    const QPointF local = QRectF(over->rect()).center();
    QWheelEvent event(local, over->mapToGlobal(local), pixels, angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &event);
    return event.isAccepted();
}

QColor pixelAt(const QImage &image, Window2 *w, QPoint inContentArea) {
    const QPoint p = w->centralWidget()->mapTo(w, inContentArea);
    return image.pixelColor(p * image.devicePixelRatio());
}

using Rects = QList<QPair<QString, QRect>>;

}  // namespace

Q_DECLARE_METATYPE(Rects)

class MainWindowLayoutTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        Window2::registerAsMainWindow();
        Window2::setModalRunner([](QWidget *window) { window->close(); });
        // The offscreen screen is smaller than the window as laid out.
        Window2::setKeepInsideScreen(false);
        m_palette = QApplication::palette();
    }
    void init() {
        QFile::remove(WindowState::StateFilePath());
        Module1::CVLeftWidth = 0;
        freshDatabase(3);
    }
    void cleanup() {
        closeAllWindows();
        QApplication::setPalette(m_palette);
    }

    void controlsKeepTheirAnchors_data() {
        QTest::addColumn<QSize>("growth");
        QTest::addColumn<Rects>("rects");
        QTest::newRow("as laid out")
            << QSize(0, 0)
            << Rects{{"cvLeft", {0, 0, 445, 827}},         {"ContMenu1", {0, 0, 445, 827}},
                     {"SmallSplitter1", {464, 0, 8, 828}}, {"cvRight", {481, 0, 582, 828}},
                     {"ContDetails1", {494, 0, 553, 827}}, {"ScrollBar1", {1048, 0, 15, 827}},
                     {"cvInfoLine", {0, 827, 1063, 25}},   {"VertragsInfo", {940, 831, 114, 20}},
                     {"InfoLine", {13, 831, 950, 20}}};
        // Wider and taller: the details pane, the status line and what hangs on the right
        // edge follow; the list pane and the details form keep their widths.
        QTest::newRow("wider and taller")
            << QSize(200, 100)
            << Rects{{"cvLeft", {0, 0, 445, 927}},         {"ContMenu1", {0, 0, 445, 927}},
                     {"SmallSplitter1", {464, 0, 8, 928}}, {"cvRight", {481, 0, 782, 928}},
                     {"ContDetails1", {494, 0, 553, 927}}, {"ScrollBar1", {1248, 0, 15, 927}},
                     {"cvInfoLine", {0, 927, 1263, 25}},   {"VertragsInfo", {1140, 931, 114, 20}},
                     {"InfoLine", {13, 931, 1150, 20}}};
        // Too low and too narrow for the form: it keeps its 827 x 553 and scrolls both ways,
        // the sideways bar along the pane's bottom.
        QTest::newRow("lower and narrower")
            << QSize(-100, -227)
            << Rects{{"cvLeft", {0, 0, 445, 600}},         {"cvRight", {481, 0, 482, 601}},
                     {"ContDetails1", {494, 0, 553, 827}}, {"ScrollBar1", {948, 0, 15, 585}},
                     {"ScrollBar2", {481, 585, 467, 15}},  {"cvInfoLine", {0, 600, 963, 25}},
                     {"VertragsInfo", {840, 604, 114, 20}}};
    }
    void controlsKeepTheirAnchors() {
        QFETCH(QSize, growth);
        QFETCH(Rects, rects);
        Window2 *w = Window2::instance();
        const int wider = formWider(w);
        QVERIFY(wider >= 0);
        QCOMPARE(w->centralWidget()->size(), QSize(1063 + wider, 852));
        resizeContent(w, QSize(1063 + wider, 852) + growth);
        for (const auto &[name, laidOut] : rects) {
            QWidget *control = controlNamed(w, name);
            QVERIFY2(control, qPrintable(name));
            // A wider form widens what spans it and moves what lies right of it.
            QRect rect = laidOut;
            if (QStringList{"cvRight", "ContDetails1", "ScrollBar2", "cvInfoLine", "InfoLine"}
                    .contains(name))
                rect.setWidth(rect.width() + wider);
            else if (name == "ScrollBar1" || name == "VertragsInfo")
                rect.translate(wider, 0);
            QCOMPARE(inContent(w, control), rect);
        }
        const bool scrolls = growth.height() < 0;
        QCOMPARE(w->ScrollBar1()->isVisible(), scrolls);
        QCOMPARE(w->ScrollBar2()->isVisible(), growth.width() < 0);
        QCOMPARE(w->ContDetails1()->lbDown->isVisible(), scrolls);
        QCOMPARE(w->ContDetails1()->lbUp->isVisible(), scrolls);
    }

    void openingWindowFitsTheScreen() {
        Window2::setKeepInsideScreen(true);
        Window2 *w = Window2::instance();
        Window2::setKeepInsideScreen(false);
        const QRect available = w->screen()->availableGeometry();
        QVERIFY(available.height() < 852);
        QVERIFY(available.contains(w->frameGeometry()));
        // Too low for the form: it scrolls.
        QVERIFY(w->ScrollBar1()->isVisible());
        QCOMPARE(w->ScrollBar1()->maximum(), 827 - w->ScrollBar1()->height());
    }

    // The smallest window leaves the list 200 wide, the divider and the details pane with the
    // form's first column (293) beside it, and 240 above the status line's bottom.
    void windowGoesDownToItsSmallestSize() {
        Window2 *w = Window2::instance();
        QCOMPARE(w->maximumSize(), QSize(32000, 32000));
        w->resize(64, 64);
        QTRY_COMPARE(w->size(), w->minimumSize());
        QCOMPARE(w->centralWidget()->size(), QSize(200 + 36 + 293, 240));
        QCOMPARE(w->cvLeft()->width(), 200);
        QCOMPARE(inContent(w, w->SmallSplitter1()).x(), 219);
        QCOMPARE(inContent(w, w->cvRight()), QRect(236, 0, 293, 240 - 25 + 1));
        // The status line stays at the bottom edge and spans the window.
        QCOMPARE(inContent(w, w->cvInfoLine()), QRect(0, 240 - 25, 529, 25));
        QCOMPARE(w->ScrollBar1()->value(), 0);
        QVERIFY(w->ScrollBar1()->isVisible());
        QVERIFY(w->ScrollBar2()->isVisible());
    }

    void storedListWidthIsApplied_data() {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<int>("listWidth");
        QTest::newRow("none stored") << qint64(0) << 445;
        QTest::newRow("300") << qint64(300) << 300;
        // Wider than the window allows: the details pane keeps the form's first column, the
        // setting stays.
        QTest::newRow("beyond the window") << qint64(5000) << -1;
        QTest::newRow("below the least") << qint64(-5000) << 200;
    }
    void storedListWidthIsApplied() {
        QFETCH(qint64, stored);
        QFETCH(int, listWidth);
        Module1::CVLeftWidth = stored;
        Window2 *w = Window2::instance();
        const int contentWidth = w->centralWidget()->width();
        QCOMPARE(contentWidth, 1063 + formWider(w));
        if (listWidth < 0)
            listWidth = contentWidth - 36 - 293;
        QCOMPARE(w->cvLeft()->width(), listWidth);
        QCOMPARE(w->SmallSplitter1()->x(), listWidth + 19);
        QCOMPARE(w->cvRight()->x(), listWidth + 36);
        QCOMPARE(w->cvRight()->x() + w->cvRight()->width(), contentWidth);
        QCOMPARE(Module1::CVLeftWidth, stored);
    }

    void dividerReleaseKeepsTheListWidth_data() {
        QTest::addColumn<int>("drag");
        QTest::addColumn<int>("listWidth");
        QTest::newRow("click without moving") << 0 << 445;
        QTest::newRow("dragged left") << -100 << 345;
        QTest::newRow("dragged right") << 50 << 495;
    }
    void dividerReleaseKeepsTheListWidth() {
        QFETCH(int, drag);
        QFETCH(int, listWidth);
        Window2 *w = Window2::instance();
        SmallSplitter *divider = w->SmallSplitter1();
        const QPoint grip(4, 400);
        QTest::mousePress(divider, Qt::LeftButton, {}, grip);
        if (drag != 0)
            QTest::mouseMove(divider, grip + QPoint(drag, 0));
        QTest::mouseRelease(divider, Qt::LeftButton, {}, grip + QPoint(drag, 0));

        QCOMPARE(w->cvLeft()->width(), listWidth);
        QCOMPARE(w->cvRight()->x(), listWidth + 36);
        QCOMPARE(w->cvRight()->x() + w->cvRight()->width(), 1063 + formWider(w));
        QCOMPARE(Module1::CVLeftWidth, qint64(listWidth));
        QFile prefs(Module1::PreferencesFilePath());
        QVERIFY(prefs.open(QIODevice::ReadOnly));
        const QJsonObject saved = QJsonDocument::fromJson(prefs.readAll()).object();
        QCOMPARE(saved.value(QStringLiteral("CVLeftWidth")).toInt(), listWidth);
        // The save's own message does not stay in the main window.
        QCOMPARE(w->InfoLine()->text(), QString());

        // The details pane follows the new width when the window grows.
        resizeContent(w, QSize(1163, 852));
        QCOMPARE(w->cvRight()->x(), listWidth + 36);
        QCOMPARE(w->cvRight()->x() + w->cvRight()->width(), 1163);
    }

    void detailsFormScrollsWhenTheWindowIsLow() {
        Window2 *w = Window2::instance();
        resizeContent(w, QSize(1063 + formWider(w), 625));
        QScrollBar *bar = w->ScrollBar1();
        ContDetails *form = w->ContDetails1();
        QCOMPARE(bar->height(), 600);
        QCOMPARE(bar->maximum(), 227);
        bar->setValue(227);
        QCOMPARE(form->y(), -227);
        bar->setValue(1000);
        QCOMPARE(bar->value(), 227);

        // The arrows scroll to either end.
        QTest::mouseClick(form->lbUp, Qt::LeftButton);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(form->y(), 0);
        QTest::mouseClick(form->lbDown, Qt::LeftButton);
        QCOMPARE(bar->value(), 227);

        // Tall enough again: the form fits, the bar and the arrows go.
        resizeContent(w, QSize(1063 + formWider(w), 952));
        QVERIFY(!bar->isVisible());
        QVERIFY(!form->lbDown->isVisible());
        QCOMPARE(form->y(), 0);
        QCOMPARE(form->height(), 927);
    }

    // A pane narrower than the form scrolls it sideways: narrowed by the window or by the
    // divider, with the bar or the wheel.
    void detailsFormScrollsSideways() {
        Window2 *w = Window2::instance();
        resizeContent(w, QSize(863, 952));
        QScrollBar *bar = w->ScrollBar1();
        QScrollBar *side = w->ScrollBar2();
        ContDetails *form = w->ContDetails1();
        QVERIFY(!bar->isVisible());
        QVERIFY(side->isVisible());
        // The pane is 382 wide; the form needs 13 + 553 and what its texts need more.
        const int wider = formWider(w);
        QCOMPARE(inContent(w, side), QRect(481, 912, 382, 15));
        QCOMPARE(side->maximum(), 13 + 553 + wider - 382);
        QCOMPARE(form->height(), 912);
        side->setValue(side->maximum());
        QCOMPARE(inContent(w, form).topLeft(), QPoint(481 + 13 - 184 - wider, 0));
        QCOMPARE(inContent(w, form).right() + 1, 863);

        // A sideways turn of the wheel over the form or the window; an upright one moves
        // nothing while the form fits in height.
        QVERIFY(turnWheel(form, QPoint(120, 0)));
        QCOMPARE(side->value(), 64 + wider);
        QVERIFY(turnWheel(w, QPoint(0, 0), QPoint(30, 0)));
        QCOMPARE(side->value(), 34 + wider);
        turnWheel(form, QPoint(0, -120));
        QCOMPARE(side->value(), 34 + wider);
        QCOMPARE(inContent(w, form).topLeft(), QPoint(481 + 13 - 34 - wider, 0));

        // Wide enough again: the bar goes and the form is back at its place.
        resizeContent(w, QSize(1063 + wider, 952));
        QVERIFY(!side->isVisible());
        QCOMPARE(inContent(w, form).topLeft(), QPoint(494, 0));

        // The divider narrows the pane without the window changing.
        SmallSplitter *divider = w->SmallSplitter1();
        const QPoint grip(4, 400);
        QTest::mousePress(divider, Qt::LeftButton, {}, grip);
        QTest::mouseMove(divider, grip + QPoint(200, 0));
        QTest::mouseRelease(divider, Qt::LeftButton, {}, grip + QPoint(200, 0));
        QCOMPARE(w->cvRight()->width(), 382 + wider);
        QVERIFY(side->isVisible());
        QCOMPARE(side->maximum(), 184);
        QCOMPARE(inContent(w, w->cvInfoLine()), QRect(0, 927, 1063 + wider, 25));
    }

    // Tabbing to a control out of view scrolls it in; one in view moves nothing.
    void focusShowsItsControl() {
        Window2 *w = Window2::instance();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        resizeContent(w, QSize(763, 500));
        ContDetails *form = w->ContDetails1();
        QScrollBar *bar = w->ScrollBar1();
        QScrollBar *side = w->ScrollBar2();
        QVERIFY(bar->isVisible() && side->isVisible());
        const auto shown = [&](QWidget *control) {
            const QRect view(0, 0, bar->x(), side->y());
            return view.contains(QRect(control->mapTo(w->cvRight(), QPoint()), control->size()));
        };
        form->tfVertrag->setFocus();
        QTRY_VERIFY(form->tfVertrag->hasFocus());
        QCOMPARE(bar->value(), 0);
        QCOMPARE(side->value(), 0);
        form->tfSelbstbeteiligung->setFocus();
        QTRY_VERIFY(form->tfSelbstbeteiligung->hasFocus());
        QVERIFY(shown(form->tfSelbstbeteiligung));
        QVERIFY(side->value() > 0);
        form->taBemerkung->setFocus();
        QTRY_VERIFY(form->taBemerkung->hasFocus());
        // Wider than the view: its whole height and its start show.
        const QRect notes(form->taBemerkung->mapTo(w->cvRight(), QPoint()),
                          form->taBemerkung->size());
        QVERIFY(notes.top() >= 0 && notes.bottom() < side->y());
        QVERIFY(notes.left() >= 0 && notes.left() < bar->x());
    }

    void wheelScrollsOnceAndWithinTheBar_data() {
        QTest::addColumn<bool>("low");  // the window is too low: the bar shows
        QTest::addColumn<QString>("over");
        QTest::addColumn<int>("start");
        QTest::addColumn<QPoint>("angle");
        QTest::addColumn<QPoint>("pixels");
        QTest::addColumn<int>("value");
        QTest::newRow("form, towards the user")
            << true << "ContDetails1" << 100 << QPoint(0, -120) << QPoint() << 220;
        QTest::newRow("form, away, stops at 0")
            << true << "ContDetails1" << 100 << QPoint(0, 120) << QPoint() << 0;
        QTest::newRow("bar, stops at its maximum")
            << true << "ScrollBar1" << 100 << QPoint(0, -240) << QPoint() << 227;
        QTest::newRow("pixels before angle")
            << true << "ContDetails1" << 100 << QPoint(0, -120) << QPoint(0, -7) << 107;
        QTest::newRow("sideways only")
            << true << "ContDetails1" << 100 << QPoint(-120, 0) << QPoint() << 100;
        QTest::newRow("over the status line")
            << true << "Window2" << 0 << QPoint(0, -60) << QPoint() << 60;
        QTest::newRow("form while it fits")
            << false << "ContDetails1" << 0 << QPoint(0, -120) << QPoint() << 0;
        QTest::newRow("status line while the form fits")
            << false << "Window2" << 0 << QPoint(0, -120) << QPoint() << 0;
    }
    void wheelScrollsOnceAndWithinTheBar() {
        QFETCH(bool, low);
        QFETCH(QString, over);
        QFETCH(int, start);
        QFETCH(QPoint, angle);
        QFETCH(QPoint, pixels);
        QFETCH(int, value);
        Window2 *w = Window2::instance();
        QVERIFY(w->ContDetails1()->isEnabled());  // the first contract is shown
        if (low)
            resizeContent(w, QSize(1063 + formWider(w), 625));
        QScrollBar *bar = w->ScrollBar1();
        bar->setValue(start);
        QWidget *target = over == QLatin1String("Window2") ? w : controlNamed(w, over);
        const bool taken = turnWheel(target, angle, pixels);
        QCOMPARE(bar->value(), value);
        if (value != start)
            QVERIFY(taken);
        QCOMPARE(w->ContDetails1()->y(), -value);
    }

    void statusLineCountsTheListedContracts_data() {
        QTest::addColumn<int>("contracts");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << "No contracts";
        QTest::newRow("one") << 1 << "1 Contract";
        QTest::newRow("many, no grouping") << 1234 << "1234 Contracts";
    }
    void statusLineCountsTheListedContracts() {
        QFETCH(int, contracts);
        QFETCH(QString, text);
        freshDatabase(contracts);
        Window2 *w = Window2::instance();
        QCOMPARE(w->VertragsInfo()->text(), text);
        QCOMPARE(w->InfoLine()->text(), QString());
        QVERIFY(!w->TimerInfoLine()->isActive());
    }

    // As drawn into the window and as a grab of it, also after the divider moved and after the
    // appearance changed under an open window (the area keeps the background it opened with).
    void panesAndStatusLinePaintTheirColours_data() {
        QTest::addColumn<bool>("darkAtOpening");
        QTest::addColumn<bool>("darkLater");
        QTest::addColumn<int>("dividerMove");
        QTest::addColumn<QColor>("gap");
        QTest::addColumn<QColor>("detailsPane");
        QTest::addColumn<QList<QColor>>("stripRows");  // rows 0, 1, 12, 24
        const QColor window(0x202020);
        const QList<QColor> lightStrip{QColor(0x686868), QColor(0xF1F1F1), QColor(0xCFCFCF),
                                       QColor(0xB8B7B8)};
        const QList<QColor> darkStrip{QColor(0x3E3E3E), QColor(0x252525), QColor(0x252525),
                                      QColor(0x252525)};
        QTest::newRow("light") << false << false << 0 << QColor(0x333333) << QColor(0xB3B3B3)
                               << lightStrip;
        QTest::newRow("dark") << true << true << 0 << window << window << darkStrip;
        QTest::newRow("light, divider moved")
            << false << false << -60 << QColor(0x333333) << QColor(0xB3B3B3) << lightStrip;
        QTest::newRow("dark, divider moved")
            << true << true << -60 << window << window << darkStrip;
        QTest::newRow("dark after opening light")
            << false << true << 0 << QColor(0x333333) << QColor(0x333333) << darkStrip;
        // The window's own colour shows beside the divider, the one it has now.
        QTest::newRow("light after opening dark")
            << true << false << 0 << m_palette.color(QPalette::Window) << QColor(0xB3B3B3)
            << lightStrip;
    }
    void panesAndStatusLinePaintTheirColours() {
        QFETCH(bool, darkAtOpening);
        QFETCH(bool, darkLater);
        QFETCH(int, dividerMove);
        QFETCH(QColor, gap);
        QFETCH(QColor, detailsPane);
        QFETCH(QList<QColor>, stripRows);
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(0x202020));
        dark.setColor(QPalette::WindowText, Qt::white);
        if (darkAtOpening)
            QApplication::setPalette(dark);
        Window2 *w = Window2::instance();
        QCOMPARE(w->hasOwnBackground(), !darkAtOpening);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        if (darkLater != darkAtOpening)
            QApplication::setPalette(darkLater ? dark : m_palette);
        if (dividerMove) {
            const QPoint grip(4, 400);
            QTest::mousePress(w->SmallSplitter1(), Qt::LeftButton, {}, grip);
            QTest::mouseMove(w->SmallSplitter1(), grip + QPoint(dividerMove, 0));
            QTest::mouseRelease(w->SmallSplitter1(), Qt::LeftButton, {},
                                grip + QPoint(dividerMove, 0));
            QCOMPARE(w->cvRight()->x(), 481 + dividerMove);
        }
        // The window draws the change at its next update.
        const auto drawnNow = [w] { return w->screen()->grabWindow(w->winId()).toImage(); };
        QTRY_COMPARE(pixelAt(drawnNow(), w, {w->cvRight()->x() + 4, 400}), detailsPane);
        const QImage drawn = drawnNow();
        const QImage grabbed = w->grab().toImage();
        for (const QImage &shot : {drawn, grabbed}) {
            const int gapX = w->SmallSplitter1()->x() - 5;
            QCOMPARE(pixelAt(shot, w, {gapX, 400}), gap);  // beside the divider
            QCOMPARE(pixelAt(shot, w, {w->cvRight()->x() + 4, 400}),
                     detailsPane);  // left of the form
            const int rows[] = {0, 1, 12, 24};
            for (int i = 0; i < 4; ++i)
                QCOMPARE(pixelAt(shot, w, {300, 827 + rows[i]}), stripRows.at(i));
        }
    }

    void statusLineDragsTheWindow() {
        Window2 *w = Window2::instance();
        const QPoint before = w->pos();
        QWidget *strip = w->cvInfoLine();
        const QPoint grip(40, 10);
        QTest::mousePress(strip, Qt::LeftButton, {}, grip);
        QCOMPARE(Module1::windowFrame, w->frameGeometry());
        QTest::mouseMove(strip, grip + QPoint(100, -50));
        QTRY_COMPARE(w->pos(), before + QPoint(100, -50));
        QTest::mouseRelease(strip, Qt::LeftButton, {}, grip + QPoint(100, -50));
    }

    void accessorRefusesAMissingOrForeignControl_data() {
        QTest::addColumn<bool>("foreign");
        QTest::newRow("missing") << false;
        QTest::newRow("another class under the name") << true;
    }
    void accessorRefusesAMissingOrForeignControl() {
        QFETCH(bool, foreign);
        Window2 *w = Window2::instance();
        QScrollBar *bar = w->ScrollBar1();
        QCOMPARE(w->ScrollBar1(), bar);
        bar->setObjectName(QStringLiteral("elsewhere"));
        if (foreign)
            (new QLineEdit(w->centralWidget()))->setObjectName(QStringLiteral("ScrollBar1"));
        QVERIFY_THROWS_EXCEPTION(PactiloError, w->ScrollBar1());
    }

private:
    QPalette m_palette;
};

PACTILO_TEST_CLASS(MainWindowLayoutTest)
#include "MainWindowLayoutTest.moc"
