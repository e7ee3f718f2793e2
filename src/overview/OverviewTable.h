#pragma once

#include <QAbstractTableModel>
#include <QCollator>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "core/ReportSort.h"
#include "platform/addressbook/AddressBook.h"

namespace platform {
class Database;
class LongWork;
}  // namespace platform

// The 14 columns of the contracts overview.
namespace OverviewColumn {
enum : int {
    Contract,
    ContractNumber,
    Category,
    Partner,
    Person,
    CustomerNumber,
    StartDate,
    Term,
    Notice,
    NoticeDate,
    Renewal,
    Fee,
    Deductible,
    Payment,
    Count
};
}

// One active contract as the overview shows it, with the keys its columns sort by, made once
// when the row is read.
struct OverviewRow {
    std::array<QString, OverviewColumn::Count> cells;
    qint64 termDays = 0;    // the tag of the term column
    qint64 noticeDays = 0;  // the tag of the notice column
    double fee = 0;         // the amounts as shown, to the cent
    double deductible = 0;
    QDate start;  // the dates as shown; invalid sorts as "now"
    QDate noticeDate;
    bool renews = false;
};

namespace Overview {

// The 14 headings in the user's language.
QStringList headings();
// The renewal mark of column 10.
QString renewalMark();
// The statement of a load: active contracts by name, all, "Einnahmen" or "Ausgaben" only.
QString statement(const QString &type);
// The day count of a term or notice period: the stored unit index mapped to the day-count unit.
qint64 periodDays(qint64 count, qint64 unitIndex);

enum class ReadResult { NoConnection, NoResultSet, Failed, Read };
// How a read tells the stored dates it can read neither as SQL dates nor in the user's format:
// a box for each as it is met, or one box at the end with the first one's message and the
// count of the others.
enum class UnreadDates { EachAsMet, OncePerRead };
// Reads the active contracts of the type. A connection that fails shows its message and reads
// nothing; a statement that gives no result set, or whose steps end in an error (Failed),
// leaves the rows as they were. The caller reads the connection's error afterwards.
ReadResult readRows(const QString &type, QList<OverviewRow> &rows,
                    UnreadDates tell = UnreadDates::EachAsMet);

// The partner column's texts by stored id, or the address book's persons, as the settings choose;
// read on the main thread's connection.
struct PartnerTexts {
    QHash<qint64, QString> names;
    std::shared_ptr<const platform::AddressBook::Snapshot> book;  // set: from the address book
};
PartnerTexts partnerTexts();
// The same read on any connection, a worker's own among them: each message goes to `show`, and a
// work hears how many rows were read and ends the read early once cancelled.
ReadResult readRows(platform::Database &db, const QString &type, const PartnerTexts &partners,
                    QList<OverviewRow> &rows, const std::function<void(const QString &)> &show,
                    UnreadDates tell = UnreadDates::EachAsMet, platform::LongWork *work = nullptr);

// The row's cells as the exported files write them: the amounts as they always have
// (Module1::AmountAsExported).
QStringList exportedCells(const OverviewRow &row);

// Orders rows by one column in the overview's comparison: texts by the collator (case ignored),
// amounts less than 1 apart and equal marks or tags as equal, an invalid date as today at the
// given time of day. Stable: equal rows keep their order. Every key is made once per row and
// sort, never per comparison.
void sortRows(QList<OverviewRow> &rows, int column, bool descending, qint64 secondsOfDayNow);
// The same order as the old row numbers in their new order.
std::vector<int> sortOrder(const QList<OverviewRow> &rows, int column, bool descending,
                           qint64 secondsOfDayNow);

// The report order a press on the heading of a column chooses; keeps the current order for the
// term and notice columns.
ReportSort reportSortFor(int column, bool descending, const ReportSort &current);

}  // namespace Overview

// The overview's rows; one reset per load, the amounts right-aligned, the day counts of the term
// and notice columns under Qt::UserRole, the amounts of the files under
// CsvExportFile::FileTextRole.
class OverviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit OverviewModel(QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void setHeadings(const QStringList &headings);
    QStringList headings() const { return m_headings; }
    void setRows(QList<OverviewRow> rows);
    const QList<OverviewRow> &rows() const { return m_rows; }
    QString cell(int row, int column) const { return m_rows.at(row).cells[size_t(column)]; }
    // Reorders the rows in place; selections follow their rows.
    void sortBy(int column, bool descending);

private:
    QStringList m_headings;
    QList<OverviewRow> m_rows;
};
