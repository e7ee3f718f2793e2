/*
 * Drives the panes of the settings window through their controls and compares the outcome with the
 * Module1 globals, the preferences file, the main window and the status line. There is one test
 * class for each pane and one for the fit of all pages. init() resets the globals and removes the
 * preferences file, so a file found later proves a save. A test sets its globals first and then
 * opens the window, because the panes load from them; it then ends the loading phase if it expects
 * ordinary saving, and counts saves from there. Colour dialog and sound output are replaced by
 * recorders that cleanup() takes out again.
 */
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QSlider>
#include <QTimeEdit>
#include <QTimer>
#include <QtTest/QtTest>

#include "contracts/ContDetails.h"
#include "contracts/ContMenu.h"
#include "controls/IconCanvas.h"
#include "controls/SegmentedControl.h"
#include "controls/VariableListBox.h"
#include "core/ContractIds.h"
#include "core/DatabaseSetup.h"
#include "core/Dialogs.h"
#include "core/EasyPrefs.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/Preferences.h"
#include "core/VersionText.h"
#include "core/media/ProjectMedia.h"
#include "core/media/ProjectPictures.h"
#include "mainwindow/Window2.h"
#include "settings/SettingsAllgemein.h"
#include "settings/SettingsCalendar.h"
#include "settings/SettingsGxfColors.h"
#include "settings/SettingsPane.h"
#include "settings/SettingsSound.h"
#include "settings/SettingsVertrag.h"
#include "settings/ToolbarSetup.h"
#include "settings/WindowSettings.h"
#include "support/Pictures.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {

// The calendars here are a source to copy from. Tests work on the copy made by calendarRoot(), so
// events and folders they create do not end up among the fixtures.
const QString kCalendars = QStringLiteral(PACTILO_SOURCE_DIR "/tests/fixtures/calendars/store");

