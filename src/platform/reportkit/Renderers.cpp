/*
 * Turns page drawing calls given in points into painter output, a PDF file, an HTML file or a list
 * of records. The file renderers need begin first, then beginPage, the items and endPage for each
 * page, and finish last. PdfRenderer passes its items to a GraphicsRenderer on its own painter,
 * with a view scaled to the PDF resolution. HtmlRenderer gathers one string and writes it in
 * finish. Both leave the reason for a failure in m_error.
 */
#include "platform/reportkit/Renderers.h"

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include "platform/SaveFile.h"

namespace reportkit {

namespace {
int qtAlign(int align) {
    switch (align) {
        case AlignCenter:
            return Qt::AlignHCenter;
        case AlignRight:
            return Qt::AlignRight;
        default:
            return Qt::AlignLeft;
    }
}
// QString::number ignores the locale, so the decimal separator is the point CSS needs: 0.5 gives
// "0.50pt".
QString pt(double value) {
    return QString::number(value, 'f', 2) + QStringLiteral("pt");
}
}  // namespace

// GraphicsRenderer

GraphicsRenderer::GraphicsRenderer(QPainter &painter) : m_painter(painter) {
    // A painter that is not active has no device; the resolution then stays at 72.
    if (QPaintDevice *device = painter.device())
        m_dpiY = device->logicalDpiY();
}

void GraphicsRenderer::beginPage(double width, double height, const View &view) {
    m_view = view;
    m_pageArea = QRectF(view.ViewLeft, view.ViewTop, width * view.Scale, height * view.Scale);
    // Paired with the restore in endPage. Without it, this page's clip would stay and cut the next
    // page down to the overlap of both.
    m_painter.save();
    m_painter.fillRect(m_pageArea, Qt::white);
    // Intersecting keeps a clip the caller has already set on the painter.
    m_painter.setClipRect(m_pageArea, Qt::IntersectClip);
    QPen pen(Qt::black);
    // Half a point wide, but at least one device unit: scale 1 gives 1, scale 4 gives 2.
    pen.setWidthF(qMax(1.0, 0.5 * view.Scale));
    m_painter.setPen(pen);
    m_painterFont = nullptr;  // the font of the painter before this page
}

void GraphicsRenderer::endPage() {
    m_painter.restore();
    // The restore took this page's font off the painter, so the next text must set its font again.
    m_painterFont = nullptr;
}

QRectF GraphicsRenderer::toDevice(const QRectF &box) const {
    // With ViewLeft 10 and Scale 2, a box from 5 to 25 points across lands at 20 to 60 device
    // units.
    return QRectF(m_view.ViewLeft + box.left() * m_view.Scale,
                  m_view.ViewTop + box.top() * m_view.Scale, box.width() * m_view.Scale,
                  box.height() * m_view.Scale);
}

// Alignment is left out because it does not change the font.
bool GraphicsRenderer::sameFont(const ResolvedStyle &a, const ResolvedStyle &b) {
    return a.size == b.size && a.bold == b.bold && a.font == b.font;
}

const QFont &GraphicsRenderer::fontFor(const ResolvedStyle &style) {
    // Cells in a row mostly share one style: no key is built for them.
    if (m_lastFont && sameFont(style, m_lastStyle))
        return *m_lastFont;
    const QString key = style.font + QLatin1Char('/') + QString::number(style.size) +
                        (style.bold ? QLatin1String("/b") : QLatin1String("/n"));
    auto it = m_fonts.find(key);
    if (it == m_fonts.end()) {
        QFont font(TextMeasure::family(style.font));
        // Qt turns a point size into pixels with the device's resolution, so that factor is taken
        // out first. Size 10 at scale 2 on 96 dpi gives 15 points, which Qt draws as the wanted 20
        // pixels. The lower limit is there because Qt rejects a size of zero or less.
        font.setPointSizeF(qMax(0.01, style.size * m_view.Scale * 72.0 / m_dpiY));
        font.setBold(style.bold);
        // Without hinting, glyph widths grow evenly with the size, so a text fitted at the
        // measuring size keeps its proportions at this scale.
        font.setHintingPreference(QFont::PreferNoHinting);
        it = m_fonts.emplace(key, font).first;
    }
    m_lastStyle = style;
    m_lastFont = &it->second;
    return it->second;
}

void GraphicsRenderer::text(const QString &text, const QRectF &box, const ResolvedStyle &style) {
    if (text.isEmpty())
        return;
    const QRectF device = toDevice(box);
    // Drops texts wholly off the page and texts whose box has no width or height, before a font is
    // looked up.
    if ((device & m_pageArea).isEmpty())
        return;
    const QFont &font = fontFor(style);
    // Comparing addresses is enough, since each key has one entry in m_fonts.
    if (&font != m_painterFont) {
        m_painter.setFont(font);
        m_painterFont = &font;
    }
    // The page clip is set and the pen is black: Qt clips to the box itself, and only for a
    // text that runs over it.
    m_painter.drawText(device, qtAlign(style.align) | Qt::AlignTop, text);
}

void GraphicsRenderer::line(const QLineF &line) {
    // Each end passes through toDevice as a box without size, so lines shift and scale just as
    // texts do.
    m_painter.drawLine(QLineF(toDevice(QRectF(line.p1(), QSizeF())).topLeft(),
                              toDevice(QRectF(line.p2(), QSizeF())).topLeft()));
}

void GraphicsRenderer::image(const QImage &picture, const QRectF &box) {
    if (picture.isNull())
        return;
    // The picture is stretched to fill the box; its own proportions are not kept.
    m_painter.drawImage(toDevice(box), picture);
}

// PdfRenderer

PdfRenderer::PdfRenderer(const QString &path) : m_path(path) {}
PdfRenderer::~PdfRenderer() {
    // A render that stopped before finish leaves the painter active. It is ended here while the
    // writer and the file it draws into still exist.
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

bool PdfRenderer::begin(int pageCount) {
    if (pageCount <= 0) {
        m_error = QStringLiteral("The document has no pages.");
        return false;
    }
    m_file = std::make_unique<platform::SaveFile>(m_path);
    if (!m_file->open(QIODevice::WriteOnly)) {
        m_error = m_file->errorString();
        return false;
    }
    // The painter is not started yet: it needs the first page's size, which only beginPage knows.
    m_writer = std::make_unique<QPdfWriter>(m_file.get());
    m_writer->setResolution(Resolution);
    return true;
}

void PdfRenderer::beginPage(double width, double height, const View &view) {
    // ExactMatch keeps the given size instead of snapping to a standard size close to it. The zero
    // margins put the origin at the corner of the sheet.
    const QPageLayout layout(QPageSize(QSizeF(width, height), QPageSize::Point, QString(),
                                       QPageSize::ExactMatch),
                             QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    // Must come before the painter begins or newPage is called, because a layout applies to the
    // page started after it.
    m_writer->setPageLayout(layout);
    if (m_firstPage) {
        m_painter = std::make_unique<QPainter>();
        // A failure here does not stop the page calls; finish finds the message and gives up the
        // file.
        if (!m_painter->begin(m_writer.get()))
            m_error = QStringLiteral("The PDF file could not be started.");
        m_graphics = std::make_unique<GraphicsRenderer>(*m_painter);
        m_firstPage = false;
    } else {
        m_writer->newPage();
    }
    View device = view;
    // Each PDF page has its own corner, so the view's offset is dropped.
    device.ViewLeft = 0;
    device.ViewTop = 0;
    // Device units per point: scale 1 gives 1200 / 72, about 16.67, so a 72 point box is 1200
    // units wide. A scale of zero or less counts as 1.
    device.Scale = (view.Scale > 0 ? view.Scale : 1.0) * Resolution / 72.0;
    m_graphics->beginPage(width, height, device);
}

void PdfRenderer::text(const QString &text, const QRectF &box, const ResolvedStyle &style) {
    m_graphics->text(text, box, style);
}
void PdfRenderer::line(const QLineF &line) {
    m_graphics->line(line);
}
void PdfRenderer::image(const QImage &picture, const QRectF &box) {
    m_graphics->image(picture, box);
}

void PdfRenderer::endPage() {
    m_graphics->endPage();
}

// Needs a begin that succeeded, as the file is used unchecked. The order matters: ending the
// painter completes the PDF data, then the writer lets go of the file, and only then is it
// committed.
bool PdfRenderer::finish() {
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_writer.reset();
    if (!m_error.isEmpty()) {
        m_file->cancelWriting();
        return false;
    }
    if (!m_file->commit()) {
        m_error = m_file->errorString();
        return false;
    }
    return true;
}

// HtmlRenderer

HtmlRenderer::HtmlRenderer(const QString &path) : m_path(path) {}

QString HtmlRenderer::escaped(const QString &text) {
    QString out;
    out.reserve(text.size());
    // One pass over the source, so the "&" of an entity just added is not escaped again: "a<b&c"
    // becomes "a&lt;b&amp;c".
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '&':
                out += QLatin1String("&amp;");
                break;
            case '<':
                out += QLatin1String("&lt;");
                break;
            case '>':
                out += QLatin1String("&gt;");
                break;
            case '"':
                out += QLatin1String("&quot;");
                break;
            default:
                out += c;
        }
    }
    return out;
}

bool HtmlRenderer::begin(int) {
    // Assigned, not appended, so a second render starts afresh. The page count is not checked: no
    // pages give a document with an empty body.
    m_html = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
        "\"http://www.w3.org/TR/html4/loose.dtd\">\n<html>\n<head>\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
        "<title></title>\n</head>\n<body style=\"margin:0\">\n");
    return true;
}

