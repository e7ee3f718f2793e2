#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>

class QPrinter;

// Printing goes through a small library of ours, the only part of the program that links Qt Print
// Support: it is opened by the first Print, so that a start loads none of it. Its one function
// gives the printer functions below; the pages themselves are drawn by the program's painter.
struct PrintFunctions {
    // A high-resolution printer of the default kind at no more than maxResolution dpi.
    QPrinter *(*makePrinter)(int maxResolution);
    void (*deletePrinter)(QPrinter *printer);
    // The printable area in device pixels.
    QRectF (*printableArea)(QPrinter &printer);
    bool (*newPage)(QPrinter &printer);
    // The range chosen in the print dialog; 0 for both means every page.
    int (*fromPage)(QPrinter &printer);
    int (*toPage)(QPrinter &printer);
    // The paper and its orientation, as the page-setup dialog then starts with them.
    void (*setPage)(QPrinter &printer, const QPageSize &size, QPageLayout::Orientation orientation);
    // The page-setup and print dialogs; false when cancelled.
    bool (*pageSetupDialog)(QPrinter &printer);
    bool (*printDialog)(QPrinter &printer, int pageCount);
};
using PrintFunctionsFunction = const PrintFunctions *();
inline constexpr char PrintFunctionsSymbol[] = "pactiloPrintFunctions";

namespace PrintModule {

// The module's functions, looked up once; nullptr, with one warning, when the module is missing.
const PrintFunctions *functions();

}  // namespace PrintModule
