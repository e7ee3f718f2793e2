// The error-report dialog: its report text, log file, mail and buttons.
#include <QCheckBox>
#include <QCryptographicHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimeZone>
#include <QtTest/QtTest>

#include "about/errorReporter2014r2.h"
#include "controls/SystemBeep.h"
#include "core/Clock.h"
#include "core/Module1.h"
#include "core/SupportMail.h"
#include "core/SystemLog.h"
#include "support/TestSupport.h"

namespace {

// myErrorReported puts this block into its report, while the base dialog leaves it out.
const QString Sentence =
    QStringLiteral("This is some private information about my application or the users settings.");

// The file name contains the application's name, so this gives the right path only after
// initTestCase() has set it: "Pactilo error report.log" in the folder org.pactilo.Pactilo.
QString logPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/org.pactilo.Pactilo/") + QCoreApplication::applicationName() +
           QStringLiteral(" error report.log");
}

// The tag in the dialog's title: the MD5 of the ticks written as decimal digits, cut to its first
// eight hex digits in capitals. 12345 gives 827CCB0E.
QString tagOf(qint64 ticks) {
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray::number(ticks), QCryptographicHash::Md5)
            .toHex()
            .toUpper()
            .left(8));
}

// A file that cannot be opened gives an empty string, so a missing log shows up as a failed
// comparison.
QString readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Number, message and stack frames; in a report they become "7 Boom", then one line for each
// frame.
const RuntimeFailure Boom{
    7, QStringLiteral("Boom"), {QStringLiteral("frame a"), QStringLiteral("frame b")}};

}  // namespace