// A missing or unreadable file gives an empty object, in which any key reads as false, 0 or empty
// text. Where a test has to know that a key was really written, it checks the type too, as with
// isBool() or isDouble().
QJsonObject storedPrefs() {
    QFile file(Module1::PreferencesFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Raises the timer's signal by hand instead of waiting for it. Until this has run, the window
// counts as loading and most controls do not save.
void endLoading(WindowSettings *w) {
    QVERIFY(QMetaObject::invokeMethod(w->TimerSettingsWindowLoading, "timeout"));
    QVERIFY(!Module1::SettingsWindowLoading);
}

// Counts the saves by their reports, which still reach the window's status line.
struct Saves {
    int count = 0;
    QStringList texts;
    // Takes over the handler for status reports, so it has to be built after the window is open,
    // and reports made before that are not counted. The handler keeps a pointer to this object,
    // which must stay where it is while controls are being worked.
    explicit Saves(WindowSettings *w) {
        // The handler can outlast the window. The guarded pointer then turns null, and a late
        // report is counted without being passed on.
        QPointer<WindowSettings> window(w);
        Module1::setSettingsInfoLine([this, window](const QString &text) {
            ++count;
            texts << text;
            if (window)
                window->ShowInfoLine(text);
        });
    }
};

// Where a control stands in its pane's coordinates.
QRect inPane(QWidget *control, QWidget *pane) {
    // Many controls sit inside group boxes, where their own geometry is relative to the box.
    // Mapping them to the pane gives one common origin for the expected rectangles.
    return QRect(control->mapTo(pane, QPoint(0, 0)), control->size());
}

// Returns with the loading phase still running. A test that expects saves has to call endLoading()
// next; a test about loading leaves it out.
WindowSettings *shownSettings() {
    WindowSettings *w = WindowSettings::instance();
    w->show();
    return w;
}

// Sets the state that the tests below take for granted. All of these are global variables, so a
// value changed by one test would reach the next one if it were missing here.
void resetSettings() {
    // The main window would ask about access in a modal window of its own.
    Module1::DontShowThisAccess = true;
    Module1::SettingsWindowLoading = false;
    Module1::WindowSettingsOpen = false;
    Module1::DataLoaded = false;
    // With these sizes a list row is 18 + 12 + 16 = 46 high, which is the first row of the height
    // table.
    Module1::TextSizeTitle = 18;
    Module1::TextSizeSubTitle = 12;
    Module1::TextSizeName = 12;
    Module1::TextBoldTitle = true;
    Module1::TextBoldSubTitle = Module1::TextBoldName = false;
    Module1::TextItalicTitle = Module1::TextItalicSubTitle = Module1::TextItalicName = false;
    Module1::GridLineVisible = false;
    Module1::ColorTitle = 0xF8DA07;
    Module1::ColorSubtitle = 0xFFFFFF;
    Module1::ColorName = 0xFB5537;
    Module1::ColorEven = 0x666666;
    Module1::ColorOdd = 0x4C4C4C;
    Module1::AllowCalendarAccess = false;
    Module1::CalendarID.clear();
    Module1::CalendarName.clear();
    Module1::KTerminHour = 12;
    Module1::KTerminMinute = 0;
    Module1::KTerminDauer = 30;
    Module1::KTerminHinweis = 14;
    Module1::CreateTerminAuto = false;
    Module1::TakeOverContractor = false;
    Module1::AllowContactsAccess = false;
    Module1::UsemacOSContacts = false;
    Module1::PlaySound = true;
    Module1::PlayVolume = 50;
    Module1::GfxBackColor = QStringLiteral("White");
    Module1::LaunchAfterSaving = false;
    // Removed so that a file can exist only if the test itself causes a save or writes one.
    QFile::remove(Module1::PreferencesFilePath());
}

// Two contracts, each with a partner of its own: contract 1, "Water", belongs to partner 11 and
// contract 2, "Rent", to partner 12. Later checks lean on these texts, such as the number "A-1"
// that grows to "A-1-9" and the title "Rent" that is looked for in the calendar.
void freshDatabase() {
    QVERIFY(testsupport::freshDatabase(
        {QStringLiteral("DELETE FROM vertrag"), QStringLiteral("DELETE FROM vpartner"),
         QStringLiteral(
             "INSERT INTO vertrag (vID, vbezeichnung, vnummer, vperson, vpartner_id, kunden_nr, "
             "isinactive, abuid) VALUES (1, 'Water', 'A-1', 'Ann', 11, 'K1', 0, ''), "
             "(2, 'Rent', 'B-5', 'Bob', 12, '', 0, '')"),
         QStringLiteral(
             "INSERT INTO vpartner (vpartner_id, vpartner_name, vmail, berater_email) VALUES "
             "(11, 'Water Works', '', ''), (12, 'Insure & Co', '', '')")}));
}

// Copies the fixture calendars into a fresh root named by PACTILO_CALENDARS_DIR.
QString calendarRoot() {
    // Goes one level deep, one folder for each calendar with its files. The environment variable
    // has to be set before the settings window opens and lists the calendars; the classes that
    // call this unset it in cleanup().
    const QString root = testsupport::freshDir(QStringLiteral("calendars"));
    for (const QString &calendar : QDir(kCalendars).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDir().mkpath(root + '/' + calendar);
        for (const QString &file : QDir(kCalendars + '/' + calendar).entryList(QDir::Files))
            QFile::copy(kCalendars + '/' + calendar + '/' + file,
                        root + '/' + calendar + '/' + file);
    }
    qputenv("PACTILO_CALENDARS_DIR", QFile::encodeName(root));
    return root;
}

// Takes x and y in logical units and turns them into pixels of the picture. At a ratio of 2 the
// point (8, 1.5) is pixel (16, 3), so the same coordinates serve on screens of different density.
QRgb pixelAt(const QPixmap &picture, qreal x, qreal y) {
    const QImage image = picture.toImage();
    const qreal ratio = picture.devicePixelRatio();
    return image.pixel(int(x * ratio), int(y * ratio));
}

}  // namespace

// The view pane
class SettingsViewPaneTest : public QObject {
    Q_OBJECT
    QList<std::pair<QColor, QString>> m_colorRequests;
    // Answers for the colour dialog, taken from the front. When none is left the chooser gives an
    // invalid colour, which is how a cancelled dialog looks to the caller.
    QList<QColor> m_colorAnswers;

private Q_SLOTS:
    void initTestCase() { Window2::registerAsMainWindow(); }
    // The colour dialog is replaced by a function that records the start colour and the prompt and
    // answers at once, since a real dialog would wait for a user. It refers to this object, so
    // cleanup() takes it out again.
    void init() {
        resetSettings();
        m_colorRequests.clear();
        m_colorAnswers.clear();
        Dialogs::setColorChooser([this](const QColor &start, const QString &prompt) {
            m_colorRequests.append({start, prompt});
            return m_colorAnswers.isEmpty() ? QColor() : m_colorAnswers.takeFirst();
        });
    }
    void cleanup() {
        testsupport::closeAllWindows();
        Dialogs::setColorChooser({});
    }

    // A pane made without the window shows its designed values and not the settings: the boxes are
    // all clear although TextBoldTitle is on. Loading is the window's part, and the next test
    // covers it.
    void aFreshPaneShowsTheLaidOutState() {
        SettingsAllgemein pane;
        QCOMPARE(pane.LabelTitleTextsize->text(), QStringLiteral("18"));
        QCOMPARE(pane.LabelDetailsTextsize->text(), QStringLiteral("12"));
        QCOMPARE(pane.LabelNameTextsize->text(), QStringLiteral("12"));
        for (QCheckBox *box : pane.findChildren<QCheckBox *>())
            QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
        for (ColorRectangle *swatch : pane.findChildren<ColorRectangle *>()) {
            QCOMPARE(swatch->size(), QSize(32, 32));
            const QImage image = swatch->grab().toImage();
            // The mask removes the alpha byte, so that only the colour is compared: black at the
            // corner for the frame and white in the middle for the fill.
            QCOMPARE(image.pixel(0, 0) & 0xFFFFFF, QRgb(0));
            QCOMPARE(image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFF, QRgb(0xFFFFFF));
        }
        QCOMPARE(pane.VariListBox->RowCount(), 0);
        QVERIFY(pane.VariListBox->bAlternateRows);
        for (QSlider *slider : {pane.SliderTitle, pane.SliderDetails, pane.SliderName}) {
            QCOMPARE(slider->minimum(), 10);
            QCOMPARE(slider->maximum(), 48);
            QCOMPARE(slider->singleStep(), 1);
            QCOMPARE(slider->pageStep(), 5);
            QVERIFY(slider->hasTracking());
            QCOMPARE(slider->tickPosition(), QSlider::NoTicks);
        }
        const QStringList captions{
            pane.CheckBoxBoldTitle->text(),   pane.CheckBoxItalicTitle->text(),
            pane.CheckBoxBoldDetails->text(), pane.CheckBoxItalicDetails->text(),
            pane.CheckBoxBoldName->text(),    pane.CheckBoxItalicName->text()};
        QCOMPARE(captions, QStringList({"Bold", "Italic", "Bold", "Italic", "Bold", "Italic"}));
        QCOMPARE(pane.GroupBox1->title(), QStringLiteral("Contract text parameter"));
        QCOMPARE(pane.GroupBox2->title(), QStringLiteral("View"));
        // The rectangle is given in pane coordinates while the parent stays the group box, so a
        // control moved out of its box would fail the check below even if it looked the same.
        QCOMPARE(inPane(pane.CheckBoxItalicName, &pane), QRect(360, 445, 129, 20));
        QCOMPARE(pane.CheckBoxItalicName->parentWidget(), pane.GroupBox1);
        QCOMPARE(inPane(pane.RectangleColorName, &pane), QRect(250, 235, 32, 32));
        QCOMPARE(pane.RectangleColorName->parentWidget(), pane.GroupBox2);
        // Only the preview follows a wider pane.
        const QRect box = pane.GroupBox1->geometry();
        pane.show();
        pane.resize(700, pane.height());
        QCoreApplication::processEvents();
        QCOMPARE(pane.VariListBox->width(), 700);
        QCOMPARE(pane.GroupBox1->geometry(), box);
    }

    // Sets globals that differ from the designed values, opens the window and expects the pane,
    // its preview and the main window's list to agree on them.
    void openingLoadsTheSettingsAndStylesBothLists() {
        Module1::TextSizeTitle = 10;  // the slider's value after its range: no change raised
        Module1::TextSizeSubTitle = 30;
        Module1::TextItalicName = true;
        Module1::GridLineVisible = true;
        Module1::ColorOdd = 0x123456;
        Module1::PlatformString = QStringLiteral("Platform: Linux 6.1.0");
        WindowSettings *w = shownSettings();
        SettingsAllgemein *pane = w->SettingsAllgemein1;
        QCOMPARE(pane->LabelTitleTextsize->text(), QStringLiteral("10"));
        QCOMPARE(pane->LabelDetailsTextsize->text(), QStringLiteral("30"));
        QCOMPARE(pane->SliderDetails->value(), 30);
        QVERIFY(pane->CheckBoxItalicName->isChecked());
        QVERIFY(pane->CheckBoxGridLineVisible->isChecked());
        QCOMPARE(pane->RectangleColorOdd->FillColor, QColor(0x123456));
        VariableListBox *main = Window2::instance()->ContMenu1()->LBVertrag();
        for (VariableListBox *list : {pane->VariListBox, main}) {
            // The row height is the title size plus the larger of the two other sizes plus 16,
            // here 10 + 30 + 16 = 56.
            QCOMPARE(list->DefaultRowHeight(), 10 + 30 + 16);
            QCOMPARE(list->GridLinesHorizontal(), int(VariableListBox::GridLineThinDotted));
            QCOMPARE(list->ColorOdd, QColor(0x123456));
            QVERIFY(list->TextItalicName);
        }
        QCOMPARE(pane->VariListBox->RowCount(), 2);
        QCOMPARE(pane->VariListBox->Cell(0), pane->VariListBox->Cell(1));
        // The bar separates the lines of one row. The build text keeps its "Version: " while the
        // platform text loses its leading word.
        QCOMPARE(pane->VariListBox->Cell(0), "Pactilo|" + Module1::BuildString + "|Linux 6.1.0");
        QVERIFY(Module1::BuildString.startsWith("Version: "));
        // Loading saved nothing.
        QVERIFY(!QFile::exists(Module1::PreferencesFilePath()));
    }

    // The first "Platform: " is cut and a second one stays. The last row leaves the text empty,
    // for which the preview must make it from the kernel version; mid(10) takes off the ten
    // characters of "Platform: " from the expected text.
    void thePreviewDropsOnlyTheFirstPlatformWord_data() {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("shown");
        QTest::newRow("prefix") << "Platform: Linux 6.1.0"
                                << "Linux 6.1.0";
        QTest::newRow("none") << "Linux 6.1.0"
                              << "Linux 6.1.0";
        QTest::newRow("twice") << "Platform: Platform: X"
                               << "Platform: X";
        QTest::newRow("not made yet")
            << QString() << Module1::PlatformStringFor(QSysInfo::kernelVersion()).mid(10);
    }
    void thePreviewDropsOnlyTheFirstPlatformWord() {
        QFETCH(QString, platform);
        QFETCH(QString, shown);
        Module1::PlatformString = platform;
        Module1::BuildString = QStringLiteral("Version: 1.2.3  64 Bit");
        QCOMPARE(SettingsAllgemein::previewRowText(), "Pactilo|Version: 1.2.3  64 Bit|" + shown);
    }

    // Title size plus the larger of details and name plus 16: 18 + 12 + 16 = 46, 48 + 48 + 16 =
    // 112, and 20 + 30 + 16 = 66, where the smaller name size of 12 has no effect.
    void rowHeights_data() {
        QTest::addColumn<int>("title");
        QTest::addColumn<int>("details");
        QTest::addColumn<int>("name");
        QTest::addColumn<int>("height");
        QTest::newRow("initial") << 18 << 12 << 12 << 46;
        QTest::newRow("smallest") << 10 << 10 << 10 << 36;
        QTest::newRow("largest") << 48 << 48 << 48 << 112;
        QTest::newRow("larger of the second and third") << 20 << 30 << 12 << 66;
    }
    // In the first row the sliders already stand at these values, so setting them raises no signal
    // and the height has to come from loading. In the other rows it comes from the changes, and
    // both lists must follow.
    void rowHeights() {
        QFETCH(int, title);
        QFETCH(int, details);
        QFETCH(int, name);
        QFETCH(int, height);
        WindowSettings *w = shownSettings();
        endLoading(w);
        SettingsAllgemein *pane = w->SettingsAllgemein1;
        pane->SliderTitle->setValue(title);
        pane->SliderDetails->setValue(details);
        pane->SliderName->setValue(name);
        QCOMPARE(pane->VariListBox->DefaultRowHeight(), height);
        QCOMPARE(Window2::instance()->ContMenu1()->LBVertrag()->DefaultRowHeight(), height);
    }

    // PageUp adds 5 and Right adds 1, so 18 becomes 23 and then 24, with one save for each key.
    // The main window's rows grow along to 24 + 12 + 16 = 52.
    void aSliderStepRestylesAndSavesOnce() {
        WindowSettings *w = shownSettings();
        endLoading(w);
        Saves saves(w);
        SettingsAllgemein *pane = w->SettingsAllgemein1;
        QTest::keyClick(pane->SliderTitle, Qt::Key_PageUp);  // 18 + 5
        QCOMPARE(saves.count, 1);
        QTest::keyClick(pane->SliderTitle, Qt::Key_Right);
        QCOMPARE(saves.count, 2);
        QCOMPARE(pane->LabelTitleTextsize->text(), QStringLiteral("24"));
        QCOMPARE(Module1::TextSizeTitle, qint64(24));
        QCOMPARE(Window2::instance()->ContMenu1()->LBVertrag()->DefaultRowHeight(), 52);
        const QJsonObject prefs = storedPrefs();
        // The size has to be stored as a JSON number; as text it would fail here although it might
        // look the same in the file.
        QVERIFY(prefs.value("TextSizeTitle").isDouble());
        QCOMPARE(prefs.value("TextSizeTitle").toInt(), 24);
        QCOMPARE(w->InfoLine->text(), QStringLiteral("The settings was saved"));
    }

    void checkBoxesStoreAndSaveOnlyAfterLoading_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("loading");
        // Each pair gives two rows, one after and one during loading. The names do not always
        // match: the boxes called "Details" belong to the settings called "SubTitle".
        for (const auto &[box, key] : QList<std::pair<const char *, const char *>>{
                 {"CheckBoxBoldTitle", "TextBoldTitle"},
                 {"CheckBoxItalicTitle", "TextItalicTitle"},
                 {"CheckBoxBoldDetails", "TextBoldSubTitle"},
                 {"CheckBoxItalicDetails", "TextItalicSubTitle"},
                 {"CheckBoxBoldName", "TextBoldName"},
                 {"CheckBoxItalicName", "TextItalicName"},
                 {"CheckBoxGridLineVisible", "GridLineVisible"}}) {
            QTest::addRow("%s", box) << box << key << false;
            QTest::addRow("%s while loading", box) << box << key << true;
        }
    }
    void checkBoxesStoreAndSaveOnlyAfterLoading() {
        QFETCH(QString, box);
        QFETCH(QString, key);
        QFETCH(bool, loading);
        WindowSettings *w = shownSettings();
        if (!loading)
            endLoading(w);
        Saves saves(w);
        auto *check = w->SettingsAllgemein1->findChild<QCheckBox *>(box);
        QVERIFY(check);
        // The boxes do not all start clear, since the bold title is on by default. All later
        // checks are therefore made against this value and not against true.
        const bool before = check->isChecked();
        // Clicks near the left edge, where the indicator is. A check box reacts only over its
        // indicator and text, so the middle of a wide box with a short caption might miss it.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
        QCOMPARE(check->isChecked(), !before);
        QCOMPARE(saves.count, loading ? 0 : 1);
        if (!loading) {
            QVERIFY(storedPrefs().value(key).isBool());
            QCOMPARE(storedPrefs().value(key).toBool(), !before);
        }
        // The main list follows the grid line box during loading too. What waits for the end of
        // loading is the save.
        if (box == "CheckBoxGridLineVisible")
            QCOMPARE(
                Window2::instance()->ContMenu1()->LBVertrag()->GridLinesHorizontal(),
                int(before ? VariableListBox::GridLineNone : VariableListBox::GridLineThinDotted));
    }

    // One save is expected in each row, even when the choice is cancelled and even during loading.
    // In this the swatches differ from the check boxes above.
    void aSwatchPressStoresSavesAndRewritesTheLegacyFile_data() {
        QTest::addColumn<QString>("swatch");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QColor>("answer");
        QTest::addColumn<bool>("loading");
        QTest::newRow("title chosen") << "RectangleColorTitle"
                                      << "ColorTitle" << QColor(0x102030) << false;
        QTest::newRow("odd rows chosen while loading") << "RectangleColorOdd"
                                                       << "ColorOdd" << QColor(0xABCDEF) << true;
        QTest::newRow("name cancelled") << "RectangleColorName"
                                        << "ColorName" << QColor() << false;
    }
    void aSwatchPressStoresSavesAndRewritesTheLegacyFile() {
        QFETCH(QString, swatch);
        QFETCH(QString, key);
        QFETCH(QColor, answer);
        QFETCH(bool, loading);
        // The old-style list is filled in memory and its file removed. If the file is back
        // afterwards with the line "Old=1", the press has written it.
        EasyPrefs::InitPrefFile();
        EasyPrefs::prefNames = QStringList{"Old"};
        EasyPrefs::prefItems = QStringList{"1"};
        QFile::remove(EasyPrefs::prefFile);
        WindowSettings *w = shownSettings();
        if (!loading)
            endLoading(w);
        Saves saves(w);
        auto *rectangle = w->SettingsAllgemein1->findChild<ColorRectangle *>(swatch);
        QVERIFY(rectangle);
        const QColor start = rectangle->FillColor;
        m_colorAnswers = {answer};
        QTest::mouseClick(rectangle, Qt::LeftButton);
        QCOMPARE(m_colorRequests.size(), 1);
        QCOMPARE(m_colorRequests.first().first, start);
        QCOMPARE(m_colorRequests.first().second, QStringLiteral("SelectColor"));
        // After a cancelled choice the swatch keeps its colour, and that same colour is what gets
        // saved.
        const QColor expected = answer.isValid() ? answer : start;
        QCOMPARE(rectangle->FillColor, expected);
        QCOMPARE(saves.count, 1);
        QCOMPARE(storedPrefs().value(key).toString(),
                 Module1::ColorToPrefText(expected.rgb() & 0xFFFFFF));
        QFile legacy(EasyPrefs::prefFile);
        QVERIFY(legacy.open(QIODevice::ReadOnly));
        QCOMPARE(legacy.readAll(), QByteArray("Old=1\n"));
        if (swatch == "RectangleColorOdd")
            QCOMPARE(Window2::instance()->ContMenu1()->LBVertrag()->ColorOdd, expected);
    }

    // A closed main window stays closed; the next one opens with the new look.
    void restylingLeavesAClosedMainWindowClosed() {
        WindowSettings *w = shownSettings();
        endLoading(w);
        QVERIFY(Window2::instance()->close());
        // Closing schedules the deletion for later. Sending the pending deletions here makes the
        // window go at once, so that the check on existing() below looks at a settled state.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w->SettingsAllgemein1->SliderName->setValue(20);
        // existing() looks for the window without making one, while instance() would create it and
        // defeat the check.
        QVERIFY(!Window2::existing());
        QCOMPARE(w->SettingsAllgemein1->VariListBox->TextSizeName, 20);
        QCOMPARE(Window2::instance()->ContMenu1()->LBVertrag()->TextSizeName, 20);
    }
};
PACTILO_TEST_CLASS(SettingsViewPaneTest)

