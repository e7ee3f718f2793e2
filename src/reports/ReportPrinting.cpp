/*
 * Prints a report document and saves it as PDF or HTML for the preview windows. Printing goes
 * through the function table of PrintModule, which makes and deletes the printer, and through a
 * replaceable set of dialogs kept in one shared slot; page setup and the print dialog work on the
 * same printer before printDocument draws the chosen pages. Both save functions ask for a path
 * first, fetch the document only then, render it at scale 1 and end in showWrittenFile, which
 * opens the file or reports the failure.
 */
#include "reports/ReportPrinting.h"

#include "settings/WOptions.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <memory>

#include "controls/LongWorkDialog.h"
#include "core/Dialogs.h"
#include "core/Module1.h"
#include "core/WebLinks.h"
#include "platform/LongWork.h"
#include "platform/reportkit/Renderers.h"
#include "reports/PrintModule.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace reports {

namespace {
constexpr int MaxPrintResolution = 300;

// Returned by reference so that setPrintDialogs can swap the set in place; the real dialogs are
// made at the first use.
std::shared_ptr<PrintDialogs> &dialogsSlot() {
    static std::shared_ptr<PrintDialogs> dialogs = std::make_shared<PrintDialogs>();
    return dialogs;
}

// The file the user names in the save chooser, "" when cancelled. No filter, no suffix: the
// name is kept as typed.
QString chooseReportFile(const QString &proposed, Dialogs::SaveKind kind) {
    Dialogs::FileRequest request;
    request.kind = Dialogs::FileRequest::Kind::Save;
    request.start = proposed;
    request.saves = kind;
    return Dialogs::chooseFile(request);
}

}  // namespace

bool showWrittenFile(const QString &path, bool written, const QString &error, bool cancelled) {
    if (written) {
        Module1::OpenOwnFile(path);
        return true;
    }
    if (!cancelled)
        Dialogs::showMessage(Texts::withFile(LanguageExport::langExportFileError(), path, error));
    return false;
}

bool PrintDialogs::pageSetup(QPrinter &printer) {
    // functions() can return null; the answer is then false, the same as a cancel.
    const PrintFunctions *printing = PrintModule::functions();
    return printing && printing->pageSetupDialog(printer);
}

bool PrintDialogs::print(QPrinter &printer, int pageCount) {
    const PrintFunctions *printing = PrintModule::functions();
    return printing && printing->printDialog(printer, pageCount);
}

void PrintDialogs::pageOptions(QWidget *parent) {
    WOptions::instance(parent)->exec();
}

void setPrintDialogs(std::shared_ptr<PrintDialogs> dialogs) {
    // The old set is destroyed here unless someone else still shares it, so a reference from
    // printDialogs() must not be kept across this call.
    dialogsSlot() = dialogs ? std::move(dialogs) : std::make_shared<PrintDialogs>();
}

PrintDialogs &printDialogs() {
    return *dialogsSlot();
}

int printDocument(const reportkit::Document &document, QPrinter &printer, int first, int last) {
    // With 3 pages, a request for 1 .. 9 becomes 1 .. 2, and one that starts at 5 draws nothing.
    // The clamp also keeps i within the document, which the unchecked dereference of Page(i) below
    // relies on.
    first = std::max(first, 0);
    last = std::min(last, document.PageCount() - 1);
    if (first > last)
        return 0;
    const PrintFunctions *printing = PrintModule::functions();
    if (!printing)
        return -1;
    QPainter painter;
    if (!painter.begin(&printer))
        return -1;
    // The painter's origin is the printable area's corner: nothing falls into the margins.
    const QRectF area = printing->printableArea(printer);
    int drawn = 0;
    const reportkit::TextMeasure measure;
    for (int i = first; i <= last; ++i) {
        const reportkit::PagePtr page = *document.Page(i);
        reportkit::View view;
        view.ViewWidth = int(area.width());
        view.ViewHeight = int(area.height());
        // The smaller ratio fits both directions: a page of 600 by 800 on an area of 1200 by 1500
        // gives 2.0 and 1.875, so 1.875 is used and the page comes out 1125 wide.
        view.Scale = std::min(area.width() / page->Width(), area.height() / page->Height());
        reportkit::GraphicsRenderer renderer(painter);
        page->Render(renderer, view, measure);
        ++drawn;
        // Only between pages, so the last one is not followed by an empty sheet.
        if (i < last)
            printing->newPage(printer);
    }
    painter.end();
    return drawn;
}

