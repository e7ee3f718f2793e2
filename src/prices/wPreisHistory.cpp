/*
 * Shows the recorded prices of all contracts in a list that can be narrowed by contract and by the
 * start of the name, and starts adding, editing, deleting, charting and exporting from there.
 * ShowContractsHistory is the one place that loads rows: it fills a PreisHistorie per record plus
 * its three cell texts and swaps them into PriceListModel. Selecting a row puts its shared entry
 * into Module1::CurrentPH, which the edit dialog, the chart and DeleteVertrag work on. The dialogs
 * report back through UpdateEntry or a reload. Cell texts are separate from the entries, so each
 * change to an entry needs its cell rewritten as well.
 */
#include "prices/wPreisHistory.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimeZone>
#include <QTimer>

#include "controls/Appearance.h"
#include "controls/SegmentedButtons.h"
#include "controls/SystemBeep.h"
#include "core/ClipboardTable.h"
#include "core/Dialogs.h"
#include "core/Formatting.h"
#include "core/Module1.h"
#include "core/NumberFormatters.h"
#include "core/SqlValues.h"
#include "core/StatusLine.h"
#include "core/media/ProjectPictures.h"
#include "importexport/CsvExportFile.h"
#include "importexport/wExport.h"
#include "mainwindow/AnchorLayout.h"
#include "mainwindow/AppCommands.h"
#include "mainwindow/MainMenuBar.h"
#include "mainwindow/WindowFrame.h"
#include "mainwindow/WindowState.h"
#include "mainwindow/WindowToolbar.h"
#include "overview/XlsxExportWorkbook.h"
#include "platform/Database.h"
#include "prices/ContractNames.h"
#include "prices/PriceEntryDialogs.h"
#include "prices/wPreisGrafik.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {

using A = AnchorLayout;

constexpr int ContentWidth = 600;
constexpr int ContentHeight = 424;
constexpr int RowHeight = 25;
constexpr int SegmentWidth = 40;

// ShowContractsHistory reads these columns by position, 0 to 4, so their order must not change
// alone. The inner join leaves out prices whose contract no longer exists.
const char *const CommonSelect =
    "SELECT preise.serial, preise.vertrag_id, preise.preis, preise.datum, vertrag.vbezeichnung "
    "FROM preise INNER JOIN vertrag ON preise.vertrag_id = vertrag.vID";
// Groups the list by contract and sorts by date inside each group. The leading space separates it
// from whatever condition was appended before.
const char *const Order = " ORDER BY vertrag_id, preise.datum";

}  // namespace

// Cells

