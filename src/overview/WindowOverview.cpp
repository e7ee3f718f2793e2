/*
 * Shows the active contracts in a table window and turns toolbar clicks, heading presses and menu
 * commands into loads, sorts, prints and exports. Open() and the toolbar's type and reload items
 * go through GetAllContracts, which reads into a local list and hands it to the model only after a
 * complete read; the workbook export and the clipboard then take the model's rows in screen order.
 * The sort state is held in m_sortColumn and m_lastOrder, and a heading press also updates the
 * shared Module1::SQLsort for the reports. The constructor builds list and model before the
 * toolbar, and its closing steps need all three.
 */
#include "overview/WindowOverview.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolTip>

#include "controls/ARListBox.h"
#include "core/ClipboardTable.h"
#include "core/DatabaseMessages.h"
#include "core/Dialogs.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/StatusLine.h"
#include "importexport/wExport.h"
#include "mainwindow/AnchorLayout.h"
#include "mainwindow/AppCommands.h"
#include "mainwindow/MainMenuBar.h"
#include "mainwindow/WindowFrame.h"
#include "mainwindow/WindowState.h"
#include "mainwindow/WindowToolbar.h"
#include "overview/XlsxExportWorkbook.h"
#include "reports/ReportPreviewWindow.h"
#include "reports/WindowReport.h"
#include "texts/Texts.h"

namespace {
// Starting widths in pixels, in the order of OverviewColumn. They add up to 1660, more than twice
// the list's first width of 780, so the table scrolls sideways. LBVertraege_Open may widen a
// column but does not narrow one.
constexpr int ColumnWidths[OverviewColumn::Count] = {160, 140, 130, 130, 190, 130, 100,
                                                     70,  120, 120, 30,  90,  130, 120};
constexpr int RowHeight = 22;
}  // namespace

WindowOverview::WindowOverview() {
    QWidget *content = setUpWindowFrame(this, QStringLiteral("WindowOverview"),
                                        LanguageModule::langListOfAllContracts(), QSize{800, 400});
    auto *anchors = new AnchorLayout(content);

    m_list = new ARListBox(content);
    m_list->setObjectName(QStringLiteral("LBVertraege"));
    m_rows = new OverviewModel(m_list);
    m_list->setModel(m_rows);
    // The heading press sorts; the view's own sorting stays off.
    m_list->setSortingEnabled(false);
    QHeaderView *header = m_list->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    for (int c = 0; c < OverviewColumn::Count; ++c)
        header->resizeSection(c, ColumnWidths[c]);
    m_list->verticalHeader()->setVisible(false);
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(RowHeight);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setDragEnabled(false);
    m_list->setShowGrid(true);
    m_list->setWordWrap(false);
    m_list->bAlternateRows = true;
    m_list->FirstLineColor = QColor(0xE6E6E6);
    m_list->SecondLineColor = QColor(0xFFFFFF);
    m_list->SelectedLineColor = QColor(0x0080FF);
    m_list->FirstLineColorDark = QColor(0x666666);
    m_list->SecondLineColorDark = QColor(0x3E3E3E);
    // Without tracking, Qt reports mouse moves only while a button is down, and the hint for the
    // renewal column would not follow the pointer. The moves reach the viewport, so the event
    // filter sits there.
    m_list->setMouseTracking(true);
    m_list->viewport()->setMouseTracking(true);
    m_list->viewport()->installEventFilter(this);
    // Measured in the 800 x 400 content area given to setUpWindowFrame: 10 + 780 and 10 + 380
    // leave a margin of 10 on each side, so the two sizes have to change together.
    anchors->add(m_list, QRect(10, 10, 780, 380), AnchorLayout::Anchor::All);
    connect(header, &QHeaderView::sectionClicked, this, &WindowOverview::LBVertraege_HeaderPressed);

    m_toolbar = new tbOverview(this);
    m_toolbar->setObjectName(QStringLiteral("tbOverview1"));
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    connect(m_toolbar, &tbOverview::Action, this,
            [this](tbOverview *, QAction *item) { tbOverview1_Action(item); });

    AddMenuHandlers();
    LBVertraege_Open();
    tbOverview1_Open();
    // Menu bar and toolbar take their height from the window, so it is added to the content's 400.
    // With hints of 25 and 40 the window becomes 800 x 465.
    resize(800, 400 + menuBar()->sizeHint().height() + m_toolbar->sizeHint().height());
}

