/*
 * Tests for the settings window: its layout, its toolbar pages, its status strip, how it closes
 * and the flag that marks its loading phase. Most tests open the window through
 * WindowSettings::instance(), drive it with simulated mouse clicks or keys and then read its
 * public members. The window reports its state through static flags in Module1, and its pictures
 * and colours depend on an appearance override in Window2. Both outlive a single window, so init()
 * and cleanup() reset them around the tests. An override or a PlaySound value has to be set before
 * the window is opened, because part of what it shows is chosen at that moment.
 */
#include <QAction>
#include <QIcon>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QtTest>

#include "controls/IconCanvas.h"
#include "core/Module1.h"
#include "core/Preferences.h"
#include "core/media/ProjectPictures.h"
#include "mainwindow/AppCommands.h"
#include "mainwindow/MainMenuBar.h"
#include "mainwindow/SingleWindow.h"
#include "mainwindow/Window2.h"
#include "mainwindow/Window2Menu.h"
#include "settings/SettingsAllgemein.h"
#include "settings/SettingsCalendar.h"
#include "settings/SettingsGxfColors.h"
#include "settings/SettingsPrinting.h"
#include "settings/SettingsSound.h"
#include "settings/SettingsVertrag.h"
#include "settings/ToolbarSetup.h"
#include "settings/WindowSettings.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

