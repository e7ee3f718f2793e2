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
    static CreatePdfViewFunction *const create = []() -> CreatePdfViewFunction * {
        QString why;
        if (auto *function = reinterpret_cast<CreatePdfViewFunction *>(resolveOwnModule(
                fileName(), QStringLiteral(PACTILO_PDFVIEW_MODULE_DIR), CreatePdfViewSymbol, &why)))
            return function;
        qWarning("Pactilo: no PDF view module %s (%s); PDF files show by name and size",
                 qPrintable(fileName()), qPrintable(why));
        return nullptr;
    }();
    return create;
}

void setFileName(const QString &name) {
    fileName() = name;
}

}  // namespace PdfViewModule
