/*
 * Lists the contracts with their yearly amounts in a sortable table, shows the total for a chosen
 * payment interval, and hands the rows to print, clipboard, CSV and XLSX. ShowVertraege reads the
 * database into CostListModel and stores the yearly total; the interval popup converts that total,
 * and showTotals displays it and writes it to the shared Module1 values the cost report reads.
 * CostListSort sits between model and view, and copying and exporting read through it, so they
 * follow the order on screen. Open has to run after the constructor: it does the first listing and
 * moves the popup to the year.
 */
#include "reports/WindowReport.h"

#include "importexport/wExport.h"
#include "prices/wChartYear.h"

#include "controls/InfoStrip.h"

#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include "contracts/ContMenu.h"
#include "controls/ARListBox.h"
#include "controls/StatusLine.h"
#include "core/media/ProjectPictures.h"
#include "core/ClipboardTable.h"
#include "core/DatabaseMessages.h"
#include "core/Dialogs.h"
#include "core/Formatting.h"
#include "core/NumberFormatters.h"
#include "core/PaymentInterval.h"
#include "core/Paths.h"
#include "mainwindow/AnchorLayout.h"
#include "mainwindow/AppCommands.h"
#include "mainwindow/MainMenuBar.h"
#include "overview/OverviewTable.h"
#include "overview/WindowOverview.h"
#include "mainwindow/Window2.h"
#include "mainwindow/WindowState.h"
#include "overview/XlsxExportWorkbook.h"
#include "platform/addressbook/AddressBook.h"
#include "reports/ReportBuilders.h"
#include "reports/ReportPreviewWindow.h"
#include "reports/ReportSettings.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {
constexpr int AmountColumnWidth = 95;

// The dark panel under the list that holds the interval popup and the total.
class RoundRectangle : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter g(this);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QPen(QColor(0x666666), 1));
        g.setBrush(QColor(0x333333));
        // The half-pixel inset puts the one-pixel outline on pixel centres, so no side of it is
        // cut off at the widget's edge.
        g.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
};
}  // namespace

// List model and sort

int CostListModel::rowCount(const QModelIndex &parent) const {
    // A valid parent is a cell, and cells have no children in a table, hence 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}
int CostListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : 4;
}
QVariant CostListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return m_rows.at(index.row()).cells.at(size_t(index.column()));
    if (role == Qt::TextAlignmentRole && index.column() == 3)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}