namespace PriceCells {

// Gives the fee cell its text after a change. ShowContractsHistory builds the same cell with a
// formatter of its own for speed, so a change of format has to be made in both places.
QString price(double value) {
    return Module1::FormatMask(value) + QLatin1Char(' ') + Module1::DefaultCurrency;
}

QString date(const QDateTime &datum) {
    return datum.isValid() ? Texts::shortDate(datum.date()) : QString();
}

namespace {

// The day and time a stored datum names, read by hand at fixed places: a format string per entry
// cost more than the whole list's statement. A date alone gives a null time; false for anything
// that is no date.
bool storedFields(QStringView text, QDate &day, QTime &time) {
    // For "2024-03-05 14:07:09" the first ten characters give the day and places 11, 14 and 17
    // give 14, 7 and 9. Anything after the nineteenth character is ignored.
    day = SqlValues::dateFromSqlText(text.left(10));
    time = QTime();
    if (!day.isValid())
        return false;
    if (text.size() == 10)
        return true;
    // Reads two digits, or gives -1, which makes the QTime invalid and so rejects the text.
    // QChar::isDigit also accepts digits of other scripts, hence the limit to codes below 128.
    const auto field = [&text](int at) {
        const QChar a = text[at], b = text[at + 1];
        return a.isDigit() && b.isDigit() && a.unicode() < 128 && b.unicode() < 128
                   ? (a.unicode() - u'0') * 10 + (b.unicode() - u'0')
                   : -1;
    };
    // The length has to be tested first, as the indexing here and in field does not check its
    // bounds.
    if (text.size() < 19 || text[10] != u' ' || text[13] != u':' || text[16] != u':')
        return false;
    time = QTime(field(11), field(14), field(17));
    return time.isValid();
}

// The system zone holds the same local time as Qt::LocalTime without asking the C library
// (which reads the zone file again) for every entry.
const QTimeZone &systemZone() {
    // Built on first use and kept for the run, so a change of the system's zone meanwhile is not
    // noticed.
    static const QTimeZone zone = QTimeZone::systemTimeZone();
    return zone;
}

QDateTime inZone(QDate day, QTime time, const QTimeZone &zone) {
    // A date without a time means the start of its day, which is not always 00:00: some zones
    // change their clocks at midnight and skip that hour.
    return time.isNull() ? day.startOfDay(zone) : QDateTime(day, time, zone);
}

}  // namespace

// Reads one datum on its own, without the day cache that StoredDatums keeps for long lists. Text
// that is no date gives an invalid QDateTime.
QDateTime parseStored(const QString &text) {
    QDate day;
    QTime time;
    return storedFields(text, day, time) ? inZone(day, time, systemZone()) : QDateTime();
}

StoredDatums::StoredDatums(const QLocale &locale) : m_dates(locale), m_zone(systemZone()) {}

// Returns the moment and writes its day into text; both are empty when stored is no date. Each
// calendar day is examined and formatted once and kept in m_days under its Julian day, so further
// entries of that day cost only a lookup. On a fixed day the result carries a plain UTC offset
// instead of the named zone, with the same moment and clock time.
QDateTime StoredDatums::read(QStringView stored, QString &text) {
    QDate day;
    QTime time;
    if (!storedFields(stored, day, time)) {
        text.clear();
        return {};
    }
    auto found = m_days.constFind(day.toJulianDay());
    if (found == m_days.cend()) {
        // A day is fixed when it is 24 hours long and no transition of the zone falls inside it.
        Day d;
        const QDateTime start = day.startOfDay(m_zone);
        const QDateTime next = day.addDays(1).startOfDay(m_zone);
        // A day on which clocks go forward an hour lasts 23 hours and fails here, so its times are
        // worked out with the full zone.
        if (start.isValid() && next.isValid() && start.msecsTo(next) == 24 * 3600 * 1000 &&
            start.offsetFromUtc() == next.offsetFromUtc()) {
            // Equal length and equal offsets at both ends could still hide two changes that cancel
            // out, so the next transition after the start must not come before the next day. An
            // invalid one means that none follows.
            const QDateTime change =
                m_zone.hasTransitions() ? m_zone.nextTransition(start).atUtc : QDateTime();
            d.fixed = !change.isValid() || change >= next;
            if (d.fixed)
                d.offset = QTimeZone(start.offsetFromUtc());
        }
        // The text depends on the day alone, so it is kept for days that are not fixed too.
        d.text = m_dates.format(day);
        found = m_days.insert(day.toJulianDay(), std::move(d));
    }
    const QDateTime datum = inZone(day, time, found->fixed ? found->offset : m_zone);
    // Outside fixed days a time can fall in the hour a clock change skips: no date.
    text = datum.isValid() ? found->text : QString();
    return datum;
}

}  // namespace PriceCells

// Model

int PriceListModel::rowCount(const QModelIndex &parent) const {
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PriceListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant PriceListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_rows.at(index.row()).cells[index.column()];
    if (role == Qt::TextAlignmentRole && index.column() == 1)
        return int(Qt::AlignRight | Qt::AlignVCenter);  // LBVertrag_CellTextPaint
    // The export asks with a role of its own, so the file can hold the fee in another form than
    // the list shows. The other columns give no value for this role.
    if (role == CsvExportFile::FileTextRole && index.column() == 1)
        return Module1::AmountAsExported(m_rows.at(index.row()).cells[1]);
    return {};
}

QVariant PriceListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section > 2)
        return {};
    if (role == Qt::DisplayRole)
        return headings().at(section);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

