/*
 * Lets the user pick, order and write columns of a handed-over table as a CSV file. The source
 * reaches the dialog through ModuleCSV::LBExport; every source column becomes a field whose tag is
 * its column index, and fields travel between the two field lists by button or by drag. The order
 * of the export list is the column order of the file. Separator, qualifier and heading choice are
 * kept in ModuleCSV rather than in the dialog, which is deleted on close, so the next dialog
 * starts with them. An export reads these values, asks for a path, writes the rows in slices and
 * closes the dialog when the file is written.
 */
#include "importexport/wExport.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include "controls/FileTypes.h"
#include "controls/LongWorkDialog.h"
#include "core/DatabaseMessages.h"
#include "core/Dialogs.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/StatusLine.h"
#include "importexport/ContractExportRows.h"
#include "importexport/CsvExportFile.h"
#include "mainwindow/AnchorLayout.h"
#include "platform/LongWork.h"
#include "platform/SaveFile.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {

using A = AnchorLayout;
constexpr auto TopLeft = A::Left | A::Top;
constexpr int FieldRowHeight = 25;
// A format of the dialog's own, so that plain text dragged in from elsewhere is not taken for a
// field; isOwnDrag looks for it.
const QString FieldMimeType = QStringLiteral("application/x-pactilo-export-field");

// The separators of the popup's first five entries, by position.
const QStringList &fixedSeparators() {
    // The popup shows the tab and the space as words, so the separator has to come from here by
    // index and not from the popup's text: index 3 gives a real tab character.
    static const QStringList separators{QStringLiteral(";"), QStringLiteral(","),
                                        QStringLiteral("|"), QStringLiteral("\t"),
                                        QStringLiteral(" ")};
    return separators;
}
// The popup index right after the five fixed separators (0 to 4); it has to move when a fixed one
// is added.
constexpr int OwnSeparator = 5;
constexpr int NoQualifier = 2;

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    // The texts hold headings and the status line holds angle brackets around a field name; with
    // automatic detection Qt could read such text as markup and swallow parts of it.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &text) {
    auto *button = new QPushButton(Texts::mnemonicForm(text), parent);
    button->setObjectName(name);
    // Push buttons in a QDialog are auto-default, so Enter would press whichever has the focus.
    // With this off, Enter goes to the Export button, the one set as default.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// The hidden data list

ExportList::ExportList(QWidget *parent) : QTableView(parent), m_rows(new ExportRows(this)) {
    setModel(m_rows);
}

// The field lists

ExportFieldList::ExportFieldList(wExport *dialog, const QString &name)
    : ARListBox(dialog), m_dialog(dialog), m_rows(new QStandardItemModel(0, 1, this)) {
    // The name is more than a label: ownToken builds the drag token from it, so the two lists need
    // different names.
    setObjectName(name);
    setModel(m_rows);
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(FieldRowHeight);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragEnabled(true);
    setAcceptDrops(true);  // the list's Open: it takes dropped fields
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    bAlternateRows = true;
    FirstLineColor = QColor(0xD8D8D8);
    SecondLineColor = QColor(0xFFFFFF);
    SelectedLineColor = QColor(0x0080FF);
    FirstLineColorDark = QColor(0x666666);
    SecondLineColorDark = QColor(0x3E3E3E);
    // Connected after setModel, because a view gets a new selection model with each model; a
    // connection made earlier would listen to the old one.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { m_dialog->Change(this); });
}

int ExportFieldList::count() const {
    return m_rows->rowCount();
}

QString ExportFieldList::text(int row) const {
    return m_rows->index(row, 0).data().toString();
}

// A row that does not exist gives 0, which is also the tag of the first source column, so callers
// have to pass a valid row.
int ExportFieldList::tag(int row) const {
    return m_rows->index(row, 0).data(Qt::UserRole).toInt();
}

void ExportFieldList::appendField(const QString &text, qint64 tag) {
    auto *item = new QStandardItem(text);
    item->setData(tag, Qt::UserRole);
    // These flags replace the item's defaults, which also allow editing and dropping onto the
    // item. Drops are handled by the list as a whole, in dropEvent.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    m_rows->appendRow(item);
}

// The list has one column, so a selected cell counts as a whole selected row.
int ExportFieldList::selectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.first().row() : -1;
}