namespace {

// Emits the timer's signal by name, so the connected slots run at once and no test waits 1500 or
// 4500 ms. The timer itself does not expire here: it stays active unless a slot stops it. A failed
// QVERIFY leaves only this helper, and the calling test carries on.
void fireTimeout(QTimer *timer) {
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
}

// Brings both sides of a comparison to one pixel format, because QImage counts images of different
// formats as unequal.
QImage imageOf(const QPixmap &picture) {
    return picture.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Renders the icon at the logical size of the given picture. The expected picture is wrapped in a
// QIcon and sent through here too, so any scaling by QIcon affects both sides alike.
QImage iconImage(const QIcon &icon, const QPixmap &like) {
    return icon.pixmap(like.deviceIndependentSize().toSize())
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

QList<QWidget *> panesOf(WindowSettings *w) {
    return {w->SettingsVertrag1,   w->SettingsAllgemein1, w->SettingsCalendar1,
            w->SettingsGxfColors1, w->SettingsPrinting1,  w->SettingsSound1};
}

// The names of the visible panes.
QStringList visiblePanes(WindowSettings *w) {
    // isVisible() also needs the window itself to be shown, so a closed window gives an empty
    // list. The result is a list and not a single name so that two panes shown at once make a
    // comparison fail.
    QStringList names;
    for (QWidget *pane : panesOf(w))
        if (pane->isVisible())
            names << pane->objectName();
    return names;
}

// Presses the real toolbar button instead of triggering the action, so the click takes the same
// path as a user's. The action must belong to this toolbar, or there is no widget for it.
void click(WindowSettings *w, QAction *item) {
    QWidget *button = w->ToolbarSetup1->widgetForAction(item);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace

class SettingsWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once ahead of all tests, whereas init() and cleanup() run around each test and each
    // data row.
    void initTestCase() { Window2::registerAsMainWindow(); }
    // All loading and open flags start lowered, so a test that finds one raised knows that the
    // window raised it.
    void init() {
        Module1::SettingsWindowLoading = false;
        Module1::WindowSettingsOpen = false;
        Module1::DataLoaded = false;
        Module1::PlaySound = true;
    }
    // Runs after a failed test as well, so a row that set PlaySound to false or forced an
    // appearance does not leak into the next one.
    void cleanup() {
        testsupport::closeAllWindows();
        Window2::setDarkAppearanceOverride(std::nullopt);
        Module1::PlaySound = true;
    }

    void opensOnTheGeneralPageWithEveryPaneInPlace() {
        WindowSettings *w = WindowSettings::instance();
        QCOMPARE(WindowSettings::instance(), w);
        QCOMPARE(w->windowTitle(), LanguageModule::langSettings());
        QVERIFY(w->windowFlags() & Qt::Tool);
        // The width is a 500 pixel pane with a margin of 20 on either side. The height is 483 for
        // the page area plus 25 for the status strip.
        QCOMPARE(w->centralWidget()->size(), QSize(540, 508));
        for (QWidget *pane : panesOf(w)) {
            QCOMPARE(pane->pos(), QPoint(20, 14));
            QCOMPARE(pane->width(), 500);
            // bottom() is top + height - 1. The tallest case checked below, 469, gives 14 + 469 -
            // 1 = 482, which just clears the strip starting at 483.
            QVERIFY(pane->geometry().bottom() < 483);
        }
        QCOMPARE(w->SettingsAllgemein1->height(), 469);
        QCOMPARE(visiblePanes(w), QStringList{"SettingsVertrag1"});
        QVERIFY(w->ToolbarSetup1->tbContract->isChecked());
        QVERIFY(w->menuBar() && MainMenuBar::findItem(w->menuBar(), "MnuSettings"));
        QVERIFY(Module1::WindowSettingsOpen);
        // The flag is still up because the 1500 ms timer checked below has only just been started.
        QVERIFY(Module1::SettingsWindowLoading);
        QVERIFY(Module1::DataLoaded);
        QVERIFY(w->TimerSettingsWindowLoading->isActive());
        QCOMPARE(w->TimerSettingsWindowLoading->interval(), 1500);
        QVERIFY(w->SettingsSound1->SliderLoaded);
        QCOMPARE(w->InfoLine->text(), QString());
        QCOMPARE(w->InfoLine->geometry(), QRect(12, 4, 514, 20));
        QCOMPARE(w->cvInfoLine->geometry(), QRect(0, 483, 540, 25));
    }

    void theWindowKeepsItsSize() {
        WindowSettings *w = WindowSettings::instance();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QSize size = w->size();
        w->resize(size + QSize(200, 100));
        // Lets a pending resize be handled before the size is compared.
        QCoreApplication::processEvents();
        QCOMPARE(w->size(), size);
        for (QAction *item : w->ToolbarSetup1->actions()) {
            click(w, item);
            QCOMPARE(w->size(), size);
        }
    }

    // Escape and Ctrl+W close the window, also from a field of a pane.
    void escapeAndCtrlWClose_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("inField");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
        QTest::newRow("Escape in a margin field")
            << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
        QTest::newRow("Ctrl+W") << int(Qt::Key_W) << int(Qt::ControlModifier) << false;
        QTest::newRow("Ctrl+W in a margin field")
            << int(Qt::Key_W) << int(Qt::ControlModifier) << true;
    }
    void escapeAndCtrlWClose() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, inField);
        WindowSettings *w = WindowSettings::instance();
        // A field can only get the keyboard focus in an active window, so activation has to be
        // waited for first.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QWidget *target = w;
        if (inField) {
            // The margin field sits on the print page, and a hidden widget cannot take the focus,
            // so that page is opened first.
            click(w, w->ToolbarSetup1->tbPrint);
            target = w->SettingsPrinting1->TextFieldLeft;
            target->setFocus();
            QTRY_VERIFY(target->hasFocus());
        }
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(!w->isVisible());
        // existing() has to be empty directly after the key press, not only once the window object
        // has been deleted.
        QVERIFY(!WindowSettings::existing());
        QVERIFY(!Module1::WindowSettingsOpen);
    }