// Changes only the text of the cell. The entry behind the row and the database stay as they are,
// so callers set and save the entry first.
bool PriceListModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || role != Qt::EditRole || index.row() >= m_rows.size())
        return false;
    m_rows[index.row()].cells[index.column()] = value.toString();
    Q_EMIT dataChanged(index, index);
    return true;
}

bool PriceListModel::removeRows(int row, int count, const QModelIndex &parent) {
    // The range is checked before beginRemoveRows, because views act on the announced rows at
    // once. Row 2 with count 1 announces 2 to 2.
    if (parent.isValid() || row < 0 || count <= 0 || row + count > m_rows.size())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    m_rows.remove(row, count);
    endRemoveRows();
    return true;
}

void PriceListModel::setRows(QList<Row> rows) {
    // The reset also empties the view's selection, without a selectionChanged signal. After a
    // reload no row is selected, while Module1::CurrentPH still holds the former entry.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

std::shared_ptr<PreisHistorie> PriceListModel::entry(int row) const {
    // A row outside the list gives null, which callers test for; cell() has no such check and
    // needs a valid row and column.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).entry : nullptr;
}

QString PriceListModel::cell(int row, int column) const {
    return m_rows.at(row).cells[column];
}

QStringList PriceListModel::headings() const {
    // The order matches the cells 0 to 2 and serves the list header, the workbook and the
    // clipboard alike.
    return {LanguageModule::langVertrag(), LanguageModule::langBeitrag(),
            PrintingLanguage::langDate()};
}

// Window

wPreisHistory::wPreisHistory() {
    QWidget *content =
        setUpWindowFrame(this, QStringLiteral("wPreisHistory"), LanguageModule::langPreisHistory(),
                         QSize{ContentWidth, ContentHeight});
    auto *anchors = new AnchorLayout(content);

    m_list = new ARListBox(content);
    m_list->setObjectName(QStringLiteral("LBVertrag"));
    m_rows = new PriceListModel(m_list);
    m_list->setModel(m_rows);
    m_list->setToolTip(LanguageModule::langClickToViewGraphics());
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(RowHeight);
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_list->horizontalHeader()->setStretchLastSection(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(false);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setDragEnabled(false);
    m_list->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_list->bAlternateRows = true;
    m_list->FirstLineColor = QColor(0xD8D8D8);
    m_list->SecondLineColor = QColor(0xBFBFBF);
    m_list->FirstLineColorDark = QColor(0x666666);
    m_list->SecondLineColorDark = QColor(0x3E3E3E);
    m_list->SelectedLineColor = QColor(0xFF8000);
    anchors->add(m_list, QRect(20, 57, 560, 316), A::All);
    // Column 0 takes what columns 1 (150) and 2 (100) leave.
    m_list->horizontalHeader()->resizeSection(1, 150);
    m_list->horizontalHeader()->resizeSection(2, 100);
    m_list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Must come after setModel, which gives the view a new selection model; a connection to the
    // earlier one would stay silent.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &wPreisHistory::LBVertrag_Change);
    connect(m_list, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &) { LBVertrag_DoubleClick(); });

    m_contracts = new QComboBox(content);
    m_contracts->setObjectName(QStringLiteral("pmContracts"));
    m_names = new ContractNamesModel(m_contracts);
    m_contracts->setModel(m_names);
    anchors->add(m_contracts, QRect(20, 20, 304, 20), A::Left | A::Top | A::Right);
    connect(m_contracts, &QComboBox::currentIndexChanged, this, &wPreisHistory::pmContracts_Change);

    m_search = new QLineEdit(content);
    m_search->setObjectName(QStringLiteral("SearchControl1"));
    m_search->setPlaceholderText(LanguageModule::langSucheVertrag());
    // An own cancel action: the line edit's clear button looks the same as typing the text away.
    m_cancel = m_search->addAction(m_search->style()->standardIcon(QStyle::SP_LineEditClearButton),
                                   QLineEdit::TrailingPosition);
    m_cancel->setObjectName(QStringLiteral("SearchControl1_Cancel"));
    anchors->add(m_search, QRect(356, 20, 224, 22), A::Top | A::Right);
    m_searchTimer = new QTimer(this);
    m_searchTimer->setObjectName(QStringLiteral("SearchTimer"));
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(SearchPauseMs);
    // Each keystroke restarts the timer, so typing several letters quickly leads to one search,
    // SearchPauseMs after the last of them.
    connect(m_search, &QLineEdit::textEdited, m_searchTimer, qOverload<>(&QTimer::start));
    connect(m_searchTimer, &QTimer::timeout, this, &wPreisHistory::SearchControl1_Search);
    // Return searches at once; stopping the timer keeps the same search from running again a
    // moment later.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        m_searchTimer->stop();
        SearchControl1_Search();
    });
    // clear() does not emit textEdited, so it starts no timer. Only a search still waiting from
    // earlier typing has to be stopped.
    connect(m_cancel, &QAction::triggered, this, [this] {
        m_searchTimer->stop();
        m_search->clear();
        SearchControl1_CancelButtonAction();
    });

    m_segments = new SegmentedButtons(content);
    m_segments->setObjectName(QStringLiteral("SegmentedControlPlusMinus"));
    // The order fixes the segment numbers used elsewhere: 0 adds, 1 deletes, 2 edits. The icons
    // given here are replaced straight away by SegmentedControlPlusMinus_Open, according to the
    // appearance.
    m_segments->appendSegment(Plus_w16(), SegmentWidth);
    m_segments->appendSegment(Minus_w16(), SegmentWidth);
    m_segments->appendSegment(edit_w16(), SegmentWidth);
    anchors->add(m_segments, QRect(20, 386, m_segments->width(), m_segments->height()),
                 A::Left | A::Bottom);
    connect(m_segments, &SegmentedButtons::Action, this,
            &wPreisHistory::SegmentedControlPlusMinus_Action);
    connect(m_segments, &SegmentedButtons::MouseMove, this,
            &wPreisHistory::SegmentedControlPlusMinus_MouseMove);
    connect(m_segments, &SegmentedButtons::MouseExit, this,
            &wPreisHistory::SegmentedControlPlusMinus_MouseExit);
    SegmentedControlPlusMinus_Open();

    m_toolbar = new tbPreise(this);
    m_toolbar->setObjectName(QStringLiteral("tbPreise1"));
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    connect(m_toolbar, &tbPreise::Action, this,
            [this](tbPreise *, QAction *item) { tbPreise1_Action(item); });

    setTabOrder(m_list, m_contracts);
    setTabOrder(m_contracts, m_search);
    setTabOrder(m_search, m_segments);

    // Menu bar and toolbar take their height from the window, so it is added to leave the content
    // its full 424 pixels.
    resize(ContentWidth,
           ContentHeight + menuBar()->sizeHint().height() + m_toolbar->sizeHint().height());
}

