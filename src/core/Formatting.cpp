/*
 * Turns stored values into the text shown to the user and, for periods and amounts, back again.
 * PeriodFormatter, MaskFormatter and TwoDecimalsFormatter collect names or locale signs once when
 * built and then serve many calls; the free functions for amounts are short ways to them.
 * TwoDecimalsFormatter tests its own digit grouping against QLocale and leaves the number to
 * QLocale where the two could differ. Partner names come from the database or the address book and
 * are empty when the source cannot be asked.
 */
#include "core/Formatting.h"

#include <QLocale>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/Module1.h"
#include "core/NumberFormatters.h"
#include "core/Paths.h"
#include "core/SqlValues.h"
#include "platform/addressbook/AddressBook.h"
#include "texts/Texts.h"

namespace Module1 {

bool PaperIsA4() {
    return PrintingModule::PrintUnits == QLatin1String("mm");
}

double pt2inch(qint64 points) {
    // The factor is 1/72: 72 points give 1 inch, and in pt2mm 25.4 mm.
    return double(points) * 0.013888888888888888;
}

double pt2mm(qint64 points) {
    return double(points) * 0.013888888888888888 * 25.4;
}

double inch2pt(double inches) {
    return inches * 72;
}

double mm2pt(double millimetres) {
    return millimetres * 2.83464567;
}

double pt2units(double points) {
    // The fraction of a point is cut off before converting: 72.9 points count as 72 and give 1
    // inch or 25.4 mm.
    const qint64 whole = qint64(std::trunc(points));
    return PaperIsA4() ? pt2mm(whole) : pt2inch(whole);
}

double units2pt(double units) {
    return PaperIsA4() ? mm2pt(units) : inch2pt(units);
}

qint64 CalculateDays(qint64 count, qint64 unit) {
    // Units have fixed lengths, not calendar ones: 2 of unit 4 give 180 days, and 12 of unit 3
    // give 360, not the 365 of unit 5. An unlisted unit gives 0.
    switch (unit) {
        case 1:
            return count;
        case 2:
            return count * 7;
        case 3:
            return count * 30;
        case 4:
            return count * 90;
        case 5:
            return count * 365;
        default:
            return 0;
    }
}

QString GetLaufzeitUnits(qint64 index) {
    // The pair comes first in the pattern, else a Windows line end would split twice and shift the
    // later indexes by an empty entry.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    const QStringList units = LanguageModule::langLaufzeitEinheiten().split(lineEnd);
    if (index > units.size() - 1 || units.size() < 2 || index < 0)
        return QStringLiteral("none");
    return units.at(index);
}

// Index 0 is a filler, so that a unit's number is its index. Name 4 is the fifth line of the unit
// list, which counts from 0.
PeriodFormatter::PeriodFormatter()
    : m_names{QString(),
              LanguageModule::langLaufzeiten1(),
              LanguageModule::langLaufzeiten2(),
              LanguageModule::langLaufzeiten3(),
              GetLaufzeitUnits(4),
              LanguageModule::langLaufzeiten5(),
              LanguageModule::langLaufzeiten6(),
              LanguageModule::langLaufzeiten7()} {}

namespace {
qint64 lastUnit(PeriodFormatter::Of of) {
    return of == PeriodFormatter::Of::Term ? 6 : 7;
}
// A count as the details form stores it: digits, perhaps after a minus.
bool wholeNumber(QStringView text) {
    if (text.startsWith(QLatin1Char('-')))
        text = text.mid(1);
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}
}  // namespace

QString PeriodFormatter::format(const QString &count, qint64 unit, Of of) const {
    if (unit < 1 || unit > lastUnit(of))
        return {};
    return count + QLatin1Char(' ') + m_names.at(unit);
}

// Tells three cases apart: an empty text is an empty Period, digits alone are a count with unit 0,
// and a text of no known form is nullopt.
std::optional<PeriodFormatter::Period> PeriodFormatter::read(const QString &text, Of of) const {
    if (text.isEmpty())
        return Period{};
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0) {
        if (wholeNumber(text))
            return Period{text, 0};
        return std::nullopt;
    }
    // The count may be empty: a unit stored without a count is written as " Years".
    const QStringView count = QStringView(text).left(blank);
    if (!count.isEmpty() && !wholeNumber(count))
        return std::nullopt;
    // Cut at the first blank, so a name may hold blanks itself. " Years" has its blank at 0, which
    // gives an empty count and the name "Years".
    const QStringView name = QStringView(text).mid(blank + 1);
    for (qint64 unit = 1; unit <= lastUnit(of); ++unit)
        if (name.compare(m_names.at(unit), Qt::CaseInsensitive) == 0)
            return Period{count.toString(), unit};
    return std::nullopt;
}

