/*
 * Writes headings and text rows into an .xlsx file with libxlsxwriter, which is opened at run time
 * and shared behind a mutex. Export() and ExportContracts() ask for a path, run the work on a
 * worker thread and report the result; ExportContracts also reads the contracts there, on a
 * connection of its own. Both end in write(), which fills a workbook under a temporary name and
 * gives it the chosen name only as its last step. An error travels back as text, with an empty
 * string for success, and a cancel is checked between rows and once more after closing.
 */
#include "overview/XlsxExportWorkbook.h"

#include <pwd.h>
#include <unistd.h>
#include <xlsxwriter.h>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QUrl>
#include <optional>

#include "controls/LongWorkDialog.h"
#include "core/DatabaseMessages.h"
#include "core/Dialogs.h"
#include "core/Formatting.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "overview/OverviewTable.h"
#include "platform/Database.h"
#include "platform/LongWork.h"
#include "platform/OnUseLibrary.h"
#include "platform/SaveFile.h"
#include "reports/ReportPrinting.h"
#include "texts/Texts.h"

namespace {

// Excel's limits for a header, a cell and a sheet name, applied here to QString::size(), which
// counts UTF-16 units.
constexpr int MaxHeaderLength = 255;
constexpr int MaxCellLength = 32767;
constexpr int MaxSheetName = 31;

QString cut(const QString &text, int length) {
    if (text.size() <= length)
        return text;
    // A cut between the halves of a surrogate pair would leave a broken character, so it moves one
    // back. At a length of 31 with a high surrogate at index 30, 30 units remain. The length must
    // be at least 1.
    int at = length;
    if (text.at(at - 1).isHighSurrogate())
        --at;
    return text.left(at);
}

// libxlsxwriter pulls its zip and crypto libraries in: it is opened on the first workbook, so
// that they cost the program's start nothing. The header gives each function's type.
struct Writer {
    decltype(&workbook_new) workbookNew = nullptr;
    decltype(&workbook_add_worksheet) addWorksheet = nullptr;
    decltype(&workbook_set_properties) setProperties = nullptr;
    decltype(&workbook_add_format) addFormat = nullptr;
    decltype(&workbook_close) close = nullptr;
    decltype(&lxw_workbook_free) free = nullptr;
    decltype(&lxw_strerror) strerror = nullptr;
    decltype(&worksheet_set_header_opt) setHeader = nullptr;
    decltype(&worksheet_set_footer_opt) setFooter = nullptr;
    decltype(&worksheet_freeze_panes) freezePanes = nullptr;
    decltype(&worksheet_write_string) writeString = nullptr;
    decltype(&worksheet_autofilter) autofilter = nullptr;
    decltype(&format_set_bold) setBold = nullptr;
    decltype(&format_set_bg_color) setBgColor = nullptr;
    decltype(&format_set_pattern) setPattern = nullptr;
    QString error;  // "" once every function is there
};

Writer openWriter(const QByteArray &soname) {
    Writer w;
    platform::OnUseLibrary library(soname.constData());
    library.resolve("workbook_new", w.workbookNew);
    library.resolve("workbook_add_worksheet", w.addWorksheet);
    library.resolve("workbook_set_properties", w.setProperties);
    library.resolve("workbook_add_format", w.addFormat);
    library.resolve("workbook_close", w.close);
    library.resolve("lxw_workbook_free", w.free);
    library.resolve("lxw_strerror", w.strerror);
    library.resolve("worksheet_set_header_opt", w.setHeader);
    library.resolve("worksheet_set_footer_opt", w.setFooter);
    library.resolve("worksheet_freeze_panes", w.freezePanes);
    library.resolve("worksheet_write_string", w.writeString);
    library.resolve("worksheet_autofilter", w.autofilter);
    library.resolve("format_set_bold", w.setBold);
    library.resolve("format_set_bg_color", w.setBgColor);
    library.resolve("format_set_pattern", w.setPattern);
    // Read once after the last resolve instead of after each one, so the library object has to
    // remember a failure from any of them. While the error is set, some of the pointers may still
    // be null.
    w.error = library.error();
    return w;
}

// Guards the two variables below: workbooks are written on worker threads, while setWriterLibrary
// may be called from another.
QMutex writerMutex;
QByteArray writerName;  // "" = the library the program was built with
std::optional<Writer> loadedWriter;

// Opened once; a library that could not be opened or lacks a function is tried again next time.
Writer writer() {
    QMutexLocker lock(&writerMutex);
    if (!loadedWriter || !loadedWriter->error.isEmpty())
        loadedWriter =
            openWriter(writerName.isEmpty() ? QByteArray(PACTILO_XLSXWRITER_SONAME) : writerName);
    return *loadedWriter;
}

// Frees the workbook on every path that does not close it.
struct Book {
    // Only a reference, so the Writer has to outlive the Book.
    const Writer &lib;
    lxw_workbook *book = nullptr;
    ~Book() {
        if (book)
            lib.free(book);
    }
};

}  // namespace

