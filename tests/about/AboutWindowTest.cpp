// The About window through its controls; its QR code read back by zbarimg.
#include <cmath>

#include <QEnterEvent>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>
#include <QtTest/QtTest>

#include "about/wAbout.h"
#include "core/Clock.h"
#include "core/Config.h"
#include "core/Module1.h"
#include "core/SupportMail.h"
#include "core/SystemLog.h"
#include "core/VersionText.h"
#include "core/WebLinks.h"
#include "mainwindow/Window2.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

namespace {

// The window's pictures are saved in this folder. Saving makes no missing folder, so a test calls
// mkpath on it first.
const QString Shots = QStringLiteral("/tmp/about-shots");

// The code as zbarimg reads it from a PNG, with a white quiet zone around it.
QString decode(const QImage &code, const QString &name) {
    // Leaves 20 pixels on each side: a 236 pixel code lies in the middle of a 276 pixel square.
    QImage padded(code.width() + 40, code.height() + 40, QImage::Format_RGB32);
    padded.fill(Qt::white);
    {
        // The inner block ends the painter before the picture is saved; an image should not be
        // written out while a painter is still active on it.
        QPainter p(&padded);
        p.drawImage(20, 20, code);
    }
    const QString path = testsupport::freshDir(QStringLiteral("qr")) + "/" + name + ".png";
    // A failed save comes back as a text that equals no page address, so the caller's comparison
    // fails and shows the cause.
    if (!padded.save(path))
        return QStringLiteral("<not saved>");
    // With --raw the content comes without the name of the code type in front, and trimmed() drops
    // the line end after it, so the result can be compared with the encoded text as it is.
    return testsupport::runProgram(QStringLiteral("zbarimg"),
                                   {QStringLiteral("--quiet"), QStringLiteral("--raw"), path},
                                   30000)
        .text()
        .trimmed();
}

// True once the barcode library is mapped into this process.
bool zintLoaded() {
    // Linux lists the files mapped into the process here, a shared library among them once it is
    // loaded, whether linked or opened at run time. A list that cannot be opened gives false.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libzint.so");
}

// Hands the event straight to the widget without moving the real pointer. sendEvent returns after
// the widget has handled it, so a caller can check the effect on its next line.
void enter(QWidget *w) {
    QEnterEvent event(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), w->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(w, &event);
}
// Ends what enter() began on the same widget. A plain QEvent is enough, since leaving carries no
// position.
void leave(QWidget *w) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(w, &event);
}
// Without a position QTest clicks the middle of the widget, a press and a release.
void press(QWidget *w) {
    QTest::mouseClick(w, Qt::LeftButton);
}

// WCAG contrast of two colours, 1 (same) .. 21 (black on white).
double contrast(const QColor &a, const QColor &b) {
    // Relative luminance: each channel is turned from its sRGB value into linear light, then the
    // three are weighted. The weights add up to 1, so black gives 0 and white 1.
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) {
            // Dark values lie on a straight piece of the curve: 0.02 gives 0.02 / 12.92, about
            // 0.0015. Above the limit the power applies, and 1.0 stays 1.0.
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. Black and
    // white give (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast a pixel of the label's area has with the area's right end, where its
// left-aligned text never reaches.
double textContrast(const QImage &shot, const QWidget *label) {
    // A grab holds device pixels while geometry() counts logical ones: at a ratio of 2, a label at
    // x = 10 starts at pixel 20 of the shot.
    const qreal r = shot.devicePixelRatio();
    // geometry() is relative to the label's parent, so the label has to be a direct child of the
    // grabbed widget. toAlignedRect() rounds outwards, and the cut with the shot's own area keeps
    // the pixel reads below inside the picture.
    const QRect area =
        QRectF(QRectF(label->geometry()).topLeft() * r, QSizeF(label->size()) * r).toAlignedRect() &
        shot.rect();
    // One pixel in from the last column, at half height. Text long enough to reach this spot would
    // be taken for the ground.
    const QColor ground = shot.pixelColor(area.right() - 1, area.center().y());
    double most = 1;
    // right() and bottom() of a QRect are the last pixels inside it, hence <=. A label that paints
    // no text leaves the result at about 1, which fails any readable limit.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            most = std::max(most, contrast(shot.pixelColor(x, y), ground));
    return most;
}

}  // namespace

