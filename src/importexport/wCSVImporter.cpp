/*
 * Shows a chosen CSV file as a raw table and reads it again when the separator or qualifier
 * changes. The well passes drags, drops and presses to the window; an accepted file goes through
 * takeFile to ReadCSV, which parses and measures on a worker and then, on the main thread,
 * replaces the shared ModuleCSVImport::RawTable. The list's model points at that table, so a
 * change of it must be followed by reload. The option handlers write separator and qualifier to
 * ModuleCSV first and then call ReReadCSV, since ReadCSV takes them from there. The import button
 * opens the column assignment.
 */
#include "importexport/wCSVImporter.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include "controls/ARListBox.h"
#include "controls/FileTypes.h"
#include "controls/LongWorkDialog.h"
#include "controls/SystemBeep.h"
#include "core/Dialogs.h"
#include "core/ModuleCSV.h"
#include "core/media/ProjectPictures.h"
#include "importexport/CsvImportReader.h"
#include "importexport/CsvTableModel.h"
#include "importexport/ModuleCSVImport.h"
#include "importexport/wImport.h"
#include "mainwindow/AnchorLayout.h"
#include "mainwindow/MainMenuBar.h"
#include "platform/LongWork.h"
#include "platform/RegularFile.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {

using A = AnchorLayout;

// The first local file a drag carries; "" when it carries none.
QString draggedFile(const QMimeData *data) {
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

// Positions inside the group box are given as window positions.
constexpr QPoint GroupOrigin(182, 20);
// Subtracts the group's own place in the content area, the same 182, 20 it is anchored at: 426,
// 118 becomes 244, 98 inside the group. Moving the group means changing both.
QRect inGroup(int x, int y, int w, int h) {
    return QRect(QPoint(x, y) - GroupOrigin, QSize(w, h));
}

}  // namespace

CsvImageWell::CsvImageWell(wCSVImporter *window, QWidget *parent)
    : QLabel(parent), m_window(window) {
    setAlignment(Qt::AlignCenter);
    setAcceptDrops(true);
}

void CsvImageWell::dragEnterEvent(QDragEnterEvent *event) {
    // Every drag is let in: a refused file is answered by the picture and the beep.
    m_window->ImageWell1_DragOver(draggedFile(event->mimeData()));
    event->acceptProposedAction();
}

void CsvImageWell::dragMoveEvent(QDragMoveEvent *event) {
    m_window->ImageWell1_DragOver(draggedFile(event->mimeData()));
    event->acceptProposedAction();
}

void CsvImageWell::dragLeaveEvent(QDragLeaveEvent *event) {
    m_window->ImageWell1_DragExit();
    event->accept();
}

void CsvImageWell::dropEvent(QDropEvent *event) {
    m_window->ImageWell1_DropObject(draggedFile(event->mimeData()));
    event->acceptProposedAction();
}

void CsvImageWell::mousePressEvent(QMouseEvent *event) {
    event->accept();
    m_window->ImageWell1_MouseDown();
}

