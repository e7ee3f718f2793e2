#include <QFile>
#include <QImage>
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
StylePtr styleWith(std::optional<QString> font, std::optional<double> size,
                   std::optional<bool> bold, std::optional<int> align) {
    auto s = std::make_shared<StyleSet>();
    s->TextFont = font;
    s->TextSize = size;
    s->TextBold = bold;
    s->TextAlign = align;
    return s;
}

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
        if (!innerSize && !itemSize)
            outer->Style->TextSize.reset();
        auto text = std::make_shared<TextItem>(
            QStringLiteral("x"), 1, 2, 30, 10,
            styleWith({}, itemSize ? std::optional<double>(7) : std::nullopt, {}, AlignRight));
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

    void groupBoundsAreTheUnionOfItsChildren() {
        GroupItem row(18, 66, nullptr);
        row.Append(std::make_shared<TextItem>(QStringLiteral("a"), 4, 4, 78, 16, nullptr));
        row.Append(std::make_shared<TextItem>(QStringLiteral("b"), 94, 4, 68, 16, nullptr));
        row.Append(std::make_shared<LineItem>(0, 30, 200, 30));
        QCOMPARE(row.Bounds(), QRectF(18, 70, 200, 26));
        QCOMPARE(GroupItem(nullptr).Bounds().height(), 0.0);
    }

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

    void graphicsRendererPaintsAWhitePageAndClipsText() {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::gray);
        Page page(100, 50, styleWith(QStringLiteral("Arial"), 30, true, {}));
        // A text far taller than its box, and one that runs off the page.
        page.Append(std::make_shared<TextItem>(QStringLiteral("WWWW\nWWWW"), 0, 0, 100, 10, nullptr));
        page.Append(std::make_shared<TextItem>(QStringLiteral("WWWWWWWWWW"), 60, 20, 400, 30, nullptr));
        {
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
        for (int x = 50; x < 250; ++x) {
            for (int y = 62; y < 78; ++y)
                inkBelow |= image.pixelColor(x, y).lightness() < 128;
            for (int y = 40; y < 60; ++y)
                inkInside |= image.pixelColor(x, y).lightness() < 128;
        }
        QVERIFY(inkInside);
        QVERIFY(!inkBelow);
        QCOMPARE(GraphicsRenderer::familyFor(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
    }

    void pdfHasOnePageOfEachSize() {
        auto doc = std::make_shared<Document>();
        doc->AppendPage(std::make_shared<Page>(841.698, 595.14, nullptr));
        doc->AppendPage(std::make_shared<Page>(612, 792, nullptr));
        auto text = std::make_shared<TextItem>(QStringLiteral("Grüße & <Tags>"), 18, 18, 400, 20, nullptr);
        (*doc->Page(1))->Append(text);
        const QString path = testsupport::freshDir(QStringLiteral("pdf")) + QStringLiteral("/r.pdf");
        PdfRenderer renderer(path);
        QVERIFY2(doc->Render(renderer, View{0, 0, 0, 0, 1}), qPrintable(renderer.errorString()));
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

    void pdfOfNoPagesWritesNothing() {
        const QString path = testsupport::freshDir(QStringLiteral("pdf0")) + QStringLiteral("/none.pdf");
        PdfRenderer renderer(path);
        QVERIFY(!Document().Render(renderer, View{0, 0, 0, 0, 1}));
        QVERIFY(!renderer.errorString().isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    void htmlEscapesEveryText() {
        Page page(200, 100, styleWith(QStringLiteral("Arial \"Narrow\""), 9, true, AlignCenter));
        page.Append(std::make_shared<TextItem>(QStringLiteral("A & B <script>\"x\"</script>"), 10, 12.5, 100, 20, nullptr));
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
        QVERIFY(!html.contains(QStringLiteral("<script>")));
        QVERIFY(html.contains(QStringLiteral("font-family:&quot;Arial &quot;Narrow&quot;&quot;")));
        QVERIFY(html.contains(QStringLiteral("left:10.00pt;top:12.50pt;width:100.00pt;height:20.00pt")));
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
        QVERIFY(viewer.Scale() > 0.5 && viewer.Scale() < 1.5);
        viewer.resize(5, 5);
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
        QTest::qWait(50);
        QCOMPARE(viewer.paintCount(), painted);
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