QVariant CostListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // value() gives an empty heading for a section beyond the list, so headings with fewer than
    // four entries do no harm.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headings.value(section);
    return {};
}
void CostListModel::setHeadings(const QStringList &headings) {
    m_headings = headings;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, 3);
}
void CostListModel::setRows(QList<Row> rows) {
    // The reset makes the proxy and the view drop what they know of the old rows. The amounts
    // cached in those rows go with them, so a cached amount never outlives its text.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

double CostListModel::amount(int row) const {
    const Row &r = m_rows.at(row);
    // Parsed from the cell's text at the first request and then kept in the row, because a sort
    // asks for the same row many times. The currency symbol is the one set at that moment.
    if (!r.amount)
        r.amount = CostListSort::amountOf(r.cells[3], Module1::CurrencySymbol);
    return *r.amount;
}

// Turns a displayed amount back into a number with the default locale, the same one ShowVertraege
// formats with. In a German locale "1.234,50 €" loses its symbol and the blank and gives 1234.5,
// and ",50 €" becomes "0,50" and gives 0.5. Text that is no number gives 0.
double CostListSort::amountOf(const QString &cell, const QString &currencySymbol) {
    QString text = cell;
    if (!currencySymbol.isEmpty()) {
        const qsizetype at = text.indexOf(currencySymbol);
        if (at >= 0)
            text.remove(at, currencySymbol.size());
    }
    text = text.trimmed();
    // The mask writes no digit before the separator below 1.
    if (text.startsWith(QLocale().decimalPoint()))
        text.prepend(QLatin1Char('0'));
    return QLocale().toDouble(text);
}

bool CostListSort::lessThan(const QModelIndex &left, const QModelIndex &right) const {
    // The other columns sort as text. Amounts can't: as text "1.000,00" would come before
    // "200,00".
    if (left.column() != 3)
        return QSortFilterProxyModel::lessThan(left, right);
    // Both indexes belong to the source model, so their rows can be used on it directly. The cast
    // holds as long as the constructor sets a CostListModel as the source.
    const auto *rows = static_cast<const CostListModel *>(sourceModel());
    return qint64(rows->amount(left.row()) - rows->amount(right.row())) < 0;
}

// Window

WindowReport::WindowReport() {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("WindowReport"));
    setWindowTitle(LanguageModule::langReport());
    setMinimumSize(64, 64);
    MainMenuBar::attach(this);
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    setCentralWidget(content);
    // The rectangles below are laid out for this size; the list, for example, starts at 20 and is
    // 560 wide, which leaves 20 on the right.
    content->resize(600, 434);
    auto *anchors = new AnchorLayout(content);
    using A = AnchorLayout::Anchor;

    m_list = new ARListBox(content);
    m_list->setObjectName(QStringLiteral("ARListBoxVertraege"));
    m_rows = new CostListModel(m_list);
    m_rows->setHeadings(LanguageModule::langReportHeadline().split(QLatin1Char('\t')));
    m_sorted = new CostListSort(m_list);
    m_sorted->setSourceModel(m_rows);
    m_list->setModel(m_sorted);
    // No sort column at first: the rows stay in the listing's order.
    m_list->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Switching sorting on sorts at once by the header's indicator, so the indicator has to be
    // cleared before this line.
    m_list->setSortingEnabled(true);
    m_list->verticalHeader()->setDefaultSectionSize(25);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->bAlternateRows = true;
    m_list->FirstLineColor = QColor(0xE6E6E6);
    m_list->SecondLineColor = QColor(0xFFFFFF);
    m_list->SelectedLineColor = QColor(0xFF8000);
    m_list->FirstLineColorDark = QColor(0x666666);
    m_list->SecondLineColorDark = QColor(0x3E3E3E);
    anchors->add(m_list, QRect(20, 14, 560, 306), A::All);
    // The viewport's own size: it follows the list's after the list's resize event.
    m_list->viewport()->installEventFilter(this);
    // Only a drag by the user ends the shared widths; resets of the model resize too.
    connect(m_list->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        // A mouse button is also down while the user drags the window's edge, and fitColumns then
        // resizes the sections itself; m_fitting tells those changes from a drag in the header.
        if (!m_fitting && QGuiApplication::mouseButtons() != Qt::NoButton)
            m_userColumnWidths = true;
    });

    m_toolbar = new tbReload(this);
    m_toolbar->setObjectName(QStringLiteral("ToolbarReport1"));
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    connect(m_toolbar, &tbReload::Action, this,
            [this](tbReload *, QAction *item) { ToolbarReport1_Action(item); });

    m_panel = new RoundRectangle(content);
    m_panel->setObjectName(QStringLiteral("RoundRectangle1"));
    anchors->add(m_panel, QRect(20, 332, 560, 65), A::Left | A::Right | A::Bottom);
    auto *panelAnchors = new AnchorLayout(m_panel);
    m_interval = new QComboBox(m_panel);
    m_interval->setObjectName(QStringLiteral("pmZahlungsweise"));
    m_interval->addItems(Texts::splitEntries(LanguageModule::langZahlung()));
    // The entry is chosen before the signal is connected below, so no total is worked out while
    // the window is still being built.
    m_interval->setCurrentIndex(3);
    // Window content coordinates less the panel's own corner at (20, 332): the popup sits at (426,
    // 21) inside the panel. The total's label and the info line are placed the same way.
    panelAnchors->add(m_interval, QRect(446 - 20, 353 - 332, 122, 20), A::Right | A::Bottom);
    m_sum = new QLabel(QStringLiteral("Untitled"), m_panel);
    m_sum->setObjectName(QStringLiteral("LabelSumme"));
    m_sum->setTextFormat(Qt::PlainText);
    m_sum->setAlignment(Qt::AlignCenter);
    QFont bold = m_sum->font();
    bold.setPointSize(16);
    bold.setBold(true);
    m_sum->setFont(bold);
    QPalette white = m_sum->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    m_sum->setPalette(white);
    panelAnchors->add(m_sum, QRect(40 - 20, 354 - 332, 384, 20), A::Left | A::Right | A::Bottom);
    connect(m_interval, &QComboBox::currentIndexChanged, this,
            &WindowReport::pmZahlungsweise_Change);

    m_strip = new InfoStrip(content);
    m_strip->setObjectName(QStringLiteral("cvInfoLine"));
    anchors->add(m_strip, QRect(0, 409, 600, InfoStrip::Height), A::Left | A::Right | A::Bottom);
    auto *stripAnchors = new AnchorLayout(m_strip);
    m_info = m_strip->addLabel(QStringLiteral("InfoLine"), QRect(7, 413 - 409, 586, 20),
                               Qt::AlignLeft | Qt::AlignVCenter);
    stripAnchors->add(m_info, QRect(7, 413 - 409, 586, 20), A::Left | A::Right | A::Bottom);
    m_info->clear();  // InfoLine_Open
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("TimerInfoLine"));
    m_timer->setInterval(StatusLine::Period);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // The text is cleared only while the timer still runs at the normal period; with another
        // interval it stays.
        if (m_timer->interval() == StatusLine::Period)
            m_info->clear();
    });

    AddMenuHandlers();
    // Menu bar and toolbar take their height from the window, so it is added to leave the content
    // its 434.
    resize(600, 434 + menuBar()->sizeHint().height() + m_toolbar->sizeHint().height());
}

