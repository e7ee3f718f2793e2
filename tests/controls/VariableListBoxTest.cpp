/*
 * Tests VariableListBox in two ways. The first tests render a Fixture's rows to an image and sort
 * its pixels by colour, extent() and any() telling where title, subtitle and name were drawn. The
 * later ones put the box beside a QListView in TwoLists, send both the same keys, clicks, wheel
 * turns and scroll calls, and compare state() and places() as text after each step. Both views
 * must get each change alike, because a step starts from where the one before it left them. The
 * last test checks the model's text and tags alone.
 */
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QtTest/QtTest>
#include <array>
#include <functional>

#include "controls/VariableListBox.h"
#include "core/Module1.h"
#include "support/TestSupport.h"

namespace {

// The constructor takes the button and window colours and derives the other roles from them; the
// roles that matter for a list are then set by hand, so they do not depend on that derivation.
QPalette lightPalette() {
    QPalette p(QColor(0xEFEFEF), QColor(0xEFEFEF));
    p.setColor(QPalette::Base, QColor(0xFAFAFA));
    p.setColor(QPalette::Highlight, QColor(0x3070C0));
    return p;
}

QPalette darkPalette() {
    QPalette p(QColor(0x303030), QColor(0x2A2A2A));
    p.setColor(QPalette::Base, QColor(0x1E1E1E));
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Highlight, QColor(0x2050A0));
    return p;
}

// Pixel classes of the default look: yellow title, white subtitle, red name.
bool isTitle(const QColor &c) {
    // The three classes exclude each other: title and name part at green, above 150 against below
    // 130, and the subtitle alone has a high blue. The row backgrounds #666666, #4c4c4c and
    // #0d54cc fall in none of them, as their red is at most 102. The limits leave room for the
    // softened edges of letters.
    return c.red() > 180 && c.green() > 150 && c.blue() < 100;
}
bool isSubtitle(const QColor &c) {
    return c.red() > 200 && c.green() > 200 && c.blue() > 200;
}
bool isName(const QColor &c) {
    return c.red() > 170 && c.green() < 130 && c.blue() < 110;
}

using PixelClass = std::function<bool(const QColor &)>;

// The left-most and right-most x of the pixels of a class inside the rectangle (-1 when none).
std::pair<int, int> extent(const QImage &image, const QRect &area, const PixelClass &is) {
    // The area has to lie inside the image, as its coordinates are used as pixels without
    // clipping. -1 stays in both values when nothing matches, and any() relies on that.
    int first = -1;
    int last = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (is(image.pixelColor(x, y))) {
                // Lines are read from top to bottom, and a lower one may begin further left than
                // the first hit.
                if (first < 0 || x < first)
                    first = x;
                last = std::max(last, x);
            }
    return {first, last};
}

bool any(const QImage &image, const QRect &area, const PixelClass &is) {
    return extent(image, area, is).first >= 0;
}

// The contract list's look: stripes from the settings, a blue selection, no border.
struct Fixture {
    VariableListBox list;

    // The look is set before the height is worked out and the rows are filled in. The list is
    // shown here already, but a test still has to wait for the window to be exposed before it
    // relies on the layout.
    explicit Fixture(const QStringList &texts, QSize size = {320, 200}) {
        list.bAlternateRows = true;
        list.SelectedLineColor = QColor(0x0D54CC);
        list.TextItalicTitle = false;
        list.ColorEven = QColor(0x666666);
        list.ColorOdd = QColor(0x4C4C4C);
        list.setFrameShape(QFrame::NoFrame);
        list.InitDefaultRowHeight();
        QList<VariableListRow> rows;
        qint64 id = 1;
        for (const QString &text : texts)
            rows.append({text, id++});
        list.setRows(rows);
        list.resize(size);
        list.show();
    }
    // Grabs the viewport, not the whole list, so that the rectangles from row() fit the image
    // without an offset. The palette stays set on the list after the call.
    QImage render(const QPalette &palette) {
        list.setPalette(palette);
        return list.viewport()->grab().toImage();
    }
    QRect row(int r) const { return list.visualRect(list.model()->index(r, 0)); }
};

