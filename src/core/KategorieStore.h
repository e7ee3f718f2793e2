#pragma once

#include <QList>
#include <QString>
#include <optional>

// The statements on table kategorie: every value bound, every statement checks its own result.
// After a failure the connection keeps the database's error code and message.
namespace KategorieStore {

struct Row {
    qint64 id = 0;
    QString name;
};

// Every category by name, in the database's byte order; rows with an empty id are left out.
// Nothing when the query yields no result.
std::optional<QList<Row>> load();
// Inserts a category; its own row id, or nothing when the insert failed.
std::optional<qint64> insert(const QString &name);
// Gives the category its new name; false when the update failed.
bool rename(qint64 id, const QString &name);
// Deletes the category; false when the delete failed.
bool remove(qint64 id);
// How many contracts (inactive ones included) file under the category; nothing when the count
// could not be read.
std::optional<qint64> contractCount(qint64 id);

}  // namespace KategorieStore
