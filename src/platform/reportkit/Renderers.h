#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <map>
#include <memory>

#include "platform/reportkit/ReportKit.h"

class QPainter;
class QPdfWriter;

namespace platform {
class SaveFile;
}

namespace reportkit {

// Draws on any painter: screen, printer, picture or PDF. Each page's area is filled white, then
// its items are drawn; texts stay inside their box and the page, in the family TextMeasure names.
class GraphicsRenderer : public Renderer {
public:
    explicit GraphicsRenderer(QPainter &painter);
    void beginPage(double width, double height, const View &view) override;
    void text(const QString &text, const QRectF &box, const ResolvedStyle &style) override;
    void line(const QLineF &line) override;
    void image(const QImage &picture, const QRectF &box) override;
    void endPage() override;

private:
    QRectF toDevice(const QRectF &box) const;
    const QFont &fontFor(const ResolvedStyle &style);
    static bool sameFont(const ResolvedStyle &a, const ResolvedStyle &b);

    QPainter &m_painter;
    View m_view;
    QRectF m_pageArea;  // device units
    double m_dpiY = 72;
    std::map<QString, QFont> m_fonts;  // entries stay where they are: pointers below
    ResolvedStyle m_lastStyle;
    const QFont *m_lastFont = nullptr;     // m_fonts' entry for m_lastStyle
    const QFont *m_painterFont = nullptr;  // the entry the painter has, within a page
};

// One PDF file, one PDF page per rendered page, each of that page's size; written atomically.
// A document without pages writes no file and reports it.
class PdfRenderer : public Renderer {
public:
    explicit PdfRenderer(const QString &path);
    ~PdfRenderer() override;
    bool begin(int pageCount) override;
    void beginPage(double width, double height, const View &view) override;
    void text(const QString &text, const QRectF &box, const ResolvedStyle &style) override;
    void line(const QLineF &line) override;
    void image(const QImage &picture, const QRectF &box) override;
    void endPage() override;
    bool finish() override;

    static constexpr int Resolution = 1200;

private:
    QString m_path;
    std::unique_ptr<platform::SaveFile> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<GraphicsRenderer> m_graphics;
    bool m_firstPage = true;
};

// The rendered page(s) as one HTML 4.01 Transitional document in UTF-8: one container per page
// of ViewWidth × ViewHeight points, items absolutely placed in points, every text escaped. Texts
// are the kit's fitted ones, as in every output; a browser whose font runs wider than the drawn
// family ends a line that still runs over in an ellipsis of its own.
class HtmlRenderer : public Renderer {
public:
    explicit HtmlRenderer(const QString &path);
    bool begin(int pageCount) override;
    void beginPage(double width, double height, const View &view) override;
    void text(const QString &text, const QRectF &box, const ResolvedStyle &style) override;
    void line(const QLineF &line) override;
    void image(const QImage &picture, const QRectF &box) override;
    void endPage() override;
    bool finish() override;

    // "&", "<", ">" and '"' as entities.
    static QString escaped(const QString &text);

private:
    QString m_path;
    QString m_html;
};

// Keeps what a render produced, resolved, for checks.
class RecordingRenderer : public Renderer {
public:
    struct Entry {
        enum class Kind { Page, Text, Line, Image } kind;
        QString text;
        QRectF box;  // page points; for a page its size
        ResolvedStyle style;
        QLineF line;
        QImage picture;
    };
    void beginPage(double width, double height, const View &view) override;
    void text(const QString &text, const QRectF &box, const ResolvedStyle &style) override;
    void line(const QLineF &line) override;
    void image(const QImage &picture, const QRectF &box) override;

    QList<Entry> entries;
    // Entries of one page (counted from 0), without the page marker.
    QList<Entry> page(int index) const;
    QList<Entry> texts(int pageIndex) const;
    QList<Entry> lines(int pageIndex) const;
    QList<Entry> images(int pageIndex) const;
    // The first text entry on the page with exactly that text; kind Page when none.
    Entry findText(int pageIndex, const QString &text) const;
    int pageCount() const;
};

}  // namespace reportkit
