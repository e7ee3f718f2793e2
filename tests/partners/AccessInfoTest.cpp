/*
 * Drives the window that explains access to the address book and calendar: which help page a
 * language setting leads to, the window's layout and fixed width, the startup setting behind its
 * checkbox, and the ways to close it. The single window instance, the static setting and the help
 * root outlive a test, so init() and cleanup() put them back around each one. Tests reach the
 * window through wAccessInfo::instance() and read what it reports from the fake main window.
 */
#include <QCheckBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest/QtTest>

#include "core/Module1.h"
#include "mainwindow/AppCommands.h"
#include "partners/wAccessInfo.h"
#include "support/FakeMainWindow.h"
#include "support/TestSupport.h"

namespace {
using testsupport::FakeMainWindow;

// Returns without a picture unless PACTILO_SHOTS_DIR is set. The folder is made first because
// saving a pixmap does not create missing folders.
void saveShot(QWidget *w, const QString &name) {
    const QString dir = qEnvironmentVariable("PACTILO_SHOTS_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}
}  // namespace

class AccessInfoTest : public QObject {
    Q_OBJECT

    FakeMainWindow *m_main = nullptr;

private Q_SLOTS:
    void init() {
        m_main = new FakeMainWindow;
        Module1::DontShowThisAccess = false;
    }
    void cleanup() {
        // The windows go before the main window, because the checkbox still writes its lines there
        // when clicked.
        testsupport::closeAllWindows();
        delete m_main;
        m_main = nullptr;
        // Undoes the root set by withoutAGermanPageTheEnglishOneShows(), so later tests do not
        // search its temporary folder.
        AppCommands::setHelpRoot(QString());
    }

    void languageFolders_data() {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("folder");
        for (const char *german : {"de", "de-DE", "de-AT", "de-CH"})
            QTest::newRow(german) << german << "de.lproj";
        // de-LU and de-BE expect English, so matching on the "de" prefix alone would fail here. An
        // empty country also gets English.
        for (const char *other : {"de-LU", "de-BE", "fr-FR", "en-GB", "en", ""})
            QTest::newRow(other) << other << "en.lproj";
    }
    void languageFolders() {
        QFETCH(QString, country);
        QFETCH(QString, folder);
        QCOMPARE(wAccessInfo::languageFolder(country), folder);
        const QString page = wAccessInfo::pagePath(country);
        QVERIFY(page.endsWith(QStringLiteral("/Pactilo.help/Contents/Resources/") + folder +
                              QStringLiteral("/04.html")));
        QVERIFY(QFileInfo(page).isFile());
    }

    // languageFolder() names de.lproj for de-DE, but this root holds only the English page, so
    // pagePath() has to look at which files exist before it settles on one.
    void withoutAGermanPageTheEnglishOneShows() {
        const QString root = testsupport::freshDir(QStringLiteral("help"));
        testsupport::writeFile(root + QStringLiteral("/Pactilo.help/Contents/Resources/en.lproj/04.html"),
                               "<p>English</p>");
        AppCommands::setHelpRoot(root);
        QCOMPARE(wAccessInfo::pagePath(QStringLiteral("de-DE")),
                 root + QStringLiteral("/Pactilo.help/Contents/Resources/en.lproj/04.html"));
    }

    void showsThePageAndKeepsItsWidth() {
        wAccessInfo *w = wAccessInfo::instance();
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Access to your addressbock and calendar"));
        QCOMPARE(w->PushButton1()->text(), QStringLiteral("I understand"));
        QCOMPARE(w->CheckBox1()->text(), QStringLiteral("Don't show this on startup"));
        QVERIFY(w->PushButton1()->isDefault());
        QVERIFY(w->windowFlags().testFlag(Qt::Tool));
        QVERIFY(!w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(w->HTMLViewer1()->source().toString().endsWith(QStringLiteral("en.lproj/04.html")));
        QVERIFY(w->HTMLViewer1()->toPlainText().contains(QStringLiteral("Nothing is sent")));
        QCOMPARE(w->width(), 620);
        // The width asked for is refused while the height is taken: 900 x 400 becomes 620 x 400.
        w->resize(900, 400);
        QCOMPARE(w->width(), 620);
        QCOMPARE(w->height(), 400);
        // The bar stays at the bottom at full width; the page takes the rest.
        QCOMPARE(w->Rectangle1()->geometry(), QRect(0, 400 - 51, 620, 51));
        // The page ends at y = 351 and the bar starts at 349, so they overlap by two pixels.
        QCOMPARE(w->HTMLViewer1()->geometry(), QRect(0, 0, 620, 400 - 49));
        // QRect::right() is the last pixel inside, so 599 leaves 20 pixels free before the edge at
        // 620.
        QCOMPARE(w->PushButton1()->geometry().right(), 599);
        // The same window again.
        QCOMPARE(wAccessInfo::instance(), w);
    }

    void theBoxSavesOnlyWhenTicked() {
        // Set before the window is made, so the box must come up ticked from the setting.
        Module1::DontShowThisAccess = true;
        wAccessInfo *w = wAccessInfo::instance();
        QVERIFY(w->CheckBox1()->isChecked());
        QVERIFY(m_main->infoLines.isEmpty());  // opening writes nothing
        w->CheckBox1()->click();
        QVERIFY(!Module1::DontShowThisAccess);
        w->CheckBox1()->click();
        QVERIFY(Module1::DontShowThisAccess);
        // Counts the lines after one untick and one tick together; it does not tell which click
        // wrote them.
        QCOMPARE(m_main->infoLines,
                 (QStringList{"The settings was saved", "The settings was saved"}));
        w->CheckBox1()->click();
        QVERIFY(!Module1::DontShowThisAccess);
    }

    void returnEscapeAndTheWindowManagerCloseIt_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("Return") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("window manager") << 2;
        QTest::newRow("button") << 3;
    }
    void returnEscapeAndTheWindowManagerCloseIt() {
        QFETCH(int, how);
        // QPointer turns null when the window is destroyed, which shows that closing deletes it
        // and does not just hide it.
        QPointer<wAccessInfo> w = wAccessInfo::instance();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        switch (how) {
            case 0:
                // Return goes to the page, not to the button, so the default button has to answer
                // from there.
                QTest::keyClick(w->HTMLViewer1(), Qt::Key_Return);
                break;
            case 1:
                QTest::keyClick(w, Qt::Key_Escape);
                break;
            case 2:
                w->close();
                break;
            default:
                w->PushButton1()->click();
        }
        // Retried because the deletion may wait for the event loop. After it, existing() must be
        // null and instance() must build a new window.
        QTRY_VERIFY(!w);
        QVERIFY(!wAccessInfo::existing());
        QVERIFY(wAccessInfo::instance() != nullptr);
    }

    void screenshots() {
        if (qEnvironmentVariableIsEmpty("PACTILO_SHOTS_DIR"))
            QSKIP("screenshots only on request");
        wAccessInfo *w = wAccessInfo::instance();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        saveShot(w, QStringLiteral("access-en"));
        // "qrc" in front gives a valid URL only because the path is a resource path that starts
        // with ":". Only the page changes; the title and buttons stay as they were.
        w->HTMLViewer1()->setSource(QUrl(QStringLiteral("qrc") + wAccessInfo::pagePath(QStringLiteral("de-DE"))));
        saveShot(w, QStringLiteral("access-de"));
    }
};

PACTILO_TEST_CLASS(AccessInfoTest)
#include "AccessInfoTest.moc"
