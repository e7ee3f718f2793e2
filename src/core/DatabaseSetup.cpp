#include "core/DatabaseSetup.h"

namespace Module1 {

bool StartupDatabase() { return false; }
void CreateDatabase() {}
void RunMigrations() {}
void CreateVPartnerTable() {}
void DisplayDatabaseError(bool) {}

}  // namespace Module1
