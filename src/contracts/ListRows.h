#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "controls/VariableListBox.h"
#include "core/ListOrder.h"

struct sqlite3_stmt;

namespace platform {
class Database;
}

// The contract list's rows as its statement reads them: vID, name, number, person and partner
// (the joined name, or an address-book id that a lookup turns into the name).
class ListRows {
public:
    using PartnerName = std::function<QString(const QString &id)>;

    // byName: sorted by the name's stored bytes when taken, ties in the order read.
    explicit ListRows(bool byName) : m_byName(byName) {}

    // Steps `stmt` to its end; returns the last result code (SQLITE_DONE when all went well).
    int read(sqlite3_stmt *stmt, const PartnerName &partnerName = {});
    void reserve(qsizetype rows);
    // Puts the rows in name order (when read by name).
    void sort();
    QList<VariableListRow> take();
    // Parts read one after the other, each sorted: the rows one statement would give.
    static QList<VariableListRow> merge(std::vector<ListRows> &parts);

private:
    bool m_byName;
    bool m_sorted = false;
    QList<VariableListRow> m_rows;
    ListOrder::Keys m_keys;
};

// The first fill of the contract list read on worker threads of their own, with connections of
// their own, while the main window is being built.
namespace ListPrefetch {

// Starts reading the rows of `sql` (a whole list statement without bound values) from the
// database file at `path`. `db` is the program's connection: a change made through it before
// the rows are taken drops them, and a write on it waits for the read to end.
void start(const QString &path, const QString &sql, bool byName, platform::Database &db);
// The rows of a started read of exactly `sql`, waited for; none when nothing was started for
// it, the read failed or the data changed meanwhile. Ends the prefetch either way.
std::optional<QList<VariableListRow>> take(const QString &sql, platform::Database &db);
// Lists of at least this many rows are read in several parts at once.
void setPartRows(qint64 rows);

}  // namespace ListPrefetch
