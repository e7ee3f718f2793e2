/*
 * Draws a bar chart and turns it into file bytes. A model is first turned into a layout: layoutOf
 * picks the colours, niceScale sets the value axis, and plot, bars, ticks and value texts get
 * their boxes in logical pixels. paint works from that layout alone for positions, so the same
 * drawing goes to a picture through render or straight to a PDF or SVG writer. encode chooses the
 * way by format; GIF alone goes through libgd, whose functions are looked up once per process and
 * shared afterwards.
 */
#include "platform/chart/BarChart.h"

#include <gd.h>
#include <QBuffer>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPdfWriter>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>

#include "platform/OnUseLibrary.h"
#include "platform/SvgModule.h"

namespace chart {

namespace {

// The left and top margins also serve as the right and bottom ones. Tick texts, axis titles, bar
// labels and the chart title have to fit into them.
constexpr double PlotLeft = 60;
constexpr double PlotTop = 40;
constexpr double GradientBottomY = 280;
constexpr double BarShare = 0.6;  // of a bar's slot
constexpr double LabelGap = 2;    // between a bar and its value text
constexpr double GridGap = 3;     // between a value text and the grid line beside it
const QColor TextColour(Qt::black);
const QColor BarEdge(0x008000);

// Colours are plain RGB without alpha; the QColor made from them in layoutOf is opaque, because
// that constructor ignores the alpha bits.
struct Backdrop {
    const char *word;
    QRgb top, bottom, edge, grid;
};
constexpr Backdrop Backdrops[] = {
    {"Green", 0xEEFFEE, 0x008800, 0xFFFFFF, 0xFFFFFF},
    {"Blue", 0x8EC7E5, 0x145DAB, 0xFFFFFF, 0xFFFFFF},
    {"Grey", 0xE1E1E1, 0x7F7F7F, 0xFFFFFF, 0xFFFFFF},
    {"White", 0xFFFFFF, 0xFFFFFF, 0x000002, 0x000002},
};
const QColor UnfilledLine(0xC0C0C0);

// A text drawn centred on x without eliding or clipping.
void centredText(QPainter &p, double x, double y, Qt::Alignment vertical, const QString &text) {
    // The box is far wider than a text and has its middle at x, so centring in it centres on x. It
    // has no height, so with AlignTop the text hangs down from y.
    constexpr double Half = 4000;
    p.drawText(QRectF(x - Half, y, 2 * Half, 0), Qt::AlignHCenter | vertical | Qt::TextDontClip,
               text);
}

}  // namespace

// Starting both ends at 0 keeps the zero line on the axis, even when the values are all positive
// or all negative. For a largest value of 100 the top becomes 108, the raw step 13.5 and the step
// 20, which gives an axis from 0 to 120.
void niceScale(const QList<double> &values, double &low, double &high, double &step) {
    low = 0;
    high = 0;
    for (double v : values) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // Without a range the logarithm below would be taken of 0.
    if (high - low <= 0) {
        low = 0;
        high = 10;
        step = 2;
        return;
    }
    // Room above the tallest bar for its value label, below the title.
    high *= 1.08;
    // Aims at about eight steps, then splits the raw step into a power of ten and a factor from 1
    // up to 10, which is rounded up to 1, 2, 5 or 10.
    const double raw = (high - low) / 8.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double normed = raw / magnitude;
    step = (normed <= 1 ? 1 : normed <= 2 ? 2 : normed <= 5 ? 5 : 10) * magnitude;
    // The small tolerance keeps an end that already lies on a multiple of the step from moving out
    // one more step through a rounding error in the division.
    high = std::ceil(high / step - 1e-9) * step;
    low = std::floor(low / step + 1e-9) * step;
}

BarChartLayout layoutOf(const BarChartModel &model) {
    BarChartLayout l;
    const double w = model.size.width();
    const double h = model.size.height();
    l.plot = QRectF(PlotLeft, PlotTop, w - 2 * PlotLeft, h - 2 * PlotTop);
    const double titleWidth = QFontMetricsF(chartFont(18)).horizontalAdvance(model.title);
    l.title = QRectF((w - titleWidth) / 2, 6, titleWidth, 28);
    // A long or centred title that would start under the window's overlay moves right as a whole
    // and keeps its width.
    if (l.title.left() < model.titleLeft)
        l.title.moveLeft(model.titleLeft);
    l.edge = UnfilledLine;
    l.grid = UnfilledLine;
    // The word must match exactly, including case. Without a match the plot stays unfilled and
    // keeps the line colour set above.
    for (const Backdrop &b : Backdrops) {
        if (model.background == QLatin1String(b.word)) {
            l.filled = true;
            l.gradientTop = QColor(b.top);
            l.gradientBottom = QColor(b.bottom);
            l.edge = QColor(b.edge);
            l.grid = QColor(b.grid);
            break;
        }
    }
    niceScale(model.values, l.axisMin, l.axisMax, l.step);
    // Half a step of slack lets the last tick in although repeated adding drifts. A sum that
    // should be 0 but ends as a tiny remainder is set to 0 exactly.
    for (double t = l.axisMin; t <= l.axisMax + l.step / 2; t += l.step)
        l.ticks.append(std::abs(t) < l.step * 1e-9 ? 0.0 : t);
    const double span = l.axisMax - l.axisMin;
    // Maps a value to a y that grows downwards. With a plot from 40 to 560 and an axis from 0 to
    // 120, the value 60 lands at 300. paint has the same formula for its ticks, so the two must
    // change together.
    const auto yOf = [&](double v) {
        return l.plot.bottom() - (v - l.axisMin) / span * l.plot.height();
    };
    l.zeroY = yOf(0);
    const qsizetype n = model.values.size();
    if (n > 0) {
        const double slot = l.plot.width() / double(n);
        // At least one pixel wide, so that bars stay visible when there are very many. With two
        // values in a plot 680 wide, a slot is 340 and a bar 204, leaving 68 on either side.
        const double width = std::max(1.0, slot * BarShare);
        const QFontMetricsF metrics(chartFont(10));
        for (qsizetype i = 0; i < n; ++i) {
            const double v = model.values.at(i);
            const double x = l.plot.left() + double(i) * slot + (slot - width) / 2;
            // A bar spans from its value to the zero line, whichever is higher, so its height is
            // not negative for a value below 0.
            const double top = yOf(std::max(v, 0.0));
            const double bottom = yOf(std::min(v, 0.0));
            const QRectF bar(x, top, width, bottom - top);
            l.bars.append(bar);
            // Measured with the same text and font that paint uses; otherwise the gaps in the grid
            // lines would not fit the drawn text.
            const double textWidth =
                metrics.horizontalAdvance(valueText(v, model.currency, model.locale));
            const double textTop =
                v < 0 ? bar.bottom() + LabelGap : bar.top() - LabelGap - metrics.height();
            l.valueLabels.append(
                QRectF(bar.center().x() - textWidth / 2, textTop, textWidth, metrics.height()));
        }
    }
    return l;
}

QString valueText(double value, const QString &currency, const QLocale &locale) {
    // Rounding comes before the sign check, so that -0.001 shows as "0".
    double rounded = std::round(value * 100.0) / 100.0;
    if (rounded == 0)
        rounded = 0;  // no "-0"
    QString text = locale.toString(rounded, 'f', 2);
    const QString point = locale.decimalPoint();
    // Cuts zeros only behind the decimal mark: "12.50" becomes "12.5", while "100.00" loses its
    // mark too and becomes "100". The loop stops at the mark, so zeros of the whole part stay.
    if (const qsizetype at = text.lastIndexOf(point); at >= 0) {
        qsizetype end = text.size();
        while (end > at + point.size() && text.at(end - 1) == QLatin1Char('0'))
            --end;
        if (end == at + point.size())
            end = at;
        text.truncate(end);
    }
    return text + QLatin1Char(' ') + currency;
}

QFont chartFont(double points) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    // Pixel sizes keep the text the same size relative to the chart whatever the resolution of the
    // paint device: 10 points give 13 pixels and 18 give 24.
    font.setPixelSize(std::max(1, int(std::lround(points * 4.0 / 3.0))));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Later steps cover earlier ones: white ground, plot fill, grid, edge, bars, then texts. The outer
// save and restore hand the painter back with its state unchanged.
void paint(QPainter &p, const BarChartModel &model) {
    const BarChartLayout l = layoutOf(model);
    const double w = model.size.width();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.fillRect(QRectF(0, 0, w, model.size.height()), Qt::white);

    // Plot background, grid at the ticks (none vertical) and edge.
    if (l.filled) {
        QLinearGradient fill(QPointF(PlotLeft, PlotTop), QPointF(PlotLeft, GradientBottomY));
        fill.setColorAt(0, l.gradientTop);
        fill.setColorAt(1, l.gradientBottom);
        fill.setSpread(QGradient::PadSpread);
        p.fillRect(l.plot, fill);
    }
    const double span = l.axisMax - l.axisMin;
    const auto yOf = [&](double v) {
        return l.plot.bottom() - (v - l.axisMin) / span * l.plot.height();
    };
    p.setPen(QPen(l.grid, 1));
    for (double t : l.ticks) {
        const double y = yOf(t);
        // Cut around the value texts on the line, left to right; a clip would not reach every
        // file format.
        QList<std::pair<double, double>> gaps;
        for (const QRectF &label : l.valueLabels)
            if (y >= label.top() - 1 && y <= label.bottom() + 1)
                gaps.append({label.left() - GridGap, label.right() + GridGap});
        // Sorting by left end lets one pass handle overlapping gaps. With gaps 100 to 150 and 140
        // to 180 the line runs up to 100, skips both and goes on at 180, because the start only
        // moves right.
        std::sort(gaps.begin(), gaps.end());
        double from = l.plot.left();
        for (const auto &[left, right] : gaps) {
            if (left > from)
                p.drawLine(QPointF(from, y), QPointF(std::min(left, l.plot.right()), y));
            from = std::max(from, right);
        }
        if (from < l.plot.right())
            p.drawLine(QPointF(from, y), QPointF(l.plot.right(), y));
    }
    p.setPen(QPen(l.edge, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(l.plot);

    // Bars: the gradient layer, edged by the first layer's green line.
    QLinearGradient barFill(QPointF(100, 0), QPointF(500, 0));
    // The gradient is fixed to chart coordinates, not to a bar: a bar's colour depends on where it
    // stands, and right of x = 500 the fill is plain white. There the green edge alone sets a bar
    // off from a white plot.
    barFill.setColorAt(0, QColor(0x008000));
    barFill.setColorAt(1, QColor(0xFFFFFF));
    barFill.setSpread(QGradient::PadSpread);
    for (const QRectF &bar : l.bars) {
        p.fillRect(bar, barFill);
        p.setPen(QPen(BarEdge, 1));
        p.drawRect(bar);
    }

    p.setPen(TextColour);
    p.setFont(chartFont(18));
    p.drawText(l.title, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip, model.title);

    p.setFont(chartFont(10));
    // layoutOf adds one box per value in order, so the index fits both lists.
    for (qsizetype i = 0; i < l.valueLabels.size(); ++i)
        centredText(p, l.valueLabels.at(i).center().x(), l.valueLabels.at(i).top(), Qt::AlignTop,
                    valueText(model.values.at(i), model.currency, model.locale));

    p.setFont(chartFont(8));
    // Stops at the shorter list: bars without a label stay blank below, and surplus labels are not
    // drawn.
    for (qsizetype i = 0; i < l.bars.size() && i < model.labels.size(); ++i)
        centredText(p, l.bars.at(i).center().x(), l.plot.bottom() + 4, Qt::AlignTop,
                    model.labels.at(i));
    for (double t : l.ticks) {
        const QString text = valueText(t, model.currency, model.locale);
        const double y = yOf(t);
        p.drawText(QRectF(0, y - 8, l.plot.left() - 4, 16),
                   Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, text);
        p.drawText(QRectF(l.plot.right() + 4, y - 8, w - l.plot.right() - 4, 16),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, text);
    }

    // Axis titles, read upwards on the left and downwards on the right.
    p.setFont(chartFont(10));
    const double midY = l.plot.center().y();
    p.save();
    // Moving the origin before turning puts the text's middle at half the plot's height. In both
    // turned systems the text's downward direction points towards the plot, so the titles grow
    // inwards from 8 pixels off the border.
    p.translate(8, midY);
    p.rotate(-90);
    centredText(p, 0, 0, Qt::AlignTop, model.axisTitle);
    p.restore();
    p.save();
    p.translate(w - 8, midY);
    p.rotate(90);
    centredText(p, 0, 0, Qt::AlignTop, model.axisTitle);
    p.restore();
    p.restore();
}

QImage render(const BarChartModel &model, qreal devicePixelRatio) {
    const QSize pixels = (QSizeF(model.size) * devicePixelRatio).toSize();
    // At least one pixel each way, since a painter cannot begin on an empty image.
    QImage image(pixels.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // With the ratio set, the painter takes logical coordinates: an 800 by 600 chart at ratio 1.5
    // fills 1200 by 900 pixels without any change in paint.
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::white);
    QPainter p(&image);
    paint(p, model);
    p.end();
    return image;
}

// Matches upper-case words only and leaves format untouched when it returns false.
bool formatFromWord(const QString &word, Format &format) {
    static const std::pair<const char *, Format> words[] = {
        {"BMP", Format::BMP}, {"GIF", Format::GIF}, {"JPG", Format::JPG},
        {"PNG", Format::PNG}, {"PDF", Format::PDF}, {"SVG", Format::SVG}};
    for (const auto &[text, value] : words) {
        if (word == QLatin1String(text)) {
            format = value;
            return true;
        }
    }
    return false;
}

namespace {

bool encodeRaster(const QImage &image, const char *kind, int quality, QByteArray &bytes,
                  QString *error) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, kind);
    // A negative quality leaves the writer's default in force.
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image)) {
        if (error)
            *error = writer.errorString();
        return false;
    }
    return true;
}

