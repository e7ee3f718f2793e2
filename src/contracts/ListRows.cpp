#include "contracts/ListRows.h"

#include <sqlite3.h>

#include <QFile>
#include <QThread>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <algorithm>
#include <atomic>
#include <barrier>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/Contract.h"
#include "platform/Database.h"
#include "platform/StartMemory.h"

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

int ListRows::read(sqlite3_stmt *stmt, const PartnerName &partnerName,
                   const PartnerBytes &partnerBytes) {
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
            const QByteArrayView partner = partnerBytes ? partnerBytes(stmt) : columnText(stmt, 4);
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
    m_order = m_keys.order();
}

QList<VariableListRow> ListRows::take() {
    if (!m_byName)
        return std::move(m_rows);
    std::vector<ListRows> parts;
    parts.push_back(std::move(*this));
    return merge(parts);
}

QList<VariableListRow> ListRows::merge(std::vector<ListRows> &parts) {
    Merge merge(parts, 1);
    merge.fill(0);
    return merge.take();
}

ListRows::Merge::Merge(std::vector<ListRows> &parts, int slices, QList<VariableListRow> rows)
    : m_parts(parts), m_rows(std::move(rows)) {
    const size_t count = parts.size();
    slices = std::max(slices, 1);
    qsizetype total = 0;
    for (ListRows &part : parts) {
        part.sort();
        total += part.m_rows.size();
    }
    m_cuts.assign(size_t(slices + 1) * count, 0);
    auto cut = [this, count](int slice, size_t part) -> qsizetype & {
        return m_cuts[size_t(slice) * count + part];
    };
    for (size_t p = 0; p < count; ++p)
        cut(slices, p) = parts[p].m_rows.size();
    // The slices end at rows sampled evenly from all parts; each ends in each part at the first
    // row that does not come before its end.
    struct Sample {
        size_t part;
        qsizetype at;
    };
    std::vector<Sample> samples;
    if (slices > 1) {
        const qsizetype stride = std::max<qsizetype>(1, total / (qsizetype(slices) * 16));
        for (size_t p = 0; p < count; ++p)
            for (qsizetype at = stride / 2; at < parts[p].m_rows.size(); at += stride)
                samples.push_back({p, at});
        std::sort(samples.begin(), samples.end(), [this](const Sample &a, const Sample &b) {
            return before(a.part, a.at, b.part, b.at);
        });
    }
    for (int s = 1; s < slices && !samples.empty(); ++s) {
        const Sample &end = samples[samples.size() * size_t(s) / size_t(slices)];
        for (size_t p = 0; p < count; ++p) {
            qsizetype low = 0, high = parts[p].m_rows.size();
            while (low < high) {
                const qsizetype mid = low + (high - low) / 2;
                if (before(p, mid, end.part, end.at))
                    low = mid + 1;
                else
                    high = mid;
            }
            cut(s, p) = low;
        }
    }
    m_starts.assign(size_t(slices + 1), 0);
    for (int s = 0; s <= slices; ++s)
        for (size_t p = 0; p < count; ++p)
            m_starts[size_t(s)] += cut(s, p);
    m_rows.resize(total);
}

VariableListRow &ListRows::Merge::row(size_t part, qsizetype at) const {
    ListRows &rows = m_parts[part];
    return rows.m_rows[rows.m_byName ? qsizetype(rows.m_order[size_t(at)]) : at];
}

bool ListRows::Merge::before(size_t a, qsizetype i, size_t b, qsizetype j) const {
    const ListRows &pa = m_parts[a];
    if (pa.m_byName) {
        const ListRows &pb = m_parts[b];
        const int c = ListOrder::Keys::compare(pa.m_keys, pa.m_order[size_t(i)], pb.m_keys,
                                               pb.m_order[size_t(j)]);
        if (c != 0)
            return c < 0;
    }
    // Equal names in table order, the order of the ids.
    return row(a, i).tag < row(b, j).tag;
}

