/*
 * Reads and changes the categories through the connection held in Module1::MyDB. Each call fetches
 * that pointer afresh and treats null like a failed statement. Failed reads and inserts give an
 * empty optional, so an empty table or a count of 0 stays distinct from an error.
 */
#include "core/KategorieStore.h"

#include "core/Module1.h"
#include "platform/Database.h"

namespace KategorieStore {

namespace {
platform::Database *database() {
    return Module1::MyDB.get();
}
}  // namespace

std::optional<QList<Row>> load() {
    platform::Database *db = database();
    if (!db)
        return std::nullopt;
    platform::Statement st = db->prepare(QStringLiteral("SELECT * FROM kategorie ORDER BY kat_name"));
    if (!st.isValid())
        return std::nullopt;
    // SELECT * leaves the column order to the table, so positions are looked up by name.
    const int idColumn = st.columnIndex(QStringLiteral("kat_id"));
    const int nameColumn = st.columnIndex(QStringLiteral("kat_name"));
    QList<Row> rows;
    while (st.step()) {
        if (st.text(idColumn).isEmpty())
            continue;
        rows.append({st.int64(idColumn), st.text(nameColumn)});
    }
    // The loop also ends when a step fails; without this check a partly read list would pass as
    // complete.
    if (db->hasError())
        return std::nullopt;
    return rows;
}

std::optional<qint64> insert(const QString &name) {
    platform::Database *db = database();
    if (!db || !db->execute(QStringLiteral("INSERT INTO kategorie (kat_name) VALUES (?)"), {name}))
        return std::nullopt;
    // Read at once, as a later insert on this connection would replace the id.
    return db->lastInsertRowId();
}

bool rename(qint64 id, const QString &name) {
    platform::Database *db = database();
    return db && db->execute(QStringLiteral("UPDATE kategorie SET kat_name = ? WHERE kat_id = ?"),
                             {name, id});
}

bool remove(qint64 id) {
    platform::Database *db = database();
    return db && db->execute(QStringLiteral("DELETE FROM kategorie WHERE kat_id = ?"), {id});
}

std::optional<qint64> contractCount(qint64 id) {
    platform::Database *db = database();
    if (!db)
        return std::nullopt;
    platform::Statement st = db->prepare(
        QStringLiteral("SELECT COUNT(kategorie_id) AS anzahl FROM vertrag WHERE kategorie_id = ?"));
    if (!st.isValid())
        return std::nullopt;
    st.bind(1, id);
    // COUNT yields one row even when nothing matches, holding 0, so no row means failure.
    if (!st.step())
        return std::nullopt;
    return st.int64(0);
}

}  // namespace KategorieStore