wCSVImporter::wCSVImporter() {
    FileTypesImport::init();
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("wCSVImporter"));
    setWindowTitle(QStringLiteral("CSV Importer"));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    MainMenuBar::attach(this);
    auto *content = new QWidget(this);
    setCentralWidget(content);
    // The anchors keep the distances the controls have in the content area of this size.
    content->resize(822, 542);
    auto *anchors = new AnchorLayout(content);

    m_well = new CsvImageWell(this, content);
    m_well->setObjectName(QStringLiteral("ImageWell1"));
    m_well->setToolTip(LanguageImport::langCSVht());
    anchors->add(m_well, {20, 20, 150, 150}, A::Left | A::Top);

    m_list = newImportList(content, QHeaderView::Interactive);
    m_list->setDragEnabled(false);
    m_model = new CsvTableModel(&ModuleCSVImport::RawTable, m_list);
    m_list->setModel(m_model);
    anchors->add(m_list, {20, 226, 782, 296}, A::All);

    m_fileName = new QLineEdit(content);
    m_fileName->setObjectName(QStringLiteral("tfFilename"));
    anchors->add(m_fileName, {20, 182, 782, 22}, A::Left | A::Top | A::Right);

    m_encoding = new QLabel(content);
    m_encoding->setObjectName(QStringLiteral("LabelFileEncoding"));
    anchors->add(m_encoding, {20, 204, 782, 20}, A::Left | A::Top | A::Right);

    m_group = new QGroupBox(LanguageImport::langImportParameter(), content);
    m_group->setObjectName(QStringLiteral("GroupBox1"));
    anchors->add(m_group, {182, 20, 620, 137}, A::Left | A::Top);

    m_headline = new QCheckBox(LanguageImport::langWithHeadline(), m_group);
    m_headline->setObjectName(QStringLiteral("CheckBoxHeadlineImport"));
    m_headline->setGeometry(inGroup(426, 118, 182, 20));

    m_qualifier = new QComboBox(m_group);
    m_qualifier->setObjectName(QStringLiteral("PopupMenuTFImport"));
    m_qualifier->addItems({QStringLiteral("'"), QStringLiteral("\""), LanguageImport::langNone()});
    // Matches the empty qualifier Open sets. Chosen before the signal is connected, so that
    // building the window starts no reading.
    m_qualifier->setCurrentIndex(2);
    m_qualifier->setGeometry(inGroup(194, 118, 141, 22));

    m_qualifierLabel = new QLabel(LanguageImport::langTexterkennungszeichen(), m_group);
    m_qualifierLabel->setObjectName(QStringLiteral("LabelImportTF"));
    m_qualifierLabel->setGeometry(inGroup(194, 99, 141, 20));

    m_ownSeparator = new QLineEdit(m_group);
    m_ownSeparator->setObjectName(QStringLiteral("tfFS"));
    m_ownSeparator->setGeometry(inGroup(426, 65, 95, 22));
    m_ownSeparator->hide();

    m_ownSeparatorLabel = new QLabel(LanguageImport::langFieldSeperator(), m_group);
    m_ownSeparatorLabel->setObjectName(QStringLiteral("LabelFSimport"));
    m_ownSeparatorLabel->setGeometry(inGroup(426, 46, 95, 20));
    m_ownSeparatorLabel->hide();

    m_separatorLabel = new QLabel(LanguageImport::langFieldSeperator(), m_group);
    m_separatorLabel->setObjectName(QStringLiteral("LabelImportFields"));
    m_separatorLabel->setGeometry(inGroup(194, 46, 141, 20));

    m_separator = new QComboBox(m_group);
    m_separator->setObjectName(QStringLiteral("PopupMenuFSImport"));
    // PopupMenuFSImport_Change goes by these positions. The first three texts are themselves the
    // separators; the others are words that stand for one, so a new entry needs its own case
    // there.
    m_separator->addItems({QStringLiteral(";"), QStringLiteral(","), QStringLiteral("|"),
                           QStringLiteral("TAB"), LanguageImport::langSpace(),
                           LanguageImport::langOwn()});
    m_separator->setCurrentIndex(0);
    m_separator->setGeometry(inGroup(194, 65, 141, 22));

    m_importButton = new QPushButton(QStringLiteral("Import CSV"), m_group);
    m_importButton->setObjectName(QStringLiteral("PushButtonImportCSV"));
    m_importButton->setDefault(true);
    m_importButton->setGeometry(inGroup(607, 118, 175, 20));

    m_close = new QPushButton(LanguageModule::langCancel(), m_group);
    m_close->setObjectName(QStringLiteral("PushButtonClose"));
    m_close->setAutoDefault(false);
    m_close->setGeometry(inGroup(607, 64, 175, 20));

    // A main window has no default button of its own.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, m_importButton, &QPushButton::click);
    }

    // Focus order as laid out: the group's two rows, then the file's name and its rows below.
    setTabOrder(m_separator, m_ownSeparator);
    setTabOrder(m_ownSeparator, m_close);
    setTabOrder(m_close, m_qualifier);
    setTabOrder(m_qualifier, m_headline);
    setTabOrder(m_headline, m_importButton);
    setTabOrder(m_importButton, m_fileName);
    setTabOrder(m_fileName, m_list);

    connect(m_headline, &QCheckBox::toggled, this, &wCSVImporter::CheckBoxHeadlineImport_Action);
    connect(m_qualifier, &QComboBox::currentIndexChanged, this,
            &wCSVImporter::PopupMenuTFImport_Change);
    m_ownSeparatorPause = new QTimer(this);
    // Single shot, and start() begins the wait anew: with keys at 0, 200 and 400 ms the file is
    // read once, at about 700 ms.
    m_ownSeparatorPause->setSingleShot(true);
    m_ownSeparatorPause->setInterval(OwnSeparatorPause);
    connect(m_ownSeparatorPause, &QTimer::timeout, this, &wCSVImporter::ReReadCSV);
    connect(m_ownSeparator, &QLineEdit::textChanged, this, &wCSVImporter::tfFS_TextChange);
    connect(m_separator, &QComboBox::currentIndexChanged, this,
            &wCSVImporter::PopupMenuFSImport_Change);
    connect(m_importButton, &QPushButton::clicked, this, &wCSVImporter::PushButtonImportCSV_Action);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    // The menu bar's height comes on top, so that the content area keeps the 822 by 542 the
    // anchors were laid out for.
    resize(822, 542 + menuBar()->sizeHint().height());
}