// Works on the one About window that wAbout::instance() hands out. What the window logs or opens
// goes to the three lists below instead of the system, and a fixed clock makes its texts
// predictable. QtTest runs the slots in the order they are declared, with init() and cleanup()
// around each data row, so no test starts with the window or the lists of the one before.
class AboutWindowTest : public QObject {
    Q_OBJECT
    QList<QPair<int, QString>> m_log;
    // Web pages and support mails have separate openers, so separate lists show which of the two a
    // click went to.
    QList<QUrl> m_web;
    QList<QUrl> m_mails;

private Q_SLOTS:
    // Runs once, before the first test. The hooks are static and stay set for the whole class; the
    // lambdas hold this, so cleanupTestCase() has to take them out again.
    void initTestCase() {
        QCoreApplication::setApplicationName(QStringLiteral("Pactilo"));
        // The severity is kept as a plain number, so a test can compare the log with literals such
        // as {6, "show build = true"}.
        SystemLog::setCatcher([this](SystemLog::Severity s, const QString &line) {
            m_log.append({int(s), line});
        });
        Module1::setUrlOpener([this](const QUrl &url) {
            m_web << url;
            return true;
        });
        SupportMail::setUrlOpener([this](const QUrl &url) { m_mails << url; });
        Clock::setNow([] { return QDateTime(QDate(2031, 6, 1), QTime(12, 0)); });
    }
    void cleanupTestCase() {
        SystemLog::setCatcher({});
        Module1::setUrlOpener({});
        SupportMail::setUrlOpener({});
        Clock::setNow({});
    }
    void init() {
        m_log.clear();
        m_web.clear();
        m_mails.clear();
    }
    // Also runs after a failed check has left a test early, so an open window or a forced
    // appearance does not reach the next test.
    void cleanup() {
        testsupport::closeAllWindows();
        Window2::setDarkAppearanceOverride(std::nullopt);
    }

    // The product page's code comes with the build: opening the window (and pointing at the
    // code) opens no barcode library. First, before any test makes a code of its own.
    void opensWithoutTheBarcodeLibrary() {
        // Checked before the window opens as well: were the library mapped already, the check at
        // the end would say nothing about the window.
        QVERIFY(!zintLoaded());
        wAbout *w = wAbout::instance();
        QCOMPARE(w->qrPicture().size(), QSize(64, 64));
        enter(w->cvQR1);
        QCOMPARE(w->qrPicture().size(), QSize(236, 236));
        leave(w->cvQR1);
        QVERIFY(!zintLoaded());
    }