void HtmlRenderer::beginPage(double width, double height, const View &view) {
    // A view size of zero or less falls back to the page's own size. The view's scale and offset
    // play no part here.
    const double w = view.ViewWidth > 0 ? view.ViewWidth : width;
    const double h = view.ViewHeight > 0 ? view.ViewHeight : height;
    m_html += QStringLiteral("<div style=\"position:relative;width:%1;height:%2;"
                             "overflow:hidden;background:#ffffff\">\n")
                  .arg(pt(w), pt(h));
}

void HtmlRenderer::text(const QString &text, const QRectF &box, const ResolvedStyle &style) {
    static const char *aligns[] = {"left", "left", "center", "right"};
    // The value is the index into the table. Anything outside 1 to 3 becomes 1, so slot 0 only
    // fills the gap.
    const int a = style.align >= 1 && style.align <= 3 ? style.align : 1;
    // All values go into one arg call, which replaces the markers in a single pass. With chained
    // calls, a "%1" inside a text or font name would be taken for a marker.
    m_html += QStringLiteral(
                  "<div style=\"position:absolute;left:%1;top:%2;width:%3;height:%4;"
                  "white-space:pre;overflow:hidden;text-overflow:ellipsis;"
                  "font-family:&quot;%5&quot;;"
                  "font-size:%6;font-weight:%7;text-align:%8\">%9</div>\n")
                  .arg(pt(box.left()), pt(box.top()), pt(box.width()), pt(box.height()),
                       escaped(style.font), pt(style.size),
                       style.bold ? QStringLiteral("bold") : QStringLiteral("normal"),
                       QString::fromLatin1(aligns[a]), escaped(text));
}

