#include "contracts/ListRows.h"

#include <sqlite3.h>

#include <QFile>
#include <QThread>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "core/Contract.h"
#include "platform/Database.h"

namespace {

QByteArrayView columnText(sqlite3_stmt *stmt, int column) {
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return data ? QByteArrayView(data, sqlite3_column_bytes(stmt, column)) : QByteArrayView();
}

// The bytes of one part of a row, as QString::fromUtf8 decodes a part on its own: it drops a
// leading byte-order mark. Every part is followed by an ASCII separator, so no byte sequence
// runs into the next part.
void appendPart(std::string &line, QByteArrayView part) {
    if (part.startsWith("\xEF\xBB\xBF"))
        part = part.sliced(3);
    line.append(part.data(), size_t(part.size()));
}

// Copies ASCII bytes as the characters they decode to; false when a byte is not ASCII.
bool widen(QByteArrayView part, char16_t *&out) {
    const auto *bytes = reinterpret_cast<const unsigned char *>(part.data());
    const qsizetype size = part.size();
#ifdef __SSE2__
    if (size >= 8) {
        // Eight bytes a step, the last step ending at the part's end.
        const __m128i zero = _mm_setzero_si128();
        __m128i seen = zero;
        for (qsizetype at = 0;; at += 8) {
            at = std::min(at, size - 8);
            const __m128i eight = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(bytes + at));
            seen = _mm_or_si128(seen, eight);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + at), _mm_unpacklo_epi8(eight, zero));
            if (at == size - 8)
                break;
        }
        out += size;
        return _mm_movemask_epi8(seen) == 0;
    }
#endif
    unsigned seen = 0;
    for (qsizetype i = 0; i < size; ++i) {
        seen |= bytes[i];
        out[i] = bytes[i];
    }
    out += size;
    return seen < 0x80;
}

// "name|partner: number|person". Most rows are ASCII and are written straight into their
// string; the others are gathered as UTF-8 and decoded once.
QString rowText(QByteArrayView name, QByteArrayView partner, QByteArrayView number,
                QByteArrayView person, std::string &line) {
    QString text(name.size() + partner.size() + number.size() + person.size() + 4,
                 Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    bool ascii = widen(name, out);
    *out++ = u'|';
    ascii = widen(partner, out) && ascii;
    *out++ = u':';
    *out++ = u' ';
    ascii = widen(number, out) && ascii;
    *out++ = u'|';
    ascii = widen(person, out) && ascii;
    if (ascii)
        return text;
    line.clear();
    appendPart(line, name);
    line += '|';
    appendPart(line, partner);
    line += ": ";
    appendPart(line, number);
    line += '|';
    appendPart(line, person);
    return QString::fromUtf8(line.data(), qsizetype(line.size()));
}

}  // namespace

int ListRows::read(sqlite3_stmt *stmt, const PartnerName &partnerName) {
    std::string line;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QByteArrayView name;
        bool nameRead = false;
        if (m_byName) {
            // The key first: reading a blob or a number as text may convert the stored value.
            const int type = sqlite3_column_type(stmt, 1);
            if (type == SQLITE_TEXT) {
                name = columnText(stmt, 1);
                nameRead = true;
                m_keys.append(type, 0.0, name);
            } else {
                const bool number = type == SQLITE_INTEGER || type == SQLITE_FLOAT;
                const void *blob = type == SQLITE_BLOB ? sqlite3_column_blob(stmt, 1) : nullptr;
                const QByteArrayView bytes = blob ? QByteArrayView(static_cast<const char *>(blob),
                                                                   sqlite3_column_bytes(stmt, 1))
                                                  : QByteArrayView();
                m_keys.append(type, number ? sqlite3_column_double(stmt, 1) : 0.0, bytes);
            }
        }
        if (!nameRead)
            name = columnText(stmt, 1);
        QString text;
        if (partnerName) {
            text = ContractRowText(
                QString::fromUtf8(name), partnerName(QString::fromUtf8(columnText(stmt, 4))),
                QString::fromUtf8(columnText(stmt, 2)), QString::fromUtf8(columnText(stmt, 3)));
        } else {
            const QByteArrayView partner = columnText(stmt, 4);
            const QByteArrayView number = columnText(stmt, 2);
            text = rowText(name, partner, number, columnText(stmt, 3), line);
        }
        m_rows.append({std::move(text), sqlite3_column_int64(stmt, 0)});
    }
    return rc;
}