    void theToolbarOffersSixPages() {
        WindowSettings *w = WindowSettings::instance();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        ToolbarSetup *bar = w->ToolbarSetup1;
        QStringList names, captions;
        for (QAction *item : bar->actions()) {
            names << item->objectName();
            captions << item->text();
            QVERIFY(item->isCheckable());
            // Qt falls back to the action's text when no tooltip is set, so an empty tooltip has
            // to be arranged on purpose.
            QCOMPARE(testsupport::shownToolTip(bar->widgetForAction(item)), QString());
        }
        // Names and captions do not match one to one: tbContract reads "Generally" and tbAllgemein
        // reads "View". The object names matter because other tests here find the buttons by them.
        QCOMPARE(names, QStringList({"tbContract", "tbAllgemein", "tbCalendar", "tbChartColor",
                                     "tbPrint", "tbSound"}));
        QCOMPARE(captions,
                 QStringList({"Generally", "View", "Calendar", "Chart color", "Print", "Sound"}));
        QVERIFY(!bar->isMovable());
        QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QCOMPARE(bar->iconSize(), QSize(32, 32));
        QCOMPARE(iconImage(bar->tbSound->icon(), SoundSettings32()),
                 iconImage(QIcon(SoundSettings32()), SoundSettings32()));
    }

    void theFirstIconFollowsTheAppearanceAtOpen_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void theFirstIconFollowsTheAppearanceAtOpen() {
        QFETCH(bool, dark);
        Window2::setDarkAppearanceOverride(dark);
        WindowSettings *w = WindowSettings::instance();
        // Only the first button has a separate dark picture in this test. The calendar icon
        // checked at the end is the same in both rows.
        const QPixmap expected = dark ? Settings_weiss32() : Settings32();
        QCOMPARE(iconImage(w->ToolbarSetup1->tbContract->icon(), expected),
                 iconImage(QIcon(expected), expected));
        // A later change of appearance changes nothing.
        Window2::setDarkAppearanceOverride(!dark);
        // A page switch is a moment at which the icon could be chosen anew, so the check is
        // repeated after one.
        click(w, w->ToolbarSetup1->tbAllgemein);
        QCOMPARE(iconImage(w->ToolbarSetup1->tbContract->icon(), expected),
                 iconImage(QIcon(expected), expected));
        QCOMPARE(iconImage(w->ToolbarSetup1->tbCalendar->icon(), calendar17_32()),
                 iconImage(QIcon(calendar17_32()), calendar17_32()));
    }

    void eachButtonShowsItsPane_data() {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("visible");
        QTest::newRow("view") << QStringList{"tbAllgemein"} << "SettingsAllgemein1";
        QTest::newRow("calendar") << QStringList{"tbCalendar"} << "SettingsCalendar1";
        QTest::newRow("chart colour") << QStringList{"tbChartColor"} << "SettingsGxfColors1";
        QTest::newRow("print") << QStringList{"tbPrint"} << "SettingsPrinting1";
        QTest::newRow("sound") << QStringList{"tbSound"} << "SettingsSound1";
        QTest::newRow("back to general")
            << QStringList{"tbSound", "tbContract"} << "SettingsVertrag1";
        // The buttons are checkable, so a second click might switch the page off again. The pane
        // has to stay.
        QTest::newRow("the same button twice")
            << QStringList{"tbPrint", "tbPrint"} << "SettingsPrinting1";
        QTest::newRow("through all six") << QStringList{"tbSound",    "tbPrint",    "tbChartColor",
                                                        "tbCalendar", "tbContract", "tbAllgemein"}
                                         << "SettingsAllgemein1";
    }
    void eachButtonShowsItsPane() {
        QFETCH(QStringList, clicks);
        QFETCH(QString, visible);
        Module1::SettingsWindowLoading = true;  // page switches ignore the guard
        WindowSettings *w = WindowSettings::instance();
        for (const QString &name : clicks)
            click(w, w->ToolbarSetup1->findChild<QAction *>(name));
        QCOMPARE(visiblePanes(w), QStringList{visible});
        for (QWidget *pane : panesOf(w))
            QCOMPARE(pane->pos(), QPoint(20, 14));
        QCOMPARE(w->InfoLine->text(), QString());
    }