void ListRows::Merge::fill(int slice) {
    const size_t count = m_parts.size();
    std::vector<qsizetype> next(m_cuts.begin() + qsizetype(size_t(slice) * count),
                                m_cuts.begin() + qsizetype(size_t(slice + 1) * count));
    const qsizetype *end = m_cuts.data() + size_t(slice + 1) * count;
    // Written in place: no other slice touches these rows.
    VariableListRow *out = m_rows.data() + m_starts[size_t(slice)];
    while (true) {
        size_t best = count;
        for (size_t p = 0; p < count; ++p)
            if (next[p] < end[p] && (best == count || before(p, next[p], best, next[best])))
                best = p;
        if (best == count)
            break;
        *out++ = std::move(row(best, next[best]++));
    }
}

namespace ListPrefetch {

namespace {

constexpr int MostParts = 8;
constexpr qint64 PartRows = 4000;
qint64 partRows = PartRows;
int mostWorkers = 0;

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
    const qint64 bytes = rows * 160;
    if (platform::StartMemory::held()) {
        // A large block comes from the arena and stays there once freed: one step.
        void *volatile block = std::malloc(size_t(bytes));
        std::free(block);
        return;
    }
    constexpr size_t Block = 96 * 1024;  // below malloc's threshold for blocks of their own
    std::vector<void *> blocks;
    for (qint64 grown = 0; grown < bytes; grown += qint64(Block))
        blocks.push_back(std::malloc(Block));
    for (void *block : blocks)
        std::free(block);
}

bool openReading(const QByteArray &path, Connection &connection) {
    return platform::Database::openHandle(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                          &connection.db) == SQLITE_OK;
}

bool prepare(sqlite3 *db, const QByteArray &sql, Statement &st) {
    return sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st.stmt, nullptr) == SQLITE_OK;
}

// The partner table's names by id, read once instead of joined into every row. The same as the
// join where every id of the table is its row id: then each contract meets one partner at most,
// the one whose id equals its integer partner id. Rows with a partner id of another kind ask
// SQLite's own join, so that its conversions decide.
class PartnerTable {
public:
    explicit PartnerTable(sqlite3 *db) : m_db(db) {}

    bool read() {
        Statement st;
        if (!prepare(m_db, "SELECT rowid, vpartner_id, vpartner_name FROM vpartner ORDER BY rowid",
                     st))
            return false;
        int rc;
        while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
            const qint64 id = sqlite3_column_int64(st.stmt, 0);
            if (sqlite3_column_type(st.stmt, 1) != SQLITE_INTEGER ||
                sqlite3_column_int64(st.stmt, 1) != id)
                return false;
            m_ids.push_back(id);
            m_names.push_back(columnText(st.stmt, 2).toByteArray());
        }
        return rc == SQLITE_DONE &&
               prepare(m_db,
                       "SELECT vpartner.vpartner_name FROM vertrag LEFT JOIN vpartner ON "
                       "vpartner.vpartner_id = vertrag.vpartner_id WHERE vertrag.vID = ?1",
                       m_joined);
    }

    // The name for a row of the unjoined statement: vID in column 0, the partner id in 4.
    QByteArrayView name(sqlite3_stmt *row) {
        switch (sqlite3_column_type(row, 4)) {
            case SQLITE_NULL:
                return {};
            case SQLITE_INTEGER: {
                const qint64 id = sqlite3_column_int64(row, 4);
                // Most tables have no gaps in their ids: the id's place is its distance from
                // the first.
                const quint64 guess = quint64(id) - quint64(m_ids.empty() ? 0 : m_ids.front());
                if (guess < m_ids.size() && m_ids[size_t(guess)] == id)
                    return m_names[size_t(guess)];
                const auto at = std::lower_bound(m_ids.begin(), m_ids.end(), id);
                if (at == m_ids.end() || *at != id)
                    return {};
                return m_names[size_t(at - m_ids.begin())];
            }
            default:
                break;
        }
        sqlite3_reset(m_joined.stmt);
        sqlite3_bind_int64(m_joined.stmt, 1, sqlite3_column_int64(row, 0));
        if (const int rc = sqlite3_step(m_joined.stmt); rc != SQLITE_ROW) {
            m_error = rc;  // a step is never SQLITE_OK
            return {};
        }
        m_joinedName = columnText(m_joined.stmt, 0).toByteArray();
        return m_joinedName;
    }
    bool failed() const { return m_error != SQLITE_OK; }
    // The result code of the lookup that failed.
    int error() const { return m_error; }