    // At every size it is the code zint makes of the page; any other text is made by zint.
    void codesAreZintsOwn_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixels");
        const QString page = LanguageModule::langAppInfoURL();
        QTest::newRow("product page, small") << page << 64;
        QTest::newRow("product page, small at 200%") << page << 128;
        QTest::newRow("product page, large") << page << 236;
        QTest::newRow("another page") << "https://www.pactilo.example/other/" << 64;
    }
    void codesAreZintsOwn() {
        QFETCH(QString, text);
        QFETCH(int, pixels);
        // The expected picture is zint's own, scaled without smoothing, so the two must agree
        // pixel by pixel and not just in what they encode.
        const QImage code = wAbout::MakeQRCode(text, pixels, pixels);
        QCOMPARE(code, wAbout::zintQRCode(text).scaled(pixels, pixels, Qt::IgnoreAspectRatio,
                                                       Qt::FastTransformation));
        // The comparison above sets the two pictures against each other; this one fixes the pixel
        // layout both must have.
        QCOMPARE(code.format(), QImage::Format_RGB888);
        QVERIFY2(QFile::exists("/usr/bin/zbarimg"), "zbarimg (zbar-tools) is needed");
        // Brought to 256 pixels before it is read: at 64 pixels, each pixel becomes a block of 4
        // by 4.
        QCOMPARE(decode(code.scaled(256, 256), QStringLiteral("code")), text);
    }

    void opensWithNameVersionAndNotice() {
        wAbout *w = wAbout::instance();
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("About "));
        QCOMPARE(w->size(), QSize(600, 300));
        QVERIFY(w->windowFlags() & Qt::Tool);
        // Closing the window also frees it, so a pointer from instance() must not be used after
        // that.
        QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(w->ProgTitel->text(), QStringLiteral("Pactilo"));
        // MakeBuildString() leaves its result in the shared Module1::BuildString. Calling it with
        // 0 right here makes sure the short form is what the label is compared with.
        Module1::MakeBuildString(0);
        QCOMPARE(w->VersionsText->text(), Module1::BuildString);
        Module1::MakePlatformString();
        QCOMPARE(w->PlatformLabel->text(), Module1::PlatformString);
        QCOMPARE(w->CopyrightText->text(), QStringLiteral("© 2014–2031 The Pactilo developers"));
        QCOMPARE(w->QuorvikHomepage->text(), LanguageModule::langVelmorixURL());
        QCOMPARE(w->QuorvikMail->toolTip(), QStringLiteral("Send e-mail"));
        QVERIFY(!w->Rectangle1->isVisible());
        QVERIFY(!w->ShowBuildInfo);
    }

    // The band's three texts show whole, inside the window, and apart from each other.
    void bandTextsShowWhole_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("home page") << "QuorvikHomepage";
        QTest::newRow("copyright") << "CopyrightText";
        QTest::newRow("mail") << "QuorvikMail";
    }
    // Takes the label by its object name, so that name must stay equal to the member's name. The
    // width check sets the text's advance on one line against the label; a longer translation or a
    // wider font would fail here.
    void bandTextsShowWhole() {
        QFETCH(QString, name);
        wAbout *w = wAbout::instance();
        auto *label = w->findChild<QLabel *>(name);
        QVERIFY(label);
        QVERIFY(!label->text().isEmpty());
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                 qPrintable(label->text()));
        QVERIFY(w->rect().contains(label->geometry()));
        // The label itself is left out, as a rectangle intersects itself.
        for (QLabel *other : {w->QuorvikHomepage, w->CopyrightText, w->QuorvikMail}) {
            if (other != label)
                QVERIFY2(!label->geometry().intersects(other->geometry()),
                         qPrintable(other->objectName()));
        }
    }

    // Both forms are made first, as each call overwrites the shared string.
    void pressesToggleTheVersionText() {
        wAbout *w = wAbout::instance();
        Module1::MakeBuildString(0);
        const QString shortForm = Module1::BuildString;
        Module1::MakeBuildString(1);
        const QString longForm = Module1::BuildString;
        QStringList shown;
        // The text follows the flag as it was before the press, the log shows it afterwards. The
        // window opens short with the flag false, so the first press shows the short form again
        // and logs true, the second shows the long form and logs false, the third is like the
        // first.
        for (int i = 0; i < 3; ++i) {
            press(w->VersionsText);
            shown << w->VersionsText->text();
        }
        QCOMPARE(shown, (QStringList{shortForm, longForm, shortForm}));
        QCOMPARE(m_log, (QList<QPair<int, QString>>{{6, "show build = true"},
                                                    {6, "show build = false"},
                                                    {6, "show build = true"}}));
        // The long form made last is what the support mail carries.
        press(w->VersionsText);
        // The fourth press has just made the long form again; the mail takes over whatever form is
        // current.
        press(w->QuorvikMail);
        QCOMPARE(m_mails.size(), 1);
        QVERIFY(QUrl::fromPercentEncoding(m_mails.at(0).toEncoded()).contains(longForm));
        // The About command brings the open window to the front unchanged; a new one starts short.
        QCOMPARE(wAbout::instance(), w);
        QCOMPARE(w->VersionsText->text(), longForm);
        QTest::keyClick(w, Qt::Key_Escape);
        // The window goes away in a later turn of the event loop, so this waits. existing() is
        // asked because instance() would make a new window.
        QTRY_VERIFY(!wAbout::existing());
        wAbout *again = wAbout::instance();
        QCOMPARE(again->VersionsText->text(), shortForm);
        QVERIFY(!again->ShowBuildInfo);
    }

    void linksLightUpAndOpen_data() {
        QTest::addColumn<QString>("link");
        QTest::newRow("homepage") << "QuorvikHomepage";
        QTest::newRow("mail") << "QuorvikMail";
    }
    void linksLightUpAndOpen() {
        QFETCH(QString, link);
        wAbout *w = wAbout::instance();
        auto *label = w->findChild<QLabel *>(link);
        QVERIFY(label);
        // The colour and the pointer shape must change on entering and go back on leaving, so both
        // are checked after each event.
        enter(label);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0x2C, 0xAA, 0xE7));
        QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
        leave(label);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(label->cursor().shape(), Qt::ArrowCursor);
        press(label);
        // The list of the other kind must stay empty, so a link wired to the wrong opener fails
        // even if it opens its own target too.
        if (link == QLatin1String("QuorvikHomepage")) {
            QCOMPARE(m_web, QList<QUrl>{QUrl(QString::fromLatin1(Config::HomePageURL))});
            QVERIFY(m_mails.isEmpty());
        } else {
            QCOMPARE(m_mails.size(), 1);
            QVERIFY(m_mails.at(0).toString().startsWith("mailto:support@pactilo.example"));
            QVERIFY(m_web.isEmpty());
        }
    }

    void theQrCodeReadsBackAndGrows() {
        QVERIFY2(QFile::exists("/usr/bin/zbarimg"), "zbarimg (zbar-tools) is needed");
        wAbout *w = wAbout::instance();
        // The small and the large code share their lower right corner: 524 + 64 and 352 + 236 are
        // both 588, 180 + 64 and 8 + 236 both 244. The code thus grows up and to the left and
        // stays above the line at y = 250.
        QCOMPARE(w->cvQR1->geometry(), QRect(524, 180, 64, 64));
        const QImage small = w->qrPicture();
        QCOMPARE(small.size(), QSize(64, 64));
        QDir().mkpath(Shots);
        QVERIFY(small.save(Shots + "/qr-64.png"));
        enter(w->cvQR1);
        QCOMPARE(w->cvQR1->geometry(), QRect(352, 8, 236, 236));
        const QImage large = w->qrPicture();
        QCOMPARE(large.size(), QSize(236, 236));
        // Hard module edges: only the two colours.
        QSet<QRgb> colours;
        // The mask drops the alpha byte, so the set holds plain colour values. One blended pixel
        // from smooth scaling would add a third value.
        for (int y = 0; y < large.height(); ++y)
            for (int x = 0; x < large.width(); ++x)
                colours.insert(large.pixel(x, y) & 0xFFFFFF);
        QCOMPARE(colours, (QSet<QRgb>{0x000000, 0xE1E1E1}));
        QCOMPARE(decode(large, "large"), LanguageModule::langAppInfoURL());
        QVERIFY(w->grab().save(Shots + "/about-code-enlarged.png"));
        leave(w->cvQR1);
        QCOMPARE(w->cvQR1->geometry(), QRect(524, 180, 64, 64));
        QCOMPARE(w->qrPicture().size(), QSize(64, 64));
        QCOMPARE(decode(w->qrPicture().scaled(256, 256), "small-enlarged"),
                 LanguageModule::langAppInfoURL());
    }

    // Name, version and platform lie on the window's own ground: black on a light one, the
    // palette's text colour on a dark one, also when the palette changes while it is open.
    void namesReadOnTheirGround_data() {
        // "dark" is the palette at the end; with "changedWhileOpen" the window first opens under
        // the opposite one.
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("changedWhileOpen");
        QTest::newRow("light") << false << false;
        QTest::newRow("dark") << true << false;
        QTest::newRow("turned dark while open") << true << true;
        QTest::newRow("turned light while open") << false << true;
    }
    void namesReadOnTheirGround() {
        QFETCH(bool, dark);
        QFETCH(bool, changedWhileOpen);
        const QPalette before = QApplication::palette();
        // The palette belongs to the whole application. The guard puts it back even when a failed
        // check returns early.
        const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
        QPalette day = before;
        day.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
        day.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0x20));
        QPalette night = before;
        night.setColor(QPalette::Window, QColor(0x32, 0x32, 0x32));
        night.setColor(QPalette::WindowText, QColor(0xE6, 0xE6, 0xE6));
        const QPalette chosen = dark ? night : day;
        // For "turned dark while open" the window opens with the day palette here and gets the
        // night palette from setPalette() below.
        QApplication::setPalette(changedWhileOpen ? (dark ? day : night) : chosen);
        wAbout *w = wAbout::instance();
        w->Show();
        if (changedWhileOpen)
            w->setPalette(chosen);
        const QImage shot = w->grab().toImage();
        for (QLabel *label : {w->ProgTitel, w->VersionsText, w->PlatformLabel}) {
            // 4.5 is the least contrast WCAG asks of normal text at level AA.
            QVERIFY2(textContrast(shot, label) >= 4.5, qPrintable(label->objectName()));
            // The day palette's own text colour is 0x202020, so this tells a true black from a
            // colour merely taken over from the palette.
            if (!dark)
                QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
        }
        if (dark && !changedWhileOpen) {
            QDir().mkpath(Shots);
            QVERIFY(shot.save(Shots + "/about-dark-palette.png"));
        }
    }

    void theBandFollowsTheAppearance_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("band");
        QTest::addColumn<QColor>("line");
        QTest::newRow("light") << false << QColor(0x3E, 0x3E, 0x3E) << QColor(0x66, 0x66, 0x66);
        QTest::newRow("dark") << true << QColor(0x2A, 0x2A, 0x2A) << QColor(0x4C, 0x4C, 0x4C);
    }
    void theBandFollowsTheAppearance() {
        QFETCH(bool, dark);
        QFETCH(QColor, band);
        QFETCH(QColor, line);
        wAbout *w = wAbout::instance();
        // Set after the window exists, so the open window itself has to follow the change.
        Window2::setDarkAppearanceOverride(dark);
        const QImage shot = w->grab().toImage();
        const qreal r = shot.devicePixelRatio();
        // Points are given in logical pixels of the 600 by 300 window and scaled to the shot: at a
        // ratio of 2, (300, 298) is read at (600, 596). That one lies in the band near the bottom
        // edge, y = 250 on the line.
        QCOMPARE(QColor(shot.pixel(int(300 * r), int(298 * r))), band);
        QCOMPARE(QColor(shot.pixel(int(300 * r), int(250 * r))), line);
        QDir().mkpath(Shots);
        QVERIFY(shot.save(Shots + (dark ? "/about-dark.png" : "/about-light.png")));
    }
};

PACTILO_TEST_CLASS(AboutWindowTest)
#include "AboutWindowTest.moc"
