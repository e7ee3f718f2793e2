/*
 * Wraps an SQLite connection and its prepared statements for Qt types. Database opens the file,
 * compiles SQL and keeps the code and message of the latest noted result; Statement binds values,
 * steps through rows and reports back to the Database that made it. A statement holds a plain
 * pointer to that Database, which must not be destroyed while the statement is still being bound
 * or run. Failures are stored rather than thrown, so callers look at return values and the error
 * state.
 */
#include "platform/Database.h"

#include <sqlite3.h>
#include <QFile>
#include <QStringEncoder>
#include <cstdlib>

namespace platform {

namespace {
// SQLite counts every allocation under one lock of the whole process unless it is told, before
// its first use, that nobody asks for the count (nothing here does). The contract list's readers
// open their connections and read the schema at the same moment, and waited for each other.
[[maybe_unused]] const bool allocationsUncounted =
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;

bool isSuccess(int rc) {
    return rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// The text as UTF-8 in a buffer of its own that SQLite takes over and frees: one allocation
// per text instead of a converted copy and SQLite's copy of it. Text with a broken surrogate
// pair goes the way of QString::toUtf8, which writes "?" for it.
int bindText(sqlite3_stmt *stmt, int index, const QString &text) {
    QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    // The extra byte keeps the size above zero, as malloc(0) may return null and would look like a
    // lack of memory.
    char *utf8 = static_cast<char *>(std::malloc(size_t(encoder.requiredSpace(text.size())) + 1));
    if (!utf8)
        return SQLITE_NOMEM;
    const char *end = encoder.appendToBuffer(utf8, text);
    if (encoder.hasError()) {
        std::free(utf8);
        const QByteArray bytes = text.toUtf8();
        return sqlite3_bind_text(stmt, index, bytes.constData(), int(bytes.size()),
                                 SQLITE_TRANSIENT);
    }
    // SQLite frees the buffer also when the bind fails.
    return sqlite3_bind_text64(stmt, index, utf8, sqlite3_uint64(end - utf8), std::free,
                               SQLITE_UTF8);
}
}  // namespace

Statement::Statement(Statement &&other) noexcept : m_db(other.m_db), m_stmt(other.m_stmt) {
    // The source gives up its handle, so the statement is finalized only once.
    other.m_stmt = nullptr;
}

Statement &Statement::operator=(Statement &&other) noexcept {
    if (this != &other) {
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        m_db = other.m_db;
        m_stmt = other.m_stmt;
        other.m_stmt = nullptr;
    }
    return *this;
}

Statement::~Statement() {
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

// Parameter indexes start at 1, while columns start at 0. Only failures are noted, so a good bind
// after a bad one does not hide it and the caller can test once after the last bind.
Statement &Statement::bind(int index, const QVariant &value) {
    if (!m_stmt)
        return *this;
    int rc = SQLITE_OK;
    // In Qt 6 a null QString or QByteArray inside a variant does not make the variant null, so it
    // is stored as empty text or an empty blob, not as NULL.
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(m_stmt, index, value.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Long:
            case QMetaType::ULong:
            case QMetaType::Short:
            case QMetaType::UShort:
                rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
                break;
            case QMetaType::QByteArray:
                return bindBlob(index, value.toByteArray());
            case QMetaType::QString:
                rc = bindText(m_stmt, index, *static_cast<const QString *>(value.constData()));
                break;
            default:
                rc = bindText(m_stmt, index, value.toString());
        }
    }
    if (rc != SQLITE_OK && m_db)
        m_db->noteResult(rc);
    return *this;
}

Statement &Statement::bindBlob(int index, const QByteArray &value) {
    if (!m_stmt)
        return *this;
    // An empty blob is still a blob, not NULL.
    static const char empty = 0;
    // SQLite binds NULL for a null data pointer, so an empty value gets the address of a real byte
    // with length 0. SQLITE_TRANSIENT makes SQLite copy the bytes.
    const int rc = sqlite3_bind_blob(m_stmt, index, value.isEmpty() ? &empty : value.constData(),
                                     int(value.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK && m_db)
        m_db->noteResult(rc);
    return *this;
}

Statement &Statement::bindAll(const QVariantList &values) {
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
    return *this;
}

// False means either no more rows or an error; the Database's error state tells them apart, since
// SQLITE_DONE clears it.
bool Statement::step() {
    if (!m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (m_db)
        m_db->noteResult(rc);
    return rc == SQLITE_ROW;
}

bool Statement::exec() {
    if (!m_stmt)
        return false;
    int rc;
    do {
        rc = sqlite3_step(m_stmt);
    } while (rc == SQLITE_ROW);
    if (m_db)
        m_db->noteResult(rc);
    return rc == SQLITE_DONE;
}

void Statement::reset() {
    if (!m_stmt)
        return;
    sqlite3_reset(m_stmt);
    // sqlite3_reset keeps the bound values; without this, a parameter left unbound on the next run
    // would reuse its old value instead of being NULL.
    sqlite3_clear_bindings(m_stmt);
}

// Lets the statement run again with the values already bound.
void Statement::rewind() {
    if (m_stmt)
        sqlite3_reset(m_stmt);
}

int Statement::columnCount() const {
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString Statement::columnName(int column) const {
    return m_stmt ? QString::fromUtf8(sqlite3_column_name(m_stmt, column)) : QString();
}

// The -1 for a missing name can be passed on to the cell readers, which take a negative column as
// NULL, 0 or empty. Among duplicate names the first wins.
int Statement::columnIndex(const QString &name) const {
    const int n = columnCount();
    for (int i = 0; i < n; ++i) {
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool Statement::isNull(int column) const {
    return !m_stmt || column < 0 || sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

// One library call less per cell than asking for the type first: the column readers give
// NULL as a null pointer or 0.
QString Statement::text(int column) const {
    if (!m_stmt || column < 0)
        return QString();
    // The text is fetched before its byte count, because the fetch may convert the value to UTF-8
    // and so change the length. fromUtf8 copies, so the string outlives the next step.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    if (!data)
        return QString();
    return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
}

qint64 Statement::int64(int column) const {
    return !m_stmt || column < 0 ? 0 : sqlite3_column_int64(m_stmt, column);
}

double Statement::real(int column) const {
    return !m_stmt || column < 0 ? 0.0 : sqlite3_column_double(m_stmt, column);
}

QByteArray Statement::blob(int column) const {
    if (isNull(column))
        return QByteArray();
    const void *data = sqlite3_column_blob(m_stmt, column);
    const int size = sqlite3_column_bytes(m_stmt, column);
    return QByteArray(static_cast<const char *>(data), size);
}

QVariant Statement::value(int column) const {
    if (isNull(column))
        return QVariant();
    switch (sqlite3_column_type(m_stmt, column)) {
        case SQLITE_INTEGER:
            return QVariant(int64(column));
        case SQLITE_FLOAT:
            return QVariant(real(column));
        case SQLITE_BLOB:
            return QVariant(blob(column));
        default:
            return QVariant(text(column));
    }
}

Database::~Database() {
    close();
}

bool Database::connect(bool create) {
    return open(SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0));
}

bool Database::connectReadOnly() {
    return open(SQLITE_OPEN_READONLY);
}

bool Database::open(int flags) {
    // An open connection is kept as it is, whatever flags are asked for, so changing to read-only
    // needs a close first.
    if (m_db) {
        clearError();
        return true;
    }
    if (m_path.isEmpty()) {
        setError(SQLITE_CANTOPEN, QStringLiteral("No database file"));
        return false;
    }
    // A connection never leaves the thread that opened it, so SQLite need not lock it on every
    // call (a column read costs two library calls).
    flags |= SQLITE_OPEN_NOMUTEX;
    sqlite3 *db = nullptr;
    int rc = openHandle(QFile::encodeName(m_path), flags, &db);
    if (rc != SQLITE_OK) {
        // On failure SQLite may still hand back a handle that holds the message, which has to be
        // read before the close that frees it.
        setError(
            rc, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_close(db);
        return false;
    }
    // sqlite3_open_v2 reads nothing; probe so that a file that is no database fails here.
    rc = sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        setError(rc, QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_close(db);
        return false;
    }
    sqlite3_extended_result_codes(db, 0);
    m_db = db;
    clearError();
    return true;
}

void Database::close() {
    if (m_db) {
        // The _v2 form succeeds even with statements still open: SQLite keeps the connection until
        // the last of them is finalized.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

int Database::openHandle(const QByteArray &path, int flags, sqlite3 **db) {
    const int rc = sqlite3_open_v2(path.constData(), db, flags, nullptr);
    // The wait is set before the probe in open, which already reads the file and may meet a lock.
    if (rc == SQLITE_OK)
        restoreBusyWait(*db);
    return rc;
}

void Database::restoreBusyWait(sqlite3 *db) {
    // Another program (a sync or backup tool, a second shell) may hold the file for a moment.
    sqlite3_busy_timeout(db, BusyTimeoutMs);
}

// Sleeps 20 ms and asks for another try until count reaches BusyTimeoutMs / 20, so the sleeps add
// up to about BusyTimeoutMs. A limit of 1000 ms, say, would allow counts 0 to 49.
bool Database::waitWhileBusy(int count) {
    constexpr int Step = 20;
    if (count < 0 || count >= BusyTimeoutMs / Step)
        return false;
    sqlite3_sleep(Step);
    return true;
}

void Database::setBusyTimeout(int ms) {
    if (m_db)
        sqlite3_busy_timeout(m_db, ms);
}

bool Database::isReadOnly() const {
    // SQLite answers -1 for an unknown database name, so only 1 counts. A file opened for writing
    // can still come out read-only when the system denies writing.
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

Statement Database::prepare(const QString &sql) {
    if (!m_db) {
        setError(SQLITE_MISUSE, QStringLiteral("Database is not open"));
        return Statement();
    }
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    // Only the first statement in the text is compiled; anything after it is ignored.
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, nullptr);
    noteResult(rc);
    if (rc != SQLITE_OK)
        return Statement();
    return Statement(this, stmt);
}

bool Database::execute(const QString &sql, const QVariantList &values) {
    Statement st = prepare(sql);
    if (!st.isValid())
        return false;
    st.bindAll(values);
    // A successful prepare left the error clear, so an error here comes from a bind, for instance
    // more values than placeholders. The SQL is then not run.
    if (hasError())
        return false;
    return st.exec();
}

QVariant Database::scalar(const QString &sql, const QVariantList &values) {
    Statement st = prepare(sql);
    if (!st.isValid())
        return QVariant();
    st.bindAll(values);
    if (hasError())
        return QVariant();
    // A null result can mean no row, a stored NULL or an error; only the error state sets the last
    // apart.
    return st.step() ? st.value(0) : QVariant();
}

bool Database::inTransaction() const {
    return m_db && !sqlite3_get_autocommit(m_db);
}

void Database::commit() {
    // COMMIT outside a transaction is an error in SQLite, so it is sent only while one is open;
    // otherwise the call counts as a success.
    if (inTransaction())
        execute(QStringLiteral("COMMIT"));
    else
        clearError();
}

QStringList Database::columnNames(const QString &table) {
    QStringList names;
    Statement st = prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)));
    while (st.step())
        names << st.text(1);
    return names;
}

bool Database::tableExists(const QString &table) {
    Statement st = prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE name = ?"));
    st.bind(1, table);
    while (st.step()) {
        if (st.text(0) == table)
            return true;
    }
    return false;
}

qint64 Database::lastInsertRowId() const {
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int Database::changes() const {
    return m_db ? sqlite3_changes(m_db) : 0;
}

void Database::noteResult(int rc) {
    if (isSuccess(rc)) {
        clearError();
    } else {
        // The message is copied at once, since the next call on the connection can replace it.
        setError(rc, m_db ? QString::fromUtf8(sqlite3_errmsg(m_db))
                          : QString::fromUtf8(sqlite3_errstr(rc)));
    }
}

void Database::setError(int code, const QString &message) {
    m_errorCode = code;
    m_errorMessage = message;
}

// Doubling inner quotes keeps the name a single identifier: a"b becomes "a""b".
QString quoteIdentifier(const QString &name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace platform