void WindowOverview::LBVertraege_Open() {
    m_rows->setHeadings(Overview::headings());
    // A heading wider than its column in the desktop's font widens it, with room for the
    // arrow a heading press adds.
    QHeaderView *header = m_list->horizontalHeader();
    // The size hint has room for the arrow only while the indicator is shown, so it is switched on
    // for measuring and then put back. A column of 30 with a hint of 42 becomes 42; one of 160
    // with a hint of 90 stays at 160.
    const bool arrow = header->isSortIndicatorShown();
    header->setSortIndicatorShown(true);
    for (int c = 0; c < OverviewColumn::Count; ++c)
        header->resizeSection(c, qMax(header->sectionSize(c), header->sectionSizeHint(c)));
    header->setSortIndicatorShown(arrow);
}

void WindowOverview::tbOverview1_Open() {
    pushBothTypes();
}

void WindowOverview::pushBothTypes() {
    Module1::MyTB = m_toolbar->tbEinAusgaben;
    Module1::MyTB->setChecked(true);
}

void WindowOverview::Open() {
    GetAllContracts(QString());
    const QString title = windowTitle();
    WindowState::restore(this, title);
    WindowState::autosave(this, title);
    AppCommands::AppendWindowMenuEntry(this, title);
}

void WindowOverview::closeEvent(QCloseEvent *event) {
    AppCommands::CloseThisWindow(this);
    SingleWindow<WindowOverview>::release(this);
    QMainWindow::closeEvent(event);
}

void WindowOverview::AddMenuHandlers() {
    for (const char *name :
         {"DruckenAlleVerträge", "DruckenEinVertragproSeiten", "MnuPrnSichbarListe",
          "MnuPrnVisibleDetails", "MnuSelectedContract"}) {
        // The names hold an umlaut, hence the UTF-8 conversion. The handler keeps its own copy of
        // the name, because it runs long after this loop has ended.
        const QString item = QString::fromUtf8(name);
        MainMenuBar::bindWindowHandler(this, item, [item] { return ShowPrintPreview(item); });
    }
    MainMenuBar::bindWindowHandler(this, QStringLiteral("MnuReportAll"), [] {
        WindowReport::instance()->Show();
        return true;
    });
}

int WindowOverview::rowCount() const {
    return m_rows->rowCount();
}

// Row and column must lie within the table; neither is checked here or in the model.
QString WindowOverview::cell(int row, int column) const {
    return m_rows->cell(row, column);
}

void WindowOverview::GetAllContracts(const QString &type) {
    QList<OverviewRow> rows;
    // One box for the whole table, however many of its dates cannot be read.
    const Overview::ReadResult result =
        Overview::readRows(type, rows, Overview::UnreadDates::OncePerRead);
    // The read has already shown its message in this case. The other failures go on to the error
    // check below, with the old rows and their sort arrow still in place.
    if (result == Overview::ReadResult::NoConnection)
        return;
    if (result == Overview::ReadResult::Read) {
        m_rows->setRows(std::move(rows));
        // A load shows the query's order: no column is sorted.
        m_sortColumn = -1;
        m_list->horizontalHeader()->setSortIndicatorShown(false);
    }
    platform::Database &db = Module1::db();
    if (db.hasError())
        Dialogs::showMessage(
            Module1::ReadFailureText(db, LanguageModule::langDBError() + db.errorMessage()));
}

// A column pressed for the first time in a row takes its remembered direction; pressed again, it
// flips. m_lastOrder starts as ascending and survives a load. Pressing 3, 3, 5, 3 therefore gives
// ascending, descending, ascending, and descending again for column 3.
Qt::SortOrder WindowOverview::nextOrder(int column) const {
    const Qt::SortOrder last = m_lastOrder[size_t(column)];
    if (column != m_sortColumn)
        return last;
    return last == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
}

