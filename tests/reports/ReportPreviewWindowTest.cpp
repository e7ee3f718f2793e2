/*
 * Checks the report previews from the outside: buttons are clicked, canvases pressed, and the
 * results read from labels, viewer, saved files and printed PDFs. Most tests open a window and at
 * once swap its builder for one that makes simple numbered pages, then wait until the page label
 * shows the document has arrived. Saving, opening links and printing go through replaceable hooks,
 * so no real dialog, browser or printer is involved. PDF output is read back with the command line
 * tools pdfinfo and pdftotext. Print settings, hooks and window instances are global, which is why
 * setup and cleanup around each test put them back.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QTimer>
#include <QtTest/QtTest>

#include "core/Module1.h"
#include "core/WebLinks.h"
#include "mainwindow/MainMenuBar.h"
#include "mainwindow/WindowMenuItem.h"
#include "mainwindow/WindowState.h"
#include "platform/reportkit/Renderers.h"
#include "platform/reportkit/viewer/ReportViewer.h"
#include "reports/ReportJob.h"
#include "reports/ReportPreviewWindow.h"
#include "reports/ReportPrinting.h"
#include "support/ReportFixture.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

namespace {

// n pages of w × h points, each with its number and, on the first, a name holding markup.
reports::BuildResult pages(int n, double w = 600, double h = 800) {
    // Each page gets its text "Page1", "Page2" and so on at the top left corner, which lets a test
    // recognise pages in extracted PDF or HTML text.
    reports::BuildResult r;
    // One style is shared by all pages of a result. The text items pass a null style of their own.
    auto style = std::make_shared<reportkit::StyleSet>();
    style->TextSize = 14;
    for (int i = 0; i < n; ++i) {
        auto page = std::make_shared<reportkit::Page>(w, h, style);
        page->Append(std::make_shared<reportkit::TextItem>(
            QStringLiteral("Page%1").arg(i + 1), 0, 0, 200, 20, nullptr));
        if (i == 0)
            page->Append(std::make_shared<reportkit::TextItem>(
                QStringLiteral("<b>Rent & Co</b>"), 40, 100, 300, 20, nullptr));
        // The rule spans the full width w, so a page of another size still has a line from edge to
        // edge.
        page->Append(std::make_shared<reportkit::LineItem>(0, 50, w, 50));
        r.pages.push_back(page);
    }
    return r;
}

// Keeps the pointer and reads the number at build time. A test can change its count and press
// Refresh to get a report of another length, and the variable must outlive the window's job.
ReportJob::Builder builder(int *count) {
    return [count](platform::Database &, const reports::ReportSettings &, bool) {
        return pages(*count);
    };
}

// Stands in for the print dialogs. It counts the calls, records what it was offered, and answers
// with what the test has set, while sending the output to a PDF file.
struct FakePrint : reports::PrintDialogs {
    QString file;
    // A from of 0 leaves the printer's range as it is, which prints all pages. Page numbers start
    // at 1.
    int from = 0, to = 0;
    bool setupAnswer = true, printAnswer = true;
    int setups = 0, prints = 0, options = 0, offered = 0;
    QPageLayout setupLayout;  // as the page-setup dialog starts
    bool pageSetup(QPrinter &p) override {
        ++setups;
        // Taken before the lines below change the paper, so it holds what printReport prepared and
        // not what this dialog chose.
        setupLayout = p.pageLayout();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(file);
        // Sets the paper to A4 whatever was proposed. The orientation is not touched, so tests on
        // the printed sheet compare that and leave the paper size to setupLayout.
        p.setPageSize(QPageSize(QPageSize::A4));
        return setupAnswer;
    }
    bool print(QPrinter &p, int count) override {
        ++prints;
        offered = count;
        // Acts like a user who chose a page range. The numbers are passed on unclipped, even
        // beyond the last page, so the cut has to be made by the printing code.
        if (from > 0) {
            p.setPrintRange(QPrinter::PageRange);
            p.setFromTo(from, to);
        }
        return printAnswer;
    }
    void pageOptions(QWidget *) override {
        ++options;
        // Plays the part of someone typing a title, which the next build should pick up from the
        // shared setting.
        PrintingModule::PageTitel = QStringLiteral("Typed title");
    }
};

QString pdfInfo(const QString &file) {
    return testsupport::runProgram(QStringLiteral("pdfinfo"), {file}).text();
}
// Gives -1 when the output has no page count, as for a file that is absent or not a PDF, so a
// comparison with a real count fails.
int pdfPages(const QString &file) {
    const QRegularExpression re(QStringLiteral("Pages:\\s+(\\d+)"));
    const auto m = re.match(pdfInfo(file));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}
// The final "-" makes pdftotext write to standard output instead of to a file beside the PDF.
QString pdfText(const QString &file) {
    return testsupport::runProgram(QStringLiteral("pdftotext"),
                                   {QStringLiteral("-layout"), file, QStringLiteral("-")})
        .text();
}

// The builder is replaced right after opening, before the event loop can run the window's delayed
// first build. Letting events through in between would build the real report. The count is passed
// on as a pointer and must stay alive.
template <class W>
W *openWith(int *count) {
    W *w = W::instance();
    w->Thread1->setBuilder(builder(count));
    return w;
}

// The preview of the kind: 0 the detail, 1 the list, 2 the overview table, 3 the cost report.
ReportPreviewWindow *openKind(int kind, int *count) {
    // The classes differ and instance() belongs to each of them, so the number from the data table
    // is turned into a type here. Any number outside 0 to 2 gives the cost report.
    switch (kind) {
        case 0:
            return openWith<winPrintVertragDetail>(count);
        case 1:
            return openWith<winPrintAllContracts>(count);
        case 2:
            return openWith<winPrintAllContractsDetails>(count);
        default:
            return openWith<winPrintAllContractsReport>(count);
    }
}

// Sends the press without a release, so the canvases have to react to the button going down.
void press(QWidget *canvas) {
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(5, 5));
}

}  // namespace

class ReportPreviewWindowTest : public QObject {
    Q_OBJECT
    QList<QUrl> opened;
    // Shared with the reports code through setPrintDialogs. The test keeps its own pointer to set
    // answers and read the counters afterwards.
    std::shared_ptr<FakePrint> printer;
    // The builders hold the address of this member, so changing it affects the next build of a
    // window that is already open.
    int count = 3;

private Q_SLOTS:
    // Runs once for the whole class, so the tests share one database. A test that depends on its
    // rows makes a fresh one itself.
    void initTestCase() { fixture::freshDatabase(); }
    void init() {
        opened.clear();
        count = 3;
        // Records the address instead of opening it and reports success, so a test can check which
        // files would have been shown and in what order.
        Module1::setUrlOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
        printer = std::make_shared<FakePrint>();
        // A new folder for each test and data row, so a file found there was printed by that run.
        printer->file = testsupport::freshDir(QStringLiteral("print")) + QStringLiteral("/out.pdf");
        reports::setPrintDialogs(printer);
        // Starts each test with all contracts and empty titles, because these settings live
        // outside the windows and outlast them.
        PrintingModule::PrintVisibleItems = false;
        PrintingModule::PageTitel.clear();
        PrintingModule::PageSubTitel.clear();
    }
    void cleanup() {
        // A failed check returns from the test at once, so a reset at the end of the test body
        // would be skipped. Here it happens in either case.
        PrintingModule::PrintUnits = QStringLiteral("mm");
        testsupport::closeAllWindows();
        // Deferred deletions wait for an event loop. Carrying them out now makes sure a closed
        // window is gone before the next test asks for an instance.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The opener captured this test object and the printing hook holds its fake, so both are
        // taken out again.
        Module1::setUrlOpener({});
        reports::setPrintDialogs({});
    }

    void listTitlesFollowTheFilters_data() {
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("partnerSet");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<bool>("personSet");
        QTest::addColumn<QString>("person");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("sub");  // "unchanged" keeps it
        // With visible off, the filters play no part in the titles even though both are set. The
        // subtitle is left without a value, so an earlier one survives.
        QTest::newRow("all contracts") << false << true << "Bank" << true << "Ann"
                                       << "Print: All contracts" << "All contracts" << "unchanged";
        // The names are given but their flags are off: the flags decide, not the text. The
        // subtitle is then set to empty, which differs from leaving it unchanged.
        QTest::newRow("visible, no filter") << true << false << "Alle" << false << "Alle"
                                            << "Print: Selected contracts" << "Category: Food" << "";
        QTest::newRow("person only") << true << false << "" << true << "Ann"
                                     << "Print: Selected contracts" << "Category: Food"
                                     << "Person: Ann";
        QTest::newRow("partner and person")
            << true << true << "Bank & Co" << true << "Ann" << "Print: Selected contracts"
            << "Category: Food" << "Contractor: Bank & Co, Person: Ann";
        // A partner whose name reads like the choice for no filter still counts as one, since
        // partnerSet is on.
        QTest::newRow("a partner named All") << true << true << "All" << false << ""
                                             << "Print: Selected contracts" << "Category: Food"
                                             << "Contractor: All";
    }
    void listTitlesFollowTheFilters() {
        QFETCH(bool, visible);
        QFETCH(bool, partnerSet);
        QFETCH(QString, partner);
        QFETCH(bool, personSet);
        QFETCH(QString, person);
        QFETCH(QString, window);
        QFETCH(QString, page);
        QFETCH(QString, sub);
        reports::ListTitleInput input{visible, QStringLiteral("Food"), partnerSet, partner,
                                      personSet, person};
        const reports::ListTitles titles = reports::listPreviewTitles(input);
        QCOMPARE(titles.windowTitle, window);
        QCOMPARE(titles.pageTitle, page);
        // A missing subtitle means leave the old one, an empty one means clear it. The placeholder
        // keeps the two apart in the comparison.
        QCOMPARE(titles.subTitle.value_or(QStringLiteral("unchanged")), sub);
    }

    // The list preview applies them at opening and on Refresh, and keeps its open flag.
    void listPreviewTitlesItselfAndRefreshes() {
        // Set before the window opens, to show that the title code for all contracts does not
        // overwrite it.
        PrintingModule::PageSubTitel = QStringLiteral("kept");
        auto *w = openWith<winPrintAllContracts>(&count);
        QVERIFY(Module1::winPrintAppContractsVisible);
        QCOMPARE(w->windowTitle(), QStringLiteral("Print: All contracts"));
        QCOMPARE(PrintingModule::PageTitel, QStringLiteral("All contracts"));
        QCOMPARE(PrintingModule::PageSubTitel, QStringLiteral("kept"));
        // isVisibleTo asks whether the control would show along with its window, so the check does
        // not depend on the window being on screen.
        QVERIFY(w->chkShowGrid->isVisibleTo(w));
        QTRY_COMPARE(w->builds(), 1);
        w->PushButton1->click();  // Options keeps the typed title
        QCOMPARE(printer->options, 1);
        QTRY_COMPARE(w->builds(), 2);
        // Options starts a new build with the typed title. The titles are worked out afresh by
        // Refresh, not here, or the text would be lost.
        QCOMPARE(w->Thread1->settings.pageTitle, QStringLiteral("Typed title"));
        // Changed while the window is open: the new choice has no effect until Refresh reads it.
        PrintingModule::PrintVisibleItems = true;
        w->PushButton2->click();
        w->PushButton2->click();  // a second press while armed gives one run
        QCOMPARE(w->windowTitle(), QStringLiteral("Print: Selected contracts"));
        QTRY_COMPARE(w->builds(), 3);
        // Longer than the 100 ms start delay, so a second run from the second press would have
        // been counted by now.
        QTest::qWait(250);
        QCOMPARE(w->builds(), 3);
        QVERIFY(w->Thread1->settings.pageTitle.startsWith(QStringLiteral("Category: ")));
        // This time the subtitle is emptied: the selection has no partner or person filter, and
        // the "kept" text from the opening must not carry over.
        QCOMPARE(w->Thread1->settings.pageSubTitle, QString());
        w->close();
        QVERIFY(!Module1::winPrintAppContractsVisible);
    }

    // Paging, the label, the hover pictures, zoom and Fit through the controls.
    void pagesZoomAndFit() {
        auto *w = openWith<winPrintVertragDetail>(&count);
        QCOMPARE(w->windowTitle(), QStringLiteral("Pactilo - Print: Contracts details"));
        QCOMPARE(PrintingModule::PageSubTitel, QStringLiteral("All contracts"));
        QVERIFY(!w->chkShowGrid->isVisibleTo(w));
        // The label stays empty until a document has arrived, which the tests use as their sign
        // that the first build is through.
        QCOMPARE(w->stPage->text(), QString());
        QCOMPARE(w->LabelScale->text(), QStringLiteral("100%"));
        // The slider runs from 0 to 100 and the scale is its value divided by 50, so the start at
        // 100% is slider value 50.
        QCOMPARE(w->ctlViewer->Scale(), 1.0);
        QTRY_COMPARE_WITH_TIMEOUT(w->stPage->text(), QStringLiteral("1/3"),
                                  testsupport::WorkTimeoutMs);
        QVERIFY(w->ctlViewer->isVisible());
        press(w->cvShowNext);
        QCOMPARE(w->stPage->text(), QStringLiteral("2/3"));
        press(w->cvShowLast);
        QCOMPARE(w->stPage->text(), QStringLiteral("3/3"));
        // At the last page a further step forward changes nothing, and likewise a step back at the
        // first page below.
        press(w->cvShowNext);
        QCOMPARE(w->stPage->text(), QStringLiteral("3/3"));
        press(w->cvShowFirst);
        QCOMPARE(w->stPage->text(), QStringLiteral("1/3"));
        press(w->cvShowPrev);
        QCOMPARE(w->stPage->text(), QStringLiteral("1/3"));

        // The picture on show is compared by its pixels, since the canvas does not tell which
        // picture it holds.
        const QImage normal = w->cvShowNext->pixmap().toImage();
        // Hovering is played with events sent straight to the canvas, so the result does not
        // depend on where the real mouse pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(w->cvShowNext, &enter);
        QVERIFY(w->cvShowNext->pixmap().toImage() != normal);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(w->cvShowNext, &leave);
        QCOMPARE(w->cvShowNext->pixmap().toImage(), normal);

        // Each press takes 5 off the slider. Eleven presses would lead from 50 to -5, so the value
        // has to stop at 0.
        for (int i = 0; i < 11; ++i)
            press(w->cvZoomMinus);
        QCOMPARE(w->Slider1->value(), 0);
        QCOMPARE(w->LabelScale->text(), QStringLiteral("0%"));
        // A value between the steps is not rounded to one: 53 becomes 48.
        w->Slider1->setValue(53);
        press(w->cvZoomMinus);
        QCOMPARE(w->Slider1->value(), 48);
        // The first press goes from 95 to 100 and the second has nowhere left to go.
        w->Slider1->setValue(95);
        press(w->cvZoomPlus);
        press(w->cvZoomPlus);
        QCOMPARE(w->Slider1->value(), 100);
        QCOMPARE(w->LabelScale->text(), QStringLiteral("200%"));
        QCOMPARE(w->ctlViewer->Scale(), 2.0);
        // 55 divided by 50 is a scale of 1.1, shown as 110%. It is also the upper bound for the
        // fitted value below.
        w->Slider1->setValue(55);
        QCOMPARE(w->LabelScale->text(), QStringLiteral("110%"));

        // ReportCreated follows the Fit box here: set while fitting is on, cleared once it is off.
        w->CheckBoxFitPage->click();
        QVERIFY(w->ReportCreated);
        // The slider holds the fitted scale truncated; the viewer keeps the fit or takes the slider's.
        QVERIFY(w->Slider1->value() <= 55);
        // One slider step is a scale of 0.02, so cutting off the fraction loses less than that. A
        // fit of 0.857 would be 42.85 on the slider, held as 42, which is 0.84 and 0.017 away.
        QVERIFY(std::abs(w->Slider1->value() / 50.0 - w->ctlViewer->Scale()) < 0.02 + 1e-9);
        QCOMPARE(w->LabelScale->text(), reports::zoomLabel(w->Slider1->value()));
        const int before = w->Slider1->value();
        // Half the height leaves less room for the page, so with Fit on the slider has to go down
        // by itself.
        w->resize(w->width(), w->height() / 2);
        QTRY_VERIFY(w->Slider1->value() < before);
        QCOMPARE(w->LabelScale->text(), reports::zoomLabel(w->Slider1->value()));
        w->CheckBoxFitPage->click();
        QVERIFY(!w->ReportCreated);
        // With Fit off the viewer follows the slider exactly, and the fraction that was cut off no
        // longer lives on in the viewer.
        QCOMPARE(w->ctlViewer->Scale(), w->Slider1->value() / 50.0);
        const int now = w->Slider1->value();
        w->resize(w->width(), w->height() * 2);
        // A fixed wait, because the point is that nothing happens: with Fit off a larger window
        // must leave the zoom alone.
        QTest::qWait(300);
        QCOMPARE(w->Slider1->value(), now);
    }

    // The first page shows once the document is built, at opening and on Refresh, not with the
    // next tick of the second; the label reads its count then.
    void showsTheDocumentOnceBuilt_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("refresh");
        QTest::newRow("detail, opening") << 0 << false;
        QTest::newRow("list, opening") << 1 << false;
        QTest::newRow("overview table, opening") << 2 << false;
        QTest::newRow("cost report, opening") << 3 << false;
        QTest::newRow("list, refresh") << 1 << true;
        QTest::newRow("cost report, refresh") << 3 << true;
    }
    void showsTheDocumentOnceBuilt() {
        QFETCH(int, kind);
        QFETCH(bool, refresh);
        ReportPreviewWindow *w = openKind(kind, &count);
        // The first document has to be on view before Refresh, so the label of the second build
        // cannot be mistaken for that of the opening.
        if (refresh) {
            QTRY_COMPARE_WITH_TIMEOUT(w->stPage->text(), QStringLiteral("1/3"),
                                      testsupport::WorkTimeoutMs);
            count = 5;
            w->PushButton2->click();
        }
        const QString label = refresh ? QStringLiteral("1/5") : QStringLiteral("1/3");
        // Connected after the window's own handler: the page is on view as that returns.
        bool arrived = false;
        QString shownOnArrival;
        // Qt calls slots in the order they were connected. The window's own handler has therefore
        // run when this one reads the state, and no timer tick can come in between.
        connect(w->Thread1, &ReportJob::ReportDone, w, [&] {
            arrived = true;
            shownOnArrival = QStringLiteral("%1 viewer %2 message %3")
                                 .arg(w->stPage->text())
                                 .arg(w->ctlViewer->isVisible())
                                 .arg(w->cvsMessage->isVisible());
        });
        // Taken before the result arrives, so the later rise shows that the page was really
        // painted and not just marked visible.
        const int paints = w->ctlViewer->paintCount();
        QTRY_VERIFY_WITH_TIMEOUT(arrived, testsupport::WorkTimeoutMs);
        QCOMPARE(shownOnArrival, label + QStringLiteral(" viewer 1 message 0"));
        QTRY_VERIFY_WITH_TIMEOUT(w->ctlViewer->paintCount() > paints, testsupport::WorkTimeoutMs);
    }

    // A shorter re-run keeps the page index: blank page, stale label, no HTML; PDF of the new one.
    void shorterRerunKeepsTheIndex() {
        auto *w = openWith<winPrintAllContractsDetails>(&count);
        QTRY_COMPARE_WITH_TIMEOUT(w->stPage->text(), QStringLiteral("1/3"),
                                  testsupport::WorkTimeoutMs);
        // Moves to page index 2, which the one-page report built next does not have.
        press(w->cvShowLast);
        count = 1;
        w->PushButton2->click();
        QTRY_COMPARE_WITH_TIMEOUT(w->ctlViewer->PageCount(), 1, testsupport::WorkTimeoutMs);
        // The index stays at 2 while the count drops to 1, so the label reads "3/1" and no page
        // lies under the index.
        QTRY_COMPARE_WITH_TIMEOUT(w->stPage->text(), QStringLiteral("3/1"),
                                  testsupport::WorkTimeoutMs);
        const QString dir = testsupport::freshDir(QStringLiteral("stale"));
        testsupport::DialogCatcher dialogs;
        // Answers are used up in order. The PDF can land under its own name only if Save HTML has
        // taken the first one, so the chooser appears there too.
        dialogs.fileAnswers = {dir + QStringLiteral("/page.html"), dir + QStringLiteral("/all.pdf")};
        w->pbSaveHTML->click();
        QVERIFY(!QFile::exists(dir + QStringLiteral("/page.html")));
        w->btnSavePDF->click();
        QCOMPARE(pdfPages(dir + QStringLiteral("/all.pdf")), 1);
        // The one opened file is the PDF. Save HTML found no page at the index and therefore
        // opened nothing.
        QCOMPARE(opened.size(), 1);
        QVERIFY(dialogs.messages.isEmpty());
    }

    // The file is written beside the chosen one, which takes its name only once it is whole.
    void aFailedSaveLeavesTheFileItWouldReplace_data() {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<int>("fault");
        using F = testsupport::FailingTarget::Fault;
        QTest::newRow("PDF, disk full over an earlier file") << true << int(F::DiskFull);
        QTest::newRow("HTML, disk full over an earlier file") << false << int(F::DiskFull);
        QTest::newRow("PDF, folder not there") << true << int(F::MissingFolder);
        QTest::newRow("HTML, the name of a folder") << false << int(F::NameOfAFolder);
    }
    void aFailedSaveLeavesTheFileItWouldReplace() {
        QFETCH(bool, pdf);
        // The data table holds the fault as a plain int and it is cast back here, which spares
        // registering the enum as a metatype.
        QFETCH(int, fault);
        // No window is needed: the save functions are called directly with a document made by
        // hand.
        auto document = std::make_shared<reportkit::Document>();
        for (const reportkit::PagePtr &page : pages(3).pages)
            document->AppendPage(page);
        const testsupport::FailingTarget target(
            testsupport::FailingTarget::Fault(fault),
            pdf ? QStringLiteral("report.pdf") : QStringLiteral("page.html"));
        testsupport::DialogCatcher dialogs;
        dialogs.fileAnswers = {target.path};
        // The save functions take a callable that hands over the document, in place of the
        // document itself.
        const auto held = [&document] {
            return std::shared_ptr<const reportkit::Document>(document);
        };
        // Starts as true, so the check below also fails if target.save does not run the function
        // at all.
        bool saved = true;
        // The save runs inside the target, so the fault holds during the write and the checks
        // afterwards can read the folder normally.
        target.save([&] {
            saved = pdf ? reports::saveReportPdf(held)
                        : reports::saveReportHtml(held, [] { return 0; });
        });
        QVERIFY(!saved);
        // Compares with what was there before, which covers an earlier file as well as a name that
        // had no file.
        QCOMPARE(target.contents(), target.before);
        QVERIFY(opened.isEmpty());
        QCOMPARE(dialogs.messages.size(), 1);
        // The message names the chosen path, so the name of the file written beside it must not
        // appear in its place.
        QVERIFY2(dialogs.messages[0].startsWith(LanguageExport::langExportFileError() + "\n" +
                                                QDir::toNativeSeparators(target.path) + "\n"),
                 qPrintable(dialogs.messages[0]));
        // Only the full disk has a reason text given by the fixture. For the folder faults the
        // check stops at the path.
        if (target.fault == testsupport::FailingTarget::Fault::DiskFull)
            QVERIFY2(dialogs.messages[0].endsWith(testsupport::FailingTarget::diskFullReason()),
                     qPrintable(dialogs.messages[0]));
    }

    // Save PDF writes every page at its size; Save HTML the page on view with its texts as text.
    // Each starts in Documents, then where the last file of its kind went.
    void savesPdfAndHtml() {
        auto *w = openWith<winPrintAllContractsReport>(&count);
        QCOMPARE(w->windowTitle(), QStringLiteral("Pactilo - Print: All contracts"));
        // The expected start folder for both kinds of file as long as none has been chosen.
        const QString documents = testsupport::documentsDir();
        testsupport::DialogCatcher dialogs;
        const QString dir = testsupport::freshDir(QStringLiteral("save"));
        // Before the first report: the chooser still comes, nothing is written.
        dialogs.fileAnswers = {dir + QStringLiteral("/early.pdf")};
        // Clicked before the event loop has run the first build, so the window has no document
        // yet.
        w->btnSavePDF->click();
        QCOMPARE(dialogs.fileRequests.size(), 1);
        QCOMPARE(dialogs.fileRequests[0].start, documents + QStringLiteral("/test.pdf"));
        // The chooser adds no name filter and no suffix, which is why a name typed without an
        // extension is kept as it is further down.
        QVERIFY(dialogs.fileRequests[0].nameFilters.isEmpty());
        QVERIFY(dialogs.fileRequests[0].defaultSuffix.isEmpty());
        QVERIFY(!QFile::exists(dir + QStringLiteral("/early.pdf")));

        QTRY_COMPARE_WITH_TIMEOUT(w->stPage->text(), QStringLiteral("1/3"),
                                  testsupport::WorkTimeoutMs);
        // Set to values unlike the defaults, so the last checks can tell whether saving disturbed
        // the zoom.
        w->Slider1->setValue(75);
        press(w->cvShowNext);
        dialogs.fileAnswers = {dir + QStringLiteral("/report"), dir + QStringLiteral("/page.html")};
        w->btnSavePDF->click();
        // The start folder has moved on although the early choice wrote no file: choosing is what
        // counts.
        QCOMPARE(dialogs.fileRequests[1].start, dir + QStringLiteral("/test.pdf"));
        const QString pdf = dir + QStringLiteral("/report");  // kept without an extension
        QCOMPARE(pdfPages(pdf), 3);
        // pdfinfo gives the size in points. It has to be the page's own 600 by 800, not affected
        // by the zoom of 75.
        QVERIFY(pdfInfo(pdf).contains(QStringLiteral("600 x 800 pts")));
        const QString text = pdfText(pdf);
        // Shows the order of the pages in the file. A missing "Page1" would give -1 and pass here,
        // but the page count above and the text check below also bear on the first page.
        QVERIFY(text.indexOf(QStringLiteral("Page1")) < text.indexOf(QStringLiteral("Page3")));
        QVERIFY(text.contains(QStringLiteral("<b>Rent & Co</b>")));
        w->pbSaveHTML->click();
        // The HTML chooser still starts in Documents, since the PDF saves moved only their own
        // folder.
        QCOMPARE(dialogs.fileRequests.last().start, documents + QStringLiteral("/test.html"));
        QFile html(dir + QStringLiteral("/page.html"));
        QVERIFY(html.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(html.readAll());
        // Save HTML writes the page on view, here the second after one step forward, and no other.
        QVERIFY(page.contains(QStringLiteral("Page2")));
        QVERIFY(!page.contains(QStringLiteral("Page1")));
        // The whole list is compared, so the early attempt without a document must have opened
        // nothing.
        QCOMPARE(opened, (QList<QUrl>{QUrl::fromLocalFile(pdf), QUrl::fromLocalFile(html.fileName())}));

        // Page 1 holds the markup name: it stays text.
        press(w->cvShowFirst);
        dialogs.fileAnswers = {dir + QStringLiteral("/first.html")};
        w->pbSaveHTML->click();
        QCOMPARE(dialogs.fileRequests.last().start, dir + QStringLiteral("/test.html"));
        QFile first(dir + QStringLiteral("/first.html"));
        QVERIFY(first.open(QIODevice::ReadOnly));
        const QString firstPage = QString::fromUtf8(first.readAll());
        // The special characters arrive escaped, so a browser shows the name as typed. The next
        // check makes sure no raw tag got in by another way.
        QVERIFY(firstPage.contains(QStringLiteral("&lt;b&gt;Rent &amp; Co&lt;/b&gt;")));
        QVERIFY(!firstPage.contains(QStringLiteral("<b>")));

        // A folder that does not exist: the message, nothing opened.
        opened.clear();
        dialogs.fileAnswers = {dir + QStringLiteral("/missing/x.pdf"),
                               dir + QStringLiteral("/missing/x.html")};
        // Both kinds fail with a message of their own, and the choosers still appear as before.
        w->btnSavePDF->click();
        w->pbSaveHTML->click();
        QCOMPARE(dialogs.messages.size(), 2);
        QVERIFY(dialogs.messages[0].startsWith(LanguageExport::langExportFileError()));
        QVERIFY(opened.isEmpty());
        // Cancelled: nothing at all.
        w->btnSavePDF->click();
        // The prepared answers are used up, so this click counts as a cancelled chooser: no
        // further message beyond the two above.
        QCOMPARE(dialogs.messages.size(), 2);
        QVERIFY(opened.isEmpty());
        // After all saves and failures the view is where the user left it: first page, zoom value
        // 75.
        QCOMPARE(w->ctlViewer->CurrentPage(), 0);
        QCOMPARE(w->Slider1->value(), 75);
    }

    // Print through the seam to a PDF printer: the range, one sheet per page.
    void printsTheChosenRange_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("printed");
        QTest::newRow("all") << 0 << 0 << QStringList{"Page1", "Page2", "Page3", "Page4", "Page5"};
        QTest::newRow("2 to 3") << 2 << 3 << QStringList{"Page2", "Page3"};
        // A range past the end is cut at the last page: 4 to 9 of five pages prints 4 and 5.
        QTest::newRow("4 to 9") << 4 << 9 << QStringList{"Page4", "Page5"};
        // A range wholly past the end prints nothing, and no output file may be created.
        QTest::newRow("6 to 9") << 6 << 9 << QStringList{};
    }
    void printsTheChosenRange() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, printed);
        // Set before the window opens, since its first build reads the number.
        count = 5;
        auto *w = openWith<winPrintAllContracts>(&count);
        w->PushButtonPrint->click();  // nothing yet to print: no dialog
        QCOMPARE(printer->setups, 0);
        QTRY_COMPARE_WITH_TIMEOUT(w->stPage->text(), QStringLiteral("1/5"),
                                  testsupport::WorkTimeoutMs);
        printer->from = from;
        printer->to = to;
        w->PushButtonPrint->click();
        // The print dialog is offered the number of pages in the document, independent of the
        // range chosen in it.
        QCOMPARE(printer->offered, 5);
        // Leaves early because there is no PDF to read back in this case.
        if (printed.isEmpty()) {
            QVERIFY(!QFile::exists(printer->file));
            return;
        }
        QCOMPARE(pdfPages(printer->file), printed.size());
        const QString text = pdfText(printer->file);
        // Goes through all five names, so a page too many is noticed as well as one missing.
        for (int i = 1; i <= 5; ++i) {
            const QString name = QStringLiteral("Page%1").arg(i);
            QCOMPARE(text.contains(name), printed.contains(name));
        }
    }

    // Page setup starts with the paper and orientation of the first page: accepted as it comes,
    // a landscape report prints on landscape sheets.
    void pageSetupStartsLikeTheFirstPage_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("paper");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("table report, A4 landscape")
            << 841.698 << 595.14 << int(QPageSize::A4) << true;
        QTest::newRow("detail report, Letter") << 612.0 << 792.0 << int(QPageSize::Letter) << false;
        // A size that matches no known paper is proposed as custom. It counts as landscape because
        // it is wider than tall.
        QTest::newRow("a wide size of its own") << 700.0 << 500.0 << int(QPageSize::Custom) << true;
    }
    void pageSetupStartsLikeTheFirstPage() {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(int, paper);
        QFETCH(bool, landscape);
        // Two pages of different size, to show which of them decides. In the first row they differ
        // in orientation too.
        reportkit::Document doc;
        doc.AppendPage(pages(1, width, height).pages.front());
        doc.AppendPage(pages(1, 600, 800).pages.front());  // only the first page counts
        // Called directly, without a preview. The fake accepts both dialogs and leaves the range
        // open, so everything is printed.
        reports::printReport(std::make_shared<const reportkit::Document>(doc));
        QCOMPARE(printer->setups, 1);
        QCOMPARE(int(printer->setupLayout.pageSize().id()), paper);
        QCOMPARE(printer->setupLayout.orientation() == QPageLayout::Landscape, landscape);
        // fullRect takes the orientation into account. Rounding to whole points lets 841.698 by
        // 595.14 match the standard A4 size of 842 by 595.
        QCOMPARE(printer->setupLayout.fullRect(QPageLayout::Point).size().toSize(),
                 QSizeF(width, height).toSize());
        const QRegularExpression size(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
        const QRegularExpressionMatch sheet = size.match(pdfInfo(printer->file));
        QVERIFY(sheet.hasMatch());
        // Only the longer side is compared, because the fake dialog has switched the paper to A4
        // by then.
        QCOMPARE(sheet.captured(1).toDouble() > sheet.captured(2).toDouble(), landscape);
    }

    // Each report is saved and printed on the paper the print settings chose: DIN A4 with their
    // unit "mm", US Letter with "inch"; the tables on its long side, the details upright.
    void reportsTakeThePaperChosen_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("units");
        QTest::addColumn<int>("paper");
        QTest::addColumn<bool>("landscape");
        // The unit text is what selects the paper, so each report kind is run with both units or
        // with the one that differs from the default.
        QTest::newRow("details, DIN A4") << 0 << "mm" << int(QPageSize::A4) << false;
        QTest::newRow("details, US Letter") << 0 << "inch" << int(QPageSize::Letter) << false;
        QTest::newRow("list, DIN A4") << 1 << "mm" << int(QPageSize::A4) << true;
        QTest::newRow("list, US Letter") << 1 << "inch" << int(QPageSize::Letter) << true;
        QTest::newRow("cost report, US Letter") << 3 << "inch" << int(QPageSize::Letter) << true;
    }
    void reportsTakeThePaperChosen() {
        QFETCH(int, kind);
        QFETCH(QString, units);
        QFETCH(int, paper);
        QFETCH(bool, landscape);
        // A database of its own with a single contract, so every report in the table comes to one
        // page and the label to "1/1".
        fixture::freshDatabase();
        fixture::contract({{"vID", 1},
                           {"vbezeichnung", "Miete"},
                           {"beitrag", "500"},
                           {"zahlungsweise", "Month"},
                           {"vtype", "Ausgaben"}});
        PrintingModule::PrintUnits = units;
        ReportPreviewWindow *w = nullptr;
        if (kind == 0)
            w = winPrintVertragDetail::instance();
        else if (kind == 1)
            w = winPrintAllContracts::instance();
        else
            w = winPrintAllContractsReport::instance();
        QTRY_COMPARE_WITH_TIMEOUT(w->stPage->text(), QStringLiteral("1/1"),
                                  testsupport::WorkTimeoutMs);
        const QString pdf =
            testsupport::freshDir(QStringLiteral("paper")) + QStringLiteral("/r.pdf");
        testsupport::DialogCatcher dialogs;
        dialogs.fileAnswers = {pdf};
        w->btnSavePDF->click();
        // The paper's size in points, upright: the shorter side is the width.
        const QSizeF size = QPageSize(QPageSize::PageSizeId(paper)).size(QPageSize::Point);
        const QRegularExpression sheet(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
        const QRegularExpressionMatch saved = sheet.match(pdfInfo(pdf));
        QVERIFY2(saved.hasMatch(), qPrintable(pdfInfo(pdf)));
        const QSizeF page(saved.captured(1).toDouble(), saved.captured(2).toDouble());
        // A landscape sheet is the same paper with its sides swapped, for example Letter as 792 by
        // 612.
        const QSizeF expected = landscape ? size.transposed() : size;
        // One point of tolerance covers the rounding between the report's own measures and those
        // of QPageSize.
        QVERIFY2(qAbs(page.width() - expected.width()) < 1 &&
                     qAbs(page.height() - expected.height()) < 1,
                 qPrintable(pdfInfo(pdf)));
        w->PushButtonPrint->click();
        // Saving must not have opened the page setup, so the count is 1 after this one print.
        QCOMPARE(printer->setups, 1);
        QCOMPARE(int(printer->setupLayout.pageSize().id()), paper);
        QCOMPARE(printer->setupLayout.orientation() == QPageLayout::Landscape, landscape);
        PrintingModule::PrintUnits = QStringLiteral("mm");
    }

    void printCancelledPrintsNothing() {
        auto *w = openWith<winPrintVertragDetail>(&count);
        QTRY_COMPARE_WITH_TIMEOUT(w->stPage->text(), QStringLiteral("1/3"),
                                  testsupport::WorkTimeoutMs);
        // First the page setup is refused, which has to end the job before the print dialog is
        // reached.
        printer->setupAnswer = false;
        w->PushButtonPrint->click();
        QCOMPARE(printer->prints, 0);
        printer->setupAnswer = true;
        // Now the setup is accepted and the print dialog refused, so a file still must not appear.
        printer->printAnswer = false;
        w->PushButtonPrint->click();
        QCOMPARE(printer->prints, 1);
        QVERIFY(!QFile::exists(printer->file));
    }

    // Each page is fitted into the printable area from its corner: nothing in the margins.
    void printFitsThePrintableArea() {
        // Two pages, so the last check also shows that each one gets a sheet of its own.
        const reports::BuildResult built = pages(2, 600, 800);
        reportkit::Document doc;
        for (const auto &p : built.pages)
            doc.AppendPage(p);
        // Calls the drawing function with a printer set up here, which makes the paper and margins
        // known numbers.
        QPrinter p(QPrinter::HighResolution);
        p.setResolution(300);
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(printer->file);
        p.setPageSize(QPageSize(QPageSize::A4));
        // 36 points are half an inch on each side. A4 is about 595 by 842 points, so 523 by 770
        // remain.
        p.setPageMargins(QMarginsF(36, 36, 36, 36), QPageLayout::Point);
        // The range is given as page indexes from 0. The end of 5 lies beyond the two pages, and
        // the return value is the number printed.
        QCOMPARE(reports::printDocument(doc, p, 0, 5), 2);
        // With -bbox pdftotext gives each word with its position in points, measured from the top
        // left corner of the sheet.
        const QString boxes =
            testsupport::runProgram(QStringLiteral("pdftotext"),
                                    {QStringLiteral("-bbox"), printer->file, QStringLiteral("-")})
                .text();
        const QRegularExpression word(
            QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">Page1<"));
        const auto m = word.match(boxes);
        QVERIFY2(m.hasMatch(), qPrintable(boxes.left(400)));
        // A4 less the margins is 523 × 770 points: the 600 × 800 page is scaled by 523/600.
        QVERIFY(m.captured(1).toDouble() >= 35.5);
        // "Page1" stands at x 0 of its page, so on paper it begins at the margin of 36. Without
        // the margin it would be near 0, and with the margin counted twice near 72.
        QVERIFY(m.captured(1).toDouble() < 40);
        QVERIFY(m.captured(2).toDouble() >= 35.5);
        QCOMPARE(pdfPages(printer->file), 2);
    }

    // The detail and list previews keep their frame under one key; each is in the Window menu.
    void frameAndWindowMenu() {
        auto *detail = openWith<winPrintVertragDetail>(&count);
        // A newly opened window is added at the end of the Window menu under its own title.
        QCOMPARE(MainMenuBar::instance()->windowEntries().last()->text(), detail->windowTitle());
        detail->resize(900, 640);
        // Stores the frame under the given key. The list preview opened below has to find this
        // size under the same key.
        WindowState::save(detail, LanguageModule::langWindowTitle());
        detail->close();
        // The entries are looked at only after the deferred deletions, so what belongs to the
        // closed window has had its chance to go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (WindowMenuItem *entry : MainMenuBar::instance()->windowEntries())
            QVERIFY(entry->text() != QStringLiteral("Pactilo - Print: Contracts details"));
        auto *list = openWith<winPrintAllContracts>(&count);
        // The list preview has not been resized by the test, so this size can only come from the
        // frame the detail preview left.
        QCOMPARE(list->size(), QSize(900, 640));
        auto *overview = openWith<winPrintAllContractsDetails>(&count);
        // The overview preview does not share that key, so the stored size must not reach it.
        QVERIFY(overview->size() != QSize(900, 640));
        QCOMPARE(MainMenuBar::instance()->windowEntries().last()->text(),
                 QStringLiteral("Pactilo - Print: All contracts"));
        // The overview preview's sort popup: thirteen names, hidden, no effect.
        QCOMPARE(overview->pmSort->count(), 13);
        QCOMPARE(overview->pmSort->currentIndex(), 0);
        QVERIFY(!overview->pmSort->isVisibleTo(overview));
        // The zoom control sits directly in the content area and not in a nested container.
        QCOMPARE(overview->cvZoomMinus->parentWidget(), overview->centralWidget());
        // Shown again: only brought to the front.
        const int entries = MainMenuBar::instance()->windowEntries().size();
        // A second call gives back the same window, and the number of menu entries shows that it
        // was not registered twice.
        QCOMPARE(winPrintAllContractsDetails::instance(), overview);
        QCOMPARE(MainMenuBar::instance()->windowEntries().size(), entries);
    }

    // The done tick repaints no viewer while nothing shown has changed.
    void idleTicksPaintNothing() {
        auto *w = openWith<winPrintAllContracts>(&count);
        QTRY_COMPARE_WITH_TIMEOUT(w->stPage->text(), QStringLiteral("1/3"),
                                  testsupport::WorkTimeoutMs);
        // By the first tick the first page's paint, asked for before, is behind; two more pass.
        QSignalSpy ticks(w->tmrReportDone, &QTimer::timeout);
        QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 1, testsupport::WorkTimeoutMs);
        const int paints = w->ctlViewer->paintCount();
        // Ticks one to three lie between the two readings of the paint count, with nothing changed
        // on view.
        QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 3, testsupport::WorkTimeoutMs);
        QCOMPARE(w->ctlViewer->paintCount(), paints);
        // The counterpart: a change of page must raise the count, or the check above would also
        // pass with a counter that stands still.
        press(w->cvShowNext);
        QTRY_VERIFY(w->ctlViewer->paintCount() > paints);
    }

    // The panel is centred in the content area at each start, and holds its whole message: in
    // the desktop's font the 16-point bold text is wider than the panel's 224 points.
    void messageIsCentred() {
        QFile::remove(WindowState::StateFilePath());  // no kept frame: the window's own size
        // The long message of the panel is measured on a window at its default size, which the
        // expected numbers below rely on.
        auto *w = openWith<winPrintAllContractsReport>(&count);
        QWidget *content = w->centralWidget();
        // The panel is placed at the start of a run, so its position is read only after the first
        // build has begun.
        QTRY_COMPARE(w->builds(), 1);
        QCOMPARE(content->size(), QSize(959, 750));
        const QSize panel = w->cvsMessage->size();
        // These are the least measures. A wider font may make the panel grow, so its real size is
        // used in the sums that follow.
        QVERIFY(panel.width() >= 224 && panel.height() >= 83);
        // Half of what is left over goes on each side in whole pixels. A panel 224 wide would
        // stand at (959 - 224) / 2 = 367.
        QCOMPARE(w->cvsMessage->pos(),
                 QPoint((959 - panel.width()) / 2, (750 - panel.height()) / 2));
        const QFontMetrics metrics(w->Label2->font());
        // Text wider than its label would be cut off, so the width is compared with what the
        // label's own font needs.
        QVERIFY2(w->Label2->width() >= metrics.horizontalAdvance(w->Label2->text()),
                 qPrintable(QString::number(w->Label2->width())));
        QVERIFY(w->Label2->height() >= metrics.height());
        // The progress bar is centred in the panel. Two pixels are allowed for integer halves in
        // the two centres.
        QVERIFY(qAbs(w->ProgressWheel1->geometry().center().x() - panel.width() / 2) <= 2);
    }

    // Centred over the window in front, yet never pushed off the screen by a front window at
    // its corner or far edge, nor larger than the screen.
    void staysOnTheScreen_data() {
        QTest::addColumn<QString>("corner");
        QTest::addColumn<bool>("detail");
        QTest::newRow("top left") << QStringLiteral("top left") << false;
        QTest::newRow("bottom right") << QStringLiteral("bottom right") << false;
        QTest::newRow("detail, taller than the screen") << QStringLiteral("top left") << true;
    }
    void staysOnTheScreen() {
        QFETCH(QString, corner);
        QFETCH(bool, detail);
        QFile::remove(WindowState::StateFilePath());
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget front;
        front.resize(300, 200);
        // The right and bottom of a QRect are its last pixels, so a window of 300 by 200 reaches
        // them from 299 and 199 further back.
        front.move(corner == QLatin1String("top left") ? area.topLeft()
                                                       : area.bottomRight() - QPoint(299, 199));
        front.show();
        front.activateWindow();
        // The preview is placed over the window in front, so this one has to be active before the
        // preview opens. Otherwise the corner would have no influence.
        QVERIFY(QTest::qWaitForWindowActive(&front));
        QWidget *w = detail ? static_cast<QWidget *>(openWith<winPrintVertragDetail>(&count))
                            : openWith<winPrintAllContractsReport>(&count);
        // Position and size together: a window that begins on the screen but reaches past its edge
        // fails as well.
        const QRect placed(w->pos(), w->size());
        QVERIFY2(area.contains(placed), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                                       .arg(placed.left())
                                                       .arg(placed.top())
                                                       .arg(placed.width())
                                                       .arg(placed.height())
                                                       .arg(area.width())
                                                       .arg(area.height())));
    }

    // Pictures to look at, only when a folder is named for them.
    void screenshotsWhenAsked() {
        // Skipped unless the environment variable is set. It checks nothing by itself and takes
        // several seconds of fixed waiting.
        const QString dir = qEnvironmentVariable("PACTILO_SHOTS");
        if (dir.isEmpty())
            QSKIP("PACTILO_SHOTS names no folder");
        QFile::remove(WindowState::StateFilePath());
        // Forty contracts give the list enough rows to judge its look, and the first name carries
        // markup to be seen as plain text.
        for (int i = 1; i <= 40; ++i)
            fixture::contract({{"vID", i},
                               {"vbezeichnung", i == 1 ? QStringLiteral("Rent & Co <b>") : QStringLiteral("Contract %1").arg(i)},
                               {"beitrag", "19.99"},
                               {"zahlungsweise", "Month"}});
        for (bool dark : {false, true}) {
            // The palette is set before the windows are opened, so they are built in the dark
            // colours from the start.
            if (dark) {
                QPalette palette;
                palette.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
                palette.setColor(QPalette::WindowText, Qt::white);
                palette.setColor(QPalette::Button, QColor(0x40, 0x40, 0x40));
                palette.setColor(QPalette::ButtonText, Qt::white);
                QApplication::setPalette(palette);
            }
            const QString look = dark ? QStringLiteral("dark") : QStringLiteral("light");
            auto *list = winPrintAllContracts::instance();
            list->chkShowGrid->click();
            // Leaves time for the build and for the first paint before the picture is taken.
            QTest::qWait(2500);
            list->grab().save(dir + QStringLiteral("/list-100-") + look + QStringLiteral(".png"));
            list->CheckBoxFitPage->click();
            // A shorter wait is enough after Fit, which rescales the document already on view.
            QTest::qWait(300);
            list->grab().save(dir + QStringLiteral("/list-fit-") + look + QStringLiteral(".png"));
            auto *detail = winPrintVertragDetail::instance();
            QTest::qWait(2500);
            detail->grab().save(dir + QStringLiteral("/detail-100-") + look + QStringLiteral(".png"));
            detail->CheckBoxFitPage->click();
            QTest::qWait(300);
            detail->grab().save(dir + QStringLiteral("/detail-fit-") + look + QStringLiteral(".png"));
            auto *overview = winPrintAllContractsDetails::instance();
            QTest::qWait(2500);
            overview->grab().save(dir + QStringLiteral("/overview-") + look + QStringLiteral(".png"));
            // The saved files do not depend on the window colours, so they are written in the
            // light pass alone.
            if (!dark) {
                testsupport::DialogCatcher dialogs;
                dialogs.fileAnswers = {dir + QStringLiteral("/list.pdf"), dir + QStringLiteral("/list.html")};
                list->btnSavePDF->click();
                list->pbSaveHTML->click();
            }
            testsupport::closeAllWindows();
            // Removes the windows fully, so instance() in the next pass makes new ones under the
            // other palette.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // A default palette takes back the dark colours for whatever runs later in the same
        // process.
        QApplication::setPalette(QPalette());
    }
};

PACTILO_TEST_CLASS(ReportPreviewWindowTest)
#include "ReportPreviewWindowTest.moc"
