#include "core/ListOrder.h"

#include <algorithm>
#include <cstring>

namespace ListOrder {

Key keyOf(const QVariant &stored, QByteArray bytes) {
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
        case QMetaType::QByteArray:
            key.storage = 3;
            key.bytes = std::move(bytes);
            break;
        default:
            key.storage = 2;
            key.bytes = std::move(bytes);
            break;
    }
    return key;
}

int compare(const Key &a, const Key &b) {
    if (a.storage != b.storage)
        return a.storage - b.storage;
    if (a.storage == 1)
        return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
    const qsizetype n = std::min(a.bytes.size(), b.bytes.size());
    if (const int c = n ? std::memcmp(a.bytes.constData(), b.bytes.constData(), size_t(n)) : 0)
        return c;
    return a.bytes.size() < b.bytes.size() ? -1 : a.bytes.size() > b.bytes.size() ? 1 : 0;
}

}  // namespace ListOrder
