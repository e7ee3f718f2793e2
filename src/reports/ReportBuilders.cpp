#include "reports/ReportBuilders.h"

#include <QHash>
#include <QImage>
#include <QLocale>
#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <tuple>

#include "controls/DateControl.h"
#include "core/Formatting.h"
#include "core/NumberFormatters.h"
#include "core/PaymentInterval.h"
#include "core/SqlValues.h"
#include "platform/addressbook/AddressBook.h"
#include "platform/reportkit/Renderers.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

using namespace reportkit;

namespace reports {

namespace {

// The long and short sides of the papers, in points.
constexpr double A4Long = 841.698;
constexpr double A4Short = 595.14;
constexpr double LetterLong = 792;
constexpr double LetterShort = 612;
constexpr double TableWidth = 805;  // the table reports' columns on A4, from 18 to 823
constexpr double FirstRowTop = 66;
constexpr double RowHeight = 16;
constexpr double HeadingGap = 3;  // kept free between a heading's text and the next heading
constexpr double MinHeadingSize = 7;  // a smaller heading no longer reads well

const QString DefaultOrder = QStringLiteral(" ORDER BY vertrag.vbezeichnung ASC");
const QString ActiveOnly =
    QStringLiteral(" WHERE ") + SqlValues::flagNotSet(QStringLiteral("isinactive"));

std::shared_ptr<StyleSet> style() {
    return std::make_shared<StyleSet>();
}

// Widths of texts in points in the report font as the renderers draw it. Used a few times a
// build for headings and the date form, never per cell.
class FontMeasure {
public:
    explicit FontMeasure(const QString &font) : m_font(font) {}
    // The widest line, trailing blanks left out.
    double width(const QString &text, double size, bool bold) const {
        return m_measure.width(text, style(size, bold));
    }
    double lineSpacing(double size, bool bold) const {
        return m_measure.lineSpacing(style(size, bold));
    }

private:
    ResolvedStyle style(double size, bool bold) const {
        ResolvedStyle s;
        s.font = m_font;
        s.size = size;
        s.bold = bold;
        return s;
    }
    QString m_font;
    TextMeasure m_measure;
};

// The size at which a text of the given width at `size` fits `room`, a little under.
double fittedSize(double size, double width, double room) {
    return std::floor(size * room / width * 20) / 20;
}

// One string for each value that repeats from row to row, made once and shared by the cells
// instead of a copy each; at most Limit values a build.
template <class Key>
class SharedTexts {
public:
    template <class Make>
    QString get(const Key &key, Make &&make) {
        if (auto it = m_texts.constFind(key); it != m_texts.cend())
            return *it;
        QString text = make(key);
        if (m_texts.size() < Limit)
            m_texts.insert(key, text);
        return text;
    }

private:
    static constexpr qsizetype Limit = 4096;
    QHash<Key, QString> m_texts;
};

// Texts that stay the same through one build: locale, date form, unit names, partners.
class Formats {
public:
    explicit Formats(const ReportSettings &s)
        : m_currency(QLatin1Char(' ') + s.currencySymbol),
          m_mask(u"###,###.00", m_locale),
          m_dates(m_locale) {
        if (s.partnersFromAddressBook)
            m_book = platform::AddressBook::shared().open().book;
    }
    QString amount(double value) const { return m_mask.format(value, m_currency); }
    QString date(const QString &stored) const {
        if (stored.isEmpty())
            return {};
        QDate day = SqlValues::dateFromSqlText(stored);
        if (!day.isValid())
            day = Texts::parseDate(stored, m_locale, m_dates.pattern());
        return day.isValid() ? m_dates.format(day) : stored;
    }
    // The widest date of this build's form: the 28th of each month, so month and weekday names
    // of every length show (digits are all one width in the report font).
    double widestDate(const FontMeasure &measure, double size) const {
        double widest = 0;
        for (int month = 1; month <= 12; ++month)
            widest =
                qMax(widest, measure.width(m_dates.format(QDate(2028, month, 28)), size, false));
        return widest;
    }
    // The first letter of a term unit's name.
    const QString &unitLetter(qint64 index) {
        auto it = m_unitLetters.find(index);
        if (it == m_unitLetters.end())
            it = m_unitLetters.insert(index, Module1::GetLaufzeitUnits(index).left(1));
        return *it;
    }
    // The joined partner name, or the address-book person's text in address-book mode.
    QString partner(const platform::Statement &st, int abuidColumn, int nameColumn) const {
        if (!m_book)
            return st.text(nameColumn);
        const QString uid = st.text(abuidColumn);
        if (uid.isEmpty())
            return {};
        const platform::ContactCard *card = m_book->find(uid);
        return card && card->isPerson() ? Module1::ABPartnerText(*card) : QString();
    }
    const QLocale &locale() const { return m_locale; }

private:
    QLocale m_locale;
    QString m_currency;  // with its leading blank
    Module1::MaskFormatter m_mask;
    Texts::ShortDateFormatter m_dates;
    QHash<qint64, QString> m_unitLetters;
    std::shared_ptr<const platform::AddressBook::Snapshot> m_book;
};

enum class Module { ContractsAll, ContractsReport, ContractDetail };

// The styles, pages and frame of one build.
class Frame {
public:
    Frame(Module module, const ReportSettings &s) : m_module(module), m_s(s) { SetupStyles(); }