// Sets names and title only; the caller fills in headings and rows. For an application called Demo
// the proposed file is "Demo Export.xlsx".
XlsxExportWorkbook XlsxExportWorkbook::forContracts() {
    XlsxExportWorkbook b;
    const QString app = PrintingLanguage::langAppName();
    b.defaultFileName = app + QStringLiteral(" Export.xlsx");
    b.sheetName = app;
    b.title = app + QStringLiteral(" Export");
    return b;
}

XlsxExportWorkbook XlsxExportWorkbook::forReport() {
    XlsxExportWorkbook b;
    const QString app = PrintingLanguage::langAppName();
    const QString report = LanguageModule::langReport();
    b.defaultFileName = app + QLatin1Char(' ') + report + QStringLiteral(" Export.xlsx");
    b.sheetName = report;
    b.title = app + QLatin1Char(' ') + report + QStringLiteral(" Export");
    return b;
}

QString XlsxExportWorkbook::userName() {
    // The account database comes first; the environment variable serves when there is no entry or
    // its name is missing or blank. The result may still be empty.
    if (const passwd *entry = getpwuid(getuid()); entry && entry->pw_name && *entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

// In header codes a single & starts a command, so each one is doubled. Where G or [ follows, a
// zero-width space goes in between, because the doubled form would otherwise still contain &G or
// &[, the start of a picture code: "A&G" becomes "A&&", the space, then "G".
QString XlsxExportWorkbook::escapedHeaderText(const QString &text) {
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('&')) {
            out += c;
            continue;
        }
        out += QLatin1String("&&");
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (next == QLatin1Char('G') || next == QLatin1Char('['))
            out += QChar(0x200B);
    }
    return out;
}

QString XlsxExportWorkbook::headerText(const QString &user) {
    QString header = QStringLiteral("&LVelmoro&C&F&R") +
                     escapedHeaderText(LanguageModule::langAuthor()) + QStringLiteral(": ");
    // The name is cut by whole characters, so that no escape or surrogate pair is split.
    for (qsizetype i = 0; i < user.size(); ++i) {
        // A surrogate pair counts as one character of two units.
        qsizetype length = user.at(i).isHighSurrogate() && i + 1 < user.size() ? 2 : 1;
        // Whether a zero-width space is needed depends on the next character, so that one is
        // escaped along and its own part chopped off again. For "&G" the first round escapes both
        // to four units, drops the one for G and keeps "&&" with the space.
        QString piece = escapedHeaderText(user.mid(i, length + 1))
                            .chopped(escapedHeaderText(user.mid(i + length, 1)).size());
        if (header.size() + piece.size() > MaxHeaderLength)
            break;
        header += piece;
        i += length - 1;
    }
    return header;
}

QString XlsxExportWorkbook::footerText() {
    return QStringLiteral("&C") + escapedHeaderText(PrintingLanguage::langPage()) +
           QStringLiteral(" &P of &N");
}