// Rows of the list box's size for Qt's own list view.
class SizedRows : public QStyledItemDelegate {
public:
    SizedRows(int height, QObject *parent) : QStyledItemDelegate(parent), m_height(height) {}
    // A width of 1 keeps the contents from being wider than the viewport; only the height matters
    // for the comparison.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override {
        return {1, m_height};
    }

private:
    int m_height;
};

// A list box and a QListView in list mode with the same rows, size and settings, side by side.
struct TwoLists {
    VariableListBox ours;
    QListView qt;
    VariableListModel qtRows;

    TwoLists(int rows, QSize size, QAbstractItemView::ScrollMode mode,
             Qt::LayoutDirection direction, QAbstractItemView::SelectionMode selection) {
        QList<VariableListRow> texts;
        for (int row = 0; row < rows; ++row)
            texts.append({QStringLiteral("Row %1|Partner: %1|Person").arg(row), row + 1});
        ours.setRows(texts);
        qtRows.setRows(texts);
        qt.setModel(&qtRows);
        // The height comes from our own box, so both views step by equal rows. setItemDelegate()
        // takes no ownership, hence the view as the delegate's parent.
        qt.setItemDelegate(new SizedRows(ours.DefaultRowHeight(), &qt));
        qt.setUniformItemSizes(true);
        qt.setEditTriggers(QAbstractItemView::NoEditTriggers);
        // A horizontal bar would take its height from this view's page, and the page steps of the
        // two would no longer agree.
        qt.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        for (QAbstractItemView *view : views()) {
            view->setSelectionMode(selection);
            view->setVerticalScrollMode(mode);
            view->setLayoutDirection(direction);
            view->setFrameShape(QFrame::NoFrame);
            // Neither takes the focus from the other: a view gaining it makes a row current.
            view->setFocusPolicy(Qt::NoFocus);
            view->resize(size);
            view->show();
        }
    }
    std::array<QAbstractItemView *, 2> views() { return {&ours, &qt}; }

    // What a user can tell of a view: where it is scrolled, its current and selected rows.
    static QString state(QAbstractItemView *view) {
        const QScrollBar *bar = view->verticalScrollBar();
        QStringList selected;
        for (const QModelIndex &index : view->selectionModel()->selectedIndexes())
            selected << QString::number(index.row());
        // Sorted as text, so 10 comes before 2. That does no harm, since both views are described
        // in the same way; what matters is that the order of selecting drops out.
        selected.sort();
        return QStringLiteral("value %1 of %2..%3 page %4 step %5 %6 | current %7 | selected %8")
            .arg(bar->value())
            .arg(bar->minimum())
            .arg(bar->maximum())
            .arg(bar->pageStep())
            .arg(bar->singleStep())
            .arg(bar->isVisible() ? "shown" : "hidden")
            .arg(view->currentIndex().row())
            .arg(selected.join(QLatin1Char(',')));
    }
    QString ourState() { return state(&ours); }
    QString qtState() { return state(&qt); }