    void SetupStyles() {
        oDefaultStyle = style();
        oDefaultStyle->TextFont = QStringLiteral("Arial");
        oDefaultStyle->TextSize = 9;
        oTitleStyle = style();
        if (m_module == Module::ContractDetail) {
            oTitleStyle->TextSize = 10;
            oDetailTitleStyle = style();
            oDetailTitleStyle->TextSize = 18;
            oDetailTitleStyle->TextBold = true;
        } else {
            oTitleStyle->TextSize = 16;
            oTitleStyle->TextBold = true;
        }
        oSubtitleStyle = style();
        oSubtitleStyle->TextSize = 9;
        oSubtitleStyle->TextBold = true;
        oRowStyle = style();
        oRowStyle->TextSize = 9;
        oCellStyle = style();
        oRightColumnStyle = style();
        oRightColumnStyle->TextAlign = AlignRight;
        oFooterStyle = style();
        oFooterStyle->TextBold = true;
        oFooterPageStyle = style();
        oFooterPageStyle->TextAlign = AlignRight;
        if (m_module == Module::ContractsReport) {
            oSumStyle = style();
            oSumStyle->TextBold = true;
            oSumStyle->TextAlign = AlignRight;
        }
    }

    // A page of the paper the print settings chose, on its long or its short side.
    PagePtr newPage(bool landscape) {
        const double longSide = m_s.letterPaper ? LetterLong : A4Long;
        const double shortSide = m_s.letterPaper ? LetterShort : A4Short;
        auto page = std::make_shared<Page>(landscape ? longSide : shortSide,
                                           landscape ? shortSide : longSide, oDefaultStyle);
        AppendPageHeaderFrame(*page);
        return page;
    }
    double landscapeWidth() const { return m_s.letterPaper ? LetterLong : A4Long; }

    // Title, subtitle and logo.
    void AppendPageHeaderFrame(Page &page) const {
        page.Append(std::make_shared<TextItem>(m_s.pageTitle, 18, 18, 400, 20, oTitleStyle));
        page.Append(std::make_shared<TextItem>(m_s.pageSubTitle, 18, 38, 400, 16, oSubtitleStyle));
        const QImage &logo = m_s.logo;
        if (m_s.printLogo && !logo.isNull() && logo.width() > 0 && logo.height() > 0) {
            const double k = 36.0 / double(logo.height());
            auto image = std::make_shared<ImageItem>(logo, 0, 0, logo.width() * k, logo.height() * k);
            image->Top = 54 - image->Height;
            image->Left = page.Width() - image->Width - 18;
            page.Append(image);
        }
    }

    // The right end of the subtitle's text (its box ends at 418).
    double subtitleRight(const FontMeasure &measure) const {
        if (m_s.pageSubTitle.isEmpty())
            return 18;
        const double size = oSubtitleStyle->TextSize.value_or(*oDefaultStyle->TextSize);
        return qMin(418.0, 18 + measure.width(m_s.pageSubTitle, size,
                                              oSubtitleStyle->TextBold.value_or(false)));
    }
    // The left edge of the logo, or the page's width without one.
    double logoLeft(double pageWidth) const {
        const QImage &logo = m_s.logo;
        if (!m_s.printLogo || logo.isNull() || logo.width() <= 0 || logo.height() <= 0)
            return pageWidth;
        return pageWidth - logo.width() * (36.0 / double(logo.height())) - 18;
    }

    void AppendHeadingRule(Page &page) const {
        page.Append(std::make_shared<LineItem>(18, 65, page.Width() - 18, 65));
    }

    void AppendPageFooter(Page &page, int number, int count, const QDateTime &stamp) const {
        if (!m_s.printFooter)
            return;
        const double w = page.Width();
        auto group = std::make_shared<GroupItem>(18, page.Height() - 43, oFooterStyle);
        group->Append(std::make_shared<LineItem>(0, 0, w - 36, 0));
        auto when = std::make_shared<TextItem>();
        when->Text = m_stampText;
        when->Left = 0;
        when->Top = 14;
        when->Width = 200;
        when->Height = 20;
        group->Append(when);
        auto product = style();
        product->TextAlign = AlignCenter;
        group->Append(std::make_shared<TextItem>(
            PrintingLanguage::langAppName() + QStringLiteral(" © ") +
                QString::number(stamp.date().year()) + LanguageModule::langCopyrightURL(),
            w / 2 - 150, 14, 300, 20, product));
        auto pageNumber = std::make_shared<TextItem>(oFooterPageStyle);
        pageNumber->Text = PrintingLanguage::langPage() + QString::number(number) +
                           QLatin1Char('/') + QString::number(count);
        pageNumber->Left = w - 36 - 200;
        pageNumber->Top = 14;
        pageNumber->Width = 200;
        pageNumber->Height = 20;
        group->Append(pageNumber);
        page.Append(group);
    }

