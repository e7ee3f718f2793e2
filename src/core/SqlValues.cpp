#include "core/SqlValues.h"

#include <QStringList>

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
// What QStringView::trimmed takes off a word, for SQL's trim().
QString trimmedCharacters() {
    const int spaces[] = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,   0xA0,   0x1680,
                          0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
                          0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
    QStringList codes;
    for (const int space : spaces)
        codes << QString::number(space);
    return QStringLiteral("char(") + codes.join(QLatin1Char(',')) + QLatin1Char(')');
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

QString flagSet(const QString &column) {
    // The integers 1 and 0 and NULL, nearly every row, are settled by the first comparisons,
    // which convert nothing; the rest reads as readFlag reads it.
    static const QString spaces = trimmedCharacters();
    return QStringLiteral(
               "(%1 IS 1 OR (%1 IS NOT 0 AND %1 IS NOT NULL AND (CAST(%1 AS INTEGER) IS 1 OR "
               "lower(trim(%1, %2)) IS 'true')))")
        .arg(column, spaces);
}

QString flagNotSet(const QString &column) {
    return QStringLiteral("NOT ") + flagSet(column);
}

}  // namespace SqlValues