    // The rows each view shows at each scroll value, and the row under each point.
    QString places(QAbstractItemView *view) {
        QStringList out;
        QScrollBar *bar = view->verticalScrollBar();
        const int width = view->viewport()->width();
        const int height = view->viewport()->height();
        // Takes a sample of the scroll values: 40 rows of 46, scrolled by pixels in a page of 200,
        // have a range of 40 * 46 - 200 = 1640, so the step is 234 and the last value 1638. A
        // range below 7 would give a step of 0 and an endless loop, hence at least 1.
        for (int value = bar->minimum(); value <= bar->maximum();
             value += std::max(1, (bar->maximum() - bar->minimum()) / 7)) {
            bar->setValue(value);
            const QAbstractItemModel *rows = view->model();
            // A sample again, for 40 rows every fourth from 0 to 36. Rows outside the page are
            // asked too, so their rectangles have to agree as well.
            for (int row = 0; row < rows->rowCount(); row += std::max(1, rows->rowCount() / 9)) {
                const QRect rect = view->visualRect(rows->index(row, 0));
                out << QStringLiteral("%1: %2,%3 %4x%5")
                           .arg(row)
                           .arg(rect.x())
                           .arg(rect.y())
                           .arg(rect.width())
                           .arg(rect.height());
            }
            for (int x : {-1, 0, width / 2, width - 1, width})
                for (int y = -2; y <= height + 2; y += 3)
                    out << QString::number(view->indexAt({x, y}).row());
        }
        // The loop has scrolled the view, so it goes back to the top; whatever position it had
        // before the call is lost.
        bar->setValue(bar->minimum());
        return out.join(QLatin1Char(' '));
    }
};

// The first place where two descriptions part, with what leads to it.
QString firstDifference(const QString &ours, const QString &qt) {
    // Word by word comparison keeps the message short where the descriptions run to thousands of
    // words. value() gives an empty string past the end, so a missing tail counts as a difference.
    // Up to 8 words before the place are quoted: for i = 20 those from 12 to 19, for i = 3 the
    // first three. Equal texts give an empty answer, which the callers compare with QString().
    const QStringList a = ours.split(QLatin1Char(' '));
    const QStringList b = qt.split(QLatin1Char(' '));
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i))
            return QStringLiteral("at %1 after \"%2\": %3 instead of %4")
                .arg(i)
                .arg(a.mid(std::max<qsizetype>(0, i - 8), std::min<qsizetype>(i, 8)).join(' '))
                .arg(a.value(i), b.value(i));
    return {};
}

using ScrollMode = QAbstractItemView::ScrollMode;
using SelectionMode = QAbstractItemView::SelectionMode;

// Holds no bar, so it stays one part of the row text, and has spaces at which it can wrap.
const QString LongSubtitle =
    QStringLiteral("Allgemeine Versicherungsanstalt der Stadt und des Landes: 2024-000-77-12345");

}  // namespace

class VariableListBoxTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A few rows, one selected, one with a long subtitle, more than fit: the same pixels under a
    // light and a dark desktop palette.
    void rowsLookTheSameOnLightAndDark() {
        QStringList texts{"Strom|Stadtwerke: 4711|Anna", "Handy|Funk & Co: 0815|Ben",
                          "Versicherung|" + LongSubtitle + "|Carla"};
        for (int i = 3; i < 9; ++i)
            texts << QStringLiteral("Vertrag %1|Partner %1: %1|Person %1").arg(i);
        Fixture f(texts);
        QVERIFY(QTest::qWaitForWindowExposed(&f.list));
        // Row 1 would have the odd stripe #4c4c4c; being current and selected it must show the
        // selection colour instead.
        f.list.setCurrentIndex(f.list.model()->index(1, 0));
        QVERIFY(f.list.verticalScrollBar()->isVisible());

        const QImage light = f.render(lightPalette());
        f.list.grab().save(QStringLiteral("/tmp/variablelistbox-light.png"));
        const QImage dark = f.render(darkPalette());
        f.list.grab().save(QStringLiteral("/tmp/variablelistbox-dark.png"));
        QCOMPARE(dark, light);

        // The second column from the right is free of text, because the name ends further in, so
        // the pixel there is pure background.
        const int edge = light.width() - 2;
        QCOMPARE(light.pixelColor(edge, f.row(0).top() + 1).name(), QStringLiteral("#666666"));
        QCOMPARE(light.pixelColor(edge, f.row(1).top() + 1).name(), QStringLiteral("#0d54cc"));
        QCOMPARE(light.pixelColor(edge, f.row(2).top() + 1).name(), QStringLiteral("#666666"));
        QCOMPARE(light.pixelColor(edge, f.row(3).top() + 1).name(), QStringLiteral("#4c4c4c"));
        for (int r : {0, 1, 2}) {
            QVERIFY(any(light, f.row(r), isTitle));
            QVERIFY(any(light, f.row(r), isSubtitle));
            QVERIFY(any(light, f.row(r), isName));
        }

        // The long subtitle wraps before the name and stays inside its row.
        const auto subtitle = extent(light, f.row(2), isSubtitle);
        const auto name = extent(light, f.row(2), isName);
        QVERIFY2(subtitle.second < name.first,
                 qPrintable(QStringLiteral("%1 %2").arg(subtitle.second).arg(name.first)));
        const QRect below = f.row(3).adjusted(0, 0, 0, -(f.row(3).height() - 3));
        QVERIFY(!any(light, below, isSubtitle));
    }

    void partsOfTheRowText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("title");
        QTest::addColumn<bool>("subtitle");
        QTest::addColumn<bool>("name");
        // The rows below fix how the number of parts decides: without a bar nothing is drawn, two
        // parts give the title alone, and the name appears with exactly three parts. An empty
        // middle part leaves the name in place.
        QTest::newRow("empty") << "" << false << false << false;
        QTest::newRow("no bar") << "Strom" << false << false << false;
        QTest::newRow("two parts: title alone") << "Strom|Stadtwerke" << true << false << false;
        QTest::newRow("three parts") << "Strom|Stadtwerke: 1|Anna" << true << true << true;
        QTest::newRow("empty middle part") << "Strom||Anna" << true << false << true;
        QTest::newRow("four parts: no name")
            << "Str|om|Stadtwerke: 1|Anna" << true << true << false;
    }
    void partsOfTheRowText() {
        QFETCH(QString, text);
        QFETCH(bool, title);
        QFETCH(bool, subtitle);
        QFETCH(bool, name);
        Fixture f({text});
        QVERIFY(QTest::qWaitForWindowExposed(&f.list));
        const QImage image = f.render(lightPalette());
        QCOMPARE(any(image, f.row(0), isTitle), title);
        QCOMPARE(any(image, f.row(0), isSubtitle), subtitle);
        QCOMPARE(any(image, f.row(0), isName), name);
        // The background is painted whatever the text holds, so it is checked for the empty row as
        // well.
        QCOMPARE(image.pixelColor(f.row(0).topRight()).name(), QStringLiteral("#666666"));
    }

    // The name ends 10 inside the list's right edge, 15 further in once the scroll bar shows;
    // the subtitle's wrap width shrinks with it.
    void nameLeavesRoomForTheScrollBar() {
        const QString text = QStringLiteral("Strom|Stadtwerke: 4711|Anna");
        Fixture few({text, text});
        // 12 rows of 46 need 552 pixels in a height of 200, which brings the scroll bar; the two
        // rows above need only 92.
        Fixture many(QStringList(12, text));
        QVERIFY(QTest::qWaitForWindowExposed(&few.list));
        QVERIFY(QTest::qWaitForWindowExposed(&many.list));
        QVERIFY(!few.list.verticalScrollBar()->isVisible());
        QVERIFY(many.list.verticalScrollBar()->isVisible());
        const int right = few.list.width() - 10;
        const int withoutBar = extent(few.render(lightPalette()), few.row(0), isName).second;
        const int withBar = extent(many.render(lightPalette()), many.row(0), isName).second;
        // Measured against the list's width of 320, not the viewport's: the last name pixel has to
        // lie between 307 and 309. The 3 pixels of play allow for the blank edge of the last
        // letter.
        QVERIFY2(withoutBar < right && withoutBar >= right - 3,
                 qPrintable(QString::number(withoutBar)));
        QCOMPARE(withoutBar - withBar, 15);

        // The name follows the list's width.
        few.list.resize(400, 200);
        QCOMPARE(extent(few.render(lightPalette()), few.row(0), isName).second, withoutBar + 80);
    }

    void rowHeightFollowsTheSizes_data() {
        QTest::addColumn<int>("title");
        QTest::addColumn<int>("subtitle");
        QTest::addColumn<int>("name");
        QTest::addColumn<int>("height");
        // The height is the title's size plus the larger of the other two plus 16: 18 + 12 + 16 =
        // 46 here, 24 + 14 + 16 = 54 in the next row. In the last one the subtitle decides, 10 +
        // 20 + 16 = 46, where the name would give 34.
        QTest::newRow("initial sizes") << 18 << 12 << 12 << 46;
        QTest::newRow("name larger than subtitle") << 24 << 10 << 14 << 54;
        QTest::newRow("subtitle larger than name") << 10 << 20 << 8 << 46;
    }
    void rowHeightFollowsTheSizes() {
        QFETCH(int, title);
        QFETCH(int, subtitle);
        QFETCH(int, name);
        QFETCH(int, height);
        Fixture f({"A|B: 1|C", "D|E: 2|F"});
        QVERIFY(QTest::qWaitForWindowExposed(&f.list));
        // Asks for the height under the first sizes before they change, so a value kept from then
        // would show up below.
        QCOMPARE(f.row(1).height(), 46);
        f.list.TextSizeTitle = title;
        f.list.TextSizeSubTitle = subtitle;
        f.list.TextSizeName = name;
        // The sizes are plain fields, and this call, made after all three are set, brings the rows
        // to the new height.
        f.list.InitDefaultRowHeight();
        QVERIFY(f.list.uniformItemSizes());
        QCOMPARE(f.list.DefaultRowHeight(), height);
        QCOMPARE(f.row(0).height(), height);
        QCOMPARE(f.row(1).top(), height);
        // The title's baseline lies at title + 4: its ink ends there (plus the descent).
        const QImage image = f.render(lightPalette());
        // For a title of 18 this is a strip of 22 lines at the top of row 0.
        const QRect firstLine(0, 0, f.row(0).width(), title + 4);
        QVERIFY(any(image, firstLine, isTitle));
    }

    void backgroundsWithoutStripes() {
        Fixture f({"A|B: 1|C", "D|E: 2|F", "G|H: 3|I"});
        f.list.bAlternateRows = false;
        QVERIFY(QTest::qWaitForWindowExposed(&f.list));
        f.list.setCurrentIndex(f.list.model()->index(2, 0));
        const QPalette palette = lightPalette();
        const QImage image = f.render(palette);
        const int edge = image.width() - 2;
        // Without stripes the background comes from the palette, so here, unlike in the striped
        // list, the desktop's colours do show. The selected row keeps its own colour.
        QCOMPARE(image.pixelColor(edge, f.row(0).top() + 1), palette.color(QPalette::Base));
        QCOMPARE(image.pixelColor(edge, f.row(1).top() + 1), palette.color(QPalette::Base));
        QCOMPARE(image.pixelColor(edge, f.row(2).top() + 1).name(), QStringLiteral("#0d54cc"));
    }

    void dottedGridLines() {
        Fixture f({"A|B: 1|C", "D|E: 2|F"});
        QVERIFY(QTest::qWaitForWindowExposed(&f.list));
        const auto lineAt = [&f](const QImage &image, int r) {
            // Counts the pixels in the last line of a row that differ from its stripe colour; the
            // colour is chosen by the parity of the row, as the list does it.
            int grey = 0;
            const int y = f.row(r).bottom();
            for (int x = 0; x < image.width(); ++x)
                grey += image.pixelColor(x, y) != QColor(r % 2 ? 0x4C4C4C : 0x666666);
            return grey;
        };
        // Without grid lines the stripe reaches down to the last line of the row, so nothing
        // differs there.
        QCOMPARE(lineAt(f.render(lightPalette()), 0), 0);
        f.list.setGridLinesHorizontal(VariableListBox::GridLineThinDotted);
        const QImage image = f.render(lightPalette());
        for (int r : {0, 1}) {
            const int dots = lineAt(image, r);
            // Between a quarter and three quarters of the width, more than 80 and fewer than 240
            // at 320 pixels: a solid line would give 320 and a missing one 0.
            QVERIFY2(dots > image.width() / 4 && dots < image.width() * 3 / 4,
                     qPrintable(QString::number(dots)));
        }
    }

    void refreshCopiesTheListSettings() {
        // The settings are shared by the whole process. They are copied here and put back right
        // after RefreshLB(), before the first check, because a failing check leaves the function
        // at once and would otherwise pass changed settings on to other tests.
        const auto saved =
            std::make_tuple(Module1::ColorTitle, Module1::TextSizeTitle, Module1::TextSizeName,
                            Module1::TextItalicName, Module1::ColorOdd, Module1::GridLineVisible);
        Module1::ColorTitle = 0x112233;
        Module1::TextSizeTitle = 24;
        Module1::TextSizeName = 14;
        Module1::TextItalicName = true;
        Module1::ColorOdd = 0x010203;
        Module1::GridLineVisible = true;
        Fixture f({"A|B: 1|C"});
        f.list.SelectedLineColor = QColor(0x123456);
        RefreshLB(&f.list);
        // The order has to be that of make_tuple above, as values are matched by position. The
        // checks that follow thus also show that the list holds copies of the settings.
        std::tie(Module1::ColorTitle, Module1::TextSizeTitle, Module1::TextSizeName,
                 Module1::TextItalicName, Module1::ColorOdd, Module1::GridLineVisible) = saved;

        QCOMPARE(f.list.ColorTitle, QColor(0x112233));
        QCOMPARE(f.list.TextSizeTitle, 24);
        QVERIFY(f.list.TextItalicName);
        QCOMPARE(f.list.ColorOdd, QColor(0x010203));
        QCOMPARE(f.list.ColorEven, QColor(0x666666));          // Module1's initial value
        QCOMPARE(f.list.SelectedLineColor, QColor(0x123456));  // not a list setting
        // The name's 14 decides the second term, being larger than the subtitle's size.
        QCOMPARE(f.list.DefaultRowHeight(), 24 + 14 + 16);
        QCOMPARE(f.list.GridLinesHorizontal(), int(VariableListBox::GridLineThinDotted));
        // Now with the restored settings, where grid lines are off: a refresh has to take lines
        // away as well as bring them.
        RefreshLB(&f.list);
        QCOMPARE(f.list.GridLinesHorizontal(), int(VariableListBox::GridLineNone));
    }

    // The list places its rows, scrolls, follows the keys, the mouse and the wheel, and selects
    // as Qt's list view does with rows of one size.
    void behavesAsQtsListView_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<ScrollMode>("mode");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<SelectionMode>("selection");
        const auto perItem = QAbstractItemView::ScrollPerItem;
        const auto perPixel = QAbstractItemView::ScrollPerPixel;
        const auto single = QAbstractItemView::SingleSelection;
        QTest::newRow("no rows") << 0 << QSize(300, 200) << perItem << Qt::LeftToRight << single;
        QTest::newRow("one row") << 1 << QSize(300, 200) << perItem << Qt::LeftToRight << single;
        QTest::newRow("rows that fit")
            << 4 << QSize(300, 200) << perItem << Qt::LeftToRight << single;
        // 4 * 46 = 184 ends exactly at a row's edge, the next case of 200 shows 16 pixels of a
        // fifth row, and 30 is less than one row.
        QTest::newRow("a page of whole rows")
            << 40 << QSize(300, 4 * 46) << perItem << Qt::LeftToRight << single;
        QTest::newRow("a page ending in part of a row")
            << 40 << QSize(300, 200) << perItem << Qt::LeftToRight << single;
        QTest::newRow("a row taller than the page")
            << 12 << QSize(300, 30) << perItem << Qt::LeftToRight << single;
        QTest::newRow("many rows")
            << 5000 << QSize(320, 511) << perItem << Qt::LeftToRight << single;
        QTest::newRow("scrolled by pixels")
            << 40 << QSize(300, 200) << perPixel << Qt::LeftToRight << single;
        QTest::newRow("right to left")
            << 40 << QSize(300, 200) << perItem << Qt::RightToLeft << single;
        QTest::newRow("extended selection") << 40 << QSize(300, 200) << perItem << Qt::LeftToRight
                                            << QAbstractItemView::ExtendedSelection;
    }
    void behavesAsQtsListView() {
        QFETCH(int, rows);
        QFETCH(QSize, size);
        QFETCH(ScrollMode, mode);
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(SelectionMode, selection);
        TwoLists lists(rows, size, mode, direction, selection);
        for (QAbstractItemView *view : lists.views())
            QVERIFY(QTest::qWaitForWindowExposed(view));
        // Compared before any input, so that a difference further down comes from a step and not
        // from the start.
        QCOMPARE(lists.ourState(), lists.qtState());
        QCOMPARE(firstDifference(lists.places(&lists.ours), lists.places(&lists.qt)), QString());

        // Keys, one after the other, each with and without Shift.
        const QList<Qt::Key> keys{
            Qt::Key_Down,     Qt::Key_Down,   Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_Up,
            Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_End,      Qt::Key_PageUp,   Qt::Key_PageUp,
            Qt::Key_Right,    Qt::Key_Left,   Qt::Key_Home,     Qt::Key_PageDown, Qt::Key_Down};
        // The second round, with Shift, goes on from the row where the first one ended. Comparing
        // after each key makes the test stop at the first key on which the views part.
        for (Qt::KeyboardModifier modifier : {Qt::NoModifier, Qt::ShiftModifier}) {
            for (Qt::Key key : keys) {
                for (QAbstractItemView *view : lists.views())
                    QTest::keyClick(view, key, modifier);
                QCOMPARE(lists.ourState(), lists.qtState());
            }
        }

        // Scrolling a row into view from everywhere, with every hint.
        using Hint = QAbstractItemView::ScrollHint;
        QScrollBar *ourBar = lists.ours.verticalScrollBar();
        for (int value = 0; value <= ourBar->maximum();
             value += std::max(1, ourBar->maximum() / 5)) {
            // With no rows the loop does not run; 40 rows give a step of 3, from 0 to 39.
            for (int row = 0; row < rows; row += std::max(1, rows / 11)) {
                for (Hint hint :
                     {QAbstractItemView::EnsureVisible, QAbstractItemView::PositionAtTop,
                      QAbstractItemView::PositionAtBottom, QAbstractItemView::PositionAtCenter}) {
                    for (QAbstractItemView *view : lists.views()) {
                        // Set anew for each hint, because scrollTo() moves the view and the next
                        // hint would otherwise start from there.
                        view->verticalScrollBar()->setValue(value);
                        view->scrollTo(view->model()->index(row, 0), hint);
                    }
                    QCOMPARE(lists.ourState(), lists.qtState());
                }
            }
        }

        // Clicks, with Shift and Control too, and the wheel.
        const int height = lists.ours.viewport()->height();
        // The first and the last pixel line of the page and two places between: the last line may
        // belong to a row that is only partly visible, or to none when the rows end earlier.
        for (int y : {1, height / 3, height - 1, height / 2}) {
            for (Qt::KeyboardModifier modifier :
                 {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier}) {
                for (QAbstractItemView *view : lists.views())
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifier, {40, y});
                QCOMPARE(lists.ourState(), lists.qtState());
            }
            // 120 is one notch of a common wheel, in eighths of a degree. Besides one and two
            // notches down and one up there is a purely sideways turn and a slanted one, which the
            // two views have to treat alike.
            for (QPoint delta : {QPoint(0, -120), QPoint(0, -240), QPoint(0, 120), QPoint(-120, 0),
                                 QPoint(120, 120)}) {
                for (QAbstractItemView *view : lists.views()) {
                    QWheelEvent wheel(QPointF(40, y), view->viewport()->mapToGlobal(QPointF(40, y)),
                                      {}, delta, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                                      false);
                    QCoreApplication::sendEvent(view->viewport(), &wheel);
                }
                QCOMPARE(lists.ourState(), lists.qtState());
                // places() puts both views back to the top, so each turn after the first starts
                // there.
                QCOMPARE(firstDifference(lists.places(&lists.ours), lists.places(&lists.qt)),
                         QString());
            }
        }

        // A new, shorter list of rows, and a resize.
        QList<VariableListRow> fewer;
        // Halving takes the case of one row to none and 5000 rows to 2500, so a current row or a
        // scroll value may lie beyond the new end.
        for (int row = 0; row < rows / 2; ++row)
            fewer.append({QStringLiteral("Again %1|P: %1|Q").arg(row), row});
        lists.ours.setRows(fewer);
        lists.qtRows.setRows(fewer);
        for (QAbstractItemView *view : lists.views())
            view->resize(size.width() + 20, size.height() + 50);
        QCOMPARE(lists.ourState(), lists.qtState());
        QCOMPARE(firstDifference(lists.places(&lists.ours), lists.places(&lists.qt)), QString());
    }

    // Page up and down from every row, with pages of whole rows, of one pixel more or less, of
    // parts of rows, and smaller than a row.
    void pagesAsQtsListView_data() {
        QTest::addColumn<int>("height");
        // Rows are 46 high: 184 is four of them with 183 and 185 beside it, 229 is one pixel short
        // of five, and 30 and 45 are less than one.
        for (int height : {30, 45, 46, 47, 183, 184, 185, 200, 229})
            QTest::addRow("page of %d pixels", height) << height;
    }
    void pagesAsQtsListView() {
        QFETCH(int, height);
        TwoLists lists(30, QSize(300, height), QAbstractItemView::ScrollPerItem, Qt::LeftToRight,
                       QAbstractItemView::SingleSelection);
        for (QAbstractItemView *view : lists.views())
            QVERIFY(QTest::qWaitForWindowExposed(view));
        for (int row = 0; row < 30; ++row) {
            for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageUp}) {
                for (QAbstractItemView *view : lists.views()) {
                    // Set before each key, as PageDown has moved the current row away before
                    // PageUp gets its turn. It also scrolls the row into view, so the key starts
                    // from a place that depends on the steps before.
                    view->setCurrentIndex(view->model()->index(row, 0));
                    QTest::keyClick(view, key);
                }
                QCOMPARE(lists.ourState(), lists.qtState());
            }
        }
    }

    void modelCarriesTextAndTag() {
        VariableListBox list;
        QSignalSpy resets(list.model(), &QAbstractItemModel::modelReset);
        list.setRows({{"A|B: 1|C", 17}, {"D|E: 2|F", 4}});
        // One reset for the whole list, not one for each row.
        QCOMPARE(resets.size(), 1);
        QCOMPARE(list.RowCount(), 2);
        QCOMPARE(list.Cell(1), QStringLiteral("D|E: 2|F"));
        QCOMPARE(list.RowTag(0), 17);
        // Changes the text alone: the tag 17 stays with the row, so whoever finds an entry by its
        // tag still finds it.
        list.rowModel()->setRowText(0, QStringLiteral("X|Y: 9|Z"));
        QCOMPARE(list.Cell(0), QStringLiteral("X|Y: 9|Z"));
        QCOMPARE(list.RowTag(0), 17);
    }
};

PACTILO_TEST_CLASS(VariableListBoxTest)
#include "VariableListBoxTest.moc"