// The calendar pane
class SettingsCalendarPaneTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Window2::registerAsMainWindow(); }
    // Contracts and a fresh copy of the calendars have to be ready before a test opens the
    // settings, because with access on the pane lists the calendars as it opens.
    void init() {
        resetSettings();
        freshDatabase();
        calendarRoot();
    }
    void cleanup() {
        testsupport::closeAllWindows();
        qunsetenv("PACTILO_CALENDARS_DIR");
    }

    void controlsStandInPaneCoordinates_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("at");
        QTest::newRow("access box") << "CheckBoxAllowCalendar"
                                    << "GroupBoxCalendar" << QRect(10, 29, 470, 20);
        QTest::newRow("calendar id") << "lbCalID"
                                     << "gbCalendar" << QRect(138, 132, 342, 20);
        QTest::newRow("time") << "TimeControlStartTime"
                              << "gbEvent" << QRect(20, 262, 97, 23);
        QTest::newRow("notice slider") << "SliderKTerminHinweis"
                                       << "gbEvent" << QRect(20, 415, 460, 23);
    }
    // Uses a pane on its own, whose layout does not depend on the settings. Checking the parent as
    // well as the place tells whether a control is switched on and off together with its group.
    void controlsStandInPaneCoordinates() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, at);
        SettingsCalendar pane;
        auto *control = pane.findChild<QWidget *>(name);
        QVERIFY(control);
        QCOMPARE(control->parentWidget()->objectName(), parent);
        QCOMPARE(inPane(control, &pane), at);
    }

    // The notice time shows 15 although the setting is 14, which tells the designed values apart
    // from loaded ones.
    void aFreshPaneShowsItsInitialValues() {
        SettingsCalendar pane;
        QCOMPARE(pane.lbCalID->text(), QStringLiteral("Calendar ID"));
        QCOMPARE(pane.LabelEventDurationValue->text(), QStringLiteral("30"));
        QCOMPARE(pane.LabelEventHinweisValue->text(), QStringLiteral("15"));
        QCOMPARE(pane.SliderEventDuration->value(), 30);
        QCOMPARE(pane.SliderKTerminHinweis->value(), 15);
        QCOMPARE(pane.SliderKTerminHinweis->maximum(), 30);
        QCOMPARE(pane.SliderKTerminHinweis->pageStep(), 5);
        QCOMPARE(pane.SliderEventDuration->maximum(), 60);
        QCOMPARE(pane.SliderEventDuration->pageStep(), 10);
        QCOMPARE(pane.TimeControlStartTime->time(), QTime(12, 0));
        // The time is set in hours and minutes, so the format must have no place for seconds.
        QVERIFY(!pane.TimeControlStartTime->displayFormat().contains('s'));
        QCOMPARE(pane.pmCalendar->count(), 0);
        QVERIFY(pane.LabelEventDurationValue->alignment() & Qt::AlignHCenter);
        // Focus order from the top: access, chooser, auto box, time, duration, notice.
        QList<QWidget *> order;
        // Walks the focus chain from the access box. Skipped are widgets that take no focus, those
        // outside the pane and the editor inside the time control, which is part of that control
        // and no stop of its own. The chain is a ring, so the walk always comes back to a widget
        // that counts.
        QWidget *at = pane.CheckBoxAllowCalendar;
        for (int i = 0; i < 6; ++i) {
            order << at;
            at = at->nextInFocusChain();
            while (at->focusPolicy() == Qt::NoFocus || !pane.isAncestorOf(at) ||
                   at->parentWidget() == pane.TimeControlStartTime)
                at = at->nextInFocusChain();
        }
        QCOMPARE(order, (QList<QWidget *>{pane.CheckBoxAllowCalendar, pane.pmCalendar,
                                          pane.cbCreateTerminAuto, pane.TimeControlStartTime,
                                          pane.SliderEventDuration, pane.SliderKTerminHinweis}));
    }

    // With access off the calendars are not even listed, so the stored "work" cannot be found and
    // the label keeps its placeholder. The outer group stays enabled because it holds the box that
    // switches access on.
    void openingWithAccessOffListsNothing() {
        Module1::CalendarID = QStringLiteral("work");
        WindowSettings *w = shownSettings();
        SettingsCalendar *pane = w->SettingsCalendar1;
        QVERIFY(!pane->gbCalendar->isEnabled());
        QVERIFY(!pane->gbEvent->isEnabled());
        QVERIFY(!pane->pmCalendar->isEnabled());
        QVERIFY(pane->GroupBoxCalendar->isEnabled());
        QCOMPARE(pane->pmCalendar->count(), 0);
        QCOMPARE(pane->lbCalID->text(), QStringLiteral("Calendar ID"));
        QVERIFY(!QFile::exists(Module1::PreferencesFilePath()));
    }

    // The stored id is compared with the ids in the list. An id that looks like a path to an
    // existing calendar therefore selects nothing, as -1 in the last row shows.
    void openingWithAccessOnSelectsTheStoredCalendar_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("row");
        QTest::newRow("second calendar") << "plain" << 1;
        QTest::newRow("first calendar") << "home" << 0;
        QTest::newRow("gone") << "elsewhere" << -1;
        QTest::newRow("a path is only text") << "../store/work" << -1;
    }
    // If the stored calendar is found, its present title replaces the old one. If not, both the id
    // and the old title stay, so a calendar that is only absent for a while is not forgotten.
    void openingWithAccessOnSelectsTheStoredCalendar() {
        QFETCH(QString, stored);
        QFETCH(int, row);
        Module1::AllowCalendarAccess = true;
        Module1::CalendarID = stored;
        Module1::CalendarName = QStringLiteral("old title");
        WindowSettings *w = shownSettings();
        SettingsCalendar *pane = w->SettingsCalendar1;
        QVERIFY(pane->gbCalendar->isEnabled());
        QVERIFY(pane->gbEvent->isEnabled());
        QComboBox *chooser = pane->pmCalendar;
        QStringList titles, ids;
        for (int i = 0; i < chooser->count(); ++i) {
            titles << chooser->itemText(i);
            ids << chooser->itemData(i).toString();
            QVERIFY(!chooser->itemIcon(i).isNull());
        }
        // The titles come from the calendars and the ids from their folder names, as "Home &
        // Garden" for "home" shows. The row numbers in the data follow this order.
        QCOMPARE(titles, QStringList({"Home & Garden", "Plain", "Work"}));
        QCOMPARE(ids, QStringList({"home", "plain", "work"}));
        QCOMPARE(chooser->currentIndex(), row);
        QCOMPARE(Module1::CalendarID, stored);
        if (row >= 0) {
            QCOMPARE(pane->lbCalID->text(), stored);
            QCOMPARE(Module1::CalendarName, titles.at(row));
        } else {
            QCOMPARE(pane->lbCalID->text(), QStringLiteral("Calendar ID"));
            QCOMPARE(Module1::CalendarName, QStringLiteral("old title"));
        }
        QVERIFY(!QFile::exists(Module1::PreferencesFilePath()));
        // The swatch: the calendar's colour inside a black outline on a clear ground; a
        // calendar without a colour is grey.
        const QPixmap home = chooser->itemIcon(0).pixmap(QSize(16, 16), pane->devicePixelRatioF());
        // The three points lie outside the rounded corner, in the middle of the fill, and on the
        // upper line of the outline.
        QCOMPARE(qAlpha(pixelAt(home, 0.2, 0.2)), 0);
        QCOMPARE(pixelAt(home, 8, 8) & 0xFFFFFF, QRgb(0xCC3333));
        QCOMPARE(pixelAt(home, 8, 1.5) & 0xFFFFFF, QRgb(0));
        const QPixmap plain = chooser->itemIcon(1).pixmap(QSize(16, 16), pane->devicePixelRatioF());
        QCOMPARE(QColor(pixelAt(plain, 8, 8)), QColor(Qt::gray));
    }

    // Switches access on, off and on again. The first time, the stored "work" is found and
    // selected, which saves once, and the switch itself saves a second time.
    void switchingAccessOnAndOff() {
        Module1::CalendarID = QStringLiteral("work");
        WindowSettings *w = shownSettings();
        endLoading(w);
        SettingsCalendar *pane = w->SettingsCalendar1;
        // Fetched before the switch is used, so that the main window exists and its calendar
        // button can be seen to follow.
        ContDetails *details = Window2::instance()->ContDetails1();
        Saves saves(w);
        pane->CheckBoxAllowCalendar->setChecked(true);
        QVERIFY(Module1::AllowCalendarAccess);
        QVERIFY(details->cvCalender->isEnabled());
        QCOMPARE(pane->pmCalendar->count(), 3);
        QCOMPARE(pane->pmCalendar->currentText(), QStringLiteral("Work"));
        QVERIFY(pane->gbCalendar->isEnabled() && pane->gbEvent->isEnabled());
        QCOMPARE(saves.count, 2);  // the choice, then the switch
        QVERIFY(storedPrefs().value("AllowCalendarAccess").toBool());
        QCOMPARE(storedPrefs().value("CalendarName").toString(), QStringLiteral("Work"));

        // Switching off disables the groups but keeps the list and the chosen id, so that
        // switching on again finds the same calendar. This adds one save, which makes three.
        pane->CheckBoxAllowCalendar->setChecked(false);
        QVERIFY(!pane->gbCalendar->isEnabled() && !pane->gbEvent->isEnabled());
        QVERIFY(!details->cvCalender->isEnabled());
        QCOMPARE(details->cvCalender->toolTip(), LanguageModule::langAccessCalendarDisabled());
        QCOMPARE(pane->pmCalendar->count(), 3);
        QCOMPARE(Module1::CalendarID, QStringLiteral("work"));
        QCOMPARE(saves.count, 3);
        QCOMPARE(storedPrefs().value("AllowCalendarAccess").toBool(), false);

        pane->CheckBoxAllowCalendar->setChecked(true);
        QCOMPARE(pane->pmCalendar->count(), 3);  // listed once, afresh
    }

    // No id is stored at first, so no row is selected. Choosing row 2 must take the id from the
    // row's data, "work", and not its title.
    void choosingACalendarStoresItsIdAndTitle() {
        Module1::AllowCalendarAccess = true;
        WindowSettings *w = shownSettings();
        endLoading(w);
        Saves saves(w);
        SettingsCalendar *pane = w->SettingsCalendar1;
        QCOMPARE(pane->pmCalendar->currentIndex(), -1);
        pane->pmCalendar->setCurrentIndex(2);
        QCOMPARE(Module1::CalendarID, QStringLiteral("work"));
        QCOMPARE(pane->lbCalID->text(), QStringLiteral("work"));
        QCOMPARE(saves.count, 1);
        QCOMPARE(storedPrefs().value("CalendarID").toString(), QStringLiteral("work"));
    }

    void eventDefaults_data() {
        QTest::addColumn<bool>("loading");
        QTest::newRow("after loading") << false;
        QTest::newRow("while loading") << true;
    }
    // While loading, the labels follow the sliders but the settings keep their old values. The box
    // for automatic events is the exception: it reaches its setting in both cases and only its
    // save waits.
    void eventDefaults() {
        QFETCH(bool, loading);
        Module1::AllowCalendarAccess = true;
        WindowSettings *w = shownSettings();
        if (!loading)
            endLoading(w);
        Saves saves(w);
        SettingsCalendar *pane = w->SettingsCalendar1;
        pane->SliderEventDuration->setValue(1);
        QCOMPARE(pane->LabelEventDurationValue->text(), QStringLiteral("1"));
        QCOMPARE(Module1::KTerminDauer, qint64(loading ? 30 : 1));
        pane->SliderKTerminHinweis->setValue(30);
        QCOMPARE(pane->LabelEventHinweisValue->text(), QStringLiteral("30"));
        QCOMPARE(Module1::KTerminHinweis, qint64(loading ? 14 : 30));
        // Hour and minute change in one step, so they count as one save. With the two sliders and
        // the box this makes the four expected below.
        pane->TimeControlStartTime->setTime(QTime(7, 45));
        QCOMPARE(Module1::KTerminHour, qint64(loading ? 12 : 7));
        QCOMPARE(Module1::KTerminMinute, qint64(loading ? 0 : 45));
        pane->cbCreateTerminAuto->setChecked(true);
        QVERIFY(Module1::CreateTerminAuto);  // also while loading
        QCOMPARE(saves.count, loading ? 0 : 4);
        if (!loading) {
            const QJsonObject prefs = storedPrefs();
            QCOMPARE(prefs.value("KTerminDauer").toInt(), 1);
            QCOMPARE(prefs.value("KTerminHinweis").toInt(), 30);
            QCOMPARE(prefs.value("KTerminHour").toInt(), 7);
            QCOMPARE(prefs.value("KTerminMinute").toInt(), 45);
            QCOMPARE(prefs.value("CreateTerminAuto").toBool(), true);
        }
    }

    // The rows cover opaque, grey, white and translucent colours at three pixel ratios. The last
    // one asks for the first swatch again after other ratios were used, so a picture wrongly kept
    // from another ratio would be noticed.
    void theSwatchLooksLikeItsTwoShapesPainted_data() {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("blue") << QColor(0x33, 0x66, 0xCC) << 1.0;
        QTest::newRow("grey at 200 %") << QColor(Qt::gray) << 2.0;
        QTest::newRow("red at 150 %") << QColor(0xCC, 0x33, 0x33) << 1.5;
        QTest::newRow("white") << QColor(Qt::white) << 1.0;
        QTest::newRow("translucent green") << QColor(0, 200, 0, 128) << 2.0;
        QTest::newRow("blue after another ratio") << QColor(0x33, 0x66, 0xCC) << 1.0;
    }
    void theSwatchLooksLikeItsTwoShapesPainted() {
        QFETCH(QColor, color);
        QFETCH(qreal, ratio);
        // The look: the colour filled into the rounded square, a black line over its edge.
        QImage painted(QSize(16, 16) * ratio, QImage::Format_ARGB32_Premultiplied);
        painted.setDevicePixelRatio(ratio);
        painted.fill(Qt::transparent);
        {
            // The inner block ends the painter before the picture is compared, since a painter
            // must be finished before its image is used elsewhere.
            QPainter g(&painted);
            g.setRenderHint(QPainter::Antialiasing);
            g.setPen(Qt::NoPen);
            g.setBrush(color);
            // The fill reaches from 1 to 15. The line drawn next has its centre at 1.5 and a width
            // of 1, so it covers 1 to 2, right on top of the fill's edge and not beyond it.
            g.drawRoundedRect(QRectF(1, 1, 14, 14), 2.5, 2.5);
            g.setBrush(Qt::NoBrush);
            g.setPen(QPen(Qt::black, 1));
            g.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
        }
        const QImage made = SettingsCalendar::MakeImage(color, ratio)
                                .pixmap(QSize(16, 16), ratio)
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(made.size(), painted.size());
        // Compared premultiplied, as painted: a faint edge pixel keeps its small error.
        const QString difference = testsupport::pictureDifference(made, painted, {2, 2});
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // During loading a change of the access box has no effect at all: the setting stays off and no
    // calendars are listed.
    void theAccessSwitchIgnoresLoading() {
        WindowSettings *w = shownSettings();
        w->SettingsCalendar1->CheckBoxAllowCalendar->setChecked(true);
        QVERIFY(!Module1::AllowCalendarAccess);
        QCOMPARE(w->SettingsCalendar1->pmCalendar->count(), 0);
    }

    void aFreshHomeGetsACalendarForTheEvents_data() {
        QTest::addColumn<QString>("folder");  // the calendars folder as it is found
        QTest::addColumn<bool>("switching");  // access is switched on in the pane, or was on
        QTest::addColumn<bool>("access");
        QTest::newRow("opening, no folder") << "missing" << false << true;
        QTest::newRow("opening, empty folder") << "empty" << false << true;
        QTest::newRow("switching on, no folder") << "missing" << true << true;
        QTest::newRow("access off") << "missing" << false << false;
    }
    // Follows a new home from the first opening to the first reminder: a calendar is made, chosen,
    // saved and named in the status line, an event goes into it, and another calendar program
    // reads both. With access off none of this may happen.
    void aFreshHomeGetsACalendarForTheEvents() {
        QFETCH(QString, folder);
        QFETCH(bool, switching);
        QFETCH(bool, access);
        // The desktop's own place, as in a new user's home.
        qunsetenv("PACTILO_CALENDARS_DIR");
        // This is the place used when the environment variable is not set. It lies in the test's
        // own home and is emptied first, because the rows share it.
        const QString root = testsupport::homeDir() + QStringLiteral("/.local/share/calendars");
        QDir(root).removeRecursively();
        if (folder == "empty")
            QVERIFY(QDir().mkpath(root));
        // For the row that switches access on, it has to be off when the window opens; the click
        // below then turns it on.
        Module1::AllowCalendarAccess = access && !switching;
        // Needed further down, where setting a date on a contract is expected to create the event
        // without asking.
        Module1::CreateTerminAuto = true;
        WindowSettings *w = shownSettings();
        SettingsCalendar *pane = w->SettingsCalendar1;
        const QString named = Texts::fillXX(LanguageModule::langCalendarsFolder(), root);
        QCOMPARE(pane->LabelCalendarsFolder->toolTip(), named);
        // The label may be shortened with an ellipsis to fit. The part before it must be the
        // beginning of the full text; a label that is not shortened is compared as a whole.
        QVERIFY(named.startsWith(pane->LabelCalendarsFolder->text().section("…", 0, 0)));
        if (switching) {
            endLoading(w);
            pane->CheckBoxAllowCalendar->setChecked(true);
        }
        const QString made = root + QStringLiteral("/pactilo");
        if (!access) {
            // The calendar might be made a little after the opening, so the test waits a moment
            // before it concludes that none was made.
            QTest::qWait(50);
            QVERIFY(!QFileInfo::exists(made));
            QCOMPARE(pane->pmCalendar->count(), 0);
            QVERIFY(Module1::CalendarID.isEmpty());
            return;
        }
        QCOMPARE(pane->pmCalendar->count(), 1);
        QCOMPARE(pane->pmCalendar->currentText(), QStringLiteral("Pactilo"));
        QCOMPARE(Module1::CalendarID, QStringLiteral("pactilo"));
        QCOMPARE(pane->lbCalID->text(), QStringLiteral("pactilo"));
        // Waits, because the report may reach the status line only after the window has opened.
        QTRY_COMPARE(w->InfoLine->text(),
                     Texts::fillXX(LanguageModule::langCalendarCreated(), made));
        QCOMPARE(storedPrefs().value("CalendarID").toString(), QStringLiteral("pactilo"));
        QCOMPARE(testsupport::fileBytes(made + "/displayname"), QByteArray("Pactilo"));
        QVERIFY(QRegularExpression(QStringLiteral("^#[0-9a-fA-F]{6}$"))
                    .match(QString::fromLatin1(testsupport::fileBytes(made + "/color")))
                    .hasMatch());

        // The first reminder goes there.
        Window2 *main = Window2::instance();
        // DataLoaded is off while the contracts are listed and contract 2 is selected, and on
        // again before the date is set. The date is thus the first change made with loaded data.
        Module1::DataLoaded = false;
        main->ContMenu1()->GetAllContracts();
        main->ContMenu1()->SelectVertrag(2);
        Module1::DataLoaded = true;
        main->ContDetails1()->DateControlKDate->setDateValue(
            QDateTime(QDate(2027, 3, 14), QTime(0, 0)));
        // Exactly one event file is expected for the one date.
        QCOMPARE(QDir(made).entryList({"*.ics"}, QDir::Files).size(), 1);

        // And the desktop's calendar programs find both.
        const std::optional<QString> calendars =
            testsupport::readWithKhal(root, {QStringLiteral("printcalendars")});
        // No result means that the program is missing. The test then counts as skipped, but
        // everything the pane does by itself has been checked by this point.
        if (!calendars)
            QSKIP("khal is not installed (scripts/deps.sh installs it)");
        QCOMPARE(calendars->trimmed(), QStringLiteral("Pactilo"));
        const std::optional<QString> day = testsupport::readWithKhal(
            root, {QStringLiteral("list"), QStringLiteral("2027-03-14"), QStringLiteral("1d")});
        // The day asked for is the date set above, and the entry is recognised by the title of
        // contract 2.
        QVERIFY2(day->contains(QStringLiteral("Rent")), qPrintable(*day));
    }

    void aCalendarThatCannotBeMadeIsNamedInTheStatusLine() {
        // A file where the folder should be: nothing can be made in it.
        const QString root = testsupport::freshDir(QStringLiteral("blocked")) + "/calendars";
        // A plain file takes the place of the calendars folder, so that creating anything beneath
        // it has to fail whatever rights the user has.
        testsupport::writeFile(root, "a file");
        qputenv("PACTILO_CALENDARS_DIR", QFile::encodeName(root));
        Module1::AllowCalendarAccess = true;
        WindowSettings *w = shownSettings();
        QTRY_COMPARE(w->InfoLine->text(),
                     Texts::fillXX(LanguageModule::langCalendarNotCreated(), root));
        QCOMPARE(w->SettingsCalendar1->pmCalendar->count(), 0);
        // No id may be stored for a calendar that does not exist.
        QVERIFY(Module1::CalendarID.isEmpty());
    }

    // A calendar is made only when the folder has none. Here there is one, but not the stored one,
    // so nothing is created, nothing is selected and the stored id stays as it is.
    void aFolderWithACalendarGetsNoOther() {
        const QString root = testsupport::freshDir(QStringLiteral("one"));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/mine")));
        qputenv("PACTILO_CALENDARS_DIR", QFile::encodeName(root));
        Module1::AllowCalendarAccess = true;
        Module1::CalendarID = QStringLiteral("work");
        WindowSettings *w = shownSettings();
        QCOMPARE(w->SettingsCalendar1->pmCalendar->count(), 1);
        QCOMPARE(w->SettingsCalendar1->pmCalendar->currentIndex(), -1);
        QCOMPARE(Module1::CalendarID, QStringLiteral("work"));
        QCOMPARE(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"mine"});
    }
};
PACTILO_TEST_CLASS(SettingsCalendarPaneTest)

