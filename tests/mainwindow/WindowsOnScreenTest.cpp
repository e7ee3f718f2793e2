// Every window of the program on a 1440 x 900 screen; ctest runs this class at 100 % and at
// 200 % (QT_SCALE_FACTOR=2), where the screen offers 720 x 450 points: offscreen, and on a
// desktop whose window manager frames the windows, in English and in German.
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QWindow>
#include <QtTest/QtTest>
#include <functional>

#include "about/errorReporter2014r2.h"
#include "about/wAbout.h"
#include "app/App.h"
#include "attachments/PreviewWindow.h"
#include "attachments/WindowAttachments.h"
#include "categories/WindowKategorien.h"
#include "categories/wNotify.h"
#include "controls/LongWorkDialog.h"
#include "core/Module1.h"
#include "core/PreisHistorie.h"
#include "importexport/wCSVImporter.h"
#include "importexport/wCSVPreview.h"
#include "importexport/wExport.h"
#include "importexport/wImport.h"
#include "mainwindow/HelpWindow.h"
#include "mainwindow/MainMenuBar.h"
#include "mainwindow/Window2.h"
#include "mainwindow/WindowState.h"
#include "mainwindow/WindowToolbar.h"
#include "overview/WindowOverview.h"
#include "partners/WindowVPartner.h"
#include "partners/wABDetails.h"
#include "partners/wAccessInfo.h"
#include "partners/wVPartnerAB.h"
#include "prices/PriceEntryDialogs.h"
#include "prices/wChartYear.h"
#include "prices/wPreisGrafik.h"
#include "prices/wPreisHistory.h"
#include "reports/ReportPreviewWindow.h"
#include "reports/WindowReport.h"
#include "settings/WOptions.h"
#include "settings/WindowSettings.h"
#include "settings/wLogoExists.h"
#include "support/Desktop.h"
#include "support/EveryWindow.h"
#include "support/TestSupport.h"

namespace {

using Opener = std::function<QWidget *()>;

using testsupport::made;
using testsupport::onPrice;
using testsupport::single;

// The main window opened anew with calendar access allowed: its opening shows the access
// information, as the program's start does.
QWidget *accessAtStart() {
    if (Window2 *main = Window2::existing())
        main->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Module1::AllowCalendarAccess = true;
    Module1::DontShowThisAccess = false;
    QPointer<QWidget> shown;
    Window2::setModalRunner([&shown](QWidget *window) {
        showInFront(window);
        shown = window;
    });
    Window2::instance();
    Window2::setModalRunner([](QWidget *window) { window->close(); });
    Module1::AllowCalendarAccess = false;
    return shown;
}

// A window that a menu item of the main window shows.
template <class W>
QWidget *fromMenu(const char *item) {
    MainMenuBar::instance()->dispatch(QString::fromLatin1(item), Window2::existing());
    return W::existing();
}

// Each window as a user opens it, by the name of its row.
const QList<std::pair<QString, Opener>> &windows() {
    static const QList<std::pair<QString, Opener>> list = {
        {"access information at start", accessAtStart},
        {"access information from the Help menu",
         [] { return fromMenu<wAccessInfo>("MnuShowAccessInformation"); }},
        {"preferences", single<WindowSettings>},
        {"about", single<wAbout>},
        {"categories", single<WindowKategorien>},
        {"mail templates", single<wNotify>},
        {"page options", single<WOptions>},
        {"logo overwrite question", made<wLogoExists>},
        {"price history", single<wPreisHistory>},
        {"new price", onPrice<wAddVertrag>},
        {"price edit", onPrice<wEditVertrag>},
        {"price chart", onPrice<wPreisGrafik>},
        {"year chart", single<wChartYear>},
        {"partners", single<WindowVPartner>},
        {"contacts", single<wVPartnerAB>},
        {"person card", made<wABDetails>},
        {"attachments",
         [] {
             Module1::VertragID = 1;
             return single<WindowAttachments>();
         }},
        {"quick look", single<PreviewWindow>},
        {"csv import", single<wCSVImporter>},
        {"column assignment", single<wImport>},
        {"import preview", single<wCSVPreview>},
        {"csv export", single<wExport>},
        {"overview", single<WindowOverview>},
        {"cost overview", single<WindowReport>},
        {"contract list preview", single<winPrintAllContracts>},
        {"contract details preview", single<winPrintVertragDetail>},
        {"overview preview",
         [] {
             // Report > List of all contracts > Print.
             WindowOverview *overview = WindowOverview::instance();
             showInFront(overview);
             for (QAction *item : overview->tbOverview1()->actions())
                 if (item->objectName() == QLatin1String("tbPrint"))
                     item->trigger();
             return static_cast<QWidget *>(winPrintAllContractsDetails::existing());
         }},
        {"cost report preview", single<winPrintAllContractsReport>},
        {"error report", made<errorReporter2014r2>},
        {"help", single<HelpWindow>},
        {"question",
         [] {
             const Dialogs::Question question{QStringLiteral("Delete the contract?"),
                                              QStringLiteral("It cannot be undone."),
                                              QStringLiteral("Pactilo")};
             QMessageBox *box = App::questionBox(question, Window2::existing()).release();
             box->setAttribute(Qt::WA_DeleteOnClose);
             box->show();
             return static_cast<QWidget *>(box);
         }},
        {"progress",
         [] {
             static platform::LongWork work(QStringLiteral("Export"));
             auto *dialog = new LongWorkDialog(work, Window2::existing());
             dialog->setAttribute(Qt::WA_DeleteOnClose);
             dialog->show();
             return static_cast<QWidget *>(dialog);
         }},
    };
    return list;
}

// A list or viewer, which scrolls what it holds itself.
bool scrollsItself(const QWidget *w) {
    return qobject_cast<const QAbstractScrollArea *>(w) && !qobject_cast<const QScrollArea *>(w);
}

// What the window shows: every visible list and viewer, and every other visible widget without
// visible children of its own (a button, a field, a label, a canvas); none parked outside its
// parent, nor the scroll bars and rows of a list.
QList<QWidget *> controlsOf(QWidget *window) {
    QList<QWidget *> controls;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->window() != window || w->size().isEmpty())
            continue;
        bool leaf = scrollsItself(w);
        if (!leaf) {
            leaf = true;
            for (QObject *child : w->children())
                if (auto *c = qobject_cast<QWidget *>(child); c && c->isVisible() && !c->isWindow())
                    leaf = false;
        }
        bool shown = leaf;
        for (QWidget *c = w; shown && c != window; c = c->parentWidget()) {
            QWidget *p = c->parentWidget();
            shown = p->rect().intersects(c->geometry()) && !scrollsItself(p);
            if (auto *area = qobject_cast<QScrollArea *>(p); area && c != area->viewport())
                shown = false;
        }
        if (shown)
            controls << w;
    }
    return controls;
}

