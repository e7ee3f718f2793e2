/*
 * Checks that widgets look the same after deferStandardIcons() has put its proxy style in, while
 * image plugins stay unloaded until an icon is drawn. initTestCase() records the desktop style,
 * its name, palette and darkness and then installs the proxy; the tests compare icons and widgets
 * drawn through the proxy with others drawn from a plain style, pixel for pixel. The order of the
 * slots counts: Qt Test runs them as declared, and the two that expect no plugin in the process
 * come first, since drawing an icon loads plugins that then stay.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMetaEnum>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest/QtTest>
#include <memory>

#include "controls/Appearance.h"
#include "controls/StandardIcons.h"
#include "support/TestSupport.h"

Q_DECLARE_METATYPE(QStyle::StandardPixmap)

namespace {

// The image plugins this process has loaded.
QStringList loadedImagePlugins() {
    // Linux lists the files mapped into the process here, with the path at the end of the line, so
    // a plugin shows up once its library is mapped. If the file cannot be opened the answer is an
    // empty list, the same as for no plugin.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QStringList found;
    for (const QByteArray &line : maps.readAll().split('\n'))
        if (line.contains("/imageformats/"))
            found << QString::fromLocal8Bit(line.mid(line.lastIndexOf('/') + 1));
    // A library is mapped in several pieces and so stands on several lines.
    found.removeDuplicates();
    return found;
}

// The ratio is set before the painter opens, so the icon is painted in logical units: size 22 at
// 1.25 gives an image of qRound(27.5) = 28 pixels, painted through a rectangle of 22. The fill is
// needed because a new QImage has undefined pixels, which would make equal icons differ.
QImage painted(const QIcon &icon, int size, qreal ratio, QIcon::Mode mode, QIcon::State state) {
    QImage image(qRound(size * ratio), qRound(size * ratio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(0, 0, size, size), Qt::AlignCenter, mode, state);
    painter.end();
    return image;
}

QPalette darkPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x32, 0x32, 0x32));
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Button, QColor(0x3C, 0x3C, 0x3C));
    palette.setColor(QPalette::ButtonText, Qt::white);
    return palette;
}

// A group box as the details form has them, with a field inside.
std::unique_ptr<QGroupBox> groupBox(const QString &title, bool checkable, int fontPixels) {
    auto box = std::make_unique<QGroupBox>(title);
    box->setCheckable(checkable);
    if (fontPixels > 0) {
        QFont font = box->font();
        font.setPixelSize(fontPixels);
        box->setFont(font);
    }
    auto *layout = new QVBoxLayout(box.get());
    layout->addWidget(new QLineEdit(QStringLiteral("Contract 1")));
    box->resize(230, 90);
    return box;
}

// render() paints at the ratio of the image, whatever the screen has, where grab() would use the
// widget's own. A box of 230 by 90 at 2.0 becomes 460 by 180 pixels.
QImage rendered(QWidget *widget, qreal ratio) {
    QImage image((QSizeF(widget->size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    widget->render(&image);
    return image;
}

// Runs through 4 modes, 2 states, 7 sizes and 5 ratios, 280 combinations. An icon engine answers
// pixmap() and paint() by different functions, so both are compared. A failing QCOMPARE by default
// returns only from this function: the caller runs on to its next comparison, with the test marked
// as failed.
void compareIcons(const QIcon &deferred, const QIcon &own) {
    QCOMPARE(deferred.isNull(), own.isNull());
    QCOMPARE(deferred.name(), own.name());
    for (const QIcon::Mode mode :
         {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
        for (const QIcon::State state : {QIcon::Off, QIcon::On}) {
            QCOMPARE(deferred.availableSizes(mode, state), own.availableSizes(mode, state));
            for (const int size : {12, 16, 22, 24, 32, 48, 64}) {
                QCOMPARE(deferred.actualSize(QSize(size, size), mode, state),
                         own.actualSize(QSize(size, size), mode, state));
                for (const qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
                    const QPixmap a = deferred.pixmap(QSize(size, size), ratio, mode, state);
                    const QPixmap b = own.pixmap(QSize(size, size), ratio, mode, state);
                    QCOMPARE(a.devicePixelRatio(), b.devicePixelRatio());
                    QCOMPARE(a.toImage(), b.toImage());
                    QCOMPARE(painted(deferred, size, ratio, mode, state),
                             painted(own, size, ratio, mode, state));
                }
            }
        }
    }
}

}  // namespace

// Its own process: the proxy goes in before the first widget, as the program puts it.
class StandardIconsTest : public QObject {
    Q_OBJECT
    QStyle *m_desktop = nullptr;
    QString m_name;
    QPalette m_palette;
    bool m_dark = false;
    // True when something had loaded an image plugin before the first test; the tests that expect
    // an empty list are then skipped, as the list could no longer show what their own widgets did.
    bool m_pluginsBefore = false;

private Q_SLOTS:
    void initTestCase() {
        // Recorded before deferStandardIcons(), after which QApplication::style() is the proxy.
        // The pointer remains usable because the proxy keeps this style as its base.
        m_desktop = QApplication::style();
        m_name = m_desktop->name();
        m_palette = QApplication::palette();
        m_dark = isDarkAppearance();
        m_pluginsBefore = !loadedImagePlugins().isEmpty();
        deferStandardIcons();
    }

    // Group boxes draw their frame without a PNG file of Qt's: no image plugin opens.
    void groupBoxesDrawnOpenNoImagePlugin() {
        if (m_pluginsBefore)
            QSKIP("the plugins were loaded before the test");
        for (const QString &title : {QStringLiteral("Generally"), QString()}) {
            const auto box = groupBox(title, false, 0);
            // grab() paints the box without showing it; a box that is only made would not draw its
            // frame.
            QVERIFY(!box->grab().isNull());
        }
        QCOMPARE(loadedImagePlugins(), QStringList());
    }

    // The widgets that take an icon when they are made cost no image plugin until it is drawn.
    void widgetsMadeOpenNoImagePlugin() {
        if (m_pluginsBefore)
            QSKIP("the plugins were loaded before the test");
        QMainWindow window;
        window.menuBar()->addMenu(QStringLiteral("File"));
        window.addToolBar(QStringLiteral("Tools"))->addAction(QStringLiteral("Act"));
        auto *field = new QLineEdit(&window);
        field->setClearButtonEnabled(true);
        field->setText(QStringLiteral("text"));
        window.setCentralWidget(field);
        QCOMPARE(loadedImagePlugins(), QStringList());
        // Drawn, an icon is made from the desktop style's: its PNG files ask the plugins.
        QVERIFY(!QApplication::style()
                     ->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)
                     .pixmap(16)
                     .isNull());
        // Also proves that loadedImagePlugins() can see a plugin here; without this the empty
        // lists above would say nothing.
        QVERIFY(!loadedImagePlugins().isEmpty());
    }

    // Group box frames are the ones Fusion draws itself, pixel for pixel (a Fusion of its own
    // reads Qt's PNG file: after the tests of the plugins).
    void groupBoxesDrawAsFusionDrawsThem_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<int>("fontPixels");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<qreal>("ratio");
        for (const qreal ratio : {1.0, 2.0}) {
            // Adds the ratio to the name of a case, for example "titled 200%", so the 8 cases give
            // 16 distinct rows. newRow() copies the tag, so the byte array may go at the return.
            const auto row = [ratio](const char *name) -> QTestData & {
                const QByteArray tag = QByteArray(name) + (ratio == 1.0 ? " 100%" : " 200%");
                return QTest::newRow(tag.constData());
            };
            row("titled") << "Generally" << false << 0 << false << true << ratio;
            row("untitled") << "" << false << 0 << false << true << ratio;
            row("checkable") << "Filter" << true << 0 << false << true << ratio;
            row("checkable untitled") << "" << true << 0 << false << true << ratio;
            row("small font") << "Notes" << false << 8 << false << true << ratio;
            row("large font") << "Notes" << false << 24 << false << true << ratio;
            row("dark") << "Portal login" << false << 0 << true << true << ratio;
            row("disabled") << "Generally" << false << 0 << false << false << ratio;
        }
    }
    void groupBoxesDrawAsFusionDrawsThem() {
        QFETCH(QString, title);
        QFETCH(bool, checkable);
        QFETCH(int, fontPixels);
        QFETCH(bool, dark);
        QFETCH(bool, enabled);
        QFETCH(qreal, ratio);
        if (qstrcmp(m_desktop->metaObject()->className(), "QFusionStyle") != 0)
            QSKIP("the desktop style is not Fusion");
        // A Fusion of its own, which asks no proxy of ours.
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        QVERIFY(fusion);
        // A style without a proxy returns itself. m_desktop would not do for this comparison: its
        // proxy() is the style under test, and its inner calls would end up there.
        QCOMPARE(fusion->proxy(), fusion.get());
        const auto proxied = groupBox(title, checkable, fontPixels);
        const auto own = groupBox(title, checkable, fontPixels);
        // setStyle() does not take the style over. fusion is declared before the boxes and is
        // therefore destroyed after them, as they need it until their end.
        own->setStyle(fusion.get());
        for (QGroupBox *box : {proxied.get(), own.get()}) {
            if (dark)
                box->setPalette(darkPalette());
            box->setEnabled(enabled);
        }
        QCOMPARE(proxied->contentsRect(), own->contentsRect());
        QCOMPARE(rendered(proxied.get(), ratio), rendered(own.get(), ratio));
    }

    // Everything but the deferred icons is the desktop style's.
    void styleIsTheDesktopsOwn() {
        QStyle *style = QApplication::style();
        QVERIFY(style != m_desktop);
        auto *proxy = qobject_cast<QProxyStyle *>(style);
        QVERIFY(proxy);
        QCOMPARE(proxy->baseStyle(), m_desktop);
        // The base style sends its inner calls through proxy(), so they too reach what the proxy
        // overrides. Were it still its own proxy, only calls from outside would.
        QCOMPARE(m_desktop->proxy(), style);
        QCOMPARE(proxy->baseStyle()->name(), m_name);
        QVERIFY(!m_name.isEmpty());
        QCOMPARE(QApplication::palette(), m_palette);
        QCOMPARE(style->standardPalette(), m_desktop->standardPalette());
        QCOMPARE(isDarkAppearance(), m_dark);
        // The enum's meta data supplies the named metrics, so no list has to be kept here; the
        // style hints below are gone through in the same way.
        const QMetaEnum metrics = QMetaEnum::fromType<QStyle::PixelMetric>();
        for (int i = 0; i < metrics.keyCount(); ++i) {
            const auto metric = QStyle::PixelMetric(metrics.value(i));
            QCOMPARE(style->pixelMetric(metric), m_desktop->pixelMetric(metric));
        }
        const QMetaEnum hints = QMetaEnum::fromType<QStyle::StyleHint>();
        for (int i = 0; i < hints.keyCount(); ++i) {
            const auto hint = QStyle::StyleHint(hints.value(i));
            QCOMPARE(style->styleHint(hint), m_desktop->styleHint(hint));
        }
        // Icons it does not defer are the desktop style's own.
        QVERIFY(!deferredStandardIcons().contains(QStyle::SP_DialogOkButton));
        // The check before this one ensures that the icon is not a deferred one; otherwise equal
        // pixels would not show that other icons are passed through.
        QCOMPARE(style->standardIcon(QStyle::SP_DialogOkButton).pixmap(16).toImage(),
                 m_desktop->standardIcon(QStyle::SP_DialogOkButton).pixmap(16).toImage());
    }

    void deferredIconsDrawAsTheDesktopStyles_data() {
        QTest::addColumn<QStyle::StandardPixmap>("icon");
        const QMetaEnum names = QMetaEnum::fromType<QStyle::StandardPixmap>();
        for (const QStyle::StandardPixmap icon : deferredStandardIcons())
            QTest::newRow(names.valueToKey(icon)) << icon;
    }
    void deferredIconsDrawAsTheDesktopStyles() {
        QFETCH(QStyle::StandardPixmap, icon);
        QStyle *style = QApplication::style();
        // Asked of the desktop style directly, the icon does not go through the proxy's override.
        // It must not be null, or two empty icons would pass as equal.
        const QIcon own = m_desktop->standardIcon(icon);
        QVERIFY(!own.isNull());
        compareIcons(style->standardIcon(icon), own);
        // With a widget's option, here a right-to-left one.
        QLineEdit field;
        field.setLayoutDirection(Qt::RightToLeft);
        QStyleOptionFrame frame;
        frame.initFrom(&field);
        compareIcons(style->standardIcon(icon, &frame, &field),
                     m_desktop->standardIcon(icon, &frame, &field));
        // A second round with the plain base option, since a style may treat an option by its type
        // and the first round carried a QStyleOptionFrame. initFrom() takes direction, palette and
        // state from the field.
        QStyleOption plain;
        plain.initFrom(&field);
        compareIcons(style->standardIcon(icon, &plain, &field),
                     m_desktop->standardIcon(icon, &plain, &field));
    }

    // On a button, drawn by the style.
    void buttonsDrawAsWithTheDesktopStyle() {
        for (const QStyle::StandardPixmap icon : deferredStandardIcons()) {
            QToolButton deferred;
            QToolButton own;
            // Both buttons are drawn by the application's style, so the icon is the one thing in
            // which they can differ.
            deferred.setIcon(QApplication::style()->standardIcon(icon));
            own.setIcon(m_desktop->standardIcon(icon));
            for (QToolButton *button : {&deferred, &own}) {
                button->setAutoRaise(true);
                button->setIconSize(QSize(16, 16));
                button->resize(button->sizeHint());
            }
            QCOMPARE(deferred.sizeHint(), own.sizeHint());
            QCOMPARE(deferred.grab().toImage(), own.grab().toImage());
        }
    }

    // Widgets drawn under the proxy as under the desktop style itself, with a style sheet too
    // (Qt's style sheet style asks its base style's class for some rules).
    void widgetsDrawAsWithTheDesktopStyle_data() {
        QTest::addColumn<QString>("styleSheet");
        QTest::newRow("plain") << QString();
        QTest::newRow("style sheet") << QStringLiteral("QLabel { color: #336699; }");
    }
    void widgetsDrawAsWithTheDesktopStyle() {
        QFETCH(QString, styleSheet);
        // Builds the same gallery at each call. With nullptr it keeps the application's style,
        // here the proxy; otherwise the given style is set first, and a sheet set afterwards works
        // on top of it. The layout makes gallery the parent of its widgets, so the returned
        // pointer owns them too.
        const auto make = [&styleSheet](QStyle *style) {
            auto *gallery = new QWidget;
            auto *layout = new QVBoxLayout(gallery);
            auto *choice = new QComboBox;
            choice->addItems({QStringLiteral("Monat"), QStringLiteral("Jahr")});
            auto *editable = new QComboBox;
            editable->setEditable(true);
            editable->addItem(QStringLiteral("Quartal"));
            auto *field = new QLineEdit(QStringLiteral("text"));
            field->setClearButtonEnabled(true);
            layout->addWidget(choice);
            layout->addWidget(editable);
            layout->addWidget(field);
            layout->addWidget(new QLabel(QStringLiteral("Label")));
            layout->addWidget(new QCheckBox(QStringLiteral("Check")));
            layout->addWidget(new QPushButton(QStringLiteral("Push")));
            layout->addWidget(new QSpinBox);
            if (style)
                gallery->setStyle(style);
            gallery->setStyleSheet(styleSheet);
            gallery->resize(220, 260);
            return std::unique_ptr<QWidget>(gallery);
        };
        const auto proxied = make(nullptr);
        const auto own = make(m_desktop);
        QCOMPARE(proxied->grab().toImage(), own->grab().toImage());
    }
};

PACTILO_TEST_CLASS(StandardIconsTest)
#include "StandardIconsTest.moc"
