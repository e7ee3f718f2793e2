#include "core/Formatting.h"

#include <QLocale>
#include <QRegularExpression>
#include <charconv>
#include <cmath>

#include "core/Module1.h"
#include "core/Paths.h"
#include "platform/addressbook/AddressBook.h"
#include "texts/Texts.h"

namespace Module1 {

namespace {
bool millimetres() {
    return PrintingModule::PrintUnits == QLatin1String("mm");
}
}  // namespace

double pt2inch(qint64 points) {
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
    const qint64 whole = qint64(std::trunc(points));
    return millimetres() ? pt2mm(whole) : pt2inch(whole);
}

double units2pt(double units) {
    return millimetres() ? mm2pt(units) : inch2pt(units);
}

qint64 CalculateDays(qint64 count, qint64 unit) {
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
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    const QStringList units = LanguageModule::langLaufzeitEinheiten().split(lineEnd);
    if (index > units.size() - 1 || units.size() < 2 || index < 0)
        return QStringLiteral("none");
    return units.at(index);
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
    qsizetype threshold = lineLength;
    qsizetype lines = 0;
    for (qsizetype i = 0; i < words.size() && lines <= 18; ++i) {
        const QString &word = words.at(i);
        if (i == 0) {
            result = word;
        } else if (result.size() < threshold) {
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
    const qsizetype point = mask.indexOf(QLatin1Char('.'));
    const QStringView wholeMask = point < 0 ? mask : mask.left(point);
    const QStringView fractionMask = point < 0 ? QStringView() : mask.mid(point + 1);
    const bool grouped = wholeMask.contains(QLatin1Char(','));
    const int places = int(qMin<qsizetype>(fractionMask.size(), 9));
    int forced = 0;
    for (int i = 0; i < places; ++i)
        if (fractionMask.at(i) == QLatin1Char('0'))
            forced = i + 1;

    qint64 scale = 1;
    for (int i = 0; i < places; ++i)
        scale *= 10;
    const qint64 scaled = std::llround(std::abs(value) * double(scale));
    const qint64 whole = scaled / scale;
    qint64 fraction = scaled % scale;

    QString integerPart;
    if (whole > 0) {
        const QString digits = QString::number(whole);
        integerPart.reserve(digits.size() + digits.size() / 3);
        for (qsizetype i = 0; i < digits.size(); ++i) {
            if (grouped && i > 0 && (digits.size() - i) % 3 == 0)
                integerPart += locale.groupSeparator();
            integerPart += digits.at(i);
        }
    }
    // Optional places drop their trailing zeros; forced ones stay.
    int shown = places;
    while (shown > forced && fraction % 10 == 0 && shown > 0) {
        fraction /= 10;
        --shown;
    }
    QString fractionPart;
    if (shown > 0) {
        fractionPart = QString::number(fraction).rightJustified(shown, QLatin1Char('0'));
        fractionPart.prepend(locale.decimalPoint());
    }
    if (integerPart.isEmpty() && fractionPart.isEmpty())
        return QStringLiteral("0");
    const QString sign = value < 0 && scaled > 0 ? locale.negativeSign() : QString();
    return sign + integerPart + fractionPart;
}

QString FormatTwoDecimals(double value, const QLocale &locale) {
    // Exact halves (multiples of 1/8) and anything unusual keep QLocale's own rounding.
    const double eighths = value * 8;
    const double hundredths = value * 100;
    if (!std::isfinite(value) || std::abs(value) >= 1e12 || locale.zeroDigit() != u'0' ||
        (eighths == std::floor(eighths) && hundredths - std::floor(hundredths) == 0.5))
        return locale.toString(value, 'f', 2);
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, std::abs(value),
                                            std::chars_format::fixed, 2);
    if (error != std::errc() || end - buffer < 4)
        return locale.toString(value, 'f', 2);
    const std::string_view digits(buffer, size_t(end - buffer));
    qlonglong whole = 0;
    for (const char c : digits.substr(0, digits.size() - 3))
        whole = whole * 10 + (c - '0');
    const bool zero = whole == 0 && digits.substr(digits.size() - 2) == "00";
    if (zero && std::signbit(value))
        return locale.toString(value, 'f', 2);  // QLocale decides how a negative zero reads
    QString text;
    if (std::signbit(value))
        text = locale.negativeSign();
    text += locale.toString(whole);
    text += locale.decimalPoint();
    text += QLatin1Char(digits[digits.size() - 2]);
    text += QLatin1Char(digits[digits.size() - 1]);
    return text;
}

QString FormatAmount(double value, const QString &currencySymbol) {
    return FormatMask(value) + QLatin1Char(' ') + currencySymbol;
}

qint64 readFlag(const platform::Statement &st, int column) {
    const QString text = st.text(column).trimmed().toLower();
    if (text == QLatin1String("true"))
        return 1;
    if (text == QLatin1String("false"))
        return 0;
    return st.int64(column);
}

void MakeBodyText() {
    if (EmailBody.isEmpty())
        EmailBody = LanguageModule::langEmailBody();
}

}  // namespace Module1
