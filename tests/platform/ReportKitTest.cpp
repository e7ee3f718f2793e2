/*
 * Tests the report kit from style lookup to finished output. Pages are built from text, line,
 * image and group items and rendered into a RecordingRenderer, whose entries hold the resolved
 * style, the box on the page and the fitted text, or into the real painter, PDF and HTML
 * renderers, whose output is read back as pixels, through pdfinfo and pdftotext, or through a
 * Python HTML parser. The viewer tests come last and need a window that can be shown. Each test
 * builds its own pages, so the tests share no document and do not depend on their order.
 */
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QScrollBar>
#include <QtTest/QtTest>

#include "platform/reportkit/Renderers.h"
#include "platform/reportkit/ReportKit.h"
#include "platform/reportkit/viewer/ReportViewer.h"
#include "support/ReportFixture.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

using namespace reportkit;

namespace {
// An empty argument leaves its key unset, which is what lets the key be inherited from further
// out; a key that is set ends the search there.
StylePtr styleWith(std::optional<QString> font, std::optional<double> size,
                   std::optional<bool> bold, std::optional<int> align) {
    auto s = std::make_shared<StyleSet>();
    s->TextFont = font;
    s->TextSize = size;
    s->TextBold = bold;
    s->TextAlign = align;
    return s;
}

// The width of a line in points as Qt lays it out in the drawn font at another scale than the
// kit measures at.
double drawnWidth(const QString &line, const ResolvedStyle &style) {
    constexpr double scale = 3;
    QImage device(8, 8, QImage::Format_ARGB32);
    QFont font(TextMeasure::family(style.font));
    // A size of p points takes p × dpi / 72 pixels, so the factor 72 / dpi cancels the device's
    // resolution. At 96 dpi a 9 point style gives 9 × 3 × 72 / 96 = 20.25 points, which is 27
    // pixels, and 27 / 3 is 9 again.
    font.setPointSizeF(style.size * scale * 72.0 / device.logicalDpiY());
    font.setBold(style.bold);
    // Hinting would round the glyph advances to the pixel grid; widths would then not grow in
    // proportion to the scale, and dividing by it would not give points.
    font.setHintingPreference(QFont::PreferNoHinting);
    return QFontMetricsF(font, &device).horizontalAdvance(line) / scale;
}

const QChar Ellipsis(0x2026);

// The texts have no style of their own and take Arial 20 from their page. Every call makes new
// pages, so a test may change what it gets.
std::shared_ptr<Document> twoPages() {
    auto doc = std::make_shared<Document>();
    for (const char *text : {"First page", "Second page"}) {
        auto page = std::make_shared<Page>(300, 200, styleWith(QStringLiteral("Arial"), 20, {}, {}));
        page->Append(std::make_shared<TextItem>(QString::fromLatin1(text), 20, 20, 260, 30, nullptr));
        page->Append(std::make_shared<LineItem>(10, 60, 290, 60));
        doc->AppendPage(page);
    }
    return doc;
}
}  // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row. A failed QVERIFY or QCOMPARE returns from its
// function at once, so the lines after it may rely on what it checked.
class ReportKitTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A key comes from the item, then the groups (innermost first), then the page, then the
    // kit's defaults.
    void stylesResolveOutward_data() {
        QTest::addColumn<bool>("itemSize");
        QTest::addColumn<bool>("innerSize");
        QTest::addColumn<bool>("outerBold");
        QTest::addColumn<double>("size");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("font");
        QTest::newRow("item wins") << true << true << true << 7.0 << true << "Page Font";
        QTest::newRow("inner group") << false << true << true << 8.0 << true << "Page Font";
        // No level sets a size or bold in this row, so 12 and not bold are the kit's own defaults,
        // while the font still comes from the page.
        QTest::newRow("page and defaults") << false << false << false << 12.0 << false << "Page Font";
    }
    void stylesResolveOutward() {
        QFETCH(bool, itemSize);
        QFETCH(bool, innerSize);
        QFETCH(bool, outerBold);
        QFETCH(double, size);
        QFETCH(bool, bold);
        QFETCH(QString, font);
        Page page(100, 100, styleWith(QStringLiteral("Page Font"), {}, {}, {}));
        auto outer = std::make_shared<GroupItem>(
            10, 10, styleWith({}, 9, outerBold ? std::optional<bool>(true) : std::nullopt, {}));
        auto inner = std::make_shared<GroupItem>(
            5, 5, styleWith({}, innerSize ? std::optional<double>(8) : std::nullopt, {}, {}));
        // The outer group was made with size 9. Left there, it would win over the default and the
        // third row would read 9 instead of 12.
        if (!innerSize && !itemSize)
            outer->Style->TextSize.reset();
        auto text = std::make_shared<TextItem>(
            QStringLiteral("x"), 1, 2, 30, 10,
            styleWith({}, itemSize ? std::optional<double>(7) : std::nullopt, {}, AlignRight));
        // Nesting adds the offsets up: 10 + 5 + 1 = 16 across and 10 + 5 + 2 = 17 down, while the
        // text's width and height stay 30 by 10.
        inner->Append(text);
        outer->Append(inner);
        page.Append(outer);
        RecordingRenderer r;
        QVERIFY(page.Render(r, View{0, 0, 100, 100, 1}));
        const auto texts = r.texts(0);
        QCOMPARE(texts.size(), 1);
        QCOMPARE(texts[0].style.size, size);
        QCOMPARE(texts[0].style.bold, bold);
        QCOMPARE(texts[0].style.font, font);
        QCOMPARE(texts[0].style.align, int(AlignRight));
        // Children sit relative to their groups.
        QCOMPARE(texts[0].box, QRectF(16, 17, 30, 10));
    }

    // The clone is a set of its own: giving it an alignment leaves the source without one. A key
    // unset in the source stays unset in the clone instead of being filled with a default, so it
    // can still be inherited.
    void cloneCopiesOnlyTheSetKeys() {
        auto s = styleWith({}, 9, true, {});
        auto copy = s->Clone();
        copy->TextAlign = AlignLeft;
        QVERIFY(!s->TextAlign);
        QCOMPARE(*copy->TextSize, 9.0);
        QVERIFY(!copy->TextFont);
        // Items share a style by reference: a change reaches every item that names it.
        TextItem a(s), b(s);
        a.Style->TextBold = false;
        QCOMPARE(*b.Style->TextBold, false);
        // Without a style an item has an empty one of its own.
        TextItem own;
        QVERIFY(own.Style && !own.Style->TextSize);
    }

    // With the group at 18, 66 the first text covers 22 to 100 across and 70 to 86 down, the
    // second 112 to 180, and the line runs from 18 to 218 at y 96. The union is 18 to 218 by 70 to
    // 96, hence 200 by 26. The group's own origin does not count: the top is 70, not 66.
    void groupBoundsAreTheUnionOfItsChildren() {
        GroupItem row(18, 66, nullptr);
        row.Append(std::make_shared<TextItem>(QStringLiteral("a"), 4, 4, 78, 16, nullptr));
        row.Append(std::make_shared<TextItem>(QStringLiteral("b"), 94, 4, 68, 16, nullptr));
        row.Append(std::make_shared<LineItem>(0, 30, 200, 30));
        QCOMPARE(row.Bounds(), QRectF(18, 70, 200, 26));
        QCOMPARE(GroupItem(nullptr).Bounds().height(), 0.0);
    }

    // Page counts from zero and answers an index on either side of the range with an empty
    // optional, so a caller must test the result before dereferencing it.
    void documentPagesByIndex() {
        auto doc = twoPages();
        QCOMPARE(doc->PageCount(), 2);
        QVERIFY(doc->Page(1).has_value());
        QVERIFY(!doc->Page(2).has_value());
        QVERIFY(!doc->Page(-1).has_value());
        RecordingRenderer r;
        QVERIFY(doc->Render(r, View{0, 0, 0, 0, 1}));
        QCOMPARE(r.pageCount(), 2);
        QCOMPARE(r.texts(1).first().text, QStringLiteral("Second page"));
        QCOMPARE(r.lines(0).first().line, QLineF(10, 60, 290, 60));
    }

    // A text shows whole where it fits its box; else a box of one line shows its first line, a
    // taller one wraps it at blanks, and whatever is left out ends the last line shown in an
    // ellipsis. Every line shown fits the part of the box on the page.
    void textsFitTheirBoxes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<int>("align");
        QTest::addColumn<int>("lines");  // below 0: at least its opposite
        QTest::addColumn<bool>("cut");
        const QString sentence = QStringLiteral("Kaution zwei Monatsmieten auf das Konto der Bank");
        QTest::newRow("fits") << "Person 1" << QRectF(10, 10, 60, 16) << 1 << 1 << false;
        QTest::newRow("one line too wide")
            << "Person 10" << QRectF(10, 10, 38, 16) << 1 << 1 << true;
        QTest::newRow("right-aligned amount")
            << "1,234.50 €" << QRectF(10, 10, 38, 16) << 3 << 1 << true;
        QTest::newRow("second line in a box of one")
            << "Line one\nLine two" << QRectF(10, 10, 100, 16) << 1 << 1 << true;
        QTest::newRow("wrapped in a tall box")
            << sentence << QRectF(10, 10, 100, 60) << 1 << -2 << false;
        // A height of 25 has room for two lines of size 9 but not for a third, so the sentence is
        // cut although it wraps.
        QTest::newRow("wrapped, more than the box holds")
            << sentence << QRectF(10, 10, 100, 25) << 1 << 2 << true;
        QTest::newRow("given lines, the long one wrapped")
            << "Kurz\n" + sentence << QRectF(10, 10, 120, 200) << 1 << -3 << false;
        QTest::newRow("past the page's edge")
            << sentence << QRectF(100, 10, 400, 16) << 1 << 1 << true;
        QTest::newRow("narrower than the ellipsis")
            << "WWW" << QRectF(10, 10, 2, 16) << 1 << 1 << true;
    }
    void textsFitTheirBoxes() {
        QFETCH(QString, text);
        QFETCH(QRectF, box);
        QFETCH(int, align);
        QFETCH(int, lines);
        QFETCH(bool, cut);
        Page page(200, 300, styleWith(QStringLiteral("Arial"), 9, {}, align));
        page.Append(std::make_shared<TextItem>(text, box.left(), box.top(), box.width(),
                                               box.height(), nullptr));
        RecordingRenderer r;
        QVERIFY(page.Render(r, View{0, 0, 200, 300, 1}));
        // If nothing was recorded, value(0) gives an empty entry, and the box comparison fails in
        // the ordinary way instead of reading past the list's end.
        const RecordingRenderer::Entry e = r.texts(0).value(0);
        QCOMPARE(e.box, box);  // the box stays; only its text is fitted
        const QStringList shown = e.text.split(QLatin1Char('\n'));
        // The lower bound is for texts whose number of lines depends on the font's widths; the
        // number is exact where the box or the text settles it.
        if (lines > 0)
            QCOMPARE(shown.size(), lines);
        else
            QVERIFY2(shown.size() >= -lines, qPrintable(e.text));
        // 200 is the width of the page made above. For the row past the edge this gives min(500,
        // 200) − 100 = 100 points, for the others the box's own width. The 0.3 below allows for
        // the difference between measuring at two scales.
        const double room = qMin(box.right(), 200.0) - box.left();
        // A box narrower than the ellipsis shows the ellipsis alone.
        for (const QString &line : shown)
            QVERIFY2(line == QString(Ellipsis) || drawnWidth(line, e.style) <= room + 0.3,
                     qPrintable(QStringLiteral("%1: %2 in %3")
                                    .arg(line)
                                    .arg(drawnWidth(line, e.style))
                                    .arg(room)));
        QCOMPARE(e.text.endsWith(Ellipsis), cut);
        // What shows is the text's own beginning, broken only where it had a blank or a line.
        QString read = e.text;
        // The ellipsis is one character and not part of the text. Where it was shown alone nothing
        // remains, and every text begins with the empty string.
        if (cut)
            read.chop(1);
        QString own = text;
        // A break put in by wrapping stands where the text had a blank, so both sides are compared
        // with blanks only. A text of "Line one" and "Line two" cut after its first line reads
        // "Line one", which begins "Line one Line two".
        own.replace(QLatin1Char('\n'), QLatin1Char(' '));
        read.replace(QLatin1Char('\n'), QLatin1Char(' '));
        QVERIFY2(cut ? own.startsWith(read) : own == read, qPrintable(e.text));
    }

    // Every output draws the one fitted text: the PDF holds it within its box, the HTML holds
    // it too and lets a browser whose font runs wider end the line in an ellipsis of its own.
    void pdfAndHtmlShowTheFittedText() {
        auto doc = std::make_shared<Document>();
        auto page = std::make_shared<Page>(300, 100, styleWith(QStringLiteral("Arial"), 9, {}, {}));
        page->Append(std::make_shared<TextItem>(QStringLiteral("Hausratversicherung Familie"), 20,
                                                20, 78, 16, nullptr));
        doc->AppendPage(page);
        RecordingRenderer recorded;
        QVERIFY(doc->Render(recorded, View{0, 0, 0, 0, 1}));
        const QString fitted = recorded.texts(0).value(0).text;
        // More than the ellipsis alone has to remain, or the comparisons below would say little
        // about the text.
        QVERIFY2(fitted.endsWith(Ellipsis) && fitted.size() > 1, qPrintable(fitted));
        const QString dir = testsupport::freshDir(QStringLiteral("fitted"));
        // This renderer is still alive when pdftotext reads the file, so the file has to be
        // complete once Render returns, not when the renderer ends.
        PdfRenderer pdf(dir + QStringLiteral("/f.pdf"));
        QVERIFY(doc->Render(pdf, View{0, 0, 0, 0, 1}));
        const QString boxes =
            testsupport::runProgram(
                QStringLiteral("pdftotext"),
                {QStringLiteral("-bbox"), dir + QStringLiteral("/f.pdf"), QStringLiteral("-")})
                .text();
        const QRegularExpression word(QStringLiteral(
            "xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)<"));
        QStringList words;
        for (auto it = word.globalMatch(boxes); it.hasNext();) {
            const auto m = it.next();
            words << m.captured(3);
            // The box runs from 20 to 20 + 78 = 98; half a point is allowed on either side.
            QVERIFY2(m.captured(1).toDouble() >= 19.5 && m.captured(2).toDouble() <= 98.5,
                     qPrintable(m.captured(0)));
        }
        // The box holds a single line, so joining the words with blanks gives the fitted text
        // back. This also fails when no word was found, in which case the loop above checked
        // nothing.
        QCOMPARE(words.join(QLatin1Char(' ')), fitted);
        HtmlRenderer html(dir + QStringLiteral("/f.html"));
        QVERIFY(page->Render(html, View{0, 0, 300, 100, 1}));
        // The parser keeps each text that is not blank together with the style of the tag opened
        // last. It also resolves character references, so the data can be compared with the fitted
        // text as it is.
        const QString read =
            testsupport::runPython(
                QStringLiteral("import sys, html.parser, json\n"
                               "class P(html.parser.HTMLParser):\n"
                               "    def __init__(self):\n"
                               "        super().__init__(); self.style = None; self.found = []\n"
                               "    def handle_starttag(self, tag, attrs):\n"
                               "        self.style = dict(attrs).get('style', '')\n"
                               "    def handle_data(self, data):\n"
                               "        if data.strip(): self.found.append([self.style, data])\n"
                               "p = P(); p.feed(open(sys.argv[1], encoding='utf-8').read())\n"
                               "print(json.dumps(p.found))\n"),
                {dir + QStringLiteral("/f.html")})
                .text();
        const QJsonArray found = QJsonDocument::fromJson(read.toUtf8()).array();
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].toArray()[1].toString(), fitted);
        QVERIFY2(
            found[0].toArray()[0].toString().contains(QStringLiteral("text-overflow:ellipsis")),
            qPrintable(read));
    }

    void graphicsRendererPaintsAWhitePageAndClipsText() {
        QImage image(400, 300, QImage::Format_RGB32);
        // Grey marks what the renderer must leave alone. Its lightness is above the 128 used for
        // ink below, so an unpainted pixel is not taken for text.
        image.fill(Qt::gray);
        Page page(100, 50, styleWith(QStringLiteral("Arial"), 30, true, {}));
        // A text far taller than its box, and one that runs off the page.
        page.Append(std::make_shared<TextItem>(QStringLiteral("WWWW\nWWWW"), 0, 0, 100, 10, nullptr));
        // At scale 2 this box begins at y 40 + 20 × 2 = 80, which keeps rows 62 to 77 free for the
        // check below the first text. Its width would carry it to x 50 + 460 × 2 = 970, far past
        // the page's right edge at 250.
        page.Append(std::make_shared<TextItem>(QStringLiteral("WWWWWWWWWW"), 60, 20, 400, 30, nullptr));
        {
            // The painter ends with this block, so painting is finished before the image's pixels
            // are read.
            QPainter painter(&image);
            GraphicsRenderer r(painter);
            QVERIFY(page.Render(r, View{50, 40, 200, 100, 2}));
        }
        // Page area 50..250 × 40..140 is white where nothing is drawn; outside stays grey.
        QCOMPARE(image.pixelColor(249, 139), QColor(Qt::white));
        QCOMPARE(image.pixelColor(260, 100), QColor(Qt::gray));
        QCOMPARE(image.pixelColor(20, 20), QColor(Qt::gray));
        // The first text is cut at its box's bottom (y 40 + 10 × 2 = 60).
        bool inkBelow = false, inkInside = false;
        // Rows 62 to 77 keep two pixels away from either box, so smoothed edges do not count as
        // ink. The check inside the box is needed too: a renderer that drew no text at all would
        // pass the other one.
        for (int x = 50; x < 250; ++x) {
            for (int y = 62; y < 78; ++y)
                inkBelow |= image.pixelColor(x, y).lightness() < 128;
            for (int y = 40; y < 60; ++y)
                inkInside |= image.pixelColor(x, y).lightness() < 128;
        }
        QVERIFY(inkInside);
        QVERIFY(!inkBelow);
        QCOMPARE(TextMeasure::family(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
    }

    void pdfHasOnePageOfEachSize() {
        auto doc = std::make_shared<Document>();
        doc->AppendPage(std::make_shared<Page>(841.698, 595.14, nullptr));
        doc->AppendPage(std::make_shared<Page>(612, 792, nullptr));
        // The text is added through Page(1) after that page joined the document, so what Page
        // gives must be the document's own page and not a copy.
        auto text = std::make_shared<TextItem>(QStringLiteral("Grüße & <Tags>"), 18, 18, 400, 20, nullptr);
        (*doc->Page(1))->Append(text);
        const QString path = testsupport::freshDir(QStringLiteral("pdf")) + QStringLiteral("/r.pdf");
        PdfRenderer renderer(path);
        QVERIFY2(doc->Render(renderer, View{0, 0, 0, 0, 1}), qPrintable(renderer.errorString()));
        // Given a range, pdfinfo prints the size of each page in it. It counts from 1, as
        // pdftotext does, so the document's Page(1) is page 2 here.
        const QString info =
            testsupport::runProgram(QStringLiteral("pdfinfo"),
                                    {QStringLiteral("-f"), QStringLiteral("1"),
                                     QStringLiteral("-l"), QStringLiteral("2"), path})
                .text();
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page +1 size: +84[12][.0-9]* x 595[.0-9]* pts"))), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page +2 size: +612 x 792 pts"))), qPrintable(info));
        const QString text2 = testsupport::runProgram(QStringLiteral("pdftotext"),
                                                      {QStringLiteral("-f"), QStringLiteral("2"),
                                                       path, QStringLiteral("-")})
                                  .text();
        QVERIFY2(text2.contains(QStringLiteral("Grüße & <Tags>")), qPrintable(text2));
    }

    // The renderer already exists when Render fails, so neither making it nor the failed call may
    // leave a file behind.
    void pdfOfNoPagesWritesNothing() {
        const QString path = testsupport::freshDir(QStringLiteral("pdf0")) + QStringLiteral("/none.pdf");
        PdfRenderer renderer(path);
        QVERIFY(!Document().Render(renderer, View{0, 0, 0, 0, 1}));
        QVERIFY(!renderer.errorString().isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    void htmlEscapesEveryText() {
        Page page(200, 100, styleWith(QStringLiteral("Arial \"Narrow\""), 9, true, AlignCenter));
        page.Append(std::make_shared<TextItem>(QStringLiteral("A & B <script>\"x\"</script>"), 10,
                                               12.5, 180, 20, nullptr));
        page.Append(std::make_shared<LineItem>(18, 65, 182, 65));
        QImage logo(4, 2, QImage::Format_RGB32);
        logo.fill(Qt::red);
        page.Append(std::make_shared<ImageItem>(logo, 150, 0, 40, 20));
        const QString path = testsupport::freshDir(QStringLiteral("html")) + QStringLiteral("/p.html");
        HtmlRenderer renderer(path);
        QVERIFY(page.Render(renderer, View{0, 0, 200, 100, 1}));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        QVERIFY(html.startsWith(QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"")));
        QVERIFY(html.contains(QStringLiteral("charset=UTF-8")));
        QVERIFY(html.contains(QStringLiteral("A &amp; B &lt;script&gt;&quot;x&quot;&lt;/script&gt;")));
        // Finding the escaped form does not rule out a raw copy elsewhere in the file, hence this
        // second check.
        QVERIFY(!html.contains(QStringLiteral("<script>")));
        QVERIFY(html.contains(QStringLiteral("font-family:&quot;Arial &quot;Narrow&quot;&quot;")));
        QVERIFY(html.contains(
            QStringLiteral("left:10.00pt;top:12.50pt;width:180.00pt;height:20.00pt")));
        QVERIFY(html.contains(QStringLiteral("font-weight:bold;text-align:center")));
        QVERIFY(html.contains(QStringLiteral("position:relative;width:200.00pt;height:100.00pt")));
        QVERIFY(html.contains(QStringLiteral("src=\"data:image/png;base64,")));
    }

    void viewerKeepsItsPageWithinTheDocument() {
        reportkit::ReportViewer viewer;
        viewer.resize(400, 300);
        viewer.show();
        QVERIFY(!viewer.SetScaleFitPage());  // no document
        viewer.NextPage();
        QCOMPARE(viewer.CurrentPage(), 0);
        viewer.setDocument(twoPages());
        // Two steps forward from page 0 of two pages stop at 1, and two steps back stop at 0:
        // stepping is held within the document, unlike setCurrentPage below.
        viewer.NextPage();
        viewer.NextPage();
        QCOMPARE(viewer.CurrentPage(), 1);
        viewer.PreviousPage();
        viewer.PreviousPage();
        QCOMPARE(viewer.CurrentPage(), 0);
        // A new document keeps the page; a page out of range draws nothing and cannot fit.
        viewer.setCurrentPage(5);
        viewer.setDocument(twoPages());
        QCOMPARE(viewer.CurrentPage(), 5);
        QVERIFY(!viewer.SetScaleFitPage());
        viewer.setCurrentPage(0);
        QVERIFY(viewer.SetScaleFitPage());
        // The page is 300 by 200 and the viewer 400 by 300, ratios of 1.33 and 1.5; the wide range
        // leaves room for whatever frame and margin the viewer keeps.
        QVERIFY(viewer.Scale() > 0.5 && viewer.Scale() < 1.5);
        viewer.resize(5, 5);
        // With hardly any room left the scale stops at a floor of 0.01 instead of reaching zero,
        // and fitting still counts as done.
        QVERIFY(viewer.SetScaleFitPage());
        QCOMPARE(viewer.Scale(), 0.01);
        QCOMPARE(viewer.focusPolicy(), Qt::NoFocus);
    }

    void viewerPaintsOnlyWhenSomethingShownChanged() {
        reportkit::ReportViewer viewer;
        viewer.resize(400, 300);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        auto doc = twoPages();
        viewer.setDocument(doc);
        QTRY_VERIFY(viewer.paintCount() > 0);
        // Whatever paint is still asked for is done now, however slow the machine.
        viewer.viewport()->repaint();
        const int painted = viewer.paintCount();
        viewer.setDocument(doc);
        viewer.setScale(viewer.Scale());
        viewer.setCurrentPage(viewer.CurrentPage());
        // A repaint asked for through the event loop would not be counted before the loop turns,
        // so the test waits before it compares.
        QTest::qWait(50);
        QCOMPARE(viewer.paintCount(), painted);
        // At scale 2 the page's height of 200 becomes 400, more than the viewer's 300, which gives
        // the vertical scroll bar its range.
        viewer.setScale(2);
        QTRY_VERIFY(viewer.paintCount() > painted);
        // Scrolling follows a page larger than the viewer.
        QVERIFY(viewer.verticalScrollBar()->maximum() > 0);
        const QImage shot = viewer.grab().toImage();
        QVERIFY(shot.pixelColor(2, 2).lightness() < 200);  // grey around the page
    }
};

PACTILO_TEST_CLASS(ReportKitTest)
#include "ReportKitTest.moc"
