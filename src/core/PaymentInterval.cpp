/*
 * Converts amounts between payment intervals by matching the interval text against fixed word
 * lists. GetYearlyAmount multiplies up through GetYearFactor, while GetIntervalAmount divides down
 * with longer lists of its own, so "Mois" is known only to the latter.
 */
#include "core/PaymentInterval.h"

#include <QAnyStringView>
#include <QStringList>

namespace Module1 {

namespace {
// Whole-text equality: a stored text with other letter case or blanks is no interval name.
// Compared in place: listings ask once per row.
bool among(const QString &text, std::initializer_list<const char *> names) {
    // The names are read as UTF-8, which accented ones such as "Année" need in order to match.
    for (const char *name : names)
        if (QAnyStringView::equal(text, QUtf8StringView(name)))
            return true;
    return false;
}
}  // namespace

int GetYearFactor(const QString &interval) {
    if (among(interval, {"Month", "Monat", "Maand"}))
        return 12;
    if (among(interval, {"Quarter", "Quartal", "Kwartaal"}))
        return 4;
    if (among(interval, {"Half-year", "Halbjahr", "Halfjaar"}))
        return 2;
    if (among(interval, {"Year", "Jahr", "Jaar"}))
        return 1;
    return 0;
}

double GetYearlyAmount(double fee, const QString &interval) {
    // A fee of 25 per "Quartal" gives 25 * 4 = 100; an unknown interval gives 0.
    return fee * GetYearFactor(interval);
}

double StoredFee(const QString &text) {
    bool ok = false;
    const double fee = text.toDouble(&ok);
    return ok ? fee : 0.0;
}

double GetIntervalAmount(double yearlyTotal, const QString &interval) {
    if (among(interval, {"Monat", "Month", "Mois", "Mese", "Mes", "Maand", "Mês"}))
        return yearlyTotal / 12;
    if (among(interval, {"Quartal", "Quarter", "Trimestre", "Kwartaal"}))
        return yearlyTotal / 4;
    if (among(interval, {"Halbjahr", "Half-year", "Semestre", "Halfjaar", "Half-ano"}))
        return yearlyTotal / 2;
    if (among(interval, {"Jahr", "Year", "Année", "Anno", "Año", "Jaar", "Ano"}))
        return yearlyTotal;
    return 0;
}

}  // namespace Module1
