#pragma once

#include <sqlite3.h>

#include <QString>
#include <QStringList>

namespace testsupport {

// Records the statements run on one connection while it lives, as their SQL was written.
class StatementLog {
public:
    explicit StatementLog(sqlite3 *db) : m_db(db) {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementLog::note, this);
    }
    ~StatementLog() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    StatementLog(const StatementLog &) = delete;
    StatementLog &operator=(const StatementLog &) = delete;

    QStringList statements;

    // How many of the statements contain the text (letter case ignored).
    int count(const QString &text) const {
        int n = 0;
        for (const QString &sql : statements)
            n += sql.contains(text, Qt::CaseInsensitive) ? 1 : 0;
        return n;
    }

private:
    static int note(unsigned, void *self, void *, void *sql) {
        static_cast<StatementLog *>(self)->statements << QString::fromUtf8(
            static_cast<const char *>(sql));
        return 0;
    }
    sqlite3 *m_db;
};

}  // namespace testsupport
