// The real start of the program, up to the first paint of its main window, up to the first
// paint of its contract list with rows and up to the end of the first frames of the main window
// and the About window: no image-format plugin (nor icon engine) is loaded by then, and no
// picture is drawn from an SVG file. The test runs this same executable as the program
// (App::run, as main() calls it) with a probe that reads /proc/self/maps, offscreen and, where an
// X server can be started (xvfb-run), on X11, whose windows take their icon when they are made.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest/QtTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "about/wAbout.h"
#include "app/App.h"
#include "controls/VariableListBox.h"
#include "controls/media/ProjectPictures.h"
#include "mainwindow/Window2.h"

namespace {

const char *const ProgramMode = "--program";

bool &programMode() {
    static bool program = false;
    return program;
}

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
        auto *list = qobject_cast<VariableListBox *>(widget->parentWidget());
        if (m_listPainted || !list || list->viewport() != widget ||
            list->objectName() != QLatin1String("LBVertrag") || list->RowCount() == 0)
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
    // A start that never paints fails the test rather than hanging it.
    QTimer::singleShot(60000, [] {
        std::printf("no paint\n");
        std::fflush(stdout);
        std::_Exit(3);
    });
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
        QStringList command{QCoreApplication::applicationFilePath(),
                            QString::fromLatin1(ProgramMode)};
        if (platform == QLatin1String("xcb")) {
            const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
            if (xvfb.isEmpty())
                QSKIP("no xvfb-run to start an X server");
            command = QStringList{xvfb, QStringLiteral("-a"), QStringLiteral("-s"),
                                  QStringLiteral("-screen 0 1440x900x24")} +
                      command;
        }
        // A home of its own for each start: the program makes its database there.
        const QString home = m_root.path() + QLatin1Char('/') + platform;
        QVERIFY(QDir().mkpath(home + QStringLiteral("/runtime")));
        QFile::setPermissions(home + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
        env.insert(QStringLiteral("PACTILO_HEADLESS_MESSAGES"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(command.takeFirst(), command);
        QVERIFY(program.waitForFinished(120000));
        const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString messages = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
                 qPrintable(output + messages));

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
    if (argc > 1 && std::strcmp(argv[1], ProgramMode) == 0) {
        programMode() = true;
        // The program's own entry, as its main() calls it.
        return App::run(1, argv);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    FirstPaintTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "FirstPaintTest.moc"
