/*
 * Tests the three report builders (contract table, cost report, contract details) by what ends up
 * on the page. A test fills a fresh database through the fixture calls, sets up ReportSettings,
 * calls a CreateItemReport and plays the resulting pages into a RecordingRenderer, then compares
 * the recorded texts, lines and images in page points. The default locale has to be set before the
 * builder runs, because amounts and dates are turned into text there. Besides their result the
 * builders leave values in static members, which some tests read afterwards. One test writes real
 * PDF files instead and reads them back with command line tools, and a second class repeats the
 * heading checks in German.
 */
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QtTest/QtTest>

#include "core/Formatting.h"
#include "core/Module1.h"
#include "core/SqlValues.h"
#include "core/media/ProjectMedia.h"
#include "platform/reportkit/Renderers.h"
#include "reports/ReportBuilders.h"
#include "support/ReportFixture.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

using namespace reportkit;
using reports::ReportSettings;
using Entry = RecordingRenderer::Entry;

namespace {

// Plays the pages in builder order into one recorder, so page index p in a test is
// result.pages[p]. The scale of 1 in the view keeps the recorded boxes in page points. A result
// with no pages gives a recorder with a page count of 0.
RecordingRenderer render(const reports::BuildResult &result) {
    Document doc;
    for (const auto &page : result.pages)
        doc.AppendPage(page);
    RecordingRenderer r;
    doc.Render(r, View{0, 0, 0, 0, 1});
    return r;
}

// The common starting point: footer on, and logo, filter and sort left at their defaults. A test
// copies it and changes only what it is about, so a new default here reaches nearly all
// expectations below.
ReportSettings settings() {
    ReportSettings s;
    s.pageTitle = QStringLiteral("Title");
    s.pageSubTitle = QStringLiteral("Subtitle");
    s.currencySymbol = QStringLiteral("€");
    s.printFooter = true;
    return s;
}

// Adds contracts 1 to count. The id, name and fee are written after extra is copied, so extra
// cannot replace them. The names are padded to three digits (C001, C010) so that name order equals
// id order, and the fee of 10 makes the expected sum 10 × count.
void contracts(int count, const QVariantMap &extra = {}) {
    for (int i = 0; i < count; ++i) {
        QVariantMap c = extra;
        c[QStringLiteral("vID")] = i + 1;
        c[QStringLiteral("vbezeichnung")] = QStringLiteral("C%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        c[QStringLiteral("beitrag")] = QStringLiteral("10");
        fixture::contract(c);
    }
}

// The texts of one row of the table, by the row's top on the page.
QStringList rowTexts(const RecordingRenderer &r, int page, double top) {
    // A cell's text box starts 4 below the top of its row, so the row at 66 is found by boxes at
    // 70. Empty cells are recorded too, which makes the position in the list the column number.
    QStringList out;
    for (const Entry &e : r.texts(page))
        if (qFuzzyCompare(e.box.top(), top + 4))
            out << e.text;
    return out;
}

// The values where the drawn texts show them, whole or cut with an ellipsis; the drawn text
// where it shows something else.
QStringList asShown(const QStringList &drawn, const QStringList &values) {
    // Walks the drawn texts, not the expected ones: if a row has too few or too many cells the
    // result has a different length than values, and the caller's comparison fails.
    QStringList out;
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        const QString &d = drawn[i];
        const QString value = values.value(i);
        // A text such as "Bauer & S…" counts as "Bauer & Söhne", because what stands before the
        // ellipsis begins the value. Where a column cuts a text depends on font widths, so the
        // tests don't fix the place.
        const bool cut = d.endsWith(QChar(0x2026)) && value.startsWith(d.chopped(1));
        out << (d == value || cut ? value : d);
    }
    return out;
}

// Counts rows by their first cell, whose box starts at 18 + 4 = 22 and is 16 high. Headings start
// above 66 and are 14 high, and title and subtitle start at 18, so none of them is counted.
int rowsOn(const RecordingRenderer &r, int page) {
    int rows = 0;
    for (const Entry &e : r.texts(page))
        if (e.box.left() == 22 && e.box.top() > 66 && e.box.height() == 16)
            ++rows;
    return rows;
}

// Where a recorded text is drawn, in page points: the rectangle Qt lays it out in at the font
// the graphics renderer draws it with (4 × magnified), from the box's top left.
QRectF drawnRect(const Entry &e) {
    constexpr double scale = 4;
    // The tiny image is only a paint device to measure against; nothing is painted on it. It is
    // declared before the painter because the painter must be destroyed first.
    QImage device(8, 8, QImage::Format_ARGB32);
    QPainter painter(&device);
    QFont font(TextMeasure::family(e.style.font));
    // Point sizes depend on the device's resolution, so the size is converted to come out at size
    // × 4 pixels: a 9 point text is measured at 36 pixels whatever logicalDpiY returns.
    font.setPointSizeF(e.style.size * scale * 72.0 / device.logicalDpiY());
    font.setBold(e.style.bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    painter.setFont(font);
    const QRectF box(e.box.left() * scale, e.box.top() * scale, e.box.width() * scale,
                     e.box.height() * scale);
    QString text = e.text;
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);  // a trailing blank shows nothing
    // Without a wrap flag boundingRect may return more than the box it is given. That is wanted
    // here: the callers compare the needed width with the box to find text that doesn't fit. Line
    // breaks in the text still count, so a heading on two lines gets its full height.
    const QRectF need = painter.boundingRect(box, Qt::AlignLeft | Qt::AlignTop, text);
    return QRectF(e.box.left(), e.box.top(), need.width() / scale, need.height() / scale);
}

// The column headings of the first page, in order.
QList<Entry> headingsOf(const RecordingRenderer &r) {
    // Headings are known by the bottom edge of their box, 69, for example 55 + 14 for the
    // deductible. The drawing order of the page is kept, which the German test relies on to match
    // them with its list.
    QList<Entry> headings;
    for (const Entry &e : r.texts(0))
        if (e.box.bottom() == 69)
            headings << e;
    return headings;
}

// Every heading is drawn at 7 points or more and fits its box, lies above the first row and
// runs into no other heading, the subtitle or the logo.
void checkHeadingsShowWhole(const RecordingRenderer &r, const QString &subtitle) {
    // Holds the areas already in use: first the images, then each heading once it has passed. A
    // heading is thus tested against those before it, which covers each pair once.
    QList<QRectF> taken;
    const Entry sub = r.findText(0, subtitle);
    // A long subtitle needs more room than its box, so its measured area is clipped to the box.
    // Without this the row with 80 letters W would count as running far across the page.
    const QRectF subtitleDrawn = drawnRect(sub) & sub.box;
    for (const Entry &image : r.images(0))
        taken << image.box;
    // The checks in this loop leave only this helper when they fail, not the test that called it.
    // A caller that goes on afterwards has to ask QTest::currentTestFailed() itself. With no
    // headings the loop passes, so callers compare their number first.
    for (const Entry &h : headingsOf(r)) {
        QVERIFY2(h.style.size >= 7,
                 qPrintable(QStringLiteral("%1: %2 pt").arg(h.text).arg(h.style.size)));
        const QRectF drawn = drawnRect(h);
        QVERIFY2(drawn.width() <= h.box.width() + 0.01,
                 qPrintable(QStringLiteral("%1: %2 wide in %3")
                                .arg(h.text)
                                .arg(drawn.width())
                                .arg(h.box.width())));
        QVERIFY2(drawn.bottom() <= 66, qPrintable(h.text));  // above the first row
        // QRectF::intersects is false for rectangles that only touch, so a heading may end exactly
        // where its neighbour begins.
        QVERIFY2(!drawn.intersects(subtitleDrawn), qPrintable(h.text));
        for (const QRectF &other : taken)
            QVERIFY2(!drawn.intersects(other), qPrintable(h.text));
        taken << drawn;
    }
}

// Whether a heading as drawn reads as the text: on one line, or broken onto two at a blank, at a
// hyphen of its own or with a hyphen added.
bool readsAs(QString drawn, QString text) {
    // Both sides are trimmed first, so blanks around a heading don't matter.
    drawn = drawn.trimmed();
    text = text.trimmed();
    QString joined = drawn;
    // Undoes an added hyphen: "Vertrags-\nnummer" becomes "Vertragsnummer". A hyphen that belongs
    // to the word would be lost this way ("Kd.-\nNr." becomes "Kd.Nr."), so the return line also
    // tries removing the line break alone.
    joined.replace(QStringLiteral("-\n"), QString());
    return drawn == text || QString(drawn).replace(u'\n', u' ') == text ||
           QString(drawn).remove(u'\n') == text || joined == text;
}

}  // namespace