void ExportFieldList::mousePressEvent(QMouseEvent *event) {
    // Before the list selects: the drag that may follow carries this row's tag.
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (cell.isValid())
        m_dialog->CellClick(this, cell.row());
    ARListBox::mousePressEvent(event);
}

void ExportFieldList::leaveEvent(QEvent *event) {
    m_dialog->MouseExit();
    ARListBox::leaveEvent(event);
}

// Replaces the view's own drag, which removes the selected rows after a move. DropObject has
// already taken the field out by then, so a second removal could cost another field.
void ExportFieldList::startDrag(Qt::DropActions) {
    const int row = selectedRow();
    if (row < 0)
        return;
    auto *drag = new QDrag(this);
    // DragRow has to run before exec, as it also sets the flags by which DropObject tells a
    // reordering from a move between the lists.
    drag->setMimeData(m_dialog->DragRow(this, row));
    drag->setPixmap(m_dialog->dragPicture(this, row));
    // The drop moves the field itself; the outcome of the drag changes nothing here.
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

void ExportFieldList::dragEnterEvent(QDragEnterEvent *event) {
    if (!m_dialog->isOwnDrag(event->mimeData(), event->source())) {
        event->ignore();
        return;
    }
    // Setting the action and calling accept keeps it a move even when the keys held down propose a
    // copy; a field is meant to stand in one list at a time.
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ExportFieldList::dragMoveEvent(QDragMoveEvent *event) {
    if (!m_dialog->isOwnDrag(event->mimeData(), event->source())) {
        event->ignore();
        return;
    }
    m_dialog->DragOver(this, event->position().toPoint());
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ExportFieldList::dropEvent(QDropEvent *event) {
    if (!m_dialog->isOwnDrag(event->mimeData(), event->source())) {
        event->ignore();
        return;
    }
    // The base class is not called, so the model does not insert a row of its own beside the one
    // DropObject places.
    m_dialog->DropObject(this, event->mimeData(), event->position().toPoint());
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

// The dialog

wExport::wExport()
    : QDialog(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowMaximizeButtonHint) {
    // A close also takes the hidden data list along. LBExport is a QPointer and turns null by
    // itself when it pointed there.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("wExport"));
    setWindowTitle(LanguageExport::langExportTitle());
    resize(501, 488);
    setMinimumSize(64, 64);
    auto *anchors = new AnchorLayout(this);

    m_available = new ExportFieldList(this, QStringLiteral("lbAvailableFields"));
    m_available->setToolTip(LanguageExport::langDragToExport());
    anchors->add(m_available, {20, 39, 218, 200}, TopLeft);
    m_export = new ExportFieldList(this, QStringLiteral("lbExportFields"));
    m_export->setToolTip(LanguageImport::langDragToAvailable());
    anchors->add(m_export, {263, 39, 218, 200}, TopLeft);

    m_moveAll =
        makeButton(this, QStringLiteral("pbMoveAllFields"), LanguageExport::langMoveAllFields());
    anchors->add(m_moveAll, {20, 251, 218, 22}, TopLeft);
    connect(m_moveAll, &QPushButton::clicked, this, &wExport::MoveAllFields);
    m_removeAll =
        makeButton(this, QStringLiteral("pbRemoveFields"), LanguageExport::langRemoveAllFields());
    anchors->add(m_removeAll, {263, 251, 218, 22}, TopLeft);
    connect(m_removeAll, &QPushButton::clicked, this, &wExport::pbRemoveFields_Action);

    m_info = makeLabel(this, QStringLiteral("InfoLine"), QString());
    QFont small = m_info->font();
    small.setPointSize(10);
    m_info->setFont(small);
    anchors->add(m_info, {11, 468, 480, 20}, A::Left | A::Right | A::Bottom);

    anchors->add(makeLabel(this, QStringLiteral("LabelAvailableFields"),
                           LanguageImport::langAvailableFields()),
                 {20, 17, 218, 20}, TopLeft);
    anchors->add(
        makeLabel(this, QStringLiteral("LabelExportFields"), LanguageExport::langExportFields()),
        {263, 17, 218, 20}, TopLeft);

    // The group's controls stand in the group's own coordinates (it lies at 20, 285).
    m_group = new QGroupBox(Texts::mnemonicForm(LanguageExport::langExportParameter()), this);
    m_group->setObjectName(QStringLiteral("GroupBox1"));
    anchors->add(m_group, {20, 285, 461, 137}, TopLeft);
    m_headline = new QCheckBox(Texts::mnemonicForm(LanguageImport::langWithHeadline()), m_group);
    m_headline->setObjectName(QStringLiteral("CheckBoxHeadline"));
    m_headline->setGeometry(244, 98, 182, 20);
    // Listens to clicked, not toggled: showing the stored choice with setChecked does not raise
    // it, so this switch needs no signal blocker.
    connect(m_headline, &QCheckBox::clicked, this,
            [](bool checked) { ModuleCSV::ExportHeadline = checked; });
    m_qualifier = new QComboBox(m_group);
    m_qualifier->setObjectName(QStringLiteral("PopupMenuTF"));
    // The order is fixed by PopupMenuTF_Change and showChoicesOfTheRun, which go by index: 0 the
    // single quote, 1 the double quote, 2 none.
    m_qualifier->addItems({QStringLiteral("'"), QStringLiteral("\""), LanguageImport::langNone()});
    m_qualifier->setGeometry(12, 98, 141, 22);
    makeLabel(m_group, QStringLiteral("LabelExportTF"), LanguageImport::langTexterkennungszeichen())
        ->setGeometry(12, 79, 141, 20);
    m_ownSeparator = new QLineEdit(m_group);
    m_ownSeparator->setObjectName(QStringLiteral("tfFS"));
    m_ownSeparator->setGeometry(244, 45, 95, 22);
    // Each keystroke goes straight to the shared separator, so emptying the field leaves none;
    // SaveAsCSV refuses to write then.
    connect(m_ownSeparator, &QLineEdit::textChanged, this,
            [](const QString &text) { ModuleCSV::CSVFieldSeperator = text; });
    m_ownSeparatorLabel =
        makeLabel(m_group, QStringLiteral("LabelFS"), LanguageImport::langFieldSeperator());
    // As wide as the heading switch below it: a wider desktop font cut the text at the field's
    // width.
    m_ownSeparatorLabel->setGeometry(244, 26, 182, 20);
    makeLabel(m_group, QStringLiteral("LabelExportFields1"), LanguageImport::langFieldSeperator())
        ->setGeometry(12, 26, 141, 20);
    m_separator = new QComboBox(m_group);
    m_separator->setObjectName(QStringLiteral("PopupMenuFS"));
    // The first five entries stand in the order of fixedSeparators and the sixth is OwnSeparator;
    // a change of order here has to be made there too.
    m_separator->addItems({QStringLiteral(";"), QStringLiteral(","), QStringLiteral("|"),
                           QStringLiteral("TAB"), LanguageImport::langSpace(),
                           LanguageImport::langOwn()});
    m_separator->setGeometry(12, 45, 141, 22);

    m_exportButton =
        makeButton(this, QStringLiteral("pbExport"), LanguageExport::langExportToCSV());
    m_exportButton->setDefault(true);
    anchors->add(m_exportButton, {42, 434, 157, 22}, TopLeft);
    connect(m_exportButton, &QPushButton::clicked, this, &wExport::pbExport_Action);
    m_cancel = makeButton(this, QStringLiteral("pbCancel"), LanguageModule::langCancel());
    anchors->add(m_cancel, {291, 434, 157, 22}, TopLeft);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);

    // Kept hidden as a child of the dialog; VertragsDetailsToListBox fills it and makes it the
    // source of the export.
    m_data = new ExportList(this);
    m_data->setObjectName(QStringLiteral("LBtoExport"));
    m_data->setGeometry(-93, 0, 57, 48);
    m_data->setVisible(false);
    m_data->setFocusPolicy(Qt::NoFocus);

    showChoicesOfTheRun();
    // Connected after the popups show the run's choices, so showing them changes nothing.
    connect(m_separator, &QComboBox::currentIndexChanged, this, &wExport::PopupMenuFS_Change);
    connect(m_qualifier, &QComboBox::currentIndexChanged, this, &wExport::PopupMenuTF_Change);

    // Focus order as laid out: the lists and their buttons, the group row by row, the buttons.
    setTabOrder(m_available, m_export);
    setTabOrder(m_export, m_moveAll);
    setTabOrder(m_moveAll, m_removeAll);
    setTabOrder(m_removeAll, m_separator);
    setTabOrder(m_separator, m_ownSeparator);
    setTabOrder(m_ownSeparator, m_qualifier);
    setTabOrder(m_qualifier, m_headline);
    setTabOrder(m_headline, m_exportButton);
    setTabOrder(m_exportButton, m_cancel);
}

wExport *wExport::openWith(QTableView *list, const QString &baseName) {
    Module1::ExportFileName = baseName;
    ModuleCSV::LBExport = list;
    // Asked before instance(), after which a dialog exists in any case and the answer would be
    // lost.
    const bool wasOpen = existing() != nullptr;
    wExport *dialog = instance();
    if (wasOpen) {
        dialog->m_export->rows()->removeRows(0, dialog->m_export->count());
        dialog->m_available->rows()->removeRows(0, dialog->m_available->count());
    }
    // The earlier list must no longer close the dialog: without this, closing the window of a list
    // exported before would end the export of the present one.
    QObject::disconnect(dialog->m_listGone);
    // A list that goes away takes its export with it; the dialog's own list goes with it.
    if (list && list != dialog->m_data)
        dialog->m_listGone = connect(list, &QObject::destroyed, dialog, &QWidget::close);
    dialog->Show();
    // The fields are appended, so this relies on the lists being empty: new ones are, and those of
    // an open dialog were cleared above. Without a list the dialog shows no fields.
    dialog->GetFieldsFromListbox(list, dialog->m_available);
    return dialog;
}

// The way back from ModuleCSV to the controls, the counterpart of the popup handlers. The signals
// are blocked so that showing a value does not write it again.
void wExport::showChoicesOfTheRun() {
    const QSignalBlocker separatorBlock(m_separator);
    const QSignalBlocker qualifierBlock(m_qualifier);
    const QSignalBlocker ownBlock(m_ownSeparator);
    // A separator outside the five fixed ones counts as the user's own: "#" gives -1, so the popup
    // goes to index 5 and the field shows "#". A tab gives 3 and leaves the field hidden. An empty
    // separator also ends at the own entry, with an empty field.
    int separator = int(fixedSeparators().indexOf(ModuleCSV::CSVFieldSeperator));
    if (separator < 0) {
        separator = OwnSeparator;
        m_ownSeparator->setText(ModuleCSV::CSVFieldSeperator);
    }
    m_separator->setCurrentIndex(separator);
    // Called directly, since the blocked popup does not reach PopupMenuFS_Change, which otherwise
    // does it.
    HideFS(separator == OwnSeparator);
    const QString &qualifier = ModuleCSV::CSVTextSeperator;
    if (qualifier == QLatin1String("'"))
        m_qualifier->setCurrentIndex(0);
    else if (qualifier == QLatin1String("\""))
        m_qualifier->setCurrentIndex(1);
    else
        m_qualifier->setCurrentIndex(NoQualifier);
    m_headline->setChecked(ModuleCSV::ExportHeadline);
    m_info->clear();
}

void wExport::PopupMenuFS_Change(int index) {
    // A combo box reports -1 when it has no current entry; the separator then stays as it was.
    if (index < 0)
        return;
    // Going back to the own entry takes up the text still standing in its hidden field, which may
    // be empty.
    ModuleCSV::CSVFieldSeperator =
        index == OwnSeparator ? m_ownSeparator->text() : fixedSeparators().value(index);
    HideFS(index == OwnSeparator);
}

void wExport::PopupMenuTF_Change(int index) {
    if (index == 0)
        ModuleCSV::CSVTextSeperator = QStringLiteral("'");
    else if (index == 1)
        ModuleCSV::CSVTextSeperator = QStringLiteral("\"");
    else if (index == NoQualifier)
        ModuleCSV::CSVTextSeperator.clear();
}

// True shows the own-separator field and its label, false hides them, whatever the name suggests.
void wExport::HideFS(bool visible) {
    m_ownSeparator->setVisible(visible);
    m_ownSeparatorLabel->setVisible(visible);
}

void wExport::keyPressEvent(QKeyEvent *event) {
    // Cancel is not the window's cancel button: Escape closes nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void wExport::closeEvent(QCloseEvent *event) {
    QDialog::closeEvent(event);
    // Released only when the close was accepted; a dialog that refused it stays open and has to
    // remain the one that existing() finds.
    if (event->isAccepted())
        SingleWindow<wExport>::release(this);
}

// Fields

void wExport::GetFieldsFromListbox(QTableView *source, ExportFieldList *target) {
    // A null source is an ordinary case: LBExport turns null when its list is destroyed, and the
    // target then gets no fields.
    if (!source || !source->model() || !target)
        return;
    const QAbstractItemModel *model = source->model();
    for (int column = 0; column < model->columnCount(); ++column)
        target->appendField(model->headerData(column, Qt::Horizontal).toString(), column);
}

// The fields go behind those already chosen, in their present order, so an order arranged by hand
// stays in front.
void wExport::MoveAllFields() {
    const int rows = m_available->count();
    if (rows == 0)
        return;
    for (int row = 0; row < m_available->count(); ++row)
        m_export->appendField(m_available->text(row), m_available->tag(row));
    // Moving all leaves the status line as it is.
    const QSignalBlocker quiet(m_available->selectionModel());
    m_available->rows()->removeRows(0, rows);
}

// Rebuilds the fields from the source instead of moving them back, which restores the source's
// column order whatever was dragged before.
void wExport::pbRemoveFields_Action() {
    m_export->rows()->removeRows(0, m_export->count());
    m_available->rows()->removeRows(0, m_available->count());
    GetFieldsFromListbox(ModuleCSV::LBExport, m_available);
}

// Remembers the tag of the pressed row for a drag that may follow. The drag data carries only the
// text and the origin, so DropObject takes the tag from ItemID.
void wExport::CellClick(ExportFieldList *list, int row) {
    mCurrentColumn = 0;
    ModuleCSV::ItemID = list->tag(row);
}

void wExport::Change(ExportFieldList *list) {
    const int row = list->selectedRow();
    if (row >= 0)
        m_info->setText(QStringLiteral("RowTag=") + QString::number(list->tag(row)));
    else
        m_info->clear();
}

void wExport::MouseExit() {
    m_info->clear();
}

// The list's name alone would also fit a second running copy of the program; the address of the
// dialog object ties the token to this one.
QString wExport::ownToken(const ExportFieldList *list) const {
    return list->objectName() + QLatin1Char(':') +
           QString::number(reinterpret_cast<quintptr>(this), 16);
}

QMimeData *wExport::DragRow(ExportFieldList *list, int row) {
    // Both flags are set anew at the start of each drag and stay until the next, so DropObject can
    // compare them with the list it drops on.
    SameAvailableLB = list == m_available;
    SameExportLB = list == m_export;
    auto *data = new QMimeData;
    data->setText(list->text(row));
    data->setData(FieldMimeType, ownToken(list).toUtf8());
    return data;
}

QPixmap wExport::dragPicture(ExportFieldList *list, int row) const {
    const int width = list->width();
    int height = list->rowHeight(row);
    if (height < 1)
        height = 24;
    // The picture is made in device pixels but painted in logical ones: a list 218 wide with rows
    // of 25 gives 436 by 50 pixels at a ratio of 2, drawn on as 218 by 25. Without the ratio it
    // would look blurred on a dense screen.
    const qreal ratio = list->devicePixelRatioF();
    QPixmap picture(QSize(width, height) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter g(&picture);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0xFFFFFF));
    // CellClick sets the column to 0, so the row is drawn from the left edge.
    const int left = mCurrentColumn * width;
    // Arcs of 5 by 5 points: a corner radius of 2.5.
    g.drawRoundedRect(QRectF(left, 0, width, height), 2.5, 2.5);
    QFont bold = g.font();
    bold.setBold(true);
    g.setFont(bold);
    g.setPen(QColor(Qt::black));
    const QString text = list->text(row);
    const int textWidth = int(g.fontMetrics().horizontalAdvance(text));
    // The text is centred: 100 wide in 218 starts at 59. A text wider than the list gets a
    // negative start and is cut on both sides. The 18 is the baseline of the text, not its top.
    g.drawText(QPoint(left + (width - textWidth) / 2, 18), text);
    return picture;
}

void wExport::DragOver(ExportFieldList *list, const QPoint &pos) {
    // rowAt gives -1 below the last row; the status line is cleared there.
    mNewRow = list->rowAt(pos.y());
    if (mNewRow < 0 || mNewRow >= list->count())
        m_info->clear();
}

bool wExport::isOwnDrag(const QMimeData *data, const QObject *source) const {
    // Qt names the source widget only for drags within the same application; that settles it for
    // the two lists. Otherwise the token in the data decides.
    if (source && (source == m_available || source == m_export))
        return true;
    if (!data || !data->hasFormat(FieldMimeType))
        return false;
    const QString token = QString::fromUtf8(data->data(FieldMimeType));
    return token == ownToken(m_available) || token == ownToken(m_export);
}

void wExport::DropObject(ExportFieldList *list, const QMimeData *data, const QPoint &pos) {
    const QString text = data ? data->text() : QString();
    // A field without a heading text cannot be dropped and stays where it is.
    if (text.isEmpty())
        return;
    if ((list == m_available && SameAvailableLB) || (list == m_export && SameExportLB)) {
        // The available list is not reordered by a drop within itself; only the order of the
        // export list matters to the file.
        if (list != m_export)
            return;
        // Reordered here: the dragged (selected) row goes where it was dropped.
        const int from = list->selectedRow();
        if (from < 0)
            return;
        int to = list->rowAt(pos.y());
        // A drop below the last row means the end of the list.
        if (to < 0 || to >= list->count())
            to = list->count() - 1;
        if (to == from)
            return;
        // The target index is used after the row is taken out, so the row ends at the index it was
        // dropped on: A B C D with A dropped on C (0 to 2) becomes B C D and then B C A D. The
        // last index, 3, is then the row count and appends.
        const QList<QStandardItem *> row = list->rows()->takeRow(from);
        list->rows()->insertRow(to, row);
        list->selectRow(to);
        return;
    }
    const int selectedBefore = list->selectedRow();
    // A field from the other list goes to the end, whatever row the pointer is over; its place is
    // changed by a second drag.
    list->appendField(text, ModuleCSV::ItemID);
    if (list == m_available && selectedBefore >= 0)
        list->selectRow(selectedBefore);
    ExportFieldList *other = list == m_available ? m_export : m_available;
    // The dragged field is the selected row of the other list, as startDrag drags only that one.
    // It is removed by row and not by text, so another field with the same heading stays.
    if (const int dragged = other->selectedRow(); dragged >= 0)
        other->rows()->removeRow(dragged);
    // Last, so that the selection changes of the removal leave it standing.
    m_info->setText(QStringLiteral("Droped: <") + text + QStringLiteral("> with ID ") +
                    QString::number(ModuleCSV::ItemID));
}

// Writing

void wExport::pbExport_Action() {
    if (m_export->count() == 0) {
        Dialogs::showMessage(LanguageExport::langNoFieldsSelected());
        return;
    }
    // The list is gone, or reading the contracts failed and cleared it; there is nothing to write,
    // so the dialog closes.
    if (!ModuleCSV::LBExport) {
        close();
        return;
    }
    SaveAsCSV(ModuleCSV::LBExport, m_export);
}

// Reads the tags in the order in which SaveAsCSV collects the columns, so each heading stands over
// its own cells: tags 2 and 0 give the heading of column 2 first, then that of column 0.
void wExport::MakeHeadLineForOutput(QTableView *list) {
    QList<int> columns;
    for (int row = 0; row < m_export->count(); ++row)
        columns << m_export->tag(row);
    ModuleCSV::OutputHeadLine =
        CsvExportFile::headLine(*list->model(), columns, ModuleCSV::CSVFieldSeperator,
                                CsvExportFile::settledQualifier(ModuleCSV::CSVTextSeperator));
}

QString wExport::writeFile(const QString &path, const QAbstractItemModel &model,
                           const QList<int> &columns, const CsvExportFile::Options &options,
                           const QString &headingLine, platform::LongWork *work, QWidget *parent) {
    platform::SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    CsvExportFile::Writer writer(model, columns, options, headingLine, file);
    if (work) {
        work->setText(LanguageExport::langWritingRow(), writer.rows());
        // Each call writes one portion and tells whether more is left. The writer is captured by
        // reference, so it has to outlive the slices, which it does as a local of this function.
        LongWorkDialog::runInSlices(*work, parent, [&writer, work] {
            const bool more = writer.next();
            work->progress(writer.written());
            return more;
        });
        if (work->cancelled()) {
            // Ends without a commit, so the target stays untouched. The returned reason serves
            // callers that look only at the text; SaveAsCSV asks the work itself and shows no
            // message.
            file.cancelWriting();
            return platform::LongWork::cancelledReason();
        }
    } else {
        // The body is empty because next() does the writing; without a work the rows go out in one
        // run.
        while (writer.next()) {
        }
    }
    // A failed write fails the commit too, which keeps the target as it was.
    if (!file.commit() || writer.failed())
        return file.errorString();
    return {};
}

void wExport::SaveAsCSV(QTableView *list, ExportFieldList *fields) {
    // An empty separator would run the cells together. It shows as the own entry with an empty
    // field, so the focus goes to that field.
    if (ModuleCSV::CSVFieldSeperator.isEmpty()) {
        Dialogs::showMessage(LanguageImport::langNoFieldSeperator());
        m_ownSeparator->setFocus();
        return;
    }
    const QString base = Module1::ExportFileName.isEmpty() ? PrintingLanguage::langAppName()
                                                           : Module1::ExportFileName;
    Dialogs::FileRequest request;
    request.kind = Dialogs::FileRequest::Kind::Save;
    request.title = windowTitle();
    request.start = base + QStringLiteral(".csv");
    request.saves = Dialogs::SaveKind::Csv;
    request.nameFilters = {FileTypeRegistry::NameFilter(FileTypesGM::SpecialAny()->toString())};
    const QString path = Dialogs::chooseFile(request);
    if (path.isEmpty())
        return;

    // Built anew for each export, since fields, order and separators may have changed since the
    // last. With the switch off OutputHeadLine keeps its earlier text, and the options passed
    // below carry the switch.
    if (ModuleCSV::ExportHeadline)
        MakeHeadLineForOutput(list);
    QList<int> columns;
    for (int row = 0; row < fields->count(); ++row)
        columns << fields->tag(row);
    platform::LongWork work(QFileInfo(path).fileName());
    const QString error = writeFile(
        path, *list->model(), columns,
        {ModuleCSV::CSVFieldSeperator, ModuleCSV::CSVTextSeperator, ModuleCSV::ExportHeadline},
        ModuleCSV::OutputHeadLine, &work, this);
    // Cancelled: no file, and the dialog stays open with its choices.
    if (work.cancelled())
        return;
    // The dialog stays open with its fields, so the user can try again with another path.
    if (!error.isEmpty()) {
        Dialogs::showMessage(Texts::withFile(LanguageExport::langExportFileError(), path, error));
        return;
    }
    Module1::ShowInfoLine(
        Texts::fillXX(LanguageExport::langExportFileSuccess(), QFileInfo(path).fileName()));
    close();
}

// The all-contracts list

namespace Module1 {

ExportListFill VertragsDetailsToListBox() {
    if (!CheckConnection())
        return ExportListFill::NotConnected;
    // Asked before instance() creates the dialog, so that a failed read can tell a dialog the user
    // has open from one made only to hold the rows.
    const bool wasOpen = wExport::existing() != nullptr;
    ExportList *list = wExport::instance()->LBtoExport();
    ModuleCSV::LBExport = list;
    list->rows()->clearRows();
    list->rows()->setHeadings(ContractExportRows::headings());
    std::optional<QList<QStringList>> rows = ContractExportRows::rows(db());
    if (!rows) {
        // No part of the contracts goes to a file as if it were all of them: a dialog still
        // open exports nothing.
        ModuleCSV::LBExport = nullptr;
        // A dialog created just for this read is closed again and so deleted; one that was open
        // before stays, and its Export button finds no list.
        if (!wasOpen)
            wExport::existing()->close();
        Dialogs::showMessage(DatabaseFailureText(db(), false));
        return ExportListFill::ReadFailed;
    }
    list->rows()->appendRows(std::move(*rows));
    return ExportListFill::Filled;
}

}  // namespace Module1
