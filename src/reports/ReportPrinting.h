#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "platform/reportkit/ReportKit.h"

class QPrinter;
class QWidget;

namespace reports {

// The dialogs of printing and of the page options; tests put answers of their own in place.
class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // The page-setup dialog; false when cancelled.
    virtual bool pageSetup(QPrinter &printer);
    // The print dialog with a page range of 1 .. pageCount; false when cancelled.
    virtual bool print(QPrinter &printer, int pageCount);
    // The page-options dialog, shown modally.
    virtual void pageOptions(QWidget *parent);
};

// The dialogs in use; an empty pointer restores the real ones.
void setPrintDialogs(std::shared_ptr<PrintDialogs> dialogs);
PrintDialogs &printDialogs();

// Draws the pages first .. last (0-based, last clamped to the document) onto the printer, one
// page per sheet, each fitted by one factor into the printable area from its top-left corner.
// The number of pages drawn; -1 when the printer could not be started.
int printDocument(const reportkit::Document &document, QPrinter &printer, int first, int last);

// The Print button of the previews: nothing without pages; page setup, print dialog, then the
// chosen range.
void printReport(const std::shared_ptr<const reportkit::Document> &document);

// The end of a file written for the user: a written one is opened, one that a cancel kept from
// its name says nothing, any other failure is shown with the file's path and why. True when
// written.
bool showWrittenFile(const QString &path, bool written, const QString &error,
                     bool cancelled = false);

// Save PDF and Save HTML of the previews: the save chooser first, then the document (the whole
// one, or the page at pageIndex for HTML) written at scale 1 and opened. A write that fails is
// shown in a message box and nothing is opened. True when a file was written.
// The PDF is written on a worker while the windows stay alive; a long one shows its pages in a
// progress dialog over the parent, and Cancel leaves no file and the one it would replace as it
// was.
bool saveReportPdf(const std::function<std::shared_ptr<const reportkit::Document>()> &document,
                   QWidget *parent = nullptr);
bool saveReportHtml(const std::function<std::shared_ptr<const reportkit::Document>()> &document,
                    const std::function<int()> &pageIndex);

}  // namespace reports
