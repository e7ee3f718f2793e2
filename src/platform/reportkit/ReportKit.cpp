#include "platform/reportkit/ReportKit.h"

#include <QTextLayout>
#include <cmath>

#include "platform/LongWork.h"

namespace reportkit {

namespace {

// Fonts are measured at ten times their size on a device of 72 dots per inch: a point is a
// pixel, and the widths keep their precision.
constexpr double Precision = 10;
// A text as wide as its box fits it, whatever the last bit of a sum of widths says.
constexpr double Slack = 0.01 * Precision;
const QChar Ellipsis(0x2026);
constexpr qsizetype FitsKept = 4096;

// The length of the line without its trailing blanks, which show nothing.
int shownLength(QStringView line) {
    qsizetype end = line.size();
    while (end > 0 && line[end - 1].isSpace())
        --end;
    return int(end);
}

// The styles in force around an item, innermost first.
struct StyleChain {
    const StyleChain *outer = nullptr;
    const StyleSet *style = nullptr;
};

template <class T>
std::optional<T> lookup(const StyleSet *own, const StyleChain *chain,
                        std::optional<T> StyleSet::*key) {
    if (own && (own->*key))
        return own->*key;
    for (const StyleChain *c = chain; c; c = c->outer) {
        if (c->style && (c->style->*key))
            return c->style->*key;
    }
    return std::nullopt;
}

ResolvedStyle resolve(const StyleSet *own, const StyleChain *chain) {
    ResolvedStyle r;
    if (auto v = lookup(own, chain, &StyleSet::TextFont))
        r.font = *v;
    if (auto v = lookup(own, chain, &StyleSet::TextSize))
        r.size = *v;
    if (auto v = lookup(own, chain, &StyleSet::TextBold))
        r.bold = *v;
    if (auto v = lookup(own, chain, &StyleSet::TextAlign))
        r.align = *v;
    return r;
}

// What the renderers lay texts out with: the measure of one render and the page's width.
struct Layout {
    const TextMeasure &measure;
    double pageWidth;
};

void drawItems(const std::vector<ItemPtr> &items, QPointF origin, const StyleChain *chain,
               Renderer &renderer, const Layout &layout) {
    for (const ItemPtr &item : items) {
        switch (item->kind()) {
            case Item::Kind::Text: {
                const auto &t = static_cast<const TextItem &>(*item);
                const QRectF box = t.box().translated(origin);
                const ResolvedStyle style = resolve(t.Style.get(), chain);
                // A box that runs past the page's edge shows only its part on the page.
                const double room = qMin(box.right(), layout.pageWidth) - qMax(box.left(), 0.0);
                if (room <= 0) {
                    renderer.text(t.Text, box, style);
                    break;
                }
                renderer.text(layout.measure.fitted(t.Text, QSizeF(room, box.height()), style), box,
                              style);
                break;
            }
            case Item::Kind::Line: {
                const auto &l = static_cast<const LineItem &>(*item);
                renderer.line(QLineF(QPointF(l.X1, l.Y1) + origin, QPointF(l.X2, l.Y2) + origin));
                break;
            }
            case Item::Kind::Image: {
                const auto &i = static_cast<const ImageItem &>(*item);
                renderer.image(i.Picture, i.box().translated(origin));
                break;
            }
            case Item::Kind::Group: {
                const auto &g = static_cast<const GroupItem &>(*item);
                const StyleChain inner{chain, g.Style.get()};
                drawItems(g.Items, origin + QPointF(g.Left, g.Top), &inner, renderer, layout);
                break;
            }
        }
    }
}

}  // namespace

// TextMeasure

TextMeasure::TextMeasure() : m_device(1, 1, QImage::Format_RGB32) {
    m_device.setDotsPerMeterX(2835);
    m_device.setDotsPerMeterY(2835);
}

QString TextMeasure::family(const QString &font) {
    if (font.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    return font;
}

QFont TextMeasure::font(const ResolvedStyle &style) const {
    QFont f(family(style.font));
    f.setPointSizeF(qMax(0.01, style.size) * Precision);
    f.setBold(style.bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

TextMeasure::Metrics::Metrics(const QFontMetricsF &m, double em) : metrics(m), em(em) {
    advances.fill(-1);
}

double TextMeasure::Metrics::latinBound(const QString &text) {
    double sum = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u >= advances.size() || (u >= 0x7f && u < 0xa0))
            return 0;
        float &advance = advances[u];
        if (advance < 0)
            advance = float(metrics.horizontalAdvance(c));
        sum += advance;
    }
    // Shaping a Latin text only kerns its pairs, which in text fonts narrows them, or widens
    // them by far less than this.
    return sum + 0.05 * em * double(text.size());
}

TextMeasure::Metrics &TextMeasure::metrics(const ResolvedStyle &style) const {
    // Cells in a row mostly share one style: no key is built for them.
    if (m_last && style.font == m_lastStyle.font && style.size == m_lastStyle.size &&
        style.bold == m_lastStyle.bold)
        return *m_last;
    const QString key = style.font + QLatin1Char('/') + QString::number(style.size) +
                        (style.bold ? QLatin1String("/b") : QLatin1String("/n"));
    auto it = m_metrics.find(key);
    if (it == m_metrics.end())
        it = m_metrics
                 .emplace(key, Metrics(QFontMetricsF(font(style), &m_device),
                                       qMax(0.01, style.size) * Precision))
                 .first;
    m_lastStyle = style;
    m_last = &it->second;
    return it->second;
}

double TextMeasure::width(const QString &text, const ResolvedStyle &style) const {
    const QFontMetricsF &m = metrics(style).metrics;
    double widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, m.horizontalAdvance(line, shownLength(line)));
    return widest / Precision;
}

double TextMeasure::lineSpacing(const ResolvedStyle &style) const {
    return metrics(style).metrics.lineSpacing() / Precision;
}

// Lines of at most `width` in the measuring font's units.
QStringList TextMeasure::wrapped(const QString &paragraph, const ResolvedStyle &style,
                                 double width) const {
    if (paragraph.isEmpty())
        return {QString()};
    QTextLayout layout(paragraph, font(style), &m_device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const QString part = paragraph.mid(line.textStart(), line.textLength());
        lines << part.left(shownLength(part));
    }
    layout.endLayout();
    return lines;
}

QString TextMeasure::fitted(const QString &text, const QSizeF &room,
                            const ResolvedStyle &style) const {
    if (text.isEmpty())
        return text;
    Metrics &font = metrics(style);
    // Most texts are plainly narrower than their box: they need no shaping.
    if (const double bound = font.latinBound(text); bound > 0 && bound <= room.width() * Precision)
        return text;
    const QFontMetricsF &m = font.metrics;
    Fit key{&m, room.width(), room.height(), text};
    if (const auto it = m_fitted.constFind(key); it != m_fitted.cend())
        return *it;
    QString shown = laidOut(text, room, style, m);
    if (m_fitted.size() < FitsKept)
        m_fitted.insert(std::move(key), shown);
    return shown;
}

QString TextMeasure::laidOut(const QString &text, const QSizeF &room, const ResolvedStyle &style,
                             const QFontMetricsF &m) const {
    const double width = room.width() * Precision + Slack;
    const auto advance = [&m](const QString &line) {
        return m.horizontalAdvance(line, shownLength(line));
    };
    // A box narrower than the ellipsis still shows that something is cut.
    const auto elided = [&m, width](const QString &line) {
        const QString shown = m.elidedText(line, Qt::ElideRight, width);
        return shown.isEmpty() && shownLength(line) > 0 ? QString(Ellipsis) : shown;
    };
    // The usual case: one line that fits.
    const bool oneParagraph = !text.contains(QLatin1Char('\n'));
    if (oneParagraph && advance(text) <= width)
        return text;
    // The first line always shows, even in a box lower than a line.
    const qsizetype fit = qMax<qsizetype>(
        1, qsizetype(std::floor((room.height() * Precision + 0.01) / m.lineSpacing())));
    if (oneParagraph && fit == 1)
        return elided(text);
    QStringList lines;
    bool more = false;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        const QStringList parts =
            fit == 1 ? QStringList{paragraph} : wrapped(paragraph, style, width);
        for (const QString &part : parts) {
            if (lines.size() == fit) {
                more = true;
                break;
            }
            lines << part;
        }
        if (more)
            break;
    }
    for (QString &line : lines)
        if (advance(line) > width)
            line = elided(line);
    // The last line shown says that more follows.
    if (more)
        lines.last() = elided(lines.last().left(shownLength(lines.last())) + Ellipsis);
    return lines.join(QLatin1Char('\n'));
}