void HtmlRenderer::line(const QLineF &line) {
    const double left = qMin(line.x1(), line.x2());
    const double top = qMin(line.y1(), line.y2());
    // A rule has no extent across its direction, so it gets half a point: from (10, 20) to (110,
    // 20) gives a box of 100 by 0.5.
    const double width = qMax(qAbs(line.dx()), 0.5);
    const double height = qMax(qAbs(line.dy()), 0.5);
    m_html += QStringLiteral("<div style=\"position:absolute;left:%1;top:%2;width:%3;height:%4;"
                             "background:#000000;overflow:hidden\"></div>\n")
                  .arg(pt(left), pt(top), pt(width), pt(height));
}

void HtmlRenderer::image(const QImage &picture, const QRectF &box) {
    if (picture.isNull())
        return;
    // The picture is encoded in memory and embedded as base64, so the page needs no file beside
    // it.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    m_html += QStringLiteral("<img style=\"position:absolute;left:%1;top:%2;width:%3;height:%4\" "
                             "src=\"data:image/png;base64,%5\" alt=\"\">\n")
                  .arg(pt(box.left()), pt(box.top()), pt(box.width()), pt(box.height()),
                       QString::fromLatin1(png.toBase64()));
}

void HtmlRenderer::endPage() {
    m_html += QStringLiteral("</div>\n");
}