// Turns a name into one Excel accepts: forbidden characters become underscores, so "In/Out" gives
// "In_Out". Apostrophes at the ends are removed after the cut, since the cut can bring a new one
// to the end. If nothing is left, the application's name is tried, and "Sheet1" when that was the
// name given, so the recursion goes one level deep at most.
QString XlsxExportWorkbook::validSheetName(const QString &name) {
    QString out = name;
    for (QChar &c : out) {
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = QLatin1Char('_');
    }
    out = cut(out, MaxSheetName);
    while (out.startsWith(QLatin1Char('\'')))
        out.remove(0, 1);
    while (out.endsWith(QLatin1Char('\'')))
        out.chop(1);
    if (out.isEmpty())
        return name == PrintingLanguage::langAppName()
                   ? QStringLiteral("Sheet1")
                   : validSheetName(PrintingLanguage::langAppName());
    return out;
}

QString XlsxExportWorkbook::write(const QString &path, platform::LongWork *work) const {
    // A copy, so a library change during the write does not swap the functions under it.
    const Writer lib = writer();
    // Nothing was written: a file already there stays as it was.
    if (!lib.error.isEmpty())
        return lib.error;
    // Usable only after the check above, since it calls through one of the resolved pointers.
    const auto writerError = [&lib](lxw_error error) {
        return QString::fromUtf8(lib.strerror(error));
    };
    // The writer makes its file under a name of its own beside the chosen one, which only a
    // whole workbook takes.
    platform::NamedSaveFile target(path);
    if (!target.open())
        return target.errorString();
    const QByteArray file = QFile::encodeName(target.temporaryName());
    // Declared after lib and target, so on an early return the workbook is freed before either of
    // them goes.
    Book b{lib};
    b.book = lib.workbookNew(file.constData());
    if (!b.book)
        return writerError(LXW_ERROR_CREATING_XLSX_FILE);
    const QByteArray sheet = validSheetName(sheetName).toUtf8();
    lxw_worksheet *ws = lib.addWorksheet(b.book, sheet.constData());
    if (!ws)
        return writerError(LXW_ERROR_SHEETNAME_ALREADY_USED);

    const QString user = userName();
    const QByteArray author = user.toUtf8();
    const QByteArray category = LanguageModule::langFinanzen().toUtf8();
    const QByteArray comments = LanguageModule::langCreatedWith().toUtf8();
    const QByteArray company = QByteArrayLiteral("Velmoro, Quorvik");
    const QByteArray base = (QStringLiteral("http://") + LanguageModule::langVelmoroURL()).toUtf8();
    const QByteArray keywords = QByteArrayLiteral("Pactilo,Export,Velmoro,Quorvik");
    const QByteArray manager = QByteArrayLiteral("Velmoro");
    const QByteArray status = LanguageModule::langProductive().toUtf8();
    const QByteArray subject = LanguageModule::langExportData().toUtf8();
    const QByteArray titleText = title.toUtf8();
    // The structure holds bare pointers, so every byte array above must live until setProperties
    // returns. Fields not set here stay null. The casts are needed because the library declares
    // the fields as non-const.
    lxw_doc_properties properties{};
    properties.author = const_cast<char *>(author.constData());
    properties.category = const_cast<char *>(category.constData());
    properties.comments = const_cast<char *>(comments.constData());
    properties.company = const_cast<char *>(company.constData());
    properties.hyperlink_base = const_cast<char *>(base.constData());
    properties.keywords = const_cast<char *>(keywords.constData());
    properties.manager = const_cast<char *>(manager.constData());
    properties.status = const_cast<char *>(status.constData());
    properties.subject = const_cast<char *>(subject.constData());
    properties.title = const_cast<char *>(titleText.constData());
    if (lxw_error e = lib.setProperties(b.book, &properties); e != LXW_NO_ERROR)
        return writerError(e);

    lxw_header_footer_options margins{};
    margins.margin = 0.3;
    const QByteArray header = headerText(user).toUtf8();
    const QByteArray footer = footerText().toUtf8();
    if (lxw_error e = lib.setHeader(ws, header.constData(), &margins); e != LXW_NO_ERROR)
        return writerError(e);
    if (lxw_error e = lib.setFooter(ws, footer.constData(), &margins); e != LXW_NO_ERROR)
        return writerError(e);
    // Keeps row 0, the headings, in view while the rows scroll.
    lib.freezePanes(ws, 1, 0);
    lxw_format *headingFormat = lib.addFormat(b.book);
    if (!headingFormat)
        return writerError(LXW_ERROR_MEMORY_MALLOC_FAILED);
    lib.setBold(headingFormat);
    lib.setBgColor(headingFormat, 0x7DBC6C);
    lib.setPattern(headingFormat, LXW_PATTERN_SOLID);

    // Each value is written as text, amounts and dates included. An empty one writes no cell at
    // all, so an empty heading gets no background either.
    const auto cell = [&](lxw_row_t row, lxw_col_t column, const QString &text,
                          lxw_format *format) -> lxw_error {
        if (text.isEmpty())
            return LXW_NO_ERROR;
        const QByteArray utf8 = cut(text, MaxCellLength).toUtf8();
        return lib.writeString(ws, row, column, utf8.constData(), format);
    };
    for (qsizetype c = 0; c < headings.size(); ++c) {
        if (lxw_error e = cell(0, lxw_col_t(c), headings.at(c), headingFormat); e != LXW_NO_ERROR)
            return writerError(e);
    }
    if (autofilter) {
        // Row 0, columns 0 to 13: the headings of the 14 overview columns.
        if (lxw_error e = lib.autofilter(ws, 0, 0, 0, 13); e != LXW_NO_ERROR)
            return writerError(e);
    }
    if (work)
        work->setText(LanguageExport::langWritingRow(), rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (work) {
            // Leaving here frees the workbook through Book and skips the commit, so the chosen
            // name is not taken.
            if (work->cancelled())
                return platform::LongWork::cancelledReason();
            work->progress(r + 1);
        }
        const QStringList &row = rows.at(r);
        for (qsizetype c = 0; c < row.size(); ++c) {
            // Row 0 holds the headings, so rows.at(0) lands in sheet row 1.
            if (lxw_error e = cell(lxw_row_t(r + 1), lxw_col_t(c), row.at(c), nullptr);
                e != LXW_NO_ERROR)
                return writerError(e);
        }
    }
    if (work)
        work->setText(LanguageExport::langFinishingFile());
    lxw_workbook *closing = b.book;
    b.book = nullptr;  // closing frees it, whatever its result
    // libxlsxwriter assembles and packs the file only now, so a full disk, for instance, tends to
    // show up here and not while cells are written.
    if (lxw_error e = lib.close(closing); e != LXW_NO_ERROR)
        return writerError(e);
    // The writer cannot be stopped while it closes; a cancel meanwhile still keeps the name.
    if (work && work->cancelled())
        return platform::LongWork::cancelledReason();
    if (!target.commit())
        return target.errorString();
    return {};
}