private:
    sqlite3 *m_db;
    std::vector<qint64> m_ids;
    std::vector<QByteArray> m_names;
    Statement m_joined;
    QByteArray m_joinedName;
    int m_error = SQLITE_OK;
};

// What one prefetch reads.
struct Job {
    QByteArray path;
    QByteArray sql;
    QByteArray unjoined;
    bool byName = false;
    // Set once nobody waits for the rows any more: the read stops.
    const std::atomic<bool> *dropped = nullptr;
    // Set while the program's connection waits for this read to end before it writes.
    const std::atomic<bool> *ownerWaiting = nullptr;
};

// A reader waits for another program's lock as every connection does, but not for the program's
// own connection while that waits for the read: neither would get on.
int waitUnlessOwnerWaits(void *ownerWaiting, int count) {
    if (static_cast<const std::atomic<bool> *>(ownerWaiting)->load())
        return 0;
    return platform::Database::waitWhileBusy(count) ? 1 : 0;
}

int stopWhenDropped(void *dropped) {
    return static_cast<const std::atomic<bool> *>(dropped)->load() ? 1 : 0;
}

// The error of the statement that ended a read first, whichever worker ran it: the main thread
// reports it instead of reading the same damaged pages again.
class Failure {
public:
    // `code` is the result of a call on `db` that failed; a step that ended as it should is none.
    void note(int code, sqlite3 *db) {
        if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE)
            return;
        const std::lock_guard lock(m_mutex);
        if (m_code != SQLITE_OK)
            return;
        m_code = code;
        m_message = QString::fromUtf8(db && sqlite3_errcode(db) == code ? sqlite3_errmsg(db)
                                                                        : sqlite3_errstr(code));
    }
    int code() const { return m_code; }
    QString message() const { return m_message; }

private:
    std::mutex m_mutex;
    int m_code = SQLITE_OK;
    QString m_message;
};

// What a read gives the main thread: its rows, or the error that ended it (none when it ended
// for another reason).
struct Outcome {
    std::optional<QList<VariableListRow>> rows;
    int error = SQLITE_OK;
    QString message;
};

// One worker's connection and statement: the whole statement, or the rows of a range of ids.
class Reader {
public:
    sqlite3 *handle() const { return m_connection.db; }