bool HtmlRenderer::finish() {
    m_html += QStringLiteral("</body>\n</html>\n");
    // Nothing reaches the disk before this, so a render abandoned earlier leaves no file.
    return platform::writeWholeFile(m_path, m_html.toUtf8(), &m_error);
}

// RecordingRenderer

void RecordingRenderer::beginPage(double width, double height, const View &) {
    entries.append({Entry::Kind::Page, {}, QRectF(0, 0, width, height), {}, {}, {}});
}
void RecordingRenderer::text(const QString &text, const QRectF &box, const ResolvedStyle &style) {
    entries.append({Entry::Kind::Text, text, box, style, {}, {}});
}
void RecordingRenderer::line(const QLineF &line) {
    // The box runs from the first point to the second, so a line drawn leftwards or upwards has a
    // negative width or height.
    entries.append({Entry::Kind::Line, {}, QRectF(line.p1(), line.p2()), {}, line, {}});
}
void RecordingRenderer::image(const QImage &picture, const QRectF &box) {
    entries.append({Entry::Kind::Image, {}, box, {}, {}, picture});
}

QList<RecordingRenderer::Entry> RecordingRenderer::page(int index) const {
    QList<Entry> out;
    // The first page marker raises this to 0. For the entries Page, Text, Page, Line, page(1)
    // holds just the Line; an index past the last page gives an empty list.
    int current = -1;
    for (const Entry &e : entries) {
        if (e.kind == Entry::Kind::Page)
            ++current;
        else if (current == index)
            out.append(e);
    }
    return out;
}

namespace {
QList<RecordingRenderer::Entry> ofKind(const QList<RecordingRenderer::Entry> &all,
                                       RecordingRenderer::Entry::Kind kind) {
    QList<RecordingRenderer::Entry> out;
    for (const auto &e : all)
        if (e.kind == kind)
            out.append(e);
    return out;
}
}  // namespace

QList<RecordingRenderer::Entry> RecordingRenderer::texts(int pageIndex) const {
    return ofKind(page(pageIndex), Entry::Kind::Text);
}
QList<RecordingRenderer::Entry> RecordingRenderer::lines(int pageIndex) const {
    return ofKind(page(pageIndex), Entry::Kind::Line);
}
QList<RecordingRenderer::Entry> RecordingRenderer::images(int pageIndex) const {
    return ofKind(page(pageIndex), Entry::Kind::Image);
}
RecordingRenderer::Entry RecordingRenderer::findText(int pageIndex, const QString &text) const {
    for (const Entry &e : texts(pageIndex))
        if (e.text == text)
            return e;
    // Kind Page cannot be mistaken for a match, since page() leaves the markers out.
    return {Entry::Kind::Page, {}, {}, {}, {}, {}};
}
int RecordingRenderer::pageCount() const {
    return int(ofKind(entries, Entry::Kind::Page).size());
}

}  // namespace reportkit
