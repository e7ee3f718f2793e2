// The real start of the program, up to the first paint of its main window, up to the first
// paint of its contract list with rows and up to the end of the first frames of the main window
// and the About window: no image-format plugin (nor icon engine) is loaded by then, and no
// picture is drawn from an SVG file. The test runs this same executable as the program
// (App::run, as main() calls it) with a probe that reads /proc/self/maps, offscreen and, where an
// X server can be started (xvfb-run), on X11, whose windows take their icon when they are made.
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest/QtTest>
#include <cstdio>
#include <cstdlib>

#include "about/wAbout.h"
#include "core/media/ProjectPictures.h"
#include "mainwindow/Window2.h"
#include "support/ProgramStart.h"

using programstart::programMode;
using programstart::ProgramMode;

namespace {

// The image plugins and icon engines this process has loaded, by file name.
QStringList loadedPlugins() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no /proc/self/maps)")};
    QStringList found;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        if (!line.contains("/imageformats/") && !line.contains("/iconengines/"))
            continue;
        const QString file = QString::fromLocal8Bit(line.mid(line.lastIndexOf('/') + 1));
        if (!found.contains(file))
            found << file;
    }
    return found;
}

void report(const char *moment) {
    const QStringList plugins = loadedPlugins();
    std::printf("%s plugins=%s svg=%d\n", moment,
                plugins.isEmpty() ? "none" : qPrintable(plugins.join(QLatin1Char(','))),
                ProjectPictures::svgPicturesDrawn());
    std::fflush(stdout);
}

// In the program: reports at the main window's first paint, at its list's first paint with rows
// and once the first frames of the main window and the About window in front of it are drawn
// whole, then shows that the probe sees an image plugin once one is asked for, and ends.
class PaintProbe : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (qobject_cast<wAbout *>(widget->window())) {
            if (!m_aboutPainted) {
                m_aboutPainted = true;
                afterFrames();
            }
            return false;
        }
        if (!qobject_cast<Window2 *>(widget->window()))
            return false;
        if (!m_windowPainted) {
            m_windowPainted = true;
            report("window");
        }
        if (m_listPainted || !programstart::isFilledContractList(widget))
            return false;
        m_listPainted = true;
        report("list");
        afterFrames();
        return false;
    }

private:
    // Once both windows have begun their first frame: the frames end before the next timer.
    void afterFrames() {
        if (!m_listPainted || !m_aboutPainted)
            return;
        QTimer::singleShot(0, [] {
            report("frames");
            // A PNG file read through QImageReader asks every image plugin.
            const bool read = !QImage(QStringLiteral(":/icons/Pactilo16.png")).isNull();
            std::printf("probe read=%d plugins=%d\n", read ? 1 : 0, int(loadedPlugins().size()));
            std::fflush(stdout);
            std::_Exit(0);
        });
    }

    bool m_windowPainted = false;
    bool m_listPainted = false;
    bool m_aboutPainted = false;
};

void installProbe() {
    if (!programMode())
        return;
    qApp->installEventFilter(new PaintProbe);
    programstart::endWithoutPaintAfterAMinute();
}
Q_COREAPP_STARTUP_FUNCTION(installProbe)

QString field(const QString &output, const QString &line, const QString &key) {
    for (const QString &l : output.split(QLatin1Char('\n'))) {
        if (!l.startsWith(line + QLatin1Char(' ')))
            continue;
        for (const QString &part : l.split(QLatin1Char(' ')))
            if (part.startsWith(key + QLatin1Char('=')))
                return part.mid(key.size() + 1);
    }
    return {};
}

}  // namespace

class FirstPaintTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_root{QDir::tempPath() + QStringLiteral("/pactilo-firstpaint-XXXXXX")};

private Q_SLOTS:
    void noImagePluginNorSvgBeforeTheFirstPaint_data() {
        QTest::addColumn<QString>("platform");
        QTest::newRow("offscreen") << QStringLiteral("offscreen");
        QTest::newRow("X11") << QStringLiteral("xcb");
    }
    void noImagePluginNorSvgBeforeTheFirstPaint() {
        QFETCH(QString, platform);
        const bool onX11 = platform == QLatin1String("xcb");
        if (onX11 && programstart::xvfbRun().isEmpty())
            QSKIP("no xvfb-run to start an X server");
        // A home of its own for each start: the program makes its database there.
        const QProcessEnvironment env =
            programstart::environment(m_root.path() + QLatin1Char('/') + platform, platform);
        QString output;
        QVERIFY2(programstart::run(env, {QString::fromLatin1(ProgramMode)}, onX11, output),
                 qPrintable(output));

        QCOMPARE(field(output, QStringLiteral("window"), QStringLiteral("plugins")),
                 QStringLiteral("none"));
        QCOMPARE(field(output, QStringLiteral("window"), QStringLiteral("svg")),
                 QStringLiteral("0"));
        QCOMPARE(field(output, QStringLiteral("list"), QStringLiteral("plugins")),
                 QStringLiteral("none"));
        QCOMPARE(field(output, QStringLiteral("list"), QStringLiteral("svg")), QStringLiteral("0"));
        // Nor anywhere in the first frames of the main window and the About window.
        QCOMPARE(field(output, QStringLiteral("frames"), QStringLiteral("plugins")),
                 QStringLiteral("none"));
        QCOMPARE(field(output, QStringLiteral("frames"), QStringLiteral("svg")),
                 QStringLiteral("0"));
        // The probe does see a plugin, once a file is read as before.
        QCOMPARE(field(output, QStringLiteral("probe"), QStringLiteral("read")),
                 QStringLiteral("1"));
        if (field(output, QStringLiteral("probe"), QStringLiteral("plugins")) == QLatin1String("0"))
            QSKIP("this Qt has no image plugins: nothing to see");
    }
};

int main(int argc, char **argv) {
    return programstart::programOrTests<FirstPaintTest>(argc, argv);
}

#include "FirstPaintTest.moc"
