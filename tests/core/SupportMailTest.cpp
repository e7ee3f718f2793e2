/*
 * Exercises the mail links and plain-text reports behind support and feature requests. An opener
 * installed before a test collects the links instead of handing them to the desktop, and decode()
 * parses their encoded form so that the checks see what a mail program would receive. Module1
 * holds shared state, so init() pins the build and platform texts and empties the report, while
 * cleanup() drops the opener and the database. The remaining tests call the formatting functions
 * directly with fixed facts or a database file made on the spot.
 */
#include <QGuiApplication>
#include <QScreen>
#include <QtTest/QtTest>

#include "core/Config.h"
#include "core/Failure.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/SupportMail.h"
#include "support/TestSupport.h"

namespace {

// items counts the query's fields, so a value whose ampersand escaped encoding shows up as a third
// field beside subject and body.
struct CapturedMail {
    QString address;
    QString subject;
    QString body;
    int items = 0;
};

// Reads the link back the way a mail program does: from its encoded text.
CapturedMail decode(const QUrl &url) {
    // StrictMode makes QUrl reject malformed text instead of repairing it, so a badly encoded link
    // ends in failing comparisons rather than passing by tolerance.
    const QUrl parsed(QString::fromLatin1(url.toEncoded()), QUrl::StrictMode);
    const QUrlQuery query(parsed);
    // FullyDecoded turns sequences such as %25 and %23 back into % and #. QUrlQuery leaves a plus
    // sign as it is, which lets "1+2" in the build text come back unchanged.
    return {parsed.path(), query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
            query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
            int(query.queryItems().size())};
}

}  // namespace

class SupportMailTest : public QObject {
    Q_OBJECT

    QList<QUrl> m_opened;

private Q_SLOTS:
    void init() {
        m_opened.clear();
        // The lambda captures this, so cleanup() has to replace it before the test object goes
        // away.
        SupportMail::setUrlOpener([this](const QUrl &url) { m_opened.append(url); });
        // Characters that would break an unencoded link.
        Module1::BuildString = QStringLiteral("3.0.5 (Build 7) & x=1+2 #5 %41");
        Module1::PlatformString = QStringLiteral("Platform: Linux 6.1.0");
        // Starts empty so that featureRequestMail() can tell that no hardware report was gathered.
        Module1::ReportString.clear();
    }
    void cleanup() {
        SupportMail::setUrlOpener({});
        // Releases this test's database so that the next test does not report on it.
        Module1::MyDB.reset();
    }

    void errorReportMail() {
        // Besides opening the link, this call fills ReportString, which the checks below read
        // afterwards.
        Module1::SendSupportRequest();
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.first().scheme(), QStringLiteral("mailto"));
        const QByteArray encoded = m_opened.first().toEncoded();
        QVERIFY2(!encoded.contains(' ') && !encoded.contains('\n'), encoded.constData());

