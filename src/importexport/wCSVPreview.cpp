/*
 * Shows the assigned columns as they will be imported and writes them to the database. CSVPreview
 * copies the shared raw table and picks the columns; the model shows them and checks the cells by
 * m_rules. ImportData hands the same texts and the same rules to the importer, so the list can
 * warn of what the import will leave empty. The importer's order is begin, next until it returns
 * false, then finish, or cancel in place of finish. After a completed import the assignment, the
 * file window and this window close.
 */
#include "importexport/wCSVPreview.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>

#include "contracts/ContMenu.h"
#include "controls/ARListBox.h"
#include "controls/LongWorkDialog.h"
#include "core/DatabaseSetup.h"
#include "core/Dialogs.h"
#include "core/Module1.h"
#include "core/StatusLine.h"
#include "importexport/CsvImportContracts.h"
#include "importexport/CsvTableModel.h"
#include "importexport/ModuleCSVImport.h"
#include "importexport/wCSVImporter.h"
#include "importexport/wImport.h"
#include "mainwindow/AnchorLayout.h"
#include "mainwindow/MainMenuBar.h"
#include "mainwindow/Window2.h"
#include "platform/LongWork.h"
#include "texts/Texts.h"

namespace {
using A = AnchorLayout;
}  // namespace

wCSVPreview::wCSVPreview()
    : m_rules(QLocale(), LanguageImport::langTrue(), LanguageImport::langFalse()) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("wCSVPreview"));
    setWindowTitle(LanguageImport::langIPreviewCSV());
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    MainMenuBar::attach(this);
    auto *content = new QWidget(this);
    setCentralWidget(content);
    // The anchors keep the distances the controls have in the content area of this size.
    content->resize(600, 400);
    auto *anchors = new AnchorLayout(content);

    m_list = newImportList(content, QHeaderView::Fixed);
    m_model = new CsvTableModel(&m_raw, m_list);
    m_model->pick({}, {});
    // An empty answer means the cell is readable; otherwise the text names the column by its
    // heading. The model is asked at call time, as the headings change with CSVPreview.
    m_model->setCheck([this](int field, const QString &text) {
        if (m_rules.readable(field, text))
            return QString();
        return LanguageImport::langCellUnreadable().arg(
            m_model->headerData(field, Qt::Horizontal, Qt::DisplayRole).toString());
    });
    m_list->setModel(m_model);
    anchors->add(m_list, {20, 20, 560, 331}, A::All);

    m_import = new QPushButton(LanguageImport::langImportToDB(), content);
    m_import->setObjectName(QStringLiteral("PushButtonImport"));
    m_import->setDefault(true);
    anchors->add(m_import, {49, 363, 200, 20}, A::Left | A::Bottom);

    m_cancel = new QPushButton(LanguageModule::langCancel(), content);
    m_cancel->setObjectName(QStringLiteral("PushButtonCancel"));
    m_cancel->setAutoDefault(false);
    anchors->add(m_cancel, {401, 363, 150, 20}, A::Right | A::Bottom);

    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, m_import, &QPushButton::click);
    }
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, m_cancel, &QPushButton::click);

    connect(m_import, &QPushButton::clicked, this, &wCSVPreview::ImportData);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    resize(600, 400 + menuBar()->sizeHint().height());
}

void wCSVPreview::closeEvent(QCloseEvent *event) {
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        SingleWindow<wCSVPreview>::release(this);
}

void wCSVPreview::CSVPreview(const QStringList &headings, const QList<int> &columns) {
    // A copy of its own, so that reading the file again in the file window leaves this preview
    // unchanged. The model points at m_raw, so it is filled before the columns are picked.
    m_raw = ModuleCSVImport::RawTable;
    m_model->pick(headings, columns);
}

