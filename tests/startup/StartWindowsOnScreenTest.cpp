// Two real starts of the program, the second coming back at the frames the first kept: the access
// information the start shows and the main window lie on the screen, title bar and all. Each
// start is a program of its own, which knows no frame yet. ctest runs this offscreen and on a
// desktop whose window manager frames the windows (at 100 % and at 200 %), where the probe in
// the program reads each frame off the window manager. The test runs this same executable as
// the program (App::run, as main() calls it).
#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest/QtTest>
#include <cstdio>

#include "mainwindow/Window2.h"
#include "mainwindow/WindowState.h"
#include "partners/wAccessInfo.h"
#include "platform/PrefsStore.h"
#include "support/Desktop.h"
#include "support/ProgramStart.h"

using programstart::programMode;
using programstart::ProgramMode;

namespace {

// In the program: where the window lies once framed, "<name> inside" or "<name> outside" and
// what was seen.
void report(const char *name, const QWidget *window) {
    QString seen;
    if (testsupport::onDesktop()) {
        seen = testsupport::awaitFrameInsideWorkArea(window);
    } else {
        const QRect available = window->screen()->availableGeometry();
        if (!available.contains(window->frameGeometry()))
            seen = testsupport::rectText(window->frameGeometry()) + QStringLiteral(" on ") +
                   testsupport::rectText(available);
    }
    std::printf("%s %s %s\n", name, seen.isEmpty() ? "inside" : "outside", qPrintable(seen));
    std::fflush(stdout);
}

// In the program: once the start shows the access information, tells where it and then the main
// window lie, closes it and quits, as a user would.
class FrameProbe : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show && !m_access && qobject_cast<wAccessInfo *>(watched)) {
            m_access = static_cast<QWidget *>(watched);
            QTimer::singleShot(0, this, &FrameProbe::tell);
        }
        return false;
    }

private:
    void tell() {
        report("access", m_access);
        m_access->close();
        QTimer::singleShot(0, this, [] {
            report("main", Window2::existing());
            QCoreApplication::quit();
        });
    }

    QPointer<QWidget> m_access;
};

void installProbe() {
    if (programMode())
        qApp->installEventFilter(new FrameProbe);
}
Q_COREAPP_STARTUP_FUNCTION(installProbe)

}  // namespace

class StartWindowsOnScreenTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_root{QDir::tempPath() + QStringLiteral("/pactilo-startwindows-XXXXXX")};

private Q_SLOTS:
    void windowsOfBothStartsLieOnTheScreen() {
        const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
        const QProcessEnvironment env = programstart::environment(m_root.path(), platform);
        // Calendar access allowed: the start shows the access information.
        platform::PrefsStore prefs(env.value(QStringLiteral("XDG_CONFIG_HOME")) +
                                   QStringLiteral("/Pactilo/preferences.json"));
        prefs.setBool(QStringLiteral("AllowCalendarAccess"), true);
        QVERIFY(prefs.sync());
        const QString state = env.value(QStringLiteral("XDG_CONFIG_HOME")) +
                              QStringLiteral("/Pactilo/windowstate.ini");
        for (const char *start : {"first start", "second start"}) {
            QString output;
            QVERIFY2(programstart::run(env, {QString::fromLatin1(ProgramMode)}, false, output),
                     qPrintable(QString::fromLatin1(start) + QStringLiteral(": ") + output));
            QVERIFY2(output.contains(QStringLiteral("access inside")), qPrintable(output));
            QVERIFY2(output.contains(QStringLiteral("main inside")), qPrintable(output));
            // The second start comes back at the main window's frame.
            QVERIFY(QSettings(state, QSettings::IniFormat)
                        .contains(WindowState::KeyFor(QStringLiteral("Pactilo"))));
        }
    }
};

int main(int argc, char **argv) {
    return programstart::programOrTests<StartWindowsOnScreenTest>(argc, argv);
}

#include "StartWindowsOnScreenTest.moc"