QRectF GroupItem::Bounds() const {
    QRectF united;
    bool first = true;
    for (const ItemPtr &item : Items) {
        const QRectF b = item->box();
        united = first ? b : united.united(b);
        // QRectF::united ignores empty (zero-height) boxes such as rules; keep their extent.
        if (!first && (b.width() == 0 || b.height() == 0)) {
            united.setLeft(qMin(united.left(), b.left()));
            united.setTop(qMin(united.top(), b.top()));
            united.setRight(qMax(united.right(), b.right()));
            united.setBottom(qMax(united.bottom(), b.bottom()));
        }
        first = false;
    }
    return united.translated(Left, Top);
}

void Page::draw(Renderer &renderer, const TextMeasure &measure) const {
    const StyleChain page{nullptr, m_style.get()};
    drawItems(m_items, QPointF(0, 0), &page, renderer, Layout{measure, m_width});
}

bool Page::Render(Renderer &renderer, const View &view) const {
    return Render(renderer, view, TextMeasure());
}

bool Page::Render(Renderer &renderer, const View &view, const TextMeasure &measure) const {
    if (!renderer.begin(1))
        return false;
    renderer.beginPage(m_width, m_height, view);
    draw(renderer, measure);
    renderer.endPage();
    return renderer.finish();
}

std::optional<PagePtr> Document::Page(int index) const {
    if (index < 0 || index >= PageCount())
        return std::nullopt;
    return m_pages[size_t(index)];
}

bool Document::Render(Renderer &renderer, const View &view, platform::LongWork *work) const {
    if (!renderer.begin(PageCount()))
        return false;
    qint64 done = 0;
    const TextMeasure measure;
    for (const PagePtr &page : m_pages) {
        if (work) {
            if (work->cancelled())
                return false;
            work->progress(++done, PageCount());
        }
        renderer.beginPage(page->Width(), page->Height(), view);
        page->draw(renderer, measure);
        renderer.endPage();
    }
    // A cancel during the last page still keeps the file from its name.
    if (work && work->cancelled())
        return false;
    return renderer.finish();
}

}  // namespace reportkit