// The contracts and contacts pane
class SettingsGeneralPaneTest : public QObject {
    Q_OBJECT
    Window2 *openMain() {
        // Gives a main window with contract 1 selected and its details filled. It is not shown,
        // and DataLoaded is set last, after the list and the selection are in place.
        Window2 *main = Window2::instance();
        main->ContMenu1()->GetAllContracts();
        main->ContMenu1()->SelectVertrag(1);
        Module1::DataLoaded = true;
        return main;
    }

private Q_SLOTS:
    void initTestCase() { Window2::registerAsMainWindow(); }
    void init() {
        resetSettings();
        freshDatabase();
    }
    void cleanup() { testsupport::closeAllWindows(); }

    // Segment 0 is the address book and segment 1 the partner table. On opening, the access box is
    // shown in just those rows where access is already given, whichever source is in use.
    void opensFromTheSettings_data() {
        QTest::addColumn<bool>("takeOver");
        QTest::addColumn<bool>("access");
        QTest::addColumn<bool>("addressBook");
        QTest::addColumn<int>("segment");
        QTest::addColumn<bool>("boxShown");
        QTest::newRow("first start") << false << false << false << 1 << false;
        QTest::newRow("access, partner table") << false << true << false << 1 << true;
        QTest::newRow("address book, no access") << true << false << true << 0 << false;
        QTest::newRow("address book with access") << false << true << true << 0 << true;
    }
    void opensFromTheSettings() {
        QFETCH(bool, takeOver);
        QFETCH(bool, access);
        QFETCH(bool, addressBook);
        QFETCH(int, segment);
        QFETCH(bool, boxShown);
        Module1::TakeOverContractor = takeOver;
        Module1::AllowContactsAccess = access;
        Module1::UsemacOSContacts = addressBook;
        Window2 *main = openMain();
        WindowSettings *w = shownSettings();
        w->show();
        SettingsVertrag *pane = w->SettingsVertrag1;
        QCOMPARE(pane->CheckBoxTakeOverContractor->isChecked(), takeOver);
        QCOMPARE(pane->CheckBoxAllowContacts->isChecked(), access);
        QCOMPARE(pane->CheckBoxAllowContacts->isVisible(), boxShown);
        QCOMPARE(pane->SegmentedControl1->selectedIndex(), segment);
        QCOMPARE(pane->SegmentedControl1->segment(0)->text(),
                 QStringLiteral("With desktop contracts"));
        QCOMPARE(pane->SegmentedControl1->segment(1)->text(), QStringLiteral("With «Pactilo»"));
        QCOMPARE(Module1::UsemacOSContacts, addressBook);
        // Opening leaves the main window's selection alone.
        QCOMPARE(main->ContMenu1()->LBVertrag()->selectionModel()->selectedRows().size(), 1);
        QVERIFY(!QFile::exists(Module1::PreferencesFilePath()));
    }

