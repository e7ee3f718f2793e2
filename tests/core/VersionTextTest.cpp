/*
 * Pins the exact text of the version and platform lines. BuildStringFor and PlatformStringFor get
 * their input as arguments and are checked from tables, whereas MakeBuildString writes its result
 * to the shared Module1::BuildString.
 */
#include <QtTest/QtTest>

#include "core/Module1.h"
#include "core/VersionText.h"
#include "support/TestSupport.h"

class VersionTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buildString_data() {
        QTest::addColumn<qint64>("mode");
        QTest::addColumn<QDateTime>("built");
        QTest::addColumn<QString>("expected");
        const QDateTime shipped(QDate(2019, 3, 1), QTime(14, 40, 10));
        // Only mode 0 gives the short form; 1, -1 and 5 all give the long one. Day and month carry
        // no leading zero but the hour does, and seconds are dropped: 14:40:10 shows as 14:40.
        QTest::newRow("short") << qint64(0) << shipped << "Version: 3.0.5  64 Bit";
        QTest::newRow("long") << qint64(1) << shipped
                              << "Version: 3.0.5    Builddate: 1.3.2019  14:40  TC";
        QTest::newRow("any other mode is long")
            << qint64(-1) << QDateTime(QDate(2021, 12, 24), QTime(9, 0))
            << "Version: 3.0.5    Builddate: 24.12.2021  09:00  TC";
        QTest::newRow("mode 5") << qint64(5) << QDateTime(QDate(2020, 10, 5), QTime(12, 30))
                                << "Version: 3.0.5    Builddate: 5.10.2020  12:30  TC";
    }
    void buildString() {
        QFETCH(qint64, mode);
        QFETCH(QDateTime, built);
        QFETCH(QString, expected);
        QCOMPARE(
            Module1::BuildStringFor(mode, QStringLiteral("3.0.5"), built, QStringLiteral("TC")),
            expected);
    }

    void buildStringReplacesEarlierValue() {
        // Has to come before MakeBuildString, which takes the version number from the application.
        QCoreApplication::setApplicationVersion(QStringLiteral("3.0.5"));
        Module1::MakeBuildString(1);
        QVERIFY(Module1::BuildString.contains(QStringLiteral("Builddate: 1.3.2019  14:40")));
        // The second call with the same mode would show a text that is appended instead of
        // replaced.
        Module1::MakeBuildString(0);
        Module1::MakeBuildString(0);
        QCOMPARE(Module1::BuildString, QStringLiteral("Version: 3.0.5  64 Bit"));
    }

    void platformString_data() {
        QTest::addColumn<QString>("kernel");
        QTest::addColumn<QString>("expected");
        // The result has three numbers: whatever follows them is cut and missing ones become 0, so
        // "5.15-rc1" gives 5.15.0 and an empty text 0.0.0.
        QTest::newRow("debian") << "6.1.0-18-amd64"
                                << "Platform: Linux 6.1.0";
        QTest::newRow("two parts") << "6.8"
                                   << "Platform: Linux 6.8.0";
        QTest::newRow("suffix on minor") << "5.15-rc1"
                                         << "Platform: Linux 5.15.0";
        QTest::newRow("plain") << "4.19.260"
                               << "Platform: Linux 4.19.260";
        QTest::newRow("nothing") << ""
                                 << "Platform: Linux 0.0.0";
    }
    void platformString() {
        QFETCH(QString, kernel);
        QFETCH(QString, expected);
        QCOMPARE(Module1::PlatformStringFor(kernel), expected);
    }
};

PACTILO_TEST_CLASS(VersionTextTest)
#include "VersionTextTest.moc"