// libgd and the many picture libraries it links are opened when the first GIF is written, so
// that they cost the program's start nothing.
struct GdLibrary {
    // Taking the types from gd.h lets the compiler check the calls although the functions are
    // looked up by name at run time.
    decltype(&gdImageCreateTrueColor) createTrueColor = nullptr;
    decltype(&gdImageTrueColorToPalette) trueColorToPalette = nullptr;
    decltype(&gdImageGifPtr) gifPtr = nullptr;
    decltype(&gdFree) free = nullptr;
    decltype(&gdImageDestroy) destroy = nullptr;
    QString error;
};

const GdLibrary &gdLibrary() {
    // Runs once; a failure is kept as well, so later GIFs report the same error without another
    // try. The pointers are used after the local library object is gone, which relies on the
    // library staying loaded.
    static const GdLibrary library = [] {
        GdLibrary gd;
        platform::OnUseLibrary library(PACTILO_GD_SONAME);
        library.resolve("gdImageCreateTrueColor", gd.createTrueColor);
        library.resolve("gdImageTrueColorToPalette", gd.trueColorToPalette);
        library.resolve("gdImageGifPtr", gd.gifPtr);
        library.resolve("gdFree", gd.free);
        library.resolve("gdImageDestroy", gd.destroy);
        gd.error = library.error();
        return gd;
    }();
    return library;
}

