#include "core/ListOrder.h"

#include <sqlite3.h>
#include <algorithm>
#include <cstring>
#include <numeric>

namespace ListOrder {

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
            key.offset = m_bytes.size();
            key.size = int(bytes.size());
            m_bytes.append(bytes);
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
            key.offset = m_bytes.size();
            key.size = int(bytes.size());
            m_bytes.append(bytes);
            break;
    }
    m_keys.push_back(key);
}

void Keys::append(Keys &&later) {
    if (m_keys.empty()) {
        *this = std::move(later);
        return;
    }
    const qsizetype shift = m_bytes.size();
    m_bytes.append(later.m_bytes);
    m_keys.reserve(m_keys.size() + later.m_keys.size());
    for (Key key : later.m_keys) {
        key.offset += shift;
        m_keys.push_back(key);
    }
    later = Keys();
}

void Keys::reserve(qsizetype rows, qsizetype bytes) {
    m_keys.reserve(size_t(rows));
    m_bytes.reserve(bytes);
}

int Keys::compare(const Key &a, const Key &b) const {
    if (a.storage != b.storage)
        return a.storage - b.storage;
    if (a.storage == 1)
        return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
    const int n = std::min(a.size, b.size);
    const char *bytes = m_bytes.constData();
    if (const int c = n ? std::memcmp(bytes + a.offset, bytes + b.offset, size_t(n)) : 0)
        return c;
    return a.size - b.size;
}

std::vector<int> Keys::order() const {
    std::vector<int> rows(m_keys.size());
    std::iota(rows.begin(), rows.end(), 0);
    std::stable_sort(rows.begin(), rows.end(), [this](int a, int b) {
        return compare(m_keys[size_t(a)], m_keys[size_t(b)]) < 0;
    });
    return rows;
}

}  // namespace ListOrder