void WindowReport::Open() {
    // One title serves as the key for restoring the geometry, for saving it and for the window
    // menu, so the three calls have to get the same text.
    const QString title = windowTitle();
    WindowState::restore(this, title);
    // Wide enough for every toolbar item: a desktop font larger than the window was laid out
    // for hides the last ones behind the bar's extension arrow, which dark themes barely show.
    ensurePolished();
    if (const int needed = m_toolbar->sizeHint().width(); width() < needed)
        resize(needed, height());
    WindowState::autosave(this, title);
    // An empty type lists income and expenses together.
    ShowVertraege(QString());
    AppCommands::AppendWindowMenuEntry(this, title);
    Module1::initialLocation = Module1::currentLocation = Module1::newOrigin = QPoint(0, 0);
    m_toolbar->tbEinAusgaben->setChecked(true);
    // The listing above noted the interval the popup had from the constructor. This moves the
    // popup to the year and runs showTotals again, so that label, SummeString and SummeListing
    // name the year.
    selectYear();
}

void WindowReport::closeEvent(QCloseEvent *event) {
    AppCommands::CloseThisWindow(this);
    // Released before the base class handles the close, since WA_DeleteOnClose deletes the window
    // afterwards and the single-instance holder must not keep it.
    SingleWindow<WindowReport>::release(this);
    QMainWindow::closeEvent(event);
}

void WindowReport::AddMenuHandlers() {
    for (const char *name :
         {"DruckenAlleVerträge", "DruckenEinVertragproSeiten", "MnuPrnSichbarListe",
          "MnuPrnVisibleDetails", "MnuSelectedContract"}) {
        // The names contain umlauts, so they are read as UTF-8. The lambda keeps its own copy of
        // the name because it runs long after the loop.
        const QString item = QString::fromUtf8(name);
        MainMenuBar::bindWindowHandler(this, item, [item] { return ShowPrintPreview(item); });
    }
    MainMenuBar::bindWindowHandler(this, QStringLiteral("MnuReportAll"), [this] {
        Show();
        return true;
    });
    MainMenuBar::bindWindowHandler(this, QStringLiteral("MnuWindowOverview"), [] {
        WindowOverview::instance()->Show();
        return true;
    });
}

