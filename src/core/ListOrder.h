#pragma once

#include <QByteArray>
#include <QVariant>

// The order SQLite gives a column with ORDER BY ... ASC under the BINARY collation, so that a
// list read unsorted can be sorted here once: NULL first, then numbers by value, then texts by
// their stored bytes, then blobs by their bytes.
namespace ListOrder {

struct Key {
    int storage = 0;  // 0 NULL, 1 number, 2 text, 3 blob
    double number = 0;
    QByteArray bytes;
};

// The key of one stored value: `stored` as platform::Statement::value() reads it and `bytes` as
// platform::Statement::blob() reads it (a text's bytes as stored, not decoded).
Key keyOf(const QVariant &stored, QByteArray bytes);

// Negative, 0 or positive as SQLite orders the two.
int compare(const Key &a, const Key &b);

}  // namespace ListOrder