void ListRows::reserve(qsizetype rows) {
    m_rows.reserve(rows);
    if (m_byName)
        m_keys.reserve(rows);
}

void ListRows::sort() {
    if (!m_byName || m_sorted)
        return;
    m_sorted = true;
    // Rows moved into place along the permutation's cycles: no second list.
    const std::vector<int> order = m_keys.order();
    std::vector<bool> placed(order.size());
    for (size_t start = 0; start < order.size(); ++start) {
        if (placed[start])
            continue;
        VariableListRow first = std::move(m_rows[qsizetype(start)]);
        size_t at = start;
        while (true) {
            placed[at] = true;
            const size_t from = size_t(order[at]);
            if (from == start) {
                m_rows[qsizetype(at)] = std::move(first);
                break;
            }
            m_rows[qsizetype(at)] = std::move(m_rows[qsizetype(from)]);
            at = from;
        }
    }
    m_keys.reorder(order);
}

QList<VariableListRow> ListRows::take() {
    sort();
    m_keys = ListOrder::Keys();
    return std::move(m_rows);
}

QList<VariableListRow> ListRows::merge(std::vector<ListRows> &parts) {
    if (parts.size() == 1)
        return parts.front().take();
    qsizetype total = 0;
    for (ListRows &part : parts) {
        part.sort();
        total += part.m_rows.size();
    }
    QList<VariableListRow> rows;
    rows.reserve(total);
    if (!parts.front().m_byName) {
        for (ListRows &part : parts)
            for (VariableListRow &row : part.m_rows)
                rows.append(std::move(row));
        return rows;
    }
    std::vector<int> next(parts.size(), 0);
    while (rows.size() < total) {
        // The smallest head; on a tie the earlier part, as its rows came first.
        size_t best = parts.size();
        for (size_t part = 0; part < parts.size(); ++part) {
            if (next[part] >= parts[part].m_rows.size())
                continue;
            if (best == parts.size() || ListOrder::Keys::compare(parts[part].m_keys, next[part],
                                                                 parts[best].m_keys, next[best]) < 0)
                best = part;
        }
        rows.append(std::move(parts[best].m_rows[next[best]++]));
    }
    return rows;
}

