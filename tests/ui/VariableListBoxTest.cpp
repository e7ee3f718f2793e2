/*
 * Renders the list control into images and checks its look by pixels: row backgrounds, text
 * colours, text positions, row heights and grid lines. Fixture builds a shown list with fixed
 * colours, render() grabs its viewport under a given palette, and extent() finds where pixels of a
 * colour class lie within a row. Tests wait for the window to be exposed before they measure,
 * since the layout must be settled by then. The last two tests check the settings copied from
 * Module1 and the model's data.
 */
#include <QScrollBar>
#include <QtTest/QtTest>
#include <functional>

#include "controls/VariableListBox.h"
#include "core/Module1.h"
#include "support/TestSupport.h"

namespace {

// Differs from the dark palette in each colour it sets, so a palette colour that gets into the
// drawing makes the two images differ.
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
    // Ranges instead of exact colours, because smoothed glyph edges blend with the background. The
    // stripes (#666666, #4c4c4c) and the selection (#0d54cc) fall in none of the three classes.
    return c.red() > 180 && c.green() > 150 && c.blue() < 100;
}
bool isSubtitle(const QColor &c) {
    // The light palette's base, #FAFAFA, would count as subtitle too, so this class is of use only
    // on rows with a dark background.
    return c.red() > 200 && c.green() > 200 && c.blue() > 200;
}
bool isName(const QColor &c) {
    // The green limit keeps yellow title pixels, with green above 150, out of this class.
    return c.red() > 170 && c.green() < 130 && c.blue() < 110;
}

using PixelClass = std::function<bool(const QColor &)>;