// Each test makes its own dialog, and reportError() fills it, shows it, beeps and writes the log
// file. The system log, mails and beeps are caught in the members, and the clock and ticks are
// fixed, so whole reports can be compared as text. init() clears the members and the log's folder
// before each data row, and cleanup() closes whatever dialogs are left.
class ErrorReportTest : public QObject {
    Q_OBJECT
    QList<QPair<int, QString>> m_log;
    QList<QUrl> m_mails;
    // Showing a report beeps once, so a test expects 1 after reportError() and 2 once something
    // was refused.
    int m_beeps = 0;

private Q_SLOTS:
    void initTestCase() {
        QCoreApplication::setApplicationName(QStringLiteral("Pactilo"));
        const QString path = testsupport::freshDir(QStringLiteral("db")) + "/contract.rsd";
        Module1::MyDB = std::make_shared<platform::Database>(path);
        // The report ends with the number of entries in each table. One table without rows gives
        // the fixed last line "vertrag:  0 Entries".
        QVERIFY(Module1::MyDB->connect(true));
        QVERIFY(Module1::MyDB->execute(QStringLiteral("CREATE TABLE vertrag (vID integer)")));
        SystemLog::setCatcher([this](SystemLog::Severity s, const QString &line) {
            m_log.append({int(s), line});
        });
        SupportMail::setUrlOpener([this](const QUrl &url) { m_mails << url; });
        // The title's tag is made from the ticks, so a fixed value gives a fixed title.
        Clock::setTicks([] { return qint64(12345); });
        SystemBeep::setHandler([this] { ++m_beeps; });
    }
    // The hooks are static and their lambdas hold this, so they must not outlast the test object.
    void cleanupTestCase() {
        SystemLog::setCatcher({});
        SupportMail::setUrlOpener({});
        Clock::setTicks({});
        Clock::setNow({});
        SystemBeep::setHandler({});
    }
    void init() {
        m_log.clear();
        m_mails.clear();
        m_beeps = 0;
        // The log is appended to, so entries of an earlier test would break the comparison of the
        // whole file.
        QDir(QFileInfo(logPath()).path()).removeRecursively();
        // aLogThatCannotBeWrittenGoesToTheSystemLog() leaves a plain file where the folder
        // belongs; removeRecursively() deals with folders, so the file is removed here.
        QFile::remove(QFileInfo(logPath()).path());
        // Set before every test and not once, because appendsOneEntryPerReport() replaces it with
        // other offsets from UTC.
        Clock::setNow([] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), QTimeZone(3600)); });
    }
    void cleanup() {
        testsupport::closeAllWindows();
        // Number formats follow the default locale, so a locale set for one test must not reach
        // the next.
        QLocale::setDefault(QLocale::c());
    }

    void createdHiddenWithItsTexts() {
        auto *d = new myErrorReported;
        QVERIFY(!d->isVisible());
        // The title stays like this until reportError() puts in the application's name and the
        // tag.
        QCOMPARE(d->windowTitle(), QStringLiteral("Untitled"));
        QCOMPARE(d->sendButton()->text(), QStringLiteral("Send report"));
        QCOMPARE(d->cancelButton()->text(), QStringLiteral("Cancel"));
        QCOMPARE(d->quitButton()->text(), QStringLiteral("Quit application"));
        QCOMPARE(d->cbSystemInformation()->text(),
                 QStringLiteral("Include extended system information"));
        QCOMPARE(d->lbCustomerInformation()->text(),
                 QStringLiteral("Please describe how it came to this error:"));
        // The box and the flag say the same thing: the extended details are on from the start.
        QVERIFY(d->cbSystemInformation()->isChecked() && d->ShowExtendetInformation);
        QVERIFY(d->information()->isReadOnly() && !d->taCustomerInformation()->isReadOnly());
        QVERIFY(d->sendButton()->isDefault());
        QCOMPARE(d->minimumSize(), QSize(600, 400));
        QCOMPARE(d->size(), QSize(600, 494));
        // The facts of the system, as their Part words them on Linux.
        QVERIFY(d->systemInformationText().startsWith("Linux " + QSysInfo::kernelVersion() + " ("));
        // Two line ends make three lines: system, memory and location.
        QCOMPARE(d->systemInformationText().count('\n'), 2);
        QVERIFY(d->systemInformationText().section('\n', 1, 1).startsWith("Memory "));
        QVERIFY(d->systemInformationText().section('\n', 2, 2).startsWith("Location "));
        // Memory and object count differ from run to run, so they are matched as digits. The empty
        // place between the two commas after the version is expected as it stands.
        QVERIFY2(QRegularExpression("^Version: 3\\.0\\.5\\.3\\.0, , \\d+ MB \\(\\d+ obj\\), " +
                                    QSysInfo::buildCpuArchitecture() + ", Not Code Signed$")
                     .match(d->applicationInformationText())
                     .hasMatch(),
                 qPrintable(d->applicationInformationText()));
        QCOMPARE(d->bundleIdentifierText(), QStringLiteral("org.pactilo.Pactilo"));
        // This dialog was neither shown nor closed, so the test frees it itself.
        delete d;
    }

    void facts_data() {
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("expected");
        // The texts are made while the rows are built, so the locale has to be set here and not in
        // facts(). It gives the comma in "1,024".
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const qint64 MB = 1048576;
        // Up to 1024 whole MB the text stays in MB. From 1025 it turns to GB, rounded to the
        // nearest: 1025 / 1024 gives 1, 1536 / 1024 = 1.5 gives 2. Part of a MB is cut off first,
        // so one byte less than 1025 MB still reads 1,024 MB.
        QTest::newRow("1024 MB") << errorReporter2014r2::memoryText(1024 * MB) << "1,024 MB";
        QTest::newRow("1025 MB") << errorReporter2014r2::memoryText(1025 * MB) << "1GB";
        QTest::newRow("1.5 GB rounds up") << errorReporter2014r2::memoryText(1536 * MB) << "2GB";
        QTest::newRow("just under a MB more")
            << errorReporter2014r2::memoryText(1024 * MB + MB - 1) << "1,024 MB";
        QTest::newRow("16 GB") << errorReporter2014r2::memoryText(16384 * MB) << "16GB";
        // Memory in use is rounded, not cut: 50.5 MB reads 51 MB.
        QTest::newRow("in use") << errorReporter2014r2::memoryInUseText(50 * MB + MB / 2, 1234)
                                << "51 MB (1,234 obj)";
        // Without a short version, all five numbers are joined with dots. With one, as in the next
        // row, it comes first and a single number follows in brackets.
        QTest::newRow("version") << errorReporter2014r2::versionText({}, {3, 0, 5, 3, 0})
                                 << "3.0.5.3.0";
        QTest::newRow("short version")
            << errorReporter2014r2::versionText("3.0.5", {3, 0, 5, 3, 0}) << "3.0.5 (3)";
        QTest::newRow("location") << errorReporter2014r2::locationText(
                                         "Europe/Berlin",
                                         QLocale(QLocale::German, QLocale::Germany))
                                  << "Location Europe/Berlin, German (Germany)";
        // The C locale has no language or country to name, so the text ends after the comma and
        // blank.
        QTest::newRow("C locale: no name")
            << errorReporter2014r2::locationText("UTC", QLocale::c()) << "Location UTC, ";
        // Even an empty failure keeps its shape: the number, a blank, the empty message and a line
        // end.
        QTest::newRow("empty failure") << errorReporter2014r2::errorText({0, {}, {}}) << "0 \n";
        QTest::newRow("failure with a stack")
            << errorReporter2014r2::errorText(Boom) << "7 Boom\nframe a\nframe b";
        QLocale::setDefault(QLocale::c());
    }
    // Has nothing left to work out: both texts come finished from facts_data().
    void facts() {
        QFETCH(QString, got);
        QFETCH(QString, expected);
        QCOMPARE(got, expected);
    }

    void reportTextTitleAndShow() {
        auto *d = new myErrorReported;
        d->reportError(Boom);
        QVERIFY(d->isVisible());
        QCOMPARE(m_beeps, 1);
        QCOMPARE(d->windowTitle(), "Pactilo Error Report [" + tagOf(12345) + "]");
        QCOMPARE(d->message()->text(), QStringLiteral("Pactilo encountered an error"));
        // The order of the report: application facts, failure with its stack, the customer's
        // block, system facts. Blank lines set the last two apart.
        const QString report = "\n" + d->applicationInformationText() +
                               "\n7 Boom\nframe a\nframe b\n\n" + Sentence + "\n\n" +
                               d->systemInformationText();
        // OldInformation holds the report without the hardware and database details;
        // informationText() begins with it and adds them.
        QCOMPARE(d->OldInformation, report);
        QVERIFY(d->informationText().startsWith(report +
                                                "\n\nMy Hardware details:\n\nScreen count: 1\n"
                                                "Screen 1 resolution: "));
        QVERIFY(d->informationText().contains(QString(54, '*') + "\n"));
        // The blank before the number is doubled, and no line end follows the last table.
        QVERIFY(d->informationText().endsWith("vertrag:  0 Entries"));
        QCOMPARE(d->information()->toPlainText(), d->informationText());
        QCOMPARE(d->informationText().count(Sentence), 1);
    }

    void theBaseDialogAddsNoBlock() {
        auto *d = new errorReporter2014r2;
        d->reportError(Boom);
        // The same report as in the test above, but without the sentence and the blank line after
        // it: the system facts follow the failure directly.
        QCOMPARE(d->OldInformation, "\n" + d->applicationInformationText() +
                                        "\n7 Boom\nframe a\nframe b\n\n" +
                                        d->systemInformationText());
    }

    void checkBoxBothWays() {
        auto *d = new myErrorReported;
        d->reportError(Boom);
        // Kept before the box is touched, since the part after OldInformation is needed below to
        // tell what switching the details back on must give.
        const QString extended = d->informationText();
        d->cbSystemInformation()->click();
        QVERIFY(!d->ShowExtendetInformation);
        QCOMPARE(d->informationText(), d->OldInformation);
        QCOMPARE(d->information()->toPlainText(), d->OldInformation);
        d->cbSystemInformation()->click();
        // One line end more than the first fill puts there.
        QCOMPARE(d->informationText(),
                 d->OldInformation + "\n" + extended.mid(d->OldInformation.size()));
    }

    void appendsOneEntryPerReport_data() {
        QTest::addColumn<int>("offsetSeconds");
        QTest::addColumn<QString>("offset");
        QTest::newRow("+1") << 3600 << "+1";
        QTest::newRow("+0") << 0 << "+0";
        // Offsets west of UTC carry their own minus sign; zero and those to the east get a plus.
        QTest::newRow("-5") << -5 * 3600 << "-5";
        // 5 * 3600 + 1800 = 19800 seconds; divided by 3600 that is 5.5, of which the 5 is written.
        QTest::newRow("+5:30 gives whole hours") << 5 * 3600 + 1800 << "+5";
    }
    void appendsOneEntryPerReport() {
        QFETCH(int, offsetSeconds);
        QFETCH(QString, offset);
        Clock::setNow([offsetSeconds] {
            return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), QTimeZone(offsetSeconds));
        });
        auto *first = new myErrorReported;
        first->reportError(Boom);
        auto *second = new myErrorReported;
        // The box is cleared before the report is made, so the second entry must hold the short
        // form while the first holds the extended one.
        second->cbSystemInformation()->setChecked(false);
        second->reportError({1, QStringLiteral("Second"), {}});
        const QString slashes(58, '/');
        // Builds an entry from what the dialog itself shows, so the log must hold the same title
        // and text as the window. The time is local: 05:06:07 stays the same for all offsets.
        const auto entry = [&](errorReporter2014r2 *d) -> QString {
            return slashes + "\n/// Error Report written to disk @ 2026-03-04 05:06:07 (" + offset +
                   ")\n" + slashes + "\n\n" + d->windowTitle() + "\n" + d->informationText() +
                   "\n\n";
        };
        // Compares the whole file: the second report must come after the first, neither replacing
        // it nor adding anything between them.
        QCOMPARE(readAll(logPath()), entry(first) + entry(second));
        QVERIFY(first->isVisible() && second->isVisible());
        QVERIFY(m_log.isEmpty());
    }

    void aLogThatCannotBeWrittenGoesToTheSystemLog() {
        // A plain file where the log's folder belongs.
        testsupport::writeFile(QFileInfo(logPath()).path(), "in the way");
        auto *d = new myErrorReported;
        d->reportError(Boom);
        QVERIFY(d->isVisible());
        // First the reason for the failure, then the full report, so its text is kept although the
        // file could not be written.
        QCOMPARE(m_log.size(), 2);
        QVERIFY2(m_log.at(0).second.startsWith(
                     "errorReporter2014r2.reportError Unable to write the error report to disk, "
                     "because of a IOException "),
                 qPrintable(m_log.at(0).second));
        QCOMPARE(m_log.at(1).second, "errorReporter2014r2.reportError " + d->informationText());
        // The file in the way must still be there: the dialog may not clear it away to make room
        // for its folder.
        QVERIFY(QFileInfo(QFileInfo(logPath()).path()).isFile());
    }

    void mailCarriesTheReport() {
        auto *d = new myErrorReported;
        d->reportError(Boom);
        // Switched off after the report was made, so the mail has to carry the text as it stands
        // at the time of sending.
        d->cbSystemInformation()->setChecked(false);
        d->taCustomerInformation()->setPlainText(QStringLiteral("It broke & went+away"));
        // Turns null once the dialog is deleted, which makes the deletion visible without touching
        // freed memory.
        QPointer<QDialog> alive(d);
        d->sendButton()->click();
        QCOMPARE(m_mails.size(), 1);
        // The encoded form is needed: a decoded address would no longer show whether the user's
        // "&" was escaped.
        const QByteArray url = m_mails.at(0).toEncoded();
        const QByteArray head = "mailto:support@pactilo.example?Subject=";
        QVERIFY2(url.startsWith(head), url.constData());
        const qsizetype bodyAt = url.indexOf("&body=");
        QVERIFY(bodyAt > 0);
        const QByteArray subject = url.mid(head.size(), bodyAt - head.size());
        // 6 is the length of "&body=", so the body starts right behind it.
        const QByteArray body = url.mid(bodyAt + 6);
        QVERIFY(subject.startsWith("Pactilo%20Error%20Report%20"));
        // Still reads the dialog after sending. That holds because it is deleted in a later turn
        // of the event loop, which QTRY_VERIFY below lets run.
        QCOMPARE(QUrl::fromPercentEncoding(subject), d->windowTitle());
        QCOMPARE(QUrl::fromPercentEncoding(body),
                 "\nIt broke & went+away\n\n" + d->informationText());
        // Blanks are %20, never "+"; the user's "&" and "+" stay inside the body.
        QVERIFY(!subject.contains('+') && !body.contains('+') && !body.contains('&'));
        QTRY_VERIFY(!alive);
        QCOMPARE(m_beeps, 1);
    }

    void aRefusedMailKeepsTheDialog() {
        auto *d = new myErrorReported;
        d->reportError(Boom);
        // The description alone is as long as a whole mail address may be, so together with the
        // report it must go over the limit.
        d->taCustomerInformation()->setPlainText(QString(SupportMail::MaxMailUrlBytes, 'x'));
        QCOMPARE(m_beeps, 1);
        d->sendButton()->click();
        QVERIFY(m_mails.isEmpty());
        QVERIFY(d->isVisible());
        // The second beep is for the refusal. The window stays open and the description keeps its
        // full length, so the user can shorten it.
        QCOMPARE(m_beeps, 2);
        QCOMPARE(d->taCustomerInformation()->toPlainText().size(), SupportMail::MaxMailUrlBytes);
    }

    // The report waits, out of sight, until the mail is known to be handed on; one no mail
    // program takes brings it back with the description.
    void aMailNoProgramTakesKeepsTheReport_data() {
        QTest::addColumn<QString>("script");  // the body of xdg-open; "" for none on PATH
        QTest::addColumn<bool>("taken");
        QTest::newRow("handed on") << "exit 0" << true;
        QTest::newRow("no mail program") << "exit 3" << false;
        QTest::newRow("no xdg-open") << "" << false;
    }
    void aMailNoProgramTakesKeepsTheReport() {
        QFETCH(QString, script);
        QFETCH(bool, taken);
        const QString bin = testsupport::freshDir(QStringLiteral("bin"));
        if (!script.isEmpty()) {
            // A small script plays xdg-open, and its exit code decides whether the mail counts as
            // handed on. Without a script the folder stays empty and nothing can be started.
            testsupport::writeFile(bin + QStringLiteral("/xdg-open"),
                                   ("#!/bin/sh\n" + script + "\n").toUtf8());
            QVERIFY(QFile::setPermissions(bin + QStringLiteral("/xdg-open"),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        // Has to exist before the click, to catch the message box that follows a failure.
        testsupport::DialogCatcher dialogs;
        // With the catching opener taken out, the mail goes the real way through xdg-open.
        SupportMail::setUrlOpener({});
        auto *d = new myErrorReported;
        d->reportError(Boom);
        d->taCustomerInformation()->setPlainText(QStringLiteral("It broke"));
        QPointer<QDialog> alive(d);
        const QByteArray path = qgetenv("PATH");
        // PATH holds nothing but this folder, so an xdg-open installed on the machine cannot be
        // found. The script still runs, as it names /bin/sh in full and exit is built into the
        // shell.
        qputenv("PATH", QFile::encodeName(bin));
        d->sendButton()->click();
        // Put back right after the click, before any check can leave the test early.
        qputenv("PATH", path);
        // The opener is set once for the class and not in init(), so the tests after this one need
        // it back.
        SupportMail::setUrlOpener([this](const QUrl &url) { m_mails << url; });
        if (taken) {
            QTRY_VERIFY(!alive);
            QVERIFY(dialogs.messages.isEmpty());
            QCOMPARE(m_beeps, 1);
            return;
        }
        // The answer arrives after the click has returned, so the test waits for the message and
        // then for the dialog to come back.
        QTRY_COMPARE(dialogs.messages,
                     QStringList{QStringLiteral("No program could be found to open "
                                                "«mailto:support@pactilo.example»")});
        QTRY_VERIFY(d->isVisible());
        QCOMPARE(d->taCustomerInformation()->toPlainText(), QStringLiteral("It broke"));
        // One beep for the report, one for the mail that was not taken.
        QCOMPARE(m_beeps, 2);
    }

    void keysAndQuit_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mails");
        QTest::newRow("Return sends") << int(Qt::Key_Return) << 1;
        QTest::newRow("Escape cancels") << int(Qt::Key_Escape) << 0;
    }
    // Both keys close and delete the dialog; the number of mails tells sending from cancelling.
    // Return works through the default button, which is "Send report".
    void keysAndQuit() {
        QFETCH(int, key);
        QFETCH(int, mails);
        auto *d = new myErrorReported;
        d->reportError(Boom);
        QApplication::setActiveWindow(d);
        QPointer<QDialog> alive(d);
        QTest::keyClick(d, Qt::Key(key));
        QTRY_VERIFY(!alive);
        QCOMPARE(m_mails.size(), mails);

        // -1 is no result of quitting here, so a 0 afterwards proves that the function was called.
        int status = -1;
        // Takes the place of really quitting, which would end the test run. The lambda refers to a
        // local variable, so it is taken out again at the end of the test.
        errorReporter2014r2::setQuitFunction([&status](int s) { status = s; });
        auto *q = new myErrorReported;
        q->reportError(Boom);
        q->quitButton()->click();
        QCOMPARE(status, 0);
        errorReporter2014r2::setQuitFunction({});
    }

    void controlsFollowTheWindow() {
        auto *d = new myErrorReported;
        d->reportError(Boom);
        d->resize(700, 594);
        // 100 more in width and height than at the start. The report field takes up the growth:
        // 700 less 20 on either side is 660. The size is polled, as the layout may come after
        // resize() returns.
        QTRY_COMPARE(d->information()->size(), QSize(660, 318));
        QCOMPARE(d->message()->width(), 598);
        QCOMPARE(d->explaination()->width(), 598);
        // The description field and the icon do not grow with the window: the field is still 560
        // wide.
        QCOMPARE(d->taCustomerInformation()->geometry(), QRect(20, 101, 560, 92));
        QCOMPARE(d->CautionIcon()->geometry(), QRect(22, 17, 48, 48));
        QCOMPARE(d->cbSystemInformation()->pos(), QPoint(20, 527));
        // The buttons hang on the bottom edge, 40 above it: 594 - 40 = 554 here, 400 - 40 = 360 at
        // the smallest size below.
        QCOMPARE(d->sendButton()->pos(), QPoint(570, 554));
        QCOMPARE(d->cancelButton()->pos(), QPoint(448, 554));
        QCOMPARE(d->quitButton()->pos(), QPoint(20, 554));
        d->resize(600, 400);
        // The field's lower edge stays 74 above the window's: 202 + 124 = 326 = 400 - 74, and
        // before it was 202 + 318 = 520 = 594 - 74.
        QTRY_COMPARE(d->information()->geometry(), QRect(20, 202, 560, 124));
        QCOMPARE(d->sendButton()->y(), 360);
    }
};

// Q_OBJECT is used in a .cpp here, so the moc output has to be included below, after the class is
// complete.
PACTILO_TEST_CLASS(ErrorReportTest)
#include "ErrorReportTest.moc"