void wPreisHistory::Open() {
    GetContractNames();
    ShowContractsHistory(QStringLiteral("cnone"), 0);
    WindowState::restore(this, windowTitle());
    WindowState::autosave(this, windowTitle());
    AppCommands::AppendWindowMenuEntry(this, windowTitle());
}

void wPreisHistory::closeEvent(QCloseEvent *event) {
    QMainWindow::closeEvent(event);
    // The base class may have refused the close; the window then has to stay registered as the
    // open one.
    if (!event->isAccepted())
        return;
    AppCommands::CloseThisWindow(this);
    SingleWindow<wPreisHistory>::release(this);
}

int wPreisHistory::selectedRow() const {
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    // Anything but exactly one selected row gives -1, which callers treat as no selection.
    return rows.size() == 1 ? rows.first().row() : -1;
}

// An index of -1, as in an empty box, counts as "All" too.
bool wPreisHistory::allChosen() const {
    // Row 0 is "All" by its place, so a contract named like it still filters.
    return m_contracts->currentIndex() <= 0;
}

qint64 wPreisHistory::chosenContract() const {
    // 0 stands for no contract filter, as ShowContractsHistory adds its condition only for ids
    // above 0.
    return allChosen() ? 0 : m_contracts->currentData().toLongLong();
}

