#include "core/SqlValues.h"

#include "platform/Database.h"

namespace SqlValues {

namespace {
// The value of the ASCII digits text[from, from + count), or -1 when one is no digit.
int digits(QStringView text, int from, int count) {
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}
}  // namespace

QDate dateFromSqlText(QStringView text) {
    // Read by hand: a format string per date costs more than the whole row.
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return {};
    const int year = digits(text, 0, 4);
    const int month = digits(text, 5, 2);
    const int day = digits(text, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return {};
    return QDate(year, month, day);  // invalid for a day that does not exist
}

QDateTime dateFromSql(QStringView text) {
    const QDate date = dateFromSqlText(text);
    return date.isValid() ? date.startOfDay() : QDateTime();
}

qint64 readFlag(const platform::Statement &st, int column) {
    // The usual integer 1 or 0 is read without making a text of it.
    const QVariant value = st.value(column);
    if (value.typeId() == QMetaType::LongLong)
        return value.toLongLong();
    const QString text = value.toString();
    if (text.size() == 1)
        return st.int64(column);
    const QStringView word = QStringView(text).trimmed();
    if (word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return 1;
    if (word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return 0;
    return st.int64(column);
}

}  // namespace SqlValues
