#pragma once

// For tests that start their own executable as the program (App::run, as main() calls it), in a
// home of its own, offscreen or on an X server of its own (xvfb-run), and read what a probe
// inside it prints.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <QtTest/QtTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/App.h"
#include "controls/VariableListBox.h"

namespace programstart {

// The argument that makes the test executable the program.
inline const char *const ProgramMode = "--program";

// True in the process started as the program.
inline bool &programMode() {
    static bool program = false;
    return program;
}

// Whether this process was started as the program (ProgramMode first); then programMode() holds.
inline bool startedAsProgram(int argc, char **argv) {
    programMode() = argc > 1 && std::strcmp(argv[1], ProgramMode) == 0;
    return programMode();
}

// The program's own entry, as its main() calls it.
inline int runProgram(char **argv) {
    return App::run(1, argv);
}

// The test class, offscreen unless the environment names a platform.
template <typename Test>
int runTests(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

// The main of a test that starts this executable as the program: the program when started as
// it, else the test class.
template <typename Test>
int programOrTests(int argc, char **argv) {
    return startedAsProgram(argc, argv) ? runProgram(argv) : runTests<Test>(argc, argv);
}

// Whether `watched` is the viewport of the main window's contract list while the list holds rows.
inline bool isFilledContractList(QObject *watched) {
    if (!watched->isWidgetType())
        return false;
    auto *viewport = static_cast<QWidget *>(watched);
    auto *list = qobject_cast<VariableListBox *>(viewport->parentWidget());
    return list && list->viewport() == viewport &&
           list->objectName() == QLatin1String("LBVertrag") && list->RowCount() > 0;
}

// In the program: a start that never paints fails the test rather than hanging it.
inline void endWithoutPaintAfterAMinute() {
    QTimer::singleShot(60000, [] {
        std::printf("no paint\n");
        std::fflush(stdout);
        std::_Exit(3);
    });
}

// The environment of a start in `home`, where the program makes its database.
inline QProcessEnvironment environment(const QString &home, const QString &platform) {
    QDir().mkpath(home + QStringLiteral("/runtime"));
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
    return env;
}

// xvfb-run, or "" where there is none to start an X server.
inline QString xvfbRun() {
    return QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
}

// Starts this executable with the arguments, on an X server of its own when `onX11`.
inline void start(QProcess &process, const QProcessEnvironment &env, const QStringList &arguments,
                  bool onX11) {
    QStringList command = QStringList{QCoreApplication::applicationFilePath()} + arguments;
    if (onX11)
        command = QStringList{xvfbRun(), QStringLiteral("-a"), QStringLiteral("-s"),
                              QStringLiteral("-screen 0 1440x900x24")} +
                  command;
    process.setProcessEnvironment(env);
    process.start(command.takeFirst(), command);
}

// Runs this executable with the arguments, on an X server of its own when `onX11`. True when it
// ended by itself with 0; `output` is its standard output, followed by its messages when not.
inline bool run(const QProcessEnvironment &env, const QStringList &arguments, bool onX11,
                QString &output) {
    QProcess process;
    start(process, env, arguments, onX11);
    const bool finished = process.waitForFinished(120000);
    output = QString::fromLocal8Bit(process.readAllStandardOutput());
    const QString messages = QString::fromLocal8Bit(process.readAllStandardError());
    if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    output += messages;
    return false;
}

}  // namespace programstart