QString PreferredLanguageTag(const QStringList &uiLanguages) {
    if (uiLanguages.isEmpty())
        return QStringLiteral("en");
    QString tag = uiLanguages.first();
    return tag.replace(QLatin1Char('_'), QLatin1Char('-'));
}

void GetCurrentCountry() {
    const QLocale locale = QLocale::system();
    CurrentCountry = PreferredLanguageTag(locale.uiLanguages());
    CurrencySymbol = locale.currencySymbol();
}

void GetCurrency() {
    DefaultCurrency = QLocale::system().currencySymbol();
}

QString FormatBemerkung(const QString &note) {
    constexpr qsizetype lineLength = 110;
    if (note.size() <= lineLength)
        return note;

    const QStringList words = note.split(QLatin1Char(' '));
    QString result;
    // Measures the whole text, not the current line, and rises by 110 at each added break. With
    // 109 characters written one more word still joins, so a line can pass 110; the word after it
    // starts the second line.
    qsizetype threshold = lineLength;
    qsizetype lines = 0;
    // Stops as soon as the text has 19 lines and drops the remaining words. Line breaks already in
    // the note count too, since the split is at blanks alone.
    for (qsizetype i = 0; i < words.size() && lines <= 18; ++i) {
        const QString &word = words.at(i);
        if (i == 0) {
            result = word;
        } else if (result.size() < threshold) {
            // A word that ended in a line break gets no blank after it, so the new line does not
            // start with one.
            if (!result.endsWith(QLatin1Char('\n')))
                result += QLatin1Char(' ');
            result += word;
        } else {
            result += QLatin1Char('\n') + word;
            threshold += lineLength;
        }
        lines = result.count(QLatin1Char('\n')) + 1;
    }
    return result;
}

QString GetVPartnerName(qint64 id) {
    if (!CheckConnection())
        return {};
    platform::Statement st =
        db().prepare(QStringLiteral("SELECT vpartner_name FROM vpartner WHERE vpartner_id = ?"));
    if (!st.isValid())
        return {};
    st.bind(1, id);
    QString name;
    while (st.step())
        name = st.text(0);
    return name;
}

QHash<qint64, QString> VPartnerNames() {
    QHash<qint64, QString> names;
    if (!CheckConnection())
        return names;
    platform::Statement st =
        db().prepare(QStringLiteral("SELECT vpartner_id, vpartner_name FROM vpartner"));
    if (!st.isValid())
        return names;
    while (st.step())
        names.insert(st.int64(0), st.text(1));
    return names;
}

QString GetVPartnerFromAB(const QString &uid) {
    // Tested first, so the address book is not touched unless both settings allow it.
    if (!AllowContactsAccess || !UsemacOSContacts)
        return {};
    if (uid.isEmpty())
        return {};
    const auto card = platform::AddressBook::shared().cardByUid(uid);
    if (!card || !card->isPerson())
        return {};
    return ABPartnerText(*card);
}

QString ABPartnerText(const platform::ContactCard &card) {
    const QString separator = QStringLiteral(" + ");
    // "Org", "Ann" and "Lee" give "Org + Ann Lee"; without a family name it is "Org + Ann", and
    // with neither name the organization alone.
    if (!card.familyName.isEmpty())
        return card.organization + separator + card.givenName + QLatin1Char(' ') + card.familyName;
    if (!card.givenName.isEmpty())
        return card.organization + separator + card.givenName;
    return card.organization;
}

QString FormatMask(double value, const QLocale &locale) {
    return FormatMask(value, u"###,###.00", locale);
}

QString FormatMask(double value, QStringView mask, const QLocale &locale) {
    return MaskFormatter(mask, locale).format(value);
}

MaskFormatter::MaskFormatter(QStringView mask, const QLocale &locale) {
    const qsizetype point = mask.indexOf(QLatin1Char('.'));
    const QStringView wholeMask = point < 0 ? mask : mask.left(point);
    const QStringView fractionMask = point < 0 ? QStringView() : mask.mid(point + 1);
    // The presence of a comma is what counts; the number of # signs before the point does not
    // matter.
    m_grouped = wholeMask.contains(QLatin1Char(','));
    m_places = int(qMin<qsizetype>(fractionMask.size(), 9));
    // The last 0 decides: ".0#" forces one place of two, ".#0" forces both.
    for (int i = 0; i < m_places; ++i)
        if (fractionMask.at(i) == QLatin1Char('0'))
            m_forced = i + 1;
    if (m_grouped)
        m_group = locale.groupSeparator();
    m_point = locale.decimalPoint();
    m_minus = locale.negativeSign();
}

