/*
 * Offers Qt's printing as a constant table of plain functions, reached through one exported C
 * function. A caller gets a printer from makePrinter, sets it up directly or by the dialogs, and
 * gives it back to deletePrinter.
 */
#include <QDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <string_view>
#include <type_traits>

#include "reports/PrintModule.h"

namespace {

QPrinter *makePrinter(int maxResolution) {
    auto *printer = new QPrinter(QPrinter::HighResolution);
    // The limit only lowers: with a maximum of 600, a printer at 1200 dpi is set to 600 and one at
    // 300 stays.
    printer->setResolution(std::min(printer->resolution(), maxResolution));
    return printer;
}

void deletePrinter(QPrinter *printer) {
    delete printer;
}

// In device pixels, so it changes with resolution, page size and orientation; ask again after
// setPage or a dialog.
QRectF printableArea(QPrinter &printer) {
    return printer.pageRect(QPrinter::DevicePixel);
}

bool newPage(QPrinter &printer) {
    return printer.newPage();
}

// 0 when no page range was chosen.
int fromPage(QPrinter &printer) {
    return printer.fromPage();
}

int toPage(QPrinter &printer) {
    return printer.toPage();
}

void setPage(QPrinter &printer, const QPageSize &size, QPageLayout::Orientation orientation) {
    printer.setPageSize(size);
    printer.setPageOrientation(orientation);
}

bool pageSetupDialog(QPrinter &printer) {
    QPageSetupDialog dialog(&printer);
    return dialog.exec() == QDialog::Accepted;
}

bool printDialog(QPrinter &printer, int pageCount) {
    QPrintDialog dialog(&printer);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(1, pageCount);
    return dialog.exec() == QDialog::Accepted;
}

// Filled by position: the order must match the members of PrintFunctions.
const PrintFunctions functions = {makePrinter, deletePrinter, printableArea,   newPage,    fromPage,
                                  toPage,      setPage,       pageSetupDialog, printDialog};

}  // namespace

extern "C" Q_DECL_EXPORT const PrintFunctions *pactiloPrintFunctions() {
    return &functions;
}

// The program looks the function up by this name and calls it with this type.
static_assert(std::is_same_v<decltype(pactiloPrintFunctions), PrintFunctionsFunction>);
static_assert(std::string_view(PrintFunctionsSymbol) == "pactiloPrintFunctions");