// The separator, qualifier and table are shared variables that outlive a closed window, so a new
// one can find an earlier one's values in them.
void wCSVImporter::Open() {
    m_well->setPixmap(CSVIcon128());
    // What the popups show is what the reading uses.
    ModuleCSV::CSVFieldSeperator = QStringLiteral(";");
    ModuleCSV::CSVTextSeperator.clear();
    ModuleCSVImport::RawTable = CsvTable{};
    m_model->reload();
    m_headline->setChecked(ModuleCSV::ExportHeadline);
    // setChecked emits toggled only when the state changes. With ExportHeadline false the new box
    // is unchecked already, no signal comes, and the header would stay visible without this call.
    CheckBoxHeadlineImport_Action(ModuleCSV::ExportHeadline);
}

void wCSVImporter::closeEvent(QCloseEvent *event) {
    QMainWindow::closeEvent(event);
    // An ignored close leaves the window open, so it is given up only after the base class let the
    // close through.
    if (event->isAccepted())
        SingleWindow<wCSVImporter>::release(this);
}

bool wCSVImporter::isImportFile(const QString &file) {
    return !FileTypeRegistry::TypeOfFile(file, FileTypesImport::All()).isEmpty();
}

void wCSVImporter::ImageWell1_DragOver(const QString &file) {
    if (file.isEmpty())
        return;
    if (isImportFile(file)) {
        m_well->setPixmap(CSVIconHighlight128());
    } else {
        SystemBeep::beep();
        m_well->setPixmap(CSVIconWrong128());
    }
}

void wCSVImporter::ImageWell1_DragExit() {
    m_well->setPixmap(CSVIcon128());
}

void wCSVImporter::ImageWell1_DropObject(const QString &file) {
    if (file.isEmpty())
        return;
    // A refused drop leaves the file taken before, its table and the name field as they were; only
    // the picture changes.
    if (!isImportFile(file)) {
        SystemBeep::beep();
        m_well->setPixmap(CSVIconWrong128());
        return;
    }
    takeFile(file);
}