bool WindowReport::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_list->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    // The resize is passed on, not swallowed: the list still has to lay itself out.
    return QMainWindow::eventFilter(watched, event);
}

void WindowReport::fitColumns() {
    if (m_userColumnWidths)
        return;
    // The first three columns share what the amount column leaves.
    m_fitting = true;
    QHeaderView *header = m_list->horizontalHeader();
    // With a viewport of 558 this leaves 463, and each of the three columns gets 154; the odd
    // pixel stays free. A viewport narrower than the amount column gives 0 instead of a negative
    // width.
    const int free = qMax(0, m_list->viewport()->width() - AmountColumnWidth);
    for (int c = 0; c < 3; ++c)
        header->resizeSection(c, free / 3);
    header->resizeSection(3, AmountColumnWidth);
    m_fitting = false;
}

// Relies on the year being the popup's last entry. Setting an index that is already current sends
// no signal, hence the direct call in that case.
void WindowReport::selectYear() {
    if (m_interval->currentIndex() == m_interval->count() - 1)
        pmZahlungsweise_Change();  // the move to "Year" runs the change handler, also in place
    else
        m_interval->setCurrentIndex(m_interval->count() - 1);
}

int WindowReport::rowCount() const {
    // Row numbers here and in cell() are the proxy's, so row 0 is the top row on screen whatever
    // the sort column.
    return m_sorted->rowCount();
}
QString WindowReport::cell(int row, int column) const {
    return m_sorted->index(row, column).data().toString();
}
QStringList WindowReport::exportedRow(int row) const {
    // The first three cells go out as shown; only the amount is converted for the export. CSV and
    // XLSX share this row.
    return {cell(row, 0), cell(row, 1), cell(row, 2), Module1::AmountAsExported(cell(row, 3))};
}
QStringList WindowReport::headings() const {
    QStringList out;
    for (int c = 0; c < 4; ++c)
        out << m_rows->headerData(c, Qt::Horizontal).toString();
    return out;
}

