/*
 * Paints one page of a report document on a grey ground, centred while it is small and scrolled
 * once it outgrows the viewport. The setters store a changed value and call changed(), which
 * adapts the scroll bar ranges and asks for a repaint; an unchanged value does neither. Painting
 * and scroll bars both take their page from shownPage(), so without a page to draw there is
 * nothing to scroll. Both also round the page's pixel size up in the same way, and the two have to
 * stay equal.
 */
#include "platform/reportkit/viewer/ReportViewer.h"

#include <QPainter>
#include <QScrollBar>
#include <cmath>

#include "platform/reportkit/Renderers.h"

namespace reportkit {

namespace {
constexpr int Margin = 10;  // grey around the page, in pixels
}

ReportViewer::ReportViewer(QWidget *parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
}

std::optional<PagePtr> ReportViewer::shownPage() const {
    if (!m_document || m_scale <= 0)
        return std::nullopt;
    return m_document->Page(m_page);
}

void ReportViewer::changed() {
    updateScrollBars();
    viewport()->update();
}

void ReportViewer::setDocument(std::shared_ptr<const reportkit::Document> document) {
    // Compares the pointers only: the same document passed again keeps its laid-out texts and is
    // not repainted.
    if (document == m_document)
        return;
    m_document = std::move(document);
    m_measure = std::make_unique<TextMeasure>();
    changed();
}

void ReportViewer::setCurrentPage(int page) {
    if (page == m_page)
        return;
    m_page = page;
    changed();
}

void ReportViewer::NextPage() {
    if (m_document && m_page < m_document->PageCount() - 1)
        setCurrentPage(m_page + 1);
}

void ReportViewer::PreviousPage() {
    if (m_document && m_page > 0)
        setCurrentPage(m_page - 1);
}

void ReportViewer::setScale(double scale) {
    if (scale == m_scale)
        return;
    m_scale = scale;
    changed();
}

bool ReportViewer::SetScaleFitPage() {
    if (!m_document)
        return false;
    const std::optional<PagePtr> page = m_document->Page(m_page);
    if (!page || (*page)->Width() <= 0 || (*page)->Height() <= 0)
        return false;
    // maximumViewportSize() is the viewport without scroll bars, so bars now on view do not shrink
    // the result. A viewer of 620 by 441 leaves 600 by 421 for a page of 595 by 842; the smaller
    // ratio, 421 / 842 = 0.5, fits the whole page.
    const QSize area = maximumViewportSize() - QSize(2 * Margin, 2 * Margin);
    const double scale = std::min(area.width() / (*page)->Width(), area.height() / (*page)->Height());
    // A viewer smaller than its margins gives a ratio of 0 or less, at which shownPage() has no
    // page.
    setScale(std::max(0.01, scale));
    return true;
}

void ReportViewer::updateScrollBars() {
    const std::optional<PagePtr> page = shownPage();
    const QSize area = viewport()->size();
    int width = 0, height = 0;
    if (page) {
        width = int(std::ceil((*page)->Width() * m_scale)) + 2 * Margin;
        height = int(std::ceil((*page)->Height() * m_scale)) + 2 * Margin;
    }
    horizontalScrollBar()->setRange(0, std::max(0, width - area.width()));
    horizontalScrollBar()->setPageStep(area.width());
    verticalScrollBar()->setRange(0, std::max(0, height - area.height()));
    verticalScrollBar()->setPageStep(area.height());
}

void ReportViewer::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ReportViewer::scrollContentsBy(int, int) {
    viewport()->update();
}

void ReportViewer::paintEvent(QPaintEvent *) {
    ++m_paints;
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), QColor(0x80, 0x80, 0x80));
    const std::optional<PagePtr> page = shownPage();
    if (!page)
        return;
    const int pageWidth = int(std::ceil((*page)->Width() * m_scale));
    const int pageHeight = int(std::ceil((*page)->Height() * m_scale));
    // Scrolled, a page 800 wide in a viewport of 600 has the range 0 to 220: at 220 ViewLeft is
    // -210 and the page ends at 590, which leaves the margin of 10.
    View view;
    // Centred while the page is smaller than the viewer, else scrolled.
    view.ViewLeft = pageWidth + 2 * Margin < viewport()->width()
                        ? (viewport()->width() - pageWidth) / 2
                        : Margin - horizontalScrollBar()->value();
    view.ViewTop = pageHeight + 2 * Margin < viewport()->height()
                       ? (viewport()->height() - pageHeight) / 2
                       : Margin - verticalScrollBar()->value();
    view.ViewWidth = pageWidth;
    view.ViewHeight = pageHeight;
    view.Scale = m_scale;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    GraphicsRenderer renderer(painter);
    (*page)->Render(renderer, view, *m_measure);
}

}  // namespace reportkit
