#pragma once

#include <QAbstractScrollArea>
#include <memory>

#include "platform/reportkit/ReportKit.h"

namespace reportkit {

// Shows one page of a document at a scale, grey around the white page, with its own scroll bars.
class ReportViewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget *parent = nullptr);

    std::shared_ptr<const reportkit::Document> Document() const { return m_document; }
    // Shows the new document; CurrentPage stays as it was.
    void setDocument(std::shared_ptr<const reportkit::Document> document);

    int CurrentPage() const { return m_page; }
    // Any value; a page outside the document draws nothing.
    void setCurrentPage(int page);
    void NextPage();
    void PreviousPage();

    double Scale() const { return m_scale; }
    // 1.0 shows a page at its size in points; 0 or less draws nothing.
    void setScale(double scale);
    // Makes the page on view fit the viewer; false without a document or a page within it.
    bool SetScaleFitPage();

    int PageCount() const { return m_document ? m_document->PageCount() : 0; }
    // How often the viewer painted: a changed value only when something shown changed.
    int paintCount() const { return m_paints; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    std::optional<PagePtr> shownPage() const;
    void updateScrollBars();
    void changed();

    std::shared_ptr<const reportkit::Document> m_document;
    // Texts are laid into their boxes once per document, not at every paint.
    std::unique_ptr<TextMeasure> m_measure = std::make_unique<TextMeasure>();
    int m_page = 0;
    double m_scale = 1.0;
    int m_paints = 0;
};

}  // namespace reportkit
