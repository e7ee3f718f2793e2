#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class Database;

// One prepared statement. Values are bound by position (1-based); QVariant types map to SQLite
// types: null, integers, bool (1/0), double, QByteArray (blob), everything else as UTF-8 text.
class Statement {
public:
    Statement() = default;
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement();

    bool isValid() const { return m_stmt != nullptr; }

    Statement &bind(int index, const QVariant &value);
    Statement &bindBlob(int index, const QByteArray &value);
    Statement &bindAll(const QVariantList &values);

    // Runs one step; true while a row is available. Errors land on the connection.
    bool step();
    // Steps to the end, true when no error occurred.
    bool exec();
    // Back to the first row, its bound values cleared.
    void reset();
    // Back to the first row, its bound values kept: for a caller that binds every one anew.
    void rewind();

    int columnCount() const;
    QString columnName(int column) const;
    int columnIndex(const QString &name) const;  // -1 when missing
    bool isNull(int column) const;
    QString text(int column) const;  // NULL reads as ""
    qint64 int64(int column) const;
    double real(int column) const;
    QByteArray blob(int column) const;
    QVariant value(int column) const;

    QString text(const QString &column) const { return text(columnIndex(column)); }

    // For readers that take a row's columns straight from SQLite.
    sqlite3_stmt *handle() const { return m_stmt; }

private:
    friend class Database;
    Statement(Database *db, sqlite3_stmt *stmt) : m_db(db), m_stmt(stmt) {}
    Database *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
};

// The connection. Keeps the error code and message of the last statement: 0 after success
// (SQLITE_ROW and SQLITE_DONE count as success).
class Database {
public:
    // How long a statement waits for a lock that another connection holds before it fails as
    // busy: longer than a sync or backup tool holds the file.
    static constexpr int BusyTimeoutMs = 5000;

    Database() = default;
    explicit Database(const QString &path) : m_path(path) {}
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    void setDatabaseFile(const QString &path) { m_path = path; }
    QString databaseFile() const { return m_path; }

    // Opens the file; succeeds at once when already open. With create, a missing file is made.
    bool connect(bool create = false);
    // Opens the file for reading only: a worker's own connection beside the main thread's.
    bool connectReadOnly();
    void close();
    bool isOpen() const { return m_db != nullptr; }
    // True when the open file cannot be written (SQLite fell back to reading only).
    bool isReadOnly() const;

    Statement prepare(const QString &sql);
    // Runs a statement that returns no rows. Values are bound in order.
    bool execute(const QString &sql, const QVariantList &values = {});
    // Runs a query and returns the first column of the first row (invalid when none).
    QVariant scalar(const QString &sql, const QVariantList &values = {});

    // No-op in autocommit mode; commits an open transaction otherwise.
    void commit();
    // True while a transaction is open (the connection is not in autocommit mode).
    bool inTransaction() const;

    QStringList columnNames(const QString &table);
    bool tableExists(const QString &table);

    int errorCode() const { return m_errorCode; }
    QString errorMessage() const { return m_errorMessage; }
    bool hasError() const { return m_errorCode != 0; }
    qint64 lastInsertRowId() const;
    int changes() const;

    sqlite3 *handle() const { return m_db; }

    // How long this connection waits for another's lock; 0 fails at once (a probe).
    void setBusyTimeout(int ms);

    // Opens a connection of one's own to a file with the busy wait every connection of the
    // program has; SQLite's result code.
    static int openHandle(const QByteArray &path, int flags, sqlite3 **db);
    // Gives a connection whose busy handler was replaced the usual wait again.
    static void restoreBusyWait(sqlite3 *db);
    // For a busy handler of one's own: sleeps before the retry number `count` (0 and up) and
    // answers whether to retry, so that it waits as long as the usual wait in all.
    static bool waitWhileBusy(int count);

    // Records the outcome of an sqlite call made on this connection.
    void noteResult(int rc);
    void setError(int code, const QString &message);
    void clearError() { setError(0, {}); }

private:
    bool open(int flags);

    QString m_path;
    sqlite3 *m_db = nullptr;
    int m_errorCode = 0;
    QString m_errorMessage;
};

// Quotes an SQL identifier: the name in double quotes, inner quotes doubled.
QString quoteIdentifier(const QString &name);

}  // namespace platform
