/*
 * Checks the bar chart at three stages: the geometry computed from a model, the pixels painted
 * from it, and the bytes encoded in picture and document formats. A model goes through layoutOf()
 * to learn where things should be, then through render() or encode(), and pixels are read at
 * places derived from the layout or worked out by hand for an 800 by 600 chart. Scale, number text
 * and font size are tested directly, without a picture. The tests share no state apart from the
 * helper that builds the model, so they can run in any order. The PDF check also needs the
 * programs pdfinfo and pdftoppm, and the font check needs Liberation Sans to be available.
 */
#include <QBuffer>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include "platform/chart/BarChart.h"
#include "support/Pictures.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

using namespace chart;

namespace {

// Sample positions in the tests rest on the 800 by 600 size set here, so changing it moves the
// plot away from them. The title carries an ampersand so that the SVG test can look for its
// escaped form. The fixed locale keeps number texts independent of the machine's settings.
BarChartModel model(const QString &background, QList<double> values = {10, 20, 30}) {
    BarChartModel m;
    m.size = QSize(800, 600);
    m.title = QStringLiteral("Phone & Net");
    m.values = values;
    // One label per value keeps both lists the same length; an empty value list gives no labels.
    for (qsizetype i = 0; i < values.size(); ++i)
        m.labels << QStringLiteral("L%1").arg(i);
    m.background = background;
    m.currency = QStringLiteral("€");
    m.axisTitle = QStringLiteral("Fee in €");
    m.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return m;
}

}  // namespace