void printReport(const std::shared_ptr<const reportkit::Document> &document) {
    if (!document || document->PageCount() == 0)
        return;
    const PrintFunctions *printing = PrintModule::functions();
    if (!printing)
        return;
    // The printer goes back to the module that made it; the unique_ptr sees to that on each return
    // below, a cancelled dialog included.
    const std::unique_ptr<QPrinter, void (*)(QPrinter *)> made(
        printing->makePrinter(MaxPrintResolution), printing->deletePrinter);
    QPrinter &printer = *made;
    // Page setup starts as the report's first page is laid out: accepted as it comes, a
    // landscape report prints at full size.
    const reportkit::PagePtr firstPage = *document->Page(0);
    const double width = firstPage->Width();
    const double height = firstPage->Height();
    // The size is given upright and the orientation apart: a page of 842 by 595 is passed as 595
    // by 842 with Landscape.
    printing->setPage(printer,
                      QPageSize(QSizeF(std::min(width, height), std::max(width, height)),
                                QPageSize::Point, QString(), QPageSize::FuzzyMatch),
                      width > height ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!printDialogs().pageSetup(printer))
        return;
    if (!printDialogs().print(printer, document->PageCount()))
        return;
    // 0 for both means every page.
    const int from = printing->fromPage(printer);
    const int to = printing->toPage(printer);
    // The printer counts pages from 1, printDocument from 0: a range of 2 .. 4 is drawn as 1 .. 3.
    const int first = from > 0 ? from : 1;
    const int last = to > 0 ? to : document->PageCount();
    printDocument(*document, printer, first - 1, last - 1);
}

bool saveReportPdf(const std::function<std::shared_ptr<const reportkit::Document>()> &document,
                   QWidget *parent) {
    const QString path = chooseReportFile(QStringLiteral("test.pdf"), Dialogs::SaveKind::Pdf);
    if (path.isEmpty())
        return false;
    const std::shared_ptr<const reportkit::Document> d = document();
    if (!d || d->PageCount() == 0)
        return false;
    platform::LongWork work(QFileInfo(path).fileName());
    work.setText(LanguageExport::langSavingPage(), d->PageCount());
    // Both are filled through the lambda's references and read after runOnWorker, so that call
    // must not return before the rendering has ended.
    bool written = false;
    QString error;
    // A built document is never changed: the worker renders it while the viewer shows it.
    LongWorkDialog::runOnWorker(work, parent, [&] {
        reportkit::View view;
        view.Scale = 1.0;
        reportkit::PdfRenderer renderer(path);
        written = d->Render(renderer, view, &work);
        // Taken inside the lambda because the renderer ends with it.
        error = renderer.errorString();
    });
    // The cancel state goes along so that a file left unwritten by a cancel brings no error
    // message.
    return showWrittenFile(path, written, error, work.cancelled());
}

bool saveReportHtml(const std::function<std::shared_ptr<const reportkit::Document>()> &document,
                    const std::function<int()> &pageIndex) {
    const QString path = chooseReportFile(QStringLiteral("test.html"), Dialogs::SaveKind::Html);
    if (path.isEmpty())
        return false;
    // Fetched before pageIndex is asked, so the index is the one that holds once the document is
    // at hand.
    const std::shared_ptr<const reportkit::Document> d = document();
    if (!d)
        return false;
    // A page index beyond a shorter document writes nothing.
    const std::optional<reportkit::PagePtr> page = d->Page(pageIndex());
    if (!page)
        return false;
    reportkit::View view;
    view.ViewWidth = int((*page)->Width());
    view.ViewHeight = int((*page)->Height());
    view.Scale = 1.0;
    reportkit::HtmlRenderer renderer(path);
    const bool written = (*page)->Render(renderer, view);
    return showWrittenFile(path, written, renderer.errorString());
}

}  // namespace reports