    // One stamp for all pages, taken once.
    void AppendFooters() {
        const QDateTime stamp = QDateTime::currentDateTime();
        const QLocale locale;
        m_stampText = Texts::shortDate(stamp.date(), locale) + QLatin1Char(' ') +
                      locale.toString(stamp.time(), QLocale::ShortFormat);
        const int count = int(aroPage.size());
        for (int i = 0; i < count; ++i)
            AppendPageFooter(*aroPage[size_t(i)], i + 1, count, stamp);
    }

    StylePtr oCellStyle;  // a table cell's own style: empty, shared by all left-aligned cells
    StylePtr oDefaultStyle, oTitleStyle, oDetailTitleStyle, oSubtitleStyle, oRowStyle,
        oRightColumnStyle, oFooterStyle, oFooterPageStyle, oSumStyle;
    std::vector<PagePtr> aroPage;

private:
    Module m_module;
    const ReportSettings &m_s;
    QString m_stampText;
};

// A table report: headings, rows built while stepping, optional grid, a sum line on every page.
struct Column {
    QString heading;
    double width;
    bool right;
    StylePtr headingStyle;  // null: the subtitle style
    StylePtr cellStyle;     // null: by the alignment
};

// A heading as every page of one build shows it.
struct Heading {
    QString text;
    double left, top, width, height;
    StylePtr style;
};

using CellsOf = std::function<QStringList(const platform::Statement &)>;
using SumLine = std::function<void(Frame &, Page &)>;

// The columns narrowed alike where the page is narrower than A4 for them: the table keeps the
// margins of 18.
QList<Column> fittedToPage(QList<Column> columns, double pageWidth) {
    const double factor = qMin(1.0, (pageWidth - 36) / TableWidth);
    for (Column &c : columns)
        c.width *= factor;
    return columns;
}

// The right end of the table on the page.
double tableRight(const QList<Column> &columns) {
    double right = 18;
    for (const Column &c : columns)
        right += c.width;
    return right;
}

// Rows keep the sum line free: they end where the sum text begins, at H − 86.
constexpr double RowArea(double pageHeight) {
    return pageHeight - 156;
}

// A report has tens of thousands of cells: the rows of a page and their cells sit in two
// blocks, each item handed out as a pointer sharing its block. A block of a single row would be
// over the allocator's small sizes and cost a slow allocation per row.
struct RowBlocks {
    std::shared_ptr<std::vector<GroupItem>> rows;
    std::shared_ptr<std::vector<TextItem>> cells;
    size_t rowCount = 0;  // rows a block holds
};

// The row and, in `height`, the height of its bounds (its cells all lie in one band).
std::shared_ptr<GroupItem> CreateRow(const Frame &frame, QStringList cells,
                                     const QList<Column> &columns, RowBlocks &blocks,
                                     double &height) {
    const qsizetype count = columns.size();
    // A block never grows: the pointers into it stay valid.
    if (!blocks.rows || blocks.rows->size() == blocks.rows->capacity()) {
        const size_t rows = qMax<size_t>(blocks.rowCount, 1);
        blocks.rows = std::make_shared<std::vector<GroupItem>>();
        blocks.rows->reserve(rows);
        blocks.cells = std::make_shared<std::vector<TextItem>>();
        blocks.cells->reserve(rows * size_t(count));
    }
    const auto &block = blocks.cells;
    auto row = std::shared_ptr<GroupItem>(blocks.rows, &blocks.rows->emplace_back(frame.oRowStyle));
    row->Items.reserve(size_t(count));
    double x = 0;
    const qsizetype last = count - 1;
    for (qsizetype i = 0; i < count; ++i) {
        const Column &column = columns[i];
        TextItem &cell = block->emplace_back(column.cellStyle ? column.cellStyle
                                             : column.right   ? frame.oRightColumnStyle
                                                              : frame.oCellStyle);
        if (i < cells.size())
            cell.Text = std::move(cells[i]).trimmed();
        cell.Left = 4 + x;
        cell.Top = 4;
        cell.Height = RowHeight;
        cell.Width = columns[i].width - 8 - (i < last ? 4 : 0);
        row->Items.push_back(ItemPtr(block, &cell));
        x += columns[i].width;
    }
    height = count > 0 ? RowHeight : 0;
    return row;
}

// The text broken onto two lines where a heading may be broken: at a blank between words, or
// (with a hyphen) before a consonant that opens a syllable ("ch", "ck" and "sch" kept whole),
// and after a hyphen of its own. At least two characters stay on either line.
QStringList twoLineForms(const QString &text) {
    static const QString vowels = QStringLiteral("aeiouyäöüàáâèéêìíîòóôùúû");
    const auto vowel = [](QChar c) { return vowels.contains(c.toLower()); };
    QStringList forms;
    const qsizetype n = text.size();
    for (qsizetype i = text.indexOf(QLatin1Char(' ')); i > 0;
         i = text.indexOf(QLatin1Char(' '), i + 1)) {
        if (text.left(i).trimmed().isEmpty() || text.mid(i + 1).trimmed().isEmpty())
            continue;
        QString form = text;
        form[i] = QLatin1Char('\n');
        forms << form;
    }
    for (qsizetype i = 2; i + 1 < n; ++i) {
        if (text[i - 1] == QLatin1Char('-') && text[i].isLetter()) {
            forms << text.left(i) + QLatin1Char('\n') + text.mid(i);
            continue;
        }
        const QChar c = text[i].toLower();
        if (!c.isLetter() || vowel(c) || !vowel(text[i + 1]))
            continue;
        qsizetype at = i;
        const QChar before = text[i - 1].toLower();
        if ((c == QLatin1Char('h') && QStringLiteral("cpt").contains(before)) ||
            (c == QLatin1Char('k') && before == QLatin1Char('c')))
            at = i - 1;
        if (before == QLatin1Char('c') && at >= 2 && text[at - 1].toLower() == QLatin1Char('s'))
            at -= 1;
        const QString head = text.left(at);
        if (head.size() < 2 || !head.back().isLetter() ||
            std::none_of(head.begin(), head.end(), vowel))
            continue;
        const QString form = head + QStringLiteral("-\n") + text.mid(at);
        if (!forms.contains(form))
            forms << form;
    }
    return forms;
}

// Every heading shows whole at 7 points or more: one that is wider than its column is drawn
// smaller, or goes on two lines, the upper one raised into the free space right of the subtitle
// and left of the logo, whichever keeps it larger; one that even so needs more room takes the
// room the headings beside it leave free.
std::vector<Heading> FitHeadings(const Frame &frame, const QList<Column> &columns,
                                 double pageWidth) {
    const FontMeasure measure(*frame.oDefaultStyle->TextFont);
    const double subtitleRight = frame.subtitleRight(measure);
    const double logoLeft = frame.logoLeft(pageWidth);
    const qsizetype count = columns.size();
    // The last heading has no heading to keep clear of.
    const auto gapAfter = [count](qsizetype i) { return i + 1 < count ? HeadingGap : 0.0; };
    std::vector<Heading> out;
    std::vector<double> widths;  // of each heading's widest line, as drawn
    double left = 22;
    for (qsizetype i = 0; i < count; ++i) {
        const Column &c = columns[i];
        const StylePtr style = c.headingStyle ? c.headingStyle : frame.oSubtitleStyle;
        Heading h{c.heading, left, 55, c.width, 14, style};
        const double size = h.style->TextSize.value_or(*frame.oDefaultStyle->TextSize);
        const bool bold = h.style->TextBold.value_or(false);
        const double room = c.width - gapAfter(i);
        double width = measure.width(h.text, size, bold);
        if (width > room) {
            const bool free = left >= subtitleRight + HeadingGap && left + c.width <= logoLeft;
            QStringList forms{h.text};
            if (free)
                forms << twoLineForms(h.text);
            // The form that keeps the largest size; at one size, one broken at a blank before
            // one with a hyphen, then the fullest first line, as a typesetter fills lines.
            // Below the least size, the narrowest.
            std::tuple<double, bool, double> best{0, false, 0};
            for (const QString &form : forms) {
                const double w = measure.width(form, size, bold);
                const double at = w > room ? fittedSize(size, w, room) : size;
                const bool blankBreak = !form.contains(QStringLiteral("-\n"));
                const double first = measure.width(form.section(QLatin1Char('\n'), 0, 0), at, bold);
                if (std::tuple(at, blankBreak, first) > best) {
                    best = {at, blankBreak, first};
                    h.text = form;
                }
            }
            double fitted = std::get<0>(best);
            if (fitted < MinHeadingSize) {
                fitted = MinHeadingSize;
                double narrowest = 0;
                for (const QString &form : forms) {
                    const double w = measure.width(form, fitted, bold);
                    if (narrowest == 0 || w < narrowest) {
                        narrowest = w;
                        h.text = form;
                    }
                }
            }
            if (fitted < size) {
                h.style = h.style->Clone();
                h.style->TextSize = fitted;
            }
            width = measure.width(h.text, fitted, bold);
            if (h.text.contains(QLatin1Char('\n'))) {
                const double raise = measure.lineSpacing(fitted, bold);
                h.top -= raise;
                h.height += raise;
            }
        }
        out.push_back(h);
        widths.push_back(width);
        left += c.width;
    }
    for (qsizetype i = 0; i < count; ++i) {
        Heading &h = out[size_t(i)];
        double missing = widths[size_t(i)] - (h.width - gapAfter(i));
        if (missing <= 0)
            continue;
        // A raised heading keeps its upper line clear of the subtitle and the logo.
        const bool raised = h.top < 55;
        if (i > 0) {
            const Heading &before = out[size_t(i - 1)];
            double from = before.left + widths[size_t(i - 1)] + HeadingGap;
            if (raised)
                from = qMax(from, subtitleRight + HeadingGap);
            const double take = qBound(0.0, h.left - from, missing);
            h.left -= take;
            h.width += take;
            missing -= take;
        }
        if (missing > 0 && i + 1 < count) {
            Heading &after = out[size_t(i + 1)];
            double spare = after.width - gapAfter(i + 1) - widths[size_t(i + 1)];
            if (raised)
                spare = qMin(spare, logoLeft - (h.left + h.width));
            const double take = qBound(0.0, spare, missing);
            after.left += take;
            after.width -= take;
            h.width += take;
        }
    }
    return out;
}

void AppendHeadings(Frame &frame, Page &page, const std::vector<Heading> &headings) {
    for (const Heading &h : headings) {
        auto heading = std::make_shared<TextItem>();
        heading->Text = h.text;
        heading->Left = h.left;
        heading->Top = h.top;
        heading->Height = h.height;
        heading->Width = h.width;
        heading->Style = h.style;
        page.Append(heading);
    }
    frame.AppendHeadingRule(page);
}

void AppendGrid(Page &page, const QList<double> &rowTops, double bottom,
                const QList<Column> &columns) {
    const double right = page.Width() - 18;
    for (double top : rowTops)
        page.Append(std::make_shared<LineItem>(18, top, right, top));
    page.Append(std::make_shared<LineItem>(18, bottom, right, bottom));
    const double top = rowTops.first();
    double x = 18;
    page.Append(std::make_shared<LineItem>(x, top, x, bottom));
    for (const Column &c : columns) {
        x += c.width;
        page.Append(std::make_shared<LineItem>(x, top, x, bottom));
    }
}

// Runs the statement; each record gives its cells and, through onKept, counts once it is kept.
BuildResult BuildTable(Frame &frame, platform::Database &db, const SqlFragment &statement,
                       const QList<Column> &columns, bool grid, const CellsOf &cellsOf,
                       const std::function<void(const platform::Statement &)> &onKept,
                       const SumLine &sumLine) {
    BuildResult result;
    platform::Statement st = db.prepare(statement.sql);
    if (st.isValid())
        st.bindAll(statement.values);
    if (!st.isValid() || db.hasError()) {
        result.error = db.errorMessage();
        return result;
    }
    bool more = st.step();
    if (db.hasError()) {
        result.error = db.errorMessage();
        return result;
    }
    const std::vector<Heading> headings =
        more ? FitHeadings(frame, columns, frame.landscapeWidth()) : std::vector<Heading>();
    while (more) {
        PagePtr page = frame.newPage(true);
        AppendHeadings(frame, *page, headings);
        double available = RowArea(page->Height());
        double y = FirstRowTop;
        // The page's rows and the one that may not fit.
        RowBlocks blocks;
        blocks.rowCount = size_t(available / RowHeight) + 1;
        QList<double> tops;
        // A row that does not fit is built again on the next page.
        while (more) {
            double height = 0;
            auto row = CreateRow(frame, cellsOf(st), columns, blocks, height);
            if (height > available)
                break;
            row->Left = 18;
            row->Top = y;
            page->Append(row);
            tops.append(y);
            y += height;
            available -= height;
            onKept(st);
            more = st.step();
        }
        if (db.hasError()) {
            result.error = db.errorMessage();
            frame.aroPage.clear();
            return result;
        }
        if (grid && !tops.isEmpty())
            AppendGrid(*page, tops, y, columns);
        frame.aroPage.push_back(page);
        if (tops.isEmpty())
            break;  // a row higher than a page: never loop
    }
    for (const PagePtr &page : frame.aroPage)
        sumLine(frame, *page);
    frame.AppendFooters();
    result.pages = frame.aroPage;
    return result;
}

const QStringList SortClauses = {
    QStringLiteral(" ORDER BY vertrag.vnummer "),
    QStringLiteral(" ORDER BY kat_name "),
    QStringLiteral(" ORDER BY vpartner.vpartner_name "),
    QStringLiteral(" ORDER BY vertrag.vperson "),
    QStringLiteral(" ORDER BY vertrag.kunden_nr "),
    QStringLiteral(" ORDER BY vertrag.beginn "),
    QStringLiteral(" ORDER BY vertrag.k_termin "),
    QStringLiteral(" ORDER BY vertrag.auto_verlaengerung "),
    QStringLiteral(" ORDER BY CAST(vertrag.beitrag AS double)  "),
    QStringLiteral(" ORDER BY CAST(vertrag.selbstbeteiligung AS double) "),
    QStringLiteral(" ORDER BY vertrag.zahlungsweise "),
};

// The visible-only default, written back into the shared print filter as the builds do.
SqlFragment visibleFilter(const ReportSettings &s, const QString &defaultWhere) {
    if (!s.filter.isEmpty())
        return s.filter;
    const SqlFragment fallback{defaultWhere, {}};
    if (PrintingModule::SQLFilter.isEmpty())
        PrintingModule::SQLFilter = fallback;
    return fallback;
}

}  // namespace

bool isReportSortClause(const QString &clause) {
    for (const QString &c : SortClauses)
        if (clause == c + QLatin1String("ASC") || clause == c + QLatin1String("DESC"))
            return true;
    return false;
}

SqlFragment costListingStatement(const QString &type, const SqlFragment &listFilter) {
    const QString select = QStringLiteral(
        "SELECT vertrag.vbezeichnung, vpartner_id, vertrag.vnummer, vertrag.abuid, "
        "vertrag.beitrag, vertrag.zahlungsweise, vertrag.vtype FROM vertrag");
    QString typeCondition;
    if (type == QLatin1String("Einnahmen") || type == QLatin1String("Ausgaben"))
        typeCondition = QStringLiteral(" AND vtype = '%1'").arg(type);
    if (!listFilter.isEmpty())
        return {select + QLatin1Char(' ') + listFilter.sql + QStringLiteral(" AND ") +
                    SqlValues::flagNotSet(QStringLiteral("isinactive")) + typeCondition +
                    DefaultOrder,
                listFilter.values};
    return {select + ActiveOnly + typeCondition + DefaultOrder, {}};
}

QString reportDateText(const QString &stored) {
    return Formats(ReportSettings()).date(stored);
}

}  // namespace reports

