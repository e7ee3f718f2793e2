/*
 * Helpers for texts and dates: splitting lines, filling placeholders, building file messages, and
 * writing and reading short dates. The date functions share shortDateFormat(), which gives the
 * locale's short pattern a four-digit year. shortDate() works that pattern out at each call, while
 * ShortDateFormatter analyses it once and then writes many dates quickly. parseDate() reads plain
 * numeric dates itself. Both fast ways hand whatever they do not cover to QLocale.
 */
#include "texts/TextFunctions.h"

#include <QDir>
#include <QVarLengthArray>
#include <algorithm>
#include <array>

#include "texts/Texts.h"

namespace Texts {

// Takes \n, \r and \r\n each as one line end. Empty lines inside are kept, but a line end at the
// very end adds no empty entry: "a\r\n\nb\n" gives "a", "" and "b".
QStringList splitEntries(const QString &text) {
    QStringList entries;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        entries.append(text.mid(start, i - start));
        // Skips the \n of a \r\n pair, which would otherwise count as an empty line.
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        entries.append(text.mid(start));
    return entries;
}

// Replaces the first occurrence only, and a placeholder inside the value is not filled again. An
// empty placeholder would be found at position 0, so it counts as not found and the text comes
// back unchanged.
QString fillFirst(const QString &text, QStringView placeholder, const QString &value) {
    const qsizetype at = placeholder.isEmpty() ? -1 : text.indexOf(placeholder);
    if (at < 0)
        return text;
    QString result = text;
    result.replace(at, placeholder.size(), value);
    return result;
}

QString withFile(const QString &text, const QString &path, const QString &reason) {
    return text + u'\n' + QDir::toNativeSeparators(path) + u'\n' + reason;
}

// Two outcomes have texts of their own; for the others the caller's reason is passed on.
QString unreadFileReason(platform::FileRead outcome, const QString &reason, qint64 limit) {
    switch (outcome) {
        case platform::FileRead::NotRegular:
            return LanguageModule::langFileNotRegular();
        case platform::FileRead::TooLarge:
            return fillXX(
                LanguageModule::langFileTooLarge(),
                QLocale().formattedDataSize(limit, 0, QLocale::DataSizeTraditionalFormat));
        case platform::FileRead::Read:
        case platform::FileRead::Missing:
        case platform::FileRead::Failed:
            break;
    }
    return reason;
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

// Qt takes a single & in a label as the mark of a shortcut key and shows && as one &, so "A & B"
// must be given as "A && B".
QString mnemonicForm(const QString &name) {
    QString result = name;
    result.replace(u'&', QStringLiteral("&&"));
    return result;
}

// For example "dd.MM.yy" becomes "dd.MM.yyyy" and "d/M/y" becomes "d/M/yyyy", so the century is
// always written.
QString shortDateFormat(const QLocale &locale) {
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    // Every run of "y" outside quoted literal text becomes "yyyy".
    QString result;
    result.reserve(format.size() + 2);
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // The quote itself is copied on below. A doubled quote toggles twice and leaves the state
        // as it was.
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

// Cuts the pattern into fields and the text between them: "dd.MM.yyyy" gives Day2, Month2, Year4
// and the separators "", ".", "." and "". The list of separators is thus one longer than the list
// of fields, which format() relies on. m_fast turns false as soon as the pattern holds something
// format() cannot write itself.
ShortDateFormatter::ShortDateFormatter(const QLocale &locale)
    : m_locale(locale), m_pattern(shortDateFormat(locale)) {
    // Anything but days, months and yyyy between plain separators goes through QLocale.
    m_fast = m_locale.zeroDigit() == QLatin1Char('0');
    QString between;
    for (qsizetype i = 0; m_fast && i < m_pattern.size();) {
        const QChar c = m_pattern[i];
        if (c != u'd' && c != u'M' && c != u'y') {
            if (c.isLetter() || c == u'\'' || c.isDigit())
                m_fast = false;
            between.append(c);
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < m_pattern.size() && m_pattern[i + run] == c)
            ++run;
        i += run;
        Piece piece;
        if (c == u'y' && run == 4)
            piece = Piece::Year4;
        else if (c == u'd' && run <= 4)
            piece = Piece(int(Piece::Day) + run - 1);
        else if (c == u'M' && run <= 4)
            piece = Piece(int(Piece::Month) + run - 1);
        else {
            m_fast = false;
            break;
        }
        // Names as QLocale writes them, one per month or weekday (1 January 2024 was a Monday).
        const auto names = [&](QStringList &into, int count, const QString &field, bool month) {
            if (!into.isEmpty())
                return;
            // An empty entry at 0 lets dayOfWeek(), 1 to 7, and the month, 1 to 12, serve as the
            // index directly.
            into.append(QString());
            for (int k = 1; k <= count; ++k)
                into.append(m_locale.toString(month ? QDate(2024, k, 1) : QDate(2024, 1, k), field));
        };
        const QString field(run, c);
        if (piece == Piece::DayShort)
            names(m_dayShort, 7, field, false);
        else if (piece == Piece::DayLong)
            names(m_dayLong, 7, field, false);
        else if (piece == Piece::MonthShort)
            names(m_monthShort, 12, field, true);
        else if (piece == Piece::MonthLong)
            names(m_monthLong, 12, field, true);
        m_between.append(between);
        between.clear();
        m_fields.append(piece);
    }
    // The text after the last field, often empty, but needed since format() appends it without a
    // test.
    m_between.append(between);
}

QString ShortDateFormatter::format(const QDate &date) const {
    if (!date.isValid())
        return {};
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);  // one calendar conversion, not one per field
    // The year is written as two pairs of digits, which is right only from 1000 to 9999; other
    // years go through QLocale.
    if (!m_fast || year < 1000 || year > 9999)
        return m_locale.toString(date, m_pattern);
    // Written into a buffer first: one allocation per date.
    QVarLengthArray<QChar, 48> text;
    const auto append = [&text](const QString &part) {
        text.append(part.constData(), part.size());
    };
    // Takes 0 to 99: 5 gives "05" when padded and "5" when not.
    const auto two = [&text](int value, bool padded) {
        if (padded || value >= 10)
            text.append(QLatin1Char(char('0' + value / 10)));
        text.append(QLatin1Char(char('0' + value % 10)));
    };
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        append(m_between.at(i));
        switch (m_fields.at(i)) {
            case Piece::Day:
            case Piece::Day2:
                two(day, m_fields.at(i) == Piece::Day2);
                break;
            case Piece::Month:
            case Piece::Month2:
                two(month, m_fields.at(i) == Piece::Month2);
                break;
            case Piece::DayShort:
                append(m_dayShort.at(date.dayOfWeek()));
                break;
            case Piece::DayLong:
                append(m_dayLong.at(date.dayOfWeek()));
                break;
            case Piece::MonthShort:
                append(m_monthShort.at(month));
                break;
            case Piece::MonthLong:
                append(m_monthLong.at(month));
                break;
            case Piece::Year4:
                // 2024 is written as 20 and 24; padding keeps the zero of 2005.
                two(year / 100, true);
                two(year % 100, true);
                break;
        }
    }
    append(m_between.last());
    return QString(text.constData(), text.size());
}

namespace {

// The three runs of ASCII digits of a text made of digits, other characters, digits, other
// characters, digits; false for any other text. Without a regular expression: imports read
// two dates per row.
bool numericParts(QStringView text, std::array<QStringView, 3> &parts) {
    const qsizetype size = text.size();
    const auto digit = [&text](qsizetype i) { return text[i] >= u'0' && text[i] <= u'9'; };
    qsizetype i = 0;
    for (QStringView &part : parts) {
        if (&part != &parts.front()) {
            while (i < size && !digit(i))
                ++i;
        }
        const qsizetype start = i;
        while (i < size && digit(i))
            ++i;
        if (i == start)
            return false;
        part = text.sliced(start, i - start);
    }
    return i == size;
}

}  // namespace

// Only the order of the fields is taken from the format, not its separators: with "dd.MM.yyyy"
// both "3.4.24" and "3-4-2024" mean 3 April 2024. Empty or impossible input, such as 31.2.2024,
// gives an invalid date.
QDate parseDate(const QString &text, const QLocale &locale, const QString &format) {
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return {};
    // The order of day, month and year in the format; a numeric format has all three.
    std::array<char16_t, 3> order{};
    int pieces = 0;
    for (const QChar c : format) {
        const char16_t u = c.unicode();
        // Each letter is entered once, at its first place. Only three letters can be entered, so
        // the array cannot overflow.
        if ((u == u'd' || u == u'M' || u == u'y') &&
            std::find(order.begin(), order.begin() + pieces, u) == order.begin() + pieces)
            order[size_t(pieces++)] = u;
    }
    std::array<QStringView, 3> parts;
    // Month names, a format lacking one of the three fields and typed text of another shape are
    // left to QLocale.
    if (pieces != 3 || format.contains(QLatin1String("MMM")) || !numericParts(typed, parts))
        return locale.toDate(typed, format);
    int day = 0, month = 0, year = 0;
    for (size_t i = 0; i < 3; ++i) {
        const QStringView part = parts[i];
        // A number too large for an int becomes 0, which makes the date invalid.
        const int value = part.toInt();
        if (order[i] == u'd') {
            day = value;
        } else if (order[i] == u'M') {
            month = value;
        } else {
            year = value;
            // Years of one or two digits fall between 1970 and 2069: 69 is 2069 and 70 is 1970. A
            // year of three digits, or of more than four, is refused.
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
