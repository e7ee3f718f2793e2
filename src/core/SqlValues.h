#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

namespace platform {
class Statement;
}

// How stored values of the contracts table read back, shared by the record and the exports.
namespace SqlValues {

// An SQL date: exactly "yyyy-MM-dd" with a valid day; anything else is no date (invalid).
QDate dateFromSqlText(QStringView text);
// The same date at the start of its day.
QDateTime dateFromSql(QStringView text);
// A flag column as 1 or 0; older files may hold the texts "True" and "False".
qint64 readFlag(const platform::Statement &st, int column);
// An SQL condition on a flag column that holds exactly where readFlag reads 1, whatever wrote
// the value. It is never NULL, so its negation, flagNotSet, holds for every other row.
QString flagSet(const QString &column);
QString flagNotSet(const QString &column);

}  // namespace SqlValues
