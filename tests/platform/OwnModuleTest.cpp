#include <QtTest/QtTest>

#include <QCoreApplication>
#include <QDir>

#include "platform/OwnModule.h"
#include "platform/SvgModule.h"
#include "support/TestSupport.h"

// A module of ours in the folder an install put it in, which need not be under the prefix the
// build was configured with.
class OwnModuleTest : public QObject {
    Q_OBJECT

    QString startFolder;

private Q_SLOTS:
    void initTestCase() { startFolder = QDir::currentPath(); }
    void cleanup() { QDir::setCurrent(startFolder); }

    void installedFolder_data() {
        QTest::addColumn<bool>("relative");
        QTest::newRow("relative to the program's folder") << true;
        QTest::newRow("absolute") << false;
    }
    void installedFolder() {
        QFETCH(bool, relative);
        const QString programFolder = QCoreApplication::applicationDirPath();
        const QString modules =
            testsupport::freshDir(QStringLiteral("prefix")) + QStringLiteral("/lib/pactilo");
        QVERIFY(QDir().mkpath(modules));
        // Under a name that is not beside the program, so only the installed folder holds it.
        const QString fileName = QStringLiteral("libpactilo_svg-installed.so");
        QVERIFY(QFile::copy(programFolder + QStringLiteral("/libpactilo_svg.so"),
                            modules + QLatin1Char('/') + fileName));
        const QString folder = relative ? QDir(programFolder).relativeFilePath(modules) : modules;

        // Started from a folder deeper than the program's, from which the relative folder names
        // no module.
        QString started = testsupport::freshDir(QStringLiteral("started"));
        for (qsizetype depth = programFolder.count(QLatin1Char('/')); depth >= 0; --depth)
            started += QStringLiteral("/d");
        QVERIFY(QDir().mkpath(started));
        QVERIFY(QDir::setCurrent(started));
        if (relative)
            QVERIFY(!QFileInfo::exists(folder + QLatin1Char('/') + fileName));

        QString why;
        QVERIFY2(resolveOwnModule(fileName, folder, SvgFunctionsSymbol, &why), qPrintable(why));
    }
};

PACTILO_TEST_CLASS(OwnModuleTest)
#include "OwnModuleTest.moc"