// Filling

void wPreisHistory::GetContractNames() {
    // Lowering the flag and blocking the box both keep pmContracts_Change from loading the list
    // while the names are being replaced.
    Module1::DataLoaded = false;
    platform::Database &db = Module1::db();
    QList<ContractNamesModel::Row> rows = ContractNamesModel::read(db, LanguageModule::langAll());
    if (db.errorCode() > 0)
        Dialogs::showMessage(QStringLiteral("Error on database get contracts names: ") +
                             db.errorMessage());
    {
        const QSignalBlocker blocker(m_contracts);
        m_names->setRows(std::move(rows));
        // Selects the "All" row at the top, or nothing when there are no rows.
        m_contracts->setCurrentIndex(m_names->rowCount() > 0 ? 0 : -1);
    }
    Module1::DataLoaded = true;
}

// Loads the list. The prefix "cnone" means no name filter, and a contractId of 0 or less means no
// contract filter. Contract 7 with prefix "Str" sets both conditions and binds 7 and "Str%". An
// empty prefix still counts as a name filter and binds "%".
void wPreisHistory::ShowContractsHistory(const QString &prefix, qint64 contractId) {
    const bool byName = prefix != QLatin1String("cnone");
    QString sql = QString::fromLatin1(CommonSelect);
    QVariantList values;
    if (contractId > 0 && byName) {
        sql += QStringLiteral(" WHERE preise.vertrag_id = ? AND vertrag.vbezeichnung LIKE ?");
        values = {contractId, QString(prefix + QLatin1Char('%'))};
    } else if (contractId > 0) {
        sql += QStringLiteral(" WHERE preise.vertrag_id = ?");
        values = {contractId};
    } else if (byName) {
        sql += QStringLiteral(" WHERE vertrag.vbezeichnung LIKE ?");
        values = {QString(prefix + QLatin1Char('%'))};
    }
    sql += QLatin1String(Order);

    platform::Database &db = Module1::db();
    platform::Statement st = db.prepare(sql);
    // When prepare fails the loop is skipped, the old rows stay and the error is reported below.
    if (st.isValid()) {
        st.bindAll(values);
        const QLocale locale;
        // The date reader and the price formatter are made once per load, so the locale is not
        // evaluated again for each row.
        PriceCells::StoredDatums datums(locale);
        const Module1::MaskFormatter prices(u"###,###.00", locale);
        const QString currency = QLatin1Char(' ') + Module1::DefaultCurrency;
        QList<PriceListModel::Row> rows;
        while (st.step()) {
            auto entry = std::make_shared<PreisHistorie>();
            entry->serial = st.int64(0);
            entry->vertrag_id = st.int64(1);
            entry->preis = st.real(2);
            PriceListModel::Row row;
            // One call fills both the entry's datum and the date cell, so an unreadable date
            // leaves the two empty together.
            entry->datum = datums.read(st.text(3), row.cells[2]);
            entry->vertrag_name = st.text(4);
            row.cells[0] = entry->vertrag_name;
            row.cells[1] = prices.format(entry->preis, currency);
            // The move comes last because the lines above still read through entry.
            row.entry = std::move(entry);
            rows.append(std::move(row));
        }
        // Only a statement that ran replaces the rows.
        if (db.errorCode() <= 0)
            m_rows->setRows(std::move(rows));
    }
    if (db.errorCode() > 0)
        Dialogs::showMessage(QStringLiteral("Error on database show contracts history: ") +
                             db.errorMessage());
}

// Handlers

void wPreisHistory::pmContracts_Change() {
    if (!Module1::DataLoaded)
        return;
    // The typed search stays in force when another contract is chosen, so both filters apply
    // together.
    const QString text = m_search->text();
    ShowContractsHistory(text.isEmpty() ? QStringLiteral("cnone") : text, chosenContract());
}

void wPreisHistory::SearchControl1_Search() {
    ShowContractsHistory(m_search->text(), chosenContract());
}

void wPreisHistory::SearchControl1_CancelButtonAction() {
    ShowContractsHistory(QStringLiteral("cnone"), 0);
}

