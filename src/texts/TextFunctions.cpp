#include "texts/TextFunctions.h"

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

}  // namespace Texts