    // One save is expected in each row: also when the clicked source is already in force, and also
    // during loading.
    void aSegmentClickSwitchesTheSourceAndClearsTheSelection_data() {
        QTest::addColumn<bool>("addressBook");
        QTest::addColumn<int>("segment");
        QTest::addColumn<bool>("loading");
        QTest::newRow("to the address book") << false << 0 << false;
        QTest::newRow("to the partner table") << true << 1 << false;
        QTest::newRow("the source in force") << false << 1 << false;
        QTest::newRow("while loading") << false << 0 << true;
    }
    // Changing the source empties the selection and the details pane, because the partner shown
    // there came from the former source. The access box now follows the clicked segment, unlike on
    // opening.
    void aSegmentClickSwitchesTheSourceAndClearsTheSelection() {
        QFETCH(bool, addressBook);
        QFETCH(int, segment);
        QFETCH(bool, loading);
        Module1::UsemacOSContacts = addressBook;
        Module1::AllowContactsAccess = true;
        Window2 *main = openMain();
        ContDetails *details = main->ContDetails1();
        WindowSettings *w = shownSettings();
        w->show();
        if (!loading)
            endLoading(w);
        Saves saves(w);
        SettingsVertrag *pane = w->SettingsVertrag1;
        QTest::mouseClick(pane->SegmentedControl1->segment(segment), Qt::LeftButton);
        QCOMPARE(Module1::UsemacOSContacts, segment == 0);
        QCOMPARE(pane->CheckBoxAllowContacts->isVisible(), segment == 0);
        QVERIFY(Module1::AllowContactsAccess);  // a hidden box keeps access
        // The main window is never shown in this test, so isVisible() would be false for both
        // fields. isVisibleTo() asks whether a field would show along with its pane.
        QCOMPARE(details->tfContractor->isVisibleTo(details), segment == 0);
        QCOMPARE(details->cbVPartner->isVisibleTo(details), segment != 0);
        QCOMPARE(details->cbVPartner->count(), 3);  // "None" and the two partners
        QCOMPARE(details->cbVPartner->itemText(2), QStringLiteral("Water Works"));
        QVERIFY(main->ContMenu1()->LBVertrag()->selectionModel()->selectedRows().isEmpty());
        QVERIFY(!details->isEnabled());
        QCOMPARE(details->tfVertrag->text(), QString());
        QCOMPARE(saves.count, 1);
        QCOMPARE(storedPrefs().value("UsemacOSContacts").toBool(), segment == 0);
    }

