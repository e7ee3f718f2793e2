#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>
#include <optional>

// Number formatters kept for many numbers of one run: what FormatMask and FormatTwoDecimals
// write, with the locale's signs looked up once.
namespace Module1 {

// FormatMask with the mask read and the locale's signs looked up once, for many numbers.
class MaskFormatter {
public:
    explicit MaskFormatter(QStringView mask = u"###,###.00", const QLocale &locale = QLocale());
    // The number, then suffix.
    QString format(double value, QStringView suffix = {}) const;

private:
    bool m_grouped = false;
    int m_places = 0;
    int m_forced = 0;
    QString m_group, m_point, m_minus;
};
// FormatTwoDecimals for many numbers: the locale's signs and digit grouping are learnt once
// (and checked against QLocale; a locale whose grouping is not learnt keeps QLocale's form).
class TwoDecimalsFormatter {
public:
    explicit TwoDecimalsFormatter(const QLocale &locale);
    QString format(double value) const;
    // What format writes, read back: the locale's number with or without its grouping, else
    // the C locale's (12.5); "" reads as 0. No number for any other text, or one not finite.
    std::optional<double> read(const QString &text) const;

private:
    friend QString FormatTwoDecimals(double value, const QLocale &locale);
    static QString format(double value, const QLocale &locale, const TwoDecimalsFormatter *own);
    void appendWhole(QString &text, qlonglong whole) const;

    QLocale m_locale;
    bool m_own = false;  // whole parts written here rather than by QLocale
    QString m_group, m_point, m_minus;
    int m_first = 1;   // digits at least before the first separator
    int m_least = 0;   // digits after the last separator; 0: never grouped
    int m_higher = 3;  // digits between separators
};
}  // namespace Module1