// The part of the window a control shows in: the view of the scroll area that holds it, else the
// window.
QRect viewOf(QWidget *window, QWidget *control, QScrollArea **area) {
    for (QWidget *p = control->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(p)) {
            *area = scroll;
            return {scroll->viewport()->mapTo(window, QPoint()), scroll->viewport()->size()};
        }
    }
    *area = nullptr;
    return window->rect();
}

// Scrolls the bar so that as much of the stretch shows as the view holds, from its start.
void scrollTo(QScrollBar *bar, int start, int length, int view) {
    if (length >= view || start < bar->value())
        bar->setValue(start);
    else if (start + length > bar->value() + view)
        bar->setValue(start + length - view);
}

// The window of the row, opened as a user opens it.
QWidget *openWindow(const QString &window) {
    for (const auto &[name, open] : windows())
        if (name == window)
            return open();
    return nullptr;
}

// "" when the window's frame lies inside the screen's free area: on a desktop the frame as the
// window manager made it, title bar and borders, once it has framed the window. Else what lies
// where.
QString frameOutside(const QWidget *w) {
    if (testsupport::onDesktop())
        return testsupport::awaitFrameInsideWorkArea(w);
    const QRect available = w->screen()->availableGeometry();
    if (available.contains(w->frameGeometry()))
        return {};
    return testsupport::rectText(w->frameGeometry()) + " on " + testsupport::rectText(available);
}

// "" when every control of the window shows whole or scrolls into view; else the first that
// does not, and where it lies.
QString controlOutOfReach(QWidget *w) {
    const QList<QWidget *> controls = controlsOf(w);
    if (controls.isEmpty())
        return QStringLiteral("no controls");
    for (QWidget *control : controls) {
        QScrollArea *area = nullptr;
        const QRect view = viewOf(w, control, &area);
        if (area) {
            const QRect inArea(control->mapTo(area->widget(), QPoint()), control->size());
            scrollTo(area->horizontalScrollBar(), inArea.left(), inArea.width(), view.width());
            scrollTo(area->verticalScrollBar(), inArea.top(), inArea.height(), view.height());
        }
        const QRect r(control->mapTo(w, QPoint()), control->size());
        const QRect seen = r & view;
        if (seen.width() != std::min(r.width(), view.width()) ||
            seen.height() != std::min(r.height(), view.height()))
            return control->objectName() + ": " + testsupport::rectText(r) + " in " +
                   testsupport::rectText(view);
    }
    return {};
}

}  // namespace

class WindowsOnScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        const QScreen *screen = QGuiApplication::primaryScreen();
        QCOMPARE(screen->geometry().size() * screen->devicePixelRatio(), QSize(1440, 900));
        QVERIFY(testsupport::freshDatabase(
            {QStringLiteral("DELETE FROM vertrag"),
             QStringLiteral("INSERT INTO vertrag (vID, vbezeichnung) VALUES (1, 'Contract 1')")}));
        Window2::registerAsMainWindow();
        Window2::setModalRunner([](QWidget *window) { window->close(); });
        QFile::remove(WindowState::StateFilePath());
        QVERIFY(Window2::instance());
    }
    void cleanup() {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && !qobject_cast<Window2 *>(w))
                w->close();
        // The progress dialog takes a close for a cancel of its work and stays.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QDialog *>(w); dialog && dialog->isVisible())
                dialog->done(QDialog::Rejected);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void cleanupTestCase() { testsupport::closeAllWindows(); }

    // The window lies on the screen, frame and all, and every control of it shows whole or
    // scrolls into view: none lies beyond the screen's edge or out of reach.
    void windowFitsTheScreen_data() {
        QTest::addColumn<QString>("window");
        for (const auto &[name, open] : windows())
            QTest::newRow(qPrintable(name)) << name;
    }
    void windowFitsTheScreen() {
        QFETCH(QString, window);
        QWidget *w = openWindow(window);
        QVERIFY(w);
        QTRY_VERIFY(w->isVisible());
        QCoreApplication::processEvents();
        // A dialog centres itself.
        const bool placedItself = w->testAttribute(Qt::WA_Moved) || qobject_cast<QDialog *>(w);
        const QString outside = frameOutside(w);
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
        // One that nothing placed stays where the window manager put it, on the screen (at
        // 200 % the frame in points is rounded, and may be moved by one).
        if (!placedItself && w->devicePixelRatioF() == 1)
            QVERIFY(!w->testAttribute(Qt::WA_Moved));
        const QString unreached = controlOutOfReach(w);
        QVERIFY2(unreached.isEmpty(), qPrintable(unreached));
    }

    // A window placed by the program is made at a place on the screen, not only moved there once
    // shown: a window manager may leave a window where it was made, reporting that place late.
    // The previews centre over the window in front, here in the screen's corner.
    void windowIsMadeOnTheScreen_data() {
        QTest::addColumn<QString>("window");
        for (const char *name :
             {"contract list preview", "contract details preview", "overview preview",
              "cost report preview", "about", "error report"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void windowIsMadeOnTheScreen() {
        QFETCH(QString, window);
        QFile::remove(WindowState::StateFilePath());
        Window2 *front = Window2::instance();
        const QRect available = front->screen()->availableGeometry();
        front->showNormal();
        front->resize(available.size() / 2);
        front->move(available.topLeft());
        front->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(front));
        // The place and size each window of ours has as its native window is made.
        struct Made : QObject {
            QHash<QString, QRect> at;
            bool eventFilter(QObject *o, QEvent *e) override {
                auto *native = qobject_cast<QWindow *>(o);
                if (native && e->type() == QEvent::PlatformSurface &&
                    static_cast<QPlatformSurfaceEvent *>(e)->surfaceEventType() ==
                        QPlatformSurfaceEvent::SurfaceCreated)
                    for (const QWidget *w : QApplication::topLevelWidgets())
                        if (w->windowHandle() == native)
                            at.insert(w->objectName(), native->geometry());
                return false;
            }
        } made;
        qApp->installEventFilter(&made);
        QWidget *w = openWindow(window);
        qApp->removeEventFilter(&made);
        QVERIFY(w);
        QVERIFY(made.at.contains(w->objectName()));
        const QRect at = made.at.value(w->objectName());
        // Its size is fitted as it is shown; a late report of that is fitted again.
        QVERIFY2(available.contains(at.topLeft()),
                 qPrintable(testsupport::rectText(at) + " on " + testsupport::rectText(available)));
    }

    // A window that keeps its frame comes back from one kept on a larger screen on this one, made
    // smaller where it must be, its controls in reach.
    void frameKeptOnALargerScreenComesBackOnThisOne_data() {
        QTest::addColumn<QString>("window");
        for (const char *name :
             {"preferences", "categories", "price history", "price chart", "year chart", "partners",
              "contacts", "attachments", "overview", "cost overview", "contract list preview",
              "contract details preview", "overview preview", "cost report preview",
              "error report"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void frameKeptOnALargerScreenComesBackOnThisOne() {
        QFETCH(QString, window);
        QFile::remove(WindowState::StateFilePath());
        QWidget *w = openWindow(window);
        QVERIFY(w);
        QTRY_VERIFY(w->isVisible());
        QVERIFY(frameOutside(w).isEmpty());
        cleanup();
        // Every frame kept so far, as a window filling a 2560 x 1440 screen keeps it.
        QSettings file(WindowState::StateFilePath(), QSettings::IniFormat);
        file.beginGroup(QStringLiteral("Frames"));
        const QStringList kept = file.childKeys();
        QVERIFY(!kept.isEmpty());
        QWidget stand;
        stand.setGeometry(QRect(QPoint(0, 0), QSize(2560, 1440) / stand.devicePixelRatio()));
        for (const QString &key : kept)
            file.setValue(key, stand.saveGeometry());
        file.sync();

        w = openWindow(window);
        QVERIFY(w);
        QTRY_VERIFY(w->isVisible());
        QCoreApplication::processEvents();
        const QString outside = frameOutside(w);
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
        const QString unreached = controlOutOfReach(w);
        QVERIFY2(unreached.isEmpty(), qPrintable(unreached));
    }
};

PACTILO_TEST_CLASS(WindowsOnScreenTest)
#include "WindowsOnScreenTest.moc"