QString MaskFormatter::format(double value, QStringView suffix) const {
    qint64 scale = 1;
    for (int i = 0; i < m_places; ++i)
        scale *= 10;
    // From here on whole numbers do the work: 1234.5 with two places gives 123450, then whole 1234
    // and fraction 50. Halves round away from zero. The scaled value has to fit 64 bits.
    const qint64 scaled = std::llround(std::abs(value) * double(scale));
    const qint64 whole = scaled / scale;
    qint64 fraction = scaled % scale;
    // Optional places drop their trailing zeros; forced ones stay.
    int shown = m_places;
    // With the mask ".0##", 2.5 has the fraction 500, which shrinks to 5 with one place shown.
    while (shown > m_forced && fraction % 10 == 0 && shown > 0) {
        fraction /= 10;
        --shown;
    }
    if (whole == 0 && shown == 0)
        return QStringLiteral("0") + suffix;

    // A whole part of zero shows its 0: ".00" would read as a value cut at its front.
    char digits[24];
    const qsizetype count = std::to_chars(digits, digits + sizeof digits, whole).ptr - digits;
    // Written into a buffer first: one allocation per number.
    QVarLengthArray<QChar, 64> text;
    const auto append = [&text](QStringView part) { text.append(part.data(), part.size()); };
    // At two places -0.001 rounds to 0 and gets no minus.
    if (value < 0 && scaled > 0)
        append(m_minus);
    for (qsizetype i = 0; i < count; ++i) {
        if (m_grouped && i > 0 && (count - i) % 3 == 0)
            append(m_group);
        text.append(QLatin1Char(digits[i]));
    }
    if (shown > 0) {
        append(m_point);
        QChar places[9];
        // Filled from the right, so leading zeros stay: fraction 5 with two places gives "05".
        for (int i = shown - 1; i >= 0; --i) {
            places[i] = QLatin1Char(char('0' + fraction % 10));
            fraction /= 10;
        }
        text.append(places, shown);
    }
    append(suffix);
    return QString(text.constData(), text.size());
}

QString FormatTwoDecimals(double value, const QLocale &locale) {
    return TwoDecimalsFormatter::format(value, locale, nullptr);
}

TwoDecimalsFormatter::TwoDecimalsFormatter(const QLocale &locale) : m_locale(locale) {
    // The own path writes the digits 0 to 9, so a locale with other digits is left to QLocale.
    if (locale.zeroDigit() != u'0')
        return;
    m_group = locale.groupSeparator();
    m_point = locale.decimalPoint();
    m_minus = locale.negativeSign();
    if (!(locale.numberOptions() & QLocale::OmitGroupSeparator)) {
        if (m_group.isEmpty())
            return;
        // The long sample shows the group sizes: an end of ",56,789" gives 3 for the last group
        // and 2 for the higher ones. Three parts are needed because the first may be shorter than
        // a full group.
        const QStringList parts = locale.toString(1234567890123456789LL).split(m_group);
        if (parts.size() < 3)
            return;
        m_least = int(parts.last().size());
        m_higher = int(parts.at(parts.size() - 2).size());
        if (m_least == 0 || m_higher == 0)
            return;
        qlonglong power = 1;
        // Looks for the shortest number that gets a separator. If 1000 has one, m_first is 4 - 3 =
        // 1; if 10000 is the first, it is 5 - 3 = 2 and 1000 stays ungrouped.
        for (int digits = 1; digits <= 18; ++digits, power *= 10)
            if (locale.toString(power).contains(m_group)) {
                m_first = digits - m_least;
                break;
            }
    }
    // Kept only when it writes what QLocale writes around every place a separator may go.
    m_own = true;
    qlonglong power = 1;
    // For 4 digits the samples are 1000, 9999 and 7777. The largest product is 10 to the 18th,
    // which still fits.
    for (int digits = 1; digits <= 18; ++digits, power *= 10)
        for (const qlonglong sample : {power, power * 10 - 1, power * 10 / 9 * 7}) {
            QString text;
            appendWhole(text, sample);
            if (text != locale.toString(sample)) {
                m_own = false;
                return;
            }
        }
}

namespace {
// Digits with a separator before the digit at each place count − least, count − least − higher,
// … > 0; none when least is 0 or fewer than first digits would stand before the first.
template <typename Text>
void appendGrouped(Text &text, qlonglong whole, const QString &group, int first, int least,
                   int higher) {
    char digits[24];
    const qsizetype count = std::to_chars(digits, digits + sizeof digits, whole).ptr - digits;
    // Place of the last separator, or 0 for none. For 1234567 with groups of 3 and 2 it is 7 - 3 =
    // 4.
    const qsizetype last = least > 0 && count - least >= first ? count - least : 0;
    // Steps back from the last place by whole groups to the first one: (4 - 1) % 2 + 1 = 2, so
    // 12,34,567. The result is at least 1, so no separator leads the number.
    qsizetype next = last > 0 ? (last - 1) % higher + 1 : -1;
    for (qsizetype i = 0; i < count; ++i) {
        if (i == next) {
            text.append(group.constData(), group.size());
            next = next < last ? next + higher : -1;
        }
        text.append(QLatin1Char(digits[i]));
    }
}
}  // namespace

