#include "core/ListOrder.h"

#include <sqlite3.h>

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <numeric>

namespace ListOrder {

void Keys::appendBytes(Key &key, QByteArrayView bytes) {
    key.offset = m_bytes.size();
    key.size = int(bytes.size());
    m_bytes.append(bytes);
    char head[16] = {};
    std::memcpy(head, bytes.data(), size_t(std::min<qsizetype>(bytes.size(), 16)));
    key.head[0] = qFromBigEndian<quint64>(head);
    key.head[1] = qFromBigEndian<quint64>(head + 8);
}

void Keys::append(const QVariant &stored, QByteArrayView bytes) {
    Key key;
    switch (stored.typeId()) {
        case QMetaType::UnknownType:
            break;
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::Double:
            key.storage = 1;
            key.number = stored.toDouble();
            break;
        default:
            key.storage = stored.typeId() == QMetaType::QByteArray ? 3 : 2;
            appendBytes(key, bytes);
            break;
    }
    m_keys.push_back(key);
}

void Keys::append(int type, double number, QByteArrayView bytes) {
    Key key;
    switch (type) {
        case SQLITE_NULL:
            break;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            key.storage = 1;
            key.number = number;
            break;
        default:
            key.storage = type == SQLITE_BLOB ? 3 : 2;
            appendBytes(key, bytes);
            break;
    }
    m_keys.push_back(key);
}

void Keys::reserve(qsizetype rows, qsizetype bytes) {
    m_keys.reserve(size_t(rows));
    m_bytes.reserve(bytes);
}

int Keys::compare(const Key &a, const char *aBytes, const Key &b, const char *bBytes) {
    if (a.storage != b.storage)
        return a.storage - b.storage;
    if (a.storage == 1)
        return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
    // Unsigned big-endian words order as their bytes do.
    for (int word = 0; word < 2; ++word)
        if (a.head[word] != b.head[word])
            return a.head[word] < b.head[word] ? -1 : 1;
    // Equal heads: the shorter key's bytes all match; a padding zero against a stored zero byte
    // is left to the lengths.
    const int n = std::min(a.size, b.size);
    if (n > 16) {
        const int c = std::memcmp(aBytes + a.offset + 16, bBytes + b.offset + 16, size_t(n - 16));
        if (c)
            return c;
    }
    return a.size - b.size;
}

int Keys::compare(const Keys &a, int i, const Keys &b, int j) {
    return compare(a.m_keys[size_t(i)], a.m_bytes.constData(), b.m_keys[size_t(j)],
                   b.m_bytes.constData());
}

std::vector<int> Keys::order() const {
    std::vector<int> rows(m_keys.size());
    std::iota(rows.begin(), rows.end(), 0);
    const char *bytes = m_bytes.constData();
    // Equal keys keep their order: the index decides.
    std::sort(rows.begin(), rows.end(), [this, bytes](int a, int b) {
        const int c = compare(m_keys[size_t(a)], bytes, m_keys[size_t(b)], bytes);
        return c < 0 || (c == 0 && a < b);
    });
    return rows;
}

void Keys::reorder(const std::vector<int> &order) {
    std::vector<Key> sorted;
    sorted.reserve(order.size());
    for (int row : order)
        sorted.push_back(m_keys[size_t(row)]);
    m_keys = std::move(sorted);
}

}  // namespace ListOrder