    // Emits the toolbar's signal with an action that is not on the bar. The print page is opened
    // first, so that a fallback to the first page would be noticed.
    void anItemOfAnotherNameChangesNothing() {
        WindowSettings *w = WindowSettings::instance();
        click(w, w->ToolbarSetup1->tbPrint);
        QAction other("Other");
        other.setObjectName("tbOther");
        Q_EMIT w->ToolbarSetup1->actionTriggered(&other);
        QCOMPARE(visiblePanes(w), QStringList{"SettingsPrinting1"});
    }

    // At opening only the sound switch decides the picture; a click on the sound button takes the
    // appearance into account too. With sound on and dark appearance, SoundON32 therefore turns
    // into SpeakerONw32, while the light rows keep their picture.
    void theSoundPictureFollowsSwitchAndAppearance_data() {
        QTest::addColumn<bool>("playSound");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QPixmap>("atOpen");
        QTest::addColumn<QPixmap>("onClick");
        QTest::newRow("on, light") << true << false << SoundON32() << SoundON32();
        QTest::newRow("off, light") << false << false << SoundOFF32() << SoundOFF32();
        QTest::newRow("on, dark") << true << true << SoundON32() << SpeakerONw32();
        QTest::newRow("off, dark") << false << true << SoundOFF32() << Speaker_w32();
    }
    void theSoundPictureFollowsSwitchAndAppearance() {
        QFETCH(bool, playSound);
        QFETCH(bool, dark);
        QFETCH(QPixmap, atOpen);
        QFETCH(QPixmap, onClick);
        Module1::PlaySound = playSound;
        Window2::setDarkAppearanceOverride(dark);
        WindowSettings *w = WindowSettings::instance();
        QCOMPARE(imageOf(w->SettingsSound1->cvON()->picture()), imageOf(atOpen));
        click(w, w->ToolbarSetup1->tbSound);
        QCOMPARE(imageOf(w->SettingsSound1->cvON()->picture()), imageOf(onClick));
        QVERIFY(Module1::PlaySound == playSound);  // read, never written
    }

    void savesReportInTheWindowsOwnStatusLine() {
        WindowSettings *w = WindowSettings::instance();
        fireTimeout(w->TimerSettingsWindowLoading);
        QVERIFY(!Module1::SettingsWindowLoading);
        // Firing the signal by hand does not stop a timer, so this shows that the slot stops it.
        QVERIFY(!w->TimerSettingsWindowLoading->isActive());
        Window2 *main = Window2::instance();
        // Emptied first, so that any text found there after the save must have come from that
        // save.
        main->InfoLine()->clear();
        Module1::writePrefs();
        QCOMPARE(w->InfoLine->text(), LanguageModule::langSettingsSaved());
        QCOMPARE(main->InfoLine()->text(), QString());
        QVERIFY(w->TimerInfoLine->isActive());
        QCOMPARE(w->TimerInfoLine->interval(), 4500);
        // Every message starts the 4.5 s anew; each firing empties the line and it goes on.
        w->ShowInfoLine("second");
        QCOMPARE(w->InfoLine->text(), QStringLiteral("second"));
        // Out of 4500 ms more than 4000 must be left, which leaves half a second of slack for a
        // slow machine.
        QVERIFY(w->TimerInfoLine->remainingTime() > 4000);
        fireTimeout(w->TimerInfoLine);
        QCOMPARE(w->InfoLine->text(), QString());
        QVERIFY(w->TimerInfoLine->isActive());

        QVERIFY(w->close());
        QVERIFY(!Module1::WindowSettingsOpen);
        // The same save now reports in the main window, since no settings window is open, and it
        // must not open a new one.
        Module1::writePrefs();
        QCOMPARE(main->InfoLine()->text(), LanguageModule::langSettingsSaved());
        QVERIFY(!WindowSettings::existing());
    }