// Qt Test finds the private slots through the meta-object. A slot whose name ends in _data fills
// the table for the slot of the same name without that ending, which then runs once per row and
// fetches the columns by name and exact type.
class ChartPainterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The margins stay fixed while the plot grows: 60 pixels left and right, 40 above and below.
    // For 1300 x 700 that gives 1300 - 120 = 1180 and 700 - 80 = 620.
    void plotAreaFollowsTheChartSize_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRectF>("plot");
        QTest::newRow("800 x 600") << QSize(800, 600) << QRectF(60, 40, 680, 520);
        QTest::newRow("1300 x 700") << QSize(1300, 700) << QRectF(60, 40, 1180, 620);
    }
    void plotAreaFollowsTheChartSize() {
        QFETCH(QSize, size);
        QFETCH(QRectF, plot);
        BarChartModel m = model(QStringLiteral("Green"));
        m.size = size;
        QCOMPARE(layoutOf(m).plot, plot);
    }

    // The title is centred, unless it would run under what the window lays over the chart's
    // top left: then it starts right of that.
    void titlePlace_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("titleLeft");
        QTest::addColumn<bool>("centred");
        QTest::newRow("nothing over the chart")
            << QStringLiteral("Total spent per year 121,130.49") << 0 << true;
        // Centred on 400, a title stays clear of 280 as long as it is narrower than 240 pixels.
        // This one is, the long one in the next row is not.
        QTest::newRow("short title clear of the label") << QStringLiteral("Gas") << 280 << true;
        QTest::newRow("long title moves right")
            << QStringLiteral("Total spent per year 121,130.49") << 280 << false;
    }
    void titlePlace() {
        QFETCH(QString, title);
        QFETCH(int, titleLeft);
        QFETCH(bool, centred);
        BarChartModel m = model(QStringLiteral("White"));
        m.title = title;
        m.titleLeft = titleLeft;
        const QRectF box = layoutOf(m).title;
        QVERIFY(box.left() >= titleLeft);
        // 400 is half the chart's width. The row says whether the centre must lie there, so a
        // title that moved without need fails just like one that failed to move.
        QCOMPARE(qAbs(box.center().x() - 400) < 0.5, centred);
        QCOMPARE(box.width(), QFontMetricsF(chartFont(18)).horizontalAdvance(title));
        // Drawn where the layout says: nothing of it left of its box.
        const QImage image = render(m);
        // Counts the title's pixels on the white chart. Rows 8 to 30 end above the plot's top at
        // 40, so grid lines and bars cannot be mistaken for text, and the grey limit of 96 skips
        // the pale pixels of smoothed letter edges.
        int dark = 0;
        for (int y = 8; y < 31; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 96) {
                    // One pixel of slack allows for a glyph edge that falls between two pixels.
                    QVERIFY2(x >= box.left() - 1, qPrintable(QString::number(x)));
                    ++dark;
                }
        // Without this a title that was not drawn at all would pass, since the check in the loop
        // would never run.
        QVERIFY(dark > 0);
    }

    // Colours are written without alpha. For the unfilled rows the two gradient colours are not
    // compared. The last row shows that the words are case-sensitive: "green" is treated like an
    // unknown word.
    void backgroundsByWord_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<QRgb>("top");
        QTest::addColumn<QRgb>("bottom");
        QTest::addColumn<QRgb>("edge");
        QTest::newRow("Green") << "Green" << true << QRgb(0xEEFFEE) << QRgb(0x008800)
                               << QRgb(0xFFFFFF);
        QTest::newRow("Blue") << "Blue" << true << QRgb(0x8EC7E5) << QRgb(0x145DAB)
                              << QRgb(0xFFFFFF);
        QTest::newRow("Grey") << "Grey" << true << QRgb(0xE1E1E1) << QRgb(0x7F7F7F)
                              << QRgb(0xFFFFFF);
        QTest::newRow("White") << "White" << true << QRgb(0xFFFFFF) << QRgb(0xFFFFFF)
                               << QRgb(0x000002);
        QTest::newRow("other word") << "Purple" << false << QRgb(0) << QRgb(0) << QRgb(0xC0C0C0);
        QTest::newRow("lower case") << "green" << false << QRgb(0) << QRgb(0) << QRgb(0xC0C0C0);
    }
    void backgroundsByWord() {
        QFETCH(QString, word);
        QFETCH(bool, filled);
        QFETCH(QRgb, top);
        QFETCH(QRgb, bottom);
        QFETCH(QRgb, edge);
        // No values means no bars, so nothing covers the points sampled further down.
        const BarChartLayout l = layoutOf(model(word, {}));
        QCOMPARE(l.filled, filled);
        // QColor::rgb() sets the alpha byte to 0xFF, while the table's colours have 0 there; the
        // mask removes it before comparing.
        QCOMPARE(l.edge.rgb() & 0xFFFFFF, edge);
        QCOMPARE(l.grid.rgb() & 0xFFFFFF, edge);
        if (filled) {
            QCOMPARE(l.gradientTop.rgb() & 0xFFFFFF, top);
            QCOMPARE(l.gradientBottom.rgb() & 0xFFFFFF, bottom);
        }

        // In the picture: the gradient's top colour just below the plot's top, its bottom colour
        // from y = 280 down (padded), no vertical grid line between bars.
        const QImage image = render(model(word, {}));
        QCOMPARE(image.size(), QSize(800, 600));
        if (filled) {
            // An empty chart has the scale 0 to 10 in steps of 2, so its grid lines are 520 / 5 =
            // 104 pixels apart: 40, 144, 248, 352, 456 and 560. Rows 42, 300 and 500 miss them.
            // Row 42 is already slightly into the gradient, hence the wider tolerance of 8.
            QVERIFY(testsupport::nearColour(image.pixel(400, 42), top, 8));
            QVERIFY(testsupport::nearColour(image.pixel(400, 300), bottom, 2));
            QVERIFY(testsupport::nearColour(image.pixel(400, 500), bottom, 2));
            // Two distant columns of the same row must match exactly, so the background changes
            // from top to bottom but not sideways.
            QCOMPARE(image.pixel(400, 500), image.pixel(123, 500));
        } else {
            QCOMPARE(image.pixel(400, 300) & 0xFFFFFF, QRgb(0xFFFFFF));
        }
        QCOMPARE(image.pixel(10, 590) & 0xFFFFFF, QRgb(0xFFFFFF));  // a white chart
    }

    void barsAreCentredInEqualSlots() {
        // The 0 gives a bar without height that still takes its slot. The slots are 170 wide,
        // which puts the centres at 145, 315, 485 and 655.
        const BarChartLayout l = layoutOf(model(QStringLiteral("White"), {10, 20, 0, 40}));
        QCOMPARE(l.bars.size(), 4);
        const double slot = 680.0 / 4;
        for (int i = 0; i < 4; ++i)
            QCOMPARE(l.bars.at(i).center().x(), 60 + slot * (i + 0.5));
        QCOMPARE(l.bars.at(0).width(), l.bars.at(3).width());
        // Heights in scale: 0 to 50 (room above 40); 20 is half of 40; a price of 0 has none.
        QCOMPARE(l.axisMin, 0.0);
        QCOMPARE(l.axisMax, 50.0);
        // With 50 units on 520 pixels, 20 is 208 pixels high and 40 is 416.
        QCOMPARE(l.bars.at(1).height() * 2, l.bars.at(3).height());
        // The comparison is relative, so against 0.0 it accepts nothing but an exact zero.
        QCOMPARE(l.bars.at(2).height(), 0.0);
        // The highest bar starts at 560 - 416 = 144, which is 104 pixels below the plot's top at
        // 40.
        QVERIFY(l.bars.at(3).top() > l.plot.top() + 20);  // room for its label
        QCOMPARE(l.bars.at(0).bottom(), l.plot.bottom());
    }

    void barsPastTheGradientStayVisible() {
        // The bar gradient fades to white at x = 500; the green edge keeps bars visible there.
        const BarChartModel m = model(QStringLiteral("White"), {10, 10, 10, 10, 10});
        // Five slots of 136 pixels put the last bar's centre at 60 + 136 * 4.5 = 672, well past
        // the end of the fade.
        const BarChartLayout l = layoutOf(m);
        const QImage image = render(m);
        const QRectF last = l.bars.last();
        QVERIFY(last.left() > 500);
        const int y = int(last.center().y());
        // The edge line may land on either of two pixels, depending on how the bar's fractional
        // left side is rounded. The colour itself must be exact.
        QVERIFY(image.pixel(int(last.left()), y) == qRgb(0, 0x80, 0) ||
                image.pixel(int(last.left()) + 1, y) == qRgb(0, 0x80, 0));
        QVERIFY(testsupport::nearColour(image.pixel(int(last.center().x()), int(last.center().y())),
                                        0xFFFFFF, 2));
        const QRectF first = l.bars.first();
        // Two pixels in from the left is past the edge line, so this reads the filling. The
        // tolerance of 40 accepts a green that is not quite the pure one.
        QVERIFY(testsupport::nearColour(image.pixel(int(first.left()) + 2, int(first.center().y())),
                                        0x008000, 40));
    }

    // A value label that sits on a grid value is not crossed by the grid line; the line goes on
    // beside it.
    void gridLinesStopAtValueLabels_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<int>("bar");
        QTest::addColumn<double>("tick");
        // On an axis from 0 to 300 the 250 line lies at 560 - 250 / 300 * 520 = 126.7 and the top
        // of a 243 bar at 138.8. The label stands just above the bar and so covers the line.
        QTest::newRow("Green, 243 on the 250 line") << "Green" << QList<double>{243} << 0 << 250.0;
        QTest::newRow("Blue, 243 on the 250 line") << "Blue" << QList<double>{243} << 0 << 250.0;
        QTest::newRow("Grey, 243 on the 250 line") << "Grey" << QList<double>{243} << 0 << 250.0;
        QTest::newRow("Green, -18.5 below the bar, on the -20 line")
            << "Green" << QList<double>{-45, -18.5, 50} << 1 << -20.0;
    }
    void gridLinesStopAtValueLabels() {
        QFETCH(QString, word);
        QFETCH(QList<double>, values);
        QFETCH(int, bar);
        QFETCH(double, tick);
        const BarChartModel m = model(word, values);
        const BarChartLayout l = layoutOf(m);
        // Guards the fixture: if the scale chose other steps, there would be no line to interrupt
        // and the rest would prove nothing.
        QVERIFY(l.ticks.contains(tick));
        const QImage image = render(m);
        const QRgb grid = l.grid.rgb();

        // The label as it is drawn: centred on its bar, 2 pixels above its top (below, when the
        // value is negative).
        const QFontMetricsF metrics(chartFont(10));
        const QRectF &b = l.bars.at(bar);
        const double width =
            metrics.horizontalAdvance(valueText(values.at(bar), m.currency, m.locale));
        const double top = values.at(bar) < 0 ? b.bottom() + 2 : b.top() - 2 - metrics.height();
        // toAlignedRect() grows the box outward to whole pixels, so partly covered columns are
        // searched as well.
        const QRect label =
            QRectF(b.center().x() - width / 2, top, width, metrics.height()).toAlignedRect();

        // The grid line of the tick: the row in the grid's colour at the plot's left.
        const double exact =
            l.plot.bottom() - (tick - l.axisMin) / (l.axisMax - l.axisMin) * l.plot.height();
        // The line's height is fractional, so three rows around it are tried. Five pixels in from
        // the plot's left the row is free of bar and label. If no row has the grid's colour, -1
        // remains and the next check fails.
        int row = -1;
        for (int y = int(exact) - 1; y <= int(exact) + 1; ++y)
            if (image.pixel(int(l.plot.left()) + 5, y) == grid)
                row = y;
        QVERIFY(row >= 0);
        // Demands that the line runs through the label with more than 2 pixels to spare on both
        // sides; a line that merely touched the label would make the count below meaningless.
        QVERIFY2(label.top() + 2 < row && row < label.bottom() - 2,
                 "the fixture's label lies on the line");

        int crossed = 0;
        // QRect::right() is the last column inside the box, hence the inclusive end.
        for (int x = label.left(); x <= label.right(); ++x)
            crossed += image.pixel(x, row) == grid ? 1 : 0;
        QCOMPARE(crossed, 0);
        // Twelve pixels to either side the line must be there again, which rules out a line left
        // out altogether. The row is beyond the end of the bar, so these points show the plot and
        // not the filling.
        QCOMPARE(image.pixel(label.left() - 12, row), grid);
        QCOMPARE(image.pixel(label.right() + 12, row), grid);
    }

    void niceScales_data() {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("step");
        // Without values, or with zeros alone, there is no range to divide, and a default of 0 to
        // 10 is used.
        QTest::newRow("none") << QList<double>{} << 0.0 << 10.0 << 2.0;
        QTest::newRow("zeros") << QList<double>{0, 0} << 0.0 << 10.0 << 2.0;
        QTest::newRow("234") << QList<double>{234} << 0.0 << 300.0 << 50.0;
        // A highest value that falls on a tick gets another step above it, here 12000 + 2000,
        // which leaves room for its label.
        QTest::newRow("12000") << QList<double>{120, 12000} << 0.0 << 14000.0 << 2000.0;
        QTest::newRow("0.5") << QList<double>{0.5} << 0.0 << 0.6 << 0.1;
        // Both ends are moved outward to multiples of the step: with 20, -30 becomes -40 and 50
        // becomes 60.
        QTest::newRow("negative") << QList<double>{-30, 50} << -40.0 << 60.0 << 20.0;
        // The axis keeps 0 as its upper end, and the lower end may coincide with the value itself.
        QTest::newRow("negative only") << QList<double>{-7} << -7.0 << 0.0 << 1.0;
    }
    void niceScales() {
        QFETCH(QList<double>, values);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(double, step);
        double l = 0, h = 0, s = 0;
        // The results come back through the arguments in the order low, high, step.
        niceScale(values, l, h, s);
        QCOMPARE(l, low);
        QCOMPARE(h, high);
        QVERIFY(qFuzzyCompare(s, step));
    }

    // Numbers get at most two decimals, without trailing zeros, in the locale's own marks. The
    // space before the currency stays even if the currency is empty, and a value that rounds to
    // zero loses its minus sign.
    void valueTexts_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << "en_US" << 120.0 << "$"
                               << "120 $";
        QTest::newRow("grouped") << "en_US" << 1234.5 << "$"
                                 << "1,234.5 $";
        QTest::newRow("two decimals") << "en_US" << 3.14159 << "$"
                                      << "3.14 $";
        QTest::newRow("German marks") << "de_DE" << 1234.56 << "€"
                                      << "1.234,56 €";
        QTest::newRow("no currency") << "en_US" << 0.0 << ""
                                     << "0 ";
        QTest::newRow("no minus zero") << "en_US" << -0.001 << "$"
                                       << "0 $";
    }
    void valueTexts() {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, currency);
        QFETCH(QString, text);
        QCOMPARE(valueText(value, currency, QLocale(locale)), text);
    }

    // Sizes are given in points and turned into pixels at 96 per inch: 18 * 96 / 72 = 24, 8 gives
    // 10.67 and so 11, 10 gives 13.33 and so 13. QFontInfo reports the font really matched, so a
    // silent substitute fails here.
    void fontIsLiberationSansBoldInPixels() {
        const QFont f = chartFont(18);
        QCOMPARE(f.pixelSize(), 24);
        QVERIFY(f.bold());
        QCOMPARE(QFontInfo(f).family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(chartFont(8).pixelSize(), 11);
        QCOMPARE(chartFont(10).pixelSize(), 13);
    }

    // PNG and BMP keep colours exactly. JPEG loses detail and GIF has a limited palette, so those
    // two get a tolerance.
    void rasterFormatsReadBackWithThePlotColours_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<int>("tolerance");
        QTest::newRow("PNG") << "PNG" << QByteArray("png") << 0;
        QTest::newRow("BMP") << "BMP" << QByteArray("bmp") << 0;
        QTest::newRow("JPG") << "JPG" << QByteArray("jpeg") << 24;
        QTest::newRow("GIF") << "GIF" << QByteArray("gif") << 12;
    }
    void rasterFormatsReadBackWithThePlotColours() {
        QFETCH(QString, word);
        QFETCH(QByteArray, kind);
        QFETCH(int, tolerance);
        Format format;
        QVERIFY(formatFromWord(word, format));
        const BarChartModel m = model(QStringLiteral("Blue"));
        QByteArray bytes;
        QString error;
        QVERIFY2(encode(m, format, bytes, &error), qPrintable(error));
        // The buffer is not opened here because QImageReader opens a closed device itself. No
        // format is passed either, so format() tells what the bytes really are.
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        QCOMPARE(reader.format(), kind);
        const QImage image = reader.read();
        QCOMPARE(image.size(), QSize(800, 600));
        // Between the first two bars, below the gradient's end.
        QVERIFY(testsupport::nearColour(image.pixel(290, 500), 0x145DAB, tolerance));
        QVERIFY(testsupport::nearColour(image.pixel(5, 5), 0xFFFFFF, tolerance));
        const QRectF bar = layoutOf(m).bars.first();
        QVERIFY(testsupport::nearColour(image.pixel(int(bar.left()) + 3, int(bar.center().y())),
                                        0x008000, tolerance + 10));
    }

    // Compares whole files: the same picture written by the same encoder gives the same bytes only
    // if the settings agree too. This relies on render() giving identical pixels on both calls.
    void jpegQualityIs80() {
        Format format;
        QVERIFY(formatFromWord(QStringLiteral("JPG"), format));
        QByteArray ours;
        QVERIFY(encode(model(QStringLiteral("Green")), format, ours));
        QByteArray at80;
        QBuffer buffer(&at80);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpg");
        writer.setQuality(80);
        QVERIFY(writer.write(render(model(QStringLiteral("Green")))));
        QCOMPARE(ours, at80);
    }

    void vectorFormatsHoldTheSameChart() {
        const BarChartModel m = model(QStringLiteral("Grey"));
        Format svg;
        QVERIFY(formatFromWord(QStringLiteral("SVG"), svg));
        QByteArray bytes;
        QVERIFY(encode(m, svg, bytes));
        QSvgRenderer renderer(bytes);
        QVERIFY2(renderer.isValid(), bytes.left(600).constData());
        QCOMPARE(renderer.viewBox(), QRect(0, 0, 800, 600));
        // A viewer shows it at the chart's size: lengths in millimetres at 96 dots per inch.
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("<svg width=\"([0-9.]+)mm\" height=\"([0-9.]+)mm\""))
                .match(QString::fromUtf8(bytes));
        QVERIFY2(size.hasMatch(), bytes.left(200).constData());
        // 800 pixels are 800 / 96 * 25.4 = 211.67 mm; the check turns the millimetres back into
        // pixels and rounds.
        QCOMPARE(qRound(size.captured(1).toDouble() / 25.4 * 96), 800);
        QCOMPARE(qRound(size.captured(2).toDouble() / 25.4 * 96), 600);
        // A new QImage has undefined content, so it is filled before the SVG is painted over it.
        QImage drawn(800, 600, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        QPainter p(&drawn);
        renderer.render(&p);
        p.end();
        QVERIFY(testsupport::nearColour(drawn.pixel(290, 500), 0x7F7F7F, 3));
        // A bare ampersand would make the XML invalid, so the title must appear in its escaped
        // form.
        QVERIFY(bytes.contains("Phone &amp; Net"));

        Format pdf;
        QVERIFY(formatFromWord(QStringLiteral("PDF"), pdf));
        // The array still holds the SVG. The PDF has to replace it; if it were appended, the check
        // of the first bytes would fail.
        QVERIFY(encode(m, pdf, bytes));
        QVERIFY(bytes.startsWith("%PDF"));
        const QString file =
            testsupport::freshDir(QStringLiteral("pdf")) + QStringLiteral("/c.pdf");
        testsupport::writeFile(file, bytes);
        const QString info = testsupport::runProgram(QStringLiteral("pdfinfo"), {file}).text();
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\n"))),
                 qPrintable(info));
        // One chart pixel becomes one point on the page.
        QVERIFY2(info.contains(QStringLiteral("800 x 600 pts")), qPrintable(info));
        const QString out = testsupport::homeDir() + QStringLiteral("/page");
        // At 72 dots per inch a point becomes a pixel again, so the page can be sampled at the
        // chart's own coordinates. With -singlefile the page number is left out of the name, which
        // is why the result is found at the given path plus ".png".
        testsupport::runProgram(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
                                 QStringLiteral("-singlefile"), file, out});
        const QImage page(QString(out + QStringLiteral(".png")));
        QCOMPARE(page.size(), QSize(800, 600));
        QVERIFY(testsupport::nearColour(page.pixel(290, 500), 0x7F7F7F, 6));
        QVERIFY(testsupport::nearColour(page.pixel(5, 5), 0xFFFFFF, 2));
    }

    // "png" is refused although "PNG" is known, so callers must pass the word in capitals.
    void unknownFormatWordIsRefused() {
        Format format;
        QVERIFY(!formatFromWord(QStringLiteral("png"), format));
        QVERIFY(!formatFromWord(QStringLiteral("TIFF"), format));
    }
};

PACTILO_TEST_CLASS(ChartPainterTest)
#include "ChartPainterTest.moc"
