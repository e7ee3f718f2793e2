#pragma once

#include <QString>

// Yearly amounts of contracts by their payment interval.
namespace Module1 {

// The stored interval text ("Month", "Monat", "Maand", ...): 12, 4, 2, 1, or 0 when unknown.
int GetYearFactor(const QString &interval);
// The fee times the factor of its own interval text.
double GetYearlyAmount(double fee, const QString &interval);
// A yearly total per the interval chosen in a popup (more languages): ÷ 12, 4, 2, the total
// itself for a year, 0 when the text is unknown.
double GetIntervalAmount(double yearlyTotal, const QString &interval);
// A stored fee text read with a period as decimal mark; empty or no number: 0.
double StoredFee(const QString &text);

}  // namespace Module1
