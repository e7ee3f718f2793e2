#pragma once

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>

// Writes the rows of the import preview into the contracts table, without any window.
namespace CsvImport {

// How the cells of a row become contract values; the formats are worked out once.
class ValueRules {
public:
    // The user's locale and the user's text for a set flag.
    ValueRules(const QLocale &locale, const QString &trueText);

    // 1 for the true text (letter case ignored) or "1", else 0; nothing trimmed.
    qint64 flag(const QString &cell) const;
    // The locale's number, else the C locale's; empty, no number or not finite give 0.
    double number(const QString &cell) const;
    // The first form that parses: the program's short format (four-digit year; a two-digit year
    // means 1970..2069), the locale's short format, its long format, ISO.
    QDate date(const QString &cell) const;
    // The date as stored: "yyyy-MM-dd", or "" for no date.
    QString dateText(const QString &cell) const;
    // The number as stored.
    QString amount(const QString &cell) const;

private:
    QLocale m_locale;
    QString m_trueText;
    QString m_programShort;
    QString m_localeShort;
    QString m_localeLong;
};

struct Outcome {
    // False when nothing was kept: no connection, unreadable categories or partners, or a lost
    // transaction; the whole import was rolled back.
    bool completed = false;
    int written = 0;
    int failed = 0;
    QString firstError;  // the database's message for the first failed row
    QList<qint64> ids;   // of the written contracts, in row order
    QList<qint64> newCategoryIds;
    // A new category could not be stored: its rows file under no category (-1).
    bool categoryFailed = false;
};

// One transaction around the whole import: per row one contract with an id counted up from
// NextContractId(), its category and its partner matched by name (letter case folded) or made.
// A row that fails alone is skipped, counted and leaves nothing behind.
Outcome ImportContracts(const QList<QStringList> &rows, const ValueRules &rules);
// The same for count rows whose cells come from cell(row, field).
Outcome ImportContracts(int count, const std::function<QString(int row, int field)> &cell,
                        const ValueRules &rules);

}  // namespace CsvImport
