/*
 * Drives ReportJob and the preview windows through the real event loop, with small builders
 * standing in for the report code where its content does not matter. A job is started with Run(),
 * builds later from the loop, and ends each build with one ReportDone signal that carries either a
 * document or an error text. The job tests record that signal in a small tally and wait on its
 * count, while the preview tests watch the window's message panel, viewer and page label. Each
 * test starts from a fresh database and closes its windows, because the previews and the print
 * settings are shared by the whole process.
 */
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QtTest>

#include "core/Failure.h"
#include "core/Paths.h"
#include "mainwindow/SingleWindow.h"
#include "platform/reportkit/viewer/ReportViewer.h"
#include "reports/ReportJob.h"
#include "reports/ReportPreviewWindow.h"
#include "support/ReportFixture.h"
#include "support/TestSupport.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {
// Tally of ReportDone signals. The start value of -1 pages is also what a null document leaves, so
// a check on pages has to come after one on count.
struct Done {
    int count = 0;
    int pages = -1;
    QString error;
};
// The caller owns the returned tally. The connection holds only the raw pointer, so the tally has
// to outlive the last signal the job can emit.
Done *watch(ReportJob *job) {
    auto *done = new Done;
    QObject::connect(job, &ReportJob::ReportDone, job,
                     [done](ReportJob *, std::shared_ptr<const reportkit::Document> doc, const QString &error) {
                         ++done->count;
                         done->pages = doc ? doc->PageCount() : -1;
                         done->error = error;
                     });
    return done;
}
// Blank pages are enough here, since these tests look at the number of pages and not at their
// content. pages(0) gives an empty list.
reports::BuildResult pages(int n) {
    reports::BuildResult r;
    for (int i = 0; i < n; ++i)
        r.pages.push_back(std::make_shared<reportkit::Page>(100, 100, nullptr));
    return r;
}
}  // namespace

class ReportJobTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this before each test and each data row, so damage done to the database in one
    // row does not reach the next.
    void init() { fixture::freshDatabase(); }
    void cleanup() { testsupport::closeAllWindows(); }

    // The result comes later, never inside Run(); the grid switch reaches the builder.
    void buildsQueuedAndHandsBackEveryPage() {
        QObject owner;
        bool grid = false;
        auto *job = new ReportJob([&](platform::Database &, const reports::ReportSettings &, bool g) {
            grid = g;
            return pages(3);
        }, &owner);
        job->db = Module1::MyDB;
        job->bShowGrid = true;
        std::unique_ptr<Done> done(watch(job));
        job->Run();
        // No event loop has run since Run(), so a count of 1 here would mean the build happened
        // inside the call.
        QCOMPARE(done->count, 0);
        QTRY_COMPARE(done->count, 1);
        QCOMPARE(done->pages, 3);
        QVERIFY(grid);
        QVERIFY(done->error.isEmpty());
    }

    void aFailureEndsInNoDocumentWithItsText() {
        QObject owner;
        auto *job = new ReportJob([](platform::Database &, const reports::ReportSettings &, bool) -> reports::BuildResult {
            throw PactiloError(QStringLiteral("Missing object"));
        }, &owner);
        job->db = Module1::MyDB;
        std::unique_ptr<Done> done(watch(job));
        job->Run();
        QTRY_COMPARE(done->count, 1);
        // The tally turns a null document into -1, which tells it apart from a document with no
        // pages.
        QCOMPARE(done->pages, -1);
        QCOMPARE(done->error, QStringLiteral("Missing object"));
        // The same job builds anew afterwards.
        job->setBuilder([](platform::Database &, const reports::ReportSettings &, bool) { return pages(1); });
        job->Run();
        QTRY_COMPARE(done->count, 2);
        QCOMPARE(done->pages, 1);
    }

    void aStartDuringABuildBuildsOnceMore() {
        QObject owner;
        int builds = 0;
        // Declared before the builder because the lambda captures the variable by reference and
        // calls Run() on it, which needs the pointer assigned by then.
        ReportJob *job = nullptr;
        job = new ReportJob([&](platform::Database &, const reports::ReportSettings &, bool) {
            // Only the first build asks for more. Without this condition each build would start
            // another and the test would not end.
            if (++builds == 1) {
                // Something inside the build lets the loop run and a start comes in.
                job->Run();
                job->Run();
                QCoreApplication::processEvents();
            }
            // The page count names the build: the first hands back one page, the second two, so
            // the last result can be told from the first.
            return pages(builds);
        }, &owner);
        job->db = Module1::MyDB;
        std::unique_ptr<Done> done(watch(job));
        job->Run();
        QTRY_COMPARE(done->count, 2);
        // Gives a surplus third build time to show up. Both inner starts together must lead to one
        // further build, hence 2 and not 3.
        QTest::qWait(50);
        QCOMPARE(builds, 2);
        QCOMPARE(done->pages, 2);
    }

    void aGoneWindowsResultIsDropped() {
        auto *owner = new QObject;
        auto *job = new ReportJob([](platform::Database &, const reports::ReportSettings &, bool) { return pages(1); }, owner);
        job->db = Module1::MyDB;
        int results = 0;
        // Connected without a context object, so the slot itself does not depend on the owner. The
        // count stays 0 only if the job emits nothing.
        QObject::connect(job, &ReportJob::ReportDone, [&] { ++results; });
        job->Run();
        // The job is a child of the owner and is deleted with it, while its queued build is still
        // outstanding.
        delete owner;
        QTest::qWait(50);
        QCOMPARE(results, 0);
    }

    // The preview shows its document after the build, or the failure in place of its message.
    void previewShowsTheReportOrItsFailure_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("fails");
        QTest::newRow("built") << "" << false;
        QTest::newRow("database error") << " WHERE nothing_here = 1" << true;
    }
    void previewShowsTheReportOrItsFailure() {
        QFETCH(QString, filter);
        QFETCH(bool, fails);
        testsupport::DialogCatcher dialogs;
        fixture::contract({{"vID", 1}, {"vbezeichnung", "Rent"}});
        // The filter in SQLFilter goes with this switch. The failing row names a column that does
        // not exist, so the database error text contains "nothing_here".
        PrintingModule::PrintVisibleItems = !filter.isEmpty();
        PrintingModule::SQLFilter = {filter, {}};
        winPrintVertragDetail *preview = winPrintVertragDetail::instance();
        // The window arms a 100 ms timer instead of building at once, which leaves room to replace
        // the builder below before the first run.
        QVERIFY(preview->tmrStartReport->isActive());
        QCOMPARE(preview->tmrStartReport->interval(), 100);
        // The message is on view while the report is built.
        bool messageWhileBuilding = false;
        // Wraps the real builder, so the report itself is unchanged and only the panel's state
        // during the build is noted.
        preview->Thread1->setBuilder(
            [&](platform::Database &db, const reports::ReportSettings &s, bool grid) {
                messageWhileBuilding = preview->cvsMessage->isVisible();
                return mContractDetail::CreateItemReport(db, s, grid);
            });
        QTRY_COMPARE(preview->builds(), 1);
        QTRY_VERIFY(messageWhileBuilding);
        if (fails) {
            QTRY_VERIFY(preview->Label2->toolTip().contains(QStringLiteral("nothing_here")));
            QVERIFY(!preview->ProgressWheel1->isVisible());
            // The failure stays past the done ticks, until the next run.
            QSignalSpy ticks(preview->tmrReportDone, &QTimer::timeout);
            // One tick of the done timer has to pass first, as a handler that hid the message
            // would do so on a tick.
            QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 1, testsupport::WorkTimeoutMs);
            QVERIFY(preview->cvsMessage->isVisible());
            QVERIFY(!preview->ctlViewer->isVisible());
            QCOMPARE(preview->stPage->text(), QStringLiteral("0"));
            QCOMPARE(dialogs.messages.size(), 1);
            QVERIFY(dialogs.messages.first().contains(QStringLiteral("nothing_here")));
        } else {
            QCOMPARE(preview->Label2->text(), PrintingLanguage::langGeneratingReport());
            QTRY_VERIFY_WITH_TIMEOUT(preview->ctlViewer->isVisible(), testsupport::WorkTimeoutMs);
            QVERIFY(!preview->cvsMessage->isVisible());
            QCOMPARE(preview->ctlViewer->PageCount(), 1);
            QCOMPARE(preview->stPage->text(), QStringLiteral("1/1"));
        }
        PrintingModule::SQLFilter.clear();
        QCOMPARE(dialogs.messages.isEmpty(), !fails);
    }

    // A contracts table damaged halfway along makes no report: each preview says so with the
    // damaged file's message, shows no page, and Save PDF, Save HTML and Print say it again and
    // write nothing over an earlier file.
    void aDamagedTableMakesNoReport_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("contract details") << 0;
        QTest::newRow("contract list") << 1;
        QTest::newRow("overview table") << 2;
        QTest::newRow("cost report") << 3;
    }
    void aDamagedTableMakesNoReport() {
        QFETCH(int, kind);
        // Fills the table with 2000 rows so that it spans many database pages, and the damage lies
        // beyond the rows read first.
        QVERIFY(Module1::db().execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
            "INSERT INTO vertrag (vID, vbezeichnung, vnummer, isinactive) SELECT i, "
            "printf('Contract %d with a longer name', i), printf('N-%d', i), 0 FROM n")));
        QVERIFY(testsupport::damageOpenDatabase(QStringLiteral("vertrag")));
        const QString damaged = testsupport::damagedDatabaseMessage();
        const QString folder = testsupport::freshDir(QStringLiteral("damaged"));
        // Known bytes under both target names, so that even a truncated or emptied file shows up
        // in the comparison at the end.
        const QByteArray earlier("an earlier report that stays as it is\n");
        for (const char *name : {"/report.pdf", "/page.html"})
            testsupport::writeFile(folder + QLatin1String(name), earlier);

        testsupport::DialogCatcher dialogs;
        dialogs.fileAnswers = {folder + QStringLiteral("/report.pdf"),
                               folder + QStringLiteral("/page.html")};
        // The casts give the branches one common pointer type, which the conditional operator
        // needs for different window classes.
        ReportPreviewWindow *preview =
            kind == 0   ? static_cast<ReportPreviewWindow *>(winPrintVertragDetail::instance())
            : kind == 1 ? winPrintAllContracts::instance()
            : kind == 2
                ? static_cast<ReportPreviewWindow *>(winPrintAllContractsDetails::instance())
                : winPrintAllContractsReport::instance();
        // Compares the whole list, so the message has to come exactly as expected and once.
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages, QStringList{damaged},
                                  testsupport::WorkTimeoutMs);
        QCOMPARE(preview->stPage->text(), QStringLiteral("0"));
        QVERIFY(!preview->ctlViewer->Document());
        preview->btnSavePDF->click();
        preview->pbSaveHTML->click();
        preview->PushButtonPrint->click();
        // One message from the opening build and one from each of the three buttons.
        QCOMPARE(dialogs.messages, (QStringList{damaged, damaged, damaged, damaged}));
        // The buttons report the damage before a file chooser opens, so the prepared answers stay
        // unused.
        QVERIFY(dialogs.fileRequests.isEmpty());
        for (const char *name : {"/report.pdf", "/page.html"})
            QCOMPARE(testsupport::fileBytes(folder + QLatin1String(name)), earlier);
    }
};

PACTILO_TEST_CLASS(ReportJobTest)
#include "ReportJobTest.moc"