    // A typed edit in the details pane is stored before the click empties the pane.
    void aTypedEditSurvivesASegmentClick() {
        Window2 *main = openMain();
        // Keyboard focus needs an active window, so here the main window has to be shown and
        // activated before anything is typed.
        main->show();
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        ContDetails *details = main->ContDetails1();
        details->tfVNummer->setFocus();
        QTest::keyClicks(details->tfVNummer, "-9");
        WindowSettings *w = WindowSettings::instance();
        endLoading(w);
        // The settings window stays unshown here, so the field still holds the focus.
        QVERIFY(details->tfVNummer->hasFocus());
        // click() does not move the focus. The edit can therefore not have been stored by leaving
        // the field, and the switch itself has to store it before it clears the selection.
        w->SettingsVertrag1->SegmentedControl1->segment(0)->click();
        // The typed "-9" was added to the stored "A-1".
        QCOMPARE(testsupport::storedColumn(1, "vnummer").toString(), QStringLiteral("A-1-9"));
        QVERIFY(!details->isEnabled());
    }

    void checkBoxesStoreAndSaveAfterLoading_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("loading");
        QTest::newRow("take over") << "CheckBoxTakeOverContractor"
                                   << "TakeOverContractor" << false;
        QTest::newRow("take over, loading") << "CheckBoxTakeOverContractor"
                                            << "TakeOverContractor" << true;
        QTest::newRow("contacts access") << "CheckBoxAllowContacts"
                                         << "AllowContactsAccess" << false;
        QTest::newRow("contacts access, loading") << "CheckBoxAllowContacts"
                                                  << "AllowContactsAccess" << true;
    }
    // Both boxes reach their settings during loading as well; only the save waits. Ticking access
    // must not change the source, which stays with the address book.
    void checkBoxesStoreAndSaveAfterLoading() {
        QFETCH(QString, box);
        QFETCH(QString, key);
        QFETCH(bool, loading);
        Module1::UsemacOSContacts = true;
        Module1::AllowContactsAccess = false;
        openMain();
        WindowSettings *w = shownSettings();
        if (!loading)
            endLoading(w);
        Saves saves(w);
        auto *check = w->SettingsVertrag1->findChild<QCheckBox *>(box);
        check->setChecked(true);
        QCOMPARE(saves.count, loading ? 0 : 1);
        if (box == "CheckBoxTakeOverContractor")
            QVERIFY(Module1::TakeOverContractor);
        else
            QVERIFY(Module1::AllowContactsAccess);
        QCOMPARE(Module1::UsemacOSContacts, true);
        QCOMPARE(w->SettingsVertrag1->SegmentedControl1->selectedIndex(), 0);
        if (!loading)
            QCOMPARE(storedPrefs().value(key).toBool(), true);
    }

    // The file is written by hand with three keys before the window opens. A save that built the
    // file anew from the pane's settings alone would lose them, so a save has to keep what it
    // finds.
    void everySaveKeepsTheFileOnlyKeys() {
        // The file's folder may not exist yet, and opening a file for writing does not create it.
        QDir().mkpath(QFileInfo(Module1::PreferencesFilePath()).path());
        QFile file(Module1::PreferencesFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"ContactsFolder":"/c","CalendarsFolder":"/k","OwnerCardUID":"me"})");
        file.close();
        openMain();
        WindowSettings *w = shownSettings();
        endLoading(w);
        QTest::mouseClick(w->SettingsVertrag1->SegmentedControl1->segment(0), Qt::LeftButton);
        const QJsonObject prefs = storedPrefs();
        QCOMPARE(prefs.value("ContactsFolder").toString(), QStringLiteral("/c"));
        QCOMPARE(prefs.value("CalendarsFolder").toString(), QStringLiteral("/k"));
        QCOMPARE(prefs.value("OwnerCardUID").toString(), QStringLiteral("me"));
        QVERIFY(prefs.value("UsemacOSContacts").toBool());
    }
};
PACTILO_TEST_CLASS(SettingsGeneralPaneTest)