// Reads the contracts of one type, or of both, and shows them with their yearly total. False means
// that the connection, the statement or the reading failed; rows, totals and the shared Module1
// values then stay those of the previous listing, because they are replaced together only after
// the last row has been read.
bool WindowReport::ShowVertraege(const QString &type) {
    // Without a connection object there is nothing to list (the window still opens).
    if (!Module1::MyDB || !Module1::CheckConnection())
        return false;
    // The contract list's own filter of its last fill, never a one-contract print filter.
    SqlFragment listFilter;
    // The filter stays empty when filtering is off or the main window or its contract list doesn't
    // exist.
    if (Module1::FilterContracts) {
        if (Window2 *main = Window2::existing(); main && main->ContMenu1())
            listFilter = main->ContMenu1()->lastFillFilter();
    }
    const SqlFragment statement = reports::costListingStatement(type, listFilter);
    platform::Database &db = Module1::db();
    platform::Statement st = db.prepare(statement.sql);
    if (!st.isValid()) {
        Dialogs::showMessage(
            Module1::ReadFailureText(db, LanguageModule::langDBError() + db.errorMessage()));
        return false;
    }
    // The filter's values are bound to the statement's placeholders in the order
    // costListingStatement returned them.
    st.bindAll(statement.values);

    const Overview::PartnerTexts partners = Overview::partnerTexts();
    const QHash<qint64, QString> &names = partners.names;
    const std::shared_ptr<const platform::AddressBook::Snapshot> &book = partners.book;
    // The locale's signs are looked up once per listing: per row they cost more than the row.
    const Module1::MaskFormatter amounts(u"###,###.00", QLocale());
    const QString amountSuffix = QLatin1Char(' ') + Module1::CurrencySymbol;
    QList<CostListModel::Row> rows;
    double total = 0;
    // Both types listed: the total is what is spent, as the year chart titles it; the income
    // rows are shown but not added.
    const bool bothTypes = type != QLatin1String("Einnahmen") && type != QLatin1String("Ausgaben");
    // step() ends the loop after the last row and also on a failure, which is why hasError() is
    // asked afterwards.
    while (st.step()) {
        const double yearly = Module1::GetYearlyAmount(st.real(4), st.text(5));
        QString partner;
        // With an address book the partner comes from the card alone: a contract without a uid, an
        // unknown uid or a card that is no person leaves the cell empty. The names from the
        // database are used only when there is no book.
        if (book) {
            const QString uid = st.text(3);
            const platform::ContactCard *card = uid.isEmpty() ? nullptr : book->find(uid);
            if (card && card->isPerson())
                partner = Module1::ABPartnerText(*card);
        } else {
            partner = names.value(st.int64(1));
        }
        // The empty second member is the sort's amount, worked out at the first comparison. The
        // cell shows two decimals while the total adds the unrounded value, so the two can differ
        // by cents.
        rows.append(CostListModel::Row{
            {st.text(0), st.text(2), partner, amounts.format(yearly, amountSuffix)}, {}});
        // With expenses of 100 and an income of 40, the listing of both gives a total of 100; the
        // income listing alone gives 40.
        if (!bothTypes || st.text(6) != QLatin1String("Einnahmen"))
            total += yearly;
    }
    // The listing shown stays: a part of it would give a wrong total.
    if (db.hasError()) {
        Dialogs::showMessage(
            Module1::ReadFailureText(db, LanguageModule::langDBError() + db.errorMessage()));
        return false;
    }
    m_rows->setRows(std::move(rows));
    // New rows can change the section widths, so the shared widths are set again unless the user
    // has chosen widths.
    fitColumns();
    // This is the yearly figure whatever the popup shows, so a caller has to put the popup on the
    // year before or right after the listing; the toolbar does the former, Open the latter.
    Summe = total;
    m_yearTotal = total;
    Module1::SummeJahr = total;
    Module1::SummeListing = {true, type, listFilter, m_interval->currentText()};
    showTotals();
    return true;
}

// Writes the total twice: into the label, and with the interval's name into SummeString. If
// langSumme is "Summe:", an amount of 1.200,00 € for "Jahr" becomes "Summe/Jahr: 1.200,00 €"
// there.
void WindowReport::showTotals() {
    const QString amount = Module1::FormatMask(Summe) + QLatin1Char(' ') + Module1::CurrencySymbol;
    const QString interval = m_interval->currentText();
    Module1::SummeString = Texts::withoutFirstColon(LanguageModule::langSumme()) +
                           QLatin1Char('/') + interval + QStringLiteral(": ") + amount;
    // Has to change together with SummeString, since the cost report takes both as a description
    // of the same listing.
    Module1::SummeListing.interval = interval;
    m_sum->setText(LanguageModule::langSumme() + QLatin1Char(' ') + amount);
}

void WindowReport::pmZahlungsweise_Change() {
    // Starts from the stored yearly total and not from Summe, which may already be converted;
    // otherwise each change of the popup would convert the last result once more.
    Summe = Module1::GetIntervalAmount(m_yearTotal, m_interval->currentText());
    showTotals();
}

void WindowReport::ShowInfoLineReport(const QString &text) {
    StatusLine::show(m_info, m_timer, text);
}