using namespace reports;

namespace mContractsAll {

BuildResult CreateItemReport(platform::Database &db, const ReportSettings &s, bool bShowGrid) {
    Frame frame(Module::ContractsAll, s);
    Formats formats(s);
    QString statement = QStringLiteral(
        "SELECT kategorie.kat_name, vertrag.vbezeichnung, vertrag.vnummer, vertrag.vperson, "
        "vertrag.abuid, vertrag.beginn, vertrag.laufzeit, vertrag.beitrag, "
        "vertrag.kuendigungsfrist, vertrag.benutzer, vertrag.laufzeit_units, "
        "vertrag.selbstbeteiligung, vertrag.kennwort, vertrag.bemerkung, vertrag.vpartner_id, "
        "vertrag.auto_verlaengerung, vertrag.kfrist_units, vertrag.zahlungsweise, "
        "vertrag.kunden_nr, vertrag.k_termin, vpartner.vpartner_name FROM vertrag vertrag "
        "LEFT JOIN kategorie ON vertrag.kategorie_id = kategorie.kat_id "
        "LEFT JOIN vpartner ON vertrag.vpartner_id = vpartner.vpartner_id ");
    const QString order = isReportSortClause(s.sort) ? s.sort : DefaultOrder;
    QVariantList values;
    if (s.printVisibleItems) {
        const SqlFragment filter = visibleFilter(s, ActiveOnly + QLatin1Char(' '));
        statement += filter.sql;
        values = filter.values;
    }
    statement += order;

    QString deductible = LanguageModule::langSelbstbeteiligung();
    if (deductible.size() > 8)
        deductible = deductible.left(8) + QLatin1Char('.');
    auto category = frame.oSubtitleStyle->Clone();
    category->TextAlign = AlignLeft;
    QList<Column> columns = fittedToPage(
        {
            {LanguageModule::langVertrag(), 90, false, {}, {}},
            {LanguageModule::langVertragNr(), 80, false, {}, {}},
            {LanguageModule::langKategorie(), 70, false, category, {}},
            {LanguageModule::langVertragspartner(), 100, false, {}, {}},
            {LanguageModule::langPerson(), 50, false, {}, {}},
            {LanguageModule::langKDNR(), 50, false, {}, {}},
            {LanguageModule::langBeginn(), 60, false, {}, {}},
            {LanguageModule::langLaufzeit(), 40, true, {}, {}},
            {LanguageModule::langKFrist(), 30, true, {}, {}},
            {LanguageModule::langKuendigungAm(), 60, false, {}, {}},
            {LanguageModule::langAV(), 20, false, {}, {}},
            {LanguageModule::langBeitrag(), 60, true, {}, {}},
            {deductible, 50, true, {}, {}},
            {LanguageModule::langZahlungsweise(), 45, false, {}, {}},
        },
        frame.landscapeWidth());
    // Dates show whole: a date form wider than its cell is drawn smaller.
    const double rowSize = *frame.oRowStyle->TextSize;
    const double dateRoom = columns[6].width - 12;
    const double widestDate =
        formats.widestDate(FontMeasure(*frame.oDefaultStyle->TextFont), rowSize);
    if (widestDate > dateRoom) {
        auto dates = style();
        dates->TextSize = fittedSize(rowSize, widestDate, dateRoom);
        columns[6].cellStyle = dates;
        columns[9].cellStyle = dates;
    }
    const QString check = QStringLiteral("✓");
    // Categories, partners, persons, dates, terms, amounts and intervals repeat from row to row:
    // the rows share one string for each.
    SharedTexts<QString> plain, dates;
    SharedTexts<std::pair<QString, qint64>> terms;
    SharedTexts<quint64> amounts;
    const auto shared = [&](const QString &text) {
        return plain.get(text, [](const QString &t) { return t; });
    };
    const auto date = [&](const QString &stored) {
        return dates.get(stored, [&](const QString &t) { return formats.date(t); });
    };
    // Made into a QString inside: a string builder would keep references to the temporaries.
    const auto term = [&](const platform::Statement &st, int count, int unit) {
        return terms.get({st.text(count), st.int64(unit)},
                         [&](const std::pair<QString, qint64> &k) -> QString {
                             return k.first + QLatin1Char(' ') + formats.unitLetter(k.second);
                         });
    };
    const auto amount = [&](double value) {
        return amounts.get(std::bit_cast<quint64>(value),
                           [&](quint64) { return formats.amount(value); });
    };
    const auto cells = [&](const platform::Statement &st) {
        QStringList row;
        row.reserve(14);
        row << st.text(1) << st.text(2) << shared(st.text(0)) << shared(formats.partner(st, 4, 20))
            << shared(st.text(3)) << st.text(18) << date(st.text(5)) << term(st, 6, 10)
            << term(st, 8, 16) << date(st.text(19))
            << (Module1::readFlag(st, 15) == 1 ? check : QString()) << amount(st.real(7))
            << amount(st.real(11)) << shared(st.text(17));
        return row;
    };
    double sum = 0;
    const auto kept = [&](const platform::Statement &st) { sum += st.real(7); };
    QString sumText;
    const auto sumLine = [&](Frame &f, Page &page) {
        if (sumText.isEmpty())
            sumText = QStringLiteral("Summe: ") + formats.amount(sum);
        auto group = std::make_shared<GroupItem>(50, page.Height() - 100, f.oFooterStyle);
        group->Append(std::make_shared<TextItem>(sumText, 400, 14, 200, 20, f.oFooterPageStyle));
        page.Append(group);
    };
    BuildResult result = BuildTable(frame, db, {statement, values}, columns, bShowGrid, cells,
                                    kept, sumLine);
    result.summeListe = result.error.isEmpty() ? sum : 0;
    Module1::SummeListe = result.summeListe;
    return result;
}

}  // namespace mContractsAll