    void theStripIsDrawnForTheAppearance_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QRgb>("top");
        QTest::addColumn<QRgb>("below");
        QTest::addColumn<QRgb>("bottom");
        // In light appearance the top row, the body and the bottom row differ. In dark appearance
        // the bottom row has the body's colour.
        QTest::newRow("light") << false << QRgb(0x686868) << QRgb(0xF1F1F1) << QRgb(0xB8B7B8);
        QTest::newRow("dark") << true << QRgb(0x3E3E3E) << QRgb(0x252525) << QRgb(0x252525);
    }
    void theStripIsDrawnForTheAppearance() {
        QFETCH(bool, dark);
        QFETCH(QRgb, top);
        QFETCH(QRgb, below);
        QFETCH(QRgb, bottom);
        Window2::setDarkAppearanceOverride(dark);
        WindowSettings *w = WindowSettings::instance();
        w->ShowInfoLine("Saved & done");
        const QImage strip = w->cvInfoLine->grab().toImage();
        const qreal ratio = strip.devicePixelRatio();
        // Samples a column near the right edge, clear of the text: at ratio 1 this is 540 - 3 =
        // 537, and the info line ends at 12 + 514 = 526.
        const int x = strip.width() - 3;
        // The mask drops the alpha byte, so an opaque 0xFF686868 compares equal to 0x686868.
        QCOMPARE(strip.pixel(x, 0) & 0xFFFFFF, top);
        // The grabbed image is in device pixels. At ratio 2 the second logical row begins at pixel
        // row 2.
        QCOMPARE(strip.pixel(x, int(1 * ratio)) & 0xFFFFFF, below);
        QCOMPARE(strip.pixel(x, strip.height() - 1) & 0xFFFFFF, bottom);
        QCOMPARE(w->InfoLine->text(), QStringLiteral("Saved & done"));
    }

    // One rule for the loading flag: raised by every new window, cleared only by its timer.
    void theLoadingFlagGuardsEveryNewWindow_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("through the application") << "app";
        QTest::newRow("through the main window") << "main";
    }
    void theLoadingFlagGuardsEveryNewWindow() {
        QFETCH(QString, command);
        // Both menu routes must behave alike, so every opening in this test goes through the route
        // of the current row.
        const auto run = [&command] {
            if (command == "app")
                AppCommands::_MnuSettings_Action();
            else
                Window2Menu::_MnuSettings_Action(*Window2::instance());
        };
        run();
        WindowSettings *w = WindowSettings::existing();
        QVERIFY(w && w->isVisible());
        QVERIFY(Module1::SettingsWindowLoading);
        fireTimeout(w->TimerSettingsWindowLoading);
        QVERIFY(!Module1::SettingsWindowLoading);
        // Showing the open window again raises nothing and keeps its page.
        click(w, w->ToolbarSetup1->tbCalendar);
        run();
        QCOMPARE(WindowSettings::existing(), w);
        QVERIFY(!Module1::SettingsWindowLoading);
        QVERIFY(!w->TimerSettingsWindowLoading->isActive());
        QCOMPARE(visiblePanes(w), QStringList{"SettingsCalendar1"});

        // A close within the loading phase leaves the flag up; the next window clears it.
        QVERIFY(w->close());
        // Carries out deletions still pending from the close, so the next run() starts without the
        // old window. The pointer w must not be used again until it is fetched anew.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        run();
        w = WindowSettings::existing();
        QVERIFY(w);
        QVERIFY(w->close());
        QVERIFY(Module1::SettingsWindowLoading);
        // The two flags part here: closing lowers the open flag at once, but not the loading flag.
        QVERIFY(!Module1::WindowSettingsOpen);
        run();
        w = WindowSettings::existing();
        // A new window starts on the first page, although the calendar page was showing when the
        // first one was closed.
        QCOMPARE(visiblePanes(w), QStringList{"SettingsVertrag1"});
        fireTimeout(w->TimerSettingsWindowLoading);
        QVERIFY(!Module1::SettingsWindowLoading);
    }
};
PACTILO_TEST_CLASS(SettingsWindowTest)

#include "SettingsWindowTest.moc"
