#pragma once

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "core/Formatting.h"
#include "core/NumberFormatters.h"

// Writes the rows of the import preview into the contracts table, without any window.
namespace CsvImport {

// How the cells of a row become contract values; the formats are worked out once. Each field
// reads back what the CSV export writes for it in the user's language and locale. A cell that
// its field cannot read gives no value (std::nullopt); the import then stores what an empty cell
// gives, and says so.
class ValueRules {
public:
    // What an import field holds, and so how its cells read.
    enum class Kind { Text, Date, Term, Notice, Flag, Amount };
    static Kind kind(int field);

    // The user's locale and the user's texts for a set and an unset flag.
    ValueRules(const QLocale &locale, const QString &trueText, const QString &falseText);

    // 1 for the true text or "1", 0 for the false text, "0" or "" (letter case ignored, nothing
    // trimmed).
    std::optional<qint64> flag(const QString &cell) const;
    // The locale's number, with or without grouping, else the C locale's; "" gives 0.
    std::optional<double> number(const QString &cell) const;
    // The first form that parses: the program's short format (four-digit year; a two-digit year
    // means 1970..2069), the locale's short format, its long format, ISO. "" is no date (an
    // invalid one); a date outside the years 1 to 9999 does not read.
    std::optional<QDate> date(const QString &cell) const;
    // The date as stored: "yyyy-MM-dd", or "" for no date.
    std::optional<QString> dateText(const QString &cell) const;
    // The number as stored.
    std::optional<QString> amount(const QString &cell) const;
    // A term or notice period: its count and unit.
    std::optional<Module1::PeriodFormatter::Period> period(const QString &cell,
                                                           Module1::PeriodFormatter::Of of) const;
    // Whether the field reads the cell; text fields read every cell.
    bool readable(int field, const QString &cell) const;

private:
    QLocale m_locale;
    QString m_trueText;
    QString m_falseText;
    QString m_programShort;
    QString m_localeShort;
    QString m_localeLong;
    Module1::TwoDecimalsFormatter m_amounts;
    Module1::PeriodFormatter m_periods;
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
    // Cells of written rows that their field could not read, stored as empty cells are: all
    // counted, the first UnreadKept of them kept, in row and field order.
    struct Unread {
        int row = 0;
        int field = 0;
        QString text;
    };
    static constexpr int UnreadKept = 10;
    QList<Unread> unread;
    int unreadCount = 0;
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
