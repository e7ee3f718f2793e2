// Runs one registered test class (named by the first argument) or all of them, in a process
// whose HOME and XDG folders are fresh temporary folders.
#include <sys/stat.h>
#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "support/TestSupport.h"

namespace {
struct Entry {
    const char *name;
    testsupport::Factory factory;
};
std::vector<Entry> &registry() {
    static std::vector<Entry> entries;
    return entries;
}

void setupEnvironment(const QString &root) {
    const QString home = root + QStringLiteral("/home");
    const QString runtime = root + QStringLiteral("/runtime");
    QDir().mkpath(home);
    QDir().mkpath(runtime);
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home + QStringLiteral("/.cache")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    // Links go to an xdg-open that takes them and opens nothing, so no test starts a browser.
    const QString bin = root + QStringLiteral("/bin");
    QDir().mkpath(bin);
    QFile xdgOpen(bin + QStringLiteral("/xdg-open"));
    if (xdgOpen.open(QIODevice::WriteOnly))
        xdgOpen.write("#!/bin/sh\nexit 0\n");
    xdgOpen.close();
    xdgOpen.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(bin) + ':' + qgetenv("PATH"));
    qunsetenv("PACTILO_CONTACTS_DIR");
    qunsetenv("PACTILO_CALENDARS_DIR");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // English texts and the C number and date formats whatever the machine is set to; a test
    // that needs a desktop language names it in PACTILO_TEST_LANGUAGE.
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("LANG");
    const QByteArray language = qgetenv("PACTILO_TEST_LANGUAGE");
    if (language.isEmpty())
        qunsetenv("LANGUAGE");
    else
        qputenv("LANGUAGE", language);
}
}  // namespace

testsupport::Registrar::Registrar(const char *name, Factory factory) {
    registry().push_back({name, std::move(factory)});
}

int main(int argc, char **argv) {
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/pactilo-test-XXXXXX"));
    if (!root.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 2;
    }
    setupEnvironment(root.path());

    QString only;
    std::vector<char *> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (only.isEmpty() && argv[i][0] != '-' && i == 1)
            only = QString::fromLocal8Bit(argv[i]);
        else
            args.push_back(argv[i]);
    }
    int qargc = int(args.size());
    QApplication app(qargc, args.data());

    int failures = 0;
    bool ran = false;
    for (const Entry &entry : registry()) {
        if (!only.isEmpty() && only != QString::fromLatin1(entry.name))
            continue;
        ran = true;
        std::unique_ptr<QObject> test = entry.factory();
        failures += QTest::qExec(test.get(), int(args.size()), args.data());
    }
    if (!ran) {
        std::fprintf(stderr, "no test class named %s\n", qPrintable(only));
        return 2;
    }
    return failures == 0 ? 0 : 1;
}