QString wCSVPreview::leftEmpty(const CsvImport::Outcome &outcome) const {
    QStringList lines{LanguageImport::langValuesLeftEmpty().arg(outcome.unreadCount)};
    for (const CsvImport::Outcome::Unread &cell : outcome.unread) {
        // A long cell is named by its start.
        constexpr int Shown = 40;
        // 40 characters stay whole; 41 become the first 40 and an ellipsis.
        const QString text =
            cell.text.size() > Shown ? cell.text.left(Shown) + QChar(0x2026) : cell.text;
        // The three values go in by one call: chained calls would take a "%1" inside a heading or
        // cell for a place to fill.
        lines << LanguageImport::langValueLeftEmpty().arg(
            QString::number(m_raw.line(cell.row)),
            m_model->headerData(cell.field, Qt::Horizontal, Qt::DisplayRole).toString(), text);
    }
    // The outcome may keep fewer cells than it counts: 120 counted with 50 kept adds a line for
    // the other 70.
    if (outcome.unreadCount > outcome.unread.size())
        lines << LanguageImport::langMoreLeftEmpty().arg(outcome.unreadCount -
                                                         int(outcome.unread.size()));
    return lines.join(QLatin1Char('\n'));
}

bool wCSVPreview::fitList() {
    platform::LongWork work(QFileInfo(ModuleCSVImport::ImportFile).fileName());
    // Taken on the main thread, as the font is, so the worker calls neither the model nor the
    // list.
    const CsvTableModel::Shown shown = m_model->shown();
    const QFont font = m_list->font();
    QList<int> widths;
    LongWorkDialog::runOnWorker(work, this, [&] { widths = shown.fitWidths(font, work); });
    // After a cancel the list keeps the widths it had.
    if (work.cancelled())
        return false;
    m_list->applyWidths(widths);
    return true;
}

void wCSVPreview::ImportData() {
    CsvImport::Importer importer(
        m_model->rowCount(), [this](int row, int field) { return m_model->text(row, field); },
        m_rules);
    // When begin returns false no row is tried; finish below still gives the outcome.
    if (importer.begin()) {
        // The rows are written on the main thread, in slices between the window's events, inside
        // the one transaction.
        platform::LongWork work(QFileInfo(ModuleCSVImport::ImportFile).fileName());
        work.setText(LanguageImport::langImportingRow(), importer.rows());
        LongWorkDialog::runInSlices(work, this, [&importer, &work] {
            // A few rows at a time: a row takes microseconds.
            bool more = true;
            // The test of more ends the last slice early: 150 rows go as 64, 64 and then 22.
            for (int i = 0; i < 64 && more; ++i)
                more = importer.next();
            work.progress(importer.done());
            return more;
        });
        if (work.cancelled()) {
            // Nothing is kept and nothing said; the windows stay for another try.
            importer.cancel();
            return;
        }
    }
    const CsvImport::Outcome outcome = importer.finish();
    if (!outcome.completed) {
        // Nothing was kept; the windows stay open for another try.
        Module1::DisplayDatabaseError(true);
        return;
    }
    // With no ids in the outcome the current one stays as it was.
    if (!outcome.ids.isEmpty())
        Module1::VertragID = outcome.ids.last();
    if (!outcome.newCategoryIds.isEmpty()) {
        Module1::KategorieID = outcome.newCategoryIds.last();
        NewKatID = Module1::KategorieID;
    }
    // A category failure does not stop the import: it gets the info line, and the result is still
    // shown.
    if (outcome.categoryFailed)
        Module1::ShowInfoLine(LanguageModule::langDBKategorieError());

    // The refused rows and the database's word on the first, and the values left empty, are the
    // explanation under the count.
    QStringList explanation;
    if (outcome.failed > 0)
        explanation << QString::number(outcome.failed) + LanguageImport::langEntriesNotImported() +
                           QLatin1Char('\n') + outcome.firstError;
    if (outcome.unreadCount > 0)
        explanation << leftEmpty(outcome);
    // With neither part the joined text is empty and the count stands alone.
    Dialogs::showMessage(QString::number(outcome.written) + LanguageImport::langEntriesImported(),
                         explanation.join(QStringLiteral("\n\n")));

    // existing() may give null, so a window the user has already closed is passed over, here and
    // below.
    if (wImport *assignment = wImport::existing())
        assignment->close();
    if (wCSVImporter *file = wCSVImporter::existing())
        file->close();
    if (Window2 *main = Window2::existing()) {
        main->GetKategorien();
        main->ContMenu1()->GetAllContracts();
    }
    // Last, because closing deletes the window through WA_DeleteOnClose.
    close();
}
