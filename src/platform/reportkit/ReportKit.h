#pragma once

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class LongWork;
}

// Report documents: pages of positioned text, line, picture and group items in points (origin
// top left, y downwards), with style sets that hold only the keys set on them.
namespace reportkit {

enum Align { AlignLeft = 1, AlignCenter = 2, AlignRight = 3 };

class StyleSet {
public:
    std::optional<QString> TextFont;
    std::optional<double> TextSize;  // points
    std::optional<bool> TextBold;
    std::optional<int> TextAlign;  // Align

    // A new style set with the keys that are set on this one.
    std::shared_ptr<StyleSet> Clone() const { return std::make_shared<StyleSet>(*this); }
};
using StylePtr = std::shared_ptr<StyleSet>;

// A style with every key decided: item, then groups (innermost first), then page, then the
// kit's defaults.
struct ResolvedStyle {
    QString font = QStringLiteral("Arial");
    double size = 12;
    bool bold = false;
    int align = AlignLeft;
    bool operator==(const ResolvedStyle &) const = default;
};

class Renderer;
struct View;

// Texts in points as the renderers draw them (the drawn family, no hinting): the same widths at
// every scale and on every device, so that a text is laid into its box once for all of them.
class TextMeasure {
public:
    TextMeasure();
    // The family drawn for a style's font: "Arial" is drawn as the metric-compatible
    // "Liberation Sans".
    static QString family(const QString &font);
    // The widest line, trailing blanks left out.
    double width(const QString &text, const ResolvedStyle &style) const;
    double lineSpacing(const ResolvedStyle &style) const;
    // The text as a box of that size shows it: whole when it fits. Otherwise a box of one line
    // shows the first line, a taller one the lines wrapped at its width; a line still too wide,
    // and the last line shown when more do not fit, end in an ellipsis.
    QString fitted(const QString &text, const QSizeF &room, const ResolvedStyle &style) const;

private:
    // A text in a box of one size and font.
    struct Fit {
        const QFontMetricsF *metrics;
        double width, height;
        QString text;
        bool operator==(const Fit &) const = default;
        friend size_t qHash(const Fit &f, size_t seed = 0) {
            return qHashMulti(seed, f.metrics, f.width, f.height, f.text);
        }
    };
    // A font's metrics and the advances of its Latin letters, each looked up once.
    struct Metrics {
        Metrics(const QFontMetricsF &m, double em);
        QFontMetricsF metrics;
        double em;
        std::array<float, 0x250> advances;  // below 0: not looked up yet
        // At least the width of a Latin text, without shaping it; 0 for another text.
        double latinBound(const QString &text);
    };
    Metrics &metrics(const ResolvedStyle &style) const;
    QFont font(const ResolvedStyle &style) const;
    QStringList wrapped(const QString &paragraph, const ResolvedStyle &style, double width) const;
    QString laidOut(const QString &text, const QSizeF &room, const ResolvedStyle &style,
                    const QFontMetricsF &m) const;
    QImage m_device;
    // Table cells repeat their values from row to row: each is measured once.
    mutable QHash<Fit, QString> m_fitted;
    mutable std::map<QString, Metrics> m_metrics;  // entries stay where they are
    mutable ResolvedStyle m_lastStyle;
    mutable Metrics *m_last = nullptr;
};

class Item {
public:
    enum class Kind { Text, Line, Image, Group };
    virtual ~Item() = default;
    virtual Kind kind() const = 0;
    // The item's box in its parent's coordinates.
    virtual QRectF box() const = 0;
};
using ItemPtr = std::shared_ptr<Item>;

class TextItem : public Item {
public:
    TextItem() : Style(std::make_shared<StyleSet>()) {}
    explicit TextItem(StylePtr style) : Style(style ? std::move(style) : std::make_shared<StyleSet>()) {}
    TextItem(const QString &text, double left, double top, double width, double height,
             StylePtr style)
        : Text(text), Left(left), Top(top), Width(width), Height(height),
          Style(style ? std::move(style) : std::make_shared<StyleSet>()) {}
    Kind kind() const override { return Kind::Text; }
    QRectF box() const override { return {Left, Top, Width, Height}; }