void WindowReport::ToolbarReport1_Action(QAction *item) {
    const QString name = item->objectName();
    const bool typeItem = name == QLatin1String("tbEinAusgaben") ||
                          name == QLatin1String("tbEinnahmen") ||
                          name == QLatin1String("tbAusgaben");
    if (typeItem || name == QLatin1String("tbReload")) {
        // Reload has no type of its own and lists both, as the item for income and expenses does.
        const QString type = name == QLatin1String("tbEinnahmen")  ? QStringLiteral("Einnahmen")
                             : name == QLatin1String("tbAusgaben") ? QStringLiteral("Ausgaben")
                                                                   : QString();
        // The sum follows the popup's Year from the last listing's total, which a failed read
        // leaves as it was; a successful one replaces both.
        selectYear();
        if (typeItem)
            Module1::ContractType = type;
        // The message that the data is loaded appears only after a complete read; a failed one has
        // shown its own message.
        if (ShowVertraege(type))
            ShowInfoLineReport(LanguageModule::langAllDataLoaded());
        // Reload lists both types, so the check mark moves to the item that stands for both.
        if (!typeItem)
            m_toolbar->tbEinAusgaben->setChecked(true);
        return;
    }
    if (name == QLatin1String("tbCharts")) {
        wChartYear::instance()->Show();
        return;
    }
    // Print, copy and the exports need rows; reload and the charts are handled above because they
    // also work with an empty list.
    if (rowCount() == 0)
        return;
    if (name == QLatin1String("tbPrint")) {
        // Set before the preview is opened, because the preview's build copies this flag into its
        // settings when it starts.
        PrintingModule::PrintVisibleItems = false;
        winPrintAllContractsReport::instance()->Show();
    } else if (name == QLatin1String("tbCopy")) {
        CopyAll2Clipboard();
    } else if (name == QLatin1String("tbExport")) {
        ExportAllCSV();
    } else if (name == QLatin1String("tbXLSX")) {
        ExportXLSX();
    }
}

QString WindowReport::ClipboardTable() const {
    ::ClipboardTable table;
    // The leading colons name the type, which this method of the same name hides. The amount
    // heading is fixed to the year because the rows hold yearly amounts in any case; only the
    // total line follows the popup's interval.
    table.headings = {LanguageModule::langVertrag(), LanguageModule::langVertragNr(),
                      LanguageModule::langVertragspartner(),
                      LanguageModule::langBeitrag() + QLatin1Char('/') + LanguageModule::langJahr()};
    table.rowCount = rowCount();
    table.field = [this](int row, int column) { return cell(row, column); };
    table.totalLine = {QString(), QString(),
                       Texts::withoutFirstColon(LanguageModule::langSumme()) + QLatin1Char('/') +
                           m_interval->currentText() + QStringLiteral(": "),
                       Module1::FormatMask(Summe) + QLatin1Char(' ') + Module1::CurrencySymbol};
    return table.text();
}

void WindowReport::CopyAll2Clipboard() {
    QGuiApplication::clipboard()->setText(ClipboardTable());
    ShowInfoLineReport(LanguageModule::langCopyAll2Clipbaord());
}

void WindowReport::ExportAllCSV() {
    // Set so that the shared export dialog takes the whole list and not a selection.
    LanguageExport::ExportSelected = false;
    Module1::ExportFileName = PrintingLanguage::langAppName() + QStringLiteral(" • ") +
                              LanguageModule::langReport();
    wExport *dialog = wExport::instance();
    // The dialog writes the list as shown: its rows in the present order.
    ExportList *list = dialog->LBtoExport();
    // The dialog's list may still hold rows from an earlier export, so it is emptied before the
    // headings and rows go in, and the dialog is opened only once it is filled.
    list->rows()->clearRows();
    list->rows()->setHeadings(headings());
    QList<QStringList> rows;
    for (int row = 0; row < rowCount(); ++row)
        rows.append(exportedRow(row));
    // Appended in one call, so the list is told of one change instead of one per row.
    list->rows()->appendRows(std::move(rows));
    wExport::openWith(list, Module1::ExportFileName);
}

void WindowReport::ExportXLSX() {
    // The workbook gets the same headings and converted rows as the CSV export, also in the order
    // on screen.
    XlsxExportWorkbook book = XlsxExportWorkbook::forReport();
    book.headings = headings();
    for (int row = 0; row < rowCount(); ++row)
        book.rows.append(exportedRow(row));
    book.Export();
}
