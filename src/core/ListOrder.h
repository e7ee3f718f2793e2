#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QVariant>
#include <vector>

// The order SQLite gives a column with ORDER BY ... ASC under the BINARY collation, so that a
// list read unsorted can be sorted here once: NULL first, then numbers by value, then texts by
// their stored bytes, then blobs by their bytes; equal values keep the order they came in.
namespace ListOrder {

// The sort keys of one column, row by row. The bytes of all rows share one buffer, so that a
// long list costs no allocation per row.
class Keys {
public:
    // `stored` as platform::Statement::value() reads the column, `bytes` as
    // platform::Statement::blob() reads it (a text's bytes as stored, not decoded).
    void append(const QVariant &stored, QByteArrayView bytes);
    // The same from SQLite's own reading: `type` a fundamental datatype code (SQLITE_INTEGER ..
    // SQLITE_NULL), `number` the value of a number, `bytes` the stored bytes of a text or blob.
    void append(int type, double number, QByteArrayView bytes);
    void reserve(qsizetype rows);
    int size() const { return int(m_keys.size()); }
    // Row indices 0..size()-1 in the column's order.
    std::vector<int> order() const;
    // Key i of a against key j of b: below, equal to or above 0.
    static int compare(const Keys &a, int i, const Keys &b, int j);

private:
    struct Key {
        // The first 16 bytes, big-endian and padded with zeros (most keys differ in them), or a
        // number as bits that order as its value.
        quint64 head[2] = {0, 0};
        qsizetype tail = 0;  // where the bytes after the first 16 start in m_tails
        int size = 0;
        int storage = 0;  // 0 NULL, 1 number, 2 text, 3 blob
    };
    void appendNumber(double number);
    void appendBytes(int storage, QByteArrayView bytes);
    static int compare(const Key &a, const char *aTails, const Key &b, const char *bTails);
    std::vector<Key> m_keys;
    QByteArray m_tails;
};

}  // namespace ListOrder