// 256 colours without dithering, as libgd reduces a true-colour picture.
bool encodeGif(const QImage &source, QByteArray &bytes, QString *error) {
    const GdLibrary &gd = gdLibrary();
    if (!gd.error.isEmpty()) {
        if (error)
            *error = gd.error;
        return false;
    }
    // The cast of the scan lines below needs 32-bit pixels.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    gdImagePtr im = gd.createTrueColor(image.width(), image.height());
    if (!im) {
        if (error)
            *error = QStringLiteral("Out of memory");
        return false;
    }
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            im->tpixels[y][x] = gdTrueColor(qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
    }
    bool ok = gd.trueColorToPalette(im, 0, 256) != 0;
    int size = 0;
    // The data comes from libgd's own allocator, so it goes back through gdFree after the copy
    // into bytes, and the image through gdImageDestroy on success and failure alike.
    void *data = ok ? gd.gifPtr(im, &size) : nullptr;
    if (data && size > 0)
        bytes = QByteArray(static_cast<const char *>(data), size);
    else
        ok = false;
    if (data)
        gd.free(data);
    gd.destroy(im);
    if (!ok && error)
        *error = QStringLiteral("The GIF picture could not be made");
    return ok;
}

}  // namespace

bool encode(const BarChartModel &model, Format format, QByteArray &bytes, QString *error) {
    // Output of an earlier call does not linger when this one fails before writing.
    bytes.clear();
    switch (format) {
        case Format::BMP:
            return encodeRaster(render(model), "bmp", -1, bytes, error);
        case Format::PNG:
            return encodeRaster(render(model), "png", -1, bytes, error);
        case Format::JPG:
            return encodeRaster(render(model), "jpg", 80, bytes, error);
        case Format::GIF:
            return encodeGif(render(model), bytes, error);
        case Format::SVG: {
            const SvgFunctions *svg = SvgModule::functions();
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            // Viewers read lengths at 96 dpi: so the file opens at the chart's own size. The
            // generator writes the title unescaped: a "&" would break the file.
            QPaintDevice *writer =
                svg ? svg->makeWriter(&buffer, model.size, 96, QRect(QPoint(0, 0), model.size),
                                      model.title.toHtmlEscaped())
                    : nullptr;
            // Declared after the buffer and before the painter, so on leaving the painter goes
            // first, then the writer, then the buffer it writes to. This also covers the early
            // return.
            const auto taken = qScopeGuard([svg, writer] {
                if (writer)
                    svg->deleteWriter(writer);
            });
            QPainter p;
            if (!writer || !p.begin(writer)) {
                if (error)
                    *error = QStringLiteral("The SVG file could not be made");
                return false;
            }
            paint(p, model);
            return p.end();
        }
        case Format::PDF: {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter pdf(&buffer);
            // At 72 dpi one painter unit is one point, so an 800 by 600 chart exactly fills a page
            // of 800 by 600 points. ExactMatch keeps Qt from swapping in a standard paper size
            // close to it.
            pdf.setResolution(72);
            pdf.setPageSize(
                QPageSize(QSizeF(model.size), QPageSize::Point, QString(), QPageSize::ExactMatch));
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            pdf.setTitle(model.title);
            QPainter p;
            if (!p.begin(&pdf)) {
                if (error)
                    *error = QStringLiteral("The PDF file could not be made");
                return false;
            }
            paint(p, model);
            // Ending the painter completes the document, so its result decides whether the bytes
            // count.
            return p.end();
        }
    }
    return false;
}

}  // namespace chart