namespace {

// Gives an empty path when no file was chosen; both callers then stop without a message.
QString chooseWorkbookFile(const QString &proposed) {
    Dialogs::FileRequest request;
    request.kind = Dialogs::FileRequest::Kind::Save;
    request.start = proposed;
    request.saves = Dialogs::SaveKind::Xlsx;
    request.nameFilters = {QStringLiteral("*.*")};
    return Dialogs::chooseFile(request);
}

}  // namespace

void XlsxExportWorkbook::Export() const {
    const QString path = chooseWorkbookFile(defaultFileName);
    if (path.isEmpty())
        return;
    platform::LongWork work(QFileInfo(path).fileName());
    // The worker fills this through a reference and it is read right after, so runOnWorker must
    // not return before the work has ended.
    QString error;
    // The rows are this workbook's own copy: nothing on the main thread changes them.
    LongWorkDialog::runOnWorker(work, nullptr, [&] { error = write(path, &work); });
    reports::showWrittenFile(path, error.isEmpty(), error, work.cancelled());
}

namespace XlsxExport {

// Dropping the loaded functions makes the next writer() call open the new name; an empty name
// leads back to the built-in one. A write already running keeps its copy.
void setWriterLibrary(const QByteArray &soname) {
    QMutexLocker lock(&writerMutex);
    writerName = soname;
    loadedWriter.reset();
}

namespace {

// Appends the contracts of both types to the rows already there. They are gathered in a local list
// first, so after a failure or a cancel the caller's list is unchanged.
bool contractRows(platform::Database &db, const Overview::PartnerTexts &partners,
                  QList<QStringList> &rows, const std::function<void(const QString &)> &show,
                  platform::LongWork *work) {
    QList<OverviewRow> read;
    if (Overview::readRows(db, QString(), partners, read, show, Overview::UnreadDates::OncePerRead,
                           work) != Overview::ReadResult::Read)
        return false;
    if (db.hasError() || (work && work->cancelled()))
        return false;
    rows.reserve(rows.size() + read.size());
    for (const OverviewRow &row : read)
        rows.append(Overview::exportedCells(row));
    return true;
}

}  // namespace

// Uses the main connection and shows messages directly, so it belongs on the main thread. Without
// a work object it cannot be cancelled.
bool ContractRows(QList<QStringList> &rows) {
    if (!Module1::MyDB || !Module1::CheckConnection())
        return false;
    return contractRows(
        Module1::db(), Overview::partnerTexts(), rows,
        [](const QString &text) { Dialogs::showMessage(text); }, nullptr);
}

bool ContractRows(platform::Database &db, const Overview::PartnerTexts &partners,
                  QList<QStringList> &rows, platform::LongWork &work) {
    work.setText(LanguageExport::langContractsRead());
    // A date the read cannot take is told at once, the read waiting for the box to close.
    const auto show = [](const QString &text) {
        platform::LongWork::onMainThread([&text] { Dialogs::showMessage(text); });
    };
    return contractRows(db, partners, rows, show, &work);
}

void ExportContracts() {
    XlsxExportWorkbook frame = XlsxExportWorkbook::forContracts();
    frame.autofilter = true;
    frame.headings = Overview::headings();
    const QString path = chooseWorkbookFile(frame.defaultFileName);
    if (path.isEmpty())
        return;
    if (!Module1::MyDB || !Module1::CheckConnection())
        return;
    // Partner texts and the database file name come from the main connection, so they are fetched
    // before the worker starts.
    const Overview::PartnerTexts partners = Overview::partnerTexts();
    const QString file = Module1::db().databaseFile();
    platform::LongWork work(QFileInfo(path).fileName());
    QString databaseFailure;
    bool read = false;
    QString error;
    // The rows are read on the worker's own connection and gathered before the workbook exists;
    // they are freed there too.
    LongWorkDialog::runOnWorker(work, nullptr, [&] {
        platform::Database own(file);
        if (!own.connectReadOnly()) {
            databaseFailure = Module1::DatabaseFailureText(own, false);
            return;
        }
        XlsxExportWorkbook book = frame;
        read = ContractRows(own, partners, book.rows, work);
        // A cancel also makes the read return false, but it is no database failure and gets no
        // message.
        if (!read && !work.cancelled())
            databaseFailure = Module1::DatabaseFailureText(own, false);
        // Closed only after the failure text has been taken from it, and before the write, which
        // no longer needs the database.
        own.close();
        if (read)
            error = book.write(path, &work);
    });
    if (!databaseFailure.isEmpty()) {
        Dialogs::showMessage(databaseFailure);
        return;
    }
    // A cancel during the read ends here: no workbook was begun, so there is no file to report.
    if (!read)
        return;
    reports::showWrittenFile(path, error.isEmpty(), error, work.cancelled());
}

}  // namespace XlsxExport
