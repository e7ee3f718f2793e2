// The unhandled-error hook of the program's own application object: failures thrown from a
// button's slot, a 0 ms timer and a worker thread, with and without "-debug".
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest/QtTest>
#include <stdexcept>

#include "about/errorReporter2014r2.h"
#include "app/App.h"
#include "core/Failure.h"
#include "core/Module1.h"
#include "core/SystemLog.h"

namespace {

// The report text is expected to hold this sentence exactly once, with a blank line before and
// after it and the system line that starts with "Linux " next. A change of wording in the report
// has to be made here too.
const QString Sentence =
    QStringLiteral("This is some private information about my application or the users settings.");

// Found by scanning the top-level widgets, so a dialog that is closed but not yet deleted no
// longer counts. The widgets come in no promised order, which is why the tests take at(0) only
// after checking that there is exactly one.
QList<myErrorReported *> reports() {
    QList<myErrorReported *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *r = qobject_cast<myErrorReported *>(w); r && r->isVisible())
            out << r;
    return out;
}

// Worked out anew on each call, so it follows the XDG_DATA_HOME that main() sets, and cleanup()
// removes a log inside the temporary folder rather than the user's.
QString logPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/org.pactilo.Pactilo/Pactilo error report.log");
}

}  // namespace

// Not file-local: the call stack names only exported functions.
[[noreturn]] __attribute__((noinline)) void failHere();
// Kept out of line so that it has a stack frame of its own, by which
// withDebugEachFailureGetsItsDialog() finds its name. The code and the text come back in the
// report as the line "42 Boom from a button".
void failHere() {
    throw PactiloError(QStringLiteral("Boom from a button"), 42);
}

// The button and the database are made once and shared by all tests, while each test sets
// Module1::DebugError for itself.
class UnhandledErrorHookTest : public QObject {
    Q_OBJECT
    QPushButton *m_button = nullptr;

private Q_SLOTS:
    void initTestCase() {
        SystemLog::setCatcher([](SystemLog::Severity, const QString &) {});
        // The home path is the temporary one from main(), so the database goes with it at the end.
        const QString folder = QDir::homePath() + QStringLiteral("/db");
        QDir().mkpath(folder);
        Module1::MyDB = std::make_shared<platform::Database>(folder + "/contract.rsd");
        QVERIFY(Module1::MyDB->connect(true));
        QVERIFY(Module1::MyDB->execute(QStringLiteral("CREATE TABLE vertrag (vID integer)")));
        m_button = new QPushButton(QStringLiteral("Fail"));
        connect(m_button, &QPushButton::clicked, this, [] { failHere(); });
        m_button->show();
    }
    // Runs after each test, a failed one too. The log must go, since one test expects no file and
    // another counts exactly two entries in it.
    void cleanup() {
        for (myErrorReported *r : reports())
            r->close();
        QCoreApplication::processEvents();
        QFile::remove(logPath());
    }

    void withoutDebugNothingShows() {
        Module1::DebugError = false;
        QTest::mouseClick(m_button, Qt::LeftButton);
        // Due before the 20 ms timer below, so when that one fires, the loop has already got past
        // this failure.
        QTimer::singleShot(0, [] { throw std::runtime_error("from a timer"); });
        bool later = false;
        QTimer::singleShot(20, [&later] { later = true; });
        QTRY_VERIFY(later);  // the event loop goes on
        QVERIFY(reports().isEmpty());
        QVERIFY(!QFile::exists(logPath()));
    }

    void withDebugEachFailureGetsItsDialog() {
        Module1::DebugError = true;
        QTest::mouseClick(m_button, Qt::LeftButton);
        QTRY_COMPARE(reports().size(), 1);
        myErrorReported *first = reports().at(0);
        // Kept as a copy, to show below that the second failure leaves the first dialog's text
        // alone.
        const QString text = first->informationText();
        QVERIFY2(text.contains("\n42 Boom from a button\n"), qPrintable(text));
        // The call stack names the function that threw.
        QVERIFY2(text.contains("failHere"), qPrintable(text.left(2000)));
        QCOMPARE(text.count(Sentence), 1);
        QVERIFY(text.contains("\n\n" + Sentence + "\n\nLinux "));

        QTimer::singleShot(0, [] { throw std::runtime_error("from a timer"); });
        QTRY_COMPARE(reports().size(), 2);
        QVERIFY(first->isVisible());
        QCOMPARE(first->informationText(), text);
        QFile log(logPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(log.readAll()).count("/// Error Report written to disk @ "), 2);

        // The dialog follows a larger frame.
        first->resize(900, 700);
        // At a frame width of 900 the text field takes 860, which leaves 40 pixels beside it.
        QTRY_COMPARE(first->information()->width(), 860);
    }

    void anyThrownValueIsReported() {
        Module1::DebugError = true;
        // An int does not derive from std::exception and carries no text, so code 0 and a fixed
        // message stand in for it; the 17 is not used as the code.
        QTimer::singleShot(0, [] { throw 17; });
        QTRY_COMPARE(reports().size(), 1);
        QVERIFY(reports().at(0)->informationText().contains("\n0 Unknown failure\n"));
    }

    void aWorkerThreadsFailureShowsOnTheMainThread() {
        Module1::DebugError = true;
        QThread *worker = QThread::create([] {
            static_cast<App *>(QCoreApplication::instance())
                ->Event_UnhandledException({3, QStringLiteral("from a worker"), {}});
        });
        worker->start();
        // The main thread is blocked here and runs no events. The hook must therefore return
        // without waiting for the main thread, and the dialog can appear only in the QTRY_COMPARE
        // below, which runs the event loop.
        QVERIFY(worker->wait(5000));
        delete worker;
        QTRY_COMPARE(reports().size(), 1);
        QCOMPARE(reports().at(0)->thread(), QCoreApplication::instance()->thread());
        QVERIFY(reports().at(0)->informationText().contains("\n3 from a worker\n"));
    }

    // No database: the report itself fails; the half-made dialog goes and the program goes on.
    void aFailingReportIsDroppedAndTheProgramGoesOn() {
        Module1::DebugError = true;
        // This copy keeps the database alive while Module1 has none, so that the tests after this
        // one can have it back.
        auto db = Module1::MyDB;
        Module1::MyDB.reset();
        // Hidden widgets are counted as well, so a half-made dialog left behind unseen would show
        // in the comparison at the end.
        const int before = QApplication::topLevelWidgets().size();
        QVERIFY(!static_cast<App *>(QCoreApplication::instance())
                     ->Event_UnhandledException({5, QStringLiteral("first"), {}}));
        QTest::mouseClick(m_button, Qt::LeftButton);
        bool later = false;
        QTimer::singleShot(20, [&later] { later = true; });
        QTRY_VERIFY(later);
        // Put back ahead of the last checks, because a failing check leaves the function at once.
        Module1::MyDB = db;
        QVERIFY(reports().isEmpty());
        // deleteLater() only posts an event, so the pending deletions are carried out here before
        // the widgets are counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(QApplication::topLevelWidgets().size(), before);
    }
};

// The environment has to be set before App is constructed, as Qt picks its platform plugin there.
// The folder is declared first and so is removed last, after the test and the application are
// gone.
int main(int argc, char **argv) {
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/pactilo-hook-XXXXXX"));
    const QString home = root.path() + QStringLiteral("/home");
    QDir().mkpath(home);
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home + QStringLiteral("/.cache")));
    qputenv("LC_ALL", "C.UTF-8");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    UnhandledErrorHookTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "UnhandledErrorHookTest.moc"