    QString Text;
    double Left = 0, Top = 0, Width = 0, Height = 0;
    StylePtr Style;
};

class LineItem : public Item {
public:
    LineItem(double x1, double y1, double x2, double y2) : X1(x1), Y1(y1), X2(x2), Y2(y2) {}
    Kind kind() const override { return Kind::Line; }
    QRectF box() const override { return QRectF(QPointF(X1, Y1), QPointF(X2, Y2)).normalized(); }

    double X1, Y1, X2, Y2;
};

class ImageItem : public Item {
public:
    ImageItem(const QImage &picture, double left, double top, double width, double height)
        : Picture(picture), Left(left), Top(top), Width(width), Height(height) {}
    Kind kind() const override { return Kind::Image; }
    QRectF box() const override { return {Left, Top, Width, Height}; }

    QImage Picture;  // shared, not copied: QImage is implicitly shared
    double Left, Top, Width, Height;
};

class GroupItem : public Item {
public:
    explicit GroupItem(StylePtr style) : Style(std::move(style)) {}
    GroupItem(double left, double top, StylePtr style)
        : Left(left), Top(top), Style(std::move(style)) {}
    Kind kind() const override { return Kind::Group; }
    void Append(ItemPtr item) { Items.push_back(std::move(item)); }
    // The union of the children's boxes, in the parent's coordinates.
    QRectF Bounds() const;
    QRectF box() const override { return Bounds(); }

    double Left = 0, Top = 0;
    StylePtr Style;
    std::vector<ItemPtr> Items;
};

// Output units of a render: a page point (x, y) goes to (ViewLeft + x·Scale, ViewTop + y·Scale).
struct View {
    int ViewLeft = 0;
    int ViewTop = 0;
    int ViewWidth = 0;
    int ViewHeight = 0;
    double Scale = 0;
};

class Page {
public:
    Page(double width, double height, StylePtr style)
        : m_width(width), m_height(height), m_style(std::move(style)) {}
    double Width() const { return m_width; }
    double Height() const { return m_height; }
    const StylePtr &Style() const { return m_style; }
    void Append(ItemPtr item) { m_items.push_back(std::move(item)); }
    const std::vector<ItemPtr> &Items() const { return m_items; }
    // Draws this page alone: one page of output. A viewer that draws it again and again passes
    // the same measure, which keeps what it has laid out.
    bool Render(Renderer &renderer, const View &view) const;
    bool Render(Renderer &renderer, const View &view, const TextMeasure &measure) const;

private:
    friend class Document;
    void draw(Renderer &renderer, const TextMeasure &measure) const;
    double m_width, m_height;
    StylePtr m_style;
    std::vector<ItemPtr> m_items;
};
using PagePtr = std::shared_ptr<Page>;

class Document {
public:
    void AppendPage(PagePtr page) { m_pages.push_back(std::move(page)); }
    int PageCount() const { return int(m_pages.size()); }
    // Nothing outside 0 .. PageCount() − 1.
    std::optional<PagePtr> Page(int index) const;
    // Renders all pages in their order; false with the renderer's errorString on failure. A
    // work hears the page it is at and, once cancelled, stops the render before the next page:
    // false with the renderer unfinished, so that a file renderer leaves no file.
    bool Render(Renderer &renderer, const View &view, platform::LongWork *work = nullptr) const;

private:
    std::vector<PagePtr> m_pages;
};

// Receives resolved items in page points, page by page. begin/finish frame the whole output.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual bool begin(int pageCount) {
        Q_UNUSED(pageCount);
        return true;
    }
    virtual void beginPage(double width, double height, const View &view) = 0;
    // The text as it fits its box (TextMeasure::fitted): drawn from the box's top in its lines,
    // kept inside the box and the page.
    virtual void text(const QString &text, const QRectF &box, const ResolvedStyle &style) = 0;
    virtual void line(const QLineF &line) = 0;
    virtual void image(const QImage &picture, const QRectF &box) = 0;
    virtual void endPage() {}
    virtual bool finish() { return true; }
    QString errorString() const { return m_error; }

protected:
    QString m_error;
};

}  // namespace reportkit
