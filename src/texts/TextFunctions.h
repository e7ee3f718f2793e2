#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

#include "platform/RegularFile.h"

// How every caller splits, fills, alters and compares the localised texts.
namespace Texts {

// The entries of a line list or of a list the code joined itself: line feed, carriage return
// and the pair CR LF each end an entry. Empty entries inside stay; no empty last entry.
QStringList splitEntries(const QString &text);

// The text with the first occurrence of the placeholder replaced by the value; a text without
// it passes unchanged. The value is not searched again.
QString fillFirst(const QString &text, QStringView placeholder, const QString &value);
inline QString fillXX(const QString &text, const QString &value) {
    return fillFirst(text, u"XX", value);
}
inline QString fillHash(const QString &text, const QString &value) {
    return fillFirst(text, u"##", value);
}

// The text without its first ":" ("Termination Date: " names a column as "Termination Date ").
QString withoutFirstColon(const QString &text);

// A failure that concerns a file: the text, the file's path and the reason, one to a line.
QString withFile(const QString &text, const QString &path, const QString &reason);

// Why a file could not be read, for the line under its path: the system's words, or that it is
// no regular file or larger than the reader's limit.
QString unreadFileReason(platform::FileRead outcome, const QString &reason, qint64 limit = 0);

// The ordinary comparison of two texts: capitals and small letters are equal.
bool sameText(const QString &a, const QString &b);

// A name as a menu item, action, button, group or tab title shows it: every "&" doubled, so
// that Qt shows it instead of taking it as a mnemonic. Everywhere else names go as they are.
QString mnemonicForm(const QString &name);

// The one short date format: the locale's short form, always with a four-digit year.
QString shortDateFormat(const QLocale &locale = QLocale());
// A date in that format; "" for an invalid date.
QString shortDate(const QDate &date, const QLocale &locale = QLocale());
// A date typed in the short format; a two-digit year means 1970..2069. Invalid when the text is
// no date. The second form takes the locale's short format worked out once by the caller.
QDate parseDate(const QString &text, const QLocale &locale = QLocale());
QDate parseDate(const QString &text, const QLocale &locale, const QString &format);

// The short date format of one locale, read once: long lists format thousands of dates, and
// QLocale parses its format string again for each. Writes what shortDate writes.
class ShortDateFormatter {
public:
    explicit ShortDateFormatter(const QLocale &locale = QLocale());
    QString format(const QDate &date) const;
    const QString &pattern() const { return m_pattern; }

private:
    enum class Piece : char {
        Day, Day2, DayShort, DayLong, Month, Month2, MonthShort, MonthLong, Year4
    };
    QLocale m_locale;
    QString m_pattern;
    bool m_fast = false;  // day, month and year fields, plain separators, ASCII digits
    QStringList m_dayShort, m_dayLong, m_monthShort, m_monthLong;  // [0] unused
    QList<Piece> m_fields;
    QStringList m_between;  // m_between[i] comes before m_fields[i]; one more after the last
};

}  // namespace Texts
