#pragma once

#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/Database.h"

namespace platform {
struct ContactCard;
}

namespace Module1 {

// The paper the print settings chose: DIN A4 while their unit is "mm", else US Letter.
bool PaperIsA4();

// Page lengths: points (1/72 inch) and the unit of PrintingModule::PrintUnits ("mm", else inch).
double pt2units(double points);  // whole points only
double units2pt(double units);
double pt2mm(qint64 points);
double pt2inch(qint64 points);
double mm2pt(double millimetres);
double inch2pt(double inches);

// Days of a period: unit 1 days, 2 weeks, 3 months (30), 4 quarters (90), 5 years (365), else 0.
qint64 CalculateDays(qint64 count, qint64 unit);
// Name of a term or notice-period unit by its index; "none" outside the list.
QString GetLaufzeitUnits(qint64 index);

// A term or a notice period as the CSV export writes it: the count as stored, a blank and the
// unit's name in the user's language. Units 1 to 6 name a term, 1 to 7 a notice period; the
// names are looked up once.
class PeriodFormatter {
public:
    enum class Of { Term, Notice };
    struct Period {
        QString count;    // as stored: a whole number, or "" for none
        qint64 unit = 0;  // 0: none
        bool operator==(const Period &) const = default;
    };

    PeriodFormatter();
    // "" for a unit without a name, whatever the count.
    QString format(const QString &count, qint64 unit, Of of) const;
    // What format writes, read back (the unit's name in any letter case), a whole number alone
    // (no unit) and "" (nothing); no period for any other text, such as an unknown unit.
    std::optional<Period> read(const QString &text, Of of) const;

private:
    QStringList m_names;  // by unit; [0] unused
};

// Sets CurrentCountry (first preferred language, "de-CH" form) and CurrencySymbol.
void GetCurrentCountry();
// The language tag GetCurrentCountry takes from a list of preferred languages; "en" when empty.
QString PreferredLanguageTag(const QStringList &uiLanguages);
// Sets DefaultCurrency.
void GetCurrency();

// Breaks a long note into lines for the contract-details report.
QString FormatBemerkung(const QString &note);

// Name of the partner with that id as stored; "" when there is none or the connection fails.
QString GetVPartnerName(qint64 id);
// Every partner's name by id, read with one statement.
QHash<qint64, QString> VPartnerNames();
// "Organisation + Given Family" of an address-book person; "" when contacts are not used.
QString GetVPartnerFromAB(const QString &uid);

// A number in the mask "###,###.00": rounded to two decimals, the locale's group separator every
// three digits, its decimal separator, and a 0 before it when the whole part is zero.
QString FormatMask(double value, const QLocale &locale = QLocale());
// A number in a mask of the "###,###.00" family: a "," in the whole part groups it by threes,
// each "0" after the "." is a decimal always shown, each "#" one shown only when it is not a
// trailing zero (no separator without decimals). A whole part of zero shows its 0.
QString FormatMask(double value, QStringView mask, const QLocale &locale = QLocale());
// What locale.toString(value, 'f', 2) writes, without its general double conversion for the
// usual amounts: the whole part through the locale's integer form, then two rounded decimals.
QString FormatTwoDecimals(double value, const QLocale &locale);
// An amount as reports and lists show it: the mask, a blank and the currency symbol.
QString FormatAmount(double value, const QString &currencySymbol);
// An amount of the mask as the exported files (CSV, XLSX) have always written it: no digit
// before the decimal separator when the whole part is zero (".50 €" for the shown "0.50 €").
// Any other text as it is.
QString AmountAsExported(const QString &amount, const QLocale &locale = QLocale());

// A stored flag: 1 or 0; the texts "True" and "False" of older files read as 1 and 0.
qint64 readFlag(const platform::Statement &st, int column);

// The partner text of an address-book person: "Organisation + Given Family", "Organisation +
// Given" or the organisation alone.
QString ABPartnerText(const platform::ContactCard &card);

// Puts the built-in change-mail text in place of an empty template.
void MakeBodyText();

}  // namespace Module1