void TwoDecimalsFormatter::appendWhole(QString &text, qlonglong whole) const {
    appendGrouped(text, whole, m_group, m_first, m_least, m_higher);
}

std::optional<double> TwoDecimalsFormatter::read(const QString &text) const {
    if (text.isEmpty())
        return 0.0;
    // Plain digits read as the same whole number in every locale, and exactly up to 15 of
    // them; QLocale's parse is the slowest step of an imported row.
    if (text.size() <= 15 &&
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        qint64 whole = 0;
        for (const QChar c : text)
            whole = whole * 10 + (c.unicode() - u'0');
        return double(whole);
    }
    bool ok = false;
    // The locale goes first: in German "1.234" is 1234. What it refuses, such as "1234.56" there,
    // is tried with a decimal point.
    double value = m_locale.toDouble(text, &ok);
    if (!ok)
        value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString TwoDecimalsFormatter::format(double value) const {
    return format(value, m_locale, m_own ? this : nullptr);
}

QString TwoDecimalsFormatter::format(double value, const QLocale &locale,
                                     const TwoDecimalsFormatter *own) {
    // Exact halves (multiples of 1/8) and anything unusual keep QLocale's own rounding.
    const double eighths = value * 8;
    const double hundredths = value * 100;
    // 0.125 lies exactly between 0.12 and 0.13: eighths is 1 and hundredths 12.5, a tie that
    // to_chars may round differently. 0.25 is a multiple of 1/8 too, but its hundredths are 25 and
    // it goes on.
    if (!std::isfinite(value) || std::abs(value) >= 1e12 || (!own && locale.zeroDigit() != u'0') ||
        (eighths == std::floor(eighths) && hundredths - std::floor(hundredths) == 0.5))
        return locale.toString(value, 'f', 2);
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, std::abs(value),
                                            std::chars_format::fixed, 2);
    if (error != std::errc() || end - buffer < 4)
        return locale.toString(value, 'f', 2);
    const std::string_view digits(buffer, size_t(end - buffer));
    qlonglong whole = 0;
    // "1234.50" without its last three characters gives 1234; the two places are copied as
    // characters below.
    for (const char c : digits.substr(0, digits.size() - 3))
        whole = whole * 10 + (c - '0');
    const bool zero = whole == 0 && digits.substr(digits.size() - 2) == "00";
    if (zero && std::signbit(value))
        return locale.toString(value, 'f', 2);  // QLocale decides how a negative zero reads
    if (own) {
        // Written into a buffer first: one allocation per number.
        QVarLengthArray<QChar, 48> text;
        if (std::signbit(value))
            text.append(own->m_minus.constData(), own->m_minus.size());
        appendGrouped(text, whole, own->m_group, own->m_first, own->m_least, own->m_higher);
        text.append(own->m_point.constData(), own->m_point.size());
        text.append(QLatin1Char(digits[digits.size() - 2]));
        text.append(QLatin1Char(digits[digits.size() - 1]));
        return QString(text.constData(), text.size());
    }
    QString text;
    {
        if (std::signbit(value))
            text = locale.negativeSign();
        text += locale.toString(whole);
        text += locale.decimalPoint();
    }
    text += QLatin1Char(digits[digits.size() - 2]);
    text += QLatin1Char(digits[digits.size() - 1]);
    return text;
}

QString FormatAmount(double value, const QString &currencySymbol) {
    return FormatMask(value) + QLatin1Char(' ') + currencySymbol;
}

QString AmountAsExported(const QString &amount, const QLocale &locale) {
    const QString minus = locale.negativeSign();
    const QString zero = QLatin1Char('0') + locale.decimalPoint();
    // "0.50" becomes ".50" and "-0.50" becomes "-.50", while "10.50" keeps its 0. The locale has
    // to be the one the amount was written with, else its point is not found.
    const qsizetype at = amount.startsWith(minus) ? minus.size() : 0;
    if (QStringView(amount).mid(at).startsWith(zero))
        return QString(amount).remove(at, 1);
    return amount;
}

qint64 readFlag(const platform::Statement &st, int column) {
    return SqlValues::readFlag(st, column);
}

void MakeBodyText() {
    // A text already there is kept.
    if (EmailBody.isEmpty())
        EmailBody = LanguageModule::langEmailBody();
}

}  // namespace Module1