// Losing the selection leaves CurrentPH alone. Code that acts on a row therefore checks
// selectedRow() as well as the pointer.
void wPreisHistory::LBVertrag_Change() {
    const int row = selectedRow();
    if (row >= 0 && row < m_rows->rowCount())
        Module1::CurrentPH = m_rows->entry(row);
}

void wPreisHistory::LBVertrag_DoubleClick() {
    if (!Module1::CurrentPH) {
        SystemBeep::beep();
        return;
    }
    wPreisGrafik::open();
}

// Carries the text of a cell into its entry and saves it: column 1 is the fee, column 2 the date.
// The contract name in column 0 is not written.
void wPreisHistory::LBVertrag_CellAction(int row, int column) {
    const std::shared_ptr<PreisHistorie> entry = m_rows->entry(row);
    if (!entry)
        return;
    const QString text = m_rows->cell(row, column);
    if (column == 1) {
        entry->preis = QLocale().toDouble(text);
        if (entry->Save())
            m_rows->setData(m_rows->index(row, 1), PriceCells::price(entry->preis));
    } else if (column == 2) {
        const QDate day = Texts::parseDate(text);
        // Text that gives no day is reported, and the entry keeps its date.
        if (!day.isValid()) {
            Dialogs::showMessage(QStringLiteral("Error in date format. Entry was not saved!"));
            return;
        }
        // Only the day changes: an entry of 14:30 stays at 14:30 on the new day, and one without a
        // date gets midnight.
        entry->datum = QDateTime(day, entry->datum.isValid() ? entry->datum.time() : QTime(0, 0));
        entry->Save();
    }
}

void wPreisHistory::SegmentedControlPlusMinus_Open() {
    // The light drawings are for the dark appearance, the others for the light one.
    const bool dark = isDarkAppearance();
    m_segments->setSegmentIcon(0, dark ? Plus_w16() : Plus16());
    m_segments->setSegmentIcon(1, dark ? Minus_w16() : Minus16());
    m_segments->setSegmentIcon(2, dark ? edit_w16() : Edit16());
}

void wPreisHistory::SegmentedControlPlusMinus_MouseMove(int x, int) {
    // Splits the control into three by position. At a width of 122 a third is 40: x up to 40
    // explains adding, 41 to 80 deleting, and from 81 on editing, which also takes the pixels left
    // over by the division.
    const int third = m_segments->width() / 3;
    const int twoThirds = 2 * third;
    if (x < 0)
        return;
    QString text;
    if (x <= third)
        text = LanguageModule::langEntryAdd();
    else if (x <= twoThirds)
        text = LanguageModule::langEntryDelete();
    else
        text = LanguageModule::langEntryEdit();
    Module1::ShowInfoLine(text);
}

void wPreisHistory::SegmentedControlPlusMinus_MouseExit() {
    Module1::ShowInfoLine(QString());
}

void wPreisHistory::SegmentedControlPlusMinus_Action(int segment) {
    switch (segment) {
        case 0:
            AddVertrag();
            break;
        case 1:
            // Deleting and editing need a selected row. CurrentPH alone would not do, since it can
            // still hold an entry that is no longer selected.
            if (selectedRow() >= 0) {
                DeleteVertrag();
            } else {
                SystemBeep::beep();
                Module1::ShowInfoLine(LanguageModule::langNoContractSelected());
            }
            break;
        case 2:
            if (selectedRow() >= 0) {
                EditVertrag();
            } else {
                SystemBeep::beep();
                Module1::ShowInfoLine(LanguageModule::langNoContractorSelected());
            }
            break;
        default:
            break;
    }
}

void wPreisHistory::AddVertrag() {
    wAddVertrag::instance()->Show();
}

void wPreisHistory::EditVertrag() {
    wEditVertrag::instance()->Show();
}