void WindowOverview::LBVertraege_HeaderPressed(int column) {
    if (column < 0 || column >= OverviewColumn::Count)
        return;
    // Asked before m_sortColumn is set: afterwards this column would count as the current one, and
    // its first press would already flip the direction.
    const Qt::SortOrder order = nextOrder(column);
    const bool descending = order == Qt::DescendingOrder;
    // The report takes the direction the screen then sorts in.
    Module1::SQLsort = Overview::reportSortFor(column, descending, Module1::SQLsort);
    m_lastOrder[size_t(column)] = order;
    m_sortColumn = column;
    QHeaderView *header = m_list->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, order);
    m_rows->sortBy(column, descending);
}

// Takes x in viewport coordinates. Over another column, or right of the last one where columnAt
// gives -1, the tag is empty, which replaces the hint in both places.
void WindowOverview::LBVertraege_MouseMove(int x, int) {
    const bool renewal = m_list->columnAt(x) == OverviewColumn::Renewal;
    const QString tag = renewal ? LanguageModule::langAV() + QStringLiteral(" = ") +
                                      LanguageModule::langAutoVerlaengerung()
                                : QString();
    Module1::ShowInfoLine(tag);
    m_list->viewport()->setToolTip(tag);
}

bool WindowOverview::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_list->viewport() && event->type() == QEvent::MouseMove) {
        const QPoint p = static_cast<QMouseEvent *>(event)->position().toPoint();
        LBVertraege_MouseMove(p.x(), p.y());
    }
    // The event is passed on, so the list still handles its own mouse moves.
    return QMainWindow::eventFilter(watched, event);
}

// Picks the command by the item's object name, so renaming an item in the toolbar silently
// disconnects it here. Print, export and copy do nothing while the table is empty.
void WindowOverview::tbOverview1_Action(QAction *item) {
    const QString name = item->objectName();
    if (name == QLatin1String("tbEinAusgaben")) {
        GetAllContracts(QString());
    } else if (name == QLatin1String("tbEinnahmen")) {
        Module1::ContractType = QStringLiteral("Einnahmen");
        GetAllContracts(Module1::ContractType);
    } else if (name == QLatin1String("tbAusgaben")) {
        Module1::ContractType = QStringLiteral("Ausgaben");
        GetAllContracts(Module1::ContractType);
    } else if (name == QLatin1String("tbReload")) {
        // A reload fetches both types even when only one was showing, so the toolbar is set back
        // to match the rows.
        GetAllContracts(QString());
        pushBothTypes();
    } else if (name == QLatin1String("tbPrint")) {
        if (rowCount() == 0)
            return;
        PrintingModule::PrintVisibleItems = false;
        winPrintAllContractsDetails::instance()->Show();
    } else if (name == QLatin1String("tbExport")) {
        if (rowCount() > 0)
            ExportCSV();
    } else if (name == QLatin1String("tbXLSX")) {
        if (rowCount() > 0)
            ExportXLSX();
    } else if (name == QLatin1String("tbCopy")) {
        if (rowCount() > 0)
            CopyAll2Clipboard();
    }
}

void WindowOverview::ExportCSV() {
    Module1::ExportFileName.clear();
    wExport::openWith(m_list, QString());
}

void WindowOverview::CopyAll2Clipboard() {
    const QList<OverviewRow> &rows = m_rows->rows();
    ClipboardTable table;
    table.headings = m_rows->headings();
    table.rowCount = int(rows.size());
    table.field = [&rows](int row, int column) {
        const OverviewRow &r = rows.at(row);
        // The screen shows a mark in this column; the clipboard gets 1 or 0 instead, taken from
        // the flag and not from the cell text.
        if (column == OverviewColumn::Renewal)
            return r.renews ? QStringLiteral("1") : QStringLiteral("0");
        return r.cells[size_t(column)];
    };
    // Built whole before the clipboard is touched.
    const QString text = table.text();
    QGuiApplication::clipboard()->setText(text);
    Module1::ShowInfoLine(ClipboardTable::copiedMessage());
}

void WindowOverview::ExportXLSX() {
    XlsxExportWorkbook book = XlsxExportWorkbook::forContracts();
    book.headings = m_rows->headings();
    book.rows.reserve(m_rows->rows().size());
    // exportedCells gives the amounts in their file form, which can differ from the cells on
    // screen. The rows are copied into the workbook, so the export does not depend on the model
    // afterwards.
    for (const OverviewRow &row : m_rows->rows())
        book.rows.append(Overview::exportedCells(row));
    book.Export();
}