namespace mContractsReport {

BuildResult CreateItemReport(platform::Database &db, const ReportSettings &s, bool bShowGrid) {
    Frame frame(Module::ContractsReport, s);
    Formats formats(s);
    SqlFragment statement = costListingStatement(s.costListing.type, s.costListing.filter);
    // The partner name joins in: one statement for the whole report.
    statement.sql.replace(QStringLiteral(" FROM vertrag"),
                          QStringLiteral(", vpartner.vpartner_name FROM vertrag LEFT JOIN vpartner "
                                         "ON vertrag.vpartner_id = vpartner.vpartner_id"));
    statement.sql.replace(QStringLiteral("SELECT vertrag.vbezeichnung, vpartner_id,"),
                          QStringLiteral("SELECT vertrag.vbezeichnung, vertrag.vpartner_id,"));
    const QString interval =
        s.costListing.made ? s.costListing.interval : LanguageModule::langJahr();
    const QList<Column> columns = fittedToPage(
        {
            {LanguageModule::langVertrag(), 300, false, {}, {}},
            {LanguageModule::langVertragNr(), 155, false, {}, {}},
            {LanguageModule::langVertragspartner(), 270, false, {}, {}},
            {LanguageModule::langBeitrag(), 80, true, {}, {}},
        },
        frame.landscapeWidth());
    const auto cells = [&](const platform::Statement &st) {
        const double yearly = Module1::GetYearlyAmount(st.real(4), st.text(5));
        return QStringList{st.text(0), st.text(2), formats.partner(st, 3, 7),
                           formats.amount(Module1::GetIntervalAmount(yearly, interval))};
    };
    const auto sumLine = [&](Frame &f, Page &page) {
        // Its right end 3 in from the table's.
        auto group = std::make_shared<GroupItem>(0, page.Height() - 100, f.oSumStyle);
        group->Append(std::make_shared<TextItem>(s.summeString, tableRight(columns) - 203, 14, 200,
                                                 20, f.oSumStyle));
        page.Append(group);
    };
    return BuildTable(frame, db, statement, columns, bShowGrid, cells,
                      [](const platform::Statement &) {}, sumLine);
}

}  // namespace mContractsReport

