#pragma once

namespace Module1 {

// Gives 1 when the file's contract table is ours, else 0 (also when there is none): another
// program's table may carry the name, ours has a contract's key and name, in any case.
inline constexpr char OwnVertragQuery[] =
    "SELECT count(*) = 2 FROM pragma_table_info('vertrag') "
    "WHERE lower(name) IN ('vid', 'vbezeichnung')";

// The start-up database step: a new connection in MyDB, the data folder, the file created and
// filled when missing or empty, opened, migrated. False (after its message box) when it cannot be
// opened or written, or when it is another program's file.
bool StartupDatabase();
// Opens MyDB on a new, empty file and fills it with the three tables and the sample rows. False,
// after its message box, when that could not be done (the file stays empty).
bool CreateDatabase();
// Brings an open database up to the current schema and its flags to 1/0, then records that in
// the file's user_version; on a file that records it, reads that number and does nothing else.
void RunMigrations();
// Creates the partner table (when the connection opens).
void CreateVPartnerTable();
// Reports a failed contract insert: "Unable to connect to database", the file and what to do.
void DisplayDatabaseError(bool show);

}  // namespace Module1
