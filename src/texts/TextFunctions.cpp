#include "texts/TextFunctions.h"

#include <QRegularExpression>

namespace Texts {

QStringList splitEntries(const QString &text) {
    QStringList entries;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        entries.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        entries.append(text.mid(start));
    return entries;
}

QString fillFirst(const QString &text, QStringView placeholder, const QString &value) {
    const qsizetype at = placeholder.isEmpty() ? -1 : text.indexOf(placeholder);
    if (at < 0)
        return text;
    QString result = text;
    result.replace(at, placeholder.size(), value);
    return result;
}

QString withoutFirstColon(const QString &text) {
    const qsizetype at = text.indexOf(u':');
    if (at < 0)
        return text;
    QString result = text;
    result.remove(at, 1);
    return result;
}

bool sameText(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString mnemonicForm(const QString &name) {
    QString result = name;
    result.replace(u'&', QStringLiteral("&&"));
    return result;
}

QString shortDateFormat(const QLocale &locale) {
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    // Every run of "y" outside quoted literal text becomes "yyyy".
    QString result;
    result.reserve(format.size() + 2);
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u'y') {
            result.append(c);
            continue;
        }
        while (i + 1 < format.size() && format[i + 1] == u'y')
            ++i;
        result.append(QLatin1String("yyyy"));
    }
    return result;
}

QString shortDate(const QDate &date, const QLocale &locale) {
    if (!date.isValid())
        return {};
    return locale.toString(date, shortDateFormat(locale));
}

QDate parseDate(const QString &text, const QLocale &locale, const QString &format) {
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return {};
    // The order of day, month and year in the format; a numeric format has all three.
    QString order;
    for (const QChar c : format) {
        if ((c == u'd' || c == u'M' || c == u'y') && !order.contains(c))
            order.append(c);
    }
    static const QRegularExpression numeric(QStringLiteral("^(\\d+)\\D+(\\d+)\\D+(\\d+)$"));
    const QRegularExpressionMatch parts = numeric.match(typed);
    if (order.size() != 3 || format.contains(QLatin1String("MMM")) || !parts.hasMatch())
        return locale.toDate(typed, format);
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        const QString part = parts.captured(i + 1);
        const int value = part.toInt();
        if (order[i] == u'd') {
            day = value;
        } else if (order[i] == u'M') {
            month = value;
        } else {
            year = value;
            if (part.size() <= 2)
                year = value < 70 ? 2000 + value : 1900 + value;
            else if (part.size() != 4)
                return {};
        }
    }
    return QDate(year, month, day);
}

QDate parseDate(const QString &text, const QLocale &locale) {
    return parseDate(text, locale, shortDateFormat(locale));
}

}  // namespace Texts
