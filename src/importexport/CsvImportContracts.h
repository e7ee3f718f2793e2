#pragma once

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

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

// The same a row at a time, for an import that runs in slices between the window's events:
//   Importer importer(count, cell, rules);
//   if (importer.begin()) { while (importer.next()) {} outcome = importer.finish(); }
// The transaction stays open from begin() to finish(); an importer that ends without finish()
// rolls it back, and nothing of the rows is kept.
class Importer {
public:
    Importer(int count, std::function<QString(int row, int field)> cell, const ValueRules &rules);
    ~Importer();
    Importer(const Importer &) = delete;
    Importer &operator=(const Importer &) = delete;

    // Opens the transaction and reads the categories and partners; false when nothing can be
    // done (the outcome of finish() then says so).
    bool begin();
    // Writes the next row; false once every row is done or the transaction was lost.
    bool next();
    // Rows done so far, of rows().
    int done() const { return m_row; }
    int rows() const { return m_count; }
    // Commits what was written; not completed when nothing was kept.
    Outcome finish();
    // Rolls back whatever was written.
    void cancel();

private:
    struct State;
    std::unique_ptr<State> m;
    const int m_count;
    int m_row = 0;
};

}  // namespace CsvImport
