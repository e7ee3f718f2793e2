#include <QBuffer>
#include <QPdfDocument>
#include <QPdfView>
#include <memory>
#include <string_view>
#include <type_traits>

#include "attachments/PdfViewModule.h"

namespace {

// A view that owns its document and the bytes it reads. A document closing tells its view, so
// it must go while the view is still whole, not among the view's children after the view's own
// part is gone.
class OwningPdfView : public QPdfView {
public:
    OwningPdfView(std::unique_ptr<QBuffer> bytes, std::unique_ptr<QPdfDocument> document,
                  QWidget *parent)
        : QPdfView(parent), m_bytes(std::move(bytes)), m_document(std::move(document)) {
        setDocument(m_document.get());
    }
    ~OwningPdfView() override { setDocument(nullptr); }

private:
    std::unique_ptr<QBuffer> m_bytes;
    std::unique_ptr<QPdfDocument> m_document;
};

}  // namespace

extern "C" Q_DECL_EXPORT QWidget *pactiloCreatePdfView(const QByteArray &pdf, QWidget *parent) {
    auto bytes = std::make_unique<QBuffer>();
    bytes->setData(pdf);
    if (!bytes->open(QIODevice::ReadOnly))
        return nullptr;
    auto document = std::make_unique<QPdfDocument>();
    // The whole file is in memory: the document is read before load returns.
    document->load(bytes.get());
    if (document->status() != QPdfDocument::Status::Ready ||
        document->error() != QPdfDocument::Error::None)
        return nullptr;
    auto *view = new OwningPdfView(std::move(bytes), std::move(document), parent);
    view->setObjectName(QStringLiteral("PdfView"));
    view->setPageMode(QPdfView::PageMode::MultiPage);
    view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    return view;
}

// The program looks the function up by this name and calls it with this type.
static_assert(std::is_same_v<decltype(pactiloCreatePdfView), CreatePdfViewFunction>);
static_assert(std::string_view(CreatePdfViewSymbol) == "pactiloCreatePdfView");