// Each slot with a partner ending in _data runs once per row of that table, and QFETCH reads the
// row's columns by the names given there. The database is fresh for every such run, but the
// default locale belongs to the whole process, so a test that depends on it sets it itself.
class ReportBuildersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest calls this before each test function and again before each data row, so ids can start
    // at 1 everywhere and no contracts are left from the row before.
    void init() { fixture::freshReportDatabase(); }

    // Rows leave the sum line free: 27 a page; every page carries the one total and its
    // footer numbers with the one stamp.
    void tableRowsFlowOverPages_data() {
        QTest::addColumn<int>("contracts");
        QTest::addColumn<QList<int>>("rowsPerPage");
        QTest::newRow("none") << 0 << QList<int>{};
        QTest::newRow("one") << 1 << QList<int>{1};
        // Why 27: rows are 16 high from 66 on, so 27 rows end at 66 + 27 × 16 = 498, above the sum
        // text at 595.14 − 86 = 509.14. A 28th row would end at 514, inside it.
        QTest::newRow("a full page") << 27 << QList<int>{27};
        QTest::newRow("one more") << 28 << QList<int>{27, 1};
        QTest::newRow("three pages") << 60 << QList<int>{27, 27, 6};
    }
    void tableRowsFlowOverPages() {
        // The fetched count hides the helper function of the same name, which is why the call
        // below is written with a leading ::.
        QFETCH(int, contracts);
        QFETCH(QList<int>, rowsPerPage);
        ::contracts(contracts);
        const auto result = mContractsAll::CreateItemReport(Module1::db(), settings(), false);
        QVERIFY(result.error.isEmpty());
        const RecordingRenderer r = render(result);
        QCOMPARE(r.pageCount(), int(rowsPerPage.size()));
        // The total covers all contracts, not those of one page: with 28 contracts both pages show
        // the sum for 280, although the second page holds a single row.
        const QString sum = QStringLiteral("Summe: ") + Module1::FormatMask(10.0 * contracts) + QStringLiteral(" €");
        QString stamp;
        for (int p = 0; p < rowsPerPage.size(); ++p) {
            // The first row of page index p is contract 27 × p + 1, so page index 2 starts with
            // C055. A row lost or printed twice at a page break would shift this name.
            QCOMPARE(rowsOn(r, p), rowsPerPage[p]);
            // Rows start at 66 on every page and end above the sum text.
            QCOMPARE(rowTexts(r, p, 66).value(0), QStringLiteral("C%1").arg(27 * p + 1, 3, 10, QLatin1Char('0')));
            const Entry total = r.findText(p, sum);
            QCOMPARE(total.box, QRectF(450, 595.14 - 86, 200, 20));
            QVERIFY(total.style.bold);
            QCOMPARE(total.style.align, int(AlignRight));
            for (const Entry &e : r.texts(p))
                if (e.box.height() == 16)
                    QVERIFY(e.box.bottom() <= total.box.top());
            const Entry number = r.findText(p, QStringLiteral("Page %1/%2").arg(p + 1).arg(rowsPerPage.size()));
            // The box ends at the right margin: 841.698 − 18 − 200 = 623.698.
            QCOMPARE(number.box, QRectF(623.698, 595.14 - 29, 200, 20));
            const QList<Entry> texts = r.texts(p);
            // The stamp's text isn't known in advance, so it is found by its place: two texts
            // before the page number in drawing order. The first page's text is kept, and later
            // pages must repeat it exactly.
            qsizetype at = 0;
            while (at < texts.size() && texts[at].text != number.text)
                ++at;
            const Entry when = texts.value(at - 2);
            if (p == 0)
                stamp = when.text;
            QCOMPARE(when.text, stamp);
        }
        // The builder also leaves the sum in this static member. With no contracts the page loop
        // above doesn't run, and this line still checks that the sum is back at 0.
        QCOMPARE(Module1::SummeListe, 10.0 * contracts);
    }

    void tableCellsShowTheStoredValues() {
        // Fixes the form of amounts and short dates, which would otherwise follow the locale of
        // the machine.
        QLocale::setDefault(QLocale::c());
        fixture::partner(7, QStringLiteral("Bauer & Söhne"));
        fixture::category(3, QStringLiteral("Haus"));
        // Picks values whose printed form differs from the stored one: blanks around the name, ids
        // that stand for a partner and a category, unit codes (3 prints M, 99 prints n), a flag
        // that prints a tick, amounts with too few decimals. The text "soon" in a date column must
        // come through unchanged.
        fixture::contract({{"vID", 1}, {"vbezeichnung", "  Rent  "}, {"vnummer", "N-1"}, {"kategorie_id", 3},
                           {"vpartner_id", 7}, {"vperson", "Anna"}, {"kunden_nr", "K9"},
                           {"beginn", "2024-03-01"}, {"laufzeit", "12"}, {"laufzeit_units", 3},
                           {"kuendigungsfrist", "3"}, {"kfrist_units", 99}, {"k_termin", "soon"},
                           {"auto_verlaengerung", 1}, {"beitrag", "0.5"}, {"selbstbeteiligung", "1234.5"},
                           {"zahlungsweise", "Month"}, {"isinactive", 0}});
        const auto result = mContractsAll::CreateItemReport(Module1::db(), settings(), false);
        const RecordingRenderer r = render(result);
        // One text per column from left to right, 14 in all. The other table tests use the same
        // positions, such as 3 for the partner.
        const QStringList values{"Rent",
                                 "N-1",
                                 "Haus",
                                 "Bauer & Söhne",
                                 "Anna",
                                 "K9",
                                 Texts::shortDate(QDate(2024, 3, 1)),
                                 "12 M",
                                 "3 n",
                                 "soon",
                                 "✓",
                                 "0.50 €",
                                 "1,234.50 €",
                                 "Month"};
        QCOMPARE(asShown(rowTexts(r, 0, 66), values), values);
        // Cell boxes: 4 in from the column's edge, 8 (12) narrower; amounts right-aligned.
        const Entry fee = r.findText(0, QStringLiteral("0.50 €"));
        // The fee column runs from 668 to 728: the box starts at 668 + 4 = 672 and is 60 − 12 = 48
        // wide. Its top is the row's 66 + 4.
        QCOMPARE(fee.box, QRectF(672, 70, 48, 16));
        QCOMPARE(fee.style.align, int(AlignRight));
        QCOMPARE(fee.style.size, 9.0);
        // The last column is 45 wide, from 778 to the table's end at 823, and 45 − 8 leaves 37.
        QCOMPARE(r.findText(0, QStringLiteral("Month")).box.width(), 37.0);
        // Headings: left-aligned, bold, the deductible cut to 8 characters and a stop.
        const Entry heading = r.findText(0, QStringLiteral("Deductib."));
        // A heading's box starts 4 in from its column as the cells do, but keeps the full column
        // width: 728 + 4 = 732 and 778 − 728 = 50.
        QCOMPARE(heading.box, QRectF(732, 55, 50, 14));
        QVERIFY(heading.style.bold);
        QCOMPARE(r.findText(0, LanguageModule::langKategorie()).box.left(), 192.0);
        // The rule under the headings lies at 65, one point above the first row, and runs from
        // margin to margin.
        QCOMPARE(r.lines(0).first().line, QLineF(18, 65, 841.698 - 18, 65));
    }

    // Values that repeat from row to row print alike, and a value differing in any part prints
    // its own text.
    void tableRowsRepeatAndVaryTheirValues() {
        QLocale::setDefault(QLocale::c());
        fixture::partner(1, QStringLiteral("Bauer & Söhne"));
        fixture::partner(2, QStringLiteral("Acme"));
        fixture::category(1, QStringLiteral("Haus"));
        fixture::category(2, QStringLiteral("Auto"));
        // Start, term and fee each go into two columns, so the same value has to print correctly
        // in two places of one row. The notice unit stays at 3 while the term's unit varies.
        const auto add = [](int id, const char *name, const char *start, const char *term, int unit,
                            const char *fee, int partner, int category, const char *person,
                            const char *interval) {
            fixture::contract({{"vID", id},
                               {"vbezeichnung", name},
                               {"beginn", start},
                               {"k_termin", start},
                               {"laufzeit", term},
                               {"laufzeit_units", unit},
                               {"kuendigungsfrist", term},
                               {"kfrist_units", 3},
                               {"beitrag", fee},
                               {"selbstbeteiligung", fee},
                               {"vpartner_id", partner},
                               {"kategorie_id", category},
                               {"vperson", person},
                               {"zahlungsweise", interval}});
        };
        add(1, "A", "2024-03-01", "12", 3, "19.99", 1, 1, "Anna", "Month");
        // Shares the term 12 with the first contract but has another unit, so it must print "12 Y"
        // beside a notice of "12 M". The blanks around the person's name must be dropped.
        add(2, "B", "2024-03-01", "12", 6, "19.5", 2, 2, " Anna ", "Year");
        add(3, "C", "2024-03-02", "12", 3, "19.99", 1, 1, "Anna", "Month");
        // "012" is the same number as "12" but another text, and has to print as stored: "012 M".
        add(4, "D", "2024-03-01", "012", 3, "19.99", 2, 1, "Ben", "Month");
        const RecordingRenderer r =
            render(mContractsAll::CreateItemReport(Module1::db(), settings(), false));
        const QString march1 = Texts::shortDate(QDate(2024, 3, 1));
        const QString march2 = Texts::shortDate(QDate(2024, 3, 2));
        // The empty texts are the contract number, the customer number and the renewal flag, which
        // add leaves unset.
        const QList<QStringList> rows{{"A", "", "Haus", "Bauer & Söhne", "Anna", "", march1, "12 M",
                                       "12 M", march1, "", "19.99 €", "19.99 €", "Month"},
                                      {"B", "", "Auto", "Acme", "Anna", "", march1, "12 Y", "12 M",
                                       march1, "", "19.50 €", "19.50 €", "Year"},
                                      {"C", "", "Haus", "Bauer & Söhne", "Anna", "", march2, "12 M",
                                       "12 M", march2, "", "19.99 €", "19.99 €", "Month"},
                                      {"D", "", "Haus", "Acme", "Ben", "", march1, "012 M", "012 M",
                                       march1, "", "19.99 €", "19.99 €", "Month"}};
        for (int row = 0; row < rows.size(); ++row)
            QCOMPARE(asShown(rowTexts(r, 0, 66 + 16 * row), rows[row]), rows[row]);
    }

    void tableChoosesContractsAndOrder_data() {
        QTest::addColumn<bool>("visibleOnly");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QStringList>("names");
        // The filter is given but visibleOnly is off, so it must be ignored; contract 2 alone
        // would be wrong here.
        QTest::newRow("all, inactive too") << false << " WHERE vID = ?" << QVariantList{2} << ""
                                           << QStringList{"Alpha", "Beta", "Gamma"};
        QTest::newRow("visible, no filter: active only") << true << "" << QVariantList{} << ""
                                                         << QStringList{"Alpha", "Gamma"};
        // A filter of the caller's own takes the place of the active-only default: Beta is
        // inactive and still prints.
        QTest::newRow("visible, bound filter") << true << " WHERE vertrag.vpartner_id = ?" << QVariantList{2} << ""
                                               << QStringList{"Beta"};
        // By partner descending: Zeta, Mitte, Adler, which belong to Gamma, Alpha and Beta.
        QTest::newRow("partner order") << false << "" << QVariantList{} << " ORDER BY vpartner.vpartner_name DESC"
                                       << QStringList{"Gamma", "Alpha", "Beta"};
        QTest::newRow("fee order") << false << "" << QVariantList{} << " ORDER BY CAST(vertrag.beitrag AS double)  ASC"
                                   << QStringList{"Gamma", "Alpha", "Beta"};
        QTest::newRow("a clause of no list gives the default")
            << false << "" << QVariantList{} << " ORDER BY vID DESC; DROP TABLE vertrag"
            << QStringList{"Alpha", "Beta", "Gamma"};
    }
    void tableChoosesContractsAndOrder() {
        QFETCH(bool, visibleOnly);
        QFETCH(QString, filter);
        QFETCH(QVariantList, values);
        QFETCH(QString, sort);
        QFETCH(QStringList, names);
        fixture::partner(1, QStringLiteral("Zeta"));
        fixture::partner(2, QStringLiteral("Adler"));
        fixture::partner(3, QStringLiteral("Mitte"));
        fixture::contract({{"vID", 1}, {"vbezeichnung", "Gamma"}, {"vpartner_id", 1}, {"beitrag", "1"}});
        fixture::contract({{"vID", 2}, {"vbezeichnung", "Beta"}, {"vpartner_id", 2}, {"beitrag", "30"}, {"isinactive", 1}});
        fixture::contract({{"vID", 3}, {"vbezeichnung", "Alpha"}, {"vpartner_id", 3}, {"beitrag", "20"}});
        ReportSettings s = settings();
        s.printVisibleItems = visibleOnly;
        s.filter = {filter, values};
        s.sort = sort;
        const RecordingRenderer r = render(mContractsAll::CreateItemReport(Module1::db(), s, false));
        // Reads only as many rows as are expected, so the row count is compared as well; a surplus
        // row would go unnoticed otherwise.
        QStringList printed;
        for (int row = 0; row < names.size(); ++row)
            printed << rowTexts(r, 0, 66 + 16 * row).value(0);
        QCOMPARE(printed, names);
        QCOMPARE(rowsOn(r, 0), int(names.size()));
        // The visible-only default stays in the shared filter, trailing blank and all.
        if (visibleOnly && filter.isEmpty())
            QCOMPARE(PrintingModule::SQLFilter.sql,
                     " WHERE " + SqlValues::flagNotSet(QStringLiteral("isinactive")) + " ");
        else
            QVERIFY(PrintingModule::SQLFilter.isEmpty());
    }

    // Every heading and every date shows whole: its text fits its box at the size it is drawn,
    // and no heading's text runs into another's, the subtitle's or the logo.
    void headingsAndDatesShowWhole_data() {
        QTest::addColumn<int>("report");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QSize>("logo");
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        const QLocale de(QLocale::German, QLocale::Germany);
        // An invalid QSize() in the logo column means a run without a logo, as the test asks
        // isValid() before it makes the picture.
        QTest::newRow("table, C (month names)")
            << 0 << QLocale::c() << "Subtitle" << QSize(100, 100);
        QTest::newRow("table, en_US") << 0 << us << "Subtitle" << QSize();
        QTest::newRow("table, de_DE") << 0 << de << "Subtitle" << QSize();
        QTest::newRow("table, subtitle full width")
            << 0 << us << QString(80, QLatin1Char('W')) << QSize();
        QTest::newRow("table, logo over the headings") << 0 << us << "Subtitle" << QSize(1000, 50);
        QTest::newRow("cost report") << 1 << us << "Subtitle" << QSize(100, 100);
    }
    void headingsAndDatesShowWhole() {
        QFETCH(int, report);
        QFETCH(QLocale, locale);
        QFETCH(QString, subtitle);
        QFETCH(QSize, logo);
        QLocale::setDefault(locale);
        fixture::contract({{"vID", 1},
                           {"vbezeichnung", "A"},
                           {"beginn", "2024-12-28"},
                           {"k_termin", "2025-09-28"},
                           {"beitrag", "10"},
                           {"vtype", "Ausgaben"}});
        ReportSettings s = settings();
        s.pageSubTitle = subtitle;
        s.printLogo = logo.isValid();
        if (logo.isValid()) {
            s.logo = QImage(logo, QImage::Format_ARGB32);
            s.logo.fill(Qt::blue);
        }
        // Set for both reports; the cost report takes its type, filter and interval from here and
        // not from the general filter.
        s.costListing = {true, QString(), {}, QStringLiteral("Year")};
        const auto result = report == 0
                                ? mContractsAll::CreateItemReport(Module1::db(), s, false)
                                : mContractsReport::CreateItemReport(Module1::db(), s, false);
        const RecordingRenderer r = render(result);
        QCOMPARE(r.pageCount(), 1);
        // Makes sure the headings were recognised before they are checked, since the check passes
        // on an empty list.
        QCOMPARE(headingsOf(r).size(), report == 0 ? 14 : 4);
        checkHeadingsShowWhole(r, subtitle);
        // A failure inside the helper returns only from the helper, so the test has to stop itself
        // here.
        if (QTest::currentTestFailed())
            return;
        if (report == 0) {
            for (const QDate &day : {QDate(2024, 12, 28), QDate(2025, 9, 28)}) {
                // Searches for the complete date text. A date cut with an ellipsis would not
                // match, and the entry returned would not be of kind Text.
                const Entry date = r.findText(0, Texts::shortDate(day, locale));
                QVERIFY2(date.kind == Entry::Kind::Text, qPrintable(Texts::shortDate(day, locale)));
                QCOMPARE(date.box.width(), 48.0);
                QVERIFY2(drawnRect(date).width() <= date.box.width(),
                         qPrintable(
                             QStringLiteral("%1: %2").arg(date.text).arg(drawnRect(date).width())));
            }
        }
        QLocale::setDefault(QLocale::c());
    }

    // On either paper the table and everything on its pages keep the margins of 18 (the
    // headings, 4 in from their columns, reach 4 beyond); on US Letter the columns are narrowed
    // alike.
    void tablesKeepTheMarginsOfEitherPaper_data() {
        QTest::addColumn<int>("report");
        QTest::addColumn<bool>("letter");
        QTest::addColumn<double>("width");
        QTest::newRow("table, A4") << 0 << false << 841.698;
        QTest::newRow("table, Letter") << 0 << true << 792.0;
        QTest::newRow("cost report, A4") << 1 << false << 841.698;
        QTest::newRow("cost report, Letter") << 1 << true << 792.0;
    }
    void tablesKeepTheMarginsOfEitherPaper() {
        QFETCH(int, report);
        QFETCH(bool, letter);
        QFETCH(double, width);
        // Three monthly fees of 10 make 3 × 10 × 12 = 360 a year, the amount in summeString below.
        // The report prints that text as given.
        contracts(3, {{"vtype", "Ausgaben"}, {"zahlungsweise", "Month"}});
        ReportSettings s = settings();
        s.letterPaper = letter;
        s.printLogo = true;
        s.logo = QImage(QSize(200, 100), QImage::Format_ARGB32);
        s.costListing = {true, QString(), {}, QStringLiteral("Year")};
        s.summeString = QStringLiteral("Total/Year: 360.00 €");
        const RecordingRenderer r =
            render(report == 0 ? mContractsAll::CreateItemReport(Module1::db(), s, true)
                               : mContractsReport::CreateItemReport(Module1::db(), s, true));
        QCOMPARE(r.pageCount(), 1);
        QCOMPARE(r.page(0).isEmpty(), false);
        // The first recorded entry spans the whole page, which makes it the place to read the
        // paper's width from.
        QCOMPARE(r.entries.first().box.width(), width);
        double right = 0;
        for (const Entry &e : r.page(0)) {
            // On A4 a cell may reach 841.698 − 18 = 823.698 and a heading 827.698. The last
            // heading's box ends at 778 + 4 + 45 = 827, so the limit for cells would reject it.
            const double margin = e.box.bottom() == 69 ? 14 : 18;
            QVERIFY2(e.box.left() >= 18 - 1e-9 && e.box.right() <= width - margin + 1e-9,
                     qPrintable(QStringLiteral("%1 at %2..%3")
                                    .arg(e.text)
                                    .arg(e.box.left())
                                    .arg(e.box.right())));
            if (e.kind == Entry::Kind::Line && e.box.width() == 0)
                right = qMax(right, e.box.left());  // the grid's last column line
        }
        // Staying inside the margins isn't enough: the last column line must also come within a
        // point of the right margin, so columns narrowed too far fail. On A4 the line is at 823
        // and the limit 822.698.
        QVERIFY2(right > width - 18 - 1, qPrintable(QString::number(right)));
        if (report == 1)
            QCOMPARE(r.findText(0, s.summeString).box.right(), right - 3);
    }

    void gridFramesTheRows() {
        contracts(2);
        const RecordingRenderer r = render(mContractsAll::CreateItemReport(Module1::db(), settings(), true));
        QList<QLineF> lines;
        for (const Entry &e : r.lines(0))
            lines << e.line;
        // The heading rule, 2 row lines and the bottom line, 15 column lines; then the footer rule.
        QCOMPARE(lines.size(), 1 + 3 + 15 + 1);
        // Lines come in drawing order: index 0 is the heading rule, 1 to 3 are the row lines at
        // 66, 82 and 98, 4 to 18 the column lines and 19 the footer rule.
        QCOMPARE(lines[1], QLineF(18, 66, 823.698, 66));
        QCOMPARE(lines[3], QLineF(18, 98, 823.698, 98));
        QCOMPARE(lines[4], QLineF(18, 66, 18, 98));
        // The last column line is at 823, the sum of the column widths, while the row lines run on
        // to the margin at 823.698.
        QCOMPARE(lines[18], QLineF(823, 66, 823, 98));
        const RecordingRenderer plain = render(mContractsAll::CreateItemReport(Module1::db(), settings(), false));
        QCOMPARE(plain.lines(0).size(), 2);
    }

    // The frame: title, subtitle, logo at the right margin, footer with the product line.
    void frameFollowsThePrintSettings_data() {
        QTest::addColumn<bool>("logoOn");
        QTest::addColumn<QSize>("logoSize");
        QTest::addColumn<bool>("footer");
        QTest::addColumn<QRectF>("logoBox");
        // The picture is scaled to 72 wide with its proportions kept, so 200 × 100 gives 72 × 36,
        // and its right edge meets the margin.
        QTest::newRow("logo 200 × 100") << true << QSize(200, 100) << true << QRectF(841.698 - 18 - 72, 18, 72, 36);
        QTest::newRow("logo off") << false << QSize(200, 100) << true << QRectF();
        QTest::newRow("logo on, no picture") << true << QSize() << true << QRectF();
        QTest::newRow("no footer") << false << QSize() << false << QRectF();
    }
    void frameFollowsThePrintSettings() {
        QFETCH(bool, logoOn);
        QFETCH(QSize, logoSize);
        QFETCH(bool, footer);
        QFETCH(QRectF, logoBox);
        contracts(1);
        ReportSettings s = settings();
        s.printLogo = logoOn;
        s.printFooter = footer;
        if (logoSize.isValid()) {
            s.logo = QImage(logoSize, QImage::Format_ARGB32);
            s.logo.fill(Qt::blue);
        }
        const RecordingRenderer r = render(mContractsAll::CreateItemReport(Module1::db(), s, false));
        const Entry title = r.findText(0, QStringLiteral("Title"));
        QCOMPARE(title.box, QRectF(18, 18, 400, 20));
        QCOMPARE(title.style.size, 16.0);
        QVERIFY(title.style.bold);
        QCOMPARE(r.findText(0, QStringLiteral("Subtitle")).box, QRectF(18, 38, 400, 16));
        QCOMPARE(r.images(0).size(), logoBox.isNull() ? 0 : 1);
        if (!logoBox.isNull())
            QCOMPARE(r.images(0).first().box, logoBox);
        const QString product = PrintingLanguage::langAppName() + QStringLiteral(" © ") +
                                QString::number(QDate::currentDate().year()) + LanguageModule::langCopyrightURL();
        // If the line isn't on the page, findText returns an entry that isn't of kind Text. The
        // comparison below therefore covers both cases, footer shown and footer off.
        const Entry line = r.findText(0, product);
        QCOMPARE(line.kind == Entry::Kind::Text, footer);
        if (footer) {
            QCOMPARE(line.box, QRectF(18 + 841.698 / 2 - 150, 595.14 - 29, 300, 20));
            QCOMPARE(line.style.align, int(AlignCenter));
            QVERIFY(line.style.bold);
            QCOMPARE(r.lines(0).last().line, QLineF(18, 595.14 - 43, 823.698, 595.14 - 43));
        }
    }

    void partnersFromTheAddressBook() {
        const QString folder = testsupport::freshDir(QStringLiteral("contacts"));
        // Points the address book at the test's own folder and has to be set before the report is
        // built. It is removed at the end so that later tests in this process don't read these
        // cards.
        qputenv("PACTILO_CONTACTS_DIR", folder.toUtf8());
        testsupport::writeFile(folder + QStringLiteral("/a.vcf"),
                               "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:p1\r\nN:Huber;Eva;;;\r\nFN:Eva Huber\r\n"
                               "ORG:Acme & Co\r\nEND:VCARD\r\n");
        fixture::partner(1, QStringLiteral("Table partner"));
        // The part of abuid before the colon is the card's UID; the suffix must not keep it from
        // being found.
        fixture::contract({{"vID", 1}, {"vbezeichnung", "A"}, {"vpartner_id", 1}, {"abuid", "p1:ABPerson"}});
        fixture::contract({{"vID", 2}, {"vbezeichnung", "B"}, {"vpartner_id", 1}, {"abuid", ""}});
        ReportSettings s = settings();
        s.partnersFromAddressBook = true;
        const RecordingRenderer r = render(mContractsAll::CreateItemReport(Module1::db(), s, false));
        QCOMPARE(asShown(rowTexts(r, 0, 66).mid(3, 1), {"Acme & Co + Eva Huber"}),
                 QStringList{"Acme & Co + Eva Huber"});
        // With the address book switched on, a contract that names no card shows an empty partner.
        // The partner table is not used in its place, though vpartner_id leads to an entry there.
        QCOMPARE(rowTexts(r, 0, 82).value(3), QString());
        qunsetenv("PACTILO_CONTACTS_DIR");
    }

    // A database error gives no pages and the database's message.
    void databaseErrorGivesNoPages_data() {
        QTest::addColumn<int>("report");
        QTest::newRow("table") << 0;
        QTest::newRow("cost report") << 1;
        QTest::newRow("details") << 2;
    }
    void databaseErrorGivesNoPages() {
        QFETCH(int, report);
        contracts(3);
        ReportSettings s = settings();
        // Without this switch the table ignores the filter, as the choice test shows, and the
        // unknown column would cause no error.
        s.printVisibleItems = true;
        s.filter = {QStringLiteral(" WHERE no_such_column = ?"), {1}};
        // The cost report reads the filter of its own listing, so the faulty one is handed over
        // here a second time.
        s.costListing = {true, QString(), s.filter, QStringLiteral("Year")};
        const auto result = report == 0   ? mContractsAll::CreateItemReport(Module1::db(), s, false)
                            : report == 1 ? mContractsReport::CreateItemReport(Module1::db(), s, false)
                                          : mContractDetail::CreateItemReport(Module1::db(), s, false);
        QVERIFY(result.pages.empty());
        QVERIFY2(result.error.contains(QStringLiteral("no_such_column")), qPrintable(result.error));
    }

    // The cost report prints the cost overview's listing in the chosen interval: its rows add
    // up to the total text it carries.
    void costReportRowsAddUpToItsTotal() {
        fixture::partner(1, QStringLiteral("P"));
        fixture::contract({{"vID", 1}, {"vbezeichnung", "Phone"}, {"vpartner_id", 1}, {"beitrag", "10"},
                           {"zahlungsweise", "Month"}, {"vtype", "Ausgaben"}});
        fixture::contract({{"vID", 2}, {"vbezeichnung", "Car"}, {"beitrag", "120"}, {"zahlungsweise", "Year"},
                           {"vtype", "Ausgaben"}});
        fixture::contract({{"vID", 3}, {"vbezeichnung", "Salary"}, {"beitrag", "1000"}, {"zahlungsweise", "Month"},
                           {"vtype", "Einnahmen"}});
        fixture::contract({{"vID", 4}, {"vbezeichnung", "Old"}, {"beitrag", "99"}, {"zahlungsweise", "Month"},
                           {"vtype", "Ausgaben"}, {"isinactive", 1}});
        // Marked inactive by another program, as a text.
        fixture::contract({{"vID", 5},
                           {"vbezeichnung", "Older"},
                           {"beitrag", "99"},
                           {"zahlungsweise", "Month"},
                           {"vtype", "Ausgaben"},
                           {"isinactive", "True"}});
        ReportSettings s = settings();
        // In quarters the monthly 10 becomes 10 × 3 = 30 and the yearly 120 becomes 120 / 4 = 30,
        // together the 60 in the total text. The income and the two inactive contracts must stay
        // out, or the rows would no longer add up to it.
        s.costListing = {true, QStringLiteral("Ausgaben"), {}, QStringLiteral("Quarter")};
        s.summeString = QStringLiteral("Total/Quarter: 60.00 €");
        const RecordingRenderer r = render(mContractsReport::CreateItemReport(Module1::db(), s, false));
        QCOMPARE(r.pageCount(), 1);
        // Car comes first although it was added later: the rows are in name order. It has no
        // partner, so that cell is empty.
        QCOMPARE(rowTexts(r, 0, 66), (QStringList{"Car", "", "", "30.00 €"}));
        QCOMPARE(rowTexts(r, 0, 82), (QStringList{"Phone", "", "P", "30.00 €"}));
        QCOMPARE(rowsOn(r, 0), 2);
        const Entry sum = r.findText(0, s.summeString);
        QCOMPARE(sum.box, QRectF(620, 595.14 - 86, 200, 20));
        QVERIFY(sum.style.bold);
        // Both rows show the same amount; the box at 70 is the first row's.
        QCOMPARE(r.findText(0, QStringLiteral("30.00 €")).box, QRectF(18 + 4 + 725, 70, 72, 16));
        // The partner column starts at 473 and is 270 wide, so it ends at 743, and the amount's
        // box above starts 4 further in, at 747.
        QCOMPARE(r.findText(0, LanguageModule::langVertragspartner()).box, QRectF(477, 55, 270, 14));
    }

    void detailPrintsOneContractPerPage() {
        QLocale::setDefault(QLocale::c());
        fixture::partner(5, QStringLiteral("Ins & Co"));
        fixture::category(2, QStringLiteral("Car"));
        fixture::contract({{"vID", 1}, {"vbezeichnung", "beta"}, {"vnummer", "77"}, {"vpartner_id", 5},
                           {"kategorie_id", 2}, {"beginn", "2023-12-31"}, {"laufzeit", "12"},
                           {"auto_verlaengerung", 1}, {"beitrag", "1234.567"}, {"selbstbeteiligung", ""},
                           {"zahlungsweise", "Year"}, {"kuendigungsfrist", "3"}, {"vperson", "Max"},
                           {"bemerkung", "Line one\nLine two"}});
        fixture::contract({{"vID", 2}, {"vbezeichnung", "Alpha"}});
        fixture::contract({{"vID", 3}, {"vbezeichnung", "Zed"}, {"isinactive", 1}});
        fixture::contract({{"vID", 4}, {"vbezeichnung", "Zoo"}, {"isinactive", " TRUE"}});
        ReportSettings letter = settings();
        letter.letterPaper = true;
        const RecordingRenderer r =
            render(mContractDetail::CreateItemReport(Module1::db(), letter, true));
        // Name order by bytes: capitals first; the inactive ones are left out, also the one
        // another program marked so as a text.
        QCOMPARE(r.pageCount(), 2);
        QCOMPARE(r.findText(0, QStringLiteral("Alpha")).box, QRectF(18, 71, 550, 30));
        const Entry name = r.findText(1, QStringLiteral("beta"));
        QCOMPARE(name.style.size, 18.0);
        QVERIFY(name.style.bold);
        // The values stand in a column of their own at 200 and the labels at 18, so the left edge
        // picks out the values in printed order.
        QStringList values;
        for (const Entry &e : r.texts(1))
            if (e.box.left() == 200)
                values << e.text;
        // Here the term prints without its unit, an empty deductible prints as 0.00 €, and
        // 1234.567 is rounded to 1,234.57. The partner's name appears a second time as the
        // contact, the last value.
        QCOMPARE(values, (QStringList{
                             "77", "Ins & Co", "Car", Texts::shortDate(QDate(2023, 12, 31)), "12",
                             "Yes", "1,234.57 €", "0.00 €", "Year", "3", "Max", "No", "Ins & Co"}));
        QCOMPARE(r.findText(1, LanguageModule::langVertragNr() + ":").box, QRectF(18, 111, 195, 30));
        // The lines of the page are 15 apart from 111 on: the contact is the 13th, at 111 + 12 ×
        // 15 = 291, and the inactive flag the 12th, at 276.
        QCOMPARE(r.findText(1, LanguageModule::langKontakt() + ":").box, QRectF(18, 291, 195, 15));
        QCOMPARE(r.findText(1, LanguageModule::langIsInactive()).box.top(), 276.0);
        QCOMPARE(r.findText(1, LanguageModule::langBemerkung() + ":").box, QRectF(18, 321, 190, 15));
        QCOMPARE(r.findText(1, QStringLiteral("Line one\nLine two")).box, QRectF(18, 336, 600, 295));
        QCOMPARE(r.findText(1, LanguageModule::langKontakt() + ":").style.size, 10.0);
        QCOMPARE(r.findText(1, PrintingLanguage::langType()).box, QRectF(22, 55, 184.32, 14));
        // The details are printed upright, so Letter is 612 wide here and the right margin lies at
        // 612 − 18 = 594.
        QCOMPARE(r.findText(1, QStringLiteral("Page 2/2")).box.right(), 594.0);
        // The grid switch draws nothing here: the heading rule and the footer rule only.
        QCOMPARE(r.lines(1).size(), 2);
        // The details leave the same default filter as the table, but without the trailing blank.
        QCOMPARE(PrintingModule::SQLFilter.sql,
                 " WHERE " + SqlValues::flagNotSet(QStringLiteral("isinactive")));
    }

    void detailOfTheSelectedContract() {
        fixture::contract({{"vID", 1}, {"vbezeichnung", "A"}});
        fixture::contract({{"vID", 2}, {"vbezeichnung", "Gone"}, {"isinactive", 1}});
        ReportSettings s = settings();
        s.printVisibleItems = true;
        // Asks for an inactive contract by its id: the chosen filter must replace the active-only
        // default, or the page would be empty.
        s.filter = {QStringLiteral(" WHERE vID = ?"), {qint64(2)}};
        RecordingRenderer r = render(mContractDetail::CreateItemReport(Module1::db(), s, false));
        QCOMPARE(r.pageCount(), 1);
        QCOMPARE(r.findText(0, LanguageModule::langIsInactive()).kind, Entry::Kind::Text);
        QStringList values;
        for (const Entry &e : r.texts(0))
            if (e.box.left() == 200)
                values << e.text;
        // The two flags print differently: a set inactive flag (index 11) gives a tick, while the
        // renewal flag (index 5) prints a word for no when it is unset.
        QCOMPARE(values.value(11), QStringLiteral("✓"));
        QCOMPARE(values.value(5), LanguageModule::langNoDialog());
        // A filter that matches nothing is no special page: the result simply has no pages.
        s.filter = {QStringLiteral(" WHERE vID = ?"), {qint64(99)}};
        QVERIFY(mContractDetail::CreateItemReport(Module1::db(), s, false).pages.empty());
    }

    // The three reports as PDF on either paper, read back by a real reader.
    void reportsReadBackAsPdf_data() {
        QTest::addColumn<int>("report");
        QTest::addColumn<bool>("letter");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QStringList>("texts");
        // The table adds up the fees as stored, 1200 + 50 = 1250. The cost report's text stands
        // for a year, 12 × 1250 = 15,000, and is supplied through summeString.
        const QStringList table{"Miete & Co", "Summe: 1,250.00 €", "Page 1/1"};
        const QStringList cost{"Miete & Co", "Total/Year: 15,000.00 €"};
        const QStringList details{"Miete & Co", "Vermieter & Sohn", "Page 1/2"};
        // The sizes are patterns, because the reader may print 841.698 points with a varying
        // number of decimals or rounded to 842.
        QTest::newRow("table, A4") << 0 << false << "84[12][.0-9]* x 595[.0-9]* pts" << table;
        QTest::newRow("table, Letter") << 0 << true << "792 x 612 pts" << table;
        QTest::newRow("cost report, A4") << 1 << false << "84[12][.0-9]* x 595[.0-9]* pts" << cost;
        QTest::newRow("cost report, Letter") << 1 << true << "792 x 612 pts" << cost;
        QTest::newRow("details, A4") << 2 << false << "595[.0-9]* x 84[12][.0-9]* pts" << details;
        QTest::newRow("details, Letter") << 2 << true << "612 x 792 pts" << details;
    }
    void reportsReadBackAsPdf() {
        QFETCH(int, report);
        QFETCH(bool, letter);
        QFETCH(QString, size);
        QFETCH(QStringList, texts);
        QLocale::setDefault(QLocale::c());
        fixture::partner(1, QStringLiteral("Vermieter & Sohn"));
        fixture::contract({{"vID", 1}, {"vbezeichnung", "Miete & Co"}, {"vpartner_id", 1},
                           {"beitrag", "1200"}, {"zahlungsweise", "Month"}, {"beginn", "2021-05-01"},
                           {"bemerkung", "Kaution <2 Monate>"}});
        fixture::contract({{"vID", 2}, {"vbezeichnung", "Strom"}, {"beitrag", "50"}, {"zahlungsweise", "Month"}});
        ReportSettings s = settings();
        s.printLogo = true;
        s.logo = Pactilo1024();
        s.costListing = {true, QString(), {}, QStringLiteral("Year")};
        s.summeString = QStringLiteral("Total/Year: 15,000.00 €");
        s.letterPaper = letter;
        const auto result = report == 0   ? mContractsAll::CreateItemReport(Module1::db(), s, true)
                            : report == 1 ? mContractsReport::CreateItemReport(Module1::db(), s, true)
                                          : mContractDetail::CreateItemReport(Module1::db(), s, false);
        Document doc;
        for (const auto &page : result.pages)
            doc.AppendPage(page);
        // If this variable is set, the files are written to that folder and can be looked at
        // afterwards; otherwise a fresh test folder is used.
        QString dir = qEnvironmentVariable("PACTILO_SHOT_DIR");
        if (dir.isEmpty())
            dir = testsupport::freshDir(QStringLiteral("pdf"));
        // Report and paper are part of the name, so the six rows write six files and don't
        // overwrite each other.
        const QString path = dir + QStringLiteral("/report-%1-%2.pdf").arg(report).arg(letter);
        PdfRenderer pdf(path);
        // The file has to be complete when Render returns, because pdfinfo and pdftotext open it
        // while pdf still exists.
        QVERIFY2(doc.Render(pdf, View{0, 0, 0, 0, 1}), qPrintable(pdf.errorString()));
        const QString info = testsupport::runProgram(QStringLiteral("pdfinfo"), {path}).text();
        QVERIFY2(info.contains(QRegularExpression(size)), qPrintable(info));
        // With "-" as its output file pdftotext writes to standard output. The -layout option
        // keeps texts of one line side by side, so a label and its amount stay together for the
        // search.
        const QString text =
            testsupport::runProgram(QStringLiteral("pdftotext"),
                                    {QStringLiteral("-layout"), path, QStringLiteral("-")})
                .text();
        for (const QString &t : texts)
            QVERIFY2(text.contains(t), qPrintable(t + QStringLiteral(" in ") + text));
    }
};