        const CapturedMail mail = decode(m_opened.first());
        // Subject and body make two; the "& x=1" in the build text would add another if it were
        // not encoded.
        QCOMPARE(mail.items, 2);
        QCOMPARE(mail.address, QString::fromLatin1(Config::SupportMailAddress));
        QCOMPARE(mail.subject, "Error Report: Pactilo " + Module1::BuildString);
        // The screen count depends on the machine running the test, so the fixed start alone is
        // compared.
        QVERIFY(Module1::ReportString.startsWith("My Hardware details:\n\nScreen count: "));
        QCOMPARE(mail.body, "Hello Velmoro,\n\nI use your application:\n\nPactilo\n" +
                                Module1::BuildString +
                                "\nPlatform: Linux 6.1.0\n\n"
                                "I have this problem with «Pactilo»\n\n"
                                "<Describe your problem here>\n\n\n" +
                                Module1::ReportString);
    }

    void featureRequestMail() {
        Module1::SendFeatureRequest();
        QCOMPARE(m_opened.size(), 1);
        const CapturedMail mail = decode(m_opened.first());
        QCOMPARE(mail.items, 2);
        QCOMPARE(mail.address, QString::fromLatin1(Config::SupportMailAddress));
        QCOMPARE(mail.subject, "Feature Request: Pactilo " + Module1::BuildString);
        QCOMPARE(mail.body, "Hello Velmoro,\n\nI use your application:\n\nPactilo\n" +
                                Module1::BuildString +
                                "\nPlatform: Linux 6.1.0\n\n"
                                "I would like to have this new feature in «Pactilo»\n\n");
        // A feature request carries no hardware details, and the report stays as init() left it.
        QVERIFY(Module1::ReportString.isEmpty());
    }

    // Rejected rows hold characters that could add recipients or headers to a mailto link: a
    // comma, a question mark, a line break. A plus sign and a sub-domain remain valid.
    void mailGoesToOneCheckedAddress_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "support@pactilo.example" << true;
        QTest::newRow("sub-domain, plus") << "help+mail@eu.pactilo.example" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("no at sign") << "support.pactilo.example" << false;
        QTest::newRow("two recipients") << "a@pactilo.example,b@pactilo.example" << false;
        QTest::newRow("smuggled header") << "a@pactilo.example?cc=b@pactilo.example" << false;
        QTest::newRow("line break") << "a@pactilo.example\nBcc: b@pactilo.example" << false;
        QTest::newRow("blank") << "a b@pactilo.example" << false;
    }
    void mailGoesToOneCheckedAddress() {
        QFETCH(QString, address);
        QFETCH(bool, accepted);
        if (!accepted) {
            // A refused address must raise the error instead of yielding a link, so nothing is
            // left to open.
            QVERIFY_THROWS_EXCEPTION(PactiloError,
                                     SupportMail::mailtoUrl(address, QStringLiteral("s"), {}));
            return;
        }
        const CapturedMail mail =
            decode(SupportMail::mailtoUrl(address, QStringLiteral("a&b=c"), QStringLiteral("«»")));
        QCOMPARE(mail.address, address);
        QCOMPARE(mail.subject, QStringLiteral("a&b=c"));
        QCOMPARE(mail.body, QStringLiteral("«»"));
    }

    // Screens and facts are passed in, which allows the whole text to be compared. Screens are
    // numbered from 1 in list order, and a row of 54 stars stands above and below the processor
    // block.
    void hardwareReportListsEveryScreen() {
        platform::HardwareFacts facts;
        facts.processor = QStringLiteral("Test CPU");
        facts.cores = 4;
        const QString stars(54, QLatin1Char('*'));
        QCOMPARE(SupportMail::HardwareReport({{1440, 900, 24}, {3840, 2160, 30}}, facts),
                 "My Hardware details:\n\n"
                 "Screen count: 2\n"
                 "Screen 1 resolution: 1440x900 • 24 Bit\n"
                 "Screen 2 resolution: 3840x2160 • 30 Bit\n" +
                     stars + "\nProcessor: Test CPU\nCores: 4\n" + stars + "\n");
    }

    void hardwareDetailsAreReplacedEachTime() {
        Module1::GetHWDetails();
        const QString first = Module1::ReportString;
        // Appending instead of replacing would leave the second report twice as long as the first.
        Module1::GetHWDetails();
        QCOMPARE(Module1::ReportString, first);
        const QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        QVERIFY(first.contains(QStringLiteral("Screen 1 resolution: %1x%2 • %3 Bit\n")
                                   .arg(screen->geometry().width())
                                   .arg(screen->geometry().height())
                                   .arg(screen->depth())));
    }

    // A megabyte is 1,000,000 bytes here, shown with two decimals in the locale's separators. 5000
    // bytes are 0.005 MB and round up to 0.01, while 4999 stay at 0.00.
    void databaseSize_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        const QLocale en(QLocale::English, QLocale::UnitedStates);
        const QLocale de(QLocale::German, QLocale::Germany);
        QTest::newRow("empty") << qint64(0) << en << "0.00";
        QTest::newRow("below half a hundredth") << qint64(4999) << en << "0.00";
        QTest::newRow("half a hundredth rounds up") << qint64(5000) << en << "0.01";
        QTest::newRow("small database") << qint64(245760) << en << "0.25";
        // 1048576 / 1000000 is 1.048576, hence 1.05; dividing by 1024 * 1024 would give 1.00.
        QTest::newRow("decimal, not binary") << qint64(1048576) << en << "1.05";
        QTest::newRow("below a thousand") << qint64(999994999) << en << "999.99";
        // 999.995 rounds up to 1000, so the group separator must be placed after rounding.
        QTest::newRow("rounds into a thousand") << qint64(999995000) << en << "1,000.00";
        QTest::newRow("millions") << qint64(1234567890123) << en << "1,234,567.89";
        QTest::newRow("german separators") << qint64(1234567890) << de << "1.234,57";
    }
    void databaseSize() {
        QFETCH(qint64, bytes);
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QCOMPARE(SupportMail::formatMegabytes(bytes, locale), text);
    }

    void databaseReport() {
        const QString path =
            testsupport::freshDir(QStringLiteral("db info")) + QStringLiteral("/contract.rsd");
        Module1::MyDB = std::make_shared<platform::Database>(path);
        platform::Database &db = *Module1::MyDB;
        QVERIFY(db.connect(true));
        QVERIFY(db.execute(QStringLiteral("CREATE TABLE kategorie (kat_id integer PRIMARY KEY)")));
        QVERIFY(db.execute(QStringLiteral("CREATE TABLE vertrag (vID integer PRIMARY KEY)")));
        // Doubled quotes inside a quoted SQL name stand for one, so the table is called odd "
        // name. Counting its rows works only if the report quotes the name again.
        QVERIFY(db.execute(QStringLiteral("CREATE TABLE \"odd \"\" name\" (x)")));
        for (int i = 0; i < 5; ++i)
            QVERIFY(db.execute(QStringLiteral("INSERT INTO kategorie DEFAULT VALUES")));
        for (int i = 0; i < 12; ++i)
            QVERIFY(db.execute(QStringLiteral("INSERT INTO vertrag DEFAULT VALUES")));

        const QStringList lines = Module1::DatabaseInfo().split(QLatin1Char('\n'));
        // Five facts, a blank line, the heading and three tables make ten. A closing line break
        // would add an empty eleventh.
        QCOMPARE(lines.size(), 10);
        QCOMPARE(lines.at(0), "Database version: " +
                                  db.scalar(QStringLiteral("SELECT sqlite_version()")).toString());
        QCOMPARE(lines.at(1), "Database file: " + Module1::ShellPath(path));
        QVERIFY(lines.at(1).contains(QStringLiteral("db\\ info/contract.rsd")));
        QVERIFY2(QRegularExpression(QStringLiteral("^Database size: 0\\.\\d\\d MB$"))
                     .match(lines.at(2))
                     .hasMatch(),
                 qPrintable(lines.at(2)));
        const QString year = QString::number(QDate::currentDate().year());
        QVERIFY2(lines.at(3).startsWith("Database created: ") && lines.at(3).contains(year),
                 qPrintable(lines.at(3)));
        QVERIFY2(lines.at(4).startsWith("Database last change: ") && lines.at(4).contains(year),
                 qPrintable(lines.at(4)));
        // Tables are expected in the order they were created above, not alphabetically, and an
        // empty table is listed with 0.
        QCOMPARE(lines.mid(5), (QStringList{"", "Tables and counts:", "kategorie:  5 Entries",
                                            "vertrag:  12 Entries", "odd \" name:  0 Entries"}));
    }

    void databaseReportWithoutConnection() {
        const QString path =
            testsupport::freshDir(QStringLiteral("no db")) + QStringLiteral("/contract.rsd");
        // The object exists but connect() is not called, so the version stays empty and no table
        // follows the heading.
        Module1::MyDB = std::make_shared<platform::Database>(path);
        const QString report = Module1::DatabaseInfo();
        QVERIFY2(report.startsWith(QStringLiteral("Database version: \n")), qPrintable(report));
        QVERIFY2(report.endsWith(QStringLiteral("\n\nTables and counts:")), qPrintable(report));
        // SQLite can create a missing file when it opens one, so asking for a report must not open
        // the database.
        QVERIFY(!QFileInfo::exists(path));
    }
};

PACTILO_TEST_CLASS(SupportMailTest)
#include "SupportMailTest.moc"