    // Opens the connection and begins its transaction: all it reads comes from one snapshot of
    // the file.
    bool connect(const Job &job) {
        if (!openReading(job.path, m_connection))
            return false;
        // A small page cache stays in the processor's caches, its pages used again and again; a
        // large one gets fresh memory for each page read. Each range reads its pages once.
        sqlite3_exec(m_connection.db, "PRAGMA cache_size = -64", nullptr, nullptr, nullptr);
        if (job.dropped)
            sqlite3_progress_handler(m_connection.db, 1000, &stopWhenDropped,
                                     const_cast<std::atomic<bool> *>(job.dropped));
        if (job.ownerWaiting)
            sqlite3_busy_handler(m_connection.db, &waitUnlessOwnerWaits,
                                 const_cast<std::atomic<bool> *>(job.ownerWaiting));
        return sqlite3_exec(m_connection.db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // The lowest and the highest vID; `last` below `first` when there are no contracts.
    bool bounds(qint64 &first, qint64 &last) {
        Statement st;
        // Each bound on its own: SQLite finds a lone min() or max() in the key's b-tree.
        if (!prepare(m_connection.db,
                     "SELECT (SELECT min(vID) FROM vertrag), (SELECT max(vID) FROM vertrag)", st) ||
            sqlite3_step(st.stmt) != SQLITE_ROW)
            return false;
        first = 0;
        last = -1;
        if (sqlite3_column_type(st.stmt, 0) != SQLITE_NULL) {
            first = sqlite3_column_int64(st.stmt, 0);
            last = sqlite3_column_int64(st.stmt, 1);
        }
        return true;
    }

    // The whole statement, or the rows of a range of ids.
    bool prepareRows(const Job &job, bool ranges) {
        // Each range is read in table order, as the whole statement reads it.
        auto inRange = [ranges](const QByteArray &sql) {
            return ranges ? QByteArray("SELECT * FROM (" + sql + ") WHERE vID BETWEEN ?1 AND ?2")
                          : sql;
        };
        if (!job.unjoined.isEmpty()) {
            m_partners.emplace(m_connection.db);
            if (m_partners->read() && prepare(m_connection.db, inRange(job.unjoined), m_st))
                m_names = [this](sqlite3_stmt *row) { return m_partners->name(row); };
            else
                m_partners.reset();
        }
        return m_partners || prepare(m_connection.db, inRange(job.sql), m_st);
    }

    // Appends the rows with a vID from `first` to `last`, or all of them.
    bool read(ListRows &rows, std::optional<std::pair<qint64, qint64>> range = std::nullopt) {
        if (range) {
            sqlite3_reset(m_st.stmt);
            sqlite3_bind_int64(m_st.stmt, 1, range->first);
            sqlite3_bind_int64(m_st.stmt, 2, range->second);
        }
        const int rc = rows.read(m_st.stmt, {}, m_names);
        m_readError = rc != SQLITE_DONE                    ? rc
                      : m_partners && m_partners->failed() ? m_partners->error()
                                                           : SQLITE_OK;
        return m_readError == SQLITE_OK;
    }

    // The result code of the call that failed last: a read's, or else the connection's.
    int error() const {
        return m_readError != SQLITE_OK ? m_readError : sqlite3_errcode(m_connection.db);
    }

private:
    Connection m_connection;
    std::optional<PartnerTable> m_partners;
    Statement m_st;
    ListRows::PartnerBytes m_names;
    int m_readError = SQLITE_OK;
};

// The ids not taken yet, handed out in ranges that shrink as fewer are left: workers that start
// late or read slowly take the small ones at the end, and all of them end at about the same
// time.
class IdRanges {
public:
    // Ranges of `smallest` ids at least, unless fewer are left.
    IdRanges(qint64 first, qint64 last, int workers, qint64 smallest)
        : m_first(first),
          m_empty(last < first),
          // Counted from `first` without a sign: no range that ends at the largest id overflows.
          m_lastOffset(m_empty ? 0 : quint64(last) - quint64(first)),
          m_share(2 * quint64(std::max(workers, 1))),
          m_smallest(quint64(std::max<qint64>(smallest, 1))) {}

    // The size of the first range, the largest.
    qint64 largest() const { return m_empty ? 0 : qint64(sizeAt(0)); }
    std::optional<std::pair<qint64, qint64>> take() {
        quint64 from = m_taken.load();
        quint64 to;
        do {
            if (m_empty || from > m_lastOffset)
                return std::nullopt;
            const quint64 size = sizeAt(from);
            to = m_lastOffset - from < size ? m_lastOffset : from + size - 1;
        } while (!m_taken.compare_exchange_weak(from, to + 1));
        return std::pair(qint64(quint64(m_first) + from), qint64(quint64(m_first) + to));
    }

private:
    quint64 sizeAt(quint64 from) const {
        return std::max(m_smallest, (m_lastOffset - from) / m_share + 1);
    }

    const qint64 m_first;
    const bool m_empty;
    const quint64 m_lastOffset;
    const quint64 m_share;
    const quint64 m_smallest;
    std::atomic<quint64> m_taken = 0;
};

constexpr qint64 SmallestRange = 256;
// The ids may leave gaps: their span only bounds the rows. Memory is made ahead for no more.
constexpr qint64 MostRowsAhead = qint64(1) << 20;

// The rows read by `workers` threads at once, each taking ranges of ids one after the other
// while any are left, then sorting its rows and moving its slice of the merged rows into
// place. The first worker reads with `connected`, the others connect on their own threads. The
// parts stay in `parts`, to be freed after the rows are handed over.
std::optional<QList<VariableListRow>> readParts(const Job &job, std::optional<Reader> &connected,
                                                qint64 first, qint64 last, int workers,
                                                std::vector<ListRows> &parts, Failure &failure) {
    const qint64 span = last - first + 1;
    // One worker reads the statement as it is: it may sort itself.
    const bool ranges = workers > 1;
    // Each range costs a seek and reads a page that the one before also read: a few pages' rows
    // at least, or a part's when parts are smaller.
    IdRanges ids(first, last, workers, std::min(SmallestRange, partRows));
    parts.assign(size_t(workers), ListRows(job.byName));
    std::atomic<bool> failed = false;
    // The result's memory, made by the first worker done while the others still read.
    std::atomic<bool> made = false;
    QList<VariableListRow> result;
    std::optional<ListRows::Merge> merge;
    std::barrier allRead(workers, [&]() noexcept {
        if (failed)
            return;
        try {
            merge.emplace(parts, workers, std::move(result));
        } catch (...) {
            failed = true;
        }
    });
    auto work = [&](int worker) {
        try {
            ListRows &rows = parts[size_t(worker)];
            {
                std::optional<Reader> own;
                std::optional<Reader> &reader = worker == 0 ? connected : own;
                bool readFailed = false;
                if (worker != 0 && !own.emplace().connect(job))
                    readFailed = true;
                else if (!reader->prepareRows(job, ranges))
                    readFailed = true;
                else {
                    const qint64 ahead = std::min(span, MostRowsAhead);
                    const qint64 expected = std::min(ahead, ahead / workers + ids.largest());
                    rows.reserve(qsizetype(expected));
                    growArena(expected);
                    if (!ranges)
                        readFailed = !reader->read(rows);
                    while (ranges && !failed && !readFailed) {
                        const std::optional<std::pair<qint64, qint64>> range = ids.take();
                        if (!range)
                            break;
                        readFailed = !reader->read(rows, range);
                    }
                }
                if (readFailed) {
                    failure.note(reader->error(), reader->handle());
                    failed = true;
                }
                // The snapshot ends with the read.
                reader.reset();
            }
            if (!failed)
                rows.sort();
            // As many rows in each part as in this one, with room to spare.
            if (!failed && !made.exchange(true))
                result.resize(qsizetype(
                    std::min({span, MostRowsAhead, qint64(rows.size()) * (workers + 1)})));
        } catch (...) {
            // Out of memory: the list is read the usual way.
            failed = true;
        }
        allRead.arrive_and_wait();
        if (!failed)
            merge->fill(worker);
    };
    std::vector<std::thread> threads;
    for (int worker = 1; worker < workers; ++worker) {
        try {
            threads.emplace_back(work, worker);
        } catch (...) {
            // No thread for this worker: the others do not wait for it.
            failed = true;
            allRead.arrive_and_drop();
        }
    }
    work(0);
    for (std::thread &thread : threads)
        thread.join();
    if (failed)
        return std::nullopt;
    return merge->take();
}

std::optional<QList<VariableListRow>> readAll(const Job &job, std::vector<ListRows> &parts,
                                              Failure &failure) {
    // The first worker's connection finds the range of ids in the snapshot it reads, before the
    // others are started.
    std::optional<Reader> connected;
    qint64 first = 0, last = -1;
    if (!connected.emplace().connect(job) || !connected->bounds(first, last)) {
        failure.note(connected->error(), connected->handle());
        return std::nullopt;
    }
    // Ranges in table order make the whole only for a statement that sorts nothing itself.
    const bool sorted = job.sql.toUpper().contains("ORDER BY");
    const qint64 wanted = std::min<qint64>(
        {(last - first + 1) / std::max<qint64>(partRows, 1),
         mostWorkers > 0 ? mostWorkers : QThread::idealThreadCount() - 1, MostParts});
    return readParts(job, connected, first, last, sorted ? 1 : int(std::max<qint64>(wanted, 1)),
                     parts, failure);
}

struct Read {
    QString sql;
    sqlite3 *owner = nullptr;
    sqlite3_int64 changes = 0;
    std::atomic<bool> dropped = false;
    std::atomic<bool> ownerWaiting = false;
    std::future<Outcome> rows;
    std::thread reader;
    bool waitedFor = false;

    ~Read() {
        dropped = true;
        if (reader.joinable())
            reader.join();
    }
};

std::unique_ptr<Read> &running() {
    // Joined when the program ends.
    static std::unique_ptr<Read> read;
    return read;
}

// A read whose rows were taken, still freeing its parts.
std::unique_ptr<Read> &spent() {
    static std::unique_ptr<Read> read;
    return read;
}

// A write on the program's connection meets the readers' shared lock: it waits for the read to
// end instead of failing as "database is locked", then for another program's lock as usual.
int waitForReaders(void *, int count) {
    Read *read = running().get();
    if (!read || read->waitedFor)
        return platform::Database::waitWhileBusy(count) ? 1 : 0;
    read->ownerWaiting = true;
    read->rows.wait();
    read->waitedFor = true;
    return 1;
}

std::unique_ptr<Read> end(platform::Database &db) {
    std::unique_ptr<Read> read = std::move(running());
    if (read && read->owner == db.handle())
        platform::Database::restoreBusyWait(read->owner);
    return read;
}

}  // namespace

void start(const QString &path, const QString &sql, bool byName, platform::Database &db,
           const QString &unjoined) {
    end(db);
    spent().reset();
    if (!db.handle())
        return;
    auto read = std::make_unique<Read>();
    read->sql = sql;
    read->owner = db.handle();
    read->changes = sqlite3_total_changes64(db.handle());
    std::promise<Outcome> rows;
    read->rows = rows.get_future();
    Job job{.path = QFile::encodeName(path),
            .sql = sql.toUtf8(),
            .unjoined = unjoined.toUtf8(),
            .byName = byName,
            .dropped = &read->dropped,
            .ownerWaiting = &read->ownerWaiting};
    try {
        read->reader = std::thread([job = std::move(job), rows = std::move(rows)]() mutable {
            std::vector<ListRows> parts;
            Failure failure;
            Outcome outcome;
            try {
                outcome.rows = readAll(job, parts, failure);
            } catch (...) {
                // Out of memory: the list is read the usual way.
                outcome.rows.reset();
            }
            if (!outcome.rows) {
                outcome.error = failure.code();
                outcome.message = failure.message();
            }
            // The rows first; the parts are freed while they are shown.
            rows.set_value(std::move(outcome));
        });
    } catch (...) {
        // No thread: the list is read the usual way.
        return;
    }
    running() = std::move(read);
    sqlite3_busy_handler(db.handle(), &waitForReaders, nullptr);
}

std::optional<QList<VariableListRow>> take(const QString &sql, platform::Database &db) {
    std::unique_ptr<Read> read = end(db);
    if (!read || read->sql != sql)
        return std::nullopt;
    Outcome outcome = read->rows.get();
    const bool changed = !db.handle() || db.handle() != read->owner ||
                         sqlite3_total_changes64(db.handle()) != read->changes;
    spent() = std::move(read);
    if (changed)
        return std::nullopt;
    if (outcome.error != SQLITE_OK)
        db.setError(outcome.error, outcome.message);
    return std::move(outcome.rows);
}

void setPartRows(qint64 rows) {
    partRows = rows > 0 ? rows : PartRows;
}

void setMostWorkers(int workers) {
    mostWorkers = workers;
}

}  // namespace ListPrefetch
