#include "platform/reportkit/ReportKit.h"

#include "platform/LongWork.h"

namespace reportkit {

namespace {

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

void drawItems(const std::vector<ItemPtr> &items, QPointF origin, const StyleChain *chain,
               Renderer &renderer) {
    for (const ItemPtr &item : items) {
        switch (item->kind()) {
            case Item::Kind::Text: {
                const auto &t = static_cast<const TextItem &>(*item);
                renderer.text(t.Text, t.box().translated(origin), resolve(t.Style.get(), chain));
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
                drawItems(g.Items, origin + QPointF(g.Left, g.Top), &inner, renderer);
                break;
            }
        }
    }
}

}  // namespace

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

void Page::draw(Renderer &renderer) const {
    const StyleChain page{nullptr, m_style.get()};
    drawItems(m_items, QPointF(0, 0), &page, renderer);
}

bool Page::Render(Renderer &renderer, const View &view) const {
    if (!renderer.begin(1))
        return false;
    renderer.beginPage(m_width, m_height, view);
    draw(renderer);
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
    for (const PagePtr &page : m_pages) {
        if (work) {
            if (work->cancelled())
                return false;
            work->progress(++done, PageCount());
        }
        renderer.beginPage(page->Width(), page->Height(), view);
        page->draw(renderer);
        renderer.endPage();
    }
    // A cancel during the last page still keeps the file from its name.
    if (work && work->cancelled())
        return false;
    return renderer.finish();
}

}  // namespace reportkit