namespace ListPrefetch {

namespace {

constexpr int MostParts = 4;
qint64 partRows = 25000;

struct Connection {
    sqlite3 *db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
};

struct Statement {
    sqlite3_stmt *stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// A new thread's malloc arena grows a page at a time, each step a system call that stalls the
// memory of every other thread; grown once here, it has room for the rows to come.
void growArena(qint64 rows) {
    constexpr size_t Block = 96 * 1024;  // below malloc's threshold for blocks of their own
    std::vector<void *> blocks;
    for (qint64 grown = 0; grown < rows * 160; grown += qint64(Block))
        blocks.push_back(std::malloc(Block));
    for (void *block : blocks)
        std::free(block);
}

bool openReading(const QByteArray &path, Connection &connection) {
    return sqlite3_open_v2(path.constData(), &connection.db,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK;
}

// One part of the rows: all of them (about `expected`), or those with a vID in `range`.
std::optional<ListRows> readPart(const QByteArray &path, const QByteArray &sql, bool byName,
                                 std::optional<std::pair<qint64, qint64>> range, qint64 expected) {
    Connection connection;
    if (!openReading(path, connection))
        return std::nullopt;
    // Each range is read in table order, as the whole statement reads it.
    const QByteArray statement =
        range ? QByteArray("SELECT * FROM (" + sql + ") WHERE vID BETWEEN ?1 AND ?2") : sql;
    Statement st;
    if (sqlite3_prepare_v2(connection.db, statement.constData(), int(statement.size()), &st.stmt,
                           nullptr) != SQLITE_OK)
        return std::nullopt;
    if (range) {
        sqlite3_bind_int64(st.stmt, 1, range->first);
        sqlite3_bind_int64(st.stmt, 2, range->second);
        expected = range->second - range->first + 1;
    }
    ListRows rows(byName);
    rows.reserve(qsizetype(expected));
    growArena(expected);
    if (rows.read(st.stmt) != SQLITE_DONE)
        return std::nullopt;
    rows.sort();
    return rows;
}

std::optional<QList<VariableListRow>> readAll(const QByteArray &path, const QByteArray &sql,
                                              bool byName) {
    try {
        qint64 first = 0, last = -1;
        {
            Connection connection;
            Statement st;
            // Each bound on its own: SQLite finds a lone min() or max() in the key's b-tree.
            if (!openReading(path, connection) ||
                sqlite3_prepare_v2(connection.db,
                                   "SELECT (SELECT min(vID) FROM vertrag), "
                                   "(SELECT max(vID) FROM vertrag)",
                                   -1, &st.stmt, nullptr) != SQLITE_OK ||
                sqlite3_step(st.stmt) != SQLITE_ROW)
                return std::nullopt;
            if (sqlite3_column_type(st.stmt, 0) != SQLITE_NULL) {
                first = sqlite3_column_int64(st.stmt, 0);
                last = sqlite3_column_int64(st.stmt, 1);
            }
        }
        const qint64 span = last - first + 1;
        // Parts in table order make the whole only for a statement that sorts nothing itself.
        const bool sorted = sql.toUpper().contains("ORDER BY");
        const qint64 wanted = std::min<qint64>({span / std::max<qint64>(partRows, 1),
                                                QThread::idealThreadCount() - 1, MostParts});
        const int parts = sorted ? 1 : int(std::max<qint64>(wanted, 1));
        if (parts == 1) {
            std::optional<ListRows> rows = readPart(path, sql, byName, std::nullopt, span);
            return rows ? std::optional(rows->take()) : std::nullopt;
        }
        const qint64 step = span / parts;
        auto range = [&](int part) {
            const qint64 from = first + part * step;
            return std::pair(from, part == parts - 1 ? last : from + step - 1);
        };
        std::vector<std::future<std::optional<ListRows>>> later;
        for (int part = 1; part < parts; ++part)
            later.push_back(std::async(std::launch::async, readPart, path, sql, byName,
                                       std::optional(range(part)), 0));
        std::vector<ListRows> read;
        std::optional<ListRows> head = readPart(path, sql, byName, range(0), 0);
        bool complete = head.has_value();
        if (head)
            read.push_back(std::move(*head));
        for (auto &part : later) {
            std::optional<ListRows> more = part.get();
            complete = complete && more;
            if (more)
                read.push_back(std::move(*more));
        }
        if (!complete)
            return std::nullopt;
        return ListRows::merge(read);
    } catch (...) {
        // Out of memory on a worker: the list is read the usual way.
        return std::nullopt;
    }
}

struct Read {
    QString sql;
    sqlite3 *owner = nullptr;
    sqlite3_int64 changes = 0;
    std::future<std::optional<QList<VariableListRow>>> rows;
    bool waitedFor = false;
};

std::unique_ptr<Read> &running() {
    // Its future waits for the workers when the program ends.
    static std::unique_ptr<Read> read;
    return read;
}

// A write on the program's connection meets the readers' shared lock: it waits for the read to
// end instead of failing as "database is locked".
int waitForReaders(void *, int) {
    Read *read = running().get();
    if (!read || read->waitedFor)
        return 0;
    read->rows.wait();
    read->waitedFor = true;
    return 1;
}

std::unique_ptr<Read> end(platform::Database &db) {
    std::unique_ptr<Read> read = std::move(running());
    if (read && read->owner == db.handle())
        sqlite3_busy_handler(read->owner, nullptr, nullptr);
    return read;
}

}  // namespace

void start(const QString &path, const QString &sql, bool byName, platform::Database &db) {
    end(db);
    if (!db.handle())
        return;
    auto read = std::make_unique<Read>();
    read->sql = sql;
    read->owner = db.handle();
    read->changes = sqlite3_total_changes64(db.handle());
    read->rows =
        std::async(std::launch::async, readAll, QFile::encodeName(path), sql.toUtf8(), byName);
    running() = std::move(read);
    sqlite3_busy_handler(db.handle(), &waitForReaders, nullptr);
}

std::optional<QList<VariableListRow>> take(const QString &sql, platform::Database &db) {
    std::unique_ptr<Read> read = end(db);
    if (!read || read->sql != sql)
        return std::nullopt;
    std::optional<QList<VariableListRow>> rows = read->rows.get();
    if (!db.handle() || db.handle() != read->owner ||
        sqlite3_total_changes64(db.handle()) != read->changes)
        return std::nullopt;
    return rows;
}

void setPartRows(qint64 rows) {
    partRows = rows;
}

}  // namespace ListPrefetch
