#pragma once

#include <QList>
#include <QStringList>
#include <optional>

namespace platform {
class Database;
}

// The all-contracts export: 16 columns of every contract, each cell the text the CSV file holds.
namespace ContractExportRows {

inline constexpr int Columns = 16;

// The localised headings of the 16 columns.
QStringList headings();
// One row per contract in name order, inactive ones included, read with one statement; nothing
// when the statement cannot be prepared or a step of it fails (the error stays on the
// connection), never the rows read before the failure.
std::optional<QList<QStringList>> rows(platform::Database &db);

}  // namespace ContractExportRows
