#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace Overview {
struct PartnerTexts;
}
namespace platform {
class Database;
class LongWork;
}  // namespace platform

// One contract table as an XLSX workbook: one sheet, fixed document properties, page header and
// footer, a frozen bold heading row on a green fill and text cells only; the variants differ in
// names and in where their rows come from.
struct XlsxExportWorkbook {
    QString defaultFileName;
    QString sheetName;
    QString title;
    QStringList headings;
    QList<QStringList> rows;
    bool autofilter = false;

    // The main window's and the overview's frame ("Pactilo Export.xlsx").
    static XlsxExportWorkbook forContracts();
    // The cost overview's frame ("Pactilo Report Export.xlsx").
    static XlsxExportWorkbook forReport();

    // Writes the workbook beside the file and renames it over the file once whole: "" on
    // success, else the writer's message; a failure leaves a file already there as it was. A
    // work hears the row being written and, once cancelled, keeps the file from its name.
    QString write(const QString &path, platform::LongWork *work = nullptr) const;
    // Asks for the file, writes it on a worker under a progress dialog (LongWorkDialog) and
    // opens it; any failure is shown and nothing is opened; Cancel leaves no file.
    void Export() const;

    // The logged-in user's name: the account's passwd name, else $USER.
    static QString userName();
    // "&LVelmoro&C&F&R" + "Author: " + name, inserted texts escaped, at most 255 characters.
    static QString headerText(const QString &user);
    static QString footerText();
    // Inserted text for a header or footer: each "&" doubled, and a zero-width space after
    // "&&" before "G" or "[" so that the writer sees no picture code there.
    static QString escapedHeaderText(const QString &text);
    // A name the writer accepts as a sheet name.
    static QString validSheetName(const QString &name);
};

namespace XlsxExport {
// The writer library is opened by its run-time name on the first workbook; tests name another
// one to see it missing. "" restores the one the program was built with.
void setWriterLibrary(const QByteArray &soname);
// The 14 columns of the active contracts by name, read by one query; empty with the database's
// message shown when the connection fails. Unreadable dates are told in one box once the read
// is done: the first one's message and the count of the others.
bool ContractRows(QList<QStringList> &rows);
// The same on a worker's own connection, the partner texts read beforehand; its messages go to the
// main thread. False as well when the work was cancelled.
bool ContractRows(platform::Database &db, const Overview::PartnerTexts &partners,
                  QList<QStringList> &rows, platform::LongWork &work);
// The main window's export: every active contract, read and written on a worker.
void ExportContracts();
}  // namespace XlsxExport
