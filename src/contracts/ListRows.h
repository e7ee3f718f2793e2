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
    // The bytes of the partner's name for a row whose column 4 holds the partner's id.
    using PartnerBytes = std::function<QByteArrayView(sqlite3_stmt *row)>;

    // byName: sorted by the name's stored bytes when taken, ties in the order read.
    explicit ListRows(bool byName) : m_byName(byName) {}

    // Steps `stmt` to its end; returns the last result code (SQLITE_DONE when all went well).
    int read(sqlite3_stmt *stmt, const PartnerName &partnerName = {},
             const PartnerBytes &partnerBytes = {});
    void reserve(qsizetype rows);
    qsizetype size() const { return m_rows.size(); }
    // Finds the name order (when read by name).
    void sort();
    QList<VariableListRow> take();
    // Parts, each read in table order from ranges of ids that no other part has: the rows one
    // statement would give.
    static QList<VariableListRow> merge(std::vector<ListRows> &parts);

    // The same merge in slices of the result that threads of their own can fill at once.
    class Merge {
    public:
        // Sorts the parts that are not sorted yet and places the slices; `rows` may bring the
        // memory for the result.
        Merge(std::vector<ListRows> &parts, int slices, QList<VariableListRow> rows = {});
        // Moves the rows of one slice into place; each slice once.
        void fill(int slice);
        QList<VariableListRow> take() { return std::move(m_rows); }

    private:
        VariableListRow &row(size_t part, qsizetype at) const;
        // Whether the row at place i of part a comes before the one at place j of part b.
        bool before(size_t a, qsizetype i, size_t b, qsizetype j) const;
        std::vector<ListRows> &m_parts;
        // Where slice s starts in part p: m_cuts[s * parts + p], for s up to slices().
        std::vector<qsizetype> m_cuts;
        std::vector<qsizetype> m_starts;
        QList<VariableListRow> m_rows;
    };

private:
    bool m_byName;
    bool m_sorted = false;
    QList<VariableListRow> m_rows;
    ListOrder::Keys m_keys;
    // The rows' indices in name order, once sorted.
    std::vector<int> m_order;
};

// The first fill of the contract list read on worker threads of their own, with connections of
// their own, while the main window is being built.
namespace ListPrefetch {

// Starts reading the rows of `sql` (a whole list statement without bound values) from the
// database file at `path`. `db` is the program's connection: a change made through it before
// the rows are taken drops them, and a write on it waits for the read to end. `unjoined`, when
// given, is the same statement with vertrag.vpartner_id in place of the partner table's joined
// name: the read then looks the names up itself where that gives the same rows.
void start(const QString &path, const QString &sql, bool byName, platform::Database &db,
           const QString &unjoined = {});
// The rows of a started read of exactly `sql`, waited for; none when nothing was started for
// it, the read failed or the data changed meanwhile. A read that a statement ended leaves that
// statement's error on `db`. Ends the prefetch either way.
std::optional<QList<VariableListRow>> take(const QString &sql, platform::Database &db);
// Lists of at least this many rows are read in several parts at once; 0: the usual number.
void setPartRows(qint64 rows);
// At most this many threads read one list; 0: one fewer than the processor has cores.
void setMostWorkers(int workers);

}  // namespace ListPrefetch