namespace mContractDetail {

BuildResult CreateItemReport(platform::Database &db, const ReportSettings &s, bool) {
    Frame frame(Module::ContractDetail, s);
    Formats formats(s);
    BuildResult result;
    QString statement = QStringLiteral(
        "SELECT kategorie.kat_name, vertrag.vID, vertrag.vbezeichnung, vertrag.vperson, "
        "vertrag.isinactive, vertrag.vnummer, vertrag.beginn, vertrag.laufzeit, "
        "vertrag.auto_verlaengerung, vertrag.beitrag, vertrag.zahlungsweise, "
        "vertrag.selbstbeteiligung, vertrag.vpartner_id, vertrag.kuendigungsfrist, "
        "vertrag.benutzer, vertrag.kennwort, vertrag.bemerkung, vertrag.vpartner_id, "
        "vertrag.abuid, vertrag.kategorie_id, vpartner.vpartner_name FROM vertrag "
        "LEFT JOIN kategorie ON vertrag.kategorie_id = kategorie.kat_id "
        "LEFT JOIN vpartner ON vertrag.vpartner_id = vpartner.vpartner_id ");
    QVariantList values;
    const SqlFragment filter = visibleFilter(s, ActiveOnly);
    if (s.printVisibleItems) {
        statement += filter.sql + DefaultOrder;
        values = filter.values;
    } else {
        statement += ActiveOnly + QLatin1Char(' ') + DefaultOrder;
    }
    platform::Statement st = db.prepare(statement);
    if (st.isValid())
        st.bindAll(values);
    if (!st.isValid() || db.hasError()) {
        result.error = db.errorMessage();
        return result;
    }

    const QString colon = QStringLiteral(":");
    const QString labels[13] = {
        LanguageModule::langVertragNr() + colon,  LanguageModule::langVertragspartner() + colon,
        LanguageModule::langKategorie() + colon,  LanguageModule::langBeginn() + colon,
        LanguageModule::langLaufzeit() + colon,   LanguageModule::langAutoVerlaengerung() + colon,
        LanguageModule::langBeitrag() + colon,    LanguageModule::langSelbstbeteiligung() + colon,
        LanguageModule::langZahlungsweise() + colon, LanguageModule::langKuendigung() + colon,
        LanguageModule::langVertragsPerson() + colon, LanguageModule::langIsInactive(),
        LanguageModule::langKontakt() + colon};
    const QString yes = LanguageModule::langYesDialog();
    const QString no = LanguageModule::langNoDialog();
    const QString notesLabel = LanguageModule::langBemerkung() + colon;

    while (st.step()) {
        PagePtr page = frame.newPage(false);
        auto heading = std::make_shared<TextItem>(PrintingLanguage::langType(), 22, 55,
                                                  0.32 * (page->Width() - 36), 14,
                                                  frame.oSubtitleStyle);
        page->Append(heading);
        frame.AppendHeadingRule(*page);

        const QString partner = formats.partner(st, 18, 20);
        const QString values13[13] = {
            st.text(5),
            partner,
            st.text(0),
            formats.date(st.text(6)),
            st.text(7),
            Module1::readFlag(st, 8) == 1 ? yes : no,
            formats.amount(st.real(9)),
            formats.amount(st.real(11)),
            st.text(10),
            st.text(13),
            st.text(3),
            Module1::readFlag(st, 4) == 1 ? QStringLiteral("✓") : no,
            partner,
        };
        auto block = std::make_shared<GroupItem>(frame.oRowStyle);
        auto name = std::make_shared<TextItem>();
        name->Text = st.text(2);
        name->Left = 18;
        name->Top = 71;
        name->Width = 550;
        name->Height = 30;
        name->Style = frame.oDetailTitleStyle;
        name->Style->TextBold = true;
        block->Append(name);
        double top = 66 + name->Height + 15;
        double height = 30;  // the first label is 30 high
        for (int k = 0; k < 13; ++k) {
            block->Append(std::make_shared<TextItem>(labels[k], 18, top, 195, height,
                                                     frame.oTitleStyle));
            block->Append(std::make_shared<TextItem>(values13[k], 200, top, 360, 15,
                                                     frame.oTitleStyle));
            top += 15;
            height = 15;
        }
        top += 15;
        block->Append(std::make_shared<TextItem>(notesLabel, 18, top, 190, 15, frame.oTitleStyle));
        block->Append(std::make_shared<TextItem>(Module1::FormatBemerkung(st.text(16)), 18,
                                                 top + 15, 600, 295, frame.oTitleStyle));
        page->Append(block);
        frame.aroPage.push_back(page);
    }
    if (db.hasError()) {
        result.error = db.errorMessage();
        return result;
    }
    frame.AppendFooters();
    result.pages = frame.aroPage;
    return result;
}

}  // namespace mContractDetail