// The sound pane
class SettingsSoundPaneTest : public QObject {
    Q_OBJECT
    QList<std::pair<QString, int>> m_played;  // file, volume in %

private Q_SLOTS:
    void initTestCase() { Window2::registerAsMainWindow(); }
    // Sounds go to a recorder in place of the speakers. The volume arrives as a fraction and is
    // noted in percent, rounded so that 0.4 gives exactly 40.
    void init() {
        resetSettings();
        m_played.clear();
        ProjectMedia::setSoundPlayer([this](ProjectSound &sound) {
            m_played.append({sound.fileName(), qRound(sound.volume() * 100)});
        });
    }
    // The player refers to this object and the dark override holds for the whole program, so both
    // are taken back once the windows are closed.
    void cleanup() {
        testsupport::closeAllWindows();
        ProjectMedia::setSoundPlayer({});
        Window2::setDarkAppearanceOverride(std::nullopt);
    }

    // The box is clear although PlaySound is on after the reset, so a pane by itself has not
    // loaded anything. SliderLoaded says the same of the slider.
    void aFreshPaneShowsItsCreationState() {
        SettingsSound pane;
        QVERIFY(!pane.SliderLoaded);
        QVERIFY(!pane.CheckBox1->isChecked());
        QCOMPARE(pane.SliderVolume->value(), 50);
        QCOMPARE(pane.SliderVolume->pageStep(), 20);
        QCOMPARE(pane.LabelVolume->text(), QStringLiteral("50"));
        QCOMPARE(pane.cvON()->picture().toImage(), Speaker_w32().toImage());
        QCOMPARE(inPane(pane.LabelVolume, &pane), QRect(442, 106, 54, 20));
        QCOMPARE(inPane(pane.cvON(), &pane), QRect(13, 24, 32, 32));
    }

    // Loading moves the slider from 50 to 73, and this must neither play a sample nor save. By the
    // end the slider counts as loaded, and DataLoaded, which the reset had switched off, is on.
    void openingLoadsTheSettings() {
        Module1::PlaySound = false;
        Module1::PlayVolume = 73;
        WindowSettings *w = shownSettings();
        SettingsSound *pane = w->SettingsSound1;
        QVERIFY(!pane->CheckBox1->isChecked());
        QCOMPARE(pane->SliderVolume->value(), 73);
        QCOMPARE(pane->LabelVolume->text(), QStringLiteral("73"));
        QVERIFY(pane->SliderLoaded);
        QVERIFY(Module1::DataLoaded);
        QVERIFY(m_played.isEmpty());
        QVERIFY(!QFile::exists(Module1::PreferencesFilePath()));
    }

    void theSwitch_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("loading");
        QTest::newRow("light") << false << false;
        QTest::newRow("dark") << true << false;
        QTest::newRow("while loading") << false << true;
    }
    // Switching on plays one sample at the stored volume, changes the picture and saves. Switching
    // off does the same without a sound. During loading the switch does nothing at all.
    void theSwitch() {
        QFETCH(bool, dark);
        QFETCH(bool, loading);
        Module1::PlaySound = false;
        Module1::PlayVolume = 40;
        // Set before the window opens, so that the pane's pictures are chosen for this appearance
        // from the start.
        Window2::setDarkAppearanceOverride(dark);
        WindowSettings *w = shownSettings();
        if (!loading)
            endLoading(w);
        Saves saves(w);
        SettingsSound *pane = w->SettingsSound1;
        const QImage before = pane->cvON()->picture().toImage();
        pane->CheckBox1->setChecked(true);
        if (loading) {
            QVERIFY(!Module1::PlaySound);
            QCOMPARE(pane->cvON()->picture().toImage(), before);
            QCOMPARE(saves.count, 0);
            QVERIFY(m_played.isEmpty());
            return;
        }
        QVERIFY(Module1::PlaySound);
        QCOMPARE(pane->cvON()->picture().toImage(),
                 (dark ? SpeakerONw32() : SoundON32()).toImage());
        QCOMPARE(m_played.size(), 1);
        QCOMPARE(m_played.first().first, QStringLiteral("sound_Add.wav"));
        QCOMPARE(m_played.first().second, 40);
        pane->CheckBox1->setChecked(false);
        QCOMPARE(pane->cvON()->picture().toImage(),
                 (dark ? Speaker_w32() : SoundOFF32()).toImage());
        QCOMPARE(m_played.size(), 1);  // off is silent
        QCOMPARE(saves.count, 2);
        QCOMPARE(storedPrefs().value("PlaySound").toBool(), false);
    }

    void theVolume_data() {
        QTest::addColumn<bool>("sounds");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("saves");
        QTest::newRow("sounds on") << true << false << 2 << 2;
        QTest::newRow("sounds off") << false << false << 0 << 2;
        QTest::newRow("while loading") << true << true << 2 << 0;
    }
    // Two keys move the volume from 50 to 70 and then to 69, which makes two samples and two
    // saves. During loading the samples still play and the setting still changes, but nothing is
    // saved. With sounds off it is the samples that are missing.
    void theVolume() {
        QFETCH(bool, sounds);
        QFETCH(bool, loading);
        QFETCH(int, samples);
        QFETCH(int, saves);
        Module1::PlaySound = sounds;
        WindowSettings *w = shownSettings();
        if (!loading)
            endLoading(w);
        Saves counted(w);
        SettingsSound *pane = w->SettingsSound1;
        QTest::keyClick(pane->SliderVolume, Qt::Key_PageUp);  // 50 + 20
        QTest::keyClick(pane->SliderVolume, Qt::Key_Left);
        QCOMPARE(Module1::PlayVolume, qint64(69));
        QCOMPARE(pane->LabelVolume->text(), QStringLiteral("69"));
        QCOMPARE(m_played.size(), samples);
        if (samples) {
            QCOMPARE(m_played.last().first, QStringLiteral("SoundWrong.wav"));
            // The sample is played at the new volume, so the setting has to change before the
            // sound starts.
            QCOMPARE(m_played.last().second, 69);
        }
        QCOMPARE(counted.count, saves);
        if (saves)
            QCOMPARE(storedPrefs().value("PlayVolume").toInt(), 69);
    }

    // SliderLoaded guards the setting, the label and the sample, but not the save: moving the
    // slider while the mark is off still writes the file, with the old volume of 50.
    void aSliderBeforeItLoadedTakesNothingButSaves() {
        WindowSettings *w = shownSettings();
        endLoading(w);
        Saves saves(w);
        SettingsSound *pane = w->SettingsSound1;
        pane->SliderLoaded = false;
        pane->SliderVolume->setValue(10);
        QCOMPARE(Module1::PlayVolume, qint64(50));
        QCOMPARE(pane->LabelVolume->text(), QStringLiteral("50"));
        QVERIFY(m_played.isEmpty());
        QCOMPARE(saves.count, 1);
    }
};
PACTILO_TEST_CLASS(SettingsSoundPaneTest)