void wCSVImporter::ImageWell1_MouseDown() {
    Dialogs::FileRequest request;
    request.kind = Dialogs::FileRequest::Kind::Open;
    request.nameFilters << FileTypeRegistry::NameFilter(FileTypesImport::All());
    const QString file = Dialogs::chooseFile(request);
    if (file.isEmpty()) {
        // Giving up the chooser also takes away a "wrong" picture left by an earlier refused drop.
        m_well->setPixmap(CSVIcon128());
        return;
    }
    takeFile(file);
}

void wCSVImporter::takeFile(const QString &file) {
    // Set before the reading, because ReadCSV clears it on a cancel; set afterwards, a cancelled
    // file would count as chosen.
    ModuleCSVImport::ImportFile = file;
    m_fileName->setText(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
    // The old rows go first, since the windows stay alive during the reading and would show them
    // under the new file's name.
    ModuleCSVImport::RawTable.clearRows();
    m_model->reload();
    ReadCSV(file, m_list);
    m_well->setPixmap(CSVIcon128());
}

bool wCSVImporter::ReadCSV(const QString &file, ARListBoxCSVFit *list) {
    const auto emptyTable = [&] {
        ModuleCSVImport::RawTable = CsvTable{};
        m_model->reload();
        list->FitColumns();
        m_encoding->clear();
    };
    // The table is emptied before the message, so the list behind it shows no stale rows.
    // ImportFile is kept: after an unclosed qualifier, for example, choosing another one in the
    // popup reads the same file again.
    const auto refuse = [&](const QString &reason) {
        emptyTable();
        m_well->setPixmap(CSVIcon128());
        Dialogs::showMessage(Texts::withFile(LanguageImport::langFileReadError(), file, reason));
        return false;
    };
    // Copies made on the main thread: the worker then touches neither the shared settings, which a
    // handler may change meanwhile, nor the list widget.
    const QString separator = ModuleCSV::CSVFieldSeperator;
    const QString qualifier = ModuleCSV::CSVTextSeperator;
    const QFont font = list->font();
    platform::LongWork work(QFileInfo(file).fileName());
    QString unread;
    CsvImportReader::Reading reading;
    QList<int> widths;
    // The file is read and measured on a worker; the list shows it once both are done.
    LongWorkDialog::runOnWorker(work, this, [&] {
        work.setText(LanguageImport::langReadingFile());
        platform::FileBytes input = platform::readRegularFile(file, CsvImportReader::MaxFileSize);
        if (!input.ok()) {
            unread =
                Texts::unreadFileReason(input.outcome, input.reason, CsvImportReader::MaxFileSize);
            // The reason is only noted here: message boxes belong to the main thread, which looks
            // at unread after the worker is done.
            return;
        }
        // The callback both reports progress and carries the cancel: false makes the reader stop
        // before the end of the file.
        reading = CsvImportReader::read(std::move(input.bytes), separator, qualifier,
                                        [&work](qint64 done, qint64 total) {
                                            work.progress(done, total);
                                            return !work.cancelled();
                                        });
        // Measuring the cells can take long as well, so it stays on the worker; a refused reading
        // is not measured.
        if (!reading.refused())
            widths = CsvTableModel::Shown(reading.table).fitWidths(font, work);
    });
    // Asked before anything else, because a cancel can fall in any phase: even a fully parsed
    // table is dropped when the measuring was cancelled, and a stopped reading must not raise a
    // message.
    if (work.cancelled()) {
        // A stopped reading takes nothing of the file, nor the file itself.
        ModuleCSVImport::ImportFile.clear();
        emptyTable();
        m_fileName->clear();
        return false;
    }
    if (!unread.isEmpty())
        return refuse(unread);
    switch (reading.trouble) {
        case CsvImportReader::Trouble::NulCharacter:
            return refuse(
                Texts::fillXX(LanguageImport::langNulInLine(), QString::number(reading.line)));
        case CsvImportReader::Trouble::UnclosedQualifier:
            return refuse(
                Texts::fillXX(LanguageImport::langUnclosedInLine(), QString::number(reading.line)));
        case CsvImportReader::Trouble::CutCharacter:
            return refuse(
                Texts::fillXX(LanguageImport::langCutInLine(), QString::number(reading.line)));
        case CsvImportReader::Trouble::Stopped:
        case CsvImportReader::Trouble::None:
            break;
    }
    // The new table is put in place on the main thread and with the worker done, so the model
    // never shows a half-read file.
    ModuleCSVImport::RawTable = std::move(reading.table);
    m_encoding->setText(reading.encoding == CsvImportReader::Encoding::Windows1252
                            ? LanguageImport::langReadAsWestern()
                            : QString());
    // The model belongs to m_list; another list is given only the widths. They come after the
    // reload, when the list has the new table's columns.
    if (list == m_list)
        m_model->reload();
    list->applyWidths(widths);
    return true;
}

bool wCSVImporter::ReReadCSV() {
    // This reading already uses the typed separator. Left running, the timer would read the whole
    // file a second time, for example when the qualifier is changed within 300 ms of a key.
    m_ownSeparatorPause->stop();
    ModuleCSVImport::RawTable.clearRows();
    m_model->reload();
    if (!ModuleCSVImport::ImportFile.isEmpty())
        return ReadCSV(ModuleCSVImport::ImportFile, m_list);
    // No file is no failure: true lets the import button go on to the assignment with an empty
    // table.
    m_list->FitColumns();
    return true;
}

// True shows the own-separator field and its label, false hides them.
void wCSVImporter::HideFS(bool show) {
    m_ownSeparator->setVisible(show);
    m_ownSeparatorLabel->setVisible(show);
}

void wCSVImporter::CheckBoxHeadlineImport_Action(bool checked) {
    ModuleCSV::ExportHeadline = checked;
    m_list->horizontalHeader()->setVisible(checked);
}

void wCSVImporter::PopupMenuFSImport_Change(int row) {
    switch (row) {
        case 0:
        case 1:
        case 2:
            ModuleCSV::CSVFieldSeperator = m_separator->itemText(row);
            HideFS(false);
            break;
        case 3:
            ModuleCSV::CSVFieldSeperator = QStringLiteral("\t");
            HideFS(false);
            break;
        case 4:
            ModuleCSV::CSVFieldSeperator = QStringLiteral(" ");
            HideFS(false);
            break;
        case 5:
            // The field keeps its text while hidden, so coming back to this entry uses what was
            // typed before.
            ModuleCSV::CSVFieldSeperator = m_ownSeparator->text();
            HideFS(true);
            break;
        default:
            break;
    }
    ReReadCSV();
}

void wCSVImporter::tfFS_TextChange(const QString &text) {
    // Stored at once, only the reading waits: a reading started meanwhile by another control
    // already uses the new text.
    ModuleCSV::CSVFieldSeperator = text;
    // Each reading goes over the whole file: one once the typing pauses.
    m_ownSeparatorPause->start();
}

void wCSVImporter::PopupMenuTFImport_Change(int row) {
    if (row == 0 || row == 1)
        ModuleCSV::CSVTextSeperator = m_qualifier->itemText(row);
    else if (row == 2)
        ModuleCSV::CSVTextSeperator.clear();
    ReReadCSV();
}

void wCSVImporter::PushButtonImportCSV_Action() {
    // An own separator typed a moment ago is not read yet: the columns handed on are those of
    // the separator the window shows. A reading that failed has said why, or was cancelled.
    if (m_ownSeparatorPause->isActive() && !ReReadCSV())
        return;
    // This window stays open behind the assignment; a finished import closes both from
    // wCSVPreview::ImportData.
    wImport *assignment = wImport::instance();
    assignment->Show();
    assignment->startAssignment(CsvImport::ImportFieldNames());
}
