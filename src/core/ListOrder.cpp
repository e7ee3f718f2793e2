#include "core/ListOrder.h"

#include <sqlite3.h>

#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace ListOrder {

void Keys::appendNumber(double number) {
    Key key;
    key.storage = 1;
    // -0.0 equals 0.0 and must not sort apart from it.
    if (number == 0)
        number = 0;
    quint64 bits = 0;
    std::memcpy(&bits, &number, sizeof bits);
    // Negative numbers with all bits flipped, the others with the sign bit set: the unsigned
    // order of the bits is then the order of the values.
    constexpr quint64 Sign = quint64(1) << 63;
    key.head[0] = (bits & Sign) ? ~bits : bits | Sign;
    m_keys.push_back(key);
}

void Keys::appendBytes(int storage, QByteArrayView bytes) {
    Key key;
    key.storage = storage;
    key.size = int(bytes.size());
    char head[16] = {};
    std::memcpy(head, bytes.data(), size_t(std::min<qsizetype>(bytes.size(), 16)));
    key.head[0] = qFromBigEndian<quint64>(head);
    key.head[1] = qFromBigEndian<quint64>(head + 8);
    if (bytes.size() > 16) {
        key.tail = m_tails.size();
        m_tails.append(bytes.data() + 16, bytes.size() - 16);
    }
    m_keys.push_back(key);
}

void Keys::append(const QVariant &stored, QByteArrayView bytes) {
    switch (stored.typeId()) {
        case QMetaType::UnknownType:
            m_keys.push_back(Key());
            break;
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::Double:
            appendNumber(stored.toDouble());
            break;
        default:
            appendBytes(stored.typeId() == QMetaType::QByteArray ? 3 : 2, bytes);
            break;
    }
}

void Keys::append(int type, double number, QByteArrayView bytes) {
    switch (type) {
        case SQLITE_NULL:
            m_keys.push_back(Key());
            break;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            appendNumber(number);
            break;
        default:
            appendBytes(type == SQLITE_BLOB ? 3 : 2, bytes);
            break;
    }
}

void Keys::reserve(qsizetype rows) {
    m_keys.reserve(size_t(rows));
    m_tails.reserve(rows * 8);
}

int Keys::compare(const Key &a, const char *aTails, const Key &b, const char *bTails) {
    if (a.storage != b.storage)
        return a.storage - b.storage;
    // Unsigned big-endian words order as their bytes do.
    for (int word = 0; word < 2; ++word)
        if (a.head[word] != b.head[word])
            return a.head[word] < b.head[word] ? -1 : 1;
    // Equal heads: the shorter key's bytes all match; a padding zero against a stored zero byte
    // is left to the lengths.
    const int n = std::min(a.size, b.size);
    if (n > 16) {
        const int c = std::memcmp(aTails + a.tail, bTails + b.tail, size_t(n - 16));
        if (c)
            return c;
    }
    return a.size < b.size ? -1 : a.size > b.size ? 1 : 0;
}

int Keys::compare(const Keys &a, int i, const Keys &b, int j) {
    return compare(a.m_keys[size_t(i)], a.m_tails.constData(), b.m_keys[size_t(j)],
                   b.m_tails.constData());
}

std::vector<int> Keys::order() const {
    // A stable radix sort on the storage class and the 16 head bytes, least significant byte
    // first, then the rest of the keys whose heads tie: no comparison for most rows.
    struct Record {
        quint64 head[2];
        quint32 row;
        quint32 storage;
    };
    // Digit d: byte d of the second head word for d < 8, of the first for d < 16, then the
    // storage class; the least significant first.
    constexpr int Digits = 17;
    auto digit = [](const Record &r, int d) -> unsigned {
        if (d < 8)
            return unsigned(r.head[1] >> (8 * d)) & 0xFF;
        if (d < 16)
            return unsigned(r.head[0] >> (8 * (d - 8))) & 0xFF;
        return r.storage;
    };
    const size_t n = m_keys.size();
    std::vector<Record> records(n), spare(n);
    std::vector<std::array<quint32, 256>> counts(Digits);
    for (size_t i = 0; i < n; ++i) {
        const Key &key = m_keys[i];
        records[i] = {{key.head[0], key.head[1]}, quint32(i), quint32(key.storage)};
        const quint64 low = key.head[1], high = key.head[0];
        for (int b = 0; b < 8; ++b) {
            ++counts[size_t(b)][unsigned(low >> (8 * b)) & 0xFF];
            ++counts[size_t(b + 8)][unsigned(high >> (8 * b)) & 0xFF];
        }
        ++counts[16][unsigned(key.storage)];
    }
    for (int d = 0; d < Digits && n > 1; ++d) {
        std::array<quint32, 256> &at = counts[size_t(d)];
        // A byte that all keys share moves nothing.
        if (at[digit(records[0], d)] == n)
            continue;
        quint32 sum = 0;
        for (quint32 &count : at)
            sum += std::exchange(count, sum);
        if (d < 8) {
            for (const Record &r : records)
                spare[at[unsigned(r.head[1] >> (8 * d)) & 0xFF]++] = r;
        } else if (d < 16) {
            for (const Record &r : records)
                spare[at[unsigned(r.head[0] >> (8 * (d - 8))) & 0xFF]++] = r;
        } else {
            for (const Record &r : records)
                spare[at[r.storage]++] = r;
        }
        records.swap(spare);
    }
    const char *tails = m_tails.constData();
    auto sameHead = [](const Record &a, const Record &b) {
        return a.storage == b.storage && a.head[0] == b.head[0] && a.head[1] == b.head[1];
    };
    for (size_t start = 0; start < n;) {
        size_t end = start + 1;
        while (end < n && sameHead(records[start], records[end]))
            ++end;
        if (end - start > 1 && records[start].storage >= 2)
            std::stable_sort(records.begin() + qsizetype(start), records.begin() + qsizetype(end),
                             [this, tails](const Record &a, const Record &b) {
                                 return compare(m_keys[a.row], tails, m_keys[b.row], tails) < 0;
                             });
        start = end;
    }
    std::vector<int> rows(n);
    for (size_t i = 0; i < n; ++i)
        rows[i] = int(records[i].row);
    return rows;
}

}  // namespace ListOrder