// The left-most and right-most x of the pixels of a class inside the rectangle (-1 when none).
std::pair<int, int> extent(const QImage &image, const QRect &area, const PixelClass &is) {
    // The loops include bottom() and right(), which for a QRect are the last pixels inside. Lines
    // are scanned one after another, so a later line can still move the left end further left.
    int first = -1;
    int last = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (is(image.pixelColor(x, y))) {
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

    // At the initial row height of 46 a list 200 high has room for four whole rows; from five on
    // it scrolls. Row tags count from 1.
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
    // The grab leaves out the scroll bar, and its coordinates are those of row(), so a row's
    // rectangle can be used on the image as it is.
    QImage render(const QPalette &palette) {
        list.setPalette(palette);
        return list.viewport()->grab().toImage();
    }
    QRect row(int r) const { return list.visualRect(list.model()->index(r, 0)); }
};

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
        // Six more rows make nine, 9 * 46 = 414 high, well over the 200 of the list. A single
        // arg() fills each %1 of the pattern.
        for (int i = 3; i < 9; ++i)
            texts << QStringLiteral("Vertrag %1|Partner %1: %1|Person %1").arg(i);
        Fixture f(texts);
        QVERIFY(QTest::qWaitForWindowExposed(&f.list));
        // Row 1 would have the odd stripe, so the blue checked below can only come from the
        // selection.
        f.list.setCurrentIndex(f.list.model()->index(1, 0));
        QVERIFY(f.list.verticalScrollBar()->isVisible());

        const QImage light = f.render(lightPalette());
        // The saved pictures are for looking at; no check reads them.
        f.list.grab().save(QStringLiteral("/tmp/variablelistbox-light.png"));
        const QImage dark = f.render(darkPalette());
        f.list.grab().save(QStringLiteral("/tmp/variablelistbox-dark.png"));
        QCOMPARE(dark, light);

        // One pixel below a row's top and near its right edge no text reaches, so the pixel there
        // is pure background.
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
        // Left of the name altogether: the right-most white pixel of any wrapped line must come
        // before the left-most red one.
        QVERIFY2(subtitle.second < name.first,
                 qPrintable(QStringLiteral("%1 %2").arg(subtitle.second).arg(name.first)));
        // Keeps just the top three pixel lines of row 3, above that row's own text. White there
        // would be the subtitle of row 2 running over.
        const QRect below = f.row(3).adjusted(0, 0, 0, -(f.row(3).height() - 3));
        QVERIFY(!any(light, below, isSubtitle));
    }

    void partsOfTheRowText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("title");
        QTest::addColumn<bool>("subtitle");
        QTest::addColumn<bool>("name");
        QTest::newRow("empty") << "" << false << false << false;
        // Text without a bar draws nothing at all, not even a title.
        QTest::newRow("no bar") << "Strom" << false << false << false;
        // The second of two parts is not drawn; a subtitle needs the third part, even though that
        // one has its own colour and place.
        QTest::newRow("two parts: title alone") << "Strom|Stadtwerke" << true << false << false;
        QTest::newRow("three parts") << "Strom|Stadtwerke: 1|Anna" << true << true << true;
        QTest::newRow("empty middle part") << "Strom||Anna" << true << false << true;
        // A bar inside the title shifts the parts. White text still appears, but the red name is
        // left out.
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
        // The stripe is painted even where the row's text draws nothing.
        QCOMPARE(image.pixelColor(f.row(0).topRight()).name(), QStringLiteral("#666666"));
    }

    // The name ends 10 inside the list's right edge, 15 further in once the scroll bar shows;
    // the subtitle's wrap width shrinks with it.
    void nameLeavesRoomForTheScrollBar() {
        const QString text = QStringLiteral("Strom|Stadtwerke: 4711|Anna");
        Fixture few({text, text});
        // Twelve rows need 552 of the 200 available, two need only 92, so just the second list
        // gets a scroll bar.
        Fixture many(QStringList(12, text));
        QVERIFY(QTest::qWaitForWindowExposed(&few.list));
        QVERIFY(QTest::qWaitForWindowExposed(&many.list));
        QVERIFY(!few.list.verticalScrollBar()->isVisible());
        QVERIFY(many.list.verticalScrollBar()->isVisible());
        const int right = few.list.width() - 10;
        const int withoutBar = extent(few.render(lightPalette()), few.row(0), isName).second;
        const int withBar = extent(many.render(lightPalette()), many.row(0), isName).second;
        // With a width of 320 the limit is 310, so the last red pixel must lie at 307 to 309. The
        // small range allows for the blank edge of the last glyph.
        QVERIFY2(withoutBar < right && withoutBar >= right - 3,
                 qPrintable(QString::number(withoutBar)));
        // Both rows hold the same text at the same size, so the blank edge cancels out and the
        // difference is exact.
        QCOMPARE(withoutBar - withBar, 15);

        // The name follows the list's width.
        few.list.resize(400, 200);
        // From 320 to 400 wide the name's end moves by the same 80.
        QCOMPARE(extent(few.render(lightPalette()), few.row(0), isName).second, withoutBar + 80);
    }

    void rowHeightFollowsTheSizes_data() {
        QTest::addColumn<int>("title");
        QTest::addColumn<int>("subtitle");
        QTest::addColumn<int>("name");
        QTest::addColumn<int>("height");
        // The height is the title size plus the larger of the other two plus 16: 18 + 12 + 16 =
        // 46, then 24 + 14 + 16 = 54 and 10 + 20 + 16 = 46.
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
        QCOMPARE(f.row(1).height(), 46);
        f.list.TextSizeTitle = title;
        f.list.TextSizeSubTitle = subtitle;
        f.list.TextSizeName = name;
        // Works out the height anew from the three sizes, so it has to come after they are set.
        f.list.InitDefaultRowHeight();
        // With uniform sizes the view measures one item and uses its height for all rows. The
        // rows' real rectangles are therefore checked too, not only the reported number.
        QVERIFY(f.list.uniformItemSizes());
        QCOMPARE(f.list.DefaultRowHeight(), height);
        QCOMPARE(f.row(0).height(), height);
        // Row 0 starts at 0, so row 1 starting at exactly one height shows that there is no gap
        // between rows.
        QCOMPARE(f.row(1).top(), height);
        // The title's baseline lies at title + 4: its ink ends there (plus the descent).
        const QImage image = f.render(lightPalette());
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
        // Without stripes an unselected row takes the palette's base colour, so here the look does
        // depend on the palette.
        QCOMPARE(image.pixelColor(edge, f.row(0).top() + 1), palette.color(QPalette::Base));
        QCOMPARE(image.pixelColor(edge, f.row(1).top() + 1), palette.color(QPalette::Base));
        // The selection keeps the list's own colour and not the palette's highlight, #3070C0.
        QCOMPARE(image.pixelColor(edge, f.row(2).top() + 1).name(), QStringLiteral("#0d54cc"));
    }

    void dottedGridLines() {
        Fixture f({"A|B: 1|C", "D|E: 2|F"});
        QVERIFY(QTest::qWaitForWindowExposed(&f.list));
        // Counts the pixels on a row's bottom line that differ from its stripe: #666666 for even
        // rows, #4c4c4c for odd ones.
        const auto lineAt = [&f](const QImage &image, int r) {
            int grey = 0;
            const int y = f.row(r).bottom();
            for (int x = 0; x < image.width(); ++x)
                grey += image.pixelColor(x, y) != QColor(r % 2 ? 0x4C4C4C : 0x666666);
            return grey;
        };
        // Zero without grid lines shows that no text reaches the bottom line, so what is counted
        // later belongs to the grid.
        QCOMPARE(lineAt(f.render(lightPalette()), 0), 0);
        f.list.setGridLinesHorizontal(VariableListBox::GridLineThinDotted);
        const QImage image = f.render(lightPalette());
        for (int r : {0, 1}) {
            const int dots = lineAt(image, r);
            // For an image 320 wide this means 81 to 239 pixels: a solid line would give 320, a
            // missing one 0.
            QVERIFY2(dots > image.width() / 4 && dots < image.width() * 3 / 4,
                     qPrintable(QString::number(dots)));
        }
    }

    void refreshCopiesTheListSettings() {
        // These settings are shared by the whole program, so the test puts them back.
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
        // Restored before the first check, because a failing QCOMPARE returns at once and would
        // leave the changed values to later tests.
        std::tie(Module1::ColorTitle, Module1::TextSizeTitle, Module1::TextSizeName,
                 Module1::TextItalicName, Module1::ColorOdd, Module1::GridLineVisible) = saved;

        QCOMPARE(f.list.ColorTitle, QColor(0x112233));
        QCOMPARE(f.list.TextSizeTitle, 24);
        QVERIFY(f.list.TextItalicName);
        QCOMPARE(f.list.ColorOdd, QColor(0x010203));
        QCOMPARE(f.list.ColorEven, QColor(0x666666));          // Module1's initial value
        QCOMPARE(f.list.SelectedLineColor, QColor(0x123456));  // not a list setting
        // The name size 14 is larger than the subtitle's here, so it sets the height: 54. The
        // refresh must therefore also recompute the height, not only copy the sizes.
        QCOMPARE(f.list.DefaultRowHeight(), 24 + 14 + 16);
        QCOMPARE(f.list.GridLinesHorizontal(), int(VariableListBox::GridLineThinDotted));
        // The saved settings are back by now, with grid lines off, so a second refresh must also
        // take the lines away again.
        RefreshLB(&f.list);
        QCOMPARE(f.list.GridLinesHorizontal(), int(VariableListBox::GridLineNone));
    }

    void modelCarriesTextAndTag() {
        VariableListBox list;
        // Connected before setRows(), or the reset would be missed. The rows must arrive in one
        // reset, not one per row.
        QSignalSpy resets(list.model(), &QAbstractItemModel::modelReset);
        list.setRows({{"A|B: 1|C", 17}, {"D|E: 2|F", 4}});
        QCOMPARE(resets.size(), 1);
        QCOMPARE(list.RowCount(), 2);
        QCOMPARE(list.Cell(1), QStringLiteral("D|E: 2|F"));
        QCOMPARE(list.RowTag(0), 17);
        // Only the text of the row changes; its tag, which ties it to its record, must stay 17.
        list.rowModel()->setRowText(0, QStringLiteral("X|Y: 9|Z"));
        QCOMPARE(list.Cell(0), QStringLiteral("X|Y: 9|Z"));
        QCOMPARE(list.RowTag(0), 17);
    }
};

PACTILO_TEST_CLASS(VariableListBoxTest)
#include "VariableListBoxTest.moc"