void wPreisHistory::DeleteVertrag() {
    // Asks first, then deletes from the database and only then from the list, so a row disappears
    // only when its entry is gone.
    const int row = selectedRow();
    if (row < 0 || !Module1::CurrentPH)
        return;
    Dialogs::Question question;
    question.text = LanguageModule::langDeleteEntryReally();
    question.detail = LanguageModule::landCannotUndo();
    question.yesText = LanguageModule::langDelete();
    question.noText = LanguageModule::langCancel();
    question.defaultAnswer = Dialogs::Answer::Yes;
    // Nothing brings the entry back.
    question.icon = Dialogs::Question::Icon::Warning;
    if (Dialogs::ask(question) != Dialogs::Answer::Yes)
        return;
    // A failed delete showed its box; the row stays, as the entry does.
    if (!Module1::CurrentPH->Delete())
        return;
    // The question was on screen in between, so the selected row is looked up again instead of
    // relying on the earlier number.
    const int now = selectedRow();
    if (now < 0)
        return;
    // The current entry stays the deleted one: no other row becomes selected.
    const QSignalBlocker blocker(m_list->selectionModel());
    m_rows->removeRows(now, 1);
    // While a row is removed the view moves on to a neighbour and may select it. Clearing that
    // makes another click on delete beep instead of aiming at an entry the user did not choose.
    m_list->clearSelection();
}

// Rewrites the fee and date cells of the selected row from CurrentPH, relying on LBVertrag_Change
// having tied the two together. The row keeps its place even if its date changed; the next load
// sorts it.
void wPreisHistory::UpdateEntry() {
    const int row = selectedRow();
    if (row < 0 || !Module1::CurrentPH)
        return;
    m_rows->setData(m_rows->index(row, 1), PriceCells::price(Module1::CurrentPH->preis));
    m_rows->setData(m_rows->index(row, 2), PriceCells::date(Module1::CurrentPH->datum));
}

// Toolbar and exports

void wPreisHistory::tbPreise1_Action(QAction *item) {
    // Items are told apart by object name, as their captions depend on the language.
    const QString name = item->objectName();
    if (name == QLatin1String("tbReload")) {
        ShowContractsHistory(QStringLiteral("cnone"), 0);
        m_contracts->setCurrentIndex(0);
        return;
    }
    // The remaining actions need rows. Reload is handled above this check because it must also
    // work on an empty list.
    if (m_rows->rowCount() == 0)
        return;
    if (name == QLatin1String("tbExport")) {
        Module1::ExportFileName = LanguageModule::langPreisHistory() + QStringLiteral(" Export");
        wExport::openWith(m_list, Module1::ExportFileName);
    } else if (name == QLatin1String("tbXLSX")) {
        ExportXLSX();
    } else if (name == QLatin1String("tbCopy")) {
        CopyAll2Clipboard();
    }
}

void wPreisHistory::ExportXLSX() {
    XlsxExportWorkbook book;
    const QString app = PrintingLanguage::langAppName();
    const QString history = LanguageModule::langPreisHistory();
    book.defaultFileName = app + QLatin1Char(' ') + history + QStringLiteral(" Export.xlsx");
    book.sheetName = history;
    book.title = app + QLatin1Char(' ') + history + QStringLiteral(" Export");
    book.headings = m_rows->headings();
    book.rows.reserve(m_rows->rowCount());
    // Takes the cells as listed, so the workbook follows the current filter and order. Only the
    // fee passes through AmountAsExported.
    for (int r = 0; r < m_rows->rowCount(); ++r)
        book.rows.append({m_rows->cell(r, 0), Module1::AmountAsExported(m_rows->cell(r, 1)),
                          m_rows->cell(r, 2)});
    book.Export();
}

QString wPreisHistory::ClipboardText() const {
    ClipboardTable table;
    table.headings = m_rows->headings();
    table.rowCount = m_rows->rowCount();
    // The fee goes out as the list shows it, with its currency, unlike in ExportXLSX.
    table.field = [this](int row, int column) { return m_rows->cell(row, column); };
    return table.text();
}

void wPreisHistory::CopyAll2Clipboard() {
    QGuiApplication::clipboard()->setText(ClipboardText());
    Module1::ShowInfoLine(ClipboardTable::copiedMessage());
}