// The chart pane
class SettingsChartPaneTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Window2::registerAsMainWindow(); }
    void init() { resetSettings(); }
    void cleanup() { testsupport::closeAllWindows(); }

    // The rows are Green, Blue, Grey and White. A word that matches none of them, which includes
    // one in the wrong case, shows row 0.
    void theStoredWordPicksTheRow_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("row");
        QTest::newRow("white") << "White" << 3;
        QTest::newRow("green") << "Green" << 0;
        QTest::newRow("grey") << "Grey" << 2;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("other case") << "blue" << 0;
    }
    void theStoredWordPicksTheRow() {
        QFETCH(QString, stored);
        QFETCH(int, row);
        Module1::GfxBackColor = stored;
        WindowSettings *w = shownSettings();
        QComboBox *popup = w->SettingsGxfColors1->pmSelectBackground;
        QCOMPARE(popup->count(), 4);
        QCOMPARE(popup->currentIndex(), row);
        // Showing row 0 for an unknown word must not replace the stored word, so opening the pane
        // changes nothing.
        QCOMPARE(Module1::GfxBackColor, stored);
        QVERIFY(!QFile::exists(Module1::PreferencesFilePath()));
    }

    void choosingARow_data() {
        QTest::addColumn<bool>("loading");
        QTest::newRow("after loading") << false;
        QTest::newRow("while loading") << true;
    }
    // "mauve" matches no row, so the chooser opens at row 0 and going to row 1 is a real change.
    // During loading the unknown word has to survive that change, while the box for launching is
    // taken in both cases.
    void choosingARow() {
        QFETCH(bool, loading);
        Module1::GfxBackColor = QStringLiteral("mauve");
        WindowSettings *w = shownSettings();
        if (!loading)
            endLoading(w);
        Saves saves(w);
        SettingsGxfColors *pane = w->SettingsGxfColors1;
        pane->pmSelectBackground->setCurrentIndex(1);
        pane->cbLaunchAfterSaving->setChecked(true);
        QVERIFY(Module1::LaunchAfterSaving);  // also while loading
        QCOMPARE(Module1::GfxBackColor, loading ? QStringLiteral("mauve") : QStringLiteral("Blue"));
        QCOMPARE(saves.count, loading ? 0 : 2);
        if (!loading) {
            QCOMPARE(storedPrefs().value("GfxBackColor").toString(), QStringLiteral("Blue"));
            QCOMPARE(storedPrefs().value("LaunchAfterSaving").toBool(), true);
            QCOMPARE(w->InfoLine->text(), QStringLiteral("The settings was saved"));
        }
    }
};
PACTILO_TEST_CLASS(SettingsChartPaneTest)

// Every page as it shows: nothing cut off, each group framing its controls, all above the status
// strip. With PACTILO_SCREENSHOTS set, the pages are saved there as pictures, light and dark.
class SettingsPagesLookTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Window2::registerAsMainWindow(); }
    // Access is on and a calendar is chosen, so that the calendar page is measured with a filled
    // chooser and enabled groups.
    void init() {
        resetSettings();
        freshDatabase();
        calendarRoot();
        Module1::AllowCalendarAccess = true;
        Module1::CalendarID = QStringLiteral("plain");
    }
    // Palette and appearance belong to the whole application; without this a dark row would colour
    // all tests that follow.
    void cleanup() {
        testsupport::closeAllWindows();
        qunsetenv("PACTILO_CALENDARS_DIR");
        Window2::setDarkAppearanceOverride(std::nullopt);
        QApplication::setPalette(QPalette());
    }

    void everyPageFits_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("larger");  // points above the default font, as some desktops set
        QTest::addColumn<QString>(
            "calendars");  // a folder of its own: a made calendar, a long path
        QTest::newRow("light") << false << 0 << QString();
        QTest::newRow("dark") << true << 0 << QString();
        QTest::newRow("light, a point larger") << false << 1 << QString();
        QTest::newRow("light, fresh home")
            << false << 0
            << QStringLiteral("a rather long folder name/for the calendars/that the desktop syncs");
    }
    // Opens the window in one look, visits each page through its toolbar button and measures the
    // controls on it. Font, palette and calendars folder have to be set before the window is made,
    // because the controls take their sizes, colours and contents from them.
    void everyPageFits() {
        QFETCH(bool, dark);
        QFETCH(int, larger);
        QFETCH(QString, calendars);
        // Replaces the folder set by init(). The new one is empty, so the pane makes a calendar in
        // it, and its long path puts the folder label to the test.
        if (!calendars.isEmpty())
            qputenv("PACTILO_CALENDARS_DIR", QFile::encodeName(testsupport::freshDir(calendars)));
        const QFont before = QApplication::font();
        // Restores the font on each way out, including the early return of a failed check.
        const auto restoreFont = qScopeGuard([before] { QApplication::setFont(before); });
        if (larger) {
            QFont font = before;
            font.setPointSize(font.pointSize() + larger);
            QApplication::setFont(font);
        }
        if (dark) {
            QPalette palette;
            palette.setColor(QPalette::Window, QColor(0x2B2B2B));
            palette.setColor(QPalette::WindowText, Qt::white);
            palette.setColor(QPalette::Base, QColor(0x1E1E1E));
            palette.setColor(QPalette::Text, Qt::white);
            palette.setColor(QPalette::Button, QColor(0x3A3A3A));
            palette.setColor(QPalette::ButtonText, Qt::white);
            QApplication::setPalette(palette);
        }
        Window2::setDarkAppearanceOverride(dark);
        WindowSettings *w = shownSettings();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QString folder = qEnvironmentVariable("PACTILO_SCREENSHOTS");
        // The name carries look, pixel ratio and variant, so the rows do not overwrite one
        // another's pictures.
        const QString suffix = (dark ? QStringLiteral("-dark") : QStringLiteral("-light")) +
                               QStringLiteral("-x%1").arg(w->devicePixelRatioF()) +
                               (larger ? QStringLiteral("-larger") : QString()) +
                               (calendars.isEmpty() ? QString() : QStringLiteral("-fresh"));
        for (QAction *item : w->ToolbarSetup1->actions()) {
            // Clicks the button that belongs to the action, as a user would, so the switch from
            // page to page is exercised too.
            qobject_cast<QAbstractButton *>(w->ToolbarSetup1->widgetForAction(item))->click();
            // Finds the page by what is visible after the click. If a click showed no page at all,
            // this would stay null and the check below would fail.
            QWidget *pane = nullptr;
            for (QWidget *candidate : w->findChildren<SettingsPane *>())
                if (candidate->isVisible())
                    pane = candidate;
            QVERIFY(pane);
            QVERIFY2(pane->geometry().bottom() < 483, qPrintable(pane->objectName()));
            for (QWidget *control : pane->findChildren<QWidget *>()) {
                // Looks only at direct children of the pane and of its group boxes. Deeper widgets
                // are inner parts of a control, such as the editor of a time field, and are laid
                // out by that control. Hidden controls and windows of their own are passed over as
                // well.
                QWidget *parent = control->parentWidget();
                if (!control->isVisibleTo(pane) || control->isWindow() ||
                    (parent != pane && !qobject_cast<QGroupBox *>(parent)))
                    continue;
                const QString what = pane->objectName() + "/" + control->objectName();
                QVERIFY2(parent->rect().contains(control->geometry()), qPrintable(what));
                // Within a group box the controls also have to stay clear of the title. They may
                // reach 4 units above the contents area, since that area leaves a margin below the
                // title.
                if (auto *box = qobject_cast<QGroupBox *>(parent))
                    QVERIFY2(control->y() >= box->contentsRect().top() - 4, qPrintable(what));
                // For controls with text, a preferred width greater than the actual one means that
                // text is cut off. One unit is allowed for rounding.
                if (qobject_cast<QCheckBox *>(control) || qobject_cast<QLabel *>(control) ||
                    qobject_cast<QComboBox *>(control))
                    QVERIFY2(control->sizeHint().width() <= control->width() + 1,
                             qPrintable(what));
                // The same check for the height, where styles ask for more room around the text
                // than it needs, so 4 units are allowed.
                if (qobject_cast<QComboBox *>(control) || qobject_cast<QTimeEdit *>(control) ||
                    qobject_cast<QCheckBox *>(control))
                    QVERIFY2(control->minimumSizeHint().height() <= control->height() + 4,
                             qPrintable(what));
            }
            if (!folder.isEmpty())
                QVERIFY(w->grab().save(folder + "/" + item->objectName() + suffix + ".png"));
        }
        // The open list of the calendar chooser is pictured as well. It is a window of its own and
        // would not appear in a picture of the settings window, so it is opened, awaited and
        // grabbed separately.
        if (!folder.isEmpty()) {
            qobject_cast<QAbstractButton *>(
                w->ToolbarSetup1->widgetForAction(w->ToolbarSetup1->tbCalendar))
                ->click();
            QComboBox *chooser = w->SettingsCalendar1->pmCalendar;
            chooser->showPopup();
            QWidget *popup = chooser->view()->window();
            QVERIFY(QTest::qWaitForWindowExposed(popup));
            QVERIFY(popup->grab().save(folder + "/chooser" + suffix + ".png"));
            // Closed again so that no popup stays open when cleanup() closes the windows.
            chooser->hidePopup();
        }
    }
};
PACTILO_TEST_CLASS(SettingsPagesLookTest)

#include "SettingsPanesTest.moc"