// The reports in German (its ctest entry runs with a German desktop language), whose headings
// are longer than the English and hold words without a blank.
class GermanReportHeadingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The language is taken from the process's surroundings, so it can't be switched in here. If
    // it isn't German this check fails and QTest runs none of the tests in this class.
    void initTestCase() { QCOMPARE(Texts::userLanguage(), QStringLiteral("de")); }
    void init() { fixture::freshReportDatabase(); }

    // Each heading shows whole and readable: at 7 points or more, broken where a word may be
    // broken, beside or above its column where the room there is free.
    void headingsShowWholeAndReadable_data() {
        QTest::addColumn<int>("report");
        QTest::addColumn<QSize>("logo");
        QTest::addColumn<QStringList>("texts");
        // Listed in column order, since headings are compared by position. "Selbstbe." is the
        // heading cut to 8 characters and a stop, as "Deductib." is in English.
        const QStringList table{"Vertrag",   "Vertragsnummer",   "Kategorie", "Vertragspartner",
                                "Person",    "Kd.-Nr.",          "Beginn",    "Laufzeit",
                                "KF",        "Kündigungsdatum:", "AV",        "Beitrag",
                                "Selbstbe.", "Zahlungsweise"};
        QTest::newRow("table") << 0 << QSize() << table;
        QTest::newRow("table, logo above the last columns") << 0 << QSize(100, 100) << table;
        QTest::newRow("table, logo over the headings") << 0 << QSize(1000, 50) << table;
        QTest::newRow("cost report")
            << 1 << QSize(100, 100)
            << QStringList{"Vertrag", "Vertragsnummer", "Vertragspartner", "Beitrag"};
    }
    void headingsShowWholeAndReadable() {
        QFETCH(int, report);
        QFETCH(QSize, logo);
        QFETCH(QStringList, texts);
        fixture::contract(
            {{"vID", 1}, {"vbezeichnung", "A"}, {"beitrag", "10"}, {"vtype", "Ausgaben"}});
        ReportSettings s = settings();
        s.printLogo = logo.isValid();
        if (logo.isValid()) {
            s.logo = QImage(logo, QImage::Format_ARGB32);
            s.logo.fill(Qt::blue);
        }
        // The interval is passed in the language of the run, not as the fixed "Year" of the
        // English tests.
        s.costListing = {true, QString(), {}, LanguageModule::langJahr()};
        const auto result = report == 0
                                ? mContractsAll::CreateItemReport(Module1::db(), s, false)
                                : mContractsReport::CreateItemReport(Module1::db(), s, false);
        const RecordingRenderer r = render(result);
        QCOMPARE(r.pageCount(), 1);
        const QList<Entry> headings = headingsOf(r);
        // Must come before the loop: it stops the test on a different count, and only then may
        // headings be indexed with the positions of texts.
        QCOMPARE(headings.size(), texts.size());
        for (qsizetype i = 0; i < texts.size(); ++i)
            QVERIFY2(readsAs(headings[i].text, texts[i]), qPrintable(headings[i].text));
        // Stands last because a failure in it doesn't end this function; nothing after it depends
        // on the outcome.
        checkHeadingsShowWhole(r, s.pageSubTitle);
    }
};

// The classes declare Q_OBJECT in a source file, so the generated moc code has to be included
// below, after both definitions.
PACTILO_TEST_CLASS(ReportBuildersTest)
PACTILO_TEST_CLASS(GermanReportHeadingsTest)
#include "ReportBuildersTest.moc"
