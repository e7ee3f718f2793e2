// The print pane inside the real settings window, in English and German number forms.
#include <QCheckBox>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QtTest>

#include "core/Module1.h"
#include "core/Preferences.h"
#include "mainwindow/Window2.h"
#include "settings/SettingsPrinting.h"
#include "settings/WindowSettings.h"
#include "support/TestSupport.h"

namespace {

// Holds plain pointers and owns nothing. The window is the shared instance, which cleanup()
// closes, so a Pane must not be used beyond its test.
struct Pane {
    WindowSettings *window = nullptr;
    SettingsPrinting *pane = nullptr;
};

// The window opened, its loading phase over, the print pane on view and active.
Pane openPane(bool endLoading = true) {
    // Globals and locale have to be set before this call, since the pane forms its texts when the
    // window opens. The end of loading is brought about by raising the timer's signal by hand, so
    // no test waits for the timer. With endLoading false the window stays in the phase in which
    // changes are not saved.
    Pane p;
    p.window = WindowSettings::instance();
    p.pane = p.window->SettingsPrinting1;
    if (endLoading)
        QMetaObject::invokeMethod(p.window->TimerSettingsWindowLoading, "timeout");
    p.pane->show();
    p.window->Show();
    // Keyboard focus is given only inside the active window; without this the focus checks in the
    // tests would wait in vain.
    QApplication::setActiveWindow(p.window);
    return p;
}

// A missing file, text that is not JSON and a missing key all give an empty string. A match with
// "inch" or "mm" therefore proves that the unit was written.
QString storedUnits() {
    QFile f(Module1::PreferencesFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object().value("PrintUnits").toString();
}

// The old text is selected first so that the keys replace it. Typing "10" over "6.35" must give
// "10" and not a mixture of both.
void typeInto(QLineEdit *field, const QString &text) {
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);  // leaving the field takes the margin
}

}  // namespace

class PrintPaneTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Window2::registerAsMainWindow(); }
    // All margins start at 18 points, which is 18 / 72 = 0.25 inch or 0.25 * 25.4 = 6.35 mm; the
    // expected texts below rest on these numbers. The preferences file is removed so that its mere
    // existence later shows that something was saved.
    void init() {
        PrintingModule::PrintUnits = QStringLiteral("mm");
        PrintingModule::PrintLogo = false;
        PrintingModule::UseDefaultLogo = false;
        PrintingModule::PrintFooter = true;
        Module1::MarginLeftPt = Module1::MarginRightPt = Module1::MarginButtomPt = 18.0;
        QFile::remove(Module1::PreferencesFilePath());
    }
    // The tests change the default locale for the whole program. It goes back to the C locale so
    // that a German row does not alter how later tests read and write numbers.
    void cleanup() {
        testsupport::closeAllWindows();
        QLocale::setDefault(QLocale::c());
    }

    // The margins are kept in points and turned into the chosen unit for display, with two
    // decimals and the separators of the language. 72000 points are 1000 inches, shown as 1,000.00
    // in English and 1.000,00 in German.
    void opensInTheStoredUnit_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("units");
        QTest::addColumn<double>("points");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("label");
        QTest::newRow("mm") << "en"
                            << "mm" << 18.0 << "6.35"
                            << "mm";
        QTest::newRow("mm, German") << "de"
                                    << "mm" << 18.0 << "6,35"
                                    << "mm";
        // The expected 9.88 is what 28 whole points come to, 28 / 72 * 25.4 = 9.878. The full
        // 28.3464567 points would come to 10.00, so the fraction of a point does not count in the
        // shown text.
        QTest::newRow("mm from a typed 10 mm") << "en"
                                               << "mm" << 28.3464567 << "9.88"
                                               << "mm";
        QTest::newRow("inch") << "en"
                              << "inch" << 18.0 << "0.25"
                              << "inches";
        QTest::newRow("inch, German") << "de"
                                      << "inch" << 18.0 << "0,25"
                                      << "inches";
        QTest::newRow("one inch") << "en"
                                  << "inch" << 72.0 << "1.00"
                                  << "inches";
        QTest::newRow("grouped") << "en"
                                 << "inch" << 72000.0 << "1,000.00"
                                 << "inches";
        QTest::newRow("grouped, German") << "de"
                                         << "inch" << 72000.0 << "1.000,00"
                                         << "inches";
    }
    void opensInTheStoredUnit() {
        QFETCH(QString, language);
        QFETCH(QString, units);
        QFETCH(double, points);
        QFETCH(QString, shown);
        QFETCH(QString, label);
        QLocale::setDefault(QLocale(language));
        PrintingModule::PrintUnits = units;
        Module1::MarginLeftPt = points;
        const Pane p = openPane(false);
        // Row 0 of the chooser stands for inches and row 1 for millimetres.
        QCOMPARE(p.pane->PopupMenu1->currentIndex(), units == "mm" ? 1 : 0);
        QCOMPARE(p.pane->TextFieldLeft->text(), shown);
        QCOMPARE(p.pane->Label7->text(), label);
        QCOMPARE(p.pane->Label9->text(), label);
        // Filling the chooser while the pane opens must not be taken for a choice and written back
        // over the stored unit.
        QCOMPARE(PrintingModule::PrintUnits, units);
        // Opening while loading saves nothing.
        QVERIFY(!QFile::exists(Module1::PreferencesFilePath()));
    }

    void choosingAFormatChangesTheUnit_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("inches");
        QTest::addColumn<QString>("millimetres");
        QTest::newRow("English") << "en"
                                 << "0.25"
                                 << "6.35";
        QTest::newRow("German") << "de"
                                << "0,25"
                                << "6,35";
    }
    // init() leaves the unit at mm, which is row 1. Going to row 0 is thus a real change, which
    // matters because a combo box raises no signal when the current row is set again.
    void choosingAFormatChangesTheUnit() {
        QFETCH(QString, language);
        QFETCH(QString, inches);
        QFETCH(QString, millimetres);
        QLocale::setDefault(QLocale(language));
        const Pane p = openPane();
        p.pane->PopupMenu1->setCurrentIndex(0);
        QCOMPARE(PrintingModule::PrintUnits, QStringLiteral("inch"));
        QCOMPARE(p.pane->TextFieldRight->text(), inches);
        QCOMPARE(p.pane->Label8->text(), QStringLiteral("inches"));
        QCOMPARE(storedUnits(), QStringLiteral("inch"));
        QCOMPARE(p.window->InfoLine->text(), QStringLiteral("The settings was saved"));
        // A new unit changes how a margin is shown but not the margin, which stays at 18 points.
        QCOMPARE(Module1::MarginRightPt, 18.0);
        // Back in millimetres the text is 6.35 again, so switching to and fro loses nothing.
        p.pane->PopupMenu1->setCurrentIndex(1);
        QCOMPARE(p.pane->TextFieldBottom->text(), millimetres);
        QCOMPARE(p.pane->Label9->text(), QStringLiteral("mm"));
        QCOMPARE(storedUnits(), QStringLiteral("mm"));
    }

    // The typed text is read with the separators of the language and then turned into points: 72
    // to the inch, 2.83464567 to the millimetre. In English "1,000.5" is 1000.5 inches or 72036
    // points; in German "2,5" is 2.5 inches or 180 points.
    void aTypedMarginIsTakenWhenTheFieldIsLeft_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("units");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("points");
        QTest::newRow("10 mm") << "en"
                               << "mm"
                               << "10" << 10 * 2.83464567;
        QTest::newRow("1 inch") << "en"
                                << "inch"
                                << "1" << 72.0;
        QTest::newRow(".25 inch") << "en"
                                  << "inch"
                                  << ".25" << 18.0;
        QTest::newRow("grouped") << "en"
                                 << "inch"
                                 << "1,000.5" << 1000.5 * 72;
        QTest::newRow("2,5 inch, German") << "de"
                                          << "inch"
                                          << "2,5" << 180.0;
        // Text that is no number is not refused: it sets the margin to 0.
        QTest::newRow("no number reads as 0") << "en"
                                              << "mm"
                                              << "abc" << 0.0;
    }
    void aTypedMarginIsTakenWhenTheFieldIsLeft() {
        QFETCH(QString, language);
        QFETCH(QString, units);
        QFETCH(QString, typed);
        QFETCH(double, points);
        QLocale::setDefault(QLocale(language));
        PrintingModule::PrintUnits = units;
        // The changed mark is the window's own: Qt's title mark would warn for a title without
        // "[*]".
        QTest::failOnWarning(QRegularExpression(QStringLiteral("placeholder")));
        const Pane p = openPane();
        p.pane->TextFieldLeft->setFocus();
        QTRY_VERIFY(p.pane->TextFieldLeft->hasFocus());
        // A single key is enough to mark the window as changed. The full text replaces that key
        // below, and leaving the field must clear the mark again.
        QTest::keyClicks(p.pane->TextFieldLeft, typed.left(1));
        QVERIFY(p.window->ContentsChanged());
        typeInto(p.pane->TextFieldLeft, typed);
        QCOMPARE(Module1::MarginLeftPt, points);
        QVERIFY(!p.window->ContentsChanged());
        QCOMPARE(p.window->windowTitle(), QStringLiteral("Preferences"));
        QCOMPARE(p.window->InfoLine->text(), QStringLiteral("The settings was saved"));
        // The Tab that stored the margin also moved on to the next field, and nothing was typed
        // there, so the right margin keeps its 18 points.
        QVERIFY(p.pane->TextFieldRight->hasFocus());
        QCOMPARE(Module1::MarginRightPt, 18.0);
    }

    // Passing through a field without typing must not count as an edit: no file, no message in the
    // status line and the same margin afterwards.
    void tabbingThroughStoresNothing() {
        const Pane p = openPane();
        p.pane->PopupMenu1->setFocus();
        QTRY_VERIFY(p.pane->PopupMenu1->hasFocus());
        QStringList order;
        for (int i = 0; i < 6; ++i) {
            // Each key goes to the widget that has the focus at that moment, so the list records
            // the order a user would see, starting behind the chooser.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order, (QStringList{"TextFieldLeft", "TextFieldRight", "TextFieldBottom",
                                     "cbPrintLogo", "cbPrintFooter", "cbPrintDefaultLogo"}));
        QCOMPARE(Module1::MarginLeftPt, 18.0);
        QVERIFY(!QFile::exists(Module1::PreferencesFilePath()));
        QCOMPARE(p.window->InfoLine->text(), QString());
    }

    // A click during loading reaches its global but not the file. The next save after loading
    // writes all the settings, so PrintLogo is found in the file although its own click saved
    // nothing.
    void boxesSaveOnlyAfterLoading() {
        const Pane p = openPane(false);
        p.pane->cbPrintLogo->click();
        QVERIFY(PrintingModule::PrintLogo);
        QVERIFY(!QFile::exists(Module1::PreferencesFilePath()));
        QMetaObject::invokeMethod(p.window->TimerSettingsWindowLoading, "timeout");
        p.pane->cbPrintDefaultLogo->click();
        QVERIFY(PrintingModule::UseDefaultLogo);
        QVERIFY(PrintingModule::PrintLogo);
        p.pane->cbPrintFooter->click();
        QVERIFY(!PrintingModule::PrintFooter);
        QFile f(Module1::PreferencesFilePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonObject stored = QJsonDocument::fromJson(f.readAll()).object();
        // Read through a variant, so that a box stored as true or as 1 gives the same number.
        QCOMPARE(stored.value("PrintLogo").toVariant().toInt(), 1);
        QCOMPARE(stored.value("UseDefaultLogo").toVariant().toInt(), 1);
        QCOMPARE(stored.value("PrintFooter").toVariant().toInt(), 0);
    }

    void screenshot() {
        const Pane p = openPane();
        QDir().mkpath("/tmp/about-shots");
        QVERIFY(p.window->grab().save("/tmp/about-shots/preferences-print.png"));
    }
};

PACTILO_TEST_CLASS(PrintPaneTest)
#include "PrintPaneTest.moc"
