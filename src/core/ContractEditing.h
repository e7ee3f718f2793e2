#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace platform {
class Database;
}

// What the details form does with a contract that needs no window: reading typed numbers,
// inserting a new contract from the form, deleting a contract and its attachment folder, and
// the portal address to open.
namespace ContractEditing {

// A typed amount in the given locale: its decimal separator, with or without its grouping
// separators. Empty text or no number gives 0.
double parseAmount(const QString &text, const QLocale &locale = QLocale());

// The whole number at the start of the text, read with "." as decimal separator whatever the
// locale; the fraction is dropped toward zero. No number at the start gives 0.
qint64 leadingNumber(const QString &text);

// The fixed decimal form stored for an amount: "." as separator, no grouping.
QString amountText(double value);

// "yyyy-MM-dd", or "" for no date.
QString sqlDateText(const QDateTime &date);

// What the form shows of a contract that has no row yet, as the insert stores it.
struct NewContractRow {
    QString vbezeichnung;
    QString vnummer;
    qint64 vpartner_id = 0;
    QString vperson;
    QString kunden_nr;
    qint64 kategorie_id = 0;
    QDateTime beginn;
    QString laufzeit;  // as typed
    qint64 laufzeit_units = -1;
    bool auto_verlaengerung = false;
    QString beitrag;  // as typed, in the user's locale
    QString zahlungsweise;
    QString selbstbeteiligung;  // as typed, in the user's locale
    QString kuendigungsfrist;   // as typed
    QDateTime k_termin;
    qint64 kfrist_units = -1;
    QDateTime ende_vertrag;
    QString benutzer;
    QString kennwort;  // plain; stored enciphered
    QString portal_url;
    QString bemerkung;
    bool isinactive = false;
    QString vtype;  // empty: the column's default
    QString abuid;
};

// Inserts the row with a new, never reused id (every value bound). Returns the id, or 0 when
// the insert failed; the error stays on the connection.
qint64 insertNewContract(platform::Database &db, const NewContractRow &row,
                         const QLocale &locale = QLocale());

// Deletes the contract's row of table vertrag; false when the statement failed.
bool deleteContractRow(platform::Database &db, qint64 id);

// The folder of a contract's attached files: the data folder and the id in decimal.
QString contractFolderPath(qint64 id);

// Removes a file or a folder with everything in it; links are removed, never followed. True when
// nothing is left at the path afterwards (also when there was nothing).
bool deleteAnything(const QString &path);

// Copies a file or a folder with its contents into the destination folder. A folder of the
// source's name that exists there already is used as it is; files already there stay. Links to
// folders are not followed (nor copied); a folder is never copied into itself or below it; only
// regular files are copied, a device, FIFO or socket fails the copy. False when anything that was
// to be copied was not (the caller removes a partial copy), with the first reason in *reason.
bool copyFileOrFolder(const QString &source, const QString &destinationFolder,
                      QString *reason = nullptr);
// Why the folder could not be made, in the system's words.
QString folderNotMade(const QString &folder);

// Copies each listed file into the contract's attachment folder (made when needed), unless the
// folder holds an entry of that name already.
void copyIntoContractFolder(const QStringList &files, qint64 id);

// The address the portal button opens, from the text without blanks around it: "" for an empty
// text; the text as it is when it starts with "http://" or "https://" in any case; otherwise
// "http://" and the text.
QString portalAddress(const QString &text);

}  // namespace ContractEditing
