#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QLocale>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

class QPainter;

// Our bar chart: vertical bars with value labels, one label per bar below the plot, the same
// value scale on a left and a right axis, and a plot background by name. One paint function
// serves the window's picture and every file format, so a saved file shows what is on view.
namespace chart {

// What one drawing shows.
struct BarChartModel {
    QSize size{800, 600};  // logical pixels; files are written at this size
    QString title;
    QList<double> values;
    QStringList labels;  // one per value
    QString background;  // "Green", "Blue", "Grey", "White"; any other word: unfilled plot
    QString currency;    // after every value text, behind a blank
    QString axisTitle;   // both value axes
    QLocale locale;
    int titleLeft = 0;  // what the window lays over the chart's top left ends here
};

// Where everything goes and in which colours: what tests check without a window.
struct BarChartLayout {
    QRectF plot;                         // 60, 40, w - 120, h - 80
    bool filled = false;                 // a gradient background
    QColor gradientTop, gradientBottom;  // from y = 40 to y = 280, padded below
    QColor edge, grid;
    double axisMin = 0, axisMax = 10, step = 2;
    QList<double> ticks;  // from axisMin to axisMax
    QList<QRectF> bars;   // one per value, centred in equal slots
    // The value texts' boxes, one per bar: above it, or below it for a value below 0. The grid
    // lines leave them out.
    QList<QRectF> valueLabels;
    double zeroY = 0;     // the y of value 0
    QRectF title;         // centred, unless that would run under what ends at titleLeft
};

BarChartLayout layoutOf(const BarChartModel &model);

// The nice scale of the values: from min(0, smallest) to a multiple of a 1, 2 or 5 × 10^n
// step that reaches 8 % above the largest (room for its label); 0 to 10 when there is no value
// other than 0.
void niceScale(const QList<double> &values, double &low, double &high, double &step);

// "{value} " + currency: at most two decimals, no trailing zeros, the locale's marks.
QString valueText(double value, const QString &currency, const QLocale &locale);

// Liberation Sans Bold at a size given in points, set in pixels (pt × 4/3).
QFont chartFont(double points);

// Paints the whole chart into a painter whose coordinates are the model's logical pixels.
void paint(QPainter &painter, const BarChartModel &model);
// The chart as a picture at the pixel ratio (the window's backdrop).
QImage render(const BarChartModel &model, qreal devicePixelRatio = 1.0);

// The six file formats, by the word of the save commands.
enum class Format { BMP, GIF, JPG, PNG, PDF, SVG };
bool formatFromWord(const QString &word, Format &format);
// The file's bytes in the format at the model's size; false with a reason when the writer
// failed.
bool encode(const BarChartModel &model, Format format, QByteArray &bytes, QString *error = nullptr);

}  // namespace chart
