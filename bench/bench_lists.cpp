// Times the contract row list showing and scrolling 10,000 rows against a default QListView
// over the same texts, and FitColumns over 10,000 x 16 cells against a bare measuring loop.
// Run on demand, offscreen:
//   cmake --build <build> --target bench_lists && QT_QPA_PLATFORM=offscreen <build>/bin/bench_lists
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QListView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStringListModel>
#include <cmath>
#include <cstdio>
#include <functional>

#include "controls/ARListBox.h"
#include "controls/VariableListBox.h"
#include "core/Contract.h"

namespace {

// Builds 10,000 row texts and a table of 160,000 cells, and gives each set to one of the program's
// controls and to a plain Qt counterpart. Both lists pass through showAndScroll, so they are
// sized, scrolled and painted by the same steps. In each pair the baseline runs first, and each
// side is timed once. The ratios are printed and do not affect the exit code.
constexpr int Rows = 10000;
constexpr int Columns = 16;

double millis(const std::function<void()> &work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Shows the list, then scrolls it a page at a time from the top to the end, painting each page.
void showAndScroll(QAbstractItemView &view) {
    view.resize(360, 800);
    view.show();
    // Lets the pending show and layout events run, so that the scroll bar has its range before the
    // loop reads it.
    QApplication::processEvents();
    view.viewport()->repaint();
    QScrollBar *bar = view.verticalScrollBar();
    // The lower bound of 1 keeps the loop moving if the page step is 0. With a maximum of 1000 and
    // a step of 300 it stops at 0, 300, 600 and 900; the lines after the loop paint the end at
    // 1000.
    for (int value = 0; value <= bar->maximum(); value += std::max(bar->pageStep(), 1)) {
        bar->setValue(value);
        // repaint() paints at once, whereas update() would let several pages merge into one paint.
        view.viewport()->repaint();
    }
    bar->setValue(bar->maximum());
    view.viewport()->repaint();
    view.hide();
}

void report(const char *what, double ours, double baseline, double allowed) {
    const double ratio = ours / baseline;
    std::printf("%-34s %9.1f ms   baseline %9.1f ms   ratio %.2f (allowed %.1f) %s\n", what, ours,
                baseline, ratio, allowed, ratio <= allowed ? "ok" : "TOO SLOW");
}

}  // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);

    QStringList texts;
    QList<VariableListRow> rows;
    for (int i = 0; i < Rows; ++i) {
        const QString text = ContractRowText(
            QStringLiteral("Vertrag %1").arg(i), QStringLiteral("Partner & Söhne %1").arg(i % 97),
            QString::number(100000 + i), QStringLiteral("Person %1").arg(i % 13));
        texts << text;
        rows.append({text, i + 1});
    }

    const double baselineRows = millis([&] {
        QListView view;
        QStringListModel model(texts);
        view.setModel(&model);
        showAndScroll(view);
    });
    const double ourRows = millis([&] {
        VariableListBox list;
        list.bAlternateRows = true;
        list.setFrameShape(QFrame::NoFrame);
        list.setRows(rows);
        list.InitDefaultRowHeight();
        showAndScroll(list);
    });

    QStandardItemModel table(Rows, Columns);
    QStringList cells;
    cells.reserve(Rows * Columns);
    for (int c = 0; c < Columns; ++c)
        table.setHorizontalHeaderItem(c, new QStandardItem(QStringLiteral("Column %1").arg(c)));
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c) {
            // Texts repeat every 1,000 rows: row 150 gives 1050 % 1000, so "Cell 50 of column 0"
            // in the first column.
            const QString text = QStringLiteral("Cell %1 of column %2").arg(r * 7 % 1000).arg(c);
            table.setItem(r, c, new QStandardItem(text));
            cells << text;
        }
    ARListBoxCSVFit fit;
    fit.setModel(&table);

    int sink = 0;
    const double baselineFit = millis([&] {
        // Uses the control's own font, so both sides measure the same glyphs.
        const QFontMetricsF metrics(fit.font());
        for (const QString &text : std::as_const(cells))
            sink = std::max(sink, int(std::trunc(metrics.horizontalAdvance(text))));
    });
    const double ourFit = millis([&] { fit.FitColumns(); });

    report("10,000 rows shown and scrolled", ourRows, baselineRows, 2.0);
    report("FitColumns 10,000 x 16", ourFit, baselineFit, 1.5);
    std::printf("(widest cell %d, widths %s)\n", sink, qPrintable(fit.ColumnWidths()));
    return 0;
}
