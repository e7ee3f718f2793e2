/*
 * Finds the PDF viewer's factory function on the first request and keeps the answer, even a null
 * one, until the process ends, so a file name set after that has no effect.
 */
#include "attachments/PdfViewModule.h"

#include "platform/OwnModule.h"

namespace {
QString &fileName() {
    static QString name = QStringLiteral(PACTILO_PDFVIEW_MODULE_NAME);
    return name;
}
}  // namespace

namespace PdfViewModule {

CreatePdfViewFunction *createFunction() {
    static CreatePdfViewFunction *const create = ownModuleFunction<CreatePdfViewFunction>(
        fileName(), QStringLiteral(PACTILO_PDFVIEW_MODULE_DIR), CreatePdfViewSymbol, "PDF view",
        "PDF files show by name and size");
    return create;
}

void setFileName(const QString &name) {
    fileName() = name;
}

}  // namespace PdfViewModule
